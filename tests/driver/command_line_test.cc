// The real program's command line: the two options it answers and everything else it refuses,
// each without starting the game, on pipes (to tell standard output from standard error) and
// on a pseudo-terminal (whose settings must be as they were).

#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/exit_code.h"
#include "tests/support/child_process.h"
#include "tests/support/pty_session.h"
#include "tests/support/test_support.h"

namespace {

struct CommandLineCase {
  std::vector<const char*> arguments;
  int status;
  const char* output;  // what standard output must begin with
  const char* errors;  // all of standard error
};

const std::string kVersionLine = std::string("dicewright ") + DICEWRIGHT_VERSION + "\n";

const CommandLineCase kCases[] = {
    {{"--help"}, 0, "Usage: dicewright [--help | --version]\n", ""},
    {{"-h"}, 0, "Usage: dicewright [--help | --version]\n", ""},
    {{"--version"}, 0, kVersionLine.c_str(), ""},
    {{"--bogus"},
     kExitUsage,
     "",
     "dicewright: unknown argument '--bogus'; try dicewright --help\n"},
    {{"x"}, kExitUsage, "", "dicewright: unknown argument 'x'; try dicewright --help\n"},
    // An unknown argument is refused even behind a known one.
    {{"--help", "-x"},
     kExitUsage,
     "",
     "dicewright: unknown argument '-x'; try dicewright --help\n"},
    // What the user passed reaches the terminal without its control characters, and cut.
    {{"\x1b[2J\x07oops"},
     kExitUsage,
     "",
     "dicewright: unknown argument '[2Joops'; try dicewright --help\n"},
    {{"--a-very-long-argument-that-goes-on-and-on-and-on"},
     kExitUsage,
     "",
     "dicewright: unknown argument '--a-very-long-argument-that-goes-on-and-...'; try dicewright "
     "--help\n"},
};

std::string Describe(const std::vector<const char*>& arguments) {
  std::string text;
  for (const char* argument : arguments) text += std::string(" ") + argument;
  return text;
}

}  // namespace

TEST(CommandLine, EachArgumentIsAnsweredOrRefusedWithoutStartingTheGame) {
  for (const CommandLineCase& row : kCases) {
    SCOPED_TRACE(Describe(row.arguments));
    std::vector<const char*> argv{DICEWRIGHT_BINARY};
    argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
    // Keys are waiting, as if the user had typed ahead: none may be taken.
    const ChildOutcome outcome = RunChild(argv, "xxBob\nm\n7\n3\ny\nn\nn\n");
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.output.substr(0, std::string(row.output).size()), row.output);
    if (*row.output == '\0') {
      EXPECT_EQ(outcome.output, "");
    }
    EXPECT_EQ(outcome.errors, row.errors);
    EXPECT_EQ(outcome.output.find("Welcome."), std::string::npos) << "the game did not start";
  }
}

// The cut of an unknown argument at its boundary: 40 characters are shown whole, 41 are cut to
// 40 and "...", counted in characters (not bytes) after the control characters are dropped.
TEST(CommandLine, AnUnknownArgumentIsCutAfterFortyCharacters) {
  const std::string clef = "\xf0\x9d\x84\x9e";  // four bytes, one character
  const std::string forty = Repeat("a", 39) + "\xe7\x95\x8c";
  struct Case {
    const char* note;
    std::string argument;
    std::string shown;
  };
  const Case cases[] = {
      {"40 characters", Repeat("b", 40), Repeat("b", 40)},
      {"41 characters", Repeat("b", 41), Repeat("b", 40) + "..."},
      {"a wide character the 40th", forty, forty},
      {"a wide character the 41st", Repeat("a", 40) + "\xe7\x95\x8c", Repeat("a", 40) + "..."},
      {"40 of four bytes each", Repeat(clef, 40), Repeat(clef, 40)},
      {"41 of four bytes each", Repeat(clef, 41), Repeat(clef, 40) + "..."},
      {"40 and control characters", "\x1b" + Repeat("c", 20) + "\x07\x9b" + Repeat("c", 20) + "\r",
       Repeat("c", 40)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    const ChildOutcome outcome = RunChild({DICEWRIGHT_BINARY, row.argument.c_str()}, "");
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.errors,
              "dicewright: unknown argument '" + row.shown + "'; try dicewright --help\n");
  }
}

TEST(CommandLine, HelpIsShortAndSaysWhatTheProgramTakesAndWherePrintingGoes) {
  const ChildOutcome help = RunChild({DICEWRIGHT_BINARY, "--help"}, "");
  ASSERT_EQ(help.status, 0);
  EXPECT_EQ(RunChild({DICEWRIGHT_BINARY, "-h"}, "").output, help.output);
  for (const char* words : {"--help", "--version", "no options but these two", "/dev/lp0",
                            "print spooler", "man 6 dicewright"}) {
    EXPECT_NE(help.output.find(words), std::string::npos) << words << " in:\n" << help.output;
  }
  std::size_t lines = 0;
  for (std::size_t start = 0, end; (end = help.output.find('\n', start)) != std::string::npos;
       start = end + 1, ++lines) {
    EXPECT_LE(end - start, 79u) << help.output.substr(start, end - start);
  }
  EXPECT_LE(lines, 24u) << "fits one screen";
}

TEST(CommandLine, AFailedWriteOfTheAnswerIsNotASuccess) {
  const ChildOutcome outcome =
      RunChild({"sh", "-c", "exec \"$0\" --version > /dev/full", DICEWRIGHT_BINARY}, "");
  EXPECT_EQ(outcome.status, kExitOutputFailed);
  EXPECT_EQ(outcome.errors, "dicewright: cannot write to standard output\n");
}

TEST(CommandLine, OnATerminalTheSettingsAreLeftAsTheyWere) {
  for (const CommandLineCase& row : kCases) {
    SCOPED_TRACE(Describe(row.arguments));
    // As a background job, as after "dicewright --version &": a program that so much as set
    // the terminal's mode would be stopped there, and never end.
    PtySession session;
    if (!session.start(DICEWRIGHT_BINARY, row.arguments, /*foreground=*/false)) {
      GTEST_SKIP() << "no pseudo-terminal";
    }
    const termios before = session.initialSettings();
    EXPECT_EQ(session.waitForExit(), row.status) << "ends without a key typed";
    EXPECT_TRUE(SameTerminalSettings(session.settings(), before));
    EXPECT_EQ(session.screen().find('\x1b'), std::string::npos)
        << "nothing is cleared or drawn: " << session.screen();
  }
}
