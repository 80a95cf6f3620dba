// The console device on a real Windows console and on pipes: modes set and given back, keys
// read with their waits, stops, and the screen. Run in a pseudo-terminal (in_console.sh), so
// that wine gives the process a console.

#include "console/windows/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_failure.h"
#include "console/windows/windows_api.h"

namespace {

// Line input and echo are on here because the device has to switch them off, which makes both the
// change and its undoing visible.
constexpr DWORD kUserInputMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;
// Any page other than UTF-8 would do: the device sets CP_UTF8, so a page left behind shows up in
// expectUserModes.
constexpr UINT kUserCodePage = 437;

// The process's console as its standard input and output, in the modes a user's console
// would have.
class OwnConsole : public ::testing::Test {
 protected:
  // Must run before a test creates its WindowsTerminal, which is given no handles and finds the
  // console through the standard ones set here.
  void SetUp() override {
    // CONIN$ and CONOUT$ reach the process's console even when its standard handles are
    // redirected. Input needs write access for typeKeys, and output needs read access for
    // cursorRow.
    input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    // GetConsoleMode fails on a handle that is no console, including one that could not be opened,
    // so both cases skip the test.
    if (!GetConsoleMode(input_, &mode) || !GetConsoleMode(output_, &mode)) {
      GTEST_SKIP() << "no console: run in a terminal";
    }
    SetStdHandle(STD_INPUT_HANDLE, input_);
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
    ASSERT_TRUE(SetConsoleMode(input_, kUserInputMode));
    // Unlike the input mode, the output mode is not forced to a known value; it is noted as found
    // and compared later.
    ASSERT_TRUE(GetConsoleMode(output_, &userOutputMode_));
    ASSERT_TRUE(SetConsoleOutputCP(kUserCodePage));
  }

  // Runs after a skipped SetUp too, when a handle may never have been opened.
  void TearDown() override {
    if (input_ != INVALID_HANDLE_VALUE) CloseHandle(input_);
    if (output_ != INVALID_HANDLE_VALUE) CloseHandle(output_);
  }

  // Call this only once the WindowsTerminal is gone, since its destructor is what gives the modes
  // back.
  void expectUserModes() {
    DWORD mode = 0;
    ASSERT_TRUE(GetConsoleMode(input_, &mode));
    EXPECT_EQ(mode, kUserInputMode);
    ASSERT_TRUE(GetConsoleMode(output_, &mode));
    EXPECT_EQ(mode, userOutputMode_);
    EXPECT_EQ(GetConsoleOutputCP(), kUserCodePage);
  }

  void typeKeys(const std::vector<std::pair<WORD, wchar_t>>& keys) {
    for (const auto& [code, character] : keys) {
      // Each key is a press followed by its release, as from a real keyboard; the release must add
      // no bytes to what the device reads.
      INPUT_RECORD records[2] = {};
      for (int i = 0; i < 2; ++i) {
        records[i].EventType = KEY_EVENT;
        records[i].Event.KeyEvent.bKeyDown = i == 0;
        records[i].Event.KeyEvent.wRepeatCount = 1;
        records[i].Event.KeyEvent.wVirtualKeyCode = code;
        records[i].Event.KeyEvent.uChar.UnicodeChar = character;
      }
      DWORD written = 0;
      ASSERT_TRUE(WriteConsoleInputW(input_, records, 2, &written));
    }
  }

  // The screen's row where the cursor is, blanks at its end dropped.
  std::wstring cursorRow() { return row(cursor().Y); }

  // The screen's row y, blanks at its end dropped.
  std::wstring row(SHORT y) {
    wchar_t cells[80];
    DWORD read = 0;
    ReadConsoleOutputCharacterW(output_, cells, 80, {0, y}, &read);
    std::wstring text(cells, read);
    while (!text.empty() && text.back() == L' ') text.pop_back();
    return text;
  }

  COORD cursor() {
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(output_, &screen)) return {-1, -1};
    return screen.dwCursorPosition;
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  DWORD userOutputMode_ = 0;
};

// The timeout applies to each byte, not to the whole read. It ends at the first status other than
// kOk: a timeout on a quiet console, or the end of a closed pipe.
std::string ReadAll(WindowsTerminal& console, int timeoutMs) {
  std::string bytes;
  unsigned char byte = 0;
  while (console.readByte(timeoutMs, byte).status == IoStatus::kOk) {
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

}  // namespace

TEST_F(OwnConsole, TakesSingleKeysAndGivesTheUsersModesBack) {
  {
    // The inner scope ends the device's life before the user's modes are checked.
    WindowsTerminal console;
    EXPECT_TRUE(console.isInteractive());
    EXPECT_TRUE(console.isSmart());
    DWORD mode = 0;
    ASSERT_TRUE(GetConsoleMode(input_, &mode));
    EXPECT_EQ(mode & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u) << "no line input, no echo";
    EXPECT_NE(mode & ENABLE_PROCESSED_INPUT, 0u) << "Ctrl-C stays a signal";
    EXPECT_EQ(GetConsoleOutputCP(), static_cast<UINT>(CP_UTF8));
  }
  expectUserModes();
}

TEST_F(OwnConsole, KeysComeAsTheBytesOfATerminalAndAWaitEndsInTime) {
  WindowsTerminal console;
  typeKeys({{VK_SHIFT, 0}, {VK_UP, 0}, {'Z', L'Z'}, {0, L'\u00eb'}, {VK_RETURN, L'\r'}});
  // Shift gives nothing, Up gives ESC [ A, the letter U+00EB gives C3 AB, and Enter a bare CR.
  EXPECT_EQ(ReadAll(console, 200), "\x1b[AZ\xc3\xab\r");
  unsigned char byte = 0;
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(console.readByte(100, byte).status, IoStatus::kTimeout);
  // The tick count moves in coarse steps, so a full wait of 100 ms can measure a little less; 90
  // leaves room for that.
  EXPECT_GE(GetTickCount64() - start, 90u);
}

TEST_F(OwnConsole, CtrlCEndsTheRunWithStatus130) {
  for (int run = 0; run < 2; ++run) {  // a second run is stopped as well as the first
    {
      WindowsTerminal device;
      Console console(device);
      // Group 0 means every process on this console, this one included. The event is handled on
      // another thread, so it may come before waitForKey starts or during it, and must end the
      // wait either way.
      ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
      try {
        console.waitForKey();  // no key comes: only the stop ends the wait
        ADD_FAILURE() << "the wait ended without the stop";
      } catch (const ConsoleFailure& failure) {
        EXPECT_EQ(failure.exitCode(), 130);
      }
    }
    // Checked after each run, because a stop that arrives as an exception must restore the modes
    // just as a normal end does.
    expectUserModes();
  }
}

TEST_F(OwnConsole, CtrlBreakEndsTheRunWithStatus131) {
  WindowsTerminal device;
  Console console(device);
  // Where the event cannot be raised nothing would end the wait below, so the test has to leave
  // before it.
  if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0)) {
    GTEST_SKIP() << "this console cannot raise Ctrl-Break (wine cannot)";
  }
  try {
    console.waitForKey();
    ADD_FAILURE() << "the wait ended without the stop";
  } catch (const ConsoleFailure& failure) {
    EXPECT_EQ(failure.exitCode(), 131);
  }
}

TEST_F(OwnConsole, WritesUtf8CutAnywhere) {
  WindowsTerminal console;
  // Starts a fresh row, so that cursorRow finds only the text written below.
  ASSERT_EQ(console.write("\r\n").status, IoStatus::kOk);
  // Characters cut by the ends of writes: in two, in three, and a start that another
  // character's start cuts short.
  for (const char* piece : {"Zo\xc3", "\xab!", "\xe2", "\x82", "\xac", "\xc3", "\xe2\x82\xac"}) {
    // Each write must report kOk even when it ends inside a character. C3 then AB join to U+00EB,
    // and E2, 82, AC to the euro sign; the later lone C3 becomes U+FFFD once E2 shows that its
    // continuation will not come.
    ASSERT_EQ(console.write(piece).status, IoStatus::kOk);
  }
  EXPECT_EQ(cursorRow(), L"Zo\u00eb!\u20ac\ufffd\u20ac");
}

// A console that takes no escape sequences gets each of the console's as console calls: the
// clear, and a line drawn again from a row above (back to the row's start, up, erase below).
TEST_F(OwnConsole, APlainConsoleDoesEverySequenceWithConsoleCalls) {
  WindowsTerminal console(WindowsTerminal::Escapes::kNever);
  ASSERT_TRUE(console.isSmart());
  ASSERT_EQ(console.write("stale\x1b[H\x1b[2J").status, IoStatus::kOk);
  EXPECT_EQ(cursor().X, 0);
  EXPECT_EQ(cursor().Y, 0);
  EXPECT_EQ(row(0), L"");
  ASSERT_EQ(console.write("Welcome\r\nName : Bob\r\nmore").status, IoStatus::kOk);
  ASSERT_EQ(row(2), L"more");
  // Split in the middle of a sequence, as a write may be.
  for (const char* piece : {"\r\x1b[", "1A\x1b", "[J", "Name : Al"}) {
    ASSERT_EQ(console.write(piece).status, IoStatus::kOk);
  }
  EXPECT_EQ(row(0), L"Welcome");
  EXPECT_EQ(row(1), L"Name : Al");
  EXPECT_EQ(row(2), L"") << "erased below the cursor";
  EXPECT_EQ(cursor().Y, 1);
  EXPECT_EQ(cursor().X, 9);
}

TEST(PipedConsole, BytesAsTheyComeAndNoConsoleModes) {
  HANDLE readKeys = nullptr;
  HANDLE writeKeys = nullptr;
  HANDLE readScreen = nullptr;
  HANDLE writeScreen = nullptr;
  ASSERT_TRUE(CreatePipe(&readKeys, &writeKeys, nullptr, 0));
  ASSERT_TRUE(CreatePipe(&readScreen, &writeScreen, nullptr, 0));
  // Set before the device is created, so that it finds pipes instead of a console.
  SetStdHandle(STD_INPUT_HANDLE, readKeys);
  SetStdHandle(STD_OUTPUT_HANDLE, writeScreen);
  {
    WindowsTerminal console;
    EXPECT_FALSE(console.isInteractive());
    EXPECT_FALSE(console.isSmart());
    unsigned char byte = 0;
    // The writing end is still open, so having no bytes yet is a timeout and not the end of input.
    EXPECT_EQ(console.readByte(50, byte).status, IoStatus::kTimeout) << "an empty pipe";
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(writeKeys, "ab", 2, &done, nullptr));
    // Closing the writing end lets the read below finish: the two bytes still in the pipe come
    // first, then kEnd.
    CloseHandle(writeKeys);
    EXPECT_EQ(ReadAll(console, -1), "ab");
    EXPECT_EQ(console.readByte(-1, byte).status, IoStatus::kEnd) << "the pipe closed";

    ASSERT_EQ(console.write("line\r\n\xc3\xab").status, IoStatus::kOk);
    char screen[16];
    ASSERT_TRUE(ReadFile(readScreen, screen, sizeof screen, &done, nullptr));
    EXPECT_EQ(std::string(screen, done), "line\r\n\xc3\xab") << "no CR added, no recoding";
  }
  // Closed only after the device's scope has ended, as it works on these pipes; writeKeys was
  // closed above.
  CloseHandle(readKeys);
  CloseHandle(readScreen);
  CloseHandle(writeScreen);
}
