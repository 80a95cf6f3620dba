// The real program printing, each time in a private mount namespace that has the /dev/lp0 of
// the test's choosing (needs root and unshare where the machine has a /dev/lp0): to /dev/lp0,
// there a regular file of the test's, so that the sheet's bytes can be read back; and, with
// no /dev/lp0, through a real print spooler, to a raw queue of the test's own that sends its
// jobs to a free port on this machine.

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

// A raw queue of the test's own in the running print spooler, which sends its jobs to a port
// of this machine; removed, with any job left in it, when the test ends. The machine's default
// destination is not touched: the program is pointed at the queue through LPDEST, which lp
// reads.
class OwnQueue {
 public:
  explicit OwnQueue(int port) : name_("dicewright-test-" + std::to_string(getpid())) {
    const std::string device = "socket://127.0.0.1:" + std::to_string(port);
    const ChildOutcome made = RunChild({"lpadmin", "-p", name_.c_str(), "-E", "-v", device.c_str(),
                                        "-m", "raw", "-o", "printer-error-policy=abort-job"},
                                       "");
    made_ = made.status == 0;
    if (!made_) why_ = "lpadmin could not add a queue: " + made.output + made.errors;
  }
  ~OwnQueue() {
    if (made_) RunChild({"lpadmin", "-x", name_.c_str()}, "");
  }
  OwnQueue(const OwnQueue&) = delete;
  OwnQueue& operator=(const OwnQueue&) = delete;

  bool made() const { return made_; }
  const std::string& why() const { return why_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  bool made_ = false;
  std::string why_;
};

// Everything one connection to 127.0.0.1:port brings, from the first connection made within
// half a minute; empty if none comes.
class JobReceiver {
 public:
  // Listens on a free port of 127.0.0.1, which the system picks, so that copies of the suite
  // run at once never meet.
  JobReceiver() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    listening_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(listener_, 1) == 0 &&
                 getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    port_ = listening_ ? ntohs(address.sin_port) : 0;
  }
  ~JobReceiver() { close(listener_); }
  bool listening() const { return listening_; }
  int port() const { return port_; }

  std::string receive() {
    std::string bytes;
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 30'000) != 1) return bytes;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return bytes;
    pollfd reading{connection, POLLIN, 0};
    char buffer[4096];
    while (poll(&reading, 1, 30'000) == 1) {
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
  int port_ = 0;
};

}  // namespace

TEST(RealProgramPrinter, PrintsAPaladinOnLpt1) {
  char pattern[] = "/tmp/dicewright-lp0-XXXXXX";
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string paper = pattern;
  if (!PrivateDevicesAvailable(paper.c_str())) {
    std::remove(paper.c_str());
    GTEST_SKIP() << "needs root and unshare -m to bind a file at /dev/lp0 in a namespace";
  }
  struct stat before {};
  const bool lp0Existed = stat("/dev/lp0", &before) == 0;

  // Two keys for the welcome pages; Bob, male, Human (7), Paladin (4); accept, print, end.
  const ChildOutcome outcome =
      RunWithPrinterAt(paper.c_str(), {DICEWRIGHT_BINARY}, "xxBob\nm\n7\n4\ny\ny\nn\n");
  const std::string printed = ReadFile(paper);
  std::remove(paper.c_str());

  EXPECT_EQ(outcome.status, 0) << outcome.output << outcome.errors;
  EXPECT_EQ(outcome.output.find("Printing failed"), std::string::npos) << outcome.output;
  struct stat after {};
  EXPECT_EQ(stat("/dev/lp0", &after) == 0, lp0Existed) << "the namespace's mounts stay inside";

  ExpectPrintedPaladin(printed);
}

TEST(RealProgramPrinter, PrintsAPaladinThroughTheSpooler) {
  if (!PrivateDevicesAvailable(nullptr)) GTEST_SKIP() << "/dev/lp0 cannot be hidden here";
  if (RunChild({"env", "LC_ALL=C", "lpstat", "-r"}, "").output != "scheduler is running\n") {
    GTEST_SKIP() << "no print spooler is running here (lpstat -r); CI starts one";
  }
  JobReceiver receiver;
  ASSERT_TRUE(receiver.listening()) << "no free port on 127.0.0.1";
  OwnQueue queue(receiver.port());
  if (!queue.made()) GTEST_SKIP() << queue.why();

  const std::string destination = "LPDEST=" + queue.name();
  const ChildOutcome outcome = RunWithPrinterAt(
      nullptr, {"env", destination.c_str(), DICEWRIGHT_BINARY}, "xxBob\nm\n7\n4\ny\ny\nn\n");
  EXPECT_EQ(outcome.status, 0) << outcome.output << outcome.errors;
  ASSERT_EQ(outcome.output.find("Printing failed"), std::string::npos) << outcome.output;
  const std::string printed = receiver.receive();
  ASSERT_FALSE(printed.empty()) << "no job reached " << queue.name() << " within half a minute";
  ExpectPrintedPaladin(printed);
}
