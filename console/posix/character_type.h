#pragma once
// The C library's character type, which wcwidth answers by: a UTF-8 one for the whole run.

// Takes the user's character type (LC_CTYPE only) if it is UTF-8, else C.UTF-8; called once
// at start-up, before any line is typed. Where neither exists, ColumnWidth counts every
// character one column wide.
void UseUtf8CharacterType();
