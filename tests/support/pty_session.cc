#include "tests/support/pty_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// In the stand-in shell: SIGUSR1 makes it the terminal's foreground job again.
extern "C" void TakeForeground(int) {
  const int savedErrno = errno;
  tcsetpgrp(STDIN_FILENO, getpgrp());
  errno = savedErrno;
}

// In the stand-in shell: the program's process group, once it has one.
volatile pid_t gJob = 0;

// In the stand-in shell: SIGUSR2 does what `fg` does, the job gets the terminal and goes on.
extern "C" void BringJobToForeground(int) {
  const int savedErrno = errno;
  if (gJob > 0) {
    tcsetpgrp(STDIN_FILENO, gJob);
    kill(-gJob, SIGCONT);
  }
  errno = savedErrno;
}

}  // namespace

PtySession::~PtySession() {
  if (child_ > 0) {
    if (program_ > 0) kill(program_, SIGKILL);
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (statusPipe_ >= 0) close(statusPipe_);
}

bool PtySession::start(const char* program, const std::vector<const char*>& arguments,
                       bool foreground, std::initializer_list<int> ignoredSignals) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return false;
  // Never a blocking write or read on the test's side: send and drain have time limits.
  (void)fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  tcgetattr(slave_, &initial_);
  // Made before the fork: the child only execs.
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
  argv.push_back(nullptr);
  int pidPipe[2];
  if (pipe(pidPipe) != 0) return false;
  child_ = fork();
  if (child_ < 0) return false;
  if (child_ == 0) {
    // Plays the user's shell: leads the terminal's session and runs the program as the
    // foreground job in a process group of its own, so that Ctrl-Z really stops it.
    close(master_);
    close(pidPipe[0]);
    const int terminal = dup(slave_);
    if (login_tty(terminal) != 0) _exit(126);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT and SIGXCPU would leave a core file behind
    ::signal(SIGTTOU, SIG_IGN);       // the shell may take the terminal back from its job
    ::signal(SIGUSR1, TakeForeground);
    // Held back until the job is known, so that a `fg` sent early is not lost.
    sigset_t bringBack;
    sigemptyset(&bringBack);
    sigaddset(&bringBack, SIGUSR2);
    sigprocmask(SIG_BLOCK, &bringBack, nullptr);
    ::signal(SIGUSR2, BringJobToForeground);
    const pid_t job = fork();
    if (job == 0) {
      close(pidPipe[1]);
      setpgid(0, 0);
      if (foreground) tcsetpgrp(STDIN_FILENO, getpid());
      ::signal(SIGTTOU, SIG_DFL);
      ::signal(SIGUSR1, SIG_DFL);
      ::signal(SIGUSR2, SIG_DFL);
      sigprocmask(SIG_UNBLOCK, &bringBack, nullptr);
      setenv("TERM", term_, 1);
      for (const int number : ignoredSignals) ::signal(number, SIG_IGN);
      execv(program, argv.data());
      _exit(127);
    }
    setpgid(job, job);
    gJob = job;
    sigprocmask(SIG_UNBLOCK, &bringBack, nullptr);
    (void)!write(pidPipe[1], &job, sizeof job);
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    (void)!write(pidPipe[1], &status, sizeof status);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  close(pidPipe[1]);
  if (read(pidPipe[0], &program_, sizeof program_) != sizeof program_) program_ = -1;
  statusPipe_ = pidPipe[0];
  return program_ > 0;
}

termios PtySession::settings() const {
  termios current{};
  tcgetattr(slave_, &current);
  return current;
}

void PtySession::send(std::string_view keys, int timeoutMs) {
  // The program's echo is read while the keys go in: with both of the terminal's buffers full,
  // neither side could go on.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::size_t total = keys.size();
  while (!keys.empty()) {
    const int left = MillisecondsLeft(deadline);
    if (left == 0) {
      ADD_FAILURE() << "the terminal took " << total - keys.size() << " of " << total
                    << " bytes of keys within " << timeoutMs << " ms";
      return;
    }
    pollfd watched{master_, POLLOUT | POLLIN, 0};
    if (poll(&watched, 1, left) <= 0) continue;
    if ((watched.revents & POLLIN) != 0) drain(0);
    if ((watched.revents & POLLOUT) == 0) continue;
    const ssize_t done = write(master_, keys.data(), keys.size());
    if (done > 0) {
      keys.remove_prefix(static_cast<std::size_t>(done));
    } else if (done < 0 && errno != EAGAIN && errno != EINTR) {
      ADD_FAILURE() << "writing keys to the terminal failed: " << std::strerror(errno);
      return;
    }
  }
}

void PtySession::drain(int timeoutMs) {
  pollfd watched{master_, POLLIN, 0};
  if (poll(&watched, 1, timeoutMs) <= 0) return;
  char buffer[4096];
  const ssize_t got = read(master_, buffer, sizeof buffer);
  if (got > 0) screen_.append(buffer, static_cast<std::size_t>(got));
}

bool PtySession::waitFor(std::string_view text, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const std::size_t at = screen_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    drain(left < 50 ? left : 50);
  }
}

void PtySession::signal(int number) { kill(program_, number); }

int PtySession::waitForExit(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) {
      child_ = -1;
      drain(0);
      int programStatus = 0;
      if (read(statusPipe_, &programStatus, sizeof programStatus) == sizeof programStatus) {
        exitSignal_ = WIFSIGNALED(programStatus) ? WTERMSIG(programStatus) : 0;
      }
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return -1;
    }
    if (MillisecondsLeft(deadline) == 0) return -1;
    drain(20);  // keeps the child from blocking on a full terminal
  }
}

bool SameTerminalSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool PtySession::handForeground(int signal, pid_t group, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  kill(child_, signal);
  // The master side tells which group is the slave's foreground.
  while (tcgetpgrp(master_) != group) {
    if (MillisecondsLeft(deadline) == 0) return false;
    drain(20);
  }
  return true;
}

bool PtySession::takeForeground(int timeoutMs) {
  return handForeground(SIGUSR1, child_, timeoutMs);
}

bool PtySession::waitUntilStopped(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(program_));
  for (;;) {
    if (FILE* stat = std::fopen(path, "r")) {
      int pid = 0;
      char name[256];
      char state = 0;
      const int got = std::fscanf(stat, "%d %255s %c", &pid, name, &state);
      std::fclose(stat);
      if (got == 3 && state == 'T') return true;
    }
    if (MillisecondsLeft(deadline) == 0) return false;
    drain(20);
  }
}

bool PtySession::bringToForeground(int timeoutMs) {
  return handForeground(SIGUSR2, program_, timeoutMs);
}

void PtySession::setColumns(int columns) {
  winsize size{};
  ioctl(master_, TIOCGWINSZ, &size);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

pid_t PtySession::programId() const { return program_; }
