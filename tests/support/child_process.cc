#include "tests/support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

void ReadAll(int fd, std::string& into) {
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    into.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

ChildOutcome RunChild(const std::vector<const char*>& argv, std::string_view input,
                      ChildOutput output) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  if (output == ChildOutput::kBrokenPipe) close(out[0]);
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
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    signal(SIGPIPE, SIG_DFL);
    std::vector<char*> args;
    for (const char* arg : argv) args.push_back(const_cast<char*>(arg));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // The program may stop reading before all of its input is written.
  signal(SIGPIPE, SIG_IGN);
  (void)!write(in[1], input.data(), input.size());
  close(in[1]);

  ChildOutcome outcome;
  std::thread errors([&] { ReadAll(err[0], outcome.errors); });
  if (output != ChildOutput::kBrokenPipe) ReadAll(out[0], outcome.output);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  bool killed = false;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  errors.join();
  if (output != ChildOutput::kBrokenPipe) close(out[0]);
  close(err[0]);
  if (!killed) outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

ChildOutcome RunWithPrinterAt(const char* lp0, std::vector<const char*> argv,
                              std::string_view input) {
  argv.insert(argv.begin(), {"bash", DICEWRIGHT_PRIVATE_DEV, lp0 != nullptr ? lp0 : "none"});
  return RunChild(argv, input);
}

bool PrivateDevicesAvailable(const char* lp0) {
  return RunWithPrinterAt(lp0, {"true"}, "").status == 0;
}
