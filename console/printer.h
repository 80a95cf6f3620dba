#pragma once
// The `printer` of the run, whatever stands behind "LPT1" on this system: a device, a print
// spooler, a browser's print dialog. The driver makes one call a sheet and shows on the screen
// the line it gets back, if any.

#include <string_view>

#include "console/text_channel.h"

// What is printed: writes the lines of one sheet into the channel it is given, and stops at
// the first line the channel refuses.
class SheetWriter {
 public:
  virtual void writeSheet(TextChannel& printer) const = 0;

 protected:
  ~SheetWriter() = default;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Prints one sheet. Returns the one line to show on the screen about it (why it failed, or
  // what the spooler said of the job), or an empty text when there is nothing to say. The text
  // is at most 79 columns, holds no control character, and stays valid until the next call.
  virtual std::string_view print(const SheetWriter& sheet) = 0;
};
