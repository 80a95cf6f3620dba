#include "console/posix/input_buffer.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/plain_text.h"
#include "console/posix/ending_signals.h"

IoResult InputBuffer::readByte(int timeoutMs, unsigned char& byte) {
  for (;;) {
    if (PendingEndingSignal() != 0) return {IoStatus::kInterrupted, PendingEndingSignal()};
    if (next_ < end_) {
      byte = bytes_[next_++];
      return {IoStatus::kOk};
    }
    const bool watchResume = resumed_ != nullptr && timeoutMs < 0;
    int ready = 0;
    if (!wait(watchResume ? -1 : timeoutMs, ready)) return {IoStatus::kFailed, errno};
    if (PendingEndingSignal() != 0) return {IoStatus::kInterrupted, PendingEndingSignal()};
    if (watchResume && *resumed_ != 0 && ready <= 0) {
      *resumed_ = 0;
      return {IoStatus::kResumed};
    }
    if (ready < 0) continue;
    if (ready == 0) return {IoStatus::kTimeout};
    const ssize_t got = fill();
    if (got > 0) continue;
    if (got == 0) return {IoStatus::kEnd};
    if (errno == EINTR || errno == EAGAIN) continue;
    return {IoStatus::kFailed, errno};
  }
}

std::size_t InputBuffer::skipPlainBytes() {
  const std::size_t from = next_;
  while (next_ < end_ && IsPlainByte(bytes_[next_])) ++next_;
  return next_ - from;
}

bool InputBuffer::takeIfNext(unsigned char byte) {
  if (next_ == end_ && PendingEndingSignal() == 0) {
    pollfd watched{fd_, POLLIN, 0};
    // The end of the input or a failure is met again by the next readByte.
    if (poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) != 0) fill();
  }
  if (next_ == end_ || bytes_[next_] != byte) return false;
  ++next_;
  return true;
}

ssize_t InputBuffer::fill() {
  const ssize_t got = ::read(fd_, bytes_, kCapacity);
  if (got > 0) {
    next_ = 0;
    end_ = static_cast<std::size_t>(got);
  }
  return got;
}

bool InputBuffer::wait(int timeoutMs, int& ready) {
  const int wake = EndingSignalWakeDescriptor();
  pollfd watched[2] = {{fd_, POLLIN, 0}, {wake, POLLIN, 0}};
  const nfds_t count = wake >= 0 ? 2 : 1;
  if (resumed_ == nullptr || timeoutMs >= 0) {
    ready = poll(watched, count, timeoutMs);
  } else {
    // The flag is looked at with the job-control signals held back until the wait begins, so
    // that a resume just before the wait still ends it; once it is set, bytes that have come
    // are still taken first.
    sigset_t jobControl;
    sigemptyset(&jobControl);
    sigaddset(&jobControl, SIGTSTP);
    sigaddset(&jobControl, SIGCONT);
    sigset_t saved;
    sigemptyset(&saved);
    sigprocmask(SIG_BLOCK, &jobControl, &saved);
    const timespec now{0, 0};
    ready = ppoll(watched, count, *resumed_ != 0 ? &now : nullptr, &saved);
    const int error = errno;
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    errno = error;
  }
  if (ready < 0 && errno != EINTR) return false;
  if (ready > 0 && (watched[0].revents & POLLNVAL) != 0) {
    errno = EBADF;
    return false;
  }
  return true;
}

void InputBuffer::giveBack() {
  const auto unused = static_cast<off_t>(end_ - next_);
  next_ = end_ = 0;
  struct stat status {};
  if (unused == 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return;
  // Nothing more can be done if this fails: the rest of the file is then lost to the next reader.
  (void)lseek(fd_, -unused, SEEK_CUR);
}
