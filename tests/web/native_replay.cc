// The native program's run for given keys and a given time of day, for the browser tests to
// compare with: reads the keys from standard input, writes the screen's bytes to standard
// output and the printed sheets to the file named, and exits with the run's status.
//   native_replay HOURS MINUTES SECONDS HUNDREDTHS PRINTED_FILE < keys > screen
// The screen is a terminal's as the page's is (smart, the program echoing), so the bytes are
// the very ones the page's terminal should get. The keys come without pauses, so they must not
// hold a lone Escape (whose meaning depends on the pause after it).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/printer.h"
#include "console/random.h"
#include "console/way_out.h"
#include "driver/run.h"

namespace {

class ReplayDevice final : public ConsoleDevice {
 public:
  explicit ReplayDevice(std::string keys) : keys_(std::move(keys)) {}
  IoResult readByte(int, unsigned char& byte) override {
    if (next_ == keys_.size()) return {IoStatus::kEnd};
    byte = static_cast<unsigned char>(keys_[next_++]);
    return {IoStatus::kOk};
  }
  IoResult write(std::string_view bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return {IoStatus::kOk};
  }
  bool isInteractive() const override { return true; }
  bool isSmart() const override { return true; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

// Every sheet, one after the other, into one file.
class FilePrinter final : public Printer, ByteSink {
 public:
  explicit FilePrinter(std::FILE* file) : file_(file) {}
  std::string_view print(const SheetWriter& sheet) override {
    TextChannel channel(*this);
    sheet.writeSheet(channel);
    channel.flush();
    return {};
  }
  bool write(std::string_view bytes) override {
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  }

 private:
  std::FILE* file_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs("usage: native_replay HOURS MINUTES SECONDS HUNDREDTHS PRINTED_FILE\n", stderr);
    return 64;
  }
  std::string keys;
  for (int c; (c = std::getchar()) != EOF;) keys.push_back(static_cast<char>(c));
  std::FILE* printed = std::fopen(argv[5], "wb");
  if (printed == nullptr) return 66;

  ReplayDevice device(std::move(keys));
  FilePrinter printer(printed);
  LinearCongruentialRandom random;
  SeedRandomFromClock(
      random, {std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])});
  WayOut quiet;
  const int status = RunToExitStatus(device, printer, random, quiet);
  std::fclose(printed);
  std::fflush(stdout);
  return status;
}
