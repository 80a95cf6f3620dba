#pragma once
// How many screen columns a character takes: 2 for a wide character, 0 for a combining mark
// (it goes with the character before it), else 1. Line editing erases by it. Each system
// defines it: console/posix/ from the C library under a UTF-8 character type.

// For a text character (IsTextCharacter); the answer is 0, 1 or 2.
int ColumnWidth(char32_t character);
