// The POSIX screen's writes: output that whoever started the program left non-blocking may
// refuse a write with EAGAIN even after a wait said it was ready; that is a wait more, not a
// failure.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "console/posix/descriptors.h"
#include "console/posix/terminal.h"
#include "tests/support/write_stub.h"

namespace {

// Everything a pipe's reading end holds until its writers are gone.
std::string ReadAll(int fd) {
  std::string bytes;
  char chunk[256];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<std::size_t>(got));
  return bytes;
}

}  // namespace

TEST(PosixScreen, AWriteRefusedWithEagainOnceIsWrittenAfterAll) {
  // In a child, whose standard output can be a non-blocking pipe: the terminal's screen.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    int failed = 0;
    {
      PosixTerminal screen;
      RefuseNextWriteWithEagain(STDOUT_FILENO);
      failed = screen.write("on the screen").status != IoStatus::kOk ? 1 : 0;
    }
    _exit(failed);
  }
  close(ends[1]);
  EXPECT_EQ(ReadAll(ends[0]), "on the screen");
  close(ends[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed";
}

TEST(PosixScreen, AReportRefusedWithEagainOnceIsWrittenAfterAll) {
  // The report of a signal or a failure, written with a time limit.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  RefuseNextWriteWithEagain(ends[1]);
  EXPECT_TRUE(WriteReport(ends[1], "dicewright: a report\n"));
  close(ends[1]);
  EXPECT_EQ(ReadAll(ends[0]), "dicewright: a report\n");
  close(ends[0]);
}
