// The real program printing: to /dev/lp0, run in a private mount namespace in which /dev/lp0
// is a regular file of the test's, so the sheet's bytes can be read back (needs root and
// unshare); and, on a machine without /dev/lp0, through a real print spooler whose default
// destination is a raw queue sending its jobs to a port on this machine.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The printed sheet of a Human Paladin named Bob: plain lines ended by CR LF, the common
// block's labels in place (the values are rolled) and the Paladin's abilities.
void ExpectPrintedPaladin(const std::string& printed) {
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

// The port of the spooler's default destination when it is a raw queue that sends its jobs
// to this machine (device socket://127.0.0.1:PORT), with the destination's name; 0 otherwise,
// with why in `why`.
int LocalSocketDestination(std::string& name, std::string& why) {
  const ChildOutcome answer = RunChild({"env", "LC_ALL=C", "lpstat", "-d"}, "");
  const std::string prefix = "system default destination: ";
  if (answer.status != 0 || answer.output.rfind(prefix, 0) != 0) {
    why = "the print spooler has no default destination (lpstat -d: " + answer.output +
          answer.errors + ")";
    return 0;
  }
  name = answer.output.substr(prefix.size());
  name.erase(name.find_last_not_of("\n ") + 1);
  const ChildOutcome device = RunChild({"env", "LC_ALL=C", "lpstat", "-v", name.c_str()}, "");
  const std::string uri = "socket://127.0.0.1:";
  const std::size_t at = device.output.find(uri);
  if (device.status != 0 || at == std::string::npos) {
    why = "the default destination " + name + " does not send to socket://127.0.0.1:PORT";
    return 0;
  }
  return std::atoi(device.output.c_str() + at + uri.size());
}

// Everything one connection to 127.0.0.1:port brings, from the first connection made within a
// minute; empty if none comes.
class JobReceiver {
 public:
  explicit JobReceiver(int port) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    listening_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(listener_, 1) == 0;
  }
  ~JobReceiver() { close(listener_); }
  bool listening() const { return listening_; }

  std::string receive() {
    std::string bytes;
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 60'000) != 1) return bytes;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return bytes;
    pollfd reading{connection, POLLIN, 0};
    char buffer[4096];
    while (poll(&reading, 1, 60'000) == 1) {
      const ssize_t got = read(connection, buffer, sizeof buffer);
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(connection);
    return bytes;
  }

 private:
  int listener_ = -1;
  bool listening_ = false;
};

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

  ExpectPrintedPaladin(printed);
}

TEST(RealProgramPrinter, PrintsAPaladinThroughTheSpooler) {
  struct stat lp0 {};
  if (stat("/dev/lp0", &lp0) == 0) GTEST_SKIP() << "this machine has /dev/lp0, which comes first";
  if (RunChild({"env", "LC_ALL=C", "lpstat", "-r"}, "").output != "scheduler is running\n") {
    GTEST_SKIP() << "no print spooler is running here (lpstat -r); CI sets one up";
  }
  std::string destination;
  std::string why;
  const int port = LocalSocketDestination(destination, why);
  if (port <= 0) GTEST_SKIP() << why;

  JobReceiver receiver(port);
  ASSERT_TRUE(receiver.listening()) << "port " << port << " of " << destination << " is taken";
  // Jobs left over from earlier runs would come first.
  RunChild({"cancel", "-a", destination.c_str()}, "");

  const ChildOutcome outcome = RunChild({DICEWRIGHT_BINARY}, "xxBob\nm\n7\n4\ny\ny\nn\n");
  EXPECT_EQ(outcome.status, 0) << outcome.output << outcome.errors;
  EXPECT_EQ(outcome.output.find("Printing failed"), std::string::npos) << outcome.output;
  const std::string printed = receiver.receive();
  ASSERT_FALSE(printed.empty()) << "no job reached " << destination << " within a minute";
  ExpectPrintedPaladin(printed);
}
