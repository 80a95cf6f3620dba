/*
 * Makes one write to a chosen descriptor fail with EAGAIN, while the others reach the real write.
 */
#include "tests/support/write_stub.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> gRefused{-1};  // the descriptor whose next write fails, or -1

}  // namespace

extern "C" ssize_t __real_write(int fd, const void* bytes, size_t count);

extern "C" ssize_t __wrap_write(int fd, const void* bytes, size_t count) {
  int refused = fd;
  // The exchange disarms as it matches, so racing writes cannot both be refused; a negative fd
  // must not match the idle -1.
  if (fd >= 0 && gRefused.compare_exchange_strong(refused, -1)) {
    errno = EAGAIN;
    return -1;
  }
  return __real_write(fd, bytes, count);
}

void RefuseNextWriteWithEagain(int fd) { gRefused = fd; }
