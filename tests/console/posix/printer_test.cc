#include "console/posix/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/posix/ending_signals.h"
#include "console/posix/spooler_job.h"
#include "tests/support/test_support.h"

namespace {

// A sheet of the given lines, each ended by CR LF.
class Lines final : public SheetWriter {
 public:
  Lines(std::initializer_list<std::string_view> lines) : lines_(lines) {}
  void writeSheet(TextChannel& printer) const override {
    for (std::string_view line : lines_) {
      if (!printer.writeText(line) || !printer.endLine()) return;
    }
  }

 private:
  std::vector<std::string_view> lines_;
};

std::string PrintLines(Printer& printer, std::initializer_list<std::string_view> lines) {
  return std::string(printer.print(Lines(lines)));
}

// A screen line as the printer words it: cut at 79 columns.
std::string ScreenLine(const std::string& line) { return line.substr(0, 79); }

class PrinterOnDevice : public ::testing::Test {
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

namespace {

// The spooler's command: a stand-in that keeps, for every job, its arguments and its input.
constexpr std::string_view kRecordingSpooler =
    "n=$(cat \"$here/jobs\" 2>/dev/null || echo 0); n=$((n + 1)); echo $n > \"$here/jobs\"\n"
    "printf '%s\\n' \"$@\" > \"$here/arguments$n\"\n"
    "cat > \"$here/job$n\"\n";

constexpr const char* kMissingDevice = "/nonexistent/dicewright/lp0";

using SteadyClock = std::chrono::steady_clock;

double SecondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// The process whose number the stand-in left in the file, gone or not.
bool ProcessGone(const std::string& pidFile) {
  const int pid = std::atoi(ReadFile(pidFile).c_str());
  return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

TEST_F(PrinterOnDevice, WritesLinesWithCarriageReturnAndLineFeedAndSaysNothing) {
  std::ofstream(path_).close();
  PosixPrinter printer(path_.c_str());
  EXPECT_EQ(PrintLines(printer, {"  Name :  7", "x"}), "") << "success on the device is silent";
  EXPECT_EQ(ReadFile(path_), "  Name :  7\r\nx\r\n");
}

TEST_F(PrinterOnDevice, AFileAtTheDevicePathIsAddedTo) {
  std::ofstream(path_) << "the first run's sheet\r\nand a long tail that must stay\r\n";
  {
    PosixPrinter printer(path_.c_str());
    EXPECT_EQ(PrintLines(printer, {"second"}), "");
  }
  PosixPrinter again(path_.c_str());
  EXPECT_EQ(PrintLines(again, {"third"}), "");
  EXPECT_EQ(ReadFile(path_),
            "the first run's sheet\r\nand a long tail that must stay\r\nsecond\r\nthird\r\n");
}

TEST_F(PrinterOnDevice, FailuresGiveTheDeviceLineAndTheNextSheetTriesAgain) {
  PosixPrinter printer(path_.c_str());
  EXPECT_EQ(PrintLines(printer, {"x"}), ScreenLine("Printing failed: printer " + path_ +
                                                   " not ready (No such file or directory)."));
  struct stat info {};
  EXPECT_NE(stat(path_.c_str(), &info), 0) << "the device path is never created";

  std::ofstream(path_).close();  // the printer is switched on
  EXPECT_EQ(PrintLines(printer, {"ok"}), "");
  EXPECT_EQ(ReadFile(path_), "ok\r\n");

  PosixPrinter full("/dev/full");  // opens; every write fails, like a printer out of paper
  EXPECT_EQ(PrintLines(full, {"line"}),
            "Printing failed: printer /dev/full not ready (No space left on device).");
}

TEST_F(PrinterOnDevice, FifoWithoutReaderDoesNotHangTheStart) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  PosixPrinter printer(path_.c_str());
  EXPECT_EQ(PrintLines(printer, {"x"}), ScreenLine("Printing failed: printer " + path_ +
                                                   " not ready (No such device or address)."));
}

// A sheet larger than any pipe holds: 2000 lines of 79 columns.
class LongSheet final : public SheetWriter {
 public:
  void writeSheet(TextChannel& printer) const override {
    const std::string line(79, 'x');
    for (int i = 0; i < 2000; ++i) {
      if (!printer.writeText(line) || !printer.endLine()) return;
    }
  }
  static constexpr std::size_t kBytes = 2000 * 81;
};

TEST_F(PrinterOnDevice, ADeviceThatTakesItsTimeGetsTheWholeSheet) {
  // A printer slower than the program: its writes must wait, not fail, though the open was
  // made without waiting.
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  const int paper = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(paper, 0);
  std::string received;
  std::thread slowPrinter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto giveUp = SteadyClock::now() + std::chrono::seconds(10);
    char buffer[4096];
    while (received.size() < LongSheet::kBytes && SteadyClock::now() < giveUp) {
      const ssize_t got = read(paper, buffer, sizeof buffer);
      if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
      if (got <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  PosixPrinter printer(path_.c_str(), "lp");
  const std::string said(printer.print(LongSheet()));
  slowPrinter.join();
  close(paper);
  EXPECT_EQ(said, "");
  EXPECT_FALSE(printer.usesSpooler());
  EXPECT_EQ(received.size(), LongSheet::kBytes);
}

TEST_F(PrinterOnDevice, AnEndingSignalWhileAWriteWaitsEndsThePrint) {
  // A printer that takes nothing more: the write waits until the ending signal comes.
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  const int paper = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(paper, 0);
  const EndingSignals endingSignals;
  PosixPrinter printer(path_.c_str());
  // Should the write not give up, the printer takes everything after five seconds, so that
  // the test fails instead of hanging.
  std::atomic<bool> printed{false};
  // The signal must reach this thread, the one that writes: the other starts with it blocked.
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
  std::thread unblock([&] {
    const auto giveUp = SteadyClock::now() + std::chrono::seconds(5);
    while (!printed && SteadyClock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    char buffer[4096];
    while (!printed) {
      if (read(paper, buffer, sizeof buffer) <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  });
  pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
  itimerval soon{};
  soon.it_value.tv_usec = 200'000;
  setitimer(ITIMER_REAL, &soon, nullptr);  // SIGALRM ends the run as SIGTERM would
  const auto start = SteadyClock::now();
  const std::string said(printer.print(LongSheet()));
  printed = true;
  unblock.join();
  close(paper);
  EXPECT_LT(SecondsSince(start), 4.0);
  EXPECT_EQ(said, ScreenLine("Printing failed: printer " + path_ +
                             " not ready (Interrupted system call)."));
  EXPECT_EQ(PendingEndingSignal(), SIGALRM);
}

TEST_F(PrinterOnDevice, OnlyAMissingDeviceSendsTheSheetsToTheSpooler) {
  StandInCommand lp("lp", kRecordingSpooler);
  struct Case {
    const char* note;
    void (*make)(const std::string& path);
    const char* said;  // after "Printing failed: printer PATH not ready (", or the spooler's
  };
  const Case cases[] = {
      {"no such file", [](const std::string&) {}, nullptr},
      {"a port without a printer (a FIFO without reader)",
       [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, nullptr},
      {"something that cannot be printed on (a folder)",
       [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, "Is a directory"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    row.make(path_);
    PosixPrinter printer(path_.c_str(), "lp");
    const std::string said = PrintLines(printer, {"x"});
    rmdir(path_.c_str());
    std::remove(path_.c_str());
    if (row.said == nullptr) {
      EXPECT_EQ(said, "Sent to the print spooler.");
      EXPECT_TRUE(printer.usesSpooler());
    } else {
      EXPECT_EQ(said,
                ScreenLine("Printing failed: printer " + path_ + " not ready (" + row.said + ")."));
      EXPECT_FALSE(printer.usesSpooler()) << "the device stays the printer for the run";
    }
  }
}

TEST(PrinterDevice, EveryOpenFailureIsNoDeviceTransientOrRefused) {
  struct Case {
    int error;
    OpenFailure kind;
  };
  const Case cases[] = {
      {ENOENT, OpenFailure::kNoDevice},  {ENODEV, OpenFailure::kNoDevice},
      {ENXIO, OpenFailure::kNoDevice},   {EMFILE, OpenFailure::kTransient},
      {ENFILE, OpenFailure::kTransient}, {ENOMEM, OpenFailure::kTransient},
      {EINTR, OpenFailure::kTransient},  {EACCES, OpenFailure::kRefused},
      {EPERM, OpenFailure::kRefused},    {EBUSY, OpenFailure::kRefused},
      {EIO, OpenFailure::kRefused},      {EROFS, OpenFailure::kRefused},
      {EISDIR, OpenFailure::kRefused},   {EAGAIN, OpenFailure::kRefused},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::strerror(row.error));
    EXPECT_EQ(ClassifyOpenFailure(row.error), row.kind);
  }
}

TEST(PrinterLines, EachPrintedLineIsOneWrite) {
  // A packet socket keeps the bounds of every write, so each write can be seen.
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  DescriptorSink sink;
  sink.bind(ends[1]);
  TextChannel channel(sink);
  channel.writeText("Name :", 8);
  channel.writeNumber(7, 3);
  channel.writeChar('x');
  channel.endLine();
  channel.writeText("last, without its end");
  EXPECT_TRUE(channel.flush());
  close(ends[1]);
  std::vector<std::string> writes;
  char packet[512];
  for (ssize_t got; (got = read(ends[0], packet, sizeof packet)) > 0;) {
    writes.emplace_back(packet, static_cast<std::size_t>(got));
  }
  close(ends[0]);
  EXPECT_EQ(writes, (std::vector<std::string>{"  Name :  7x\r\n", "last, without its end"}));
}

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
    PosixPrinter printer(row.device, "lp");
    EXPECT_EQ(printer.usesSpooler(), row.spooler);
  }
  PosixPrinter withoutSpooler(kMissingDevice);
  EXPECT_FALSE(withoutSpooler.usesSpooler());
}

TEST(PrinterSpooler, EachSheetIsOneJobWithTheSheetsBytes) {
  StandInCommand lp("lp", kRecordingSpooler);
  PosixPrinter printer(kMissingDevice, "lp");
  ASSERT_TRUE(printer.usesSpooler());

  EXPECT_EQ(PrintLines(printer, {"Name :           Bob", "  Strength :  18"}),
            "Sent to the print spooler.");
  EXPECT_EQ(ReadFile(lp.path("jobs")), "1\n") << "the job is complete when the sheet ends";
  EXPECT_EQ(PrintLines(printer, {"Name :           Ann"}), "Sent to the print spooler.");

  EXPECT_EQ(ReadFile(lp.path("jobs")), "2\n");
  EXPECT_EQ(ReadFile(lp.path("job1")), "Name :           Bob\r\n  Strength :  18\r\n");
  EXPECT_EQ(ReadFile(lp.path("job2")), "Name :           Ann\r\n");
  // A fixed argument list: the job's title and nothing else, whatever the sheet says.
  EXPECT_EQ(ReadFile(lp.path("arguments1")), "-t\nDicewright\n");
  EXPECT_EQ(ReadFile(lp.path("arguments2")), "-t\nDicewright\n");
}

TEST(PrinterSpooler, AJobTakenShowsTheSpoolersFirstLineOfOutput) {
  struct Case {
    const char* body;
    const char* line;
  };
  const std::string longAnswer(100, 'q');
  const std::string longBody = "cat > /dev/null; echo " + longAnswer;
  const std::string longLine = "Sent to the print spooler: " + longAnswer.substr(0, 79 - 27);
  const Case cases[] = {
      {"cat > /dev/null; echo 'request id is Q-12 (1 file(s))'; echo more",
       "Sent to the print spooler: request id is Q-12 (1 file(s))."},
      {"cat > /dev/null; echo 'request id is Q-13.  '",
       "Sent to the print spooler: request id is Q-13."},
      {"cat > /dev/null", "Sent to the print spooler."},
      {"cat > /dev/null; printf '\\033[2J\\n'", "Sent to the print spooler: [2J."},
      // Whatever it says on standard error is taken only when it refuses the job.
      {"cat > /dev/null; echo 'lp: warning' >&2; exit 0", "Sent to the print spooler."},
      {longBody.c_str(), longLine.c_str()},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.body);
    StandInCommand lp("lp", row.body);
    PosixPrinter printer(kMissingDevice, "lp");
    EXPECT_EQ(PrintLines(printer, {"Name :           Bob"}), row.line);
  }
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
      {"cat > /dev/null; echo 'request id is Q-1'; exit 3", "lp exited with status 3"},
      {"kill -9 $$", "lp was ended by signal 9"},
      // What another program says is shown without its control characters.
      {"printf 'lp: \\033[2Jbad\\007 news\\r\\n' >&2; exit 1", "lp: [2Jbad news"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.body);
    StandInCommand lp("lp", row.body);
    PosixPrinter printer(kMissingDevice, "lp");
    EXPECT_EQ(PrintLines(printer, {"Name :           Bob", "  Strength :  18"}),
              std::string("Printing failed: print spooler: ") + row.reason + ".");
  }
}

TEST(PrinterSpooler, AMissingSpoolerCommandFailsTheSheet) {
  PosixPrinter printer(kMissingDevice, "dicewright-no-such-spooler");
  EXPECT_EQ(PrintLines(printer, {"Name :           Bob"}),
            ScreenLine("Printing failed: print spooler: cannot run dicewright-no-such-spooler: No "
                       "such file or directory."));
}

TEST(PrinterSpooler, TheCurrentFolderIsNeverSearched) {
  // A command of this name stands in the current folder only; the system's default path has
  // none, so nothing may run, whatever PATH says of the current folder: an empty element, at
  // its start, end or middle, names it, and so does a relative one.
  char pattern[] = "/tmp/dicewright-cwd-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string script = folder + "/dicewright-test-spooler";
  const std::string ran = folder + "/ran";
  std::ofstream(script) << "#!/bin/sh\n: > '" << ran << "'\ncat > /dev/null\n";
  chmod(script.c_str(), 0755);
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  const char* pathNow = std::getenv("PATH");
  const std::string savedPath = pathNow != nullptr ? pathNow : "/usr/bin:/bin";
  ASSERT_EQ(chdir(folder.c_str()), 0);

  const std::string cannotRun = ScreenLine(
      "Printing failed: print spooler: cannot run dicewright-test-spooler: No such file or "
      "directory.");
  struct Case {
    const char* note;
    const char* path;  // nullptr: unset
    std::string said;
  };
  // The folder itself, named absolutely, counts; the stand-in needs cat from the rest.
  const std::string beforeIt = ":" + folder + ":" + savedPath;
  const Case cases[] = {
      {"PATH unset", nullptr, cannotRun},
      {"PATH empty", "", cannotRun},
      {"empty at the end", "/nonexistent/dicewright:", cannotRun},
      {"empty at the start", ":/nonexistent/dicewright", cannotRun},
      {"empty in the middle", "/nonexistent/dicewright::/nonexistent/dicewright2", cannotRun},
      {"relative", "/nonexistent/dicewright:.", cannotRun},
      {"relative with a slash", "./", cannotRun},
      {"an absolute folder after an empty one", beforeIt.c_str(), "Sent to the print spooler."},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    if (row.path == nullptr) {
      unsetenv("PATH");
    } else {
      setenv("PATH", row.path, 1);
    }
    PosixPrinter printer(kMissingDevice, "dicewright-test-spooler");
    EXPECT_EQ(PrintLines(printer, {"x"}), row.said);
    struct stat status {};
    EXPECT_EQ(stat(ran.c_str(), &status) == 0, row.said != cannotRun)
        << "whether the current folder's command ran";
    std::remove(ran.c_str());
  }

  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_EQ(chdir(saved), 0);
  std::remove(script.c_str());
  rmdir(folder.c_str());
}

TEST(PrinterSpooler, ABrokenPipeFailsTheWriteAndDoesNotEndTheProgram) {
  // The sheet is written only once the spooler has closed its input.
  class AfterClose final : public SheetWriter {
   public:
    explicit AfterClose(const StandInCommand& lp) : lp_(lp) {}
    void writeSheet(TextChannel& printer) const override {
      struct stat closed {};
      for (int waits = 0; waits < 1000 && stat(lp_.path("closed").c_str(), &closed) != 0; ++waits) {
        usleep(10'000);
      }
      written_ = printer.writeText("Name :") && printer.endLine();
      std::ofstream(lp_.path("go")).close();
    }
    mutable bool written_ = true;

   private:
    const StandInCommand& lp_;
  };
  struct Case {
    const char* end;  // how the stand-in ends after it closed its input
    const char* said;
  };
  const Case cases[] = {
      {"echo 'lp: gone' >&2; exit 1", "Printing failed: print spooler: lp: gone."},
      // It says it took the job, but the sheet never reached it.
      {"echo 'request id is Q-3'; exit 0", "Printing failed: print spooler: Broken pipe."},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.end);
    // The write meets a broken pipe, which would end this test program by SIGPIPE if the
    // channel let it through.
    StandInCommand lp("lp", std::string("exec 0<&-\n"
                                        ": > \"$here/closed\"\n"
                                        "while [ ! -e \"$here/go\" ]; do sleep 0.01; done\n") +
                                row.end);
    PosixPrinter printer(kMissingDevice, "lp");
    AfterClose sheet(lp);
    EXPECT_EQ(printer.print(sheet), row.said);
    EXPECT_FALSE(sheet.written_);

    // The next sheet is a new job, which may succeed.
    StandInCommand working("lp", kRecordingSpooler);
    EXPECT_EQ(PrintLines(printer, {"again"}), "Sent to the print spooler.");
    EXPECT_EQ(ReadFile(working.path("job1")), "again\r\n");
  }
}

TEST(PrinterSpooler, ASpoolerThatSaysMoreThanAnyBufferHoldsIsHeardToItsEnd) {
  // Far more than a pipe holds, on one line, then more lines: the spooler must be read while it
  // talks, or it never ends; what is shown is the start of its first line.
  const std::string shown(79 - 27, 'q');
  struct Case {
    const char* body;
    std::string said;
  };
  const Case cases[] = {
      {"cat > /dev/null; head -c 300000 /dev/zero | tr '\\0' q; echo; seq 20000; exit 0",
       "Sent to the print spooler: " + shown},
      {"cat > /dev/null; head -c 300000 /dev/zero | tr '\\0' r >&2; echo >&2; seq 20000 >&2; "
       "exit 1",
       "Printing failed: print spooler: " + std::string(79 - 32, 'r')},
      // Two-byte characters over the end of what is kept of the line: none is cut in half.
      {"cat > /dev/null; i=0; while [ $i -lt 200 ]; do printf '\\303\\251'; i=$((i+1)); done; "
       "echo",
       "Sent to the print spooler: " + Repeat("\xc3\xa9", 79 - 27)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.body);
    StandInCommand lp("lp", row.body);
    PosixPrinter printer(kMissingDevice, "lp", 5'000);
    EXPECT_EQ(PrintLines(printer, {"Name :"}), row.said);
  }
}

TEST(PrinterSpooler, TheSpoolersLinesAreKeptUpToTheirBufferAndNoFurther) {
  // A first line of standard output (a job taken) or of standard error (a job refused) one
  // byte under, at and one byte over what is kept of it, then a second line.
  constexpr std::size_t kKept = SpoolerJob::kLineCapacity;
  for (const bool refused : {false, true}) {
    for (const std::size_t length : {kKept - 1, kKept, kKept + 1}) {
      SCOPED_TRACE((refused ? "standard error, " : "standard output, ") + std::to_string(length));
      const std::string line = Repeat("abcdefghij", 17).substr(0, length);
      StandInCommand lp("lp", "cat > /dev/null; printf '%s\\nsecond line\\n' " + line +
                                  (refused ? " >&2; exit 1" : "; exit 0"));
      SpoolerJob job("lp", 5'000);
      ASSERT_GE(job.start(), 0);
      EXPECT_EQ(job.finish(0), !refused);
      EXPECT_EQ(refused ? job.reason() : job.answer(), line.substr(0, kKept));
    }
  }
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

  PosixPrinter printer(kMissingDevice, "lp");
  const std::string line = PrintLines(printer, {"Name :"});

  sigprocmask(SIG_SETMASK, &savedMask, nullptr);
  sigaction(SIGPIPE, &savedPipe, nullptr);
  EXPECT_EQ(line.rfind("Sent to the print spooler", 0), 0u) << line;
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

TEST(PrinterSpooler, TheWaitEndsWithTheSpoolersExitNotWithItsOutput) {
  // What it leaves behind keeps its standard output and error open for half a minute.
  StandInCommand lp("lp",
                    "cat > /dev/null\n"
                    "sleep 30 &\n"
                    "echo $! > \"$here/pid\"\n"
                    "echo 'request id is Q-7'");
  PosixPrinter printer(kMissingDevice, "lp");
  const auto start = SteadyClock::now();
  EXPECT_EQ(PrintLines(printer, {"Name :"}), "Sent to the print spooler: request id is Q-7.");
  EXPECT_LT(SecondsSince(start), 20.0) << "waited for what the spooler started";
  const int pid = std::atoi(ReadFile(lp.path("pid")).c_str());
  if (pid > 0) kill(pid, SIGKILL);
}

TEST(PrinterSpooler, ASpoolerThatNeverAnswersIsWithdrawn) {
  // It reads nothing and never ends, even when asked to.
  StandInCommand lp("lp", "trap '' TERM; echo $$ > \"$here/pid\"; exec sleep 1000");
  PosixPrinter printer(kMissingDevice, "lp", 300);
  EXPECT_EQ(PrintLines(printer, {"Name :"}),
            "Printing failed: print spooler: lp did not finish within 300 ms.");
  EXPECT_TRUE(ProcessGone(lp.path("pid"))) << "the job is withdrawn";
}

TEST(PrinterSpooler, TimeSpentStoppedDoesNotCountTowardsTheLimit) {
  // The stand-in stops this program for longer than the limit (as Ctrl-Z and a late `fg`
  // would), lets it go on, and then takes the job at once.
  StandInCommand lp("lp", "cat > \"$here/job\"; kill -STOP " + std::to_string(getpid()) +
                              "; sleep 2; kill -CONT " + std::to_string(getpid()) + "; exit 0");
  PosixPrinter printer(kMissingDevice, "lp", 1000);
  const auto start = SteadyClock::now();
  EXPECT_EQ(PrintLines(printer, {"Name :"}), "Sent to the print spooler.");
  EXPECT_GT(SecondsSince(start), 1.5) << "the stand-in did stop this program";
  EXPECT_EQ(ReadFile(lp.path("job")), "Name :\r\n");
}

extern "C" void IgnoreResume(int) {}

TEST(PrinterSpooler, AFloodOfSignalsDoesNotStretchTheLimit) {
  // Every SIGCONT cuts a look of the wait short, as the terminal's resume handler does in
  // the program; SIGWINCH comes too. None of it stops the program, so the limit still holds.
  StandInCommand lp("lp", "echo $$ > \"$here/pid\"; exec sleep 1000");
  struct sigaction resume {};
  resume.sa_handler = IgnoreResume;  // no SA_RESTART: the wait returns at each signal
  sigemptyset(&resume.sa_mask);
  struct sigaction savedResume {};
  sigaction(SIGCONT, &resume, &savedResume);
  const pthread_t waiting = pthread_self();
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    const auto until = SteadyClock::now() + std::chrono::seconds(8);
    for (int i = 0; flooding && SteadyClock::now() < until; ++i) {
      pthread_kill(waiting, i % 2 == 0 ? SIGCONT : SIGWINCH);
    }
  });
  PosixPrinter printer(kMissingDevice, "lp", 1000);
  const auto start = SteadyClock::now();
  const std::string said = PrintLines(printer, {"Name :"});
  const double seconds = SecondsSince(start);
  flooding = false;
  flood.join();
  sigaction(SIGCONT, &savedResume, nullptr);
  EXPECT_EQ(said, "Printing failed: print spooler: lp did not finish within 1 s.");
  EXPECT_LT(seconds, 3.0) << "the limit was stretched";
  EXPECT_TRUE(ProcessGone(lp.path("pid"))) << "the job is withdrawn";
}

TEST_F(PrinterOnDevice, AFileAtItsSizeLimitFailsThePrintInsteadOfEndingTheRun) {
  // The limit of `ulimit -f`: the write past it raises SIGXFSZ, which must fail this print
  // (EFBIG) as a full printer does, not end the run.
  std::ofstream(path_) << std::string(1024, 'x');
  const EndingSignals endingSignals;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit atTheFile = saved;
  atTheFile.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &atTheFile), 0);
  PosixPrinter printer(path_.c_str());
  const std::string said = PrintLines(printer, {"Name :"});
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(said, ScreenLine("Printing failed: printer " + path_ + " not ready (File too large)."));
  EXPECT_EQ(PendingEndingSignal(), 0) << "the run goes on";
  EXPECT_EQ(ReadFile(path_).size(), 1024u);

  // (The same signal sent from outside ends the run: TerminalEndings, on the real program.)
}

TEST(PrinterSpooler, AnEndingSignalWhileWaitingWithdrawsTheJob) {
  // The stand-in closes its standard error, ignores the ending signals and waits for ever;
  // before that it sends the signal to this program (by number: never to whoever inherits it).
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    const EndingSignals endingSignals;
    StandInCommand lp("lp",
                      "exec 2>&-; trap '' TERM INT HUP QUIT; echo $$ > \"$here/pid\"\n"
                      "cat > /dev/null; kill -" +
                          std::to_string(signal) + " " + std::to_string(getpid()) +
                          "; exec sleep 1000");
    PosixPrinter printer(kMissingDevice, "lp");
    const auto start = SteadyClock::now();
    EXPECT_EQ(PrintLines(printer, {"Name :"}),
              "Printing failed: print spooler: Interrupted system call.");
    EXPECT_LT(SecondsSince(start), 5.0);
    EXPECT_EQ(PendingEndingSignal(), signal);
    EXPECT_TRUE(ProcessGone(lp.path("pid"))) << "the job is withdrawn";
  }
}

TEST(PrinterSpooler, AWaitThatFailsIsAFailedPrint) {
  StandInCommand lp("lp", "cat > /dev/null; exit 1");
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved {};
  sigaction(SIGCHLD, &ignore, &saved);
  {
    // Ignored SIGCHLD: the system reaps the child itself and the wait for it fails.
    PosixPrinter printer(kMissingDevice, "lp");
    EXPECT_EQ(PrintLines(printer, {"Name :"}),
              "Printing failed: print spooler: cannot wait for lp: No child processes.");
  }
  {
    // The program's signal set-up gives SIGCHLD its default: the exit status is seen.
    const EndingSignals endingSignals;
    PosixPrinter printer(kMissingDevice, "lp");
    EXPECT_EQ(PrintLines(printer, {"Name :"}),
              "Printing failed: print spooler: lp exited with status 1.");
  }
  struct sigaction after {};
  sigaction(SIGCHLD, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN) << "put back as it was found";
  sigaction(SIGCHLD, &saved, nullptr);
}

TEST(PrinterSpooler, AnOpenShortOfDescriptorsIsNoPrinterNotReady) {
  // Every descriptor up to a low limit is taken: the device cannot be opened, for a reason
  // that says nothing of the printer. Where nothing stands at the device's path, the machine
  // has none, and the spooler is tried; where a device stands there, the print fails with
  // the reason, and the next one tries the device again.
  StandInCommand lp("lp", kRecordingSpooler);  // made first: it needs descriptors
  char pattern[] = "/tmp/dicewright-lp0-XXXXXX";
  const int file = mkstemp(pattern);
  ASSERT_GE(file, 0);
  close(file);
  const std::string device = pattern;
  // The undefined-behaviour sanitizer needs a pipe the first time it checks the type of an
  // object: one print beforehand does that while descriptors are still free.
  PosixPrinter warmUp("/dev/null");
  ASSERT_EQ(PrintLines(warmUp, {"x"}), "");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd; (fd = dup(STDERR_FILENO)) >= 0;) taken.push_back(fd);

  PosixPrinter missing(kMissingDevice, "lp");
  const bool missingUsesSpooler = missing.usesSpooler();
  const std::string missingSaid = PrintLines(missing, {"x"});
  PosixPrinter present(device.c_str(), "lp");
  const std::string presentSaid = PrintLines(present, {"x"});

  for (const int fd : taken) close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(missingUsesSpooler);
  EXPECT_EQ(missingSaid, "Printing failed: print spooler: Too many open files.");
  EXPECT_EQ(PrintLines(missing, {"again"}), "Sent to the print spooler.");
  EXPECT_EQ(ReadFile(lp.path("job1")), "again\r\n");
  EXPECT_EQ(presentSaid, ScreenLine("Printing failed: printer " + device +
                                    " could not be opened (Too many "
                                    "open files)."));
  EXPECT_FALSE(present.usesSpooler());
  EXPECT_EQ(PrintLines(present, {"again"}), "");
  EXPECT_EQ(ReadFile(device), "again\r\n");
  std::remove(device.c_str());
}
