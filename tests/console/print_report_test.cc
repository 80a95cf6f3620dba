/*
 * Feeds a print spooler's raw output to a PrintReport and checks the one-line message made from
 * it, both its filtering and its width. A report is reused for several messages, so each call must
 * replace the last one.
 */
#include "console/print_report.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

// What the print spooler says goes through the same rule as a typed line: only well-formed
// UTF-8 text characters reach the screen.
TEST(PrintReport, TheSpoolersWordsKeepOnlyTextCharacters) {
  struct Case {
    const char* note;
    std::string said;
    std::string shown;
  };
  // Only the control byte goes, so ESC "[2J" leaves a harmless "[2J". In the ill-formed row the
  // cut-off sequence \xe2\x82 must not swallow the "!" after it.
  const Case cases[] = {
      {"C0 and DEL", "lp: \x1b[2Jbad\x07\x7f news\r\n", "lp: [2Jbad news"},
      {"C1 raw and encoded",
       "lp: \x9b"
       "2J\xc2\x9b"
       "2Jgone",
       "lp: 2J2Jgone"},
      {"ill-formed bytes", "lp: \x80\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe2\x82!", "lp: !"},
      {"bidirectional controls, which would reorder the line",
       "lp: \xe2\x80\xaeyeh\xe2\x80\xaa\xe2\x80\xac \xe2\x81\xa6"
       "a\xe2\x81\xa9\xe2\x80\x8e\xe2\x80\x8f"
       "\xd8\x9c!",
       "lp: yeh a!"},
      {"characters kept", "lp: file \xc2\xabr\xc3\xa9sum\xc3\xa9\xc2\xbb",
       "lp: file \xc2\xabr\xc3\xa9sum\xc3\xa9\xc2\xbb"},
  };
  PrintReport report;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    report.spoolerFailed(row.said);
    EXPECT_EQ(report.view(), "Printing failed: print spooler: " + row.shown + ".");
  }
  // Only the space survives the filter, and it does not count as something said.
  report.spoolerTook("\xc2\x9b\x80 ");
  EXPECT_EQ(report.view(), "Sent to the print spooler.") << "nothing worth showing";
}

TEST(PrintReport, ALongLineIsCutAtSeventyNineColumns) {
  PrintReport report;
  // "Printing failed: print spooler: " is 32 columns; 界 takes two.
  report.spoolerFailed(Repeat("\xe7\x95\x8c", 30));
  // 32 + 23 * 2 = 78 columns. No full stop follows, though column 79 is free.
  EXPECT_EQ(report.view(), "Printing failed: print spooler: " + Repeat("\xe7\x95\x8c", 23))
      << "the 24th would reach column 80";
  report.spoolerFailed(Repeat("\xc3\xa9", 60));
  // 32 + 47 = 79: columns are counted, not the 94 bytes.
  EXPECT_EQ(report.view(), "Printing failed: print spooler: " + Repeat("\xc3\xa9", 47));
}
