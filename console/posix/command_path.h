#pragma once
// Runs a command found on PATH, never in the current folder: whoever can leave a file there
// must not have it run in the user's name.

// Runs command as execvp would, except that only absolute folders of PATH are searched (an
// empty or relative one names the current folder), and with PATH unset or empty the system's
// default path. Returns only when nothing could be run, with errno saying why.
void ExecOnPath(const char* command, char* const arguments[]);
