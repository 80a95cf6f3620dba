#include "driver/run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "console/column_width.h"
#include "console/exit_code.h"
#include "console/posix/printer.h"
#include "tests/support/test_support.h"

namespace {

// Two keys for the welcome pages, then a Human Fighter named Bob.
constexpr std::string_view kWelcomeKeys = "xx";
constexpr std::string_view kHumanFighter = "Bob\nm\n7\n3\n";

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// A whole run with scripted keys, a seeded generator and the printer on a given path.
class ScriptedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dicewright-printer-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    printerFile_ = pattern;
  }
  void TearDown() override { std::remove(printerFile_.c_str()); }

  // Runs to the end; returns 0 or the exit code of the console failure that ended it.
  int run(std::string_view keys, const char* printerPath = nullptr,
          const char* spoolerCommand = nullptr) {
    device_.type(keys);
    Console console(device_);
    PrinterChannel printer(printerPath ? printerPath : printerFile_.c_str(), spoolerCommand);
    LinearCongruentialRandom random(20261222);
    try {
      RunDicewright(console, printer, random);
    } catch (const ConsoleFailure& failure) {
      return failure.exitCode();
    }
    return kExitSuccess;
  }

  std::string screen() const { return device_.output(); }
  std::string printed() const { return ReadFile(printerFile_); }

  FakeConsoleDevice device_;
  std::string printerFile_;
};

std::string Keys(std::initializer_list<std::string_view> parts) {
  std::string keys;
  for (std::string_view part : parts) keys += part;
  return keys;
}

}  // namespace

TEST_F(ScriptedRun, EachRerolledSheetReachesTheScreenInOneWrite) {
  // Piped keys, so that nothing is echoed: between two answers the program writes only the
  // line end, the cleared screen, the sheet and the question.
  int writes[2] = {};
  const int rejections[2] = {0, 10};
  for (int i = 0; i < 2; ++i) {
    device_ = FakeConsoleDevice(/*interactive=*/false);
    std::string keys = Keys({kWelcomeKeys, kHumanFighter});
    for (int n = 0; n < rejections[i]; ++n) keys += "n\n";
    ASSERT_EQ(run(keys + "y\nn\nn\n"), kExitSuccess);
    EXPECT_EQ(Count(screen(), "Is this OK (Y/y/N/n)"), rejections[i] + 1u);
    writes[i] = device_.writes();
  }
  EXPECT_EQ(writes[1] - writes[0], rejections[1]);
}

TEST_F(ScriptedRun, OnlyYOrYAcceptsTheCharacter) {
  struct Case {
    const char* answer;
    bool accepts;
  };
  const Case cases[] = {{"Y", true},  {"y", true},  {"yes", true}, {" y", false}, {"", false},
                        {"N", false}, {"n", false}, {"no", false}, {"x", false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("answer '") + row.answer + "'");
    device_ = FakeConsoleDevice();
    // A rejected roll is followed by a second one that is accepted.
    const std::string keys = Keys(
        {kWelcomeKeys, kHumanFighter, row.answer, "\n", row.accepts ? "" : "y\n", "n\n", "n\n"});
    ASSERT_EQ(run(keys), kExitSuccess);
    EXPECT_EQ(Count(screen(), "Is this OK (Y/y/N/n)"), row.accepts ? 1u : 2u);
    EXPECT_EQ(Count(screen(), "How will you name your character"), 1u);
  }
}

TEST_F(ScriptedRun, OnlyYOrYPrints) {
  struct Case {
    const char* answer;
    bool prints;
  };
  const Case cases[] = {{"Y", true},  {"y", true},  {"yes", true}, {" y", false}, {"", false},
                        {"N", false}, {"n", false}, {"no", false}, {"x", false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("answer '") + row.answer + "'");
    device_ = FakeConsoleDevice();
    std::ofstream(printerFile_, std::ios::trunc).close();
    ASSERT_EQ(run(Keys({kWelcomeKeys, kHumanFighter, "y\n", row.answer, "\n", "n\n"})),
              kExitSuccess);
    EXPECT_EQ(!printed().empty(), row.prints);
    EXPECT_EQ(Count(screen(), "Print this (Y/y/N/n)"), 1u) << "never asked twice";
    EXPECT_EQ(Count(screen(), "Another Character (Y/y/N/n)"), 1u);
  }
}

TEST_F(ScriptedRun, OnlyNOrNEndsTheRun) {
  struct Case {
    const char* answer;
    bool ends;
  };
  const Case cases[] = {{"N", true}, {"n", true},  {"no", true}, {" n", false},
                        {"", false}, {"Y", false}, {"y", false}, {"x", false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("answer '") + row.answer + "'");
    device_ = FakeConsoleDevice();
    const std::string second = Keys({kHumanFighter, "y\n", "n\n", "n\n"});
    ASSERT_EQ(run(Keys({kWelcomeKeys, kHumanFighter, "y\n", "n\n", row.answer, "\n",
                        row.ends ? "" : second})),
              kExitSuccess);
    EXPECT_EQ(Count(screen(), "How will you name your character"), row.ends ? 1u : 2u);
    EXPECT_EQ(Count(screen(), "You have entered the Advanced Dungeons & Dragons zone."), 1u)
        << "the welcome pages are shown once per run";
    EXPECT_EQ(device_.unread(), 0u);
  }
}

TEST_F(ScriptedRun, RejectingManyTimesKeepsNameSexRaceAndClass) {
  ASSERT_EQ(run(Keys({kWelcomeKeys, kHumanFighter, "n\n\nx\nN\n \n", "y\n", "n\n", "n\n"})),
            kExitSuccess);
  EXPECT_EQ(Count(screen(), "Is this OK (Y/y/N/n)"), 6u);
  EXPECT_EQ(Count(screen(), "How will you name your character"), 1u);
  EXPECT_EQ(Count(screen(), "Bob, the Male Human Fighter"), 6u) << "every sheet, same character";
}

TEST_F(ScriptedRun, TheLastScreenIsLeftStanding) {
  ASSERT_EQ(run(Keys({kWelcomeKeys, kHumanFighter, "y\n", "n\n", "n\n"})), kExitSuccess);
  const std::vector<std::string> lines = SplitLines(AfterLastClear(screen()));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Thank you for waiting.  Your character is finished :");
  EXPECT_EQ(lines[lines.size() - 3], "Is this OK (Y/y/N/n)y");
  EXPECT_EQ(lines[lines.size() - 2], "Print this (Y/y/N/n)n");
  EXPECT_EQ(lines[lines.size() - 1], "Another Character (Y/y/N/n)n");
}

TEST_F(ScriptedRun, EndOfInputAtAQuestionEndsWithItsCode) {
  EXPECT_EQ(run(Keys({kWelcomeKeys, kHumanFighter})), kExitInputEnded);
  EXPECT_EQ(Count(screen(), "Is this OK (Y/y/N/n)"), 1u) << "no spinning at end of input";
}

TEST_F(ScriptedRun, AFailingPrinterIsReportedAndTheRunGoesOn) {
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

TEST_F(ScriptedRun, WithoutTheDeviceEachPrintedSheetIsOneSpoolerJob) {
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

TEST_F(ScriptedRun, ASpoolerThatRefusesTheJobIsReportedAndTheRunGoesOn) {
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

// The 8-bit CSI (U+009B), raw or encoded, and an ESC sequence typed into the name: what is
// shown and printed is the rest of the name, and no such byte reaches either.
TEST_F(ScriptedRun, ANameNeverCarriesAControlSequenceToScreenOrPaper) {
  ASSERT_EQ(run(Keys({kWelcomeKeys,
                      "B\xc2\x9b"
                      "2J\x9bo\x1b[2Jb\nm\n7\n3\n",
                      "y\ny\nn\n"})),
            kExitSuccess);
  const std::string sheet(AfterLastClear(screen()));
  EXPECT_NE(sheet.find("Name :           B2Job, the Male Human Fighter\r\n"), std::string::npos);
  EXPECT_EQ(printed().rfind("Name :           B2Job, the Male Human Fighter\r\n", 0), 0u);
  for (const std::string& shown : {screen(), printed()}) {
    EXPECT_EQ(shown.find('\x9b'), std::string::npos);
    EXPECT_EQ(Count(shown, "\x1b"), Count(shown, FakeConsoleDevice::kClear) * 2)
        << "no escape but those of clearing the screen";
  }
}

TEST_F(ScriptedRun, ANameOfWideCharactersKeepsTwentyColumnsOnBothSheets) {
  // 20 wide characters would make the name line 95 columns: the name keeps the first ten.
  const std::string wide = "\xe7\x95\x8c";  // 界, two columns
  // The widest words the name line can hold besides the name: Nonsexed Half-Elven Illusionist.
  ASSERT_EQ(run(Keys({kWelcomeKeys, Repeat(wide, 20), "\nx\n4\n6\n", "y\ny\nn\n"})), kExitSuccess);
  const std::string nameLine =
      "Name :           " + Repeat(wide, 10) + ", the Nonsexed Half-Elven Illusionist";
  EXPECT_NE(screen().find(" 'Tis a good name, " + Repeat(wide, 10) + ".\r\n"), std::string::npos);
  const std::string sheet(AfterLastClear(screen()));
  ASSERT_NE(sheet.find(nameLine + "\r\n"), std::string::npos) << sheet;
  ASSERT_EQ(printed().rfind(nameLine + "\r\n", 0), 0u) << printed();
  for (const std::string& shown : {sheet, printed()}) {
    for (const std::string& line : SplitLines(shown)) {
      std::size_t columns = 0;
      for (std::string_view rest = line; !rest.empty();) {
        char32_t character = 0;
        rest.remove_prefix(DecodeUtf8(rest, character));
        columns += static_cast<std::size_t>(ColumnWidth(character));
      }
      EXPECT_LE(columns, 80u) << line;
    }
  }
  // A mix: narrow characters count one column each, and a wide one that would pass the 20th
  // column is left out with all after it.
  device_ = FakeConsoleDevice();
  ASSERT_EQ(run(Keys({kWelcomeKeys, std::string(19, 'a') + wide + "b\nm\n7\n3\n", "y\nn\nn\n"})),
            kExitSuccess);
  EXPECT_NE(screen().find("Name :           " + std::string(19, 'a') + ", the Male Human Fighter"),
            std::string::npos);
}
