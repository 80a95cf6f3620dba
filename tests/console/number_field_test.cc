// The numbers of the sheets built whole in one word, against the channel's general way.

#include "console/number_field.h"

#include <gtest/gtest.h>

#include <string>

#include "console/text_channel.h"
#include "tests/support/test_support.h"

TEST(NumberField, NumbersAtTheEdgesOfTheShortWayAreWrittenAlike) {
  // Up to three digits in up to eight columns are built as one word; past either limit the
  // general way takes over. Both must give the same field.
  struct Case {
    long value;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {0, 8, "       0"}, {999, 0, "999"},     {-999, 4, "-999"},    {-999, 8, "    -999"},
      {1000, 0, "1000"},  {-1000, 5, "-1000"}, {7, 9, "        7"},  {-7, 9, "       -7"},
      {-5, 1, "-5"},      {42, 1, "42"},       {9, 2, " 9"},         {10, 2, "10"},
      {99, 3, " 99"},     {100, 3, "100"},     {-10, 8, "     -10"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::to_string(row.value) + " in " + std::to_string(row.width));
    RecordingSink sink;
    TextChannel channel(sink);
    channel.writeText("[");
    channel.writeNumber(row.value, row.width);
    channel.writeText("]");
    channel.flush();
    EXPECT_EQ(sink.bytes(), std::string("[") + row.expected + "]");
  }
}
