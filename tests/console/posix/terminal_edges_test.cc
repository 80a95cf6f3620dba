// The real program at the edges of its terminal: what the screen shows while a print waits,
// the echo of a name of wide characters, a terminal one column wide, and a signal while the
// report of the end waits on a full standard error.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "console/exit_code.h"
#include "tests/support/child_process.h"
#include "tests/support/pty_session.h"
#include "tests/support/test_support.h"

namespace {

const std::string kWide = "\xe7\x95\x8c";  // 界, two columns
constexpr const char* kNamePrompt = "How will you name your character : ";

// Turns both welcome pages; false if the name question does not come.
bool ReachTheName(PtySession& session) {
  if (!session.waitFor("-----Press any key to Continue-----")) return false;
  session.send("x");
  if (!session.waitFor("-----Press any key to continue-----")) return false;
  session.send("x");
  return session.waitFor(kNamePrompt);
}

// The screen's bytes from the last time `from` stands on it up to the next `to`.
std::string Between(const std::string& screen, const std::string& from, const std::string& to) {
  const std::size_t start = screen.rfind(from);
  if (start == std::string::npos) return "";
  const std::size_t end = screen.find(to, start + from.size());
  return screen.substr(start + from.size(),
                       end == std::string::npos ? end : end - start - from.size());
}

}  // namespace

TEST(TerminalEdges, TheAnswerToPrintIsShownWhileThePrintWaits) {
  // The spooler takes its time: until the test lets it answer, the screen must already show
  // the answer typed, not only the question.
  if (!PrivateDevicesAvailable(nullptr)) GTEST_SKIP() << "/dev/lp0 cannot be hidden here";
  StandInCommand lp("lp",
                    "cat > /dev/null\n"
                    "while [ ! -e \"$here/go\" ]; do sleep 0.02; done\n"
                    "echo 'request id is Q-5'");
  PtySession session;
  if (!session.start("/bin/bash", {DICEWRIGHT_PRIVATE_DEV, "none", DICEWRIGHT_BINARY})) {
    GTEST_SKIP() << "no pseudo-terminal to be had";
  }
  ASSERT_TRUE(ReachTheName(session));
  session.send("Bob\rm\r7\r3\r");
  ASSERT_TRUE(session.waitFor("Is this OK (Y/y/N/n)"));
  session.send("y\r");
  ASSERT_TRUE(session.waitFor("Print this (Y/y/N/n)"));
  session.send("y\r");
  EXPECT_TRUE(session.waitFor("y\r", 3000)) << "the answer is not on the screen while lp waits";
  std::ofstream(lp.path("go")).put('\n');
  ASSERT_TRUE(session.waitFor("Sent to the print spooler: request id is Q-5."));
  ASSERT_TRUE(session.waitFor("Another Character (Y/y/N/n)"));
  session.send("n\r");
  EXPECT_EQ(session.waitForExit(), kExitSuccess);
}

TEST(TerminalEdges, TheEchoOfANameStopsWhereTheNameDoes) {
  // Fifteen wide characters: the name keeps ten of them (20 columns), and the line shows no
  // more than that; so does a name of 25 letters, which keeps 20.
  struct Case {
    const char* note;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {"wide characters", Repeat(kWide, 15), Repeat(kWide, 10)},
      {"letters", std::string(25, 'a'), std::string(20, 'a')},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    PtySession session;
    if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
    ASSERT_TRUE(ReachTheName(session));
    session.send(row.typed + "\r");
    ASSERT_TRUE(session.waitFor(" 'Tis a good name, " + row.kept + "."));
    // The terminal turns the line end CR LF into CR CR LF.
    EXPECT_EQ(Between(session.screen(), kNamePrompt, " 'Tis a good name, "), row.kept + "\r\r\n");
    session.signal(SIGTERM);
    EXPECT_EQ(session.waitForExit(), kExitSignalBase + SIGTERM);
  }
}

TEST(TerminalEdges, OnATerminalOneColumnWideBackspaceLeavesTheRowsAboveThePrompt) {
  // A wide character does not fit a row of one column, and terminals draw it each their own
  // way or not at all: the rows the line takes are not known, and the line is drawn again on
  // a row of its own rather than from a row the program can only guess at.
  PtySession session;
  if (!session.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
  ASSERT_TRUE(ReachTheName(session));
  session.setColumns(1);
  session.send("ab" + kWide);
  ASSERT_TRUE(session.waitFor(kWide));
  session.send("\x7f");
  ASSERT_TRUE(session.waitFor(std::string(kNamePrompt) + "ab"));
  const std::string redraw = Between(session.screen(), kWide, kNamePrompt);
  EXPECT_EQ(redraw.find("A"), std::string::npos) << "the cursor went up: " << redraw;
  EXPECT_EQ(redraw, "\r\r\n") << "drawn again on a new row";
  session.send("\r");
  ASSERT_TRUE(session.waitFor(" 'Tis a good name, ab."));
  session.signal(SIGTERM);
  EXPECT_EQ(session.waitForExit(), kExitSignalBase + SIGTERM);
}

TEST(TerminalEdges, ASignalWhileTheEndsReportWaitsOnAFullPipeEndsTheRunByIt) {
  // The keyboard input ends at once; the report of it meets a standard error whose pipe is
  // full and never read. SIGTERM then ends the run by that signal, soon.
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  ASSERT_EQ(fcntl(errors[1], F_SETFL, O_NONBLOCK), 0);
  const std::string block(4096, 'x');
  while (write(errors[1], block.data(), block.size()) > 0) {
  }
  ASSERT_EQ(fcntl(errors[1], F_SETFL, 0), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    execl(DICEWRIGHT_BINARY, DICEWRIGHT_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(errors[1]);
  // Until the report blocks: the program waits in poll on its standard error.
  const std::string wchan = "/proc/" + std::to_string(child) + "/wchan";
  for (int i = 0; i < 250 && ReadFile(wchan).find("poll") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(ReadFile(wchan).find("poll"), std::string::npos) << "the report never blocked";
  const auto start = std::chrono::steady_clock::now();
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(errors[0]);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}
