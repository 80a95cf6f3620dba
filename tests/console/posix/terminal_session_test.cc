// The real program on a pseudo-terminal: one character from the first key to the end, and an
// interrupted run; the user's terminal settings must come back exactly as they were.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "console/exit_code.h"
#include "tests/support/pty_session.h"
#include "tests/support/test_support.h"

namespace {

class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
    before_ = session_.initialSettings();
  }

  // Walks the dialogue up to the first sheet.
  void MakeHumanFighter() {
    ASSERT_TRUE(session_.waitFor("-----Press any key to Continue-----"));
    session_.send("x");
    ASSERT_TRUE(session_.waitFor("-----Press any key to continue-----"));
    session_.send("\x1b[A");  // an arrow key turns exactly one page
    ASSERT_TRUE(session_.waitFor("How will you name your character : "));
    session_.send("Bob\r");
    ASSERT_TRUE(session_.waitFor(" Is it a male or female name (M/F)"));
    session_.send("m\r");
    ASSERT_TRUE(session_.waitFor(" by entering a number (1-7) : "));
    session_.send("7\r");
    ASSERT_TRUE(session_.waitFor(" by entering a number (1-12) : "));
    session_.send("3\r");
    ASSERT_TRUE(session_.waitFor("Is this OK (Y/y/N/n)"));
  }

  PtySession session_;
  termios before_{};
};

}  // namespace

TEST_F(TerminalSession, OneCharacterToTheEndRestoresTheTerminal) {
  ASSERT_NO_FATAL_FAILURE(MakeHumanFighter());
  EXPECT_FALSE(SameTerminalSettings(session_.settings(), before_))
      << "the program runs in its own mode";
  session_.send("y\r");
  ASSERT_TRUE(session_.waitFor("Print this (Y/y/N/n)"));
  session_.send("n\r");
  ASSERT_TRUE(session_.waitFor("Another Character (Y/y/N/n)"));
  session_.send("n\r");
  EXPECT_EQ(session_.waitForExit(), kExitSuccess);
  EXPECT_TRUE(SameTerminalSettings(session_.settings(), before_));
  EXPECT_NE(session_.screen().find("Bob, the Male Human Fighter"), std::string::npos);
}

TEST_F(TerminalSession, ALoneEscapeIsAKeyOfItsOwn) {
  // Nothing follows the Escape: the wait for the rest of a sequence must end in its time, on
  // a real terminal too, and the page turn.
  ASSERT_TRUE(session_.waitFor("-----Press any key to Continue-----"));
  session_.send("\x1b");
  ASSERT_TRUE(session_.waitFor("-----Press any key to continue-----", 2000));
  session_.send("\x1b");
  ASSERT_TRUE(session_.waitFor("How will you name your character : ", 2000));
  session_.send("\x03");
  EXPECT_EQ(session_.waitForExit(), kExitSignalBase + SIGINT);
  EXPECT_TRUE(SameTerminalSettings(session_.settings(), before_));
}

TEST_F(TerminalSession, CtrlCRestoresTheTerminal) {
  ASSERT_TRUE(session_.waitFor("-----Press any key to Continue-----"));
  session_.send("x");
  ASSERT_TRUE(session_.waitFor("-----Press any key to continue-----"));
  session_.send("x");
  ASSERT_TRUE(session_.waitFor("How will you name your character : "));
  session_.send("Bo");
  ASSERT_TRUE(session_.waitFor("Bo")) << "typed, and echoed, before the interruption";
  session_.send("\x03");
  EXPECT_EQ(session_.waitForExit(), kExitSignalBase + SIGINT);
  EXPECT_EQ(session_.exitSignal(), SIGINT) << "a shell loop around it must see the Ctrl-C";
  EXPECT_TRUE(SameTerminalSettings(session_.settings(), before_));
  // The line typed so far stays as it stood, and the report of the signal follows on a line
  // of its own: the screen's last two lines (the terminal turns each line end the program
  // writes, CR LF, into CR CR LF; the extra CR is not part of a line).
  std::vector<std::string> lines = SplitLines(session_.screen());
  for (std::string& line : lines) {
    if (line.ends_with('\r')) line.pop_back();
  }
  ASSERT_GE(lines.size(), 2u) << session_.screen();
  EXPECT_EQ(lines[lines.size() - 2], "How will you name your character : Bo");
  EXPECT_TRUE(lines.back().starts_with("dicewright: ")) << lines.back();
  EXPECT_NE(lines.back().find("signal 2"), std::string::npos) << lines.back();
}

namespace {

// Walks a fresh run up to a given read and reports whether it got there.
enum class Read { kKey, kName, kSex, kNumber, kQuestion };

bool ReachRead(PtySession& session, Read read) {
  if (!session.waitFor("-----Press any key to Continue-----")) return false;
  if (read == Read::kKey) return true;
  session.send("x");
  if (!session.waitFor("-----Press any key to continue-----")) return false;
  session.send("x");
  if (!session.waitFor("How will you name your character : ")) return false;
  if (read == Read::kName) return true;
  session.send("Bob\r");
  if (!session.waitFor("(M/F)")) return false;
  if (read == Read::kSex) return true;
  session.send("m\r");
  if (!session.waitFor(" by entering a number (1-7) : ")) return false;
  if (read == Read::kNumber) return true;
  session.send("7\r3\r");
  return session.waitFor("Is this OK (Y/y/N/n)");
}

// From the name question on: makes a Human Fighter, accepts it, prints nothing and ends the
// run, which must end well with the user's settings given back.
void FinishARunFromTheName(PtySession& session, const termios& before) {
  session.send("Bob\rm\r7\r3\r");
  ASSERT_TRUE(session.waitFor("Is this OK (Y/y/N/n)"));
  session.send("y\rn\rn\r");
  EXPECT_EQ(session.waitForExit(), kExitSuccess);
  EXPECT_TRUE(SameTerminalSettings(session.settings(), before));
}

struct ReadCase {
  const char* note;
  Read read;
};
constexpr ReadCase kEveryRead[] = {
    {"key", Read::kKey},       {"name", Read::kName},         {"sex", Read::kSex},
    {"number", Read::kNumber}, {"question", Read::kQuestion},
};

}  // namespace

TEST(TerminalEndings, CtrlDAtEveryKindOfReadEndsWithTheInputCode) {
  for (const ReadCase& row : kEveryRead) {
    SCOPED_TRACE(row.note);
    PtySession session;
    if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
    const termios before = session.initialSettings();
    ASSERT_TRUE(ReachRead(session, row.read));
    session.send("\x04");
    EXPECT_EQ(session.waitForExit(), kExitInputEnded);
    EXPECT_TRUE(SameTerminalSettings(session.settings(), before));
    EXPECT_NE(session.screen().find("dicewright: console failure 2: the keyboard input ended"),
              std::string::npos);
  }
}

TEST(TerminalEndings, SignalsThatEndTheRunRestoreTheTerminalAndEndItBySignal) {
  // Every signal here ends a process by default; the run ends by it too, after its message.
  const int signals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
                         SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
  const ReadCase reads[] = {{"key", Read::kKey}, {"line", Read::kName}};
  for (const ReadCase& read : reads) {
    for (int number : signals) {
      SCOPED_TRACE(std::string(read.note) + ", signal " + std::to_string(number));
      PtySession session;
      if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
      const termios before = session.initialSettings();
      ASSERT_TRUE(ReachRead(session, read.read));
      session.signal(number);
      EXPECT_EQ(session.waitForExit(), kExitSignalBase + number);
      EXPECT_EQ(session.exitSignal(), number);
      EXPECT_TRUE(SameTerminalSettings(session.settings(), before));
      EXPECT_NE(session.screen().find("dicewright: stopped by signal " + std::to_string(number)),
                std::string::npos);
    }
  }
}

TEST(TerminalEndings, SignalsIgnoredAtTheStartStayIgnored) {
  struct Case {
    const char* note;
    std::initializer_list<int> ignored;
    int sent;
  };
  const Case cases[] = {
      {"started by nohup", {SIGHUP}, SIGHUP},
      {"a background job of a shell without job control", {SIGINT, SIGQUIT}, SIGINT},
      {"the same, Ctrl-\\", {SIGINT, SIGQUIT}, SIGQUIT},
      {"a shell without job control, Ctrl-Z", {SIGTSTP}, SIGTSTP},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    PtySession session;
    if (!session.start(DICEWRIGHT_BINARY, row.ignored)) GTEST_SKIP() << "no pseudo-terminal";
    const termios before = session.initialSettings();
    ASSERT_TRUE(ReachRead(session, Read::kName));
    session.signal(row.sent);
    EXPECT_EQ(session.waitForExit(300), -1) << "the run goes on";
    ASSERT_NO_FATAL_FAILURE(FinishARunFromTheName(session, before));
  }
}

TEST(TerminalEndings, CtrlZGivesTheTerminalBackUntilTheRunContinues) {
  PtySession session;
  if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
  const termios before = session.initialSettings();
  ASSERT_TRUE(ReachRead(session, Read::kName));
  // Twice: the second Ctrl-Z, after the first `fg`, must stop the run as the first did.
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    session.send("\x1a");
    ASSERT_TRUE(session.waitUntilStopped());
    EXPECT_TRUE(SameTerminalSettings(session.settings(), before))
        << "the user's settings while stopped";
    session.signal(SIGCONT);
    for (int tries = 0; tries < 100 && SameTerminalSettings(session.settings(), before); ++tries) {
      session.waitFor("never appears", 20);
    }
    EXPECT_FALSE(SameTerminalSettings(session.settings(), before)) << "the program's mode again";
  }
  ASSERT_NO_FATAL_FAILURE(FinishARunFromTheName(session, before));
}

TEST(TerminalEndings, ADumbTerminalGetsNoEscapeSequences) {
  PtySession session;
  session.useTerm("dumb");
  if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
  const termios before = session.initialSettings();
  ASSERT_TRUE(ReachRead(session, Read::kName));
  // Line editing works as on any terminal: Backspace and Ctrl-U by the echo alone.
  session.send("Bx\x7fob\rm\r7\r3\r");
  ASSERT_TRUE(session.waitFor("Bob, the Male Human Fighter"));
  ASSERT_TRUE(session.waitFor("Is this OK (Y/y/N/n)"));
  session.send("y\rn\rn\r");
  EXPECT_EQ(session.waitForExit(), kExitSuccess);
  EXPECT_TRUE(SameTerminalSettings(session.settings(), before));
  EXPECT_EQ(session.screen().find('\x1b'), std::string::npos) << session.screen();
}

TEST(TerminalEndings, ASignalInTheBackgroundEndsTheRunThere) {
  // Ctrl-Z, then `bg`, then `kill %1`: the terminal is the shell's, and the run must end by the
  // signal rather than stop for touching a terminal that is no longer its own.
  PtySession session;
  if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
  const termios before = session.initialSettings();
  ASSERT_TRUE(ReachRead(session, Read::kName));
  session.send("\x1a");
  ASSERT_TRUE(session.waitUntilStopped());
  ASSERT_TRUE(session.takeForeground());
  session.signal(SIGCONT);
  session.signal(SIGTERM);
  EXPECT_EQ(session.waitForExit(), kExitSignalBase + SIGTERM);
  EXPECT_TRUE(SameTerminalSettings(session.settings(), before));
}

// Each step feeds 100 kB through the terminal a byte at a time: slow machines get time.
constexpr int kSlowStep = 30000;

TEST(TerminalEndings, HugeLinesNulAndHighBytesAtEveryPrompt) {
  PtySession session;
  if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
  const termios before = session.initialSettings();
  ASSERT_TRUE(ReachRead(session, Read::kName));
  const std::string huge(std::size_t{100} * 1024, 'a');
  const std::string odd("\0\xff\x80\xc3", 4);
  session.send(huge + odd + "\r", kSlowStep);
  ASSERT_TRUE(session.waitFor(" 'Tis a good name, " + std::string(20, 'a') + ".", kSlowStep));
  session.send(odd + huge + "\r", kSlowStep);
  ASSERT_TRUE(session.waitFor(" by entering a number (1-7) : ", kSlowStep));
  // The huge line is no number, so the prompt comes again; the odd bytes form no character and
  // are dropped, so what is left of the next line is the number 7.
  session.send(huge + "\r" + odd + "7\r", kSlowStep);
  ASSERT_TRUE(session.waitFor(" by entering a number (1-7) : ", kSlowStep));
  ASSERT_TRUE(session.waitFor(" by entering a number (1-12) : ", kSlowStep));
  session.send(odd + "\r3" + huge + "\r3\r", kSlowStep);
  ASSERT_TRUE(session.waitFor("Is this OK (Y/y/N/n)", kSlowStep));
  EXPECT_NE(session.screen().find(std::string(20, 'a') + ", the Nonsexed Human Fighter"),
            std::string::npos);
  session.send("y" + huge + "\r" + odd + "\r" + "n" + odd + "\r", kSlowStep);
  EXPECT_EQ(session.waitForExit(kSlowStep), kExitSuccess);
  EXPECT_TRUE(SameTerminalSettings(session.settings(), before));
}

TEST(TerminalJobControl, StartedInTheBackgroundTakesItsModeWhenBroughtToTheForeground) {
  // `dicewright &`, then `fg`: the run waits, stopped, for the terminal and then takes it in
  // its own mode, so that a single key turns a page and is not echoed.
  PtySession session;
  if (!session.start(DICEWRIGHT_BINARY, {}, /*foreground=*/false)) {
    GTEST_SKIP() << "no pseudo-terminal to be had";
  }
  const termios before = session.initialSettings();
  ASSERT_TRUE(session.waitUntilStopped()) << "a background job stops to set the terminal";
  ASSERT_TRUE(session.bringToForeground());
  ASSERT_TRUE(session.waitFor("-----Press any key to Continue-----"));
  session.send("~");
  ASSERT_TRUE(session.waitFor("-----Press any key to continue-----", 2000))
      << "one key, no Enter: the program's mode";
  EXPECT_EQ(session.screen().find('~'), std::string::npos) << "the key is not echoed";
  session.send("x");
  ASSERT_TRUE(session.waitFor("How will you name your character : "));
  ASSERT_NO_FATAL_FAILURE(FinishARunFromTheName(session, before));
}

TEST(TerminalJobControl, CtrlZAndFgTwiceDrawThePromptAndTheHalfTypedLineAgain) {
  PtySession session;
  if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
  const termios before = session.initialSettings();
  ASSERT_TRUE(ReachRead(session, Read::kName));
  session.send("Bo");
  ASSERT_TRUE(session.waitFor("Bo"));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    session.send("\x1a");
    ASSERT_TRUE(session.waitUntilStopped());
    ASSERT_TRUE(session.takeForeground());
    EXPECT_TRUE(SameTerminalSettings(session.settings(), before)) << "the user's while stopped";
    ASSERT_TRUE(session.bringToForeground());
    ASSERT_TRUE(session.waitFor("How will you name your character : Bo"))
        << "drawn again after fg; the screen's end: "
        << session.screen().substr(session.screen().size() > 200 ? session.screen().size() - 200
                                                                 : 0);
    EXPECT_FALSE(SameTerminalSettings(session.settings(), before)) << "the program's mode again";
  }
  session.send("b\rm\r7\r3\r");
  ASSERT_TRUE(session.waitFor("Bob, the Male Human Fighter")) << "the line kept what was typed";
  ASSERT_TRUE(session.waitFor("Is this OK (Y/y/N/n)"));
  session.send("y\rn\rn\r");
  EXPECT_EQ(session.waitForExit(), kExitSuccess);
  EXPECT_TRUE(SameTerminalSettings(session.settings(), before));
}

TEST(TerminalEndings, AfterXoffASignalStillEndsTheRunSoon) {
  // Ctrl-S stops the terminal's output: the report of the signal cannot be written, and the
  // run must not wait for a Ctrl-Q to end.
  PtySession session;
  if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
  const termios before = session.initialSettings();
  if ((before.c_iflag & IXON) == 0) GTEST_SKIP() << "the terminal has no XON/XOFF";
  ASSERT_TRUE(ReachRead(session, Read::kName));
  session.send("\x13");
  session.waitFor("never appears", 100);  // the terminal takes the XOFF first
  session.signal(SIGTERM);
  EXPECT_EQ(session.waitForExit(2000), kExitSignalBase + SIGTERM);
  EXPECT_EQ(session.exitSignal(), SIGTERM);
  EXPECT_TRUE(SameTerminalSettings(session.settings(), before));
}

TEST(TerminalEndings, AfterXoffASignalEndsARunThatWaitsToWrite) {
  // Ctrl-S, then more output than the terminal holds (sheet after sheet, rolled again): the
  // run waits to write, not for a key, when the signal comes, and must still end by it.
  PtySession session;
  if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
  const termios before = session.initialSettings();
  if ((before.c_iflag & IXON) == 0) GTEST_SKIP() << "the terminal has no XON/XOFF";
  ASSERT_TRUE(ReachRead(session, Read::kQuestion));
  session.send("\x13");
  session.waitFor("never appears", 100);  // the terminal takes the XOFF first
  std::string again;
  for (int sheet = 0; sheet < 200; ++sheet) again += "n\r";
  session.send(again);
  session.waitFor("never appears", 300);  // the run rolls until its output is full
  session.signal(SIGTERM);
  EXPECT_EQ(session.waitForExit(2000), kExitSignalBase + SIGTERM);
  EXPECT_EQ(session.exitSignal(), SIGTERM);
  EXPECT_TRUE(SameTerminalSettings(session.settings(), before));
}

TEST(TerminalEndings, ASigcontFloodWhileTheRunEndsLeavesTheUsersSettings) {
  // The resume handler must be gone before the user's settings are given back: one SIGCONT
  // in between would set the program's mode again for good. A flood of them, over many ends.
  enum class End { kNormal, kCtrlD, kSignal };
  const struct {
    const char* note;
    End end;
  } endings[] = {{"normal end", End::kNormal}, {"Ctrl-D", End::kCtrlD}, {"SIGTERM", End::kSignal}};
  constexpr int kRuns = 20;
  for (const auto& ending : endings) {
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(std::string(ending.note) + ", run " + std::to_string(run + 1));
      PtySession session;
      // LeakSanitizer's check at the end of a sanitized build stops the process with ptrace,
      // which a flood of SIGCONT undoes, so that it never ends: that check is left out here.
      const char* const sanitizerOptions = std::getenv("ASAN_OPTIONS");
      const std::string savedOptions = sanitizerOptions != nullptr ? sanitizerOptions : "";
      setenv("ASAN_OPTIONS", (savedOptions + ":detect_leaks=0").c_str(), 1);
      const bool started = session.start(DICEWRIGHT_BINARY);
      if (sanitizerOptions != nullptr) {
        setenv("ASAN_OPTIONS", savedOptions.c_str(), 1);
      } else {
        unsetenv("ASAN_OPTIONS");
      }
      if (!started) GTEST_SKIP() << "no pseudo-terminal to be had";
      const termios before = session.initialSettings();
      int expected = kExitSuccess;
      if (ending.end == End::kNormal) {
        ASSERT_TRUE(ReachRead(session, Read::kQuestion));
        session.send("y\rn\r");
        ASSERT_TRUE(session.waitFor("Another Character (Y/y/N/n)"));
      } else {
        ASSERT_TRUE(ReachRead(session, Read::kKey));
        expected = ending.end == End::kCtrlD ? kExitInputEnded : kExitSignalBase + SIGTERM;
      }
      std::atomic<bool> flooding{true};
      const pid_t program = session.programId();
      // For the run's end, and not much longer: so many signals hold up a slow (sanitized)
      // build, which must still get to its end.
      std::thread flood([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (flooding && std::chrono::steady_clock::now() < until) kill(program, SIGCONT);
      });
      if (ending.end == End::kNormal) session.send("n\r");
      if (ending.end == End::kCtrlD) session.send("\x04");
      if (ending.end == End::kSignal) session.signal(SIGTERM);
      const int status = session.waitForExit();
      flooding = false;
      flood.join();
      EXPECT_EQ(status, expected);
      ASSERT_TRUE(SameTerminalSettings(session.settings(), before));
    }
  }
}
