/*
 * Checks how console key events become keyboard bytes, and what the shared input code makes of
 * those bytes. Events built by small helpers go through a translator; the resulting bytes are
 * compared directly, or queued on a fake device and read back as keys or as an edited line. The
 * tests thus cover the translator both alone and joined to the key reader and line input.
 */
#include "console/windows/console_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_failure.h"
#include "console/exit_code.h"
#include "console/key_reader.h"
#include "tests/support/test_support.h"

namespace {

// Virtual-key codes as the console gives them.
constexpr unsigned short kShift = 0x10;
constexpr unsigned short kControl = 0x11;
constexpr unsigned short kAlt = 0x12;
constexpr unsigned short kEscape = 0x1b;
constexpr unsigned short kEnd = 0x23;
constexpr unsigned short kHome = 0x24;
constexpr unsigned short kLeft = 0x25;
constexpr unsigned short kUp = 0x26;
constexpr unsigned short kRight = 0x27;
constexpr unsigned short kDown = 0x28;
constexpr unsigned short kF1 = 0x70;
constexpr unsigned short kReturn = 0x0d;

ConsoleKeyEvent Press(unsigned short code, wchar_t character = 0) {
  return {true, 1, code, character, 0};
}
ConsoleKeyEvent Release(unsigned short code, wchar_t character = 0) {
  return {false, 1, code, character, 0};
}
// Text with key code 0, so the translator has only the character to go by.
ConsoleKeyEvent Typed(wchar_t character) { return Press(0, character); }

// The keyboard bytes of a run of events, as the console device queues them.
std::string BytesFor(const std::vector<ConsoleKeyEvent>& events) {
  // One translator serves the whole run because a result can depend on earlier events: half of a
  // surrogate pair, or a Ctrl-Z whose meaning the next key settles.
  ConsoleKeyTranslator translator;
  std::string bytes;
  for (const ConsoleKeyEvent& event : events) {
    char out[ConsoleKeyTranslator::kMaxBytes];
    // translate fills the buffer before append reads it, and its return value is the number of
    // bytes; 0 adds nothing, as for Shift alone.
    bytes.append(out, translator.translate(event, out));
  }
  return bytes;
}

// The keys the shared key reader makes of them.
std::vector<int> KeysFor(const std::vector<ConsoleKeyEvent>& events) {
  FakeConsoleDevice device;
  device.type(BytesFor(events));
  KeyReader reader(device);
  std::vector<int> keys;
  int key = 0;
  while (reader.readKey(key).status == IoStatus::kOk) keys.push_back(key);
  return keys;
}

}  // namespace

TEST(ConsoleKeys, OneKeyPressIsOneKeyWhateverItsEvents) {
  struct Case {
    const char* note;
    std::vector<ConsoleKeyEvent> events;
    std::vector<int> keys;
  };
  // Ctrl-Z gives no key by itself. Enter right after it turns the two into a single kEndOfInput,
  // while a letter or an arrow in between drops it, and a later Enter is then an ordinary carriage
  // return.
  const Case cases[] = {
      {"a letter, pressed and released", {Press('A', L'a'), Release('A', L'a')}, {'a'}},
      {"Shift alone is no key", {Press(kShift), Release(kShift)}, {}},
      {"Ctrl and Alt alone are no keys", {Press(kControl), Press(kAlt)}, {}},
      {"a capital with Shift",
       {Press(kShift), Press('A', L'A'), Release('A', L'A'), Release(kShift)},
       {'A'}},
      {"the arrows",
       {Press(kUp), Press(kDown), Press(kRight), Press(kLeft)},
       {key::kArrowUp, key::kArrowDown, key::kArrowRight, key::kArrowLeft}},
      {"Home and End", {Press(kHome), Press(kEnd)}, {key::kHome, key::kEnd}},
      {"a function key", {Press(kF1)}, {key::kOtherSequence}},
      {"Escape without a character, as wine gives it", {Press(kEscape)}, {key::kEscape}},
      {"Escape with its character", {Press(kEscape, L'\x1b')}, {key::kEscape}},
      {"an arrow, then a letter", {Press(kUp), Typed(L'x')}, {key::kArrowUp, 'x'}},
      {"Enter", {Press(kReturn, L'\r')}, {key::kCarriageReturn}},
      {"Ctrl-D", {Press(kControl), Press('D', L'\x04')}, {key::kEndOfInput}},
      {"Ctrl-Z then Enter ends the input",
       {Typed(L'\x1a'), Press(kReturn, L'\r')},
       {key::kEndOfInput}},
      {"Ctrl-Z then a letter is the letter", {Typed(L'\x1a'), Typed(L'q')}, {'q'}},
      {"Ctrl-Z, an arrow, Enter is no end",
       {Typed(L'\x1a'), Press(kUp), Press(kReturn, L'\r')},
       {key::kArrowUp, key::kCarriageReturn}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysFor(c.events), c.keys) << c.note;
}

TEST(ConsoleKeys, TextBecomesUtf8) {
  struct Case {
    const char* note;
    std::vector<ConsoleKeyEvent> events;
    std::string bytes;
  };
  // The pair D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600, four bytes in UTF-8. A half
  // without its partner becomes U+FFFD, the bytes EF BF BD, and the character after it is kept.
  // The literal before "a" is split because the hex escape would otherwise take the a as another
  // digit.
  const Case cases[] = {
      {"a letter of two bytes", {Typed(L'\u00eb')}, "\xc3\xab"},
      {"a surrogate pair in two events", {Typed(L'\xd83d'), Typed(L'\xde00')}, "\xf0\x9f\x98\x80"},
      {"the release between the halves changes nothing",
       {Typed(L'\xd83d'), Release(0, L'\xd83d'), Typed(L'\xde00')},
       "\xf0\x9f\x98\x80"},
      {"a high surrogate not followed by its pair",
       {Typed(L'\xd83d'), Typed(L'a')},
       "\xef\xbf\xbd"
       "a"},
      {"a lone low surrogate", {Typed(L'\xde00')}, "\xef\xbf\xbd"},
  };
  for (const Case& c : cases) EXPECT_EQ(BytesFor(c.events), c.bytes) << c.note;
}

TEST(ConsoleKeys, LineInputTakesThemAsAtATerminal) {
  // Zoë typed with an arrow and a Backspace among the keys.
  FakeConsoleDevice device;
  // The arrow must neither move the cursor nor leave bytes in the name: Z, o, x, then Backspace
  // removes the x and ë follows the o. Had the arrow moved left, ë would land before the o.
  device.type(BytesFor({Typed(L'Z'), Typed(L'o'), Press(kLeft), Typed(L'x'), Typed(L'\b'),
                        Typed(L'\u00eb'), Press(kReturn, L'\r')}));
  Console console(device);
  BoundedText<20> name;
  console.readLine(name);
  EXPECT_EQ(name.view(), "Zo\xc3\xab");

  FakeConsoleDevice ended;
  ended.type(BytesFor({Typed(L'\x1a'), Press(kReturn, L'\r')}));
  Console endedConsole(ended);
  // The end of input leaves readLine as an exception, so reaching the line after the call is
  // itself the failure.
  try {
    endedConsole.readLine(name);
    ADD_FAILURE() << "Ctrl-Z then Enter on an empty line must end the input";
  } catch (const ConsoleFailure& failure) {
    EXPECT_EQ(failure.exitCode(), kExitInputEnded);
  }
}
