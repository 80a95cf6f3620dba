#pragma once
// The `printer` channel on Windows. "LPT1" is the device \\.\LPT1, opened when the run starts
// and kept open. On a machine that has no LPT1, each sheet becomes one job on the user's
// default Windows printer through the print spooler, drawn with GDI in a fixed-pitch font so
// that every printer takes it, PostScript and print-to-PDF printers included.
//
// A write that fails ends the sheet at the failed line; the next sheet opens the device again.

#include <cstddef>
#include <string_view>

#include "console/print_report.h"
#include "console/printer.h"
#include "console/text_channel.h"

class OwnedFont;     // console/windows/printing_api.h
struct PrintingApi;  // console/windows/printing_api.h

// The device behind "LPT1", and its name in the screen's lines.
inline constexpr const wchar_t* kLpt1Device = L"\\\\.\\LPT1";
inline constexpr std::string_view kLpt1Name = "LPT1";
// The title every print job gets.
inline constexpr const wchar_t* kPrintJobTitle = L"Dicewright";

class WindowsPrinter final : public Printer {
 public:
  // Opens the device at once. When the machine has no such device, the printer prints through
  // the spooler for the rest of the run. The path must outlive the printer. api is null for
  // the system's functions (the spooler's loaded with the first sheet for it), or a test's
  // stand-ins for them all, the device's writes included; it must outlive the printer.
  explicit WindowsPrinter(const wchar_t* devicePath = kLpt1Device,
                          const PrintingApi* api = nullptr);
  ~WindowsPrinter() override;
  WindowsPrinter(const WindowsPrinter&) = delete;
  WindowsPrinter& operator=(const WindowsPrinter&) = delete;

  std::string_view print(const SheetWriter& sheet) override;

  bool usesSpooler() const { return usesSpooler_; }

 private:
  // Writes to the device.
  struct DeviceSink final : ByteSink {
    bool write(std::string_view bytes) override;
    void* handle = nullptr;
    unsigned long error = 0;
    const PrintingApi* api = nullptr;  // null: the system's WriteFile
  };
  // Draws the sheet's lines on the pages of a print job, one text line at a time.
  struct PageSink final : ByteSink {
    bool write(std::string_view bytes) override;
    bool drawLine();
    bool newPage();
    void* dc = nullptr;
    void* font = nullptr;
    int column = 0;  // the width of one of the 80 columns, in the printer's units
    int pitch = 0;   // the height of a line
    int linesPerPage = 0;
    int row = 0;  // the next line on the page
    unsigned long error = 0;
    char line[1024] = {};
    std::size_t lineLength = 0;
    wchar_t wide[1024] = {};
    int advances[1024] = {};
  };

  void open();
  void close();
  std::string_view printOnDevice(const SheetWriter& sheet);
  std::string_view printThroughSpooler(const SheetWriter& sheet);
  // Draws the sheet on the job's first page and what follows it, the font kept by font; false
  // when the sheet did not make it whole.
  bool writePages(const SheetWriter& sheet, OwnedFont& font);
  // Sets up the page of the job's device context and makes its font: the font, or null with
  // pages_.error set.
  void* layOut();
  // The system's words for a Windows error, as UTF-8.
  std::string_view reasonFor(unsigned long error);

  const wchar_t* devicePath_;
  const PrintingApi* api_;  // null until the first sheet for the spooler, unless given
  bool usesSpooler_ = false;
  DeviceSink device_;
  PageSink pages_{};
  char reason_[256] = {};
  char answer_[160] = {};
  PrintReport report_{};
};
