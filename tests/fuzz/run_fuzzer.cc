// Feeds arbitrary bytes as keyboard input to a whole run (welcome pages, dialogue, rolls,
// questions, printing) until the input ends, and checks every sheet the screen shows against
// the rules: scores and class minimums, armour class, hit points, spellbook, percentages.
// The first input byte picks terminal or piped keyboard; the next four seed the generator.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/exit_code.h"
#include "console/plain_text.h"
#include "console/posix/printer.h"
#include "console/way_out.h"
#include "driver/run.h"
#include "tests/support/test_support.h"

namespace {

// Aborts instead of returning a failure, since a fuzzing engine takes the abort as a crash and
// keeps the input that led to it. Because it does not return, callers may go on as if the check
// had held: CheckSheet uses its rules pointer straight after the null test.
[[noreturn]] void Fault(const std::string& what, std::string_view sheet) {
  // A string_view need not end in a null byte, so the length goes in as the precision, which
  // printf wants as an int.
  std::fprintf(stderr, "sheet check failed: %s\n--- sheet ---\n%.*s\n", what.c_str(),
               static_cast<int>(sheet.size()), sheet.data());
  std::abort();
}

// The number that follows label on the sheet, or fault. The name line is left out: the typed
// name may hold any label.
int NumberAfter(const std::vector<std::string>& lines, std::string_view label,
                std::string_view sheet) {
  // The first line that holds the label anywhere in it wins, so a label must be long enough not to
  // occur in an earlier line.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 1) continue;
    const std::string& line = lines[i];
    const std::size_t at = line.find(label);
    if (at == std::string::npos) continue;
    // c_str() ends in a null byte, so strtol stops at the end of this line at the latest. It also
    // skips blanks, so padding before the number does no harm.
    const char* start = line.c_str() + at + label.size();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    // With no digits strtol returns 0 and leaves end at start. Without this test a missing number
    // would pass wherever 0 is in range, as for the damage bonus.
    if (end == start) Fault("no number after " + std::string(label), sheet);
    return static_cast<int>(value);
  }
  Fault("no line with " + std::string(label), sheet);
}

bool HasLine(const std::vector<std::string>& lines, std::string_view prefix) {
  // Starts after the name line, whose typed text could begin with the prefix. A line shorter than
  // the prefix simply compares unequal.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

// The name must be spelled as the sheet prints it, for CheckSheet matches it against the end of
// the name line. The six scores stand in the order in which CheckSheet reads them.
struct Minimums {
  const char* name;
  int strength, intelligence, wisdom, dexterity, constitution, charisma;
};

// The class requirements (0: none).
constexpr Minimums kMinimums[] = {
    {"Cleric", 0, 0, 9, 0, 0, 0},        {"Druid", 0, 0, 12, 0, 0, 15},
    {"Fighter", 9, 0, 0, 0, 7, 0},       {"Ranger", 13, 13, 14, 0, 14, 0},
    {"Barbarian", 15, 0, 0, 14, 15, 0},  {"Paladin", 12, 9, 13, 0, 9, 17},
    {"Cavalier", 15, 10, 10, 15, 15, 0}, {"Magic-User", 0, 9, 0, 6, 0, 0},
    {"Illusionist", 0, 15, 0, 16, 0, 0}, {"Thief", 0, 0, 0, 9, 0, 0},
    {"Assassin", 12, 11, 0, 12, 0, 0},   {"Monk", 15, 0, 15, 15, 11, 0},
};

// Both ends are allowed, so passing the same number twice demands exactly that value; the saving
// throws use it this way.
void CheckRange(int value, int low, int high, const char* what, std::string_view sheet) {
  if (value < low || value > high) {
    Fault(std::string(what) + " = " + std::to_string(value) + " outside " + std::to_string(low) +
              ".." + std::to_string(high),
          sheet);
  }
}

// Gathers the entries below the heading and then judges the list as a whole. A sheet without the
// heading yields an empty list and fails on the count.
void CheckSpellbook(const std::vector<std::string>& lines, std::string_view sheet) {
  std::vector<std::string> spells;
  bool inBook = false;
  for (const std::string& line : lines) {
    if (line == "   Spellbook :") {
      inBook = true;
      continue;
    }
    if (!inBook) continue;
    // The book runs as long as lines are indented by seven spaces; the first line with less ends
    // it.
    if (line.compare(0, 7, "       ") != 0) break;
    std::string_view rest(line);
    rest.remove_prefix(7);
    while (!rest.empty()) {
      const std::size_t comma = rest.find(", ");
      // Each entry must carry its own separator, the last on a line included: "Read Magic, Sleep,
      // " gives two entries and leaves nothing over.
      if (comma == std::string_view::npos) Fault("spell line does not end in \", \"", sheet);
      spells.emplace_back(rest.substr(0, comma));
      rest.remove_prefix(comma + 2);
    }
  }
  // The count is tested first, so spells[0] is not read from an empty list.
  if (spells.size() != 7 || spells[0] != "Read Magic")
    Fault("not Read Magic and six spells", sheet);
  for (std::size_t i = 1; i < spells.size(); ++i) {
    if (spells[i] == "Read Magic" || spells[i].empty()) Fault("bad spell " + spells[i], sheet);
    // Starting at i + 1 compares each pair once. Slot 0 needs no part in it, as the test above
    // already bars a second Read Magic.
    for (std::size_t j = i + 1; j < spells.size(); ++j) {
      if (spells[i] == spells[j]) Fault("spell twice: " + spells[i], sheet);
    }
  }
}

// The five saving throws of the class's group, in the order the sheet shows them.
void CheckSavingThrows(const std::vector<std::string>& lines, std::string_view cls,
                       std::string_view sheet) {
  // The class names are set between spaces, the first and last too, so that a search for the name
  // with a space on both sides finds whole names.
  struct Group {
    const char* classes;
    int saves[5];
  };
  const Group groups[] = {
      {" Cleric Druid ", {10, 13, 14, 16, 15}},
      {" Fighter Ranger Paladin Cavalier Barbarian ", {14, 15, 16, 17, 17}},
      {" Magic-User Illusionist ", {14, 13, 11, 15, 12}},
      {" Thief Assassin Monk ", {13, 12, 14, 16, 15}},
  };
  const char* labels[] = {"Paralyzation, Poison, Death Magic : ", "Petrification, Polymorph : ",
                          "Rod, Staff, Wand : ", "Breath Weapon : ", "Spell : "};
  for (const Group& group : groups) {
    if (std::string_view(group.classes).find(" " + std::string(cls) + " ") ==
        std::string_view::npos) {
      continue;
    }
    for (int i = 0; i < 5; ++i) {
      // Low and high are the same number, so for a Cleric the first throw must be exactly 10.
      CheckRange(NumberAfter(lines, labels[i], sheet), group.saves[i], group.saves[i],
                 "saving throw", sheet);
    }
    return;
  }
  // Reached when a class is in kMinimums but in none of the groups, so a new class has to be added
  // to both tables.
  Fault("no saving throws for the class", sheet);
}

// Checks the shape of the sheet first, then finds the class on the name line, then holds the
// numbers against that class's rules. The order matters: the later steps index lines and use the
// rules row without testing again.
void CheckSheet(std::string_view sheet) {
  const std::vector<std::string> lines = SplitLines(sheet);
  for (const std::string& line : lines) {
    // Characters, not bytes: the name may hold UTF-8 characters of up to four bytes.
    if (CountCharacters(line) > 80) Fault("line longer than 80 characters", sheet);
  }
  // Also makes lines[1] and lines[2] below valid to read.
  if (lines.size() < 14) Fault("sheet shorter than its common block", sheet);
  const std::string& nameLine = lines[1];
  const Minimums* rules = nullptr;
  for (const Minimums& row : kMinimums) {
    const std::size_t length = std::strlen(row.name);
    // The class is looked for at the end of the line, because the typed name before it may itself
    // contain a class name. The size test comes first, as the unsigned subtraction would wrap on a
    // short line.
    if (nameLine.size() >= length &&
        nameLine.compare(nameLine.size() - length, length, row.name) == 0) {
      rules = &row;
    }
  }
  if (rules == nullptr) Fault("no class on the name line", sheet);
  const std::string_view cls = rules->name;

  const int strength = NumberAfter(lines, "Strength :       ", sheet);
  // Runs in step with minimums below: same order, seven entries each. Comeliness has no class
  // requirement and so gets 0 there.
  const int scores[] = {
      strength,
      NumberAfter(lines, "Intelligence :   ", sheet),
      NumberAfter(lines, "Wisdom :         ", sheet),
      NumberAfter(lines, "Dexterity :      ", sheet),
      NumberAfter(lines, "Constitution :   ", sheet),
      NumberAfter(lines, "Charisma :       ", sheet),
      NumberAfter(lines, "Comeliness :     ", sheet),
  };
  const int minimums[] = {rules->strength,
                          rules->intelligence,
                          rules->wisdom,
                          rules->dexterity,
                          rules->constitution,
                          rules->charisma,
                          0};
  for (int i = 0; i < 7; ++i) {
    // A requirement of 0 means none, and the floor is then 1. A Fighter's Strength must thus lie
    // in 9..19, its Charisma in 1..19.
    CheckRange(scores[i], minimums[i] > 0 ? minimums[i] : 1, 19, "ability score", sheet);
  }
  if (cls == "Barbarian") CheckRange(scores[2], 1, 16, "Barbarian wisdom", sheet);
  // The Barbarian doubles its Dexterity bonus; the Monk takes none, nor any from Strength.
  const bool monk = cls == "Monk";
  // The best Dexterity adjustment is 4, so 10 - 4 = 6 for most classes and 10 - 8 = 2 for the
  // Barbarian. A poor Dexterity does not push the value above 10.
  CheckRange(NumberAfter(lines, "AC w/out Armor : ", sheet),
             cls == "Barbarian" ? 2
             : monk             ? 10
                                : 6,
             10, "armour class", sheet);
  // The most: a Ranger's two dice of 8 with Constitution 18, +4 for each.
  CheckRange(NumberAfter(lines, "Hit Points :     ", sheet), cls == "Cavalier" ? 4 : 3, 24,
             "hit points", sheet);
  CheckRange(NumberAfter(lines, "THAC0 :        ", sheet), monk ? 20 : 17, 20, "THAC0", sheet);
  // The plus sign belongs to the label, so a bonus printed without it is a fault as well.
  CheckRange(NumberAfter(lines, "Damage Bonus : +", sheet), 0, monk ? 0 : 7, "damage bonus", sheet);
  CheckSavingThrows(lines, cls, sheet);

  const bool warrior = cls == "Fighter" || cls == "Ranger" || cls == "Barbarian" ||
                       cls == "Paladin" || cls == "Cavalier";
  const bool slash = lines[2].find('/') != std::string::npos;
  // Compares both ways: a warrior with 18 must show the slash, and everyone else, a warrior with
  // 19 included, must not.
  if (slash != (warrior && strength == 18)) Fault("exceptional strength shown wrongly", sheet);
  if (slash) {
    // The percentile runs from 1 to 100, so a highest roll printed as 00 would read as 0 and fail.
    CheckRange(std::atoi(lines[2].c_str() + lines[2].find('/') + 1), 1, 100, "exceptional", sheet);
  }

  if (cls == "Magic-User" || cls == "Illusionist") {
    CheckSpellbook(lines, sheet);
    // The Illusionist starts higher because it needs Intelligence 15, which is already worth 6
    // points.
    CheckRange(NumberAfter(lines, "   Spell Points : ", sheet), cls == "Magic-User" ? 4 : 6, 7,
               "spell points", sheet);
  }
  if (cls == "Cleric" || cls == "Druid") {
    // A Druid has one spell more than a Cleric of the same Wisdom, so the ranges are 1..3 and
    // 2..4.
    const int least = cls == "Cleric" ? 1 : 2;
    CheckRange(NumberAfter(lines, "  Spells per day :", sheet), least, least + 2, "spells", sheet);
  }
  if (cls == "Thief") {
    // The Thief's labels begin with five spaces, the Monk's with six. NumberAfter would find the
    // shorter label inside a Monk's line too, so the class test around these calls is what keeps
    // them apart.
    CheckRange(NumberAfter(lines, "     Pick Pockets :      ", sheet), 10, 50, "pick pockets",
               sheet);
    CheckRange(NumberAfter(lines, "     Open Locks :        ", sheet), 10, 50, "open locks", sheet);
    CheckRange(NumberAfter(lines, "     Find/Remove Traps : ", sheet), 10, 40, "traps", sheet);
    CheckRange(NumberAfter(lines, "     Move Silently :     ", sheet), 0, 35, "move silently",
               sheet);
    CheckRange(NumberAfter(lines, "     Hide in Shadows :   ", sheet), 0, 35, "hide", sheet);
    CheckRange(NumberAfter(lines, "     Hear Noise :        ", sheet), 10, 20, "hear noise", sheet);
    CheckRange(NumberAfter(lines, "     Climb Walls :       ", sheet), 70, 90, "climb walls",
               sheet);
  }
  if (cls == "Monk") {
    if (HasLine(lines, "      Pick Pockets")) Fault("a Monk shows pick pockets", sheet);
    CheckRange(NumberAfter(lines, "      Open Locks :        ", sheet), 25, 40, "open locks",
               sheet);
    CheckRange(NumberAfter(lines, "      Find/Remove Traps : ", sheet), 20, 25, "traps", sheet);
    CheckRange(NumberAfter(lines, "      Move Silently :     ", sheet), 15, 25, "move", sheet);
    CheckRange(NumberAfter(lines, "      Hide in Shadows :   ", sheet), 10, 20, "hide", sheet);
    CheckRange(NumberAfter(lines, "      Hear Noise :        ", sheet), 10, 10, "hear", sheet);
    CheckRange(NumberAfter(lines, "      Climb Walls :       ", sheet), 85, 85, "climb", sheet);
  }
  // HasLine matches from the start of the line, so five spaces and then the P do not match a line
  // indented by six.
  if (cls != "Thief" && cls != "Monk" && HasLine(lines, "     Pick Pockets")) {
    Fault("percentages shown for a class without them", sheet);
  }
}

// Checks every sheet on the screen: each one begins right after a clear.
void CheckEverySheet(std::string_view screen) {
  constexpr std::string_view kSheetStart = "Thank you for waiting.  Your character is finished :";
  std::size_t at = 0;
  while ((at = screen.find(FakeConsoleDevice::kClear, at)) != std::string_view::npos) {
    // Steps past the clear just found; otherwise the next search would find the same one for ever.
    at += FakeConsoleDevice::kClear.size();
    std::string_view page = screen.substr(at);
    if (page.compare(0, kSheetStart.size(), kSheetStart) != 0) continue;
    // The sheet ends where the question after it begins, at the start of a line (the typed
    // name may hold the question's text, but never a line end).
    const std::size_t question = page.find("\r\nIs this OK (Y/y/N/n)");
    if (question == std::string_view::npos) Fault("sheet without its question", page);
    // The two extra characters keep the line end that closes the sheet's last line.
    CheckSheet(page.substr(0, question + 2));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One byte for the keyboard and four for the seed; exactly five leave a run with no keys at all.
  if (size < 5) return 0;
  const bool interactive = (data[0] & 1) != 0;
  std::uint32_t seed = 0;
  // Copied because data + 1 need not be aligned for a 32-bit read.
  std::memcpy(&seed, data + 1, sizeof seed);
  FakeConsoleDevice device(interactive, /*smart=*/true);
  device.type(std::string_view(reinterpret_cast<const char*>(data + 5), size - 5));
  PosixPrinter printer("/dev/null");
  // The seed comes from the input, so the same bytes repeat the same rolls and a failure can be
  // replayed.
  LinearCongruentialRandom random(seed);
  WayOut quiet;
  const int exitCode = RunToExitStatus(device, printer, random, quiet);
  // Arbitrary keys may end a run in two ways: they run out, or the user declines another
  // character. Any other status is a failure.
  if (exitCode != kExitInputEnded && exitCode != kExitSuccess) {
    std::fprintf(stderr, "run ended with %d, not by the input's end or the user\n", exitCode);
    std::abort();
  }
  // A successful end must have come through the closing question, so its text has to be somewhere
  // in the output.
  if (exitCode == kExitSuccess &&
      device.output().rfind("Another Character (Y/y/N/n)") == std::string::npos) {
    std::fprintf(stderr, "run ended without the user's N\n");
    std::abort();
  }
  CheckEverySheet(device.output());
  return 0;
}
