#pragma once
// Runs a program on a pseudo-terminal of its own, as a user's terminal would: keys are sent
// to it, its screen is read back, and the terminal's settings can be compared afterwards.

#include <sys/types.h>
#include <termios.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class PtySession {
 public:
  PtySession() = default;
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Starts program with TERM=xterm (see useTerm) as the foreground job of a new pseudo-terminal (or
  // as a background job, which the system stops when it changes the terminal's settings), with the
  // given signals ignored as a shell would leave them (nohup, a background job) and no core
  // dumps; false if none can be had.
  bool start(const char* program, const std::vector<const char*>& arguments = {},
             bool foreground = true, std::initializer_list<int> ignoredSignals = {});
  bool start(const char* program, std::initializer_list<int> ignoredSignals) {
    return start(program, {}, true, ignoredSignals);
  }

  // The TERM the program is started with: xterm unless another is given before start.
  void useTerm(const char* term) { term_ = term; }

  // The terminal's settings as the program's side sees them.
  termios settings() const;
  // The settings before the program started.
  const termios& initialSettings() const { return initial_; }
  // Types keys; a terminal that has not taken them all within timeoutMs fails the test.
  void send(std::string_view keys, int timeoutMs = 10'000);
  // Reads the screen until text has appeared after the last match (or the start);
  // false after timeoutMs without it.
  bool waitFor(std::string_view text, int timeoutMs = 5000);
  // Sends a signal to the program.
  void signal(int number);
  // The stand-in shell takes the terminal's foreground for itself, as a shell does when a job
  // is stopped or put in the background; false if that is not seen within timeoutMs.
  bool takeForeground(int timeoutMs = 5000);
  // What `fg` does: the program's process group gets the terminal and is sent SIGCONT; false
  // if the terminal's foreground is not the program's within timeoutMs.
  bool bringToForeground(int timeoutMs = 5000);
  // Makes the terminal that many columns wide (the program sees it as a resized window).
  void setColumns(int columns);
  pid_t programId() const;
  // Whether the program is stopped (by Ctrl-Z), waiting up to timeoutMs for it to be.
  bool waitUntilStopped(int timeoutMs = 5000);
  // The exit status, 128 + n when killed by signal n, or -1 if it has not ended in time.
  int waitForExit(int timeoutMs = 5000);
  // After waitForExit: the signal that ended the program, or 0 when it exited by itself.
  int exitSignal() const { return exitSignal_; }
  const std::string& screen() const { return screen_; }

 private:
  void drain(int timeoutMs);
  // Sends the stand-in shell the signal that has it give the terminal's foreground to group,
  // and waits until it has; false if that is not seen within timeoutMs.
  bool handForeground(int signal, pid_t group, int timeoutMs);

  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;     // the stand-in shell that leads the terminal's session
  pid_t program_ = -1;   // the program, the terminal's foreground job
  int statusPipe_ = -1;  // the stand-in shell passes on how the program ended
  int exitSignal_ = 0;
  const char* term_ = "xterm";
  termios initial_{};
  std::string screen_;
  std::size_t matched_ = 0;  // waitFor looks only past this point
};

// True when the two settings are the same in every flag and control character.
bool SameTerminalSettings(const termios& a, const termios& b);
