// The printer against a table of stand-ins for the spooler's, GDI's and the device's functions:
// each call that can fail fails in turn, and the job must then be reported as failed with
// everything it took freed; and a device that takes a few bytes per write gets them all.

#include "console/windows/printing_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/windows/printer.h"
#include "tests/support/test_support.h"

namespace {

// What the stand-ins were asked, and the one call of those that can fail to fail: the nth
// (from 1), or none (0).
struct Calls {
  int failAt = 0;
  int fallible = 0;  // calls made so far of those that can fail
  int dcsMade = 0, dcsDeleted = 0;
  int fontsMade = 0, fontsDeleted = 0;
  int docsStarted = 0, docsEnded = 0, docsAborted = 0;
  int pagesStarted = 0, pagesEnded = 0;
  int linesDrawn = 0;
};
Calls gCalls;

HDC const kDc = reinterpret_cast<HDC>(0x10);
HFONT const kFont = reinterpret_cast<HFONT>(0x20);
constexpr int kPageWidth = 800;  // ten units a column
constexpr int kLineHeight = 10;
constexpr int kLinesPerPage = 3;

// Whether this call of those that can fail is the one that does.
bool Fails() {
  if (++gCalls.fallible != gCalls.failAt) return false;
  SetLastError(ERROR_GEN_FAILURE);
  return true;
}

BOOL WINAPI GetDefaultPrinter(LPWSTR name, LPDWORD size) {
  if (Fails()) return FALSE;
  wcscpy(name, L"Stand-in");
  *size = 9;
  return TRUE;
}
HDC WINAPI CreateDc(LPCWSTR, LPCWSTR, LPCWSTR, const DEVMODEW*) {
  if (Fails()) return nullptr;
  ++gCalls.dcsMade;
  return kDc;
}
int WINAPI StartDoc(HDC, const DOCINFOW*) {
  if (Fails()) return 0;
  ++gCalls.docsStarted;
  return 7;
}
int WINAPI StartPage(HDC) {
  if (Fails()) return 0;
  ++gCalls.pagesStarted;
  return 1;
}
int WINAPI EndPage(HDC) {
  if (Fails()) return 0;
  ++gCalls.pagesEnded;
  return 1;
}
int WINAPI EndDoc(HDC) {
  if (Fails()) return 0;
  ++gCalls.docsEnded;
  return 1;
}
int WINAPI AbortDoc(HDC) {
  ++gCalls.docsAborted;
  return 1;
}
BOOL WINAPI DeleteDc(HDC) {
  ++gCalls.dcsDeleted;
  return TRUE;
}
HFONT WINAPI CreateFont(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                        DWORD, LPCWSTR) {
  if (Fails()) return nullptr;
  ++gCalls.fontsMade;
  return kFont;
}
HGDIOBJ WINAPI SelectObject(HDC, HGDIOBJ) { return reinterpret_cast<HGDIOBJ>(0x30); }
BOOL WINAPI DeleteObject(HGDIOBJ) {
  ++gCalls.fontsDeleted;
  return TRUE;
}
int WINAPI GetDeviceCaps(HDC, int index) {
  if (Fails()) return 0;
  return index == HORZRES ? kPageWidth : kLinesPerPage * kLineHeight;
}
BOOL WINAPI GetTextMetrics(HDC, LPTEXTMETRICW metrics) {
  *metrics = {};
  metrics->tmHeight = kLineHeight;
  return TRUE;
}
BOOL WINAPI ExtTextOut(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT, const INT*) {
  if (Fails()) return FALSE;
  ++gCalls.linesDrawn;
  return TRUE;
}
// A device that takes at most seven bytes a write.
BOOL WINAPI WriteALittle(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD done,
                         LPOVERLAPPED overlapped) {
  return WriteFile(file, bytes, count < 7 ? count : 7, done, overlapped);
}

const PrintingApi kStandIns = {
    GetDefaultPrinter, CreateDc,   StartDoc,     StartPage,    EndPage,      EndDoc,
    AbortDoc,          DeleteDc,   CreateFont,   SelectObject, DeleteObject, GetDeviceCaps,
    GetTextMetrics,    ExtTextOut, WriteALittle,
};

// Five lines, so that the job takes two pages of three.
class FiveLines final : public SheetWriter {
 public:
  void writeSheet(TextChannel& printer) const override {
    for (const char* line : {"Name : Zo\xc3\xab", "Strength :  9", "", "THAC0 : 20", "last"}) {
      if (!printer.writeText(line) || !printer.endLine()) return;
    }
  }
};

// A path where the machine has no device: the printer prints through the spooler.
constexpr const wchar_t* kNoDevice = L"C:\\dicewright\\no such folder\\LPT1";

}  // namespace

TEST(PrintingApi, EachCallThatFailsFailsTheJobAndFreesWhatItTook) {
  // All goes well first, and says how many calls that can fail a job makes.
  gCalls = {};
  {
    WindowsPrinter printer(kNoDevice, &kStandIns);
    ASSERT_TRUE(printer.usesSpooler());
    EXPECT_EQ(std::string(printer.print(FiveLines())),
              "Sent to the print spooler: job 7 on Stand-in.");
  }
  EXPECT_EQ(gCalls.pagesStarted, 2);
  EXPECT_EQ(gCalls.pagesEnded, 2);
  EXPECT_EQ(gCalls.linesDrawn, 4);
  EXPECT_EQ(gCalls.docsEnded, 1);
  EXPECT_EQ(gCalls.docsAborted, 0);
  const int fallible = gCalls.fallible;
  ASSERT_GE(fallible, 13);
  for (int failAt = 1; failAt <= fallible; ++failAt) {
    SCOPED_TRACE("call " + std::to_string(failAt) + " fails");
    gCalls = {};
    gCalls.failAt = failAt;
    {
      WindowsPrinter printer(kNoDevice, &kStandIns);
      const std::string said(printer.print(FiveLines()));
      EXPECT_EQ(said.rfind("Printing failed: print spooler: ", 0), 0u) << said;
    }
    EXPECT_EQ(gCalls.dcsDeleted, gCalls.dcsMade);
    EXPECT_EQ(gCalls.fontsDeleted, gCalls.fontsMade);
    EXPECT_EQ(gCalls.docsEnded, 0) << "a job that failed is not sent";
    EXPECT_EQ(gCalls.docsAborted, gCalls.docsStarted) << "a job begun is withdrawn";
  }
}

TEST(PrintingApi, ADeviceThatTakesAFewBytesAWriteGetsTheWholeSheet) {
  wchar_t folder[MAX_PATH];
  wchar_t path[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  ASSERT_NE(GetTempFileNameW(folder, L"lpt", 0, path), 0u);
  {
    WindowsPrinter printer(path, &kStandIns);
    ASSERT_FALSE(printer.usesSpooler());
    EXPECT_EQ(std::string(printer.print(FiveLines())), "");
  }
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  file.close();
  DeleteFileW(path);
  EXPECT_EQ(bytes, JoinLines({"Name : Zo\xc3\xab", "Strength :  9", "", "THAC0 : 20", "last"}));
}
