/*
 * Starts a program with pipes on its standard streams, feeds it input while collecting its output,
 * and turns the way it ended into a status. RunChild builds the pipes and forks, Exchange moves
 * the bytes until both outputs end, and RunChild then reaps the child; one deadline spans both
 * stages. The other two functions go through RunChild with a longer command line.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How long a child may take, from its start to its end and the end of its output.
constexpr auto kChildTimeLimit = std::chrono::seconds(10);

// Rounds down and never goes below 0: 1.9 ms left gives 1, 0.4 ms gives 0. A negative number would
// make poll wait without limit.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Takes the variable itself, because -1 is how Exchange knows that an end is finished, and a
// second call then does nothing.
void CloseAndForget(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Writes the child's input while reading its output and errors, so that neither side waits
// for the other with a full pipe, until both outputs end; false when the deadline came first.
bool Exchange(int& input, std::string_view bytes, int (&outputs)[2], std::string* (&into)[2],
              Clock::time_point deadline) {
  for (int fd : {input, outputs[0], outputs[1]}) {
    if (fd >= 0) (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  if (bytes.empty()) CloseAndForget(input);
  while (input >= 0 || outputs[0] >= 0 || outputs[1] >= 0) {
    // poll passes over negative descriptors and reports no events for them, so closed ends can
    // keep their places.
    pollfd watched[3] = {{input, POLLOUT, 0}, {outputs[0], POLLIN, 0}, {outputs[1], POLLIN, 0}};
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    if (poll(watched, 3, left) < 0 && errno != EINTR) return false;
    // Any event counts, not just POLLOUT: when the reader has gone, the write has to fail for the
    // input to be closed.
    if (input >= 0 && watched[0].revents != 0) {
      const ssize_t done = write(input, bytes.data(), bytes.size());
      if (done > 0) bytes.remove_prefix(static_cast<std::size_t>(done));
      // The program may stop reading before all of its input is written.
      if (bytes.empty() || (done < 0 && errno != EAGAIN && errno != EINTR)) CloseAndForget(input);
    }
    for (int i = 0; i < 2; ++i) {
      if (outputs[i] < 0 || watched[i + 1].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(outputs[i], buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        CloseAndForget(outputs[i]);
      }
    }
  }
  return true;
}

}  // namespace

ChildOutcome RunChild(const std::vector<const char*>& argv, std::string_view input,
                      ChildOutput output) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  // Closed before the fork, so that neither process holds a reader.
  if (output == ChildOutput::kBrokenPipe) close(out[0]);
  if (output == ChildOutput::kNonBlockingAndFull) {
    (void)fcntl(out[1], F_SETPIPE_SZ, 4096);
    (void)fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
  }
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    if (output == ChildOutput::kClosed) {
      close(STDOUT_FILENO);
    } else {
      dup2(out[1], STDOUT_FILENO);
    }
    dup2(err[1], STDERR_FILENO);
    // A copy of in[1] left open in the program would keep its own standard input from ever ending.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    // Ignored signals stay ignored across exec, and an earlier RunChild leaves SIGPIPE ignored in
    // this process.
    signal(SIGPIPE, SIG_DFL);
    std::vector<char*> args;
    for (const char* arg : argv) args.push_back(const_cast<char*>(arg));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // While the parent held a write end, reading the outputs would never reach their end.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  signal(SIGPIPE, SIG_IGN);  // a write to a child that has gone fails instead

  ChildOutcome outcome;
  const auto deadline = Clock::now() + kChildTimeLimit;
  int outputs[2] = {output != ChildOutput::kBrokenPipe ? out[0] : -1, err[0]};
  std::string* into[2] = {&outcome.output, &outcome.errors};
  if (output == ChildOutput::kNonBlockingAndFull) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  bool inTime = Exchange(in[1], input, outputs, into, deadline);
  int status = 0;
  // A program can close its outputs and run on, so its exit is awaited separately, under the same
  // deadline.
  while (inTime && waitpid(child, &status, WNOHANG) == 0) {
    if (MillisecondsLeft(deadline) == 0) inTime = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int& fd : outputs) CloseAndForget(fd);
  CloseAndForget(in[1]);
  if (!inTime) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << argv[0] << " did not end, with its output, within "
                  << std::chrono::seconds(kChildTimeLimit).count() << " s; killed";
    return outcome;  // status -1
  }
  // A program ended by SIGTERM (15) gives 143.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

ChildOutcome RunWithPrinterAt(const char* lp0, std::vector<const char*> argv,
                              std::string_view input) {
  // With lp0 null, {"cat", "x"} becomes bash, the script, none, cat, x.
  argv.insert(argv.begin(), {"bash", DICEWRIGHT_PRIVATE_DEV, lp0 != nullptr ? lp0 : "none"});
  return RunChild(argv, input);
}

bool PrivateDevicesAvailable(const char* lp0) {
  return RunWithPrinterAt(lp0, {"true"}, "").status == 0;
}
