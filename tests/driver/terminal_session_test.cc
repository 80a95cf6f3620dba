// The real program on a pseudo-terminal: one character from the first key to the end, and an
// interrupted run; the user's terminal settings must come back exactly as they were.

#include <gtest/gtest.h>
#include <signal.h>

#include "console/exit_code.h"
#include "tests/support/pty_session.h"

namespace {

class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.start(DICEWRIGHT_BINARY)) GTEST_SKIP() << "no pseudo-terminal to be had";
    before_ = session_.settings();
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

TEST_F(TerminalSession, CtrlCRestoresTheTerminal) {
  ASSERT_TRUE(session_.waitFor("-----Press any key to Continue-----"));
  session_.send("x");
  ASSERT_TRUE(session_.waitFor("-----Press any key to continue-----"));
  session_.send("x");
  ASSERT_TRUE(session_.waitFor("How will you name your character : "));
  session_.send("Bo\x03");
  EXPECT_EQ(session_.waitForExit(), kExitSignalBase + SIGINT);
  EXPECT_TRUE(SameTerminalSettings(session_.settings(), before_));
}
