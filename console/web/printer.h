#pragma once
// "LPT1" in the browser: each sheet goes into the page's print-only block, and the browser's
// print dialog opens on it, where the player picks a printer or saves the sheet as a PDF.

#include "console/printer.h"
#include "console/text_channel.h"

class PrintDialogPrinter final : public Printer {
 public:
  // The dialog says itself how printing went, so there is nothing to show on the screen.
  std::string_view print(const SheetWriter& sheet) override;

 private:
  // Hands the sheet's bytes to the page as they are written.
  struct PageSink final : ByteSink {
    bool write(std::string_view bytes) override;
  };
  PageSink sink_;
};
