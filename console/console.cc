#include "console/console.h"

#include "console/column_width.h"
#include "console/console_failure.h"
#include "console/exit_code.h"
#include "console/grapheme.h"
#include "console/screen_sequences.h"

namespace {

bool IsBlank(char c) { return c == ' '; }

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

void Console::fail(const IoResult& result, ExitCode failedExitCode) {
  switch (result.status) {
    case IoStatus::kEnd:
      throw ConsoleFailure(kExitInputEnded, 0);
    case IoStatus::kInterrupted:
      throw ConsoleFailure(ExitBySignal(result.detail), result.detail);
    default:
      throw ConsoleFailure(failedExitCode, result.detail);
  }
}

bool Console::ScreenSink::write(std::string_view bytes) {
  row_.keep(bytes);
  const IoResult result = device_.write(bytes);
  if (result.status != IoStatus::kOk) fail(result, kExitOutputFailed);
  return true;
}

void Console::ScreenRow::keep(std::string_view bytes) {
  std::size_t from = bytes.rfind('\n');
  from = from == std::string_view::npos ? 0 : from + 1;
  // A clear holds no line end, so only one after the last line end counts: that short rest is
  // all there is to search, not the whole sheet before it.
  const std::size_t clear = bytes.substr(from).rfind(screen_sequence::kEraseScreen);
  if (clear != std::string_view::npos) from += clear + screen_sequence::kEraseScreen.size();
  if (from > 0) {
    length = 0;
    known = true;
  }
  const std::string_view rest = bytes.substr(from);
  if (rest.size() > sizeof text - length) {
    known = false;
    return;
  }
  rest.copy(text + length, rest.size());
  length += rest.size();
}

bool Console::ScreenRow::plain(std::string_view& row) const {
  row = std::string_view(text, length);
  if (!known) return false;
  std::string_view rest = row;
  while (!rest.empty()) {
    char32_t character = 0;
    rest.remove_prefix(DecodeUtf8(rest, character));
    if (!IsTextCharacter(character)) return false;
  }
  return true;
}

Console::Console(ConsoleDevice& device)
    : device_(device),
      keys_(device),
      sink_(device),
      screen_(sink_, TextChannel::Flush::kWhenAsked) {}

Console::~Console() {
  try {
    screen_.flush();
  } catch (const ConsoleFailure&) {
    // The run is over either way; the entry point flushes first where the status matters.
  }
}

void Console::clearScreen() {
  if (!device_.isSmart()) return;
  screen_.writeControl(screen_sequence::kCursorHome);
  screen_.writeControl(screen_sequence::kEraseScreen);
}

// The screen is flushed before every read that may wait, so that it shows everything while
// the program waits; keys that have come already are taken first, and the screen gathers on.
void Console::flushBeforeWaiting() {
  if (!device_.inputWaiting()) screen_.flush();
}

int Console::readKey() {
  flushBeforeWaiting();
  int key = 0;
  IoResult result = keys_.readKey(key);
  while (result.status == IoStatus::kResumed) result = keys_.readKey(key);
  if (result.status != IoStatus::kOk) fail(result, kExitInputFailed);
  if (device_.isInteractive() && key == key::kEndOfInput) throw ConsoleFailure(kExitInputEnded, 0);
  return key;
}

void Console::echo(std::string_view bytes) {
  if (device_.isInteractive()) screen_.writeControl(bytes);
}

std::size_t Console::readLine(char* buffer, std::size_t maxCharacters) {
  TypedLine line;
  typeLine(line, maxCharacters);
  for (std::size_t i = 0; i < line.length; ++i) buffer[i] = line.bytes[i];
  return line.length;
}

std::optional<std::int16_t> Console::readNumber() {
  for (;;) {
    TypedLine line;
    typeLine(line, kLineCapacity);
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
