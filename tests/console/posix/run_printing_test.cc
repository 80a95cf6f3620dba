// Whole runs printing on the POSIX printer: the lines its device and its spooler give the
// screen, and the sheets each gets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/exit_code.h"
#include "console/posix/printer.h"
#include "tests/support/test_support.h"

namespace {

constexpr std::string_view kWelcomeKeys = "xx";
constexpr std::string_view kHumanFighter = "Bob\nm\n7\n3\n";

// A whole run with scripted keys and the POSIX printer on a given device (by default a file of
// the test's) and spooler.
class PrintingRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dicewright-printer-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    printerFile_ = pattern;
  }
  void TearDown() override { std::remove(printerFile_.c_str()); }

  int run(std::string_view keys, const char* devicePath = nullptr,
          const char* spoolerCommand = nullptr) {
    PosixPrinter printer(devicePath != nullptr ? devicePath : printerFile_.c_str(), spoolerCommand);
    return RunScripted(device_, printer, keys);
  }

  std::string screen() const { return device_.output(); }
  std::string printed() const { return ReadFile(printerFile_); }

  FakeConsoleDevice device_;
  std::string printerFile_;
};

}  // namespace

TEST_F(PrintingRun, AFailingPrinterIsReportedAndTheRunGoesOn) {
  struct Case {
    const char* device;
    const char* message;
  };
  const Case cases[] = {
      {"/dev/full", "Printing failed: printer /dev/full not ready (No space left on device)."},
      {"/missing/lp0",
       "Printing failed: printer /missing/lp0 not ready (No such file or directory)."},
      // A message that would wrap is cut at 79 columns.
      {"/missing/a-very-long-name-for-the-printer-device-file",
       "Printing failed: printer /missing/a-very-long-name-for-the-printer-device-file "},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.device);
    device_ = FakeConsoleDevice();
    // Two characters, both printed: the second print tries the device again.
    ASSERT_EQ(run(Keys({kWelcomeKeys, kHumanFighter, "y\n", "y\n", "y\n", kHumanFighter, "y\n",
                        "y\n", "n\n"}),
                  row.device),
              kExitSuccess);
    const std::vector<std::string> lines = SplitLines(screen());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Print this (Y/y/N/n)y")), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(row.message)), 2);
    EXPECT_EQ(Count(screen(), std::string(row.message) + "\r\nAnother Character (Y/y/N/n)"), 2u);
  }
}

TEST_F(PrintingRun, WithoutTheDeviceEachPrintedSheetIsOneSpoolerJob) {
  const std::string keys = Keys({kWelcomeKeys, kHumanFighter, "n\n", "y\n", "y\n", "y\n",
                                 "Ann\nf\n2\n6\n", "y\n", "y\n", "n\n"});
  ASSERT_EQ(run(keys), kExitSuccess);
  const std::string onTheDevice = printed();
  ASSERT_FALSE(onTheDevice.empty());

  StandInCommand lp("lp",
                    "n=$(cat \"$here/jobs\" 2>/dev/null || echo 0); n=$((n + 1))\n"
                    "echo $n > \"$here/jobs\"; cat > \"$here/job$n\"");
  device_ = FakeConsoleDevice();
  ASSERT_EQ(run(keys, "/nonexistent/lp0", "lp"), kExitSuccess);
  EXPECT_EQ(screen().find("Printing failed"), std::string::npos) << screen();
  EXPECT_EQ(ReadFile(lp.path("jobs")), "2\n");
  // The same seed and keys: the two jobs together are what the device got, split per sheet.
  const std::string first = ReadFile(lp.path("job1"));
  EXPECT_EQ(first.rfind("Name :           Bob, the Male Human Fighter\r\n", 0), 0u) << first;
  EXPECT_EQ(ReadFile(lp.path("job2")).rfind("Name :           Ann, the Female Elven Magic-User", 0),
            0u);
  EXPECT_EQ(first + ReadFile(lp.path("job2")), onTheDevice);
}

TEST_F(PrintingRun, ASpoolerThatRefusesTheJobIsReportedAndTheRunGoesOn) {
  StandInCommand lp("lp", "echo 'lp: Error - no default destination available.' >&2; exit 1");
  ASSERT_EQ(run(Keys({kWelcomeKeys, kHumanFighter, "y\n", "y\n", "n\n"}), "/nonexistent/lp0", "lp"),
            kExitSuccess);
  EXPECT_EQ(
      Count(screen(),
            "Print this (Y/y/N/n)y\r\n"
            "Printing failed: print spooler: lp: Error - no default destination available.\r\n"
            "Another Character (Y/y/N/n)"),
      1u)
      << screen();
}
