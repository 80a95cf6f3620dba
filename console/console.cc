#include "console/console.h"

#include "console/exit_code.h"
#include "console/plain_text.h"

namespace {

// The escape sequences written to a smart screen, all of them:
constexpr std::string_view kCursorHome = "\x1b[H";    // cursor to the top-left corner
constexpr std::string_view kEraseScreen = "\x1b[2J";  // blank the whole screen
// What the echo of line input writes:
constexpr std::string_view kEraseLastColumn = "\b \b";  // back one column, blank it, back again

bool IsBlank(char c) { return c == ' '; }

[[noreturn]] void Fail(const IoResult& result, int failedExitCode) {
  switch (result.status) {
    case IoStatus::kEnd:
      throw ConsoleFailure(kExitInputEnded, 0);
    case IoStatus::kInterrupted:
      throw ConsoleFailure(kExitSignalBase + result.detail, result.detail);
    default:
      throw ConsoleFailure(failedExitCode, result.detail);
  }
}

// Parses an optional sign and decimal digits that make up the whole of word.
std::optional<std::int16_t> ParseNumber(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  if (word.empty()) return std::nullopt;
  long value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

}  // namespace

bool Console::ScreenSink::write(std::string_view bytes) {
  const IoResult result = device_.write(bytes);
  if (result.status != IoStatus::kOk) Fail(result, kExitOutputFailed);
  return true;
}

Console::Console(ConsoleDevice& device)
    : device_(device),
      keys_(device),
      sink_(device),
      screen_(sink_, TextChannel::HandOn::kWhenAsked) {}

Console::~Console() {
  try {
    screen_.handOn();
  } catch (const ConsoleFailure&) {
    // The run is over either way; the entry point flushes first where the status matters.
  }
}

void Console::clearScreen() {
  if (!device_.isSmart()) return;
  screen_.writeControl(kCursorHome);
  screen_.writeControl(kEraseScreen);
}

int Console::readKey() {
  screen_.handOn();
  int key = 0;
  IoResult result = keys_.readKey(key);
  if (result.status != IoStatus::kOk) Fail(result, kExitInputFailed);
  if (device_.isInteractive() && key == key::kEndOfInput) throw ConsoleFailure(kExitInputEnded, 0);
  return key;
}

void Console::echo(std::string_view bytes) {
  if (device_.isInteractive()) screen_.writeControl(bytes);
}

void Console::typeLine(TypedLine& line) {
  line.length = 0;
  line.unseen = 0;
  for (;;) {
    screen_.handOn();  // the screen shows all of it, echo included, while the program waits
    int key = 0;
    IoResult result = keys_.readKey(key);
    if (result.status == IoStatus::kEnd && !device_.isInteractive() &&
        (line.length > 0 || line.unseen > 0)) {
      break;  // the input's last line has no line end: it still counts as a line
    }
    if (result.status != IoStatus::kOk) Fail(result, kExitInputFailed);

    if (key == key::kLineFeed || key == key::kCarriageReturn) break;
    if (!device_.isInteractive()) {
      // Piped input is taken as it comes: no echo and no editing keys.
      if (!IsTextByte(key)) continue;
    } else if (key == key::kEndOfInput) {
      if (line.length == 0 && line.unseen == 0) throw ConsoleFailure(kExitInputEnded, 0);
      continue;
    } else if (key == key::kDelete || key == key::kBackspaceCtrlH) {
      if (line.unseen > 0) {
        --line.unseen;  // never echoed, so nothing to erase on the screen
        continue;
      }
      if (line.length == 0) continue;
      while (line.length > 1 && IsUtf8Continuation(line.bytes[line.length - 1])) --line.length;
      --line.length;
      echo(kEraseLastColumn);
      continue;
    } else if (key == key::kKillLine) {
      while (line.length > 0) {
        if (!IsUtf8Continuation(line.bytes[--line.length])) echo(kEraseLastColumn);
      }
      line.unseen = 0;
      continue;
    } else if (!IsTextByte(key)) {
      continue;  // other control characters and special keys are not part of a line
    }
    if (line.length == kLineCapacity) {
      ++line.unseen;
      continue;
    }
    line.bytes[line.length++] = static_cast<char>(key);
    const char typed = static_cast<char>(key);
    echo(std::string_view(&typed, 1));
  }
  // The cursor goes to the next line whether or not the typing was echoed, so that the
  // screen keeps its layout when the keyboard is a pipe.
  screen_.endLine();
}

std::size_t Console::readLine(char* buffer, std::size_t max) {
  TypedLine line;
  typeLine(line);
  const std::size_t kept = CutWithoutSplitting(line.bytes, line.length, max);
  for (std::size_t i = 0; i < kept; ++i) buffer[i] = line.bytes[i];
  return kept;
}

std::optional<std::int16_t> Console::readNumber() {
  for (;;) {
    TypedLine line;
    typeLine(line);
    std::string_view text(line.bytes, line.length);
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    if (start == text.size() && line.unseen == 0) continue;  // an empty line: keep waiting
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    if (end == text.size() && line.unseen > 0) return std::nullopt;  // the word goes on unseen
    return ParseNumber(text.substr(start, end - start));
  }
}

void Console::waitForKey() { readKey(); }
