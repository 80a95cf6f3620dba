#include "driver/run.h"

#include <cstdio>

#include "character/entry_dialogue.h"
#include "character/record.h"
#include "character/welcome_pages.h"
#include "console/plain_text.h"
#include "rules/abilities.h"
#include "rules/combat_values.h"
#include "rules/height_weight.h"
#include "sheet/printed_sheet.h"
#include "sheet/screen_sheet.h"

namespace {

using Answer = BoundedText<1>;

// Writes the question, then reads the answer typed after it on the same line.
void Ask(Console& console, std::string_view question, Answer& answer) {
  console.screen().writeText(question);
  console.readLine(answer);
}

bool IsYes(const Answer& answer) { return answer == "Y" || answer == "y"; }
bool IsNo(const Answer& answer) { return answer == "N" || answer == "n"; }

// Prints the sheet; a printer that fails gets one line on the screen saying why.
void PrintWithReport(const CharacterRecord& record, Console& console, PrinterChannel& printer) {
  printer.beginSheet();
  if (!printer.failed()) PrintCharacterSheet(record, printer.channel());
  printer.endSheet();
  if (!printer.failed()) return;
  const std::string_view target = printer.target();
  const std::string_view reason = printer.failureReason();
  char message[256];
  if (printer.usesSpooler()) {
    // The spooler's own messages name the command already.
    std::snprintf(message, sizeof message, "Printing failed: print spooler: %.*s.",
                  static_cast<int>(reason.size()), reason.data());
  } else {
    std::snprintf(message, sizeof message, "Printing failed: printer %.*s not ready (%.*s).",
                  static_cast<int>(target.size()), target.data(), static_cast<int>(reason.size()),
                  reason.data());
  }
  // One screen line: a long reason is cut at 79 columns rather than wrapped.
  console.screen().writeText(FirstColumns(message, 79));
  console.screen().endLine();
}

}  // namespace

void RunDicewright(Console& console, PrinterChannel& printer, Random& random) {
  console.clearScreen();
  ShowWelcomePages(console);

  // The one record of the run; zeroed once, never cleared again.
  CharacterRecord record{};
  Answer isThisOk{};
  Answer printThis{};
  Answer anotherCharacter{};
  for (;;) {
    RunEntryDialogue(record, console);
    do {
      RollAbilities(record, random);
      RollHeightAndWeight(record, random);
      RollCombatValues(record, random);
      ShowCharacterSheet(record, console, random);
      Ask(console, "Is this OK (Y/y/N/n)", isThisOk);
    } while (!IsYes(isThisOk));

    Ask(console, "Print this (Y/y/N/n)", printThis);
    if (IsYes(printThis)) PrintWithReport(record, console, printer);

    Ask(console, "Another Character (Y/y/N/n)", anotherCharacter);
    if (IsNo(anotherCharacter)) return;
  }
}
