#include "console/posix/input_buffer.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/posix/stop_signals.h"

IoResult InputBuffer::readByte(int timeoutMs, unsigned char& byte) {
  for (;;) {
    if (PendingStopSignal() != 0) return {IoStatus::kInterrupted, PendingStopSignal()};
    if (next_ < end_) {
      byte = bytes_[next_++];
      return {IoStatus::kOk};
    }
    const int wake = StopSignalWakeDescriptor();
    pollfd watched[2] = {{fd_, POLLIN, 0}, {wake, POLLIN, 0}};
    const int ready = poll(watched, wake >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0 && errno != EINTR) return {IoStatus::kFailed, errno};
    if (ready > 0 && (watched[0].revents & POLLNVAL) != 0) return {IoStatus::kFailed, EBADF};
    if (PendingStopSignal() != 0) return {IoStatus::kInterrupted, PendingStopSignal()};
    if (ready < 0) continue;
    if (ready == 0) return {IoStatus::kTimeout};
    const ssize_t got = ::read(fd_, bytes_, kCapacity);
    if (got > 0) {
      next_ = 0;
      end_ = static_cast<std::size_t>(got);
      continue;
    }
    if (got == 0) return {IoStatus::kEnd};
    if (errno == EINTR || errno == EAGAIN) continue;
    return {IoStatus::kFailed, errno};
  }
}

void InputBuffer::giveBack() {
  const auto unused = static_cast<off_t>(end_ - next_);
  next_ = end_ = 0;
  struct stat status {};
  if (unused == 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return;
  // Nothing more can be done if this fails: the rest of the file is then lost to the next reader.
  (void)lseek(fd_, -unused, SEEK_CUR);
}
