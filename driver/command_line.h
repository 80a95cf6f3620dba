#pragma once
// The program's few command-line options, answered before anything touches the terminal or
// the printer. The game itself takes no arguments.

#include <cstdio>
#include <optional>

// The exit status for a command line the program does not take (BSD's EX_USAGE).
inline constexpr int kExitUsage = 64;

// Looks at the arguments after the program's name. --help or -h writes the usage and
// --version the version to out; any other argument writes one line naming it to errors. The
// exit status is returned then; std::nullopt means "no arguments: play".
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* errors);
