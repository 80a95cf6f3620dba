#pragma once
// The two pages that open the run, each closed by one key press. Shown once per run.

#include "console/console.h"

void ShowWelcomePages(Console& console);
