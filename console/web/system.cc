/*
 * Fetches the local time from script through a small integer array and writes report lines to the
 * terminal.
 */
#include "console/web/system.h"

#include <emscripten.h>

#include <cstring>

namespace {

// The browser's local time: hours, minutes, seconds and hundredths into fields[0..3].
EM_JS(void, ReadLocalTime, (int* fields), {
  const now = new Date();
  HEAP32[(fields >> 2) + 0] = now.getHours();
  HEAP32[(fields >> 2) + 1] = now.getMinutes();
  HEAP32[(fields >> 2) + 2] = now.getSeconds();
  HEAP32[(fields >> 2) + 3] = Math.floor(now.getMilliseconds() / 10);
});

}  // namespace

// Hundredths are milliseconds divided by 10 and rounded down, so 987 ms gives 98 and the field
// stays within 0 to 99.
TimeOfDay System::timeOfDay() const {
  int fields[4] = {};
  ReadLocalTime(fields);
  return {fields[0], fields[1], fields[2], fields[3]};
}

void System::report(std::string_view line, bool screenMidLine) {
  // Ends the unfinished line first, so the report does not run on from its text.
  if (screenMidLine) terminal_.write("\r\n");
  terminal_.write(line);
  terminal_.write("\r\n");
}

const char* SignalName(int number) { return strsignal(number); }
