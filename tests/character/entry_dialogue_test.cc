/*
 * Runs the entry dialogue on a fake console device with scripted keys, then checks the text on the
 * screen and the fields left in the record. RunWith plays one whole dialogue and returns a
 * Dialogue, whose pages() cuts the output at each screen clear. Lines and Greeting build the pages
 * to compare with. A run without going back has three pages: what stood before the first clear,
 * the questions from name to race, and the class menu. Each script ends with a valid class choice,
 * which lets the dialogue return.
 */
#include "character/entry_dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// The range is fixed because the race menu is the same for all; the class prompts are built in the
// tests, since their highest number depends on the race.
constexpr const char* kRacePrompt = " by entering a number (1-7) : ";
constexpr const char* kThankYou = "Thank you.  Now processing relevant data.  Please wait...";

const std::vector<std::string> kRaceMenu = {
    " Pick from the following races : ",
    "   1) Dwarf",
    "   2) Elf",
    "   3) Gnome",
    "   4) Half-Elf",
    "   5) Halfling",
    "   6) Half-Orc",
    "   7) Human",
};

// One whole dialogue over the given keys: the screen pages it cleared to, and the record.
struct Dialogue {
  CharacterRecord record{};
  // Raw device output with the clear sequences still in it.
  std::string screen;
  // Typed keys that the dialogue had not read when it returned.
  std::size_t unread = 0;

  // The lines of each cleared screen, in order; the first is what stood before any clear.
  std::vector<std::vector<std::string>> pages() const {
    // Clears separate the pages, so n clears give n + 1 pages: an output of clear, A, clear, B
    // yields an empty page, A and B.
    std::vector<std::vector<std::string>> result;
    std::string_view rest = screen;
    for (;;) {
      const std::size_t at = rest.find(FakeConsoleDevice::kClear);
      // With no further clear, at is npos and substr takes all that is left, so the last page is
      // stored before the loop returns.
      result.push_back(SplitLines(rest.substr(0, at)));
      if (at == std::string_view::npos) return result;
      rest.remove_prefix(at + FakeConsoleDevice::kClear.size());
    }
  }
};

// Types all keys before the dialogue starts, so the script must already hold an answer to every
// question that will be asked. The record starts as a copy of before, which lets a test see what
// the dialogue left alone.
Dialogue RunWith(std::string_view keys, const CharacterRecord& before = {}) {
  Dialogue dialogue;
  dialogue.record = before;
  FakeConsoleDevice device;
  device.type(keys);
  Console console(device);
  RunEntryDialogue(dialogue.record, console);
  // Flushed before the output is read, so that text the console still holds is part of it.
  console.flush();
  dialogue.screen = device.output();
  dialogue.unread = device.unread();
  return dialogue;
}

// Joins groups of lines into one flat list, so that an expected page can mix a shared block such
// as kRaceMenu with lines of its own.
std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& part : parts)
    lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// The first five lines of the page, with both answers as the screen echoes them. The sex prompt
// ends without a blank, so an answer of "m" reads "(M/F)m".
std::vector<std::string> Greeting(const std::string& typedName, const std::string& keptName,
                                  const std::string& typedSex) {
  return {"Welcome to the Dicewright", "This program is at your service.  First, ",
          "How will you name your character : " + typedName, " 'Tis a good name, " + keptName + ".",
          " Is it a male or female name (M/F)" + typedSex};
}

}  // namespace

TEST(EntryDialogue, HumanFighterEndToEnd) {
  // Fields outside the dialogue's four get values other than zero, so that a reset or an overwrite
  // shows at the end.
  CharacterRecord before{};
  before.strength = 17;
  before.weight = 140;
  before.tail.thiefSkills.climbWalls = 88;
  const Dialogue dialogue = RunWith("Bob\nm\n7\n3\n", before);

  ASSERT_EQ(dialogue.screen.substr(0, FakeConsoleDevice::kClear.size()), FakeConsoleDevice::kClear)
      << "the dialogue starts on a cleared screen";
  const auto pages = dialogue.pages();
  // Two clears make three pages. ASSERT leaves the test on a mismatch, because the indexes below
  // would run past the end.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], std::vector<std::string>{});
  EXPECT_EQ(pages[1],
            Lines({Greeting("Bob", "Bob", "m"), kRaceMenu, {std::string(kRacePrompt) + "7"}}));
  EXPECT_EQ(pages[2],
            Lines({{"Now, Pick a class from the following valid classes :", "Bob, the Human",
                    " 0) go back", "   1) Cleric", "   2) Druid", "   3) Fighter", "   4) Paladin",
                    "   5) Ranger", "   6) Barbarian", "   7) Magic-User", "   8) Illusionist",
                    "   9) Thief", "  10) Assassin", "  11) Monk", "  12) Cavalier",
                    " by entering a number (1-12) : 3", kThankYou}}));
  // SplitLines compares lines, not their ends, so the line end after the thanks is checked on the
  // raw output.
  EXPECT_EQ(dialogue.screen.substr(dialogue.screen.size() - 2), "\r\n");
  EXPECT_EQ(dialogue.unread, 0u);

  EXPECT_EQ(dialogue.record.name, "Bob");
  EXPECT_EQ(dialogue.record.sex, "Male");
  EXPECT_EQ(dialogue.record.race, Race::Human);
  EXPECT_EQ(dialogue.record.characterClass, CharacterClass::Fighter);
  EXPECT_EQ(dialogue.record.strength, 17) << "the dialogue writes its four fields only";
  EXPECT_EQ(dialogue.record.weight, 140);
  EXPECT_EQ(dialogue.record.tail.thiefSkills.climbWalls, 88);
}

// Plays a fresh dialogue for every entry of every race's menu, 43 in all, and checks both the menu
// shown and the class stored for the number typed.
TEST(EntryDialogue, EveryRaceGetsItsOwnClassMenu) {
  struct Case {
    int menuNumber;
    Race race;
    std::vector<std::string> menu;  // heading, go back and entry lines for the name "Al"
    std::vector<CharacterClass> classes;
  };
  using C = CharacterClass;
  // Each race numbers its classes from 1 without gaps, so one number means different classes: 3 is
  // Paladin for a Dwarf but Fighter for an Elf. The entries in menu and classes must stay in the
  // same order, as the number typed is used to look up the expected class.
  const Case cases[] = {
      {1,
       Race::Dwarf,
       {"Al, the Dwarf", " 0) go back", "   1) Cleric", "   2) Fighter", "   3) Paladin",
        "   4) Thief"},
       {C::Cleric, C::Fighter, C::Paladin, C::Thief}},
      {2,
       Race::Elf,
       {"Al, the elf", " 0) go back", "   1) Cleric", "   2) Druid", "   3) Fighter",
        "   4) Paladin", "   5) Ranger", "   6) Magic-User", "   7) Illusionist", "   8) Thief",
        "   9) Assassin", "  10) Cavalier"},
       {C::Cleric, C::Druid, C::Fighter, C::Paladin, C::Ranger, C::MagicUser, C::Illusionist,
        C::Thief, C::Assassin, C::Cavalier}},
      {3,
       Race::Gnome,
       {"Al, the Gnome", " 0) go back", "   1) Cleric", "   2) Thief"},
       {C::Cleric, C::Thief}},
      {4,
       Race::HalfElf,
       {"Al, the Half-Elf", " 0) go back", "   1) Cleric", "   2) Druid", "   3) Fighter",
        "   4) Ranger", "   5) Magic-User", "   6) Illusionist", "   7) Thief", "   8) Assassin",
        "   9) Cavalier"},
       {C::Cleric, C::Druid, C::Fighter, C::Ranger, C::MagicUser, C::Illusionist, C::Thief,
        C::Assassin, C::Cavalier}},
      {5,
       Race::Halfling,
       {"Al, the Halfling", " 0) go back", "   1) Fighter", "   2) Thief"},
       {C::Fighter, C::Thief}},
      {6,
       Race::HalfOrc,
       {"Al, the Half-Orc", " 0) go back", "   1) Cleric", "   2) Fighter", "   3) Thief",
        "   4) Assassin"},
       {C::Cleric, C::Fighter, C::Thief, C::Assassin}},
      {7,
       Race::Human,
       {"Al, the Human", " 0) go back", "   1) Cleric", "   2) Druid", "   3) Fighter",
        "   4) Paladin", "   5) Ranger", "   6) Barbarian", "   7) Magic-User", "   8) Illusionist",
        "   9) Thief", "  10) Assassin", "  11) Monk", "  12) Cavalier"},
       {C::Cleric, C::Druid, C::Fighter, C::Paladin, C::Ranger, C::Barbarian, C::MagicUser,
        C::Illusionist, C::Thief, C::Assassin, C::Monk, C::Cavalier}},
  };
  for (const Case& row : cases) {
    for (std::size_t entry = 1; entry <= row.classes.size(); ++entry) {
      SCOPED_TRACE("race " + std::to_string(row.menuNumber) + ", class " + std::to_string(entry));
      const Dialogue dialogue =
          RunWith("Al\nf\n" + std::to_string(row.menuNumber) + "\n" + std::to_string(entry) + "\n");
      // The upper end of the range is the number of classes, so a Gnome is asked for 1-2 and a
      // Human for 1-12.
      const std::string prompt =
          " by entering a number (1-" + std::to_string(row.classes.size()) + ") : ";
      ASSERT_EQ(dialogue.pages().size(), 3u);
      EXPECT_EQ(dialogue.pages()[2],
                Lines({{"Now, Pick a class from the following valid classes :"},
                       row.menu,
                       {prompt + std::to_string(entry), kThankYou}}));
      EXPECT_EQ(dialogue.record.race, row.race);
      // Entries count from 1 and the vector from 0: for a Half-Elf, entry 4 is classes[3], the
      // Ranger.
      EXPECT_EQ(dialogue.record.characterClass, row.classes[entry - 1]);
    }
  }
}

TEST(EntryDialogue, ANumberOutsideTheRaceMenuRepeatsOnlyThePrompt) {
  struct Case {
    const char* note;
    std::vector<std::string> wrong;  // lines typed before the 7
  };
  // "5abc" begins with a valid number and must still be refused, so the whole word has to be a
  // number. "3 abc" is accepted in a later test, because a blank ends the word there.
  const Case cases[] = {
      {"0", {"0"}},
      {"8", {"8"}},
      {"negative", {"-1"}},
      {"not a number", {"abc"}},
      {"digits with letters", {"5abc"}},
      {"beyond 16 bits", {"99999"}},
      {"a sign alone", {"+"}},
      {"twice wrong", {"9", "-7"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    std::string keys = "Al\nm\n";
    std::vector<std::string> ending = {"   7) Human"};
    // Keys and expected lines grow together. For "9" and "-7" the race answers are 9, -7 and 7,
    // and ending holds the last menu line followed by three prompts, each with its answer.
    for (const std::string& wrong : row.wrong) {
      keys += wrong + "\n";
      ending.push_back(kRacePrompt + wrong);
    }
    ending.push_back(std::string(kRacePrompt) + "7");
    const Dialogue dialogue = RunWith(keys + "7\n1\n");
    const auto pages = dialogue.pages();
    ASSERT_EQ(pages.size(), 3u) << "no message, no new screen";
    EXPECT_EQ(pages[1],
              Lines({Greeting("Al", "Al", "m"),
                     std::vector<std::string>(kRaceMenu.begin(), kRaceMenu.end() - 1), ending}))
        << "the menu is shown once, then only the prompt";
    EXPECT_EQ(dialogue.record.race, Race::Human);
  }
}

TEST(EntryDialogue, ANumberOutsideTheClassMenuRepeatsOnlyThePrompt) {
  struct Case {
    const char* note;
    int race;
    std::string wrong;
    int highest;
    std::string lastEntry;  // the menu's last line
    CharacterClass first;   // what 1 then chooses
  };
  // Every race has a row with the number just past its own menu, such as 3 for a Gnome and 13 for
  // a Human. The 3 and the 5 are valid for a Human, so the limit must follow the race. 0 is not a
  // wrong answer here, since it goes back.
  const Case cases[] = {
      {"Human 13", 7, "13", 12, "  12) Cavalier", CharacterClass::Cleric},
      {"negative", 7, "-1", 12, "  12) Cavalier", CharacterClass::Cleric},
      {"not a number", 7, "x1", 12, "  12) Cavalier", CharacterClass::Cleric},
      {"beyond 16 bits", 7, "40000", 12, "  12) Cavalier", CharacterClass::Cleric},
      {"Gnome 3", 3, "3", 2, "   2) Thief", CharacterClass::Cleric},
      {"Halfling 3", 5, "3", 2, "   2) Thief", CharacterClass::Fighter},
      {"Dwarf 5", 1, "5", 4, "   4) Thief", CharacterClass::Cleric},
      {"Elf 11", 2, "11", 10, "  10) Cavalier", CharacterClass::Cleric},
      {"Half-Elf 10", 4, "10", 9, "   9) Cavalier", CharacterClass::Cleric},
      {"Half-Orc 5", 6, "5", 4, "   4) Assassin", CharacterClass::Cleric},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    const Dialogue dialogue =
        RunWith("Al\nm\n" + std::to_string(row.race) + "\n" + row.wrong + "\n1\n");
    const auto pages = dialogue.pages();
    ASSERT_EQ(pages.size(), 3u) << "no message, no new screen, no going back";
    const std::vector<std::string>& page = pages[2];
    // Guards the end() - 4 below, which needs at least four lines on the page.
    ASSERT_GE(page.size(), 5u);
    const std::string prompt = " by entering a number (1-" + std::to_string(row.highest) + ") : ";
    // The last four lines must follow each other directly, so a message or a second menu between
    // the two prompts would fail here.
    EXPECT_EQ(
        std::vector<std::string>(page.end() - 4, page.end()),
        (std::vector<std::string>{row.lastEntry, prompt + row.wrong, prompt + "1", kThankYou}));
    EXPECT_EQ(std::count(page.begin(), page.end(), " 0) go back"), 1);
    EXPECT_EQ(dialogue.record.characterClass, row.first);
  }
}

// An empty or blank line is not a wrong number: the prompt is not repeated and the next line is
// simply read. At the race prompt Enter, two blanks and "3 abc" give 3, the Gnome; at the class
// prompt Enter and "2 or 1" give 2, the Thief.
TEST(EntryDialogue, EnterAloneKeepsWaitingAndWordsAfterTheNumberAreDropped) {
  const Dialogue dialogue = RunWith("Al\nm\n\n  \n3 abc\n\n2 or 1\n");
  const auto pages = dialogue.pages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1], Lines({Greeting("Al", "Al", "m"), kRaceMenu, {kRacePrompt, "  ", "3 abc"}}));
  EXPECT_EQ(pages[2], Lines({{"Now, Pick a class from the following valid classes :",
                              "Al, the Gnome", " 0) go back", "   1) Cleric", "   2) Thief",
                              " by entering a number (1-2) : ", "2 or 1", kThankYou}}));
  EXPECT_EQ(dialogue.record.race, Race::Gnome);
  EXPECT_EQ(dialogue.record.characterClass, CharacterClass::Thief);
  EXPECT_EQ(dialogue.unread, 0u);
}

TEST(EntryDialogue, GoBackAsksForTheNameAgainOnAClearedScreen) {
  // Each race has its own class menu, so 0 is tried in all seven. The second round answers with
  // another name and sex, so that anything kept from the first would show.
  for (int race = 1; race <= 7; ++race) {
    SCOPED_TRACE("race " + std::to_string(race));
    const Dialogue dialogue = RunWith("Bob\nm\n" + std::to_string(race) + "\n0\nAnn\nf\n2\n7\n");
    const auto pages = dialogue.pages();
    // Going back adds two pages to the usual three: the questions again and the second class menu.
    ASSERT_EQ(pages.size(), 5u);
    // Only the end of the line is compared, as the highest number in the prompt changes with the
    // race.
    EXPECT_EQ(pages[2].back().substr(pages[2].back().size() - 4), " : 0");
    EXPECT_EQ(pages[3],
              Lines({Greeting("Ann", "Ann", "f"), kRaceMenu, {std::string(kRacePrompt) + "2"}}))
        << "greeting, name, sex and race all asked anew";
    EXPECT_EQ(pages[4][1], "Ann, the elf");
    EXPECT_EQ(dialogue.record.name, "Ann");
    EXPECT_EQ(dialogue.record.sex, "Female");
    EXPECT_EQ(dialogue.record.race, Race::Elf);
    EXPECT_EQ(dialogue.record.characterClass, CharacterClass::Illusionist);
  }
}

// The limit counts characters, not bytes: 25 two-byte letters are 50 bytes typed, and 20 of them,
// 40 bytes, are kept. A limit of 20 bytes would keep only ten.
TEST(EntryDialogue, NameIsKeptAsTypedUpToTwentyCharacters) {
  struct Case {
    const char* note;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {"25 characters cut to 20", "Abcdefghijklmnopqrstuvwxy", "Abcdefghijklmnopqrst"},
      {"exactly 20", "Abcdefghijklmnopqrst", "Abcdefghijklmnopqrst"},
      {"blanks and case kept", "  sir BOB  the  Bold", "  sir BOB  the  Bold"},
      {"empty", "", ""},
      {"25 \"\xc3\xa9\" cut to 20, 40 bytes", Repeat("\xc3\xa9", 25), Repeat("\xc3\xa9", 20)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    // What is typed past the twentieth character must not run into the next question: the sex
    // answer checked below is still "m".
    const Dialogue dialogue = RunWith(row.typed + "\nm\n7\n1\n");
    const auto pages = dialogue.pages();
    ASSERT_EQ(pages.size(), 3u);
    // The echo stops where the name does.
    EXPECT_EQ(std::vector<std::string>(pages[1].begin(), pages[1].begin() + 5),
              Greeting(row.kept, row.kept, "m"));
    EXPECT_EQ(pages[2][1], row.kept + ", the Human");
    EXPECT_EQ(dialogue.record.name, row.kept);
  }
}

TEST(EntryDialogue, SexIsMaleFemaleOrNonsexedAndAskedOnce) {
  struct Case {
    std::string typed;
    std::string sex;
  };
  // Only the first character counts, in either case. "Female" is therefore taken by its F, while "
  // m" starts with a blank and becomes Nonsexed although an m follows.
  const Case cases[] = {
      {"M", "Male"},     {"m", "Male"},        {"male", "Male"},  {"F", "Female"},
      {"f", "Female"},   {"Female", "Female"}, {"", "Nonsexed"},  {" m", "Nonsexed"},
      {"x", "Nonsexed"}, {"N", "Nonsexed"},    {"?", "Nonsexed"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE("answer '" + row.typed + "'");
    const Dialogue dialogue = RunWith("Al\n" + row.typed + "\n7\n1\n");
    const auto pages = dialogue.pages();
    ASSERT_EQ(pages.size(), 3u);
    // The answer keeps one character, and the echo shows no more.
    EXPECT_EQ(pages[1][4], " Is it a male or female name (M/F)" + row.typed.substr(0, 1));
    // The race menu's heading stands directly below the question, so even an answer that is
    // neither M nor F moves on.
    EXPECT_EQ(pages[1][5], kRaceMenu[0]) << "the question is not repeated";
    EXPECT_EQ(dialogue.record.sex, row.sex);
  }
}
