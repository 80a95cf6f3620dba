#include "console/windows/terminal.h"

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

#include "console/exit_code.h"
#include "console/windows/wide_text.h"
#include "console/windows/windows_api.h"

namespace {

// The stops, numbered as the POSIX signals that do the same, so that the exit status is the
// same 128 + n.
constexpr int kStopHangup = 1;      // the console window was closed
constexpr int kStopInterrupt = 2;   // Ctrl-C
constexpr int kStopQuit = 3;        // Ctrl-Break
constexpr int kStopTerminate = 15;  // logoff or shutdown

// How long the handler of a closing window keeps the process alive for the run to end by
// itself; Windows ends it a few seconds after the event in any case.
constexpr DWORD kCloseGraceMs = 3000;

// State shared with the control handler, which Windows runs on a thread of its own.
volatile LONG gStopSignal = 0;
HANDLE gStopEvent = nullptr;      // set when a stop comes, so a wait for a key returns
HANDLE gFinishedEvent = nullptr;  // set once the user's console is back
HANDLE gInputHandle = nullptr;    // the console keyboard in the program's mode, or null
HANDLE gOutputHandle = nullptr;   // the console screen in the program's mode, or null
DWORD gUserInputMode = 0;
DWORD gUserOutputMode = 0;
UINT gUserOutputCodePage = 0;
volatile LONG gRestored = 1;

void RestoreUserConsole() {
  if (InterlockedExchange(&gRestored, 1) != 0) return;
  // Nothing useful can be done if these fail: the console is gone.
  if (gInputHandle != nullptr) SetConsoleMode(gInputHandle, gUserInputMode);
  if (gOutputHandle != nullptr) SetConsoleMode(gOutputHandle, gUserOutputMode);
  if (gUserOutputCodePage != 0) SetConsoleOutputCP(gUserOutputCodePage);
}

extern "C" void RestoreAtExit() { RestoreUserConsole(); }

BOOL WINAPI OnConsoleControl(DWORD event) {
  int stop = 0;
  switch (event) {
    case CTRL_C_EVENT:
      stop = kStopInterrupt;
      break;
    case CTRL_BREAK_EVENT:
      stop = kStopQuit;
      break;
    case CTRL_CLOSE_EVENT:
      stop = kStopHangup;
      break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      stop = kStopTerminate;
      break;
    default:
      return FALSE;
  }
  InterlockedCompareExchange(&gStopSignal, stop, 0);
  if (gStopEvent != nullptr) SetEvent(gStopEvent);
  if (stop == kStopHangup || stop == kStopTerminate) {
    // Windows ends the process when this returns: the console goes back first, and the run
    // gets a moment to end by itself. Once it has given the console back, its exit (which
    // ends this thread too) must come before this returns, or the status would be lost.
    RestoreUserConsole();
    if (gFinishedEvent != nullptr &&
        WaitForSingleObject(gFinishedEvent, kCloseGraceMs) == WAIT_OBJECT_0) {
      Sleep(kCloseGraceMs);
    }
  }
  return TRUE;
}

// A handle that works as a console: GetConsoleMode accepts it. Pipes, files and NUL do not.
bool IsConsole(HANDLE handle, DWORD& mode) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool IsUsable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

IoResult Failed(DWORD error) { return {IoStatus::kFailed, ErrnoForWindowsError(error)}; }

IoResult Stopped() { return {IoStatus::kInterrupted, static_cast<int>(gStopSignal)}; }

// What is left of a wait of timeoutMs that started at start; INFINITE for none.
DWORD Remaining(int timeoutMs, ULONGLONG start) {
  if (timeoutMs < 0) return INFINITE;
  const ULONGLONG spent = GetTickCount64() - start;
  return spent >= static_cast<ULONGLONG>(timeoutMs) ? 0 : static_cast<DWORD>(timeoutMs - spent);
}

// The only escape sequences Console writes.
constexpr std::string_view kCursorHome = "\x1b[H";
constexpr std::string_view kEraseScreen = "\x1b[2J";

}  // namespace

int PendingStopSignal() { return static_cast<int>(gStopSignal); }

const char* SignalName(int number) {
  switch (number) {
    case kStopHangup:
      return "the console window was closed";
    case kStopInterrupt:
      return "Ctrl-C";
    case kStopQuit:
      return "Ctrl-Break";
    case kStopTerminate:
      return "logoff or shutdown";
    default:
      return "unknown stop";
  }
}

int ErrnoForWindowsError(unsigned long error) {
  switch (error) {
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

WindowsConsole::WindowsConsole() {
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  gStopSignal = 0;
  gStopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  gFinishedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);

  DWORD inputMode = 0;
  DWORD outputMode = 0;
  keyboardIsConsole_ = IsConsole(input_, inputMode);
  screenIsConsole_ = IsConsole(output_, outputMode);
  gInputHandle = gOutputHandle = nullptr;
  gUserOutputCodePage = 0;
  if (screenIsConsole_) {
    gOutputHandle = output_;
    gUserOutputMode = outputMode;
    gUserOutputCodePage = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    // Consoles before Windows 10 refuse escape sequences; they are cleared with console calls.
    escapes_ = SetConsoleMode(output_, outputMode | ENABLE_PROCESSED_OUTPUT |
                                           ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }
  if (keyboardIsConsole_) {
    gInputHandle = input_;
    gUserInputMode = inputMode;
    // Single keys without echo; Ctrl-C stays a signal. Keys come as virtual-key codes, which
    // the translator knows, not as a terminal's sequences.
    DWORD programMode = inputMode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                        ENABLE_VIRTUAL_TERMINAL_INPUT |
                                                        ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT);
    programMode |= ENABLE_PROCESSED_INPUT;
    interactive_ = SetConsoleMode(input_, programMode) != 0;
    if (!interactive_) gInputHandle = nullptr;
  }
  gRestored = 0;
  static bool registered = false;
  if (!registered) registered = std::atexit(RestoreAtExit) == 0;
}

WindowsConsole::~WindowsConsole() {
  RestoreUserConsole();
  if (gFinishedEvent != nullptr) SetEvent(gFinishedEvent);
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  gInputHandle = gOutputHandle = nullptr;
  for (HANDLE* event : {&gStopEvent, &gFinishedEvent}) {
    if (*event != nullptr) CloseHandle(*event);
    *event = nullptr;
  }
  gStopSignal = 0;  // a Ctrl-C of this console is not pending for the next
}

IoResult WindowsConsole::readByte(int timeoutMs, unsigned char& byte) {
  if (!IsUsable(input_)) return {IoStatus::kFailed, EBADF};
  if (keyboardIsConsole_) return readConsoleKey(timeoutMs, byte);
  return readPipe(timeoutMs, byte);
}

IoResult WindowsConsole::readConsoleKey(int timeoutMs, unsigned char& byte) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (gStopSignal != 0) return Stopped();
    if (pendingStart_ < pendingEnd_) {
      byte = static_cast<unsigned char>(pending_[pendingStart_++]);
      return {IoStatus::kOk};
    }
    pendingStart_ = pendingEnd_ = 0;
    HANDLE waited[2] = {input_, gStopEvent};
    const DWORD ready = WaitForMultipleObjects(gStopEvent != nullptr ? 2 : 1, waited, FALSE,
                                               Remaining(timeoutMs, start));
    if (ready == WAIT_TIMEOUT) return {IoStatus::kTimeout};
    if (ready == WAIT_FAILED) return Failed(GetLastError());
    if (gStopSignal != 0) return Stopped();

    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(input_, &record, 1, &got)) return Failed(GetLastError());
    if (got == 0 || record.EventType != KEY_EVENT) continue;  // mouse, focus, resizing
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    char bytes[ConsoleKeyTranslator::kMaxBytes];
    const std::size_t size =
        keys_.translate({key.bKeyDown != 0, key.wRepeatCount, key.wVirtualKeyCode,
                         key.uChar.UnicodeChar, key.dwControlKeyState},
                        bytes);
    // A key held down comes once with a count: as many keys as there is room for.
    const unsigned repeat = key.wRepeatCount > 0 ? key.wRepeatCount : 1;
    for (unsigned r = 0; r < repeat && pendingEnd_ + size <= sizeof pending_; ++r) {
      for (std::size_t b = 0; b < size; ++b) pending_[pendingEnd_++] = bytes[b];
    }
  }
}

IoResult WindowsConsole::readPipe(int timeoutMs, unsigned char& byte) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (pipedStart_ < pipedEnd_) {
      byte = static_cast<unsigned char>(piped_[pipedStart_++]);
      return {IoStatus::kOk};
    }
    if (gStopSignal != 0) return Stopped();
    // A pipe cannot be waited on: it is looked at until it holds something, so that a wait
    // can end in time and a stop is seen. Files and NUL are always ready.
    DWORD available = 0;
    if (PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) {
      if (available == 0) {
        const DWORD left = Remaining(timeoutMs, start);
        if (left == 0) return {IoStatus::kTimeout};
        Sleep(left < 10 ? left : 10);
        continue;
      }
    } else if (GetLastError() == ERROR_BROKEN_PIPE) {
      return {IoStatus::kEnd};
    }
    DWORD got = 0;
    if (!ReadFile(input_, piped_, sizeof piped_, &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {IoStatus::kEnd};
      return Failed(error);
    }
    if (got == 0) return {IoStatus::kEnd};
    pipedStart_ = 0;
    pipedEnd_ = got;
  }
}

IoResult WindowsConsole::write(std::string_view bytes) {
  if (!IsUsable(output_)) return {IoStatus::kFailed, EBADF};
  if (screenIsConsole_) return writeConsole(bytes);
  // A pipe or a file gets the bytes as they are; WriteFile has no text mode to double CR.
  while (!bytes.empty()) {
    if (gStopSignal != 0) return Stopped();
    DWORD done = 0;
    const DWORD size = bytes.size() > 65536 ? 65536 : static_cast<DWORD>(bytes.size());
    if (!WriteFile(output_, bytes.data(), size, &done, nullptr)) return Failed(GetLastError());
    bytes.remove_prefix(done);
  }
  return {IoStatus::kOk};
}

IoResult WindowsConsole::writeConsole(std::string_view bytes) {
  if (gStopSignal != 0) return Stopped();
  return escapes_ ? writeText(bytes) : writePlainConsole(bytes);
}

IoResult WindowsConsole::writeText(std::string_view bytes) {
  wchar_t wide[512];
  // What the last write left of a broken-off character goes first, completed byte by byte.
  while (carryLength_ > 0 && !bytes.empty()) {
    carry_[carryLength_++] = bytes.front();
    bytes.remove_prefix(1);
    std::size_t read = 0;
    const std::size_t units = Utf8ToUtf16({carry_, carryLength_}, wide, sizeof carry_, read,
                                          carryLength_ < sizeof carry_);
    // What was not used (the start of another character) stays.
    for (std::size_t i = read; i < carryLength_; ++i) carry_[i - read] = carry_[i];
    carryLength_ -= read;
    if (units == 0) continue;
    IoResult result = writeWide(wide, units);
    if (result.status != IoStatus::kOk) return result;
  }
  while (!bytes.empty()) {
    std::size_t read = 0;
    const std::size_t units = Utf8ToUtf16(bytes, wide, std::size(wide), read, true);
    if (read == 0) {
      // Only the start of a character is left: it waits for the rest.
      for (const char c : bytes) carry_[carryLength_++] = c;
      return {IoStatus::kOk};
    }
    bytes.remove_prefix(read);
    IoResult result = writeWide(wide, units);
    if (result.status != IoStatus::kOk) return result;
  }
  return {IoStatus::kOk};
}

IoResult WindowsConsole::writeWide(const wchar_t* text, std::size_t length) {
  while (length > 0) {
    if (gStopSignal != 0) return Stopped();
    DWORD done = 0;
    if (!WriteConsoleW(output_, text, static_cast<DWORD>(length), &done, nullptr)) {
      return Failed(GetLastError());
    }
    if (done == 0) return Failed(ERROR_WRITE_FAULT);
    text += done;
    length -= done;
  }
  return {IoStatus::kOk};
}

IoResult WindowsConsole::writePlainConsole(std::string_view bytes) {
  // Escape sequences are done here; all else goes out as text. Only Console's two sequences
  // are known, and no other escape byte reaches the screen.
  IoResult result{IoStatus::kOk};
  while (!bytes.empty() && result.status == IoStatus::kOk) {
    if (escapeLength_ == 0 && bytes.front() != '\x1b') {
      const std::size_t text = bytes.find('\x1b');
      result = writeText(bytes.substr(0, text));
      bytes.remove_prefix(text == std::string_view::npos ? bytes.size() : text);
      continue;
    }
    escape_[escapeLength_++] = bytes.front();
    bytes.remove_prefix(1);
    const std::string_view sequence(escape_, escapeLength_);
    if (sequence == kCursorHome) {
      escapeLength_ = 0;
      if (!SetConsoleCursorPosition(output_, {0, 0})) result = Failed(GetLastError());
    } else if (sequence == kEraseScreen) {
      escapeLength_ = 0;
      result = clearWithoutEscapes();
    } else if (!kCursorHome.starts_with(sequence) && !kEraseScreen.starts_with(sequence)) {
      escapeLength_ = 0;  // unknown: dropped
    }
  }
  return result;
}

IoResult WindowsConsole::clearWithoutEscapes() {
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!GetConsoleScreenBufferInfo(output_, &screen)) return Failed(GetLastError());
  const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
  DWORD done = 0;
  if (!FillConsoleOutputCharacterW(output_, L' ', cells, {0, 0}, &done) ||
      !FillConsoleOutputAttribute(output_, screen.wAttributes, cells, {0, 0}, &done) ||
      !SetConsoleCursorPosition(output_, {0, 0})) {
    return Failed(GetLastError());
  }
  return {IoStatus::kOk};
}
