#pragma once
// The dialogue that opens every character: name, sex, race and class. Writes those four fields
// of the record and nothing else; its "go back" entry starts it over from the name.

#include "character/record.h"
#include "console/console.h"

void RunEntryDialogue(CharacterRecord& record, Console& console);
