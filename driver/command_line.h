#pragma once
// The program's few command-line options, answered before anything touches the terminal or
// the printer. The game itself takes no arguments.

#include <cstdio>
#include <optional>

// Looks at the arguments after the program's name. --help or -h writes the usage and
// --version the version to out; any other argument writes one line naming it to errors. The
// exit status is returned then; std::nullopt means "no arguments: play".
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* errors);
