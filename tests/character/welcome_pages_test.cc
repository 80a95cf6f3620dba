#include "character/welcome_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/system_notes.h"
#include "tests/support/test_support.h"

namespace {

const std::vector<std::string> kPageOne = {
    "Welcome.",
    "You have entered the Advanced Dungeons & Dragons zone.",
    "Please embrace your keyboards and prepare for adventure.",
    "This program will do almost everything you need to begin with a first",
    "  level, first edition AD&D character.",
    "It will ask for a character name, race and class.",
    "It will then go into action, supplying you with ",
    "  ability scores, hit points, armor class (w/out armor), heigh and weight,",
    "  THAC0, spells in a Magic-user or Illusionist's spellbook, Thieving",
    "  abilities, Cleric's and Druid's number of first level spells/day,",
    "  even Paladin's, Ranger's, and Barbarian's special abilities.",
    "Only one change is made from the AD&D official rules.",
    "That is the use of spell points for the Magic-User and",
    "  Illusionist.  These start at 4 for first level, and are",
    "  raised by high Intelligence.",
    "-----Press any key to Continue-----",
};

// Shows the pages with the given keys queued; the device keeps what was not read.
void ShowWith(FakeConsoleDevice& device, std::string_view keys) {
  device.type(keys);
  Console console(device);
  ShowWelcomePages(console);
}

// Stands in for the terminal and notes how much of the screen stood at each key read, so a
// test can see when the pages wait.
class WatchedDevice final : public ConsoleDevice {
 public:
  explicit WatchedDevice(FakeConsoleDevice& inner) : inner_(inner) {}
  IoResult readByte(int timeoutMs, unsigned char& byte) override {
    const std::size_t shown = inner_.output().size();
    if (shownAtReads.empty() || shownAtReads.back() != shown) shownAtReads.push_back(shown);
    return inner_.readByte(timeoutMs, byte);
  }
  IoResult write(std::string_view bytes) override { return inner_.write(bytes); }
  bool isInteractive() const override { return inner_.isInteractive(); }
  bool isSmart() const override { return inner_.isSmart(); }

  std::vector<std::size_t> shownAtReads;

 private:
  FakeConsoleDevice& inner_;
};

}  // namespace

TEST(WelcomePages, PageOneIsWrittenExactlyOnAClearedScreen) {
  FakeConsoleDevice device;
  ShowWith(device, "ab");
  const std::string& screen = device.output();
  const std::string pageOne = std::string(FakeConsoleDevice::kClear) + JoinLines(kPageOne);
  ASSERT_EQ(screen.substr(0, pageOne.size()), pageOne);
  EXPECT_EQ(screen.substr(pageOne.size(), FakeConsoleDevice::kClear.size()),
            FakeConsoleDevice::kClear)
      << "page two begins on a cleared screen";
}

TEST(WelcomePages, PageTwoHasTwoEmptyLinesFourteenNotesAndItsClosingLine) {
  FakeConsoleDevice device;
  ShowWith(device, "ab");
  const std::string_view pageTwo = AfterLastClear(device.output());
  ASSERT_EQ(pageTwo.substr(pageTwo.size() - 2), "\r\n") << "the cursor ends on a fresh line";
  const std::vector<std::string> lines = SplitLines(pageTwo);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  std::string notes;
  for (std::size_t i = 2; i < 16; ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_FALSE(lines[i].empty());
    EXPECT_LE(lines[i].size(), 79u);
    for (char c : lines[i]) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "plain printable text";
    notes += lines[i] + "\n";
  }
  EXPECT_EQ(lines[16], "-----Press any key to continue-----");

  // What the notes must say, and what they must no longer say: the licence and its rights,
  // where a sheet goes, and where to read more, which is installed with the program.
  for (const char* words : {"Copyright (c) 2026 the Dicewright developers", "MIT licence",
                            "use, copy, change and share", "no warranty"}) {
    EXPECT_NE(notes.find(words), std::string::npos) << words << " in:\n" << notes;
  }
  // Where a sheet goes and where to read more, in this system's words, in their places.
  EXPECT_EQ(lines[9], WherePrintedSheetsGo()[0]);
  EXPECT_EQ(lines[10], WherePrintedSheetsGo()[1]);
  EXPECT_EQ(lines[12], WhereToReadMore()[0]);
  EXPECT_EQ(lines[13], WhereToReadMore()[1]);
#if defined(_WIN32)
  // The Windows package holds the README, as README.txt beside the program.
  for (const char* words : {"LPT1", "print spooler", "README.txt", "dicewright --help"}) {
    EXPECT_NE(notes.find(words), std::string::npos) << words << " in:\n" << notes;
  }
#else
#if !defined(__EMSCRIPTEN__)
  for (const char* words : {"/dev/lp0", "print spooler", "man 6 dicewright", "dicewright --help"}) {
    EXPECT_NE(notes.find(words), std::string::npos) << words << " in:\n" << notes;
  }
#endif
  EXPECT_EQ(notes.find("README"), std::string::npos) << "the README is not installed";
#endif
}

TEST(WelcomePages, EachPageWaitsForAKeyOnlyOnceItsClosingLineStands) {
  FakeConsoleDevice inner;
  inner.type("ab");
  WatchedDevice device(inner);
  Console console(device);
  ShowWelcomePages(console);
  const std::string& screen = inner.output();
  ASSERT_EQ(device.shownAtReads.size(), 2u) << "one key per page";
  EXPECT_EQ(device.shownAtReads[0], screen.find(FakeConsoleDevice::kClear, 1))
      << "the first key is read when page one is complete";
  EXPECT_EQ(device.shownAtReads[1], screen.size()) << "and the second when page two is";
  EXPECT_EQ(inner.unread(), 0u);
}

TEST(WelcomePages, AnyKeyTurnsOnePageUnechoedAndNothingOfItReachesTheNextQuestion) {
  struct Case {
    const char* note;
    std::string keys;  // for both pages
  };
  const Case cases[] = {
      {"letters", "xy"},
      {"digits", "12"},
      {"enter as line feed", "\n\n"},
      {"enter as carriage return and line feed", "\r\n\r\n"},
      {"blank and tab", " \t"},
      {"arrow keys", "\x1b[A\x1b[B"},
      {"function key and letter", "\x1b[15~q"},
  };
  FakeConsoleDevice reference;
  ShowWith(reference, "ab");
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    FakeConsoleDevice device;
    device.type(row.keys).type("Bob\n");
    Console console(device);
    ShowWelcomePages(console);
    EXPECT_EQ(device.output(), reference.output()) << "no key is echoed";
    BoundedText<20> name;
    console.readLine(name);
    EXPECT_EQ(name, "Bob");
  }
}

TEST(WelcomePages, LoneEscapeTurnsAPage) {
  FakeConsoleDevice device;
  device.type("\x1b").pause().type("\x1b").pause().type("Bob\n");
  Console console(device);
  ShowWelcomePages(console);
  EXPECT_EQ(SplitLines(AfterLastClear(device.output())).back(),
            "-----Press any key to continue-----");
  BoundedText<20> name;
  console.readLine(name);
  EXPECT_EQ(name, "Bob");
}

// Each key sent twice, then a name: a sequence that is one key turns one page each time, and
// the name question gets all of "Bob"; whatever of a key were left over would reach the name.
TEST(WelcomePages, EachKeyTurnsOnePageOnATerminalAndPiped) {
  struct Case {
    const char* note;
    std::string key;
    int terminalKeys;  // the keys the sequence is on a terminal ...
    std::string terminalName;
    int pipedKeys;  // ... and piped
    std::string pipedName;
  };
  const Case cases[] = {
      {"\xc3\xa9 (two bytes)", "\xc3\xa9", 1, "Bob", 1, "Bob"},
      {"\xe2\x82\xac (three bytes)", "\xe2\x82\xac", 1, "Bob", 1, "Bob"},
      {"a four-byte character", "\xf0\x9f\x8e\xb2", 1, "Bob", 1, "Bob"},
      // Piped, Escape is a byte of its own (a control character, dropped from the name).
      {"Alt-x: Escape and x at once", "\x1bx", 1, "Bob", 2, "xBob"},
      {"an arrow", "\x1b[A", 1, "Bob", 3, "A[ABob"},
      {"a character cut short", "\xe2\x82", 1, "Bob", 1, "Bob"},
      {"a stray continuation byte", "\x80", 1, "Bob", 1, "Bob"},
      // No character starts with ED A0: a lead byte cut short, then two stray bytes.
      {"a surrogate", "\xed\xa0\x80", 3, "Bob", 3, "Bob"},
  };
  for (const Case& row : cases) {
    for (const bool interactive : {true, false}) {
      SCOPED_TRACE(std::string(row.note) + (interactive ? ", terminal" : ", piped"));
      FakeConsoleDevice keys(interactive);
      keys.type(row.key);
      Console counting(keys);
      int count = 0;
      for (; keys.unread() > 0; ++count) counting.waitForKey();
      EXPECT_EQ(count, interactive ? row.terminalKeys : row.pipedKeys);

      FakeConsoleDevice device(interactive);
      device.type(row.key + row.key + "Bob\n");
      Console console(device);
      ShowWelcomePages(console);
      EXPECT_EQ(SplitLines(AfterLastClear(device.output())).back(),
                "-----Press any key to continue-----");
      BoundedText<20> name;
      console.readLine(name);
      EXPECT_EQ(name, interactive ? row.terminalName : row.pipedName);
    }
  }
}

TEST(WelcomePages, LoneEscapeOrACharacterCutShortByAPauseIsOneKey) {
  struct Case {
    const char* note;
    std::string key;
  };
  const Case cases[] = {{"lone Escape", "\x1b"}, {"\xe2\x82\xac cut short", "\xe2\x82"}};
  for (const Case& row : cases) {
    for (const bool interactive : {true, false}) {
      SCOPED_TRACE(std::string(row.note) + (interactive ? ", terminal" : ", piped"));
      FakeConsoleDevice device(interactive);
      device.type(row.key).pause().type(row.key).pause().type("Bob\n");
      Console console(device);
      ShowWelcomePages(console);
      BoundedText<20> name;
      console.readLine(name);
      EXPECT_EQ(name, "Bob");
    }
  }
}
