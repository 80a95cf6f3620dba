// The key reader, through the console's wait for a key: a key is one key whatever it sends,
// and nothing of it reaches the next read.

#include "console/key_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "tests/support/test_support.h"

// Types a key's bytes into a fake device, lets the console wait for one key, then reads a line to
// see what the key left behind. In the first test the line end typed after each row lets that read
// finish, so a byte taken too many or too few shows up in the text it returns. The second test
// counts unread bytes instead, because its input has no line end.
TEST(KeyReader, AKeyIsAllOfItsBytesAndNoMore) {
  struct Case {
    const char* note;
    std::string keys;
    std::string left;
  };
  const Case cases[] = {
      {"letter", "ab", "b"},
      {"enter", "\nb", "b"},
      {"arrow is one key", "\x1b[Ab", "b"},
      {"ss3 arrow", "\x1bOBb", "b"},
      {"ss3 with a modifier", "\x1bO2Pb", "b"},
      {"ss3 cut short: the byte that cannot belong to it is the next key",
       "\x1bO\xc3\xa9"
       "b",
       "\xc3\xa9"
       "b"},
      {"function key with parameters", "\x1b[15~b", "b"},
      {"F1 on the Linux console", "\x1b[[Ab", "b"},
      {"a sequence longer than any key sends", "\x1b[" + std::string(40, '1') + "~b", "b"},
      {"alt-x", "\x1bxb", "b"},
      {"alt with a two-byte character",
       "\x1b\xc3\xa9"
       "b",
       "b"},
      {"an Escape before an arrow is a key of its own", "\x1b\x1b[Ab", "b"},
      {"utf-8 lead byte",
       "\xc3"
       "b",
       "b"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    FakeConsoleDevice device;
    device.type(row.keys + "\n");
    Console console(device);
    console.waitForKey();
    EXPECT_EQ(device.output(), "") << "no echo";
    BoundedText<20> rest;
    console.readLine(rest);
    EXPECT_EQ(rest, row.left) << "nothing of the key is left for the next read";
  }
}

TEST(KeyReader, ALoneEscapeEndsAfterAPause) {
  FakeConsoleDevice device;
  // Without the pause these three bytes would be one arrow key, as in the table above; the pause
  // leaves "[A" unread, which is 2 bytes.
  device.type("\x1b").pause().type("[A");
  Console console(device);
  console.waitForKey();
  EXPECT_EQ(device.unread(), 2u) << "the bytes after the pause are the next keys";
}
