// Feeds arbitrary bytes to the key reader and line input alone, and checks every line read:
// the kept text is well-formed UTF-8 without control characters and at most 20 characters,
// and on a terminal the echo drew exactly what was kept, Backspace and Ctrl-U included (on a
// screen of a width not known, which draws every character apart).
// Byte 0 picks terminal or piped keyboard; byte 1 picks, bit by bit, a line or a single key
// for each read; every later byte equal to byte 2 is a pause (longer than any key's bytes
// may take) instead of a byte.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/column_width.h"
#include "console/console.h"
#include "console/console_failure.h"
#include "console/exit_code.h"
#include "console/plain_text.h"
#include "tests/support/test_support.h"

namespace {

[[noreturn]] void Fault(const char* what, std::string_view kept, std::string_view echo) {
  std::fprintf(stderr, "line check failed: %s\nkept: ", what);
  for (const char c : kept) std::fprintf(stderr, "%02x ", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\necho: ");
  for (const char c : echo) std::fprintf(stderr, "%02x ", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n");
  std::abort();
}

// One screen row as a terminal draws it: a cell holds a character with the marks that go
// with it; the right half of a wide character is an empty cell. Marks drawn in the first
// column go with the prompt before the line, which is not part of it.
class Row {
 public:
  // Draws the echo; false if it holds anything but text, Backspace, and the carriage return
  // and ESC [ J (erase below) of a line drawn again.
  bool draw(std::string_view echo) {
    constexpr std::string_view kEraseBelow = "\x1b[J";
    while (!echo.empty()) {
      if (echo.starts_with(kEraseBelow)) {
        echo.remove_prefix(kEraseBelow.size());
        if (cells_.size() > cursor_) cells_.resize(cursor_);
        continue;
      }
      char32_t character = 0;
      echo.remove_prefix(DecodeUtf8(echo, character));
      if (character == '\b') {
        if (cursor_ > 0) --cursor_;
        continue;
      }
      if (character == '\r') {
        cursor_ = 0;
        continue;
      }
      if (!IsTextCharacter(character)) return false;
      put(character);
    }
    return true;
  }

  // The text from the first column to the cursor; false if anything stands after it.
  bool shown(std::string& text) const {
    text.clear();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      if (i < cursor_) {
        text += cells_[i];
      } else if (!cells_[i].empty() && cells_[i] != " ") {
        return false;
      }
    }
    return true;
  }

 private:
  void put(char32_t character) {
    char bytes[kMaxCharacterBytes];
    const std::string_view encoded(bytes, EncodeUtf8(character, bytes));
    const int width = ColumnWidth(character);
    if (width == 0) {
      if (cursor_ == 0) return;  // with the prompt
      std::size_t cell = cursor_ - 1;
      if (cells_[cell].empty()) --cell;  // the right half of a wide character
      cells_[cell] += encoded;
      return;
    }
    const std::size_t end = cursor_ + static_cast<std::size_t>(width);
    if (cells_.size() < end) cells_.resize(end, " ");
    for (std::size_t cell = cursor_; cell < end; ++cell) clear(cell);
    cells_[cursor_] = encoded;
    if (width == 2) cells_[cursor_ + 1].clear();
    cursor_ = end;
  }

  // Writing over either half of a wide character blanks all of it.
  void clear(std::size_t cell) {
    if (cells_[cell].empty() && cell > 0) cells_[cell - 1] = " ";
    if (cell + 1 < cells_.size() && cells_[cell + 1].empty()) cells_[cell + 1] = " ";
    cells_[cell] = " ";
  }

  std::vector<std::string> cells_;
  std::size_t cursor_ = 0;
};

void CheckLine(std::string_view kept, std::string_view echo, bool interactive) {
  std::size_t characters = 0;
  std::size_t leadingMarks = 0;
  bool onlyMarks = true;
  for (std::string_view rest = kept; !rest.empty(); ++characters) {
    char32_t character = 0;
    const std::size_t used = DecodeUtf8(rest, character);
    if (!IsTextCharacter(character)) Fault("not a text character", kept, echo);
    if (onlyMarks && ColumnWidth(character) == 0) {
      leadingMarks += used;
    } else {
      onlyMarks = false;
    }
    rest.remove_prefix(used);
  }
  if (characters > 20) Fault("more than 20 characters", kept, echo);
  if (echo.size() < 2 || echo.substr(echo.size() - 2) != "\r\n") {
    Fault("the line does not end the screen line", kept, echo);
  }
  echo.remove_suffix(2);
  if (!interactive) {
    if (!echo.empty()) Fault("piped input echoed", kept, echo);
    return;
  }
  Row row;
  std::string shown;
  if (!row.draw(echo)) Fault("the echo holds a control character", kept, echo);
  if (!row.shown(shown)) Fault("the echo left something after the cursor", kept, echo);
  // The screen shows what was kept and no more: typing past 20 characters or 20 columns is
  // not echoed.
  kept.remove_prefix(leadingMarks);
  if (shown != kept) Fault("the screen does not show exactly the kept text", kept, echo);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool interactive = (data[0] & 1) != 0;
  const unsigned reads = data[1];
  const char pauseByte = static_cast<char>(data[2]);
  FakeConsoleDevice device(interactive, /*smart=*/true);
  const std::string_view input(reinterpret_cast<const char*>(data + 3), size - 3);
  for (std::size_t from = 0; from <= input.size();) {
    std::size_t pause = input.find(pauseByte, from);
    if (pause == std::string_view::npos) pause = input.size();
    device.type(input.substr(from, pause - from));
    if (pause < input.size()) device.pause();
    from = pause + 1;
  }
  Console console(device);
  try {
    for (unsigned count = 0;; ++count) {
      device.clearOutput();
      if ((reads >> (count % 8)) & 1) {
        console.waitForKey();
        if (!device.output().empty()) Fault("a single key was echoed", "", device.output());
        continue;
      }
      BoundedText<20> line;
      console.readLine(line);
      console.flush();  // the echo's line end waits for the next read otherwise
      CheckLine(line.view(), device.output(), interactive);
    }
  } catch (const ConsoleFailure& failure) {
    if (failure.exitCode() != kExitInputEnded) {
      std::fprintf(stderr, "input ended with %d, not as the input's end\n", failure.exitCode());
      std::abort();
    }
  }
  return 0;
}
