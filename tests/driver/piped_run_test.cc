// The real program with a pipe for a keyboard: a scripted run end to end, and the ways its
// output can be lost (closed, or a reader that went away), which must end the run with the
// console-failure code instead of a crash or an endless loop.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "console/exit_code.h"

namespace {

enum class Output { kCaptured, kClosed, kBrokenPipe };

struct Outcome {
  int status = -1;  // exit status, 128 + n for signal n, -1 when it had to be killed
  std::string screen;
  std::string errors;
};

void ReadAll(int fd, std::string& into) {
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    into.append(buffer, static_cast<std::size_t>(got));
  }
}

// Runs the program with input on its standard input, killing it after ten seconds.
Outcome RunPiped(const std::string& input, Output output) {
  int in[2], out[2], err[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  if (output == Output::kBrokenPipe) close(out[0]);
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    if (output == Output::kClosed) {
      close(STDOUT_FILENO);
    } else {
      dup2(out[1], STDOUT_FILENO);
    }
    dup2(err[1], STDERR_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    signal(SIGPIPE, SIG_DFL);
    execl(DICEWRIGHT_BINARY, DICEWRIGHT_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // The test must not die of its own SIGPIPE if the program stops reading early.
  signal(SIGPIPE, SIG_IGN);
  (void)!write(in[1], input.data(), input.size());
  close(in[1]);

  Outcome outcome;
  std::thread errors([&] { ReadAll(err[0], outcome.errors); });
  if (output != Output::kBrokenPipe) ReadAll(out[0], outcome.screen);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      errors.join();
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  errors.join();
  if (output != Output::kBrokenPipe) close(out[0]);
  close(err[0]);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

constexpr const char* kOneFighter = "xxBob\nm\n7\n3\ny\nn\nn\n";

}  // namespace

TEST(PipedRun, ScriptedRunEndsWithZeroAndNoEscapeSequences) {
  const Outcome outcome = RunPiped(kOneFighter, Output::kCaptured);
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_NE(outcome.screen.find("Name :           Bob, the Male Human Fighter\r\n"),
            std::string::npos);
  EXPECT_EQ(outcome.screen.find('\x1b'), std::string::npos) << "the screen is not a terminal";
  EXPECT_EQ(outcome.errors, "");
}

TEST(PipedRun, EndOfInputEndsWithItsCodeAndMessage) {
  const Outcome outcome = RunPiped("xxBob\nm\n", Output::kCaptured);
  EXPECT_EQ(outcome.status, kExitInputEnded);
  EXPECT_EQ(outcome.errors, "dicewright: console failure 2: the keyboard input ended\n");
}

TEST(PipedRun, LostOutputEndsWithTheScreenFailureCode) {
  struct Case {
    const char* note;
    Output output;
    const char* reason;
  };
  const Case cases[] = {
      {"standard output closed", Output::kClosed, "(Bad file descriptor)"},
      {"reader gone", Output::kBrokenPipe, "(Broken pipe)"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    // Endless rejections: only the failed write can end this run.
    std::string input = "xxBob\nm\n7\n3\n";
    for (int i = 0; i < 2000; ++i) input += "n\n";
    const Outcome outcome = RunPiped(input, row.output);
    EXPECT_EQ(outcome.status, kExitOutputFailed);
    EXPECT_NE(outcome.errors.find("dicewright: console failure 4: writing the screen failed"),
              std::string::npos)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find(row.reason), std::string::npos) << outcome.errors;
  }
}
