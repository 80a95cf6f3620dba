#include "driver/run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/column_width.h"
#include "console/exit_code.h"
#include "console/way_out.h"
#include "tests/support/test_support.h"

namespace {

// Two keys for the welcome pages, then a Human Fighter named Bob.
constexpr std::string_view kWelcomeKeys = "xx";
constexpr std::string_view kHumanFighter = "Bob\nm\n7\n3\n";

// A whole run with scripted keys, a seeded generator and a printer that keeps what it gets.
class ScriptedRun : public ::testing::Test {
 protected:
  // Runs to the end; returns 0 or the exit code of the console failure that ended it.
  int run(std::string_view keys) { return RunScripted(device_, printer_, keys); }

  std::string screen() const { return device_.output(); }
  std::string printed() const { return printer_.printed(); }

  FakeConsoleDevice device_;
  FakePrinter printer_;
};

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
    EXPECT_EQ(Count(screen(), "Is this OK (Y/y/N/n)"), static_cast<std::size_t>(rejections[i]) + 1);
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
    printer_ = FakePrinter();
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

TEST_F(ScriptedRun, WhatThePrinterSaysStandsAloneBetweenThePrintAndTheNextQuestion) {
  struct Case {
    const char* note;
    int failAfterLines;  // -1: the print works
    const char* said;
  };
  const Case cases[] = {
      {"a good print that says nothing", -1, ""},
      {"a spooler's answer", -1, "Sent to the print spooler: request id is Q-7 (1 file(s))."},
      {"a failure before the first line", 0, "Printing failed: printer LPT1 not ready."},
      {"a failure half way", 5, "Printing failed: printer LPT1 not ready."},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    device_ = FakeConsoleDevice();
    printer_ = FakePrinter();
    if (row.failAfterLines >= 0) {
      printer_.failAfterLines(row.failAfterLines, row.said);
    } else {
      printer_.sayAfterEachPrint(row.said);
    }
    // Two characters, both printed: the printer is asked again after a failure.
    ASSERT_EQ(run(Keys({kWelcomeKeys, kHumanFighter, "y\n", "y\n", "y\n", kHumanFighter, "y\n",
                        "y\n", "n\n"})),
              kExitSuccess);
    ASSERT_EQ(printer_.sheets().size(), 2u);
    const std::string between = *row.said == '\0' ? "" : std::string(row.said) + "\r\n";
    EXPECT_EQ(
        Count(screen(), "Print this (Y/y/N/n)y\r\n" + between + "Another Character (Y/y/N/n)"), 2u)
        << screen();
    if (row.failAfterLines >= 0) {
      EXPECT_EQ(SplitLines(printer_.sheets()[1]).size(),
                static_cast<std::size_t>(row.failAfterLines));
    }
  }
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

namespace {

// Keeps what the run reported and what the screen held then; its status is the failure's code
// plus 1000, so that a test sees whose status the run ends with.
class RecordingWayOut final : public WayOut {
 public:
  explicit RecordingWayOut(const FakeConsoleDevice& device) : device_(device) {}
  void report(std::string_view line, bool screenMidLine) override {
    lines.emplace_back(line);
    midLine = screenMidLine;
    screenAtReport = device_.output();
  }
  int exitStatus(const ConsoleFailure& failure) override { return failure.exitCode() + 1000; }

  std::vector<std::string> lines;
  bool midLine = false;
  std::string screenAtReport;

 private:
  const FakeConsoleDevice& device_;
};

// A printer that fails in a way the program does not expect.
class ThrowingPrinter final : public Printer {
 public:
  std::string_view print(const SheetWriter&) override { throw std::runtime_error("unexpected"); }
};

// A generator that fails in a way the program does not expect, at its first draw.
class FailingRandom final : public Random {
 public:
  int RandomBelow(int) override { throw std::runtime_error("unexpected"); }
};

// For runs that never print.
class UnusedPrinter final : public Printer {
 public:
  std::string_view print(const SheetWriter&) override {
    ADD_FAILURE() << "nothing was to be printed";
    return {};
  }
};

}  // namespace

TEST(RunToExitStatus, ReportsWhatEndedTheRunOnceWithTheWayOutsStatus) {
  struct Case {
    const char* what;
    std::string keys;
    bool throwingPrinter;
    bool failWrites;
    int status;
    const char* report;           // nullptr: none
    std::optional<bool> midLine;  // how the screen was left, where the case settles it
    bool failingRandom = false;
  };
  const Case cases[] = {
      {"the user ends the run", Keys({kWelcomeKeys, kHumanFighter, "y\n", "n\n", "n\n"}), false,
       false, kExitSuccess, nullptr, std::nullopt},
      {"the input ends at a question", Keys({kWelcomeKeys, kHumanFighter}), false, false,
       1000 + kExitInputEnded, "dicewright: console failure 2: the keyboard input ended", true},
      {"the screen cannot be written", "", false, true, 1000 + kExitOutputFailed,
       "dicewright: console failure 4: writing the screen failed (Broken pipe)", std::nullopt},
      {"an unexpected exception", Keys({kWelcomeKeys, kHumanFighter, "y\n", "y\n"}), true, false,
       kExitInternalError, "dicewright: internal error", false},
      // (the roll's first draw fails, with the line before the sheet still gathered)
      {"an unexpected exception with the screen not flushed", Keys({kWelcomeKeys, kHumanFighter}),
       false, false, kExitInternalError, "dicewright: internal error", false, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakeConsoleDevice device;
    device.type(row.keys);
    if (row.failWrites) device.failWrites(EPIPE);
    FakePrinter paper;
    ThrowingPrinter throwing;
    Printer& printer = row.throwingPrinter ? static_cast<Printer&>(throwing) : paper;
    LinearCongruentialRandom seeded(20261222);
    FailingRandom failing;
    Random& random = row.failingRandom ? static_cast<Random&>(failing) : seeded;
    RecordingWayOut wayOut(device);

    EXPECT_EQ(RunToExitStatus(device, printer, random, wayOut), row.status);
    if (row.report == nullptr) {
      EXPECT_TRUE(wayOut.lines.empty());
      continue;
    }
    EXPECT_EQ(wayOut.lines, std::vector<std::string>{row.report});
    if (row.midLine) {
      EXPECT_EQ(wayOut.midLine, *row.midLine);
    }
    EXPECT_EQ(wayOut.screenAtReport, device.output()) << "the screen is flushed before the report";
  }
}

// A Monk's roll takes 35 draws for the scores, two for height and weight in their middle bands
// and two dice of 4, and no more: the roll after it starts at the 40th draw.
TEST(RunDraws, AMonksRollIsThirtyNineDrawsAndTheRerollStartsRightAfter) {
  std::vector<int> draws;
  std::vector<int> bounds;
  auto roll = [&](int die, int hitDieDraw) {
    for (int i = 0; i < 35; ++i) draws.push_back(die - 1);
    draws.insert(draws.end(), {50, 50, hitDieDraw, hitDieDraw});
    bounds.insert(bounds.end(), 35, 6);
    bounds.insert(bounds.end(), {100, 100, 4, 4});
  };
  roll(3, 3);  // every score 9, raised to the Monk's minimums; dice 4 and 4
  roll(6, 0);  // every score 18, Strength 18 drawing no percentile; dice 1 and 1
  ScriptedRandom random(draws);
  FakeConsoleDevice device;
  device.type("xxAsh\nm\n7\n11\nn\ny\nn\nn\n");
  Console console(device);
  UnusedPrinter printer;
  RunDicewright(console, printer, random);

  EXPECT_EQ(random.bounds(), bounds);
  EXPECT_EQ(random.remaining(), 0u);
  const std::string screen = device.output();
  const std::size_t reroll = screen.find("Is this OK (Y/y/N/n)");
  ASSERT_NE(reroll, std::string::npos);
  const std::string first = screen.substr(0, reroll);
  const std::string second(AfterLastClear(screen));
  EXPECT_NE(first.find("Strength :       15\r\n"), std::string::npos);
  EXPECT_NE(first.find("Constitution :   11       hp bonus :     0\r\n"), std::string::npos);
  EXPECT_NE(first.find("Hit Points :       8 "), std::string::npos);
  EXPECT_NE(second.find("Strength :       18\r\n"), std::string::npos);
  EXPECT_NE(second.find("Constitution :   18       hp bonus :     2\r\n"), std::string::npos);
  // Dice 1 and 1 count 3, and Constitution 18 adds +2 for each of the two dice.
  EXPECT_NE(second.find("Hit Points :       7 "), std::string::npos);
}
