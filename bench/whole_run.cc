// Times a whole run of the program against its floor, in alternating pairs: program, floor,
// program, floor... so that both see the same machine, and prints the medians.
//
// The dialogue is a file of steps, two lines each: the text that shows the program waits (its
// question), then the keys to type, with \r, \n and \\ written as escapes. The modes:
//   typed  standard input and output a pseudo-terminal; each step's keys are typed once its
//          question is on the screen, as a person would;
//   ahead  the same terminal, with every key typed before the run starts;
//   pty, pipe, null  the keys as a file on standard input, the output a pseudo-terminal, a
//          pipe or /dev/null;
//   fed, fed-pipe  the keys through a pipe that the runner fills as it is read, the output
//          /dev/null or a pipe that the runner reads.
// Every run's output is read to its end. The floor (bench/floor.cc) is given what the first
// program run wrote, as the least a program of the same runtime can do with it: with keys typed
// after each question, the output cut where they were typed, each piece one write and then a
// read of the keys that follow it; with keys there from the start, one read and one write.
// In the fed modes the reference is cat instead, doing what the program's side does: it reads
// the same keys through the same kind of pipe and, given "-" and a file of what the program
// wrote past the length of its keys, writes as many bytes into the same kind of output.
//
// Usage: dicewright_whole_run MODE PAIRS DIALOGUE PROGRAM FLOOR|CAT
// Prints: program median, floor median (microseconds), and the median of the pairs' ratios.

#include <fcntl.h>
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
#include <string>
#include <utility>
#include <vector>

#include "bench/run_io.h"

namespace {

enum class Mode { kTyped, kAhead, kPty, kPipe, kNull, kFed, kFedPipe };

bool IsFed(Mode mode) { return mode == Mode::kFed || mode == Mode::kFedPipe; }

// What one run showed: its output, cut where each step's keys were typed (typed mode), or in
// one piece.
struct Outcome {
  long microseconds = -1;
  std::vector<std::string> pieces;
};

// Where a run's output goes: `into` for the child, `from` for the runner to read (-1 for
// /dev/null); false when it could not be made.
bool OpenOutput(Mode mode, int& from, int& into) {
  if (mode == Mode::kTyped || mode == Mode::kAhead || mode == Mode::kPty) {
    termios raw{};
    cfmakeraw(&raw);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    return openpty(&from, &into, nullptr, &raw, &size) == 0;
  }
  if (mode == Mode::kPipe || mode == Mode::kFedPipe) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    from = ends[0];
    into = ends[1];
    return true;
  }
  into = open("/dev/null", O_WRONLY);
  return into >= 0;
}

// In the child: standard input from `in`, output and errors into `into`, then argv. On a
// terminal the child leads a session of its own, as a program started by a shell does.
[[noreturn]] void StartChild(char** argv, Mode mode, int in, int into, int from, int keysInto) {
  if (mode == Mode::kTyped || mode == Mode::kAhead || mode == Mode::kPty) {
    setsid();
    ioctl(into, TIOCSCTTY, 0);
  }
  if (in < 0) _exit(126);
  dup2(in, STDIN_FILENO);
  dup2(into, STDOUT_FILENO);
  dup2(into, STDERR_FILENO);
  if (from >= 0) close(from);
  if (keysInto >= 0) close(keysInto);
  setenv("TERM", "xterm", 1);
  execv(argv[0], argv);
  _exit(127);
}

// Types each step's keys once its question is on the screen; false when it did not come.
bool TypeSteps(int from, const std::vector<Step>& steps, std::string& output, Outcome& outcome) {
  for (const Step& step : steps) {
    // Each step's question is looked for in what came after the last keys.
    while (output.find(step.question) == std::string::npos) {
      if (!ReadSome(from, output)) return false;
    }
    outcome.pieces.push_back(output);
    output.clear();
    if (!WriteAll(from, step.keys)) return false;
  }
  return true;
}

// One run of argv.
Outcome RunOnce(char** argv, Mode mode, const std::vector<Step>& steps, const char* keysFile) {
  Outcome outcome;
  int from = -1;  // where the runner reads the output
  int into = -1;  // the child's output
  if (!OpenOutput(mode, from, into)) return outcome;
  if (mode == Mode::kAhead && !WriteAll(from, AllKeys(steps))) return outcome;
  int keys[2] = {-1, -1};  // the fed modes' keyboard pipe
  if (IsFed(mode) && pipe(keys) != 0) return outcome;

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int in = mode == Mode::kTyped || mode == Mode::kAhead ? into
                   : IsFed(mode)                                ? keys[0]
                                                                : open(keysFile, O_RDONLY);
    StartChild(argv, mode, in, into, from, keys[1]);
  }
  close(into);
  std::string output;
  bool ok = true;
  if (IsFed(mode)) {
    close(keys[0]);
    ok = Pump(keys[1], AllKeys(steps), from, output);
  }
  if (mode == Mode::kTyped) ok = TypeSteps(from, steps, output, outcome);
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

bool ParseMode(const std::string& name, Mode& mode) {
  const std::pair<const char*, Mode> modes[] = {
      {"typed", Mode::kTyped},      {"ahead", Mode::kAhead}, {"pty", Mode::kPty},
      {"pipe", Mode::kPipe},        {"null", Mode::kNull},   {"fed", Mode::kFed},
      {"fed-pipe", Mode::kFedPipe},
  };
  for (const auto& [word, value] : modes) {
    if (name == word) {
      mode = value;
      return true;
    }
  }
  return false;
}

// What the reference is given, from the program's output once: the floor its script, cat a
// file of what the program wrote past the length of its keys.
bool WriteReferenceInput(const std::string& path, const Outcome& first,
                         const std::vector<Step>& steps, Mode mode) {
  if (!IsFed(mode)) return WriteFloorScript(path, first, steps, mode);
  std::string all;
  for (const std::string& piece : first.pieces) all += piece;
  const std::size_t keys = AllKeys(steps).size();
  std::ofstream rest(path, std::ios::binary);
  if (all.size() > keys) rest << all.substr(keys);
  return static_cast<bool>(rest);
}

// Times `pairs` alternating pairs and prints the medians; false when a run went wrong.
bool TimePairs(int pairs, char** program, char** reference, Mode mode,
               const std::vector<Step>& steps, const char* keysFile) {
  std::vector<long> programTimes;
  std::vector<long> referenceTimes;
  std::vector<long> ratios;  // per pair, in thousandths
  for (int i = 0; i < pairs; ++i) {
    const Outcome measured = RunOnce(program, mode, steps, keysFile);
    const Outcome least = RunOnce(reference, mode, steps, keysFile);
    if (measured.microseconds < 0 || least.microseconds <= 0) {
      std::fprintf(stderr, "dicewright_whole_run: a run did not go through the dialogue\n");
      return false;
    }
    programTimes.push_back(measured.microseconds);
    referenceTimes.push_back(least.microseconds);
    ratios.push_back(measured.microseconds * 1000 / least.microseconds);
  }
  std::printf("%ld %ld %.3f\n", Median(programTimes), Median(referenceTimes),
              static_cast<double>(Median(ratios)) / 1000);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Mode mode = Mode::kNull;
  if (argc != 6 || !ParseMode(argv[1], mode)) {
    std::fprintf(stderr,
                 "usage: dicewright_whole_run typed|ahead|pty|pipe|null|fed|fed-pipe PAIRS "
                 "DIALOGUE PROGRAM FLOOR|CAT\n");
    return 2;
  }
  const int pairs = std::max(1, std::atoi(argv[2]));
  std::vector<Step> steps;
  if (!ReadDialogue(argv[3], steps)) {
    std::fprintf(stderr, "dicewright_whole_run: no dialogue in %s\n", argv[3]);
    return 2;
  }
  // A run into a closed pipe reads no more keys: that write fails rather than ends the runner.
  signal(SIGPIPE, SIG_IGN);
  char folder[] = "/tmp/dicewright-whole-run-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string keysFile = std::string(folder) + "/keys";
  const std::string given = std::string(folder) + "/reference-input";
  {
    std::ofstream keys(keysFile, std::ios::binary);
    keys << AllKeys(steps);
  }
  char* program[] = {argv[4], nullptr};
  char dash[] = "-";
  char* floor[] = {argv[5], const_cast<char*>(given.c_str()), nullptr};
  char* cat[] = {argv[5], dash, const_cast<char*>(given.c_str()), nullptr};

  // The program's output once, typed as in the timed runs, cut for the floor; its output on
  // a terminal in the other modes is what the floor writes there too.
  const Mode captureMode = mode == Mode::kAhead  ? Mode::kTyped
                           : mode == Mode::kNull ? Mode::kPipe
                           : mode == Mode::kFed  ? Mode::kFedPipe
                                                 : mode;
  const Outcome first = RunOnce(program, captureMode, steps, keysFile.c_str());
  int status = 0;
  if (first.microseconds < 0 || !WriteReferenceInput(given, first, steps, mode)) {
    std::fprintf(stderr, "dicewright_whole_run: the program did not go through the dialogue\n");
    status = 1;
  } else if (!TimePairs(pairs, program, IsFed(mode) ? cat : floor, mode, steps, keysFile.c_str())) {
    status = 1;
  }
  unlink(keysFile.c_str());
  unlink(given.c_str());
  rmdir(folder);
  return status;
}
