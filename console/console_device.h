#pragma once
// The bytes of the keyboard and the screen. Each system implements it: PosixTerminal
// (console/posix/), WindowsTerminal (console/windows/) and WebTerminal (console/web/); tests
// stand in for them with FakeConsoleDevice.

#include <cstddef>
#include <string_view>

enum class IoStatus {
  kOk,
  kTimeout,      // no byte came within the time asked for
  kEnd,          // the input has ended
  kFailed,       // the system refused; detail is errno
  kInterrupted,  // an ending signal came; detail is its number
  kResumed,      // the run was stopped (Ctrl-Z) and goes on: what the screen showed may be gone
};

struct IoResult {
  IoStatus status;
  int detail = 0;
};

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // One byte of keyboard input. timeoutMs < 0 waits as long as it takes, and may end with
  // kResumed instead of a byte.
  virtual IoResult readByte(int timeoutMs, unsigned char& byte) = 0;
  // All of bytes to the screen, or the reason why not.
  virtual IoResult write(std::string_view bytes) = 0;
  // The keyboard is a terminal in the program's own mode: typed keys are not echoed by the
  // system, so line input echoes them itself, and Ctrl-D means end of input.
  virtual bool isInteractive() const = 0;
  // The screen understands the escape sequences for clearing it and moving the cursor.
  virtual bool isSmart() const = 0;
  // The screen's width in columns, or 0 where it is not known.
  virtual int columns() const { return 0; }
  // Keyboard bytes have come that no read has taken yet, so the next read will not wait.
  virtual bool inputWaiting() const { return false; }
  // Takes the keyboard bytes of plain text that have come and wait to be read, printable ASCII
  // up to the first other byte, each a key of its own, and returns how many; waits for nothing.
  // For a line that keeps no more, which needs only their count. 0 where it cannot.
  virtual std::size_t skipWaitingPlainBytes() { return 0; }
  // Takes the next keyboard byte if it is `byte` and has come already or can be read without
  // waiting; true when it was taken. A device that cannot look ahead takes nothing.
  virtual bool takeIfNext(unsigned char /*byte*/) { return false; }
};
