/*
 * Tries one candidate path after another with execv, which comes back only on failure, so each
 * further step means that nothing has run yet.
 */
#include "console/posix/command_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void ExecOnPath(const char* command, char* const arguments[]) {
  if (std::strchr(command, '/') != nullptr) {
    execv(command, arguments);
    return;
  }
  const char* path = std::getenv("PATH");
  char defaults[512];
  if (path == nullptr || *path == '\0') {
    const std::size_t needed = confstr(_CS_PATH, defaults, sizeof defaults);
    // confstr counts the closing null: 0 means no value, more than 512 a truncated one.
    if (needed == 0 || needed > sizeof defaults) std::strcpy(defaults, "/bin:/usr/bin");
    path = defaults;
  }
  int error = ENOENT;
  for (const char* folder = path; *folder != '\0';) {
    const char* end = std::strchr(folder, ':');
    const std::size_t length =
        end != nullptr ? static_cast<std::size_t>(end - folder) : std::strlen(folder);
    char full[1024];
    const int written =
        std::snprintf(full, sizeof full, "%.*s/%s", static_cast<int>(length), folder, command);
    if (length > 0 && folder[0] == '/' && written > 0 &&
        static_cast<std::size_t>(written) < sizeof full) {
      execv(full, arguments);
      // A refused file outweighs folders without one: EACCES, then ENOENT, ends as EACCES.
      if (errno == EACCES) error = EACCES;
    }
    if (end == nullptr) break;
    folder = end + 1;
  }
  errno = error;
}
