// The real program with a pipe for a keyboard: a scripted run end to end, and the ways its
// output can be lost (closed, or a reader that went away), which must end the run with the
// console-failure code instead of a crash or an endless loop; and a file for a keyboard, whose
// unused rest is left to the next reader.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/exit_code.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

ChildOutcome RunPiped(const std::string& input, ChildOutput output) {
  return RunChild({DICEWRIGHT_BINARY}, input, output);
}

constexpr const char* kOneFighter = "xxBob\nm\n7\n3\ny\nn\nn\n";

}  // namespace

TEST(PipedRun, ScriptedRunEndsWithZeroAndNoEscapeSequences) {
  const ChildOutcome outcome = RunPiped(kOneFighter, ChildOutput::kCaptured);
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_NE(outcome.output.find("Name :           Bob, the Male Human Fighter\r\n"),
            std::string::npos);
  EXPECT_EQ(outcome.output.find('\x1b'), std::string::npos) << "the screen is not a terminal";
  EXPECT_EQ(outcome.errors, "");
}

TEST(PipedRun, EndOfInputEndsWithItsCodeAndMessage) {
  const ChildOutcome outcome = RunPiped("xxBob\nm\n", ChildOutput::kCaptured);
  EXPECT_EQ(outcome.status, kExitInputEnded);
  EXPECT_EQ(outcome.errors, "dicewright: console failure 2: the keyboard input ended\n");
}

TEST(PipedRun, LostOutputEndsWithTheScreenFailureCode) {
  struct Case {
    const char* note;
    ChildOutput output;
    const char* reason;
  };
  const Case cases[] = {
      {"standard output closed", ChildOutput::kClosed, "(Bad file descriptor)"},
      {"reader gone", ChildOutput::kBrokenPipe, "(Broken pipe)"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    // Endless rejections: only the failed write can end this run.
    std::string input = "xxBob\nm\n7\n3\n";
    for (int i = 0; i < 2000; ++i) input += "n\n";
    const ChildOutcome outcome = RunPiped(input, row.output);
    EXPECT_EQ(outcome.status, kExitOutputFailed);
    EXPECT_NE(outcome.errors.find("dicewright: console failure 4: writing the screen failed"),
              std::string::npos)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find(row.reason), std::string::npos) << outcome.errors;
  }
}

TEST(PipedRun, AFullNonBlockingOutputIsWaitedForNotAFailure) {
  // Whoever started the program left its output non-blocking; the reader is slower than the
  // program, so the pipe is full again and again. Many rejections: much more than it holds.
  std::string input = "xxBob\nm\n7\n3\n";
  for (int i = 0; i < 200; ++i) input += "n\n";
  const ChildOutcome outcome = RunPiped(input + "y\nn\nn\n", ChildOutput::kNonBlockingAndFull);
  EXPECT_EQ(outcome.status, kExitSuccess) << outcome.errors;
  EXPECT_EQ(outcome.errors, "");
  EXPECT_EQ(Count(outcome.output, "Is this OK (Y/y/N/n)"), 201u);
  EXPECT_NE(outcome.output.find("Another Character (Y/y/N/n)"), std::string::npos);
}

namespace {

// Bob, a Human Paladin, accepted and printed; then the end. The program runs where there is
// no /dev/lp0, so that it prints through the spooler: the stand-in `lp` first on PATH.
constexpr const char* kPrintedPaladin = "xxBob\nm\n7\n4\ny\ny\nn\n";

// A run's answers with CR LF line ends, rolling again until the carriage return of the last
// one is the byte before `at` (the end of a block the program reads), its line feed after it.
std::string CrLfAnswersEndingAt(std::size_t at) {
  std::string answers = "xxBob\r\nm\r\n7\r\n3\r\n";
  const std::string last = "y\r\nn\r\nn\r";
  while (at - answers.size() - last.size() >= 6) answers += "n\r\n";
  // The last no takes what is left over, 3 to 5 bytes: an answer keeps its first character.
  answers += "n" + std::string(at - answers.size() - last.size() - 3, 'o') + "\r\n";
  return answers + last + "\n";
}

}  // namespace

TEST(PipedRun, AJobTheSpoolerTakesGetsItsLineAfterThePrintQuestion) {
  if (!PrivateDevicesAvailable(nullptr)) GTEST_SKIP() << "/dev/lp0 cannot be hidden here";
  StandInCommand lp("lp", "cat > /dev/null; echo 'request id is Q-12 (1 file(s))'");
  const ChildOutcome outcome = RunWithPrinterAt(nullptr, {DICEWRIGHT_BINARY}, kPrintedPaladin);
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_NE(outcome.output.find("Print this (Y/y/N/n)\r\n"
                                "Sent to the print spooler: request id is Q-12 (1 file(s)).\r\n"
                                "Another Character (Y/y/N/n)"),
            std::string::npos)
      << outcome.output;
}

TEST(PipedRun, StartedWithChildSignalsIgnoredAFailedJobIsStillAFailure) {
  if (!PrivateDevicesAvailable(nullptr)) GTEST_SKIP() << "/dev/lp0 cannot be hidden here";
  StandInCommand lp("lp", "cat > /dev/null; exit 1");
  // bash ignores SIGCHLD and becomes the program, which inherits that (dash would not pass it).
  const ChildOutcome outcome = RunWithPrinterAt(
      nullptr, {"bash", "-c", "trap '' CHLD; exec \"$0\"", DICEWRIGHT_BINARY}, kPrintedPaladin);
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_NE(outcome.output.find("Printing failed: print spooler: lp exited with status 1.\r\n"),
            std::string::npos)
      << outcome.output;
}

TEST(PipedRun, AFileForInputKeepsWhatTheRunDidNotUseForTheNextReader) {
  struct Case {
    const char* note;
    std::string answers;
    std::string rest;
  };
  const Case cases[] = {
      {"a line after the last answer", kOneFighter, "TAIL\n"},
      {"more than one read's worth", kOneFighter, Repeat("rest of the file\n", 1000)},
      {"the last answer's line is used whole", "xxBob\nm\n7\n3\ny\nn\nnope, done\n", "TAIL\n"},
      {"nothing left", kOneFighter, ""},
      // The line feed of a CR LF goes with the carriage return that ends the last answer.
      {"CR LF line ends", "xxBob\r\nm\r\n7\r\n3\r\ny\r\nn\r\nn\r\n", "TAIL\r\n"},
      {"CR LF across the end of a read", CrLfAnswersEndingAt(4096), "TAIL\r\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    char path[] = "/tmp/dicewright-answers-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string bytes = row.answers + row.rest;
    const bool written =
        write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    const ChildOutcome outcome =
        RunChild({"sh", "-c", "{ \"$0\" >/dev/null; echo \"status $?\"; cat; } < \"$1\"",
                  DICEWRIGHT_BINARY, path},
                 "");
    std::remove(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(outcome.output, "status 0\n" + row.rest);
  }
}
