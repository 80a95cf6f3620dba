/*
 * Keeps descriptors clear of 0 to 2 and carries writes through partial results and interruptions.
 * DescriptorSink relies on WriteAll, which may block in write; WriteReport polls first, so that
 * its wait can be limited. Errno is saved across close, so callers read the first cause.
 */
#include "console/posix/descriptors.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "console/posix/ending_signals.h"

int AboveStandardDescriptors(int fd) {
  // A failed open's -1 passes through with its errno untouched.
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
      // With only 0 free below 3, pipe may give 0 and 3: the 0 moves to 4. A failed move leaves
      // -1, its original already closed.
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
    if (errno == EINTR && PendingEndingSignal() == 0) continue;
    return false;
  }
  return true;
}

bool WriteReport(int fd, std::string_view bytes) {
  using Clock = std::chrono::steady_clock;
  // The epoch means no deadline yet; it is set once, so after 600 ms a later pass waits 400.
  Clock::time_point deadline{};
  while (!bytes.empty()) {
    int waitMs = -1;
    if (PendingEndingSignal() != 0) {
      if (deadline == Clock::time_point{}) {
        deadline = Clock::now() + std::chrono::milliseconds(kReportWaitMs);
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      waitMs = static_cast<int>(left);
    }
    // Before the signal, its wake descriptor ends the wait; after it, the time limit does.
    const int wake = PendingEndingSignal() == 0 ? EndingSignalWakeDescriptor() : -1;
    // poll skips a descriptor of -1, so the unread wake byte cannot end each later wait at once.
    pollfd watched[2] = {{fd, POLLOUT, 0}, {wake, POLLIN, 0}};
    const int ready = poll(watched, 2, waitMs);
    if (ready < 0 && errno != EINTR) return false;
    // Error events go on to write, whose errno tells the cause.
    if (ready <= 0 || (watched[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) == 0) {
      continue;
    }
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
    } else if (errno != EINTR && errno != EAGAIN) {
      return false;
    }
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
