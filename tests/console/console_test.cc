/*
 * Runs Console against a scripted device: a test queues the keys, lets the console read, then
 * compares what was kept with what was written. Output is gathered until a flush or a read, so
 * tests flush before they look at it. Echo is checked either byte by byte or by drawing it on a
 * model screen, because different erase sequences can leave the same picture. End of input and
 * failed writes arrive as ConsoleFailure and are told apart by exit code. The last tests cover
 * lines drawn again after a stop, a wrap or a screen clear.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "console/exit_code.h"
#include "console/failure_report.h"
#include "console/plain_text.h"
#include "tests/support/test_support.h"

using sample_text::kAcute;
using sample_text::kFamily;
using sample_text::kFlagDe;
using sample_text::kFlagFr;
using sample_text::kThumbsUpMedium;
using sample_text::kWide;

namespace {

// What one line read from typed keeps, and what the console wrote for it.
struct TypedLine {
  std::string kept;
  // Everything the device received, with the CR LF that Enter adds, so a comparison has to append
  // that or stop before it.
  std::string echo;
};

// The bound is fixed at 20 characters, which the overflow rows below count on. The caller supplies
// the line end in typed.
TypedLine TypeLine(std::string_view typed, bool interactive = true) {
  FakeConsoleDevice device(interactive);
  device.type(typed);
  Console console(device);
  BoundedText<20> line;
  console.readLine(line);
  // The echo of the last keys may still be gathered in the console; without this flush it would be
  // missing from the result.
  console.flush();
  return {std::string(line.view()), device.output()};
}

// The exit code of the ConsoleFailure that body throws, or -1 when it throws none.
template <typename Body>
int FailureCode(Body body) {
  // Just ConsoleFailure is turned into a code. Another exception passes through and fails the test
  // under its own name.
  try {
    body();
  } catch (const ConsoleFailure& failure) {
    return failure.exitCode();
  }
  // Cannot be taken for one of the expected codes, which the message test below shows to be 2 and
  // 4.
  return -1;
}

// The line a terminal shows after the echo of ASCII typing: Backspace moves left, anything
// else is drawn at the cursor (a line as long as it needs, so that nothing wraps); blanks at
// its end do not show.
std::string DrawnLine(std::string_view echo) {
  // One cell for each byte, which is why the typing must be ASCII. For "Bx\b \bo" the blank
  // overwrites x, the second Backspace steps back onto it and o takes its place, leaving "Bo".
  std::string cells;
  std::size_t cursor = 0;
  for (const char c : echo) {
    if (c == '\b') {
      // At the left edge the cursor stays, which also keeps the unsigned index from wrapping below
      // zero.
      if (cursor > 0) --cursor;
    } else if (c == '\r' || c == '\n') {
      break;
    } else {
      // The cursor is at most one past the last cell, so adding a single cell is enough before the
      // write.
      if (cursor == cells.size()) cells.push_back(' ');
      cells[cursor++] = c;
    }
  }
  // When all cells are blank the search gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return cells.substr(0, cells.find_last_not_of(' ') + 1);
}

}  // namespace

// Backspace has to count against all that was typed, not just what was kept. Of 300 y, 280 lie
// past the bound; 285 Backspaces use up those 280 first and then take 5 of the kept 20, leaving
// 15. Had Ctrl-U not forgotten the 280 surplus x before them, the Backspaces would be spent on the
// surplus and all 20 y would remain.
TEST(ConsoleReadLine, CtrlUAfterTheLineOverflowedErasesWhatWasShownAndStartsAfresh) {
  struct Case {
    const char* note;
    std::string typed;
    std::string kept;
    std::string shown;
  };
  // Typing beyond what the line keeps (20 characters) is neither kept nor shown; Ctrl-U takes
  // back the line and forgets what went past it.
  const Case cases[] = {
      {"then a short line", Repeat("x", 300) + "\x15" + "Bob", "Bob", "Bob"},
      {"then a second overflow taken back in part",
       Repeat("x", 300) + "\x15" + Repeat("y", 300) + Repeat("\x7f", 285), Repeat("y", 15),
       Repeat("y", 15)},
      {"then Backspace on the empty line", Repeat("x", 300) + "\x15\x7f\x7f" + "A", "A", "A"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    const TypedLine line = TypeLine(row.typed + "\n");
    EXPECT_EQ(line.kept, row.kept);
    // Compares the final picture alone; the exact erase bytes are the matter of the column test
    // further down.
    EXPECT_EQ(DrawnLine(line.echo), row.shown);
  }
}

TEST(ConsoleReadLine, KeepsTheFirstCharactersAsTyped) {
  struct Case {
    const char* note;
    std::string typed;
    std::string kept;
  };
  // The row with control characters gives its length, 9, because it holds a NUL that would
  // otherwise end the string after "B". The two long rows show that typing past the bound is still
  // counted: 25 less 6 leaves 19, and 300 less 290 leaves 10.
  const Case cases[] = {
      {"short", "Bob\n", "Bob"},
      {"blanks and case kept", "  Sir Bob  \n", "  Sir Bob  "},
      {"cut to 20", "abcdefghijklmnopqrstuvwxy\n", "abcdefghijklmnopqrst"},
      {"empty line", "\n", ""},
      {"carriage return ends a line", "Bob\r", "Bob"},
      {"backspace edits", "Bpx\x7f\x7fob\n", "Bob"},
      {"ctrl-h edits", "Box\bb\n", "Bob"},
      {"backspace on empty line",
       "\x7f\x7f"
       "A\n",
       "A"},
      {"ctrl-u kills the line",
       "junk\x15"
       "Bob\n",
       "Bob"},
      {"control characters dropped", std::string("B\0o\x01\x1b[Ab\n", 9), "Bob"},
      {"arrow keys are not text", "\x1b[DBob\x1b[C\n", "Bob"},
      {"utf-8 kept", "Zo\xc3\xab\n", "Zo\xc3\xab"},
      {"backspace removes a whole utf-8 character",
       "Zo\xc3\xab\x7f"
       "e\n",
       "Zoe"},
      {"backspace takes back a wide character", "AB\xe7\x95\x8c\x7fZ\n", "ABZ"},
      {"backspace takes back a letter with its mark", "Ae\xcc\x81\x7f\n", "A"},
      {"backspace after stray bytes takes back the character before them", "ab\x80\x80\x7f\n", "a"},
      {"edit after typing past 20", std::string(25, 'x') + "\x7f\x7f\x7f\x7f\x7f\x7f\n",
       std::string(19, 'x')},
      {"backspace past the longest kept typing",
       std::string(300, 'x') + std::string(290, '\x7f') + "\n", std::string(10, 'x')},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    EXPECT_EQ(ReadLineFrom(row.typed), row.kept);
  }
}

// Erasing n columns is n Backspaces, n blanks and n Backspaces again, so the cursor ends where the
// erased text began. The Ctrl-U row with four characters adds up to 1 + 2 + 2 + 1 = 6 columns, the
// combining mark adding none.
TEST(ConsoleReadLine, EchoErasesTheColumnsOfWhatItTakesBack) {
  struct Case {
    const char* note;
    std::string typed;
    std::string shown;
  };
  // In the last row 9B and 80 are stray bytes, C2 9B is a control character in UTF-8, and Escape
  // with x right behind it is one key on a terminal, so the x vanishes with it and "ab" is left.
  const Case cases[] = {
      {"a wide character: both columns", "A\xe7\x95\x8c\x7f", "A\xe7\x95\x8c\b\b  \b\b"},
      {"a letter with its mark: its one column", "Ae\xcc\x81\x7f", "Ae\xcc\x81\b \b"},
      {"a wide character with two marks: its two columns", "\xe7\x95\x8c\xcc\x81\xcc\x88\x7f",
       "\xe7\x95\x8c\xcc\x81\xcc\x88\b\b  \b\b"},
      {"Ctrl-U: every column of the line, not every character",
       "A\xe7\x95\x8c\xe7\x95\x8c"
       "e\xcc\x81\x15",
       "A\xe7\x95\x8c\xe7\x95\x8c"
       "e\xcc\x81\b\b\b\b\b\b      \b\b\b\b\b\b"},
      {"a mark with nothing before it on the line is neither kept nor echoed",
       "\xcc\x81"
       "A\x7f\xcc\x81"
       "B",
       "A\b \bB"},
      // U+FFFF and U+0378: a noncharacter and an unassigned code point, which no width is
      // given for; a terminal still gives each a column.
      {"a character of unknown width: one column", "A\xef\xbf\xbf\x7f", "A\xef\xbf\xbf\b \b"},
      {"Ctrl-U over characters of unknown width", "A\xef\xbf\xbf\xcd\xb8\x15",
       "A\xef\xbf\xbf\xcd\xb8\b\b\b   \b\b\b"},
      {"what is not text is not echoed",
       "a\x9b\xc2\x9b\x80\x1b"
       "xb",
       "ab"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    EXPECT_EQ(TypeLine(row.typed + "\n").echo, row.shown + "\r\n");
  }
}

TEST(ConsoleReadLine, EchoesTypingAndEndsTheLine) {
  FakeConsoleDevice device;
  device.type("Bx\x7fob\n");
  Console console(device);
  BoundedText<20> line;
  console.readLine(line);
  console.flush();
  EXPECT_EQ(device.output(), "Bx\b \bob\r\n");
  // The screen's own record of the cursor has to follow the echoed CR LF too, not just the bytes
  // sent to the device.
  EXPECT_TRUE(console.screen().atLineStart());
}

// Without an echo each line read still writes one CR LF, because no typed Enter moves the cursor
// in piped output. Two lines read give exactly two.
TEST(ConsoleReadLine, PipedInputIsNotEchoedButKeepsTheLayout) {
  FakeConsoleDevice device(/*interactive=*/false);
  device.type("Bob\r\nAl\n");
  Console console(device);
  BoundedText<20> line;
  console.readLine(line);
  EXPECT_EQ(line, "Bob");
  // The LF after "Bob\r" is still queued or must be remembered as part of that line end; taken as
  // a line of its own, it would make this read return an empty text.
  console.readLine(line);
  EXPECT_EQ(line, "Al") << "CR LF is one line end";
  console.flush();
  EXPECT_EQ(device.output(), "\r\n\r\n");
}

TEST(ConsoleReadLine, HugeLineIsReadSafelyAndTheNextLineIsIntact) {
  FakeConsoleDevice device(/*interactive=*/false);
  std::string huge(std::size_t{100} * 1024, 'z');
  // The NUL and a byte that cannot occur in UTF-8 lie in the part that is thrown away, so neither
  // may end the discarding early.
  huge[5] = '\0';
  huge[6] = static_cast<char>(0xff);
  device.type(huge + "\nnext\n");
  Console console(device);
  BoundedText<1> answer;
  console.readLine(answer);
  EXPECT_EQ(answer, "z");
  // One character of 102,400 was kept; this read gets "next" only if the first one consumed the
  // rest up to the line end.
  BoundedText<20> line;
  console.readLine(line);
  EXPECT_EQ(line, "next");
}

// What the line holds decides: end of input or Ctrl-D on an empty line is a failure, whereas text
// already read is returned even without its line end.
TEST(ConsoleReadLine, EndOfInputIsAConsoleFailure) {
  EXPECT_EQ(FailureCode([] { ReadLineFrom(""); }), kExitInputEnded);
  EXPECT_EQ(FailureCode([] { ReadLineFrom("\x04"); }), kExitInputEnded) << "Ctrl-D, empty line";
  // The literal is split because a hex escape takes in every hex digit that follows: joined, \x04c
  // would be the single character 0x4c.
  EXPECT_EQ(ReadLineFrom("ab\x04"
                         "c\n"),
            "abc")
      << "Ctrl-D inside a line does nothing";
  EXPECT_EQ(ReadLineFrom("last", /*interactive=*/false), "last")
      << "a piped last line without line end still counts";
  EXPECT_EQ(FailureCode([] { ReadLineFrom("", false); }), kExitInputEnded);
}

// The first word on the line decides, so "5 abc" gives 5 while "5abc" gives nothing. The range is
// that of a 16-bit integer, with rows at both limits and one past each, and the 1000 digits show
// that a long number is refused and does not wrap into range. Blank lines are skipped, not
// refused.
TEST(ConsoleReadNumber, AcceptsOnlyASignedDecimalWordInRange) {
  struct Case {
    std::string typed;
    bool valid;
    // Compared just for valid rows; the 0 in the others is a filler.
    int value;
  };
  const Case cases[] = {
      {"5\n", true, 5},          {"  12  \n", true, 12},
      {"5 abc\n", true, 5},      {"3 abc\n", true, 3},
      {"-3\n", true, -3},        {"+7\n", true, 7},
      {"0\n", true, 0},          {"007\n", true, 7},
      {"32767\n", true, 32767},  {"-32768\n", true, -32768},
      {"32768\n", false, 0},     {"-32769\n", false, 0},
      {"99999\n", false, 0},     {"abc\n", false, 0},
      {"5abc\n", false, 0},      {"+\n", false, 0},
      {"-\n", false, 0},         {"1.5\n", false, 0},
      {"\n\n   \n4\n", true, 4}, {std::string(1000, '1') + "\n", false, 0},
  };
  for (const Case& row : cases) {
    // Shortened so that the row of 1000 digits does not flood the failure message.
    SCOPED_TRACE(row.typed.substr(0, 20));
    FakeConsoleDevice device;
    device.type(row.typed);
    Console console(device);
    const std::optional<std::int16_t> number = console.readNumber();
    // Ends the test on a mismatch, because reading the value of an empty optional below would be
    // undefined.
    ASSERT_EQ(number.has_value(), row.valid);
    if (row.valid) {
      EXPECT_EQ(*number, row.value);
    }
    EXPECT_EQ(device.unread(), 0u) << "the rest of the line is discarded";
  }
}

TEST(ConsoleReadNumber, EmptyLinesOnlyMoveTheCursorDown) {
  FakeConsoleDevice device;
  device.type("\n  \n7\n");
  Console console(device);
  EXPECT_EQ(console.readNumber(), 7);
  console.flush();
  // The two blanks on the second line are echoed like other typing, and no text is added to ask
  // again.
  EXPECT_EQ(device.output(), "\r\n  \r\n7\r\n");
  EXPECT_EQ(FailureCode([&] { console.readNumber(); }), kExitInputEnded)
      << "end of input never makes the read spin";
}

TEST(ConsoleWaitForKey, EndOfInputAndCtrlDFail) {
  for (const bool interactive : {true, false}) {
    SCOPED_TRACE(interactive ? "terminal" : "piped");
    FakeConsoleDevice device(interactive);
    // E2 announces a three-byte character, but the input ends after two of its bytes.
    device.type("\xe2\x82");
    Console console(device);
    console.waitForKey();  // a character cut short by the input's end is still a key
    EXPECT_EQ(FailureCode([&] { console.waitForKey(); }), kExitInputEnded);
  }
  EXPECT_EQ(FailureCode([] {
              FakeConsoleDevice device;
              Console console(device);
              console.waitForKey();
            }),
            kExitInputEnded);
  // Here a byte is queued, so the failure comes from Ctrl-D itself and not from an empty input.
  EXPECT_EQ(FailureCode([] {
              FakeConsoleDevice device;
              device.type("\x04");
              Console console(device);
              console.waitForKey();
            }),
            kExitInputEnded);
}

TEST(ConsoleScreen, ClearsOnlyASmartScreenAndFailsOnWriteErrors) {
  FakeConsoleDevice smart;
  Console onSmart(smart);
  onSmart.clearScreen();
  onSmart.flush();
  EXPECT_EQ(smart.output(), FakeConsoleDevice::kClear);

  FakeConsoleDevice plain(/*interactive=*/false, /*smart=*/false);
  Console onPlain(plain);
  onPlain.clearScreen();
  onPlain.flush();
  EXPECT_EQ(plain.output(), "") << "no escape sequences where the screen is not a terminal";

  // Set after the clear was checked, so nothing earlier can have met the error. Text and flush
  // share one body since the write may fail in either.
  plain.failWrites(EPIPE);
  EXPECT_EQ(FailureCode([&] {
              onPlain.screen().writeText("x");
              onPlain.flush();
            }),
            kExitOutputFailed);
  // The loss may show only when the screen is flushed before a read.
  FakeConsoleDevice lost;
  // With keys waiting the read cannot run out of input, so the failure expected below can come
  // only from writing the gathered prompt.
  lost.type("Bob\n");
  Console onLost(lost);
  lost.failWrites(EIO);
  EXPECT_EQ(FailureCode([&] { onLost.screen().writeText("How will you name your character : "); }),
            -1)
      << "gathered, not yet written";
  EXPECT_EQ(FailureCode([&] {
              BoundedText<20> name;
              onLost.readLine(name);
            }),
            kExitOutputFailed);
}

TEST(ConsoleFailureMessage, StatesTheCode) {
  char line[200];
  // An error number of 0 leaves out the bracketed system text; EPIPE adds it. The expected lines
  // spell out the codes 2 and 4, so changing either constant fails here.
  FormatConsoleFailure(ConsoleFailure(kExitInputEnded, 0), line, sizeof line);
  EXPECT_STREQ(line, "dicewright: console failure 2: the keyboard input ended");
  FormatConsoleFailure(ConsoleFailure(kExitOutputFailed, EPIPE), line, sizeof line);
  EXPECT_STREQ(line, "dicewright: console failure 4: writing the screen failed (Broken pipe)");
}

// The screen shows what the line holds after every edit, at 40 and 80 columns, on a terminal
// that joins emoji sequences and, where the line stays short of the margin, on one that draws
// them apart; and the same on a console screen that takes no escape sequences.
TEST(ConsoleReadLine, TheScreenShowsWhatTheLineHoldsAtAnyWidth) {
  // At 40 columns this leaves 5 for the answer. "abcd" fills four of them, and a wide character
  // needs two, so it moves whole to the next row and leaves one column unused, which the erasing
  // has to allow for.
  const std::string prompt = "How will you name your character : ";  // 35 columns
  struct Case {
    const char* note;
    std::string typed;
    std::string holds;  // what the line holds, and keeps
    bool apartToo;      // also on a terminal that draws emoji sequences apart
  };
  const Case cases[] = {
      {"ZWJ sequence taken back", "ab" + kFamily + "\x7fZ", "abZ", false},
      {"a flag taken back", "a" + kFlagDe + "\x7f" + kFlagFr, "a" + kFlagFr, true},
      {"a skin tone taken back with its emoji", "a" + kThumbsUpMedium + "\x7fz", "az", true},
      {"a wide character that wraps early at 40 columns", "abcd" + kWide + "\x7fZ", "abcdZ", true},
      {"back over the wrap", "abcd" + kWide + "\x7f\x7f", "abc", true},
      {"a letter with its mark at the margin", "abcde" + kAcute + "\x7fZ", "abcdZ", true},
      {"Ctrl-U over two rows", "abcdefgh" + kWide + "\x15Zo", "Zo", true},
      {"Ctrl-U over a ZWJ sequence", "x" + kFamily + "y\x15Q", "Q", false},
      {"typing past the margin is not taken back", "abcdefghij", "abcdefghij", true},
      {"many rows", std::string(100, 'x') + "\x7f\x7f" + kWide + kWide + "\x7f",
       std::string(98, 'x') + kWide, true},
  };
  for (const std::size_t width : {40u, 80u}) {
    for (const bool joins : {true, false}) {
      for (const Case& row : cases) {
        // Drawn apart, a family takes more columns than the console counts for it. At 80 columns
        // it still ends short of the margin, but at 40 it would wrap where the console does not
        // expect it.
        if (!joins && !row.apartToo && width == 40) continue;
        SCOPED_TRACE(std::string(row.note) + ", " + std::to_string(width) + " columns" +
                     (joins ? "" : ", emoji drawn apart"));
        FakeConsoleDevice device;
        device.setColumns(static_cast<int>(width));
        device.type(row.typed + "\n");
        Console console(device);
        console.screen().writeText("Welcome");
        console.screen().endLine();
        console.screen().writeText(prompt);
        // The bound passed to the read is in characters, so the buffer needs room for the longest
        // encoding of each one.
        char line[120 * kMaxCharacterBytes];  // long enough for many rows
        console.readLine(line, 120);
        console.flush();
        // Everything before the line end: the screen as the user sees it at Enter.
        std::string output = device.output();
        ASSERT_TRUE(output.ends_with("\r\n"));
        // Drawing the line end as well would move the cursor off the row that is compared further
        // down.
        output.resize(output.size() - 2);
        TerminalScreen screen(width, joins);
        screen.draw(output);
        // The rows are indexed next, so too few of them must end the test here.
        ASSERT_GE(screen.rows().size(), 2u);
        // An erase that climbs one row too far, as it might when going back over a wrap, would
        // wipe this line.
        EXPECT_EQ(screen.rows()[0], "Welcome");
        EXPECT_EQ(screen.joined(1), prompt + row.holds);
        // A console without escape sequences shows the same, each sequence done by a call.
        PlainConsoleScreen plain(width, joins);
        // Gets the very same bytes as the terminal model, so a difference comes from how the
        // sequences are carried out and not from the typing.
        plain.draw(output);
        EXPECT_EQ(plain.screen().rows(), screen.rows()) << "on a plain console";
        EXPECT_EQ(plain.screen().cursorRow(), screen.cursorRow()) << "on a plain console";
      }
    }
  }
}

TEST(ConsoleReadLine, AfterAStopThePromptAndTheLineAreDrawnAgain) {
  FakeConsoleDevice device;
  // The stop falls between "Bo" and "b", so the half-typed line must survive it and go on growing.
  device.type("Bo").resume().type("b\n");
  Console console(device);
  console.screen().writeText("Name : ");
  BoundedText<20> line;
  console.readLine(line);
  EXPECT_EQ(line, "Bob");
  console.flush();
  // The carriage return goes to the row's start and ESC [ J erases from there to the end of the
  // screen, after which the prompt and "Bo" are written anew and the last key is echoed.
  EXPECT_EQ(device.output(), "Name : Bo\r\x1b[JName : Bob\r\n");

  FakeConsoleDevice plain(/*interactive=*/true, /*smart=*/false);
  plain.type("Bo").resume().type("b\n");
  Console onPlain(plain);
  onPlain.screen().writeText("Name : ");
  onPlain.readLine(line);
  onPlain.flush();
  EXPECT_EQ(plain.output(), "Name : Bo\r\nName : Bob\r\n") << "a new row where it cannot move";
}

// The prompt drawn again with a line is the row after the last screen clear: neither the
// clear's sequences nor what stood before them come back, wherever the screen was flushed.
TEST(ConsoleReadLine, ALineDrawnAgainAfterAClearStartsFromThePromptAlone) {
  const std::string prompt = "Name : ";  // 7 columns: "Bob" after it reaches a 10-column margin
  struct Case {
    const char* note;
    // A plain function pointer, so the lambdas below may capture nothing and get the prompt as an
    // argument.
    void (*write)(Console& console, const std::string& question);
  };
  // The rows differ in what shares a flush with the prompt. In the first three the read does the
  // flushing, so the row to remember has to be picked out of the gathered bytes; in the last the
  // clear has gone out before the prompt is written.
  const Case cases[] = {
      {"clear and prompt in one flush",
       [](Console& console, const std::string& question) {
         console.clearScreen();
         console.screen().writeText(question);
       }},
      {"a line, its end, a clear and the prompt in one flush",
       [](Console& console, const std::string& question) {
         console.screen().writeText("Welcome");
         console.screen().endLine();
         console.clearScreen();
         console.screen().writeText(question);
       }},
      {"a page without a line end replaced by a clear in the same flush",
       [](Console& console, const std::string& question) {
         console.clearScreen();
         console.screen().writeText("Press a key");
         console.clearScreen();
         console.screen().writeText(question);
       }},
      {"the clear flushed before the prompt",
       [](Console& console, const std::string& question) {
         console.screen().writeText("Welcome");
         console.screen().endLine();
         console.clearScreen();
         console.flush();
         console.screen().writeText(question);
       }},
  };
  struct Redraw {
    const char* note;
    int columns;
    std::string typed;  // then a stop, when stops, and "b" with Enter
    bool stops;
  };
  // Both ways end in "Bob": either the stop comes after "Bo", or the second b is erased from the
  // full 10-column row and typed again.
  const Redraw redraws[] = {
      {"after a stop", 0, "Bo", true},
      {"a take-back at the right margin", 10, "Bob\x7f", false},
  };
  for (const Redraw& redraw : redraws) {
    for (const Case& row : cases) {
      SCOPED_TRACE(std::string(row.note) + ", " + redraw.note);
      FakeConsoleDevice device;
      device.setColumns(redraw.columns);
      device.type(redraw.typed);
      // Has to be queued after the first keys and before the last one, or the stop would not fall
      // inside the line.
      if (redraw.stops) device.resume();
      device.type("b\n");
      Console console(device);
      row.write(console, prompt);
      BoundedText<20> line;
      console.readLine(line);
      EXPECT_EQ(line.view(), "Bob");
      console.flush();
      const std::string& output = device.output();
      // The prompt was written once before the typing; after it come only the echo and the
      // redraw.
      const std::size_t typing = output.find(prompt);
      // Skips just this combination so that the others still run; without the check, npos plus the
      // prompt's length would wrap to a wrong offset.
      if (typing == std::string::npos) {
        ADD_FAILURE() << "no prompt before the typing";
        continue;
      }
      const std::string_view after = std::string_view(output).substr(typing + prompt.size());
      EXPECT_EQ(Count(after, "\x1b[2J"), 0u) << "the screen is not cleared mid-typing";
      EXPECT_EQ(Count(after, "\x1b[H"), 0u) << "the cursor is not sent home mid-typing";
      // Takes the last redraw, since the line may have been drawn again more than once, and the
      // text from there on must be the whole row: prompt, answer and line end.
      const std::size_t redrawn = after.rfind("\r\x1b[J");
      if (redrawn == std::string_view::npos) {
        ADD_FAILURE() << "the line was not drawn again";
        continue;
      }
      EXPECT_EQ(after.substr(redrawn), "\r\x1b[J" + prompt + "Bob\r\n");
    }
  }
}
