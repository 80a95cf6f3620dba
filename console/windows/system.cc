/*
 * Reads the local clock and puts report lines on standard error. WriteTo asks the handle itself
 * what it is, so redirected errors stay UTF-8 bytes.
 */
#include "console/windows/system.h"

#include "console/windows/wide_text.h"
#include "console/windows/windows_api.h"

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Writes UTF-8 to a handle: as UTF-16 to a console, as bytes to anything else. A failure to
// write changes nothing.
void WriteTo(HANDLE handle, std::string_view text) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  if (IsConsole(handle)) {
    wchar_t wide[256];
    // Long text goes out in pieces of at most 256 units; read marks where the next begins, never
    // inside a character.
    while (!text.empty()) {
      std::size_t read = 0;
      const std::size_t units = Utf8ToUtf16(text, wide, std::size(wide), read);
      if (read == 0) return;
      DWORD done = 0;
      if (!WriteConsoleW(handle, wide, static_cast<DWORD>(units), &done, nullptr)) return;
      text.remove_prefix(read);
    }
    return;
  }
  DWORD done = 0;
  (void)WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
}

}  // namespace

TimeOfDay System::timeOfDay() const {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // Hundredths of a second, 0 to 99: 987 ms gives 98.
  return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 10};
}

void System::report(std::string_view line, bool screenMidLine) {
  HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  // With either stream redirected, no empty line is put before the report.
  if (screenMidLine && IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)) && IsConsole(errors)) {
    WriteTo(errors, "\r\n");
  }
  WriteTo(errors, line);
  WriteTo(errors, "\r\n");
}
