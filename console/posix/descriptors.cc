#include "console/posix/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/posix/stop_signals.h"

int AboveStandardDescriptors(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

bool MakePipe(int (&ends)[2]) {
  if (pipe(ends) != 0) return false;
  for (int& end : ends) {
    if (end > STDERR_FILENO) {
      (void)fcntl(end, F_SETFD, FD_CLOEXEC);
    } else {
      end = AboveStandardDescriptors(end);
    }
  }
  if (ends[0] >= 0 && ends[1] >= 0) return true;
  const int error = errno;
  if (ends[0] >= 0) ::close(ends[0]);
  if (ends[1] >= 0) ::close(ends[1]);
  errno = error;
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      continue;
    }
    if (errno == EINTR && PendingStopSignal() == 0) continue;
    return false;
  }
  return true;
}

bool DescriptorSink::write(std::string_view bytes) {
  if (error_ != 0) return false;
  if (fd_ < 0) {
    error_ = EBADF;
    return false;
  }
  if (WriteAll(fd_, bytes)) return true;
  error_ = errno;
  return false;
}
