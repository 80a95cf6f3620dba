#include "console/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "console/exit_code.h"
#include "console/plain_text.h"
#include "tests/support/test_support.h"

namespace {

// What one line read from typed keeps, and what the console wrote for it.
struct TypedLine {
  std::string kept;
  std::string echo;
};

TypedLine TypeLine(std::string_view typed, bool interactive = true) {
  FakeConsoleDevice device(interactive);
  device.type(typed);
  Console console(device);
  BoundedText<20> line;
  console.readLine(line);
  console.flush();
  return {std::string(line.view()), device.output()};
}

std::string ReadLineFrom(std::string_view typed, bool interactive = true) {
  return TypeLine(typed, interactive).kept;
}

// The exit code of the ConsoleFailure that body throws, or -1 when it throws none.
template <typename Body>
int FailureCode(Body body) {
  try {
    body();
  } catch (const ConsoleFailure& failure) {
    return failure.exitCode();
  }
  return -1;
}

// The line a terminal shows after the echo of ASCII typing: Backspace moves left, anything
// else is drawn at the cursor (a line as long as it needs, so that nothing wraps); blanks at
// its end do not show.
std::string DrawnLine(std::string_view echo) {
  std::string cells;
  std::size_t cursor = 0;
  for (const char c : echo) {
    if (c == '\b') {
      if (cursor > 0) --cursor;
    } else if (c == '\r' || c == '\n') {
      break;
    } else {
      if (cursor == cells.size()) cells.push_back(' ');
      cells[cursor++] = c;
    }
  }
  return cells.substr(0, cells.find_last_not_of(' ') + 1);
}

}  // namespace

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
    EXPECT_EQ(DrawnLine(line.echo), row.shown);
  }
}

TEST(ConsoleReadLine, KeepsTheFirstCharactersAsTyped) {
  struct Case {
    const char* note;
    std::string typed;
    std::string kept;
  };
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

// The same rule on a terminal and on piped input: only well-formed UTF-8 text characters.
TEST(ConsoleReadLine, KeepsWellFormedTextCharactersOnly) {
  const std::string e = "\xc3\xa9";             // é, two bytes
  const std::string wide = "\xe7\x95\x8c";      // 界, three bytes, two columns
  const std::string acute = "\xcc\x81";         // a combining acute accent, no column
  const std::string die = "\xf0\x9f\x8e\xb2";   // a four-byte character, two columns
  const std::string bold = "\xf0\x9d\x90\x80";  // a four-byte character, one column
  struct Case {
    const char* note;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {"C1 controls as raw bytes",
       "B\x9bo\x85\x80\x9f"
       "b",
       "Bob"},
      {"C1 controls encoded: U+009B is the 8-bit CSI",
       "\xc2\x9b"
       "2JB\xc2\x80o\xc2\x9f"
       "b",
       "2JBob"},
      {"U+00A0 is the first character past C1", "\xc2\xa0", "\xc2\xa0"},
      {"stray continuation bytes", "a" + std::string(22, '\x80'), "a"},
      {"overlong forms",
       "\xc0\xaf\xc1\xbf\xe0\x80\xaf\xf0\x80\x80\xaf"
       "ok",
       "ok"},
      {"surrogates", "\xed\xa0\x80\xed\xbf\xbfx\xed\x9f\xbf", "x\xed\x9f\xbf"},
      {"above U+10FFFF", "\xf4\x90\x80\x80\xf5\x80\x80\x80\xffy\xf4\x8f\xbf\xbf",
       "y\xf4\x8f\xbf\xbf"},
      {"a character cut short by a byte that cannot follow",
       "\xe2\x82"
       "Bob",
       "Bob"},
      {"a character cut short by the line end", "Bob\xe2\x82", "Bob"},
      {"two, three and four bytes kept", e + "\xe2\x82\xac" + die, e + "\xe2\x82\xac" + die},
      {"12 \"\xc3\xa9\" are all kept", Repeat(e, 12), Repeat(e, 12)},
      {"25 \"\xc3\xa9\" cut to 20, 40 bytes", Repeat(e, 25), Repeat(e, 20)},
      {"wide and combining cut at 20 code points", Repeat(wide, 5) + Repeat("e" + acute, 10),
       Repeat(wide, 5) + Repeat("e" + acute, 7) + "e"},
      {"20 four-byte characters, 80 bytes", Repeat(bold, 21), Repeat(bold, 20)},
      {"wide ones: ten fill the 20 columns", Repeat(die, 21), Repeat(die, 10)},
      {"a mark first on the line has no character to go with", acute + "Bob" + acute,
       "Bob" + acute},
      {"every bidirectional control: U+202A to U+202E, U+2066 to U+2069, U+200E, U+200F, U+061C",
       "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae"
       "B\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9o\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c"
       "b",
       "Bob"},
      {"their neighbours are text", "\xe2\x80\xa9\xe2\x81\xa5\xe2\x81\xaa\xd8\x9b",
       "\xe2\x80\xa9\xe2\x81\xa5\xe2\x81\xaa\xd8\x9b"},
  };
  for (const bool interactive : {true, false}) {
    for (const Case& row : cases) {
      SCOPED_TRACE(std::string(row.note) + (interactive ? ", terminal" : ", piped"));
      EXPECT_EQ(ReadLineFrom(row.typed + "\n", interactive), row.kept);
    }
  }
}

TEST(ConsoleReadLine, EveryControlCharacterIsLeftOutAtATerminalAndFromAPipe) {
  // Each control character but the line ends, inside a name. At a terminal, the keys that
  // edit the line (Backspace, Ctrl-H, Ctrl-U), Ctrl-D and Escape, which begins a special
  // key's sequence, do something of their own and have tests above; from a pipe, nothing does.
  for (const bool interactive : {true, false}) {
    for (int c = 0; c < 0x80; ++c) {
      if (IsTextCharacter(static_cast<char32_t>(c)) || c == '\n' || c == '\r') continue;
      if (interactive && (c == 0x08 || c == 0x7f || c == 0x15 || c == 0x04 || c == 0x1b)) continue;
      SCOPED_TRACE(std::string(interactive ? "terminal" : "pipe") + ", byte " + std::to_string(c));
      EXPECT_EQ(ReadLineFrom(std::string("B") + static_cast<char>(c) + "ob\n", interactive), "Bob");
    }
  }
}

TEST(ConsoleReadLine, EchoErasesTheColumnsOfWhatItTakesBack) {
  struct Case {
    const char* note;
    std::string typed;
    std::string shown;
  };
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
      // U+FFFF and U+0378: text characters whose width the C library does not know
      // (wcwidth -1); a terminal still gives each a column.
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
  EXPECT_TRUE(console.screen().atLineStart());
}

TEST(ConsoleReadLine, PipedInputIsNotEchoedButKeepsTheLayout) {
  FakeConsoleDevice device(/*interactive=*/false);
  device.type("Bob\r\nAl\n");
  Console console(device);
  BoundedText<20> line;
  console.readLine(line);
  EXPECT_EQ(line, "Bob");
  console.readLine(line);
  EXPECT_EQ(line, "Al") << "CR LF is one line end";
  console.flush();
  EXPECT_EQ(device.output(), "\r\n\r\n");
}

TEST(ConsoleReadLine, HugeLineIsReadSafelyAndTheNextLineIsIntact) {
  FakeConsoleDevice device(/*interactive=*/false);
  std::string huge(std::size_t{100} * 1024, 'z');
  huge[5] = '\0';
  huge[6] = static_cast<char>(0xff);
  device.type(huge + "\nnext\n");
  Console console(device);
  BoundedText<1> answer;
  console.readLine(answer);
  EXPECT_EQ(answer, "z");
  BoundedText<20> line;
  console.readLine(line);
  EXPECT_EQ(line, "next");
}

TEST(ConsoleReadLine, EndOfInputIsAConsoleFailure) {
  EXPECT_EQ(FailureCode([] { ReadLineFrom(""); }), kExitInputEnded);
  EXPECT_EQ(FailureCode([] { ReadLineFrom("\x04"); }), kExitInputEnded) << "Ctrl-D, empty line";
  EXPECT_EQ(ReadLineFrom("ab\x04"
                         "c\n"),
            "abc")
      << "Ctrl-D inside a line does nothing";
  EXPECT_EQ(ReadLineFrom("last", /*interactive=*/false), "last")
      << "a piped last line without line end still counts";
  EXPECT_EQ(FailureCode([] { ReadLineFrom("", false); }), kExitInputEnded);
}

TEST(ConsoleReadNumber, AcceptsOnlyASignedDecimalWordInRange) {
  struct Case {
    std::string typed;
    bool valid;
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
    SCOPED_TRACE(row.typed.substr(0, 20));
    FakeConsoleDevice device;
    device.type(row.typed);
    Console console(device);
    const std::optional<std::int16_t> number = console.readNumber();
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
  EXPECT_EQ(device.output(), "\r\n  \r\n7\r\n");
  EXPECT_EQ(FailureCode([&] { console.readNumber(); }), kExitInputEnded)
      << "end of input never makes the read spin";
}

TEST(ConsoleWaitForKey, ConsumesExactlyOneKeyWithoutEcho) {
  struct Case {
    const char* note;
    std::string keys;
    std::string left;
  };
  const Case cases[] = {
      {"letter", "ab", "b"},
      {"enter", "\nb", "b"},
      {"arrow is one key", "\x1b[Ab", "b"},
      {"ss3 arrow", "\x1bOBb", "b"},
      {"ss3 with a modifier", "\x1bO2Pb", "b"},
      {"ss3 cut short: the byte that cannot belong to it is the next key",
       "\x1bO\xc3\xa9"
       "b",
       "\xc3\xa9"
       "b"},
      {"function key with parameters", "\x1b[15~b", "b"},
      {"F1 on the Linux console", "\x1b[[Ab", "b"},
      {"a sequence longer than any key sends", "\x1b[" + std::string(40, '1') + "~b", "b"},
      {"alt-x", "\x1bxb", "b"},
      {"alt with a two-byte character",
       "\x1b\xc3\xa9"
       "b",
       "b"},
      {"an Escape before an arrow is a key of its own", "\x1b\x1b[Ab", "b"},
      {"utf-8 lead byte",
       "\xc3"
       "b",
       "b"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    FakeConsoleDevice device;
    device.type(row.keys + "\n");
    Console console(device);
    console.waitForKey();
    EXPECT_EQ(device.output(), "") << "no echo";
    BoundedText<20> rest;
    console.readLine(rest);
    EXPECT_EQ(rest, row.left) << "nothing of the key is left for the next read";
  }
}

TEST(ConsoleWaitForKey, LoneEscapeEndsAfterAPause) {
  FakeConsoleDevice device;
  device.type("\x1b").pause().type("[A");
  Console console(device);
  console.waitForKey();
  EXPECT_EQ(device.unread(), 2u) << "the bytes after the pause are the next keys";
}

TEST(ConsoleWaitForKey, EndOfInputAndCtrlDFail) {
  for (const bool interactive : {true, false}) {
    SCOPED_TRACE(interactive ? "terminal" : "piped");
    FakeConsoleDevice device(interactive);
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

  plain.failWrites(EPIPE);
  EXPECT_EQ(FailureCode([&] {
              onPlain.screen().writeText("x");
              onPlain.flush();
            }),
            kExitOutputFailed);
  // The loss may show only when the screen is handed on before a read.
  FakeConsoleDevice lost;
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
  FormatConsoleFailure(ConsoleFailure(kExitInputEnded, 0), line, sizeof line);
  EXPECT_STREQ(line, "dicewright: console failure 2: the keyboard input ended");
  FormatConsoleFailure(ConsoleFailure(kExitOutputFailed, EPIPE), line, sizeof line);
  EXPECT_STREQ(line, "dicewright: console failure 4: writing the screen failed (Broken pipe)");
}

namespace {

const std::string kFamily =  // man, ZWJ, woman, ZWJ, girl: one emoji where it is joined
    "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";
const std::string kFlagDe = "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa";  // two regional indicators
const std::string kFlagFr = "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7";
const std::string kThumbsUpMedium = "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd";  // with a skin tone
const std::string kHeartEmoji = "\xe2\x9d\xa4\xef\xb8\x8f";              // with the emoji selector
const std::string kWide = "\xe7\x95\x8c";                                // 界, two columns
const std::string kAcute = "\xcc\x81";
const std::string kHangulJamo = "\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8";  // L, V, T: one syllable

}  // namespace

TEST(ConsoleReadLine, BackspaceTakesBackAWholeCluster) {
  struct Case {
    const char* note;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {"an emoji joined by ZWJ", "ab" + kFamily + "\x7fZ", "abZ"},
      {"a flag, and only the last of two", kFlagDe + kFlagFr + "\x7f", kFlagDe},
      {"an emoji with its skin tone", "a" + kThumbsUpMedium + "\x7f", "a"},
      {"an emoji with its presentation selector", "a" + kHeartEmoji + "\x7f", "a"},
      {"a letter with two marks", "ae" + kAcute + "\xcc\x88\x7f", "a"},
      {"a syllable of conjoining jamo", "a" + kHangulJamo + "\x7f", "a"},
      {"two clusters, two keys", "x" + kFamily + "e" + kAcute + "\x7f\x7f", "x"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    EXPECT_EQ(ReadLineFrom(row.typed + "\n"), row.kept);
  }
}

// The screen shows what the line holds after every edit, at 40 and 80 columns, on a terminal
// that joins emoji sequences and, where the line stays short of the margin, on one that draws
// them apart.
TEST(ConsoleReadLine, TheScreenShowsWhatTheLineHoldsAtAnyWidth) {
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
        char line[120 * kMaxCharacterBytes];  // long enough for many rows
        console.readLine(line, 120);
        console.flush();
        // Everything before the line end: the screen as the user sees it at Enter.
        std::string output = device.output();
        ASSERT_TRUE(output.ends_with("\r\n"));
        output.resize(output.size() - 2);
        TerminalScreen screen(width, joins);
        screen.draw(output);
        ASSERT_GE(screen.rows().size(), 2u);
        EXPECT_EQ(screen.rows()[0], "Welcome");
        EXPECT_EQ(screen.joined(1), prompt + row.holds);
      }
    }
  }
}

TEST(ConsoleReadLine, AfterAStopThePromptAndTheLineAreDrawnAgain) {
  FakeConsoleDevice device;
  device.type("Bo").resume().type("b\n");
  Console console(device);
  console.screen().writeText("Name : ");
  BoundedText<20> line;
  console.readLine(line);
  EXPECT_EQ(line, "Bob");
  console.flush();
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
// clear's sequences nor what stood before them come back, wherever the screen was handed on.
TEST(ConsoleReadLine, ALineDrawnAgainAfterAClearStartsFromThePromptAlone) {
  const std::string prompt = "Name : ";  // 7 columns: "Bob" after it reaches a 10-column margin
  struct Case {
    const char* note;
    void (*write)(Console& console, const std::string& question);
  };
  const Case cases[] = {
      {"clear and prompt in one hand-on",
       [](Console& console, const std::string& question) {
         console.clearScreen();
         console.screen().writeText(question);
       }},
      {"a line, its end, a clear and the prompt in one hand-on",
       [](Console& console, const std::string& question) {
         console.screen().writeText("Welcome");
         console.screen().endLine();
         console.clearScreen();
         console.screen().writeText(question);
       }},
      {"a page without a line end replaced by a clear in the same hand-on",
       [](Console& console, const std::string& question) {
         console.clearScreen();
         console.screen().writeText("Press a key");
         console.clearScreen();
         console.screen().writeText(question);
       }},
      {"the clear handed on before the prompt",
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
      if (typing == std::string::npos) {
        ADD_FAILURE() << "no prompt before the typing";
        continue;
      }
      const std::string_view after = std::string_view(output).substr(typing + prompt.size());
      EXPECT_EQ(Count(after, "\x1b[2J"), 0u) << "the screen is not cleared mid-typing";
      EXPECT_EQ(Count(after, "\x1b[H"), 0u) << "the cursor is not sent home mid-typing";
      const std::size_t redrawn = after.rfind("\r\x1b[J");
      if (redrawn == std::string_view::npos) {
        ADD_FAILURE() << "the line was not drawn again";
        continue;
      }
      EXPECT_EQ(after.substr(redrawn), "\r\x1b[J" + prompt + "Bob\r\n");
    }
  }
}
