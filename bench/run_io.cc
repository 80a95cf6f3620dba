#include "bench/run_io.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace {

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

}  // namespace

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
bool ReadSome(int fd, std::string& into, int timeoutMs) {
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

// Fills `into` with keys as it takes them while reading what comes from `from` onto output,
// until the output ends; false when either stops for longer than a run may take.
bool Pump(int into, const std::string& keys, int from, std::string& output) {
  (void)fcntl(into, F_SETFL, O_NONBLOCK);
  std::size_t sent = 0;
  if (keys.empty()) close(into), into = -1;
  while (into >= 0 || from >= 0) {
    pollfd watched[2] = {{into, POLLOUT, 0}, {from, POLLIN, 0}};
    if (poll(watched, 2, 10000) <= 0) return false;
    if (into >= 0 && watched[0].revents != 0) {
      const ssize_t now = write(into, keys.data() + sent, keys.size() - sent);
      if (now > 0) sent += static_cast<std::size_t>(now);
      // All sent, or no reader left (the run has ended without the rest).
      if (sent == keys.size() || (now < 0 && errno != EAGAIN)) close(into), into = -1;
    }
    if (from >= 0 && watched[1].revents != 0) {
      char buffer[65536];
      const ssize_t got = read(from, buffer, sizeof buffer);
      if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
      if (got <= 0) from = -1;  // closed by the caller
    }
  }
  return true;
}
