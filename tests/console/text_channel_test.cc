/*
 * Checks how a TextChannel lays out fields, gathers bytes and hands them to its ByteSink. Text,
 * numbers and characters are padded on the left and held in a buffer, which goes to the sink at a
 * line end, on an explicit flush or when it has no room, depending on the flush mode. Each test
 * builds its sink first and the channel on top of it, then compares what arrived: the joined bytes
 * where only content matters, the separate writes where the flush boundaries do.
 */
#include "console/text_channel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Keeps every write apart.
struct CountingSink final : ByteSink {
  // Never fails, so the entries in writes show only where the channel chose to flush.
  bool write(std::string_view bytes) override {
    writes.emplace_back(bytes);
    return true;
  }
  std::vector<std::string> writes;
};

}  // namespace

TEST(TextChannel, FieldWidthsRightAlignAndNeverCut) {
  struct Case {
    const char* note;
    void (*write)(TextChannel&);
    // A null pointer marks the row whose expected text is built in the loop instead.
    const char* expected;
  };
  // A width is a minimum, so longer values come out whole. The accented row has 5 bytes but 3
  // characters, so a field of 5 gets 2 spaces; counting bytes would give none.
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
      {"the longest number everywhere", [](TextChannel& c) { c.writeNumber(INT32_MIN, 12); },
       " -2147483648"},
      {"8-bit field stays a number",
       [](TextChannel& c) {
         // std::int8_t is a character type on common platforms, and 65 is 'A' in ASCII: the row
         // fails if the value is ever printed as a character.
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
    // Only endLine flushes by itself here; without this call the other rows would leave the sink
    // empty.
    channel.flush();
    if (row.expected == nullptr) {
      EXPECT_EQ(sink.bytes(), std::string(199, ' ') + "x");
    } else {
      EXPECT_EQ(sink.bytes(), row.expected);
    }
  }
}

TEST(TextChannel, ANumberAtTheEndOfAFullBufferIsFlushedWhole) {
  // A screen gathers 4096 bytes: the field goes in whole, over the edge, or after it.
  for (std::size_t gathered : {4090u, 4091u, 4092u, 4093u, 4096u}) {
    SCOPED_TRACE(gathered);
    RecordingSink sink;
    TextChannel channel(sink, TextChannel::Flush::kWhenAsked);
    const std::string before(gathered, 'x');
    channel.writeText(before);
    // The field is 6 bytes, 3 spaces and "-42". After 4090 bytes it ends exactly at 4096, after
    // 4091 it is one byte too long, and after 4093 the edge falls between padding and digits.
    channel.writeNumber(-42, 6);
    channel.flush();
    EXPECT_EQ(sink.bytes(), before + "   -42");
  }
}

TEST(TextChannel, FailureShowsAtTheFlushAndSticksUntilReset) {
  RecordingSink sink;
  TextChannel channel(sink);
  // One write is let through: the first endLine uses it up, so the second one fails.
  sink.failAfter(1);
  EXPECT_TRUE(channel.writeText("one"));
  EXPECT_TRUE(channel.endLine());
  EXPECT_TRUE(channel.writeText("two")) << "gathered: nothing has failed yet";
  EXPECT_FALSE(channel.endLine()) << "the line's flush fails";
  EXPECT_TRUE(channel.failed());
  // The sink accepts writes again, so the refusal that follows comes from the channel's own
  // remembered failure.
  sink.failAfter(-1);
  EXPECT_FALSE(channel.writeNumber(3)) << "a failed channel writes nothing more";
  channel.resetFailure();
  EXPECT_TRUE(channel.writeNumber(3));
  EXPECT_TRUE(channel.flush());
  // Neither "two" nor the refused 3 turns up after the reset: what was gathered when the flush
  // failed is dropped, not retried.
  EXPECT_EQ(sink.bytes(), "one\r\n3");
}

TEST(TextChannel, ALineIsOneWriteAndAScreenIsFlushedWhenAsked) {
  struct Case {
    TextChannel::Flush flush;
    std::vector<std::string> writesAfterTwoLines;
  };
  const Case cases[] = {
      {TextChannel::Flush::kEachLine, {"  Name :  7\r\n", "#\r\n"}},
      {TextChannel::Flush::kWhenAsked, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.flush == TextChannel::Flush::kEachLine ? "each line" : "when asked");
    CountingSink sink;
    TextChannel channel(sink, row.flush);
    channel.writeText("Name :", 8);
    channel.writeNumber(7, 3);
    EXPECT_FALSE(channel.atLineStart());
    channel.endLine();
    // True in both modes, though with kWhenAsked nothing has reached the sink yet: the column
    // follows what was written to the channel, not what was flushed.
    EXPECT_TRUE(channel.atLineStart());
    channel.writeChar('#');
    channel.endLine();
    EXPECT_EQ(sink.writes, row.writesAfterTwoLines);
    channel.writeControl("\x1b[H");
    EXPECT_TRUE(channel.atLineStart()) << "a control sequence takes no column";
    channel.writeText("Is this OK");
    EXPECT_TRUE(channel.flush());
    EXPECT_EQ(sink.writes.back(), row.flush == TextChannel::Flush::kEachLine
                                      ? "\x1b[HIs this OK"
                                      : "  Name :  7\r\n#\r\n\x1b[HIs this OK");
  }
}

TEST(TextChannel, AFullBufferIsFlushedAndLongTextsPassWhole) {
  CountingSink sink;
  TextChannel channel(sink, TextChannel::Flush::kWhenAsked);
  const std::string block(3000, 'a');
  channel.writeText(block);
  channel.writeText(block);  // does not fit behind the first
  // Two blocks make 6000 bytes, more than the 4096 gathered, so the first goes out alone and the
  // second waits. The assertion stops the test before writes[0] is read from an empty vector.
  ASSERT_EQ(sink.writes.size(), 1u);
  EXPECT_EQ(sink.writes[0], block);
  const std::string huge(10000, 'b');
  channel.writeText(huge);
  channel.flush();
  // The waiting block must leave before the huge text to keep the order, and the 10000 bytes
  // arrive as one write although they exceed the buffer.
  EXPECT_EQ(sink.writes, (std::vector<std::string>{block, block, huge}));
}
