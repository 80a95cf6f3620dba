// Times a whole run of the program against its floor, in alternating pairs: program, floor,
// program, floor... so that both see the same machine, and prints the medians.
//
// The dialogue is a file of steps, two lines each: the text that shows the program waits (its
// question), then the keys to type, with \r, \n and \\ written as escapes. The modes:
//   typed  standard input and output a pseudo-terminal; each step's keys are typed once its
//          question is on the screen, as a person would;
//   ahead  the same terminal, with every key typed before the run starts;
//   pty, pipe, null  the keys as a file on standard input, the output a pseudo-terminal, a
//          pipe or /dev/null.
// Every run's output is read to its end. The floor (bench/floor.cc) is given what the first
// program run wrote, as the least a program of the same runtime can do with it: with keys typed
// after each question, the output cut where they were typed, each piece one write and then a
// read of the keys that follow it; with keys there from the start, one read and one write.
//
// Usage: dicewright_whole_run MODE PAIRS DIALOGUE PROGRAM FLOOR
// Prints: program median, floor median (microseconds), and the median of the pairs' ratios.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Mode { kTyped, kAhead, kPty, kPipe, kNull };

struct Step {
  std::string question;
  std::string keys;
};

// What one run showed: its output, cut where each step's keys were typed (typed mode), or in
// one piece.
struct Outcome {
  long microseconds = -1;
  std::vector<std::string> pieces;
};

std::string Unescape(const std::string& line) {
  std::string bytes;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      bytes += line[i];
      continue;
    }
    const char next = line[++i];
    bytes += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
  }
  return bytes;
}

bool ReadDialogue(const char* path, std::vector<Step>& steps) {
  std::ifstream file(path);
  std::string question;
  std::string keys;
  while (std::getline(file, question) && std::getline(file, keys)) {
    steps.push_back({Unescape(question), Unescape(keys)});
  }
  return !steps.empty();
}

std::string AllKeys(const std::vector<Step>& steps) {
  std::string keys;
  for (const Step& step : steps) keys += step.keys;
  return keys;
}

// Reads what is there within timeoutMs onto `into`; false at the output's end (or EIO, once
// the terminal's last writer has gone) or when nothing came in time.
bool ReadSome(int fd, std::string& into, int timeoutMs = 10000) {
  pollfd watched{fd, POLLIN, 0};
  if (poll(&watched, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t now = write(fd, bytes.data() + done, bytes.size() - done);
    if (now <= 0) return false;
    done += static_cast<std::size_t>(now);
  }
  return true;
}

// One run of argv. For the terminal modes the child leads a session of its own on the
// pseudo-terminal, as a program started by a shell does.
Outcome RunOnce(char** argv, Mode mode, const std::vector<Step>& steps, const char* keysFile) {
  Outcome outcome;
  int from = -1;  // where the runner reads the output
  int into = -1;  // the child's output
  const bool terminal = mode == Mode::kTyped || mode == Mode::kAhead || mode == Mode::kPty;
  if (terminal) {
    termios raw{};
    cfmakeraw(&raw);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&from, &into, nullptr, &raw, &size) != 0) return outcome;
  } else if (mode == Mode::kPipe) {
    int ends[2];
    if (pipe(ends) != 0) return outcome;
    from = ends[0];
    into = ends[1];
  } else {
    into = open("/dev/null", O_WRONLY);
  }
  if (mode == Mode::kAhead && !WriteAll(from, AllKeys(steps))) return outcome;

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (terminal) {
      setsid();
      ioctl(into, TIOCSCTTY, 0);
    }
    const int in = mode == Mode::kTyped || mode == Mode::kAhead ? into : open(keysFile, O_RDONLY);
    if (in < 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(into, STDOUT_FILENO);
    dup2(into, STDERR_FILENO);
    if (from >= 0) close(from);
    setenv("TERM", "xterm", 1);
    execv(argv[0], argv);
    _exit(127);
  }
  close(into);
  std::string output;
  bool ok = true;
  if (mode == Mode::kTyped) {
    // Each step's question is looked for in what came after the last keys.
    for (const Step& step : steps) {
      while (ok && output.find(step.question) == std::string::npos) {
        ok = ReadSome(from, output);
      }
      if (!ok) break;
      outcome.pieces.push_back(output);
      output.clear();
      ok = WriteAll(from, step.keys);
    }
  }
  if (from >= 0) {
    while (ok && ReadSome(from, output)) {
    }
    close(from);
  }
  outcome.pieces.push_back(output);
  int status = 0;
  if (!ok) kill(child, SIGKILL);
  waitpid(child, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!ok) return {};
  outcome.microseconds = std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
  return outcome;
}

// The floor's script: each piece of output with the number of key bytes it reads after it.
// Keys typed after each question are read piece by piece; keys that are all there from the
// start (typed ahead, or a file) are read at once, and all of the output goes in one write.
bool WriteFloorScript(const std::string& path, const Outcome& first, const std::vector<Step>& steps,
                      Mode mode) {
  std::ofstream script(path, std::ios::binary);
  if (mode == Mode::kTyped) {
    for (std::size_t i = 0; i < first.pieces.size(); ++i) {
      const std::size_t keys = i < steps.size() ? steps[i].keys.size() : 0;
      script << first.pieces[i].size() << ' ' << keys << '\n' << first.pieces[i];
    }
  } else {
    std::string all;
    for (const std::string& piece : first.pieces) all += piece;
    script << 0 << ' ' << AllKeys(steps).size() << '\n' << all.size() << ' ' << 0 << '\n' << all;
  }
  return static_cast<bool>(script);
}

long Median(std::vector<long> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: dicewright_whole_run typed|ahead|pty|pipe|null PAIRS DIALOGUE PROGRAM "
                 "FLOOR\n");
    return 2;
  }
  const std::string name = argv[1];
  const Mode mode = name == "typed"   ? Mode::kTyped
                    : name == "ahead" ? Mode::kAhead
                    : name == "pty"   ? Mode::kPty
                    : name == "pipe"  ? Mode::kPipe
                                      : Mode::kNull;
  const int pairs = std::max(1, std::atoi(argv[2]));
  std::vector<Step> steps;
  if (!ReadDialogue(argv[3], steps)) {
    std::fprintf(stderr, "dicewright_whole_run: no dialogue in %s\n", argv[3]);
    return 2;
  }
  char folder[] = "/tmp/dicewright-whole-run-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string keysFile = std::string(folder) + "/keys";
  const std::string script = std::string(folder) + "/floor-script";
  {
    std::ofstream keys(keysFile, std::ios::binary);
    keys << AllKeys(steps);
  }
  char* program[] = {argv[4], nullptr};
  char* floor[] = {argv[5], const_cast<char*>(script.c_str()), nullptr};

  // The program's output once, typed as in the timed runs, cut for the floor; its output on
  // a terminal in the other modes is what the floor writes there too.
  const Mode captureMode = mode == Mode::kAhead  ? Mode::kTyped
                           : mode == Mode::kNull ? Mode::kPipe
                                                 : mode;
  const Outcome first = RunOnce(program, captureMode, steps, keysFile.c_str());
  int status = 0;
  if (first.microseconds < 0 || !WriteFloorScript(script, first, steps, mode)) {
    std::fprintf(stderr, "dicewright_whole_run: the program did not go through the dialogue\n");
    status = 1;
  }
  std::vector<long> programTimes;
  std::vector<long> floorTimes;
  std::vector<long> ratios;  // per pair, in thousandths
  for (int i = 0; status == 0 && i < pairs; ++i) {
    const Outcome measured = RunOnce(program, mode, steps, keysFile.c_str());
    const Outcome least = RunOnce(floor, mode, steps, keysFile.c_str());
    if (measured.microseconds < 0 || least.microseconds <= 0) {
      std::fprintf(stderr, "dicewright_whole_run: a run did not go through the dialogue\n");
      status = 1;
      break;
    }
    programTimes.push_back(measured.microseconds);
    floorTimes.push_back(least.microseconds);
    ratios.push_back(measured.microseconds * 1000 / least.microseconds);
  }
  unlink(keysFile.c_str());
  unlink(script.c_str());
  rmdir(folder);
  if (status != 0) return status;
  std::printf("%ld %ld %.3f\n", Median(programTimes), Median(floorTimes),
              static_cast<double>(Median(ratios)) / 1000);
  return 0;
}
