#pragma once
// Keyboard input read in blocks: one read takes whatever is waiting on the descriptor, up to
// kCapacity bytes, and the keys are then taken from the buffer a byte at a time. A byte in the
// buffer has already come, so it is there at once for a key's wait as it would be for a read
// of its own; only an empty buffer waits on the descriptor.

#include <sys/types.h>

#include <csignal>
#include <cstddef>

#include "console/console_device.h"

class InputBuffer {
 public:
  static constexpr std::size_t kCapacity = 4096;

  explicit InputBuffer(int fd) : fd_(fd) {}
  InputBuffer(const InputBuffer&) = delete;
  InputBuffer& operator=(const InputBuffer&) = delete;

  // The next byte, as ConsoleDevice::readByte gives it: from the buffer, or else after waiting
  // up to timeoutMs (< 0: as long as it takes) for the descriptor or an ending signal.
  IoResult readByte(int timeoutMs, unsigned char& byte);
  // Bytes are in the buffer: the next readByte takes one at once.
  bool waiting() const { return next_ < end_; }
  // Takes the bytes of printable ASCII at the buffer's front, up to the first other byte, and
  // returns how many; reads and waits for nothing.
  std::size_t skipPlainBytes();
  // Takes the next byte if it is `byte` and is in the buffer or can be read without waiting;
  // true when it was taken. A byte read and not taken stays for the next readByte.
  bool takeIfNext(unsigned char byte);

  // From now on a wait for a new key (timeoutMs < 0) that finds no byte also ends when the
  // flag is set, a resume after a stop (the SIGCONT handler sets it): it clears the flag and
  // gives kResumed. Bytes that have come go first.
  void watchResumes(volatile std::sig_atomic_t* resumed) { resumed_ = resumed; }

  // Where the descriptor is a regular file, moves its offset back to just past the last byte
  // taken, so that whoever reads it next gets the rest; a pipe or a terminal cannot take bytes
  // back. Either way the buffer is empty afterwards.
  void giveBack();

 private:
  // Waits for the descriptor or an ending signal; ready is poll's answer.
  bool wait(int timeoutMs, int& ready);
  // Reads what has come into the empty buffer; read's answer (the buffer holds it when > 0).
  ssize_t fill();

  int fd_;
  volatile std::sig_atomic_t* resumed_ = nullptr;
  std::size_t next_ = 0;  // the next byte to take
  std::size_t end_ = 0;   // past the last byte read
  unsigned char bytes_[kCapacity]{};
};
