/*
 * Prints a sheet through the page: print() begins a sheet, lets the writer fill a fresh channel
 * whose flushes add bytes to it, then asks the page to print.
 */
#include "console/web/printer.h"

#include <emscripten.h>

namespace {

EM_JS(void, BeginPrintedSheet, (), { Module.dicewright.beginSheet(); });
// slice copies the bytes, since the channel reuses its buffer after each flush.
EM_JS(void, AddToPrintedSheet, (const char* bytes, int length),
      { Module.dicewright.addToSheet(HEAPU8.slice(bytes, bytes + length)); });
EM_JS(void, PrintPrintedSheet, (), { Module.dicewright.printSheet(); });

}  // namespace

bool PrintDialogPrinter::PageSink::write(std::string_view bytes) {
  AddToPrintedSheet(bytes.data(), static_cast<int>(bytes.size()));
  return true;
}

std::string_view PrintDialogPrinter::print(const SheetWriter& sheet) {
  BeginPrintedSheet();
  TextChannel channel(sink_);
  sheet.writeSheet(channel);
  channel.flush();  // a sheet that ends without a line end
  PrintPrintedSheet();
  return {};
}
