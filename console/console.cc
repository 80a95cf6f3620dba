#include "console/console.h"

#include <charconv>

#include "console/column_width.h"
#include "console/exit_code.h"
#include "console/grapheme.h"

namespace {

// The escape sequences written to a smart screen, all of them:
constexpr std::string_view kCursorHome = "\x1b[H";    // cursor to the top-left corner
constexpr std::string_view kEraseScreen = "\x1b[2J";  // blank the whole screen
constexpr std::string_view kEraseBelow = "\x1b[J";    // blank from the cursor to the end
constexpr std::string_view kCursorUp = "\x1b[%A";     // the cursor % rows up, % a number
// What the echo of line input writes to erase: back over the columns, blank them, back again.
constexpr char kCursorBack = '\b';
// To the start of the cursor's row; a new row.
constexpr std::string_view kRowStart = "\r";
constexpr std::string_view kNewRow = "\r\n";

// Where a text drawn from the start of a screen row leaves the cursor, on a screen `width`
// columns wide (0 when not known: the row is then taken as long enough for any line).
struct Layout {
  std::size_t cursorRow = 0;   // rows below the first
  bool columnsKnown = true;    // false when an emoji sequence might be drawn either way
  bool reachesMargin = false;  // some of it stands in the row's last column, or wrapped
  // false when a character is wider than a whole row, which terminals draw each in their own
  // way (or not at all): the rows it takes are not known.
  bool rowsKnown = true;
};

// Lays text out after `x` columns of the first row, as a terminal does: a character that does
// not fit in what is left of a row goes to the next row, and the cursor stays in the last
// column after filling a row, until the next character wraps.
void LayOut(std::string_view text, std::size_t width, std::size_t& x, Layout& layout) {
  while (!text.empty()) {
    const Cluster cluster = FirstCluster(text);
    text.remove_prefix(cluster.length);
    if (!cluster.columnsKnown) layout.columnsKnown = false;
    const auto columns = static_cast<std::size_t>(cluster.columns);
    if (width == 0) {
      x += columns;
      continue;
    }
    if (columns > width) layout.rowsKnown = false;
    if (x % width != 0 && x % width + columns > width) x += width - x % width;
    x += columns;
    if (x >= width) layout.reachesMargin = true;
  }
  if (width != 0 && x > 0) layout.cursorRow = x % width == 0 ? x / width - 1 : x / width;
}

// The columns of a text on a terminal that draws every character apart.
std::size_t ColumnsApart(std::string_view text) {
  std::size_t columns = 0;
  while (!text.empty()) {
    char32_t character = 0;
    text.remove_prefix(DecodeUtf8(text, character));
    columns += static_cast<std::size_t>(ColumnWidth(character));
  }
  return columns;
}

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
  row_.keep(bytes);
  const IoResult result = device_.write(bytes);
  if (result.status != IoStatus::kOk) Fail(result, kExitOutputFailed);
  return true;
}

void Console::ScreenRow::keep(std::string_view bytes) {
  std::size_t from = bytes.rfind('\n');
  from = from == std::string_view::npos ? 0 : from + 1;
  // A clear holds no line end, so only one after the last line end counts: that short rest is
  // all there is to search, not the whole sheet before it.
  const std::size_t clear = bytes.substr(from).rfind(kEraseScreen);
  if (clear != std::string_view::npos) from += clear + kEraseScreen.size();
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

// The screen is handed on before every read that may wait, so that it shows everything while
// the program waits; keys that have come already are taken first, and the screen gathers on.
void Console::handOnBeforeWaiting() {
  if (!device_.inputWaiting()) screen_.handOn();
}

int Console::readKey() {
  handOnBeforeWaiting();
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

// Where every column of the line can be known and it stays short of the right margin, what
// goes is erased column by column; else the prompt and what stays of the line are drawn
// again from the prompt's start, which is found whatever the width (the wrap of a wide
// character at the margin included).
void Console::takeBack(TypedLine& line, std::size_t keep) {
  const std::string_view all(line.bytes, line.length);
  const std::string_view gone = all.substr(keep);
  line.characters -= CountCharacters(gone);
  line.columns -= ColumnsApart(gone);
  line.length = keep;
  if (!device_.isInteractive()) return;
  const std::size_t width = static_cast<std::size_t>(device_.columns() > 0 ? device_.columns() : 0);
  std::size_t x = 0;
  Layout before;
  LayOut(std::string_view(line.prompt, line.promptLength), width, x, before);
  LayOut(all, width, x, before);
  if (device_.isSmart() && line.promptKnown && (!before.columnsKnown || before.reachesMargin)) {
    drawAgain(line, before.rowsKnown ? before.cursorRow : kRowsNotKnown);
  } else {
    eraseColumns(ColumnsApart(gone));
  }
}

void Console::drawAgain(const TypedLine& line, std::size_t rowsUp) {
  if (!device_.isSmart() || rowsUp == kRowsNotKnown) {
    echo(kNewRow);
  } else {
    echo(kRowStart);
    if (rowsUp > 0) {
      char number[24];
      const auto [end, error] = std::to_chars(number, number + sizeof number, rowsUp);
      (void)error;  // 24 digits hold every size
      const std::size_t mark = kCursorUp.find('%');
      echo(kCursorUp.substr(0, mark));
      echo(std::string_view(number, static_cast<std::size_t>(end - number)));
      echo(kCursorUp.substr(mark + 1));
    }
    echo(kEraseBelow);
  }
  if (line.promptKnown) echo(std::string_view(line.prompt, line.promptLength));
  echo(std::string_view(line.bytes, line.length));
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
      takeBack(line, LastClusterStart(std::string_view(line.bytes, line.length)));
    }
    return true;
  }
  if (key == key::kKillLine) {
    takeBack(line, 0);
    line.unseen = 0;
    return true;
  }
  return false;
}

void Console::typeLine(TypedLine& line, std::size_t maxCharacters) {
  line.length = 0;
  line.characters = 0;
  line.columns = 0;
  line.maxCharacters = maxCharacters < kLineCapacity ? maxCharacters : kLineCapacity;
  line.unseen = 0;
  // The prompt: the row as the screen will show it once what is gathered is handed on. Only
  // a line that is echoed is ever drawn again with it.
  line.promptKnown = false;
  line.promptLength = 0;
  if (device_.isInteractive()) {
    ScreenRow row = sink_.row();
    row.keep(screen_.gathered());
    std::string_view prompt;
    line.promptKnown = row.plain(prompt);
    line.promptLength = line.promptKnown ? prompt.size() : 0;
    prompt.copy(line.prompt, line.promptLength);
  }
  for (;;) {
    // A line that takes no more keeps only the count of what follows: plain text goes in
    // bulk, and every other key (an edit, Enter, a character beyond ASCII, Escape) one at a
    // time as below.
    if (takesNoMorePlainText(line)) line.unseen += keys_.skipWaitingPlainKeys();
    handOnBeforeWaiting();  // the screen shows all of it, echo included, while the program waits
    int key = 0;
    IoResult result = keys_.readKey(key);
    if (result.status == IoStatus::kResumed) {
      // The shell wrote over the screen while the run was stopped.
      if (device_.isInteractive()) drawAgain(line, 0);
      continue;
    }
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
    takeCharacter(line, static_cast<char32_t>(key));
  }
  // The cursor goes to the next line whether or not the typing was echoed, so that the
  // screen keeps its layout when the keyboard is a pipe.
  screen_.endLine();
}

// Whether a character of one column would go unseen (see takeCharacter).
bool Console::takesNoMorePlainText(const TypedLine& line) {
  return line.unseen > 0 || line.characters == line.maxCharacters ||
         line.columns + 1 > line.maxCharacters;
}

// The line shows what it keeps: once a character does not fit, in characters or in columns,
// neither it nor anything typed after it is taken.
void Console::takeCharacter(TypedLine& line, char32_t character) {
  const auto columns = static_cast<std::size_t>(ColumnWidth(character));
  if (line.unseen > 0 || line.characters == line.maxCharacters ||
      line.columns + columns > line.maxCharacters) {
    ++line.unseen;
    return;
  }
  const std::size_t used = EncodeUtf8(character, line.bytes + line.length);
  echo(std::string_view(line.bytes + line.length, used));
  line.length += used;
  ++line.characters;
  line.columns += columns;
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
