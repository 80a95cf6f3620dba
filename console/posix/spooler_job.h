#pragma once
// One print job through the system's print spooler: its command runs with a fixed argument
// list, takes the sheet on its standard input, and answers by its exit status, its first line
// of standard output (the job it made) and its first line of standard error (why not).

#include <sys/types.h>

#include <cstddef>
#include <string_view>

// The title every print job gets.
inline constexpr const char* kPrintJobTitle = "Dicewright";

class SpoolerJob {
 public:
  // command is looked up on PATH, or on the system's default path when PATH is unset or
  // empty, never in the current folder. It must outlive the job. A job that has not ended
  // timeoutMs after its input was closed is withdrawn; time spent stopped does not count.
  SpoolerJob(const char* command, int timeoutMs) : command_(command), timeoutMs_(timeoutMs) {}
  ~SpoolerJob() { withdraw(); }  // a job still open here was cut short: it is not printed half
  SpoolerJob(const SpoolerJob&) = delete;
  SpoolerJob& operator=(const SpoolerJob&) = delete;

  // Starts the command; the descriptor of its input, or -1 (see reason()).
  int start();
  // Closes the input and waits for the command to end. True when it took the job and
  // writeError is 0; writeError is the errno of a write that did not reach it. A ending signal
  // while waiting withdraws the job.
  bool finish(int writeError);
  // Stops the command before it can take what it has read: SIGTERM, then SIGKILL after a
  // second. Does nothing when no job is running.
  void withdraw();

  // The command's first line of standard output, after a job it took.
  std::string_view answer() const { return {answer_, answerLength_}; }
  // Why the job failed, after a start() or finish() that failed.
  std::string_view reason() const { return {reason_, reasonLength_}; }
  // How much of each of the two lines is kept, in bytes.
  static constexpr std::size_t kLineCapacity = 160;

 private:
  void closeAll();
  bool waitForExit(int& status);
  void readOutput(int waitMs);
  void failWith(std::string_view text);
  void failWithError(int error);

  const char* command_;
  int timeoutMs_;
  pid_t child_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
  char answer_[kLineCapacity]{};
  std::size_t answerLength_ = 0;
  char reason_[kLineCapacity]{};
  std::size_t reasonLength_ = 0;
  bool answerEnded_ = false;  // its first line is complete: the rest is dropped
  bool reasonEnded_ = false;
};
