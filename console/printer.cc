#include "console/printer.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "console/posix_terminal.h"

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

PrinterChannel::PrinterChannel(const char* devicePath) : devicePath_(devicePath), channel_(sink_) {
  open();
}

PrinterChannel::~PrinterChannel() { close(); }

void PrinterChannel::reopenIfFailed() {
  if (!failed()) return;
  close();
  channel_.resetFailure();
  open();
}

void PrinterChannel::open() {
  sink_.error = 0;
  // O_NONBLOCK only for the open itself: a FIFO without a reader or a printer that is off
  // must not hang the start of the run. No O_CREAT: a missing device is a failure, not a file.
  int fd = ::open(devicePath_, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    sink_.error = errno;
    sink_.fd = -1;
    return;
  }
  if (fd <= STDERR_FILENO) {
    // Never let the printer take a standard descriptor that happened to be closed.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    if (moved < 0) {
      sink_.error = errno;
      sink_.fd = -1;
      return;
    }
    fd = moved;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#ifdef LPABORT
  // Ask the line-printer driver to fail a write at once when the printer is not ready,
  // instead of waiting for it. Other devices and files refuse the request, which is fine.
  (void)ioctl(fd, LPABORT, 1);
#endif
  sink_.fd = fd;
}

void PrinterChannel::close() {
  if (sink_.fd >= 0) ::close(sink_.fd);
  sink_.fd = -1;
}

bool PrinterChannel::DeviceSink::write(std::string_view bytes) {
  if (fd < 0) {
    if (error == 0) error = EBADF;
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      continue;
    }
    if (errno == EINTR && PendingStopSignal() == 0) continue;
    error = errno;
    return false;
  }
  return true;
}
