#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/console.h"
#include "console/exit_code.h"
#include "driver/run.h"

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include "console/posix/character_type.h"

namespace {
// The program takes a UTF-8 character type at start-up, and line editing counts columns by
// it; every test binary does the same before its first test. (Windows and the browser count
// without a locale.)
const bool kUtf8CharacterType = (UseUtf8CharacterType(), true);
}  // namespace
#endif

FakeConsoleDevice::FakeConsoleDevice(bool interactive, bool smart)
    : interactive_(interactive), smart_(smart) {
  // Large enough that recording a run does not reallocate while the program runs.
  output_.reserve(1 << 20);
}

FakeConsoleDevice& FakeConsoleDevice::type(std::string_view bytes) {
  input_.push_back({std::string(bytes), false});
  return *this;
}

FakeConsoleDevice& FakeConsoleDevice::pause() {
  input_.push_back({std::string(), true});
  return *this;
}

IoResult FakeConsoleDevice::readByte(int timeoutMs, unsigned char& byte) {
  while (inputIndex_ < input_.size()) {
    const Input& next = input_[inputIndex_];
    if (next.isPause) {
      ++inputIndex_;
      if (timeoutMs >= 0) return {IoStatus::kTimeout};
      continue;  // a wait without a time limit outlasts any pause
    }
    if (byteIndex_ < next.bytes.size()) {
      byte = static_cast<unsigned char>(next.bytes[byteIndex_++]);
      return {IoStatus::kOk};
    }
    ++inputIndex_;
    byteIndex_ = 0;
  }
  return {IoStatus::kEnd};
}

std::string_view FakePrinter::print(const SheetWriter& sheet) {
  RecordingSink paper;
  if (failAfterLines_ >= 0) paper.failAfter(failAfterLines_);
  TextChannel channel(paper);  // one write a line, as the printers hand them on
  sheet.writeSheet(channel);
  (void)channel.handOn();
  sheets_.push_back(paper.bytes());
  return line_;
}

int RunScripted(FakeConsoleDevice& device, Printer& printer, std::string_view keys,
                std::uint32_t seed) {
  device.type(keys);
  LinearCongruentialRandom random(seed);
  WayOut quiet;
  return RunToExitStatus(device, printer, random, quiet);
}

std::string Keys(std::initializer_list<std::string_view> parts) {
  std::string keys;
  for (std::string_view part : parts) keys += part;
  return keys;
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

std::string FakePrinter::printed() const {
  std::string all;
  for (const std::string& sheet : sheets_) all += sheet;
  return all;
}

IoResult FakeConsoleDevice::write(std::string_view bytes) {
  ++writes_;
  if (writeError_ != 0) return {IoStatus::kFailed, writeError_};
  output_.append(bytes);
  return {IoStatus::kOk};
}

std::size_t FakeConsoleDevice::unread() const {
  std::size_t count = 0;
  for (std::size_t i = inputIndex_; i < input_.size(); ++i) {
    count += input_[i].bytes.size() - (i == inputIndex_ ? byteIndex_ : 0);
  }
  return count;
}

int ScriptedRandom::RandomBelow(int n) {
  bounds_.push_back(n);
  if (next_ >= draws_.size()) {
    ADD_FAILURE() << "draw " << next_ + 1 << " asked for, only " << draws_.size() << " scripted";
    return 0;
  }
  const int draw = draws_[next_++];
  if (draw < 0 || draw >= n) {
    ADD_FAILURE() << "scripted draw " << draw << " is outside 0.." << n - 1 << " (draw " << next_
                  << ")";
    return 0;
  }
  return draw;
}

std::string_view AfterLastClear(std::string_view screen) {
  const std::size_t at = screen.rfind(FakeConsoleDevice::kClear);
  return at == std::string_view::npos ? screen
                                      : screen.substr(at + FakeConsoleDevice::kClear.size());
}

std::vector<std::string> SplitLines(std::string_view screen) {
  std::vector<std::string> lines;
  while (!screen.empty()) {
    const std::size_t end = screen.find("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(screen);
      break;
    }
    lines.emplace_back(screen.substr(0, end));
    screen.remove_prefix(end + 2);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

std::string Repeat(std::string_view text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

#if !defined(_WIN32)
StandInCommand::StandInCommand(const std::string& name, std::string_view body, const char* shell) {
  char pattern[] = "/tmp/dicewright-stand-in-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a folder for " + name);
  folder_ = pattern;
  const std::string script = path(name);
  std::ofstream(script) << "#!" << shell << "\nhere='" << folder_ << "'\n" << body << "\n";
  chmod(script.c_str(), 0755);
  const char* path = std::getenv("PATH");
  savedPath_ = path != nullptr ? path : "/usr/bin:/bin";
  setenv("PATH", (folder_ + ":" + savedPath_).c_str(), 1);
}

StandInCommand::~StandInCommand() {
  setenv("PATH", savedPath_.c_str(), 1);
  std::filesystem::remove_all(folder_);
}
#endif
