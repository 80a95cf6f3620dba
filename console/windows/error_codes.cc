/*
 * Folds Windows error codes into errno values with one stateless switch; several codes may share a
 * result, and an unlisted one becomes EIO.
 */
#include "console/windows/error_codes.h"

#include <cerrno>

#include "console/windows/windows_api.h"

int ErrnoForWindowsError(unsigned long error) {
  switch (error) {
    // All three mean that the pipe's other end is closed or absent.
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_OPERATION_ABORTED:
      return EINTR;
    default:
      return EIO;
  }
}
