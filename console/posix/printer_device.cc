#include "console/posix/printer_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/posix/descriptors.h"

// The Linux line-printer driver's request to fail a write at once when the printer is not
// ready; other systems have no such request, and their writes wait for the printer.
#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#include <sys/ioctl.h>
#endif

OpenFailure ClassifyOpenFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return OpenFailure::kNoDevice;
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case EINTR:
      return OpenFailure::kTransient;
    default:
      return OpenFailure::kRefused;
  }
}

int PrinterDevice::open() {
  if (fd_ >= 0) return 0;
  // O_NONBLOCK only for the open itself: a FIFO without a reader or a printer that is off
  // must not hang. No O_CREAT: a missing device is a failure, not a new file. O_APPEND: a
  // file bound at the path keeps what earlier runs printed.
  const int fd = AboveStandardDescriptors(
      ::open(path_, O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (fd < 0) return errno;
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#if defined(LPABORT)
  // Devices and files other than a line printer refuse the request, which is fine.
  (void)ioctl(fd, LPABORT, 1);
#endif
  fd_ = fd;
  return 0;
}

bool PrinterDevice::missing() const {
  struct stat status {};
  return stat(path_, &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

void PrinterDevice::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}
