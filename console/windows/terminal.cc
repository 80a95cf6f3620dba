#include "console/windows/terminal.h"

#include <cerrno>
#include <cstdlib>

#include "console/windows/error_codes.h"
#include "console/windows/wide_text.h"
#include "console/windows/windows_api.h"

namespace {

// The user's console, given back on every way out; the ending-signal handler's thread and exit()
// may call for it as well as the terminal.
HANDLE gInputHandle = nullptr;   // the console keyboard in the program's mode, or null
HANDLE gOutputHandle = nullptr;  // the console screen in the program's mode, or null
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

// A handle that works as a console: GetConsoleMode accepts it. Pipes, files and NUL do not.
bool IsConsole(HANDLE handle, DWORD& mode) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool IsUsable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

IoResult Failed(DWORD error) { return {IoStatus::kFailed, ErrnoForWindowsError(error)}; }

IoResult Ended() { return {IoStatus::kInterrupted, PendingEndingSignal()}; }

// What is left of a wait of timeoutMs that started at start; INFINITE for none.
DWORD Remaining(int timeoutMs, ULONGLONG start) {
  if (timeoutMs < 0) return INFINITE;
  const ULONGLONG spent = GetTickCount64() - start;
  return spent >= static_cast<ULONGLONG>(timeoutMs) ? 0 : static_cast<DWORD>(timeoutMs - spent);
}

}  // namespace

WindowsTerminal::WindowsTerminal(Escapes escapes) : endingSignals_(RestoreUserConsole) {
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);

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
    // Consoles before Windows 10 refuse escape sequences; each is done with console calls.
    escapes_ = escapes == Escapes::kWhereTaken &&
               SetConsoleMode(output_, outputMode | ENABLE_PROCESSED_OUTPUT |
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

WindowsTerminal::~WindowsTerminal() {
  // The console is the user's again before the ending signals let a waiting handler go.
  RestoreUserConsole();
  gInputHandle = gOutputHandle = nullptr;
}

IoResult WindowsTerminal::readByte(int timeoutMs, unsigned char& byte) {
  if (!IsUsable(input_)) return {IoStatus::kFailed, EBADF};
  if (keyboardIsConsole_) return readConsoleKey(timeoutMs, byte);
  return readPipe(timeoutMs, byte);
}

IoResult WindowsTerminal::readConsoleKey(int timeoutMs, unsigned char& byte) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (PendingEndingSignal() != 0) return Ended();
    if (pendingStart_ < pendingEnd_) {
      byte = static_cast<unsigned char>(pending_[pendingStart_++]);
      return {IoStatus::kOk};
    }
    pendingStart_ = pendingEnd_ = 0;
    HANDLE waited[2] = {input_, EndingSignalEvent()};
    const DWORD ready = WaitForMultipleObjects(waited[1] != nullptr ? 2 : 1, waited, FALSE,
                                               Remaining(timeoutMs, start));
    if (ready == WAIT_TIMEOUT) return {IoStatus::kTimeout};
    if (ready == WAIT_FAILED) return Failed(GetLastError());
    if (PendingEndingSignal() != 0) return Ended();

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

IoResult WindowsTerminal::readPipe(int timeoutMs, unsigned char& byte) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (pipedStart_ < pipedEnd_) {
      byte = static_cast<unsigned char>(piped_[pipedStart_++]);
      return {IoStatus::kOk};
    }
    if (PendingEndingSignal() != 0) return Ended();
    // A pipe cannot be waited on: it is looked at until it holds something, so that a wait
    // can end in time and an ending signal is seen. Files and NUL are always ready.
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

IoResult WindowsTerminal::write(std::string_view bytes) {
  if (!IsUsable(output_)) return {IoStatus::kFailed, EBADF};
  if (screenIsConsole_) return writeConsole(bytes);
  // A pipe or a file gets the bytes as they are; WriteFile has no text mode to double CR.
  while (!bytes.empty()) {
    if (PendingEndingSignal() != 0) return Ended();
    DWORD done = 0;
    const DWORD size = bytes.size() > 65536 ? 65536 : static_cast<DWORD>(bytes.size());
    if (!WriteFile(output_, bytes.data(), size, &done, nullptr)) return Failed(GetLastError());
    bytes.remove_prefix(done);
  }
  return {IoStatus::kOk};
}

IoResult WindowsTerminal::writeConsole(std::string_view bytes) {
  if (PendingEndingSignal() != 0) return Ended();
  return escapes_ ? writeText(bytes) : sequences_.write(bytes, *this);
}

IoResult WindowsTerminal::writeText(std::string_view bytes) {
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

IoResult WindowsTerminal::writeWide(const wchar_t* text, std::size_t length) {
  while (length > 0) {
    if (PendingEndingSignal() != 0) return Ended();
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

IoResult WindowsTerminal::cursorHome() {
  if (!SetConsoleCursorPosition(output_, {0, 0})) return Failed(GetLastError());
  return {IoStatus::kOk};
}

IoResult WindowsTerminal::eraseScreen() {
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!GetConsoleScreenBufferInfo(output_, &screen)) return Failed(GetLastError());
  const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
  const IoResult result = eraseFrom(0, 0, cells);
  if (result.status != IoStatus::kOk) return result;
  return cursorHome();
}

IoResult WindowsTerminal::eraseBelow() {
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!GetConsoleScreenBufferInfo(output_, &screen)) return Failed(GetLastError());
  const COORD at = screen.dwCursorPosition;
  const DWORD rowsBelow = static_cast<DWORD>(screen.dwSize.Y - at.Y - 1);
  const DWORD width = static_cast<DWORD>(screen.dwSize.X);
  return eraseFrom(at.X, at.Y, width - static_cast<DWORD>(at.X) + rowsBelow * width);
}

IoResult WindowsTerminal::cursorUp(std::size_t rows) {
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!GetConsoleScreenBufferInfo(output_, &screen)) return Failed(GetLastError());
  COORD at = screen.dwCursorPosition;
  const auto row = static_cast<std::size_t>(at.Y);
  at.Y = rows >= row ? 0 : static_cast<SHORT>(row - rows);
  if (!SetConsoleCursorPosition(output_, at)) return Failed(GetLastError());
  return {IoStatus::kOk};
}

IoResult WindowsTerminal::eraseFrom(short x, short y, unsigned long count) {
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!GetConsoleScreenBufferInfo(output_, &screen)) return Failed(GetLastError());
  DWORD done = 0;
  if (!FillConsoleOutputCharacterW(output_, L' ', count, {x, y}, &done) ||
      !FillConsoleOutputAttribute(output_, screen.wAttributes, count, {x, y}, &done)) {
    return Failed(GetLastError());
  }
  return {IoStatus::kOk};
}
