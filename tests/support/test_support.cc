/*
 * Stands in for the program's surroundings in tests: console input, printer, random draws and
 * commands found on PATH. RunScripted queues keys on a FakeConsoleDevice and runs the program to
 * its exit status, after which a test can examine the recorded output and the printed sheets.
 * TerminalScreen replays output bytes into rows of cells, and PlainConsoleScreen does the same
 * after its reader has split text from screen commands. The remaining functions cut, join and
 * count text for the comparisons.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/column_width.h"
#include "console/console.h"
#include "console/plain_text.h"
#include "console/way_out.h"
#include "driver/run.h"

FakeConsoleDevice::FakeConsoleDevice(bool interactive, bool smart)
    : interactive_(interactive), smart_(smart) {
  // Large enough that recording a run does not reallocate while the program runs.
  output_.reserve(1 << 20);
}

// Appends to the queue and returns the device, so that calls can be chained with pause and resume
// in the order the program is to meet them.
FakeConsoleDevice& FakeConsoleDevice::type(std::string_view bytes) {
  input_.push_back({std::string(bytes), false});
  return *this;
}

FakeConsoleDevice& FakeConsoleDevice::pause() {
  input_.push_back({std::string(), true});
  return *this;
}

FakeConsoleDevice& FakeConsoleDevice::resume() {
  input_.push_back({std::string(), false, true});
  return *this;
}

// Takes the queue in order; a negative timeoutMs waits without limit. After
// type("a").pause().type("b"), reads with a limit give a, kTimeout, b, while reads without one
// give a, b. Once the queue is spent, each read returns kEnd.
IoResult FakeConsoleDevice::readByte(int timeoutMs, unsigned char& byte) {
  while (inputIndex_ < input_.size()) {
    const Input& next = input_[inputIndex_];
    if (next.isResume) {
      ++inputIndex_;
      // Only a wait without a limit reports the resume; one with a limit uses it up and goes on to
      // the next entry.
      if (timeoutMs < 0) return {IoStatus::kResumed};
      continue;
    }
    if (next.isPause) {
      ++inputIndex_;
      if (timeoutMs >= 0) return {IoStatus::kTimeout};
      continue;  // a wait without a time limit outlasts any pause
    }
    if (byteIndex_ < next.bytes.size()) {
      byte = static_cast<unsigned char>(next.bytes[byteIndex_++]);
      return {IoStatus::kOk};
    }
    // This text is used up; byteIndex_ must return to 0 or the next text would lose its first
    // bytes.
    ++inputIndex_;
    byteIndex_ = 0;
  }
  return {IoStatus::kEnd};
}

std::string_view FakePrinter::print(const SheetWriter& sheet) {
  RecordingSink paper;
  if (failAfterLines_ >= 0) paper.failAfter(failAfterLines_);
  TextChannel channel(paper);  // one write a line, as the printers flush them
  sheet.writeSheet(channel);
  (void)channel.flush();
  // Kept even when the sink failed part-way, so a test can see what reached the paper.
  sheets_.push_back(paper.bytes());
  return line_;
}

int RunScripted(FakeConsoleDevice& device, Printer& printer, std::string_view keys,
                std::uint32_t seed) {
  // The keys go behind whatever the test has already queued on the device.
  device.type(keys);
  LinearCongruentialRandom random(seed);
  WayOut quiet;
  return RunToExitStatus(device, printer, random, quiet);
}

std::string Keys(std::initializer_list<std::string_view> parts) {
  std::string keys;
  for (std::string_view part : parts) keys += part;
  return keys;
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". part must not be empty, since
// the search moves on by its length.
std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

std::string FakePrinter::printed() const {
  std::string all;
  for (const std::string& sheet : sheets_) all += sheet;
  return all;
}

IoResult FakeConsoleDevice::write(std::string_view bytes) {
  ++writes_;
  if (writeError_ != 0) return {IoStatus::kFailed, writeError_};
  output_.append(bytes);
  return {IoStatus::kOk};
}

// Of the text being read only the undelivered bytes count: "abc" with one byte read and "de"
// behind it give 4. Pauses and resumes hold no bytes and add nothing.
std::size_t FakeConsoleDevice::unread() const {
  std::size_t count = 0;
  for (std::size_t i = inputIndex_; i < input_.size(); ++i) {
    count += input_[i].bytes.size() - (i == inputIndex_ ? byteIndex_ : 0);
  }
  return count;
}

// Understands escape sequences with at most one decimal number. Each call must hold whole
// sequences and whole characters, because no partial one is carried over to the next call.
void TerminalScreen::draw(std::string_view bytes) {
  while (!bytes.empty()) {
    if (bytes[0] == '\x1b' && bytes.size() > 1 && bytes[1] == '[') {
      std::size_t end = 2;
      std::size_t count = 0;
      while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
        count = count * 10 + static_cast<std::size_t>(bytes[end++] - '0');
      }
      const char final = end < bytes.size() ? bytes[end] : '\0';
      endWait();
      // A missing number reads as 0, which means one row for A and erasing below for J.
      if (final == 'A') cursorUp(count == 0 ? 1 : count);
      if (final == 'J' && count == 0) eraseBelow();
      if (final == 'K') eraseRowEnd();
      if (final == 'H') cursorHome();
      if (final == 'J' && count == 2) eraseScreen();
      bytes.remove_prefix(end + 1 < bytes.size() ? end + 1 : bytes.size());
      continue;
    }
    char32_t character = 0;
    const std::size_t used = DecodeUtf8(bytes, character);
    if (character == '\b') {
      endWait();
      if (column_ > 0) --column_;
    } else if (character == '\r') {
      column_ = 0;
    } else if (character == '\n') {
      // A line feed keeps the column, except after a full row, where the next row starts at column
      // 0.
      ++row_;
      if (column_ == width_) column_ = 0;
    } else {
      put(character, bytes.substr(0, used));
    }
    bytes.remove_prefix(used);
  }
}

void TerminalScreen::put(char32_t character, std::string_view bytes) {
  const bool indicator = character >= 0x1f1e6 && character <= 0x1f1ff;
  // Must read last_ and pairOpen_ before they are updated below. Of three regional indicators in a
  // row, the second joins the first as a flag and the third opens a new pair.
  const bool joined = joinsEmoji_ && (last_ == 0x200d || (indicator && pairOpen_));
  pairOpen_ = indicator && !pairOpen_;
  last_ = character;
  const std::size_t columns = joined ? 0 : static_cast<std::size_t>(ColumnWidth(character));
  if (cells_.size() <= row_) cells_.resize(row_ + 1);
  if (columns == 0) {
    // A character without width of its own joins the cell before the cursor. Empty cells are right
    // halves of wide characters, so the loop steps back to the left half; at column 0 the
    // character is dropped.
    std::size_t column = column_;
    while (column > 0 && cells_[row_].size() >= column && cells_[row_][column - 1].empty()) {
      --column;
    }
    if (column > 0 && cells_[row_].size() >= column) cells_[row_][column - 1] += bytes;
    return;
  }
  if (column_ + columns > width_) {  // the wait at the row's end, or a wide character early
    ++row_;
    column_ = 0;
    if (cells_.size() <= row_) cells_.resize(row_ + 1);
  }
  std::vector<std::string>& cells = cells_[row_];
  if (cells.size() < column_ + columns) cells.resize(column_ + columns, " ");
  // Writing over one half of a wide character blanks the other: with one in columns 5 and 6, an x
  // at 6 turns 5 into a space. The neighbours must be tested before cells[i] is set, as its
  // emptiness is the mark of a right half.
  for (std::size_t i = column_; i < column_ + columns; ++i) {
    if (cells[i].empty() && i > 0) cells[i - 1] = " ";  // half of a wide one goes all
    if (i + 1 < cells.size() && cells[i + 1].empty()) cells[i + 1] = " ";
    cells[i] = " ";
  }
  cells[column_] = std::string(bytes);
  if (columns == 2) cells[column_ + 1].clear();
  // May leave column_ equal to width_. The row changes only when the next character with a width
  // arrives: at width 80, the 81st narrow one goes to column 0 of the next row.
  column_ += columns;
}

// Erased cells are cut off rather than blanked; put fills any gap with spaces when it later writes
// further right.
void TerminalScreen::eraseFrom(bool below) {
  endWait();
  if (row_ < cells_.size() && cells_[row_].size() > column_) cells_[row_].resize(column_);
  if (below && cells_.size() > row_ + 1) cells_.resize(row_ + 1);
}

void TerminalScreen::cursorUp(std::size_t rows) {
  endWait();
  // Stops at the first row: 5 rows up from row 3 ends at row 0.
  row_ -= rows < row_ ? rows : row_;
}

void TerminalScreen::cursorHome() { row_ = column_ = 0; }

void PlainConsoleScreen::draw(std::string_view bytes) {
  // Passes itself as the target, so the reader's findings come back through the methods below.
  EXPECT_EQ(reader_.write(bytes, *this).status, IoStatus::kOk);
}

IoResult PlainConsoleScreen::text(std::string_view bytes) {
  EXPECT_EQ(bytes.find('\x1b'), std::string_view::npos) << "an escape byte in the text";
  screen_.draw(bytes);
  return {IoStatus::kOk};
}

IoResult PlainConsoleScreen::cursorHome() {
  screen_.cursorHome();
  return {IoStatus::kOk};
}

IoResult PlainConsoleScreen::eraseScreen() {
  screen_.eraseScreen();
  return {IoStatus::kOk};
}

IoResult PlainConsoleScreen::eraseBelow() {
  screen_.eraseBelow();
  return {IoStatus::kOk};
}

IoResult PlainConsoleScreen::cursorUp(std::size_t rows) {
  screen_.cursorUp(rows);
  return {IoStatus::kOk};
}

// Blank rows stay in the result, so an index is the row on the screen; only spaces at a row's end
// are dropped.
std::vector<std::string> TerminalScreen::rows() const {
  std::vector<std::string> texts;
  for (const std::vector<std::string>& cells : cells_) {
    std::string text;
    for (const std::string& cell : cells) text += cell;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    texts.push_back(text);
  }
  return texts;
}

// Lets a test find text that wrapped across rows, but a space that fell at a row's end is missing
// from it.
std::string TerminalScreen::joined(std::size_t first) const {
  std::string text;
  const std::vector<std::string> all = rows();
  for (std::size_t row = first; row < all.size(); ++row) text += all[row];
  return text;
}

int ScriptedRandom::RandomBelow(int n) {
  // Recorded before the checks, so bounds_ also holds the requests that fail. A failing draw
  // returns 0 and the program runs on with the failure noted.
  bounds_.push_back(n);
  if (next_ >= draws_.size()) {
    ADD_FAILURE() << "draw " << next_ + 1 << " asked for, only " << draws_.size() << " scripted";
    return 0;
  }
  const int draw = draws_[next_++];
  if (draw < 0 || draw >= n) {
    ADD_FAILURE() << "scripted draw " << draw << " is outside 0.." << n - 1 << " (draw " << next_
                  << ")";
    return 0;
  }
  return draw;
}

std::string_view AfterLastClear(std::string_view screen) {
  const std::size_t at = screen.rfind(FakeConsoleDevice::kClear);
  return at == std::string_view::npos ? screen
                                      : screen.substr(at + FakeConsoleDevice::kClear.size());
}

// The last line needs no line end: "a\r\nb" gives a and b, and "a\r\n" gives only a.
std::vector<std::string> SplitLines(std::string_view screen) {
  std::vector<std::string> lines;
  while (!screen.empty()) {
    const std::size_t end = screen.find("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(screen);
      break;
    }
    lines.emplace_back(screen.substr(0, end));
    screen.remove_prefix(end + 2);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

std::string Repeat(std::string_view text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

std::string ReadLineFrom(std::string_view typed, bool interactive) {
  FakeConsoleDevice device(interactive);
  device.type(typed);
  Console console(device);
  BoundedText<20> line;
  console.readLine(line);
  return std::string(line.view());
}

// A file that cannot be opened gives an empty string, just as an empty file does. Binary mode
// keeps "\r\n" as it is stored.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

#if !defined(_WIN32)
StandInCommand::StandInCommand(const std::string& name, std::string_view body, const char* shell) {
  // A writable array, because mkdtemp puts the folder's real name in place of the X's.
  char pattern[] = "/tmp/dicewright-stand-in-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a folder for " + name);
  folder_ = pattern;
  const std::string script = path(name);
  // The temporary stream closes the file at the end of this statement, so the script is complete
  // before it can be run.
  std::ofstream(script) << "#!" << shell << "\nhere='" << folder_ << "'\n" << body << "\n";
  chmod(script.c_str(), 0755);
  const char* path = std::getenv("PATH");
  savedPath_ = path != nullptr ? path : "/usr/bin:/bin";
  // The new folder comes first, so the script is found before a system command of the same name.
  setenv("PATH", (folder_ + ":" + savedPath_).c_str(), 1);
}

// Puts back the PATH found at construction, so objects whose lifetimes overlap must be destroyed
// in reverse order.
StandInCommand::~StandInCommand() {
  setenv("PATH", savedPath_.c_str(), 1);
  std::filesystem::remove_all(folder_);
}
#endif
