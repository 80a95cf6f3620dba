#include "driver/run.h"

#include <exception>
#include <optional>

#include "character/entry_dialogue.h"
#include "character/welcome_pages.h"
#include "console/failure_report.h"
#include "rules/abilities.h"
#include "rules/class_extras.h"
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

// The sheet on paper, from a copy of the record taken when the user asked for it.
class PrintedSheet final : public SheetWriter {
 public:
  explicit PrintedSheet(const CharacterRecord& record) : record_(record) {}
  void writeSheet(TextChannel& printer) const override { PrintCharacterSheet(record_, printer); }

 private:
  const CharacterRecord& record_;
};

// Prints the sheet; the printer's line about it, if any, goes on the screen.
void PrintWithReport(const CharacterRecord& record, Console& console, Printer& printer) {
  // The screen, the answer's echo included, is shown before the print, which can take long
  // (a spooler is waited for) or be stopped by Ctrl-Z.
  console.flush();
  const std::string_view report = printer.print(PrintedSheet(record));
  if (report.empty()) return;
  console.screen().writeText(report);
  console.screen().endLine();
}

}  // namespace

void RunDicewright(Console& console, Printer& printer, Random& random) {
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
      RollCharacter(record, console, random);
      Ask(console, "Is this OK (Y/y/N/n)", isThisOk);
    } while (!IsYes(isThisOk));

    Ask(console, "Print this (Y/y/N/n)", printThis);
    if (IsYes(printThis)) PrintWithReport(record, console, printer);

    Ask(console, "Another Character (Y/y/N/n)", anotherCharacter);
    if (IsNo(anotherCharacter)) return;
  }
}

void RollCharacter(CharacterRecord& record, Console& console, Random& random) {
  RollAbilities(record, random);
  RollHeightAndWeight(record, random);
  RollCombatValues(record, random);
  RollClassExtras(record, random);
  ShowCharacterSheet(record, console);
}

int RunToExitStatus(ConsoleDevice& device, Printer& printer, Random& random, WayOut& wayOut) {
  // What ended the run is noted where it is caught and reported once the console is gone, its
  // last bytes flushed. (Caught once, never rethrown: each unwinding is a cost that a run with
  // no input, which ends at its first read, feels in its start-up.)
  std::optional<ConsoleFailure> failure;
  bool internalError = false;
  bool midLine = false;
  {
    Console console(device);
    try {
      RunDicewright(console, printer, random);
      console.flush();  // the last screen, while a failure can still set the exit status
    } catch (const ConsoleFailure& caught) {
      failure = caught;
      midLine = !console.screen().atLineStart();
    } catch (const std::exception&) {
      internalError = true;
      midLine = !console.screen().atLineStart();
    }
  }
  if (failure) {
    char line[200];
    FormatConsoleFailure(*failure, line, sizeof line);
    wayOut.report(line, midLine);
    return wayOut.exitStatus(*failure);
  }
  if (internalError) {
    wayOut.report("dicewright: internal error", midLine);
    return kExitInternalError;
  }
  return kExitSuccess;
}
