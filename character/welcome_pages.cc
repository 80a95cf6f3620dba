/*
 * Writes two pages of fixed text through the console's screen channel and holds each until a key
 * is read. The lines stand in constant tables, and the second page joins them with lines that the
 * system notes supply. Text is only gathered as it is written; the wait for a key is what hands it
 * to the device, so each page must be written in full before its wait. If the keyboard input ends
 * or fails at a wait, ConsoleFailure leaves the function and the rest is not shown.
 */
#include "character/welcome_pages.h"

#include <span>
#include <string_view>

#include "console/system_notes.h"

namespace {

// The program's introduction and its one change to the published rules.
constexpr std::string_view kPageOne[] = {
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

// Distribution and contact notes, after two empty lines: the licence, where a sheet goes and
// where to read more (those two in the words of the system the program runs on). Each fits a
// 79-column line.
constexpr std::string_view kLicenceNotes[] = {
    "Copyright (c) 2026 the Dicewright developers.  Dicewright is free software",
    "  under the MIT licence: you may use, copy, change and share it freely.",
    "It comes with no warranty of any kind.  Check each character against",
    "  the rule books before you take it into a game.",
    "Nothing is kept on disk.  A character lives only on the screen and, if",
    "  you print it, on paper; once you go on to the next one, it is gone.",
    "To print a character, accept it, then answer Y when you are asked to print.",
};
// Indented as a continuation, so it has to follow the lines of WherePrintedSheetsGo() directly.
constexpr std::string_view kPrinterNotReady[] = {
    "  If the printer is not ready, one line says so and the run goes on.",
};
constexpr std::string_view kReportingNotes[] = {
    "To report a problem, tell the developers what you typed, what the screen",
    "  showed, what you expected and the exit status the program ended with.",
};

// Takes a span so that tables of different lengths share one loop; an empty one writes nothing.
void WriteLines(TextChannel& screen, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) {
    screen.writeText(line);
    screen.endLine();
  }
}

}  // namespace

void ShowWelcomePages(Console& console) {
  TextChannel& screen = console.screen();
  console.clearScreen();
  WriteLines(screen, kPageOne);
  console.waitForKey();

  // Has to come after the wait, or page one would be wiped before it could be read. On a screen
  // that is not smart this writes nothing, and page two follows below page one.
  console.clearScreen();
  screen.endLine();
  screen.endLine();
  WriteLines(screen, kLicenceNotes);
  WriteLines(screen, WherePrintedSheetsGo());
  WriteLines(screen, kPrinterNotReady);
  WriteLines(screen, WhereToReadMore());
  WriteLines(screen, kReportingNotes);
  screen.writeText("-----Press any key to continue-----");
  screen.endLine();
  // A key typed ahead is taken at once, so the page may then pass without a pause.
  console.waitForKey();
}
