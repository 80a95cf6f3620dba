#pragma once
// The program's control loop: the welcome pages, then one character after another, each rolled
// and shown until the user accepts it, offered for printing, and followed by "another?".

#include "console/console.h"
#include "console/printer.h"
#include "console/random.h"

// Runs until the user answers N or n to "Another Character (Y/y/N/n)". The console and printer
// are open and the generator seeded. Throws ConsoleFailure when the console fails.
void RunDicewright(Console& console, Printer& printer, Random& random);
