#include "console/console.h"

#include "console/column_width.h"
#include "console/exit_code.h"

namespace {

// The escape sequences written to a smart screen, all of them:
constexpr std::string_view kCursorHome = "\x1b[H";    // cursor to the top-left corner
constexpr std::string_view kEraseScreen = "\x1b[2J";  // blank the whole screen
// What the echo of line input writes to erase: back over the columns, blank them, back again.
constexpr char kCursorBack = '\b';
// Back over a character of one or two columns, to draw it again.
constexpr std::string_view kBackTwoColumns = "\b\b";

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

// The length in bytes of the first characters of text that take at most maxColumns columns
// together, so that a line of wide characters is held to as many columns as characters.
std::size_t FirstColumnsLength(std::string_view text, std::size_t maxColumns) {
  std::size_t columns = 0;
  for (std::string_view rest = text; !rest.empty();) {
    char32_t character = 0;
    const std::size_t used = DecodeUtf8(rest, character);
    columns += static_cast<std::size_t>(ColumnWidth(character));
    if (columns > maxColumns) return static_cast<std::size_t>(rest.data() - text.data());
    rest.remove_prefix(used);
  }
  return text.size();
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
  while (result.status == IoStatus::kResumed) result = keys_.readKey(key);
  if (result.status != IoStatus::kOk) Fail(result, kExitInputFailed);
  if (device_.isInteractive() && key == key::kEndOfInput) throw ConsoleFailure(kExitInputEnded, 0);
  return key;
}

void Console::echo(std::string_view bytes) {
  if (device_.isInteractive()) screen_.writeControl(bytes);
}

void Console::eraseColumns(std::size_t columns) {
  // Backspace, blank, backspace for each column, a few columns a write.
  char erase[3 * 16];
  while (columns > 0) {
    const std::size_t now = columns < 16 ? columns : 16;
    for (std::size_t i = 0; i < now; ++i) {
      erase[i] = kCursorBack;
      erase[now + i] = ' ';
      erase[2 * now + i] = kCursorBack;
    }
    echo(std::string_view(erase, 3 * now));
    columns -= now;
  }
}

// Takes back the last character of a non-empty line and its columns on the screen. A
// combining mark has none of its own: the character it went with is drawn again without it.
void Console::takeBackCharacter(TypedLine& line) {
  std::size_t start = line.length - 1;
  while (start > 0 && IsUtf8Continuation(line.bytes[start])) --start;
  char32_t character = 0;
  DecodeUtf8(std::string_view(line.bytes + start, line.length - start), character);
  line.length = start;
  --line.characters;
  const int width = ColumnWidth(character);
  if (width > 0) {
    eraseColumns(static_cast<std::size_t>(width));
    return;
  }
  // Back to the character the mark went with; the marks before this one stay with it.
  for (std::size_t base = line.length; base > 0;) {
    --base;
    if (IsUtf8Continuation(line.bytes[base])) continue;
    DecodeUtf8(std::string_view(line.bytes + base, line.length - base), character);
    const int baseWidth = ColumnWidth(character);
    if (baseWidth == 0) continue;
    echo(kBackTwoColumns.substr(0, static_cast<std::size_t>(baseWidth)));
    echo(std::string_view(line.bytes + base, line.length - base));
    return;
  }
}

// The keys that edit a line on a terminal; false for any other key.
bool Console::editLine(TypedLine& line, int key) {
  if (key == key::kEndOfInput) {
    if (line.length == 0 && line.unseen == 0) throw ConsoleFailure(kExitInputEnded, 0);
    return true;
  }
  if (key == key::kDelete || key == key::kBackspaceCtrlH) {
    if (line.unseen > 0) {
      --line.unseen;  // never echoed, so nothing to erase on the screen
    } else if (line.length > 0) {
      takeBackCharacter(line);
    }
    return true;
  }
  if (key == key::kKillLine) {
    std::size_t columns = 0;
    for (std::string_view rest(line.bytes, line.length); !rest.empty();) {
      char32_t character = 0;
      rest.remove_prefix(DecodeUtf8(rest, character));
      columns += static_cast<std::size_t>(ColumnWidth(character));
    }
    eraseColumns(columns);
    line.length = line.characters = line.unseen = 0;
    return true;
  }
  return false;
}

void Console::typeLine(TypedLine& line) {
  line.length = 0;
  line.characters = 0;
  line.unseen = 0;
  for (;;) {
    screen_.handOn();  // the screen shows all of it, echo included, while the program waits
    int key = 0;
    IoResult result = keys_.readKey(key);
    if (result.status == IoStatus::kResumed) continue;
    if (result.status == IoStatus::kEnd && !device_.isInteractive() &&
        (line.length > 0 || line.unseen > 0)) {
      break;  // the input's last line has no line end: it still counts as a line
    }
    if (result.status != IoStatus::kOk) Fail(result, kExitInputFailed);

    if (key == key::kLineFeed || key == key::kCarriageReturn) break;
    // Piped input is taken as it comes: no echo and no editing keys.
    if (device_.isInteractive() && editLine(line, key)) continue;
    // Other control characters, special keys and bytes of no character are not part of a line.
    if (!IsTextCharacter(static_cast<char32_t>(key))) continue;
    // A mark of no column first on the line would join the prompt's last character on the
    // screen, where taking it back could not undo it.
    if (line.length == 0 && ColumnWidth(static_cast<char32_t>(key)) == 0) continue;
    if (line.characters == kLineCapacity) {
      ++line.unseen;
      continue;
    }
    const std::size_t used = EncodeUtf8(static_cast<char32_t>(key), line.bytes + line.length);
    echo(std::string_view(line.bytes + line.length, used));
    line.length += used;
    ++line.characters;
  }
  // The cursor goes to the next line whether or not the typing was echoed, so that the
  // screen keeps its layout when the keyboard is a pipe.
  screen_.endLine();
}

std::size_t Console::readLine(char* buffer, std::size_t maxCharacters) {
  TypedLine line;
  typeLine(line);
  const std::size_t kept = FirstColumnsLength(
      std::string_view(line.bytes,
                       FirstCharactersLength(std::string_view(line.bytes, line.length),
                                             maxCharacters, maxCharacters * kMaxCharacterBytes)),
      maxCharacters);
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
