#pragma once
// The program's control loop: the welcome pages, then one character after another, each rolled
// and shown until the user accepts it, offered for printing, and followed by "another?". Also
// the two pieces that the run, its tests and its benchmark share: one roll, and a whole run to
// its exit status.

#include "character/record.h"
#include "console/console.h"
#include "console/console_device.h"
#include "console/printer.h"
#include "console/random.h"
#include "console/way_out.h"

// Runs until the user answers N or n to "Another Character (Y/y/N/n)". The console and printer
// are open and the generator seeded. Throws ConsoleFailure when the console fails.
void RunDicewright(Console& console, Printer& printer, Random& random);

// One roll of the character whose name, sex, race and class are set, in the order that the
// generator's draws follow: the abilities, height and weight, the combat values and the class
// extras (the spellbook), then the screen sheet, which only writes. The sheet is left gathered
// on the screen, to be flushed by the next read or flush(). Throws as the console does.
void RollCharacter(CharacterRecord& record, Console& console, Random& random);

// A whole run on the device, to its exit status: runs the program, flushes the last screen,
// and catches what ended it. 0 when the user ended the run; after a console failure, its
// one-line report through the way out and the way out's status; after any other exception,
// "dicewright: internal error" and 1. The printer is open and the generator seeded.
int RunToExitStatus(ConsoleDevice& device, Printer& printer, Random& random, WayOut& wayOut);
