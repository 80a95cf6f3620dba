// The real program printing to /dev/lp0: run in a private mount namespace in which /dev/lp0 is
// a regular file of the test's, so the sheet's bytes can be read back. Needs root and unshare.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

// Makes /dev/lp0 the file $1 inside the namespace, then becomes the program $2. Where the
// machine has no /dev/lp0, a fresh /dev is mounted first: nothing is created in the real one.
constexpr const char* kMountScript =
    "set -e\n"
    "if [ ! -e /dev/lp0 ]; then mount -t tmpfs dicewright-dev /dev; : > /dev/lp0; fi\n"
    "mount --bind \"$1\" /dev/lp0\n"
    "exec \"$2\"\n";

bool LineEndsAreCarriageReturnLineFeed(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n";
}

}  // namespace

TEST(RealProgramPrinter, PrintsAPaladinOnLpt1) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount over /dev/lp0 in a private namespace";
  if (RunChild({"unshare", "-m", "--propagation", "private", "true"}, "").status != 0) {
    GTEST_SKIP() << "unshare -m (util-linux) is not available or not permitted here";
  }

  char pattern[] = "/tmp/dicewright-lp0-XXXXXX";
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string paper = pattern;
  struct stat before {};
  const bool lp0Existed = stat("/dev/lp0", &before) == 0;

  // Two keys for the welcome pages; Bob, male, Human (7), Paladin (4); accept, print, end.
  const ChildOutcome outcome =
      RunChild({"unshare", "-m", "--propagation", "private", "sh", "-c", kMountScript,
                "dicewright-printer-test", paper.c_str(), DICEWRIGHT_BINARY},
               "xxBob\nm\n7\n4\ny\ny\nn\n");
  const std::string printed = ReadFile(paper);
  std::remove(paper.c_str());

  EXPECT_EQ(outcome.status, 0) << outcome.output << outcome.errors;
  EXPECT_EQ(outcome.output.find("Printing failed"), std::string::npos) << outcome.output;
  struct stat after {};
  EXPECT_EQ(stat("/dev/lp0", &after) == 0, lp0Existed) << "the namespace's mounts stay inside";

  EXPECT_TRUE(LineEndsAreCarriageReturnLineFeed(printed)) << printed;
  EXPECT_EQ(printed.find('\f'), std::string::npos) << "no page feed";
  const std::vector<std::string> lines = SplitLines(printed);
  ASSERT_EQ(lines.size(), 20u) << printed;
  EXPECT_EQ(lines[0], "Name :           Bob, the Male Human Paladin");
  // The values are rolled; the labels of the common block stand at the start of their lines.
  const char* labels[] = {
      "Strength :       ", "Intelligence :   ", "Wisdom :         ", "Dexterity :      ",
      "Constitution :   ", "Charisma :       ", "Comeliness :     ", "Hit Points :     ",
      "AC w/out Armor : ", "Height :         ", "Weight :         ", "Special Abilities : ",
  };
  for (std::size_t i = 0; i < std::size(labels); ++i) {
    SCOPED_TRACE(labels[i]);
    EXPECT_EQ(lines[i + 1].rfind(labels[i], 0), 0u) << lines[i + 1];
  }
  const char* secondLabels[] = {"   THAC0 :        ", "   Damage Bonus : +",
                                "   AC Bonus/Penalty : ", "   Hp Bonus/Penalty : "};
  for (std::size_t i = 0; i < std::size(secondLabels); ++i) {
    SCOPED_TRACE(secondLabels[i]);
    EXPECT_EQ(lines[i + 2].find(secondLabels[i]), 19u) << "in column 20: " << lines[i + 2];
  }
  EXPECT_EQ(lines[12], "Special Abilities : ");
  const std::vector<std::string> paladin(lines.begin() + 13, lines.end());
  EXPECT_EQ(paladin, (std::vector<std::string>{
                         "   Paladin Abilities : ",
                         "     Lay on hands for 2 hp/level of healing",
                         "     Cure Disease once/week",
                         "     Immune to Disease",
                         "     Detect Evil to 60 feet",
                         "     Save at +2",
                         "     Protection from Evil in a 1\" radius",
                     }));
}
