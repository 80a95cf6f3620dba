// The printer on Windows: LPT1 (through wine's dosdevices/lpt1 link, set up by printers.sh),
// a device that fails and comes back, and the print spooler with and without a default
// printer. The GDI job itself is read back by printers.sh with ghostscript.

#include "console/windows/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "console/windows/windows_api.h"
#include "tests/support/test_support.h"

namespace {

// A sheet of fixed lines: blanks inside and at the start, right-aligned numbers, a name that
// is not ASCII, an empty line.
const std::vector<std::string> kSheet = {
    "Name :           Zo\xc3\xab, the Female Half-Elf Thief",
    "Strength :        9",
    "Intelligence :   12       THAC0 :        20",
    "",
    "  Pick Pockets   35%   Open Locks   29%",
    "Hit Points :      -1",
};

// Writes its lines and counts how many the printer took.
class LinesSheet final : public SheetWriter {
 public:
  explicit LinesSheet(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  void writeSheet(TextChannel& printer) const override {
    taken_ = 0;
    for (const std::string& line : lines_) {
      if (!printer.writeText(line) || !printer.endLine()) return;
      ++taken_;
    }
  }
  std::string bytes() const { return JoinLines(lines_); }
  int taken() const { return taken_; }

 private:
  std::vector<std::string> lines_;
  mutable int taken_ = 0;
};

// A setting of printers.sh, or empty.
std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

TEST(Lpt1, EachSheetGoesToTheDeviceByteForByte) {
  const std::string file = Setting("DICEWRIGHT_LPT1_FILE");
  if (file.empty()) GTEST_SKIP() << "needs LPT1 linked to a file (printers.sh lpt1)";
  std::ofstream(file, std::ios::binary | std::ios::trunc).close();  // empty, as at start-up
  const LinesSheet sheet(kSheet);
  {
    WindowsPrinter printer;  // holds the device for as long as it lives
    ASSERT_FALSE(printer.usesSpooler());
    EXPECT_EQ(printer.print(sheet), "");
    EXPECT_EQ(printer.print(sheet), "");
  }
  EXPECT_EQ(ReadFile(file), sheet.bytes() + sheet.bytes()) << "sheets follow each other";
}

TEST(Lpt1, AFileBehindTheDeviceKeepsWhatItHeld) {
  const std::string file = Setting("DICEWRIGHT_LPT1_FILE");
  if (file.empty()) GTEST_SKIP() << "needs LPT1 linked to a file (printers.sh lpt1)";
  // Sheets of earlier runs, longer than the new one: written over, their tail would follow it.
  std::string earlier;
  for (int run = 0; run < 20; ++run) earlier += "a sheet of an earlier run\r\n";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << earlier;
  const LinesSheet sheet(kSheet);
  {
    WindowsPrinter printer;
    ASSERT_FALSE(printer.usesSpooler());
    EXPECT_EQ(printer.print(sheet), "");
  }
  EXPECT_EQ(ReadFile(file), earlier + sheet.bytes());
}

TEST(Lpt1, AFailedWriteEndsTheSheetAtThatLine) {
  const std::string full = Setting("DICEWRIGHT_FULL_DEVICE");
  if (full.empty()) GTEST_SKIP() << "needs a device that is always full (printers.sh lpt1)";
  const std::wstring path = Wide(full);
  WindowsPrinter printer(path.c_str());
  ASSERT_FALSE(printer.usesSpooler());
  const LinesSheet sheet(kSheet);
  const std::string report(printer.print(sheet));
  EXPECT_EQ(sheet.taken(), 0);
  EXPECT_EQ(report.rfind("Printing failed: printer LPT1 not ready (", 0), 0u) << report;
  EXPECT_EQ(report.substr(report.size() - 2), ").") << report;
  EXPECT_EQ(report.find('\r'), std::string::npos) << "the system's line end is dropped";
}

TEST(Lpt1, ADeviceThatWasBusyIsOpenedAgainForTheNextSheet) {
  const std::string file = Setting("DICEWRIGHT_LPT1_FILE");
  if (file.empty()) GTEST_SKIP() << "needs a file to print to (printers.sh lpt1)";
  const std::wstring path = Wide(file);
  // Held by another program at start-up (and emptied): the device is there but cannot be
  // opened.
  HANDLE holder = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const LinesSheet sheet(kSheet);
  {
    WindowsPrinter printer(path.c_str());
    ASSERT_FALSE(printer.usesSpooler()) << "a busy device is no missing device";
    const std::string report(printer.print(sheet));
    EXPECT_EQ(report.rfind("Printing failed: printer LPT1 not ready", 0), 0u) << report;
    CloseHandle(holder);
    EXPECT_EQ(printer.print(sheet), "");
  }
  EXPECT_EQ(ReadFile(file), sheet.bytes());
}

TEST(Spooler, NoDefaultPrinterGivesTheFailureLine) {
  WindowsPrinter printer;
  ASSERT_TRUE(printer.usesSpooler()) << "no LPT1 here: printers.sh none";
  const LinesSheet sheet(kSheet);
  EXPECT_EQ(printer.print(sheet), "Printing failed: print spooler: no default printer is set.");
  EXPECT_EQ(sheet.taken(), 0);
}

TEST(Spooler, PrintsTheSheetOnTheDefaultPrinter) {
  const std::string expected = Setting("DICEWRIGHT_EXPECTED_FILE");
  if (expected.empty()) GTEST_SKIP() << "needs a test printer (printers.sh gdi)";
  WindowsPrinter printer;
  ASSERT_TRUE(printer.usesSpooler());
  // More than a page: the sheet, then numbered lines.
  std::vector<std::string> lines = kSheet;
  for (int i = 1; i <= 120; ++i) lines.push_back("line " + std::to_string(i) + " of the filler");
  const LinesSheet sheet(lines);
  const std::string report(printer.print(sheet));
  EXPECT_EQ(report.rfind("Sent to the print spooler: job ", 0), 0u) << report;
  EXPECT_NE(report.find(" on TestPrinter."), std::string::npos) << report;
  EXPECT_EQ(sheet.taken(), static_cast<int>(lines.size()));
  // printers.sh compares what the printer drew with these lines.
  std::ofstream(expected, std::ios::binary) << sheet.bytes();
}
