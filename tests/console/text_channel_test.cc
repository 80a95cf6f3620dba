#include "console/text_channel.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/test_support.h"

TEST(TextChannel, FieldWidthsRightAlignAndNeverCut) {
  struct Case {
    const char* note;
    void (*write)(TextChannel&);
    const char* expected;
  };
  const Case cases[] = {
      {"text wider field", [](TextChannel& c) { c.writeText("ab", 5); }, "   ab"},
      {"text width 0", [](TextChannel& c) { c.writeText("ab", 0); }, "ab"},
      {"text width equal", [](TextChannel& c) { c.writeText("abc", 3); }, "abc"},
      {"text wider than field", [](TextChannel& c) { c.writeText("abcdef", 3); }, "abcdef"},
      {"empty text in field", [](TextChannel& c) { c.writeText("", 2); }, "  "},
      {"length in characters, not bytes",
       [](TextChannel& c) { c.writeText("\xc3\xa9t\xc3\xa9", 5); }, "  \xc3\xa9t\xc3\xa9"},
      {"number in field", [](TextChannel& c) { c.writeNumber(7, 2); }, " 7"},
      {"number as is", [](TextChannel& c) { c.writeNumber(42); }, "42"},
      {"negative in field", [](TextChannel& c) { c.writeNumber(-1, 3); }, " -1"},
      {"negative as is", [](TextChannel& c) { c.writeNumber(-5); }, "-5"},
      {"zero", [](TextChannel& c) { c.writeNumber(0, 1); }, "0"},
      {"number wider than field", [](TextChannel& c) { c.writeNumber(100, 2); }, "100"},
      {"16-bit extremes", [](TextChannel& c) { c.writeNumber(INT16_MIN, 3); }, "-32768"},
      {"8-bit field stays a number",
       [](TextChannel& c) {
         std::int8_t value = 65;
         c.writeNumber(value, 3);
       },
       " 65"},
      {"char in field", [](TextChannel& c) { c.writeChar('"', 3); }, "  \""},
      {"char as is", [](TextChannel& c) { c.writeChar('#'); }, "#"},
      {"wide padding", [](TextChannel& c) { c.writeText("x", 200); }, nullptr},  // checked below
      {"line end", [](TextChannel& c) { c.endLine(); }, "\r\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    RecordingSink sink;
    TextChannel channel(sink);
    row.write(channel);
    if (row.expected == nullptr) {
      EXPECT_EQ(sink.bytes(), std::string(199, ' ') + "x");
    } else {
      EXPECT_EQ(sink.bytes(), row.expected);
    }
  }
}

TEST(TextChannel, FailureSticksUntilReset) {
  RecordingSink sink;
  TextChannel channel(sink);
  sink.failAfter(2);
  EXPECT_TRUE(channel.writeText("one"));
  EXPECT_TRUE(channel.endLine());
  EXPECT_FALSE(channel.failed());
  EXPECT_FALSE(channel.writeText("two"));
  EXPECT_TRUE(channel.failed());
  sink.failAfter(-1);
  EXPECT_FALSE(channel.writeNumber(3)) << "a failed channel writes nothing more";
  channel.resetFailure();
  EXPECT_TRUE(channel.writeNumber(3));
  EXPECT_EQ(sink.bytes(), "one\r\n3");
}

TEST(TextChannel, EachWriteIsHandedOnAtOnce) {
  RecordingSink sink;
  TextChannel channel(sink);
  channel.writeText("Name :", 8);
  EXPECT_EQ(sink.bytes(), "  Name :") << "no waiting for a line end";
  EXPECT_FALSE(channel.atLineStart());
  channel.endLine();
  EXPECT_TRUE(channel.atLineStart());
}
