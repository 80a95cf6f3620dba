#include "console/posix/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

class PrinterDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dicewright-printer-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/lp0";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  std::string folder_;
  std::string path_;
};

}  // namespace

TEST_F(PrinterDevice, WritesLinesWithCarriageReturnAndLineFeed) {
  std::ofstream(path_).close();
  {
    PrinterChannel printer(path_.c_str());
    ASSERT_FALSE(printer.failed());
    printer.channel().writeText("Name :", 8);
    printer.channel().writeNumber(7, 3);
    printer.channel().endLine();
    EXPECT_EQ(ReadFile(path_), "  Name :  7\r\n") << "each line reaches the device at once";
  }
  EXPECT_EQ(ReadFile(path_), "  Name :  7\r\n") << "nothing added at close";
}

TEST_F(PrinterDevice, MissingDeviceFailsAtOnceAndIsNotCreated) {
  PrinterChannel printer(path_.c_str());
  EXPECT_TRUE(printer.failed());
  EXPECT_EQ(printer.lastError(), ENOENT);
  EXPECT_FALSE(printer.channel().writeText("x"));
  struct stat info {};
  EXPECT_NE(stat(path_.c_str(), &info), 0) << "the device path is never created";
}

TEST_F(PrinterDevice, ReopenFindsAPrinterThatAppearedLater) {
  PrinterChannel printer(path_.c_str());
  ASSERT_TRUE(printer.failed());
  std::ofstream(path_).close();
  printer.reopenIfFailed();
  ASSERT_FALSE(printer.failed());
  EXPECT_EQ(printer.lastError(), 0);
  EXPECT_TRUE(printer.channel().writeText("ok"));
  EXPECT_TRUE(printer.channel().endLine());
  EXPECT_EQ(ReadFile(path_), "ok\r\n");
}

TEST_F(PrinterDevice, FullDeviceFailsTheWriteWithItsReason) {
  PrinterChannel printer("/dev/full");
  ASSERT_FALSE(printer.failed()) << "opening works; writing fails, like a printer out of paper";
  EXPECT_FALSE(printer.channel().writeText("line"));
  EXPECT_TRUE(printer.failed());
  EXPECT_EQ(printer.lastError(), ENOSPC);
}

TEST_F(PrinterDevice, FifoWithoutReaderDoesNotHangTheStart) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  PrinterChannel printer(path_.c_str());
  EXPECT_TRUE(printer.failed());
  EXPECT_EQ(printer.lastError(), ENXIO);
}

namespace {

// The spooler's command: a stand-in that keeps, for every job, its arguments and its input.
constexpr std::string_view kRecordingSpooler =
    "n=$(cat \"$here/jobs\" 2>/dev/null || echo 0); n=$((n + 1)); echo $n > \"$here/jobs\"\n"
    "printf '%s\\n' \"$@\" > \"$here/arguments$n\"\n"
    "cat > \"$here/job$n\"\n";

constexpr const char* kMissingDevice = "/nonexistent/dicewright/lp0";

void PrintLines(PrinterChannel& printer, std::initializer_list<std::string_view> lines) {
  printer.beginSheet();
  for (std::string_view line : lines) {
    printer.channel().writeText(line);
    printer.channel().endLine();
  }
  printer.endSheet();
}

}  // namespace

TEST(PrinterSpooler, OnlyAMachineWithoutTheDeviceUsesTheSpooler) {
  struct Case {
    const char* device;
    bool spooler;
  };
  const Case cases[] = {
      {kMissingDevice, true},  // no such file
      {"/dev/full", false},    // a device that is there, even if it fails every write
      {"/dev/null", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.device);
    PrinterChannel printer(row.device, "lp");
    EXPECT_EQ(printer.usesSpooler(), row.spooler);
    EXPECT_FALSE(printer.failed()) << "nothing has been printed yet";
    EXPECT_EQ(printer.target(), row.spooler ? "lp" : row.device);
  }
  PrinterChannel withoutSpooler(kMissingDevice);
  EXPECT_FALSE(withoutSpooler.usesSpooler());
  EXPECT_TRUE(withoutSpooler.failed());
}

TEST(PrinterSpooler, EachSheetIsOneJobWithTheSheetsBytes) {
  StandInCommand lp("lp", kRecordingSpooler);
  PrinterChannel printer(kMissingDevice, "lp");
  ASSERT_TRUE(printer.usesSpooler());

  PrintLines(printer, {"Name :           Bob", "  Strength :  18"});
  EXPECT_FALSE(printer.failed()) << printer.failureReason();
  EXPECT_EQ(ReadFile(lp.path("jobs")), "1\n") << "the job is complete when the sheet ends";
  PrintLines(printer, {"Name :           Ann"});
  EXPECT_FALSE(printer.failed()) << printer.failureReason();

  EXPECT_EQ(ReadFile(lp.path("jobs")), "2\n");
  EXPECT_EQ(ReadFile(lp.path("job1")), "Name :           Bob\r\n  Strength :  18\r\n");
  EXPECT_EQ(ReadFile(lp.path("job2")), "Name :           Ann\r\n");
  // A fixed argument list: the job's title and nothing else, whatever the sheet says.
  EXPECT_EQ(ReadFile(lp.path("arguments1")), "-t\nDicewright\n");
  EXPECT_EQ(ReadFile(lp.path("arguments2")), "-t\nDicewright\n");
}

TEST(PrinterSpooler, AJobNotTakenFailsWithTheSpoolersFirstLine) {
  struct Case {
    const char* body;
    const char* reason;
  };
  const Case cases[] = {
      {"echo 'lp: Error - no default destination available.' >&2; exit 1",
       "lp: Error - no default destination available"},
      {"cat > /dev/null; printf 'lp: Unable to connect\\nsecond line\\n' >&2; exit 2",
       "lp: Unable to connect"},
      {"cat > /dev/null; exit 3", "lp exited with status 3"},
      {"kill -9 $$", "lp was ended by signal 9"},
      // What another program says is shown without its control characters.
      {"printf 'lp: \\033[2Jbad\\007 news\\r\\n' >&2; exit 1", "lp: [2Jbad news"},
      // Whatever it says is taken only when it refuses the job.
      {"cat > /dev/null; echo 'lp: warning' >&2; exit 0", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.body);
    StandInCommand lp("lp", row.body);
    PrinterChannel printer(kMissingDevice, "lp");
    PrintLines(printer, {"Name :           Bob", "  Strength :  18"});
    EXPECT_EQ(printer.failed(), *row.reason != '\0');
    EXPECT_EQ(printer.failureReason(), row.reason);
  }
}

TEST(PrinterSpooler, AMissingSpoolerCommandFailsTheSheet) {
  PrinterChannel printer(kMissingDevice, "dicewright-no-such-spooler");
  PrintLines(printer, {"Name :           Bob"});
  EXPECT_TRUE(printer.failed());
  EXPECT_EQ(printer.failureReason(),
            "cannot run dicewright-no-such-spooler: No such file or directory");
}

TEST(PrinterSpooler, ABrokenPipeFailsTheWriteAndDoesNotEndTheProgram) {
  // The stand-in closes its input before the first write: the write meets a broken pipe, which
  // would end this test program by SIGPIPE if the channel let it through.
  StandInCommand lp("lp",
                    "exec 0<&-\n"
                    ": > \"$here/closed\"\n"
                    "echo 'lp: gone' >&2; exit 1");
  PrinterChannel printer(kMissingDevice, "lp");
  printer.beginSheet();
  struct stat closed {};
  for (int waits = 0; waits < 1000 && stat(lp.path("closed").c_str(), &closed) != 0; ++waits) {
    usleep(10'000);
  }
  EXPECT_FALSE(printer.channel().writeText("Name :"));
  EXPECT_EQ(printer.lastError(), EPIPE);
  printer.endSheet();
  EXPECT_TRUE(printer.failed());
  EXPECT_EQ(printer.failureReason(), "lp: gone") << "the spooler's reason comes first";

  // The next sheet is a new job, which may succeed.
  StandInCommand working("lp", kRecordingSpooler);
  PrintLines(printer, {"again"});
  EXPECT_FALSE(printer.failed()) << printer.failureReason();
  EXPECT_EQ(ReadFile(working.path("job1")), "again\r\n");
}

TEST(PrinterSpooler, TheSpoolerStartsWithoutThisProgramsSignalSettings) {
  // The program ignores SIGPIPE and holds signals back at times; the spooler must not inherit
  // either. The stand-in reports its ignored and blocked signals as the kernel sees them, read
  // first thing with the shell's builtins: a shell that starts another program blocks signals
  // around it for a moment, and dash clears a mask it inherits, so bash, and no fork before.
  StandInCommand lp("lp",
                    "while IFS= read -r line; do\n"
                    "  case $line in SigIgn:* | SigBlk:*) seen+=$line$'\\n' ;; esac\n"
                    "done < /proc/self/status\n"
                    "printf '%s' \"$seen\" > \"$here/signals\"\n"
                    "exec cat",
                    "/bin/bash");
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction savedPipe {};
  sigaction(SIGPIPE, &ignore, &savedPipe);
  sigset_t user1;
  sigemptyset(&user1);
  sigaddset(&user1, SIGUSR1);
  sigset_t savedMask;
  sigprocmask(SIG_BLOCK, &user1, &savedMask);

  PrinterChannel printer(kMissingDevice, "lp");
  PrintLines(printer, {"Name :"});

  sigprocmask(SIG_SETMASK, &savedMask, nullptr);
  sigaction(SIGPIPE, &savedPipe, nullptr);
  EXPECT_FALSE(printer.failed()) << printer.failureReason();
  const std::string signals = ReadFile(lp.path("signals"));
  ASSERT_FALSE(signals.empty());
  // Masks in hexadecimal, bit n-1 for signal n: SIGPIPE (13) is 0x1000, SIGUSR1 (10) 0x200.
  const auto mask = [&](const char* name) {
    const std::size_t at = signals.find(name);
    return at == std::string::npos ? ~0ull : std::stoull(signals.substr(at + 7), nullptr, 16);
  };
  EXPECT_EQ(mask("SigIgn:") & (1ull << (SIGPIPE - 1)), 0u) << signals;
  EXPECT_EQ(mask("SigBlk:"), 0u) << signals;
}
