/*
 * Defines two functions that return without changing record or screen.
 */
#include "sheet/thieving.h"

void FillThiefSkills(CharacterRecord& record, TextChannel& screen) { (void)record, (void)screen; }
void FillMonkSkills(CharacterRecord& record, TextChannel& screen) { (void)record, (void)screen; }
