#pragma once
// Fakes and helpers shared by the tests: a console device that is fed keystrokes and records
// the screen, a random source that plays back given draws, and screen-reading helpers.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"
#include "console/printer.h"
#include "console/random.h"
#include "console/screen_sequences.h"
#include "console/text_channel.h"

// Texts that the cluster and column rules of line editing must get right.
namespace sample_text {
inline const std::string kFamily =  // man, ZWJ, woman, ZWJ, girl: one emoji where it is joined
    "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";
inline const std::string kFlagDe = "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa";  // two regional indicators
inline const std::string kFlagFr = "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7";
inline const std::string kThumbsUpMedium = "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd";  // with a skin tone
inline const std::string kHeartEmoji = "\xe2\x9d\xa4\xef\xb8\x8f";  // with the emoji selector
inline const std::string kWide = "\xe7\x95\x8c";                    // 界, two columns
inline const std::string kAcute = "\xcc\x81";
inline const std::string kHangulJamo =
    "\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8";  // L, V, T: one syllable
}  // namespace sample_text

// Keyboard bytes in, screen bytes out. By default it behaves like the program's terminal mode
// (echo done by the program, Ctrl-D ends input, escape sequences understood); when the queued
// input runs out, reads report end of input.
class FakeConsoleDevice final : public ConsoleDevice {
 public:
  // The escape sequences that a smart screen gets for clearing it.
  static constexpr std::string_view kClear = "\x1b[H\x1b[2J";

  explicit FakeConsoleDevice(bool interactive = true, bool smart = true);

  // Queues keyboard bytes.
  FakeConsoleDevice& type(std::string_view bytes);
  // Queues a pause longer than any wait for the rest of an escape sequence.
  FakeConsoleDevice& pause();
  // From now on, every screen write fails with errorNumber.
  void failWrites(int errorNumber) { writeError_ = errorNumber; }
  // Queues a stop and continue (Ctrl-Z, then `fg`): the next wait for a key says so.
  FakeConsoleDevice& resume();
  // The screen's width from now on; 0, the default, is a width not known.
  void setColumns(int columns) { columns_ = columns; }

  IoResult readByte(int timeoutMs, unsigned char& byte) override;
  IoResult write(std::string_view bytes) override;
  bool isInteractive() const override { return interactive_; }
  bool isSmart() const override { return smart_; }
  int columns() const override { return columns_; }

  const std::string& output() const { return output_; }
  // How many writes the screen has had.
  int writes() const { return writes_; }
  // Keyboard bytes not read yet.
  std::size_t unread() const;
  void clearOutput() { output_.clear(); }

 private:
  struct Input {
    std::string bytes;
    bool isPause;
    bool isResume = false;
  };
  std::vector<Input> input_;
  std::size_t inputIndex_ = 0;
  std::size_t byteIndex_ = 0;
  std::string output_;
  int writeError_ = 0;
  int writes_ = 0;
  int columns_ = 0;
  bool interactive_;
  bool smart_;
};

// A terminal's screen as the program's bytes leave it, to compare what it shows with what a
// line holds. It wraps as xterm and tmux do: a character that does not fit in what is left of
// a row goes to the next, and after the last column the cursor waits there for the next
// character. Each character takes its ColumnWidth; a mark of no column goes into the cell
// before. With joinsEmoji, a character after a ZWJ and the second of a pair of regional
// indicators go into the cell before as well (a terminal that draws such sequences as one
// emoji); without it, they are drawn apart. It understands text, BS, CR, LF, and ESC [ with
// A (up), J (erase below), K (erase to the row's end), H and 2J.
class TerminalScreen {
 public:
  TerminalScreen(std::size_t width, bool joinsEmoji) : width_(width), joinsEmoji_(joinsEmoji) {}
  void draw(std::string_view bytes);
  // The text of each row, the right halves of wide characters left out, trailing blanks cut.
  std::vector<std::string> rows() const;
  // The rows from `first` on, joined: a line as a reader takes it across the wraps.
  std::string joined(std::size_t first) const;
  std::size_t cursorRow() const { return row_; }

  // What each sequence does, for a screen that is told by calls instead (PlainConsoleScreen).
  void cursorUp(std::size_t rows);
  void eraseBelow() { eraseFrom(true); }
  void eraseRowEnd() { eraseFrom(false); }
  void cursorHome();
  void eraseScreen() { cells_.clear(); }

 private:
  void put(char32_t character, std::string_view bytes);
  // From the cursor to the row's end, and with below every row under it too.
  void eraseFrom(bool below);
  // Any move of the cursor ends its wait at the row's end.
  void endWait() {
    if (column_ == width_) column_ = width_ - 1;
  }

  std::size_t width_;
  bool joinsEmoji_;
  std::vector<std::vector<std::string>> cells_;  // "" is the right half of a wide character
  std::size_t row_ = 0;
  std::size_t column_ = 0;  // width_ while it waits at the row's end
  char32_t last_ = 0;
  bool pairOpen_ = false;  // a regional indicator waits for its second
};

// A console screen without escape sequences, as the Windows console before virtual-terminal
// processing: the screen's bytes go through the program's ScreenSequenceReader, and each
// sequence it finds is done on a TerminalScreen by a call. An escape byte that reaches the
// text fails the test.
class PlainConsoleScreen final : public PlainScreen {
 public:
  PlainConsoleScreen(std::size_t width, bool joinsEmoji) : screen_(width, joinsEmoji) {}
  void draw(std::string_view bytes);
  const TerminalScreen& screen() const { return screen_; }

  IoResult text(std::string_view bytes) override;
  IoResult cursorHome() override;
  IoResult eraseScreen() override;
  IoResult eraseBelow() override;
  IoResult cursorUp(std::size_t rows) override;

 private:
  TerminalScreen screen_;
  ScreenSequenceReader reader_;
};

// Plays back the given draws; a draw outside 0..n-1 or past the end fails the test.
class ScriptedRandom final : public Random {
 public:
  explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
  int RandomBelow(int n) override;

  std::size_t used() const { return next_; }
  std::size_t remaining() const { return draws_.size() - next_; }
  // The n of every call so far, in order.
  const std::vector<int>& bounds() const { return bounds_; }

 private:
  std::vector<int> draws_;
  std::size_t next_ = 0;
  std::vector<int> bounds_;
};

// Records everything written to a channel bound to it.
class RecordingSink final : public ByteSink {
 public:
  bool write(std::string_view bytes) override {
    if (failAfterWrites_ == 0) return false;
    if (failAfterWrites_ > 0) --failAfterWrites_;
    bytes_.append(bytes);
    return true;
  }
  // Refuses every write after the next n ones.
  void failAfter(int writes) { failAfterWrites_ = writes; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int failAfterWrites_ = -1;
};

// A printer for tests that need one but do not test a real one: keeps the bytes of every sheet
// it is given, and says what it is told to after each. By default every print works and says
// nothing, as a good print on a device does.
class FakePrinter final : public Printer {
 public:
  std::string_view print(const SheetWriter& sheet) override;

  // From now on every print says line afterwards (a spooler's answer; empty: nothing).
  void sayAfterEachPrint(std::string line) { line_ = std::move(line); }
  // From now on every print fails after its first lines (0: at once, none printed), and says
  // line (why it failed).
  void failAfterLines(int lines, std::string line) {
    failAfterLines_ = lines;
    line_ = std::move(line);
  }

  // The bytes of each sheet, in the order printed; a failed sheet holds what got through.
  const std::vector<std::string>& sheets() const { return sheets_; }
  // All of them, one after the other, as a device would have them.
  std::string printed() const;

 private:
  std::vector<std::string> sheets_;
  std::string line_;
  int failAfterLines_ = -1;
};

// A whole run of the program with keys typed on device, printing on printer and the generator
// seeded with seed, to its exit status: 0, or the code of the console failure that ended it.
int RunScripted(FakeConsoleDevice& device, Printer& printer, std::string_view keys,
                std::uint32_t seed = 20261222);
// The parts, one after the other.
std::string Keys(std::initializer_list<std::string_view> parts);
// How often part stands in text (not overlapping).
std::size_t Count(std::string_view text, std::string_view part);

// The whole contents of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// The text after the last screen clear.
std::string_view AfterLastClear(std::string_view screen);
// Splits screen text into lines at CR LF; a last line without a line end is kept.
std::vector<std::string> SplitLines(std::string_view screen);
// Joins lines, each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
// text, count times over.
std::string Repeat(std::string_view text, int count);

// What a console keeps of the first line typed, read as a name (20 characters), at a terminal
// in the program's mode or from a pipe.
std::string ReadLineFrom(std::string_view typed, bool interactive = true);

#if !defined(_WIN32)
// A stand-in for a command: an executable shell script in a folder of its own, which goes
// first on PATH while the object lives. The script's body runs with $here set to that folder,
// where it can leave what it saw. The shell is /bin/sh unless another is given.
class StandInCommand {
 public:
  StandInCommand(const std::string& name, std::string_view body, const char* shell = "/bin/sh");
  ~StandInCommand();
  StandInCommand(const StandInCommand&) = delete;
  StandInCommand& operator=(const StandInCommand&) = delete;

  // A file in the stand-in's folder.
  std::string path(const std::string& file) const { return folder_ + "/" + file; }

 private:
  std::string folder_;
  std::string savedPath_;
};
#endif
