#pragma once
// How many screen columns a character takes: 2 for a wide character, 0 for a combining mark
// (it goes with the character before it), else 1. Line editing erases by it. One table of the
// program's own, the same on every system and under every locale.

// For a text character (IsTextCharacter); the answer is 0, 1 or 2.
int ColumnWidth(char32_t character);
