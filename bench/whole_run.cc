// Times a whole process the way whole_process.sh needs it: the command runs RUNS times with
// standard input from a file and standard output into a pipe, a pseudo-terminal or /dev/null,
// and the median wall-clock time from its start to its end, all of its output read, is printed
// in microseconds. The pseudo-terminal is raw, so that its output is the bytes written.
//
// Usage: dicewright_whole_run pipe|pty|null RUNS INPUT CAPTURE PROGRAM [ARGUMENT...]
// CAPTURE is a file that gets the output of the last run, or - for none.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Output { kPipe, kPty, kNull };

struct Outcome {
  long microseconds = -1;
  std::string bytes;
};

// One run: the child's standard output is `into` (its other end `from`, or -1 for /dev/null).
Outcome RunOnce(char** command, const char* input, Output output) {
  int from = -1;
  int into = -1;
  if (output == Output::kPipe) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    from = ends[0];
    into = ends[1];
  } else if (output == Output::kPty) {
    termios raw{};
    cfmakeraw(&raw);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&from, &into, nullptr, &raw, &size) != 0) return {};
  } else {
    into = open("/dev/null", O_WRONLY);
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(input, O_RDONLY);
    if (in < 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(into, STDOUT_FILENO);
    dup2(into, STDERR_FILENO);
    if (from >= 0) close(from);
    execvp(command[0], command);
    _exit(127);
  }
  close(into);
  Outcome outcome;
  if (from >= 0) {
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(from, buffer, sizeof buffer);
      if (got <= 0) break;  // end of the pipe, or EIO once the terminal's last writer is gone
      outcome.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(from);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  outcome.microseconds = std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr,
                 "usage: dicewright_whole_run pipe|pty|null RUNS INPUT CAPTURE PROGRAM [ARG...]\n");
    return 2;
  }
  const std::string mode = argv[1];
  const Output output = mode == "pipe"  ? Output::kPipe
                        : mode == "pty" ? Output::kPty
                                        : Output::kNull;
  const int runs = std::max(1, std::atoi(argv[2]));
  const char* input = argv[3];
  const char* capture = argv[4];
  std::vector<long> times;
  Outcome last;
  for (int i = 0; i < runs; ++i) {
    last = RunOnce(argv + 5, input, output);
    if (last.microseconds < 0) return 1;
    times.push_back(last.microseconds);
  }
  std::sort(times.begin(), times.end());
  if (std::strcmp(capture, "-") != 0) {
    FILE* file = std::fopen(capture, "wb");
    if (file == nullptr) return 1;
    std::fwrite(last.bytes.data(), 1, last.bytes.size(), file);
    std::fclose(file);
  }
  std::printf("%ld\n", times[times.size() / 2]);
  return 0;
}
