#pragma once
// The words of the one line that reports how a console failure ended the run.

#include "console/console_failure.h"

// What ended the run, in words, for ending signal number n; each system names its own.
const char* SignalName(int number);

// Writes the one-line report of a failure ("dicewright: ...") into buffer, always terminated.
void FormatConsoleFailure(const ConsoleFailure& failure, char* buffer, int size);
