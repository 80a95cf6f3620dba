#pragma once
// What the welcome page says of the system the program runs on: where a printed sheet goes and
// where to read more. Each system defines them (console/posix/, console/windows/,
// console/web/); every line is plain text of at most 79 columns.

#include <array>
#include <string_view>

using NoteLines = std::array<std::string_view, 2>;

// Two lines that follow "To print a character, ...", each begun with two blanks.
const NoteLines& WherePrintedSheetsGo();
// "To read more ..." and the line that follows it, begun with two blanks.
const NoteLines& WhereToReadMore();
