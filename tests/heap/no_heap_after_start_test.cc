// A run of several characters, printed and rejected, must not touch the heap once it has
// started. This binary replaces the global operator new to count allocations, so it is kept
// apart from the other tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "console/exit_code.h"
#include "console/posix/printer.h"
#include "console/way_out.h"
#include "driver/run.h"
#include "measure/counting_allocator.h"
#include "tests/support/test_support.h"

namespace {

// Runs to the end and returns how many allocations the run made; exitCode is the run's exit
// status.
long AllocationsOfARun(ConsoleDevice& device, Printer& printer, Random& random, int& exitCode) {
  WayOut quiet;
  StartCountingAllocations();
  exitCode = RunToExitStatus(device, printer, random, quiet);
  return StopCountingAllocations();
}

}  // namespace

TEST(NoHeapAfterStart, ScriptedRunOfSeveralCharacters) {
  char pattern[] = "/tmp/dicewright-heap-XXXXXX";
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  close(fd);

  FakeConsoleDevice device;
  // Welcome pages; a Human Magic-User rejected twice and printed; an Elf Thief printed; a
  // Human Monk, a Half-Orc Assassin and a Human Ranger; then the end.
  device.type("xx");
  device.type("Merlin\nm\n7\n7\nn\nn\ny\ny\n\n");
  device.type("Slink\nf\n2\n8\ny\ny\ny\n");
  device.type("Kwai\nm\n7\n11\nn\ny\ny\n\n");
  // (a name beyond ASCII, edited: a wide character taken back, a combining mark)
  device.type(
      "Gr\xc3\xbc"
      "b\xe7\x95\x8c\x7f\xcc\x81\n\n6\n4\ny\nn\ny\n");
  device.type("Strider Longname The Third\nm\n7\n5\ny\ny\nn\n");
  PosixPrinter printer(pattern);
  LinearCongruentialRandom random(4242);

  int exitCode = kExitSuccess;
  const long allocations = AllocationsOfARun(device, printer, random, exitCode);
  std::remove(pattern);

  EXPECT_EQ(exitCode, kExitSuccess);
  EXPECT_EQ(device.unread(), 0u);
  EXPECT_EQ(allocations, 0) << "allocations while the run was going";
}

TEST(NoHeapAfterStart, PrintingThroughTheSpooler) {
  StandInCommand lp("lp", "cat > \"$here/jobs\"");
  FakeConsoleDevice device;
  // A Human Magic-User and an Elf Thief, both printed, each a job of its own.
  device.type("xx");
  device.type("Merlin\nm\n7\n7\ny\ny\ny\n");
  device.type("Slink\nf\n2\n8\ny\ny\nn\n");
  PosixPrinter printer("/nonexistent/dicewright/lp0", "lp");
  LinearCongruentialRandom random(4242);
  ASSERT_TRUE(printer.usesSpooler());

  int exitCode = kExitSuccess;
  const long allocations = AllocationsOfARun(device, printer, random, exitCode);

  EXPECT_EQ(exitCode, kExitSuccess);
  EXPECT_EQ(device.output().find("Printing failed"), std::string::npos) << device.output();
  EXPECT_FALSE(ReadFile(lp.path("jobs")).empty());
  EXPECT_EQ(allocations, 0) << "allocations while the run was going";
}
