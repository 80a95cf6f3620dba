// Line editing at an interactive keyboard: the echo of what is typed, Backspace and Ctrl-U,
// and the line drawn again where taking back column by column cannot be trusted.

#include <charconv>

#include "console/column_width.h"
#include "console/console.h"
#include "console/console_failure.h"
#include "console/exit_code.h"
#include "console/grapheme.h"
#include "console/screen_sequences.h"

namespace {

using screen_sequence::kCursorBack;
using screen_sequence::kCursorUp;
using screen_sequence::kEraseBelow;
using screen_sequence::kNewRow;
using screen_sequence::kRowStart;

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

}  // namespace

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
  // The prompt: the row as the screen will show it once what is gathered is flushed. Only a
  // line that is echoed is ever drawn again with it.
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
    flushBeforeWaiting();  // the screen shows all of it, echo included, while the program waits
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
    if (result.status != IoStatus::kOk) fail(result, kExitInputFailed);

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
