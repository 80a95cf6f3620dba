// The grapheme rules, as Backspace takes back the last character as a reader sees it.

#include "console/grapheme.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

using sample_text::kAcute;
using sample_text::kFamily;
using sample_text::kFlagDe;
using sample_text::kFlagFr;
using sample_text::kHangulJamo;
using sample_text::kHeartEmoji;
using sample_text::kThumbsUpMedium;

TEST(Grapheme, BackspaceTakesBackAWholeCluster) {
  struct Case {
    const char* note;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {"an emoji joined by ZWJ", "ab" + kFamily + "\x7fZ", "abZ"},
      {"a flag, and only the last of two", kFlagDe + kFlagFr + "\x7f", kFlagDe},
      {"an emoji with its skin tone", "a" + kThumbsUpMedium + "\x7f", "a"},
      {"an emoji with its presentation selector", "a" + kHeartEmoji + "\x7f", "a"},
      {"a letter with two marks", "ae" + kAcute + "\xcc\x88\x7f", "a"},
      {"a syllable of conjoining jamo", "a" + kHangulJamo + "\x7f", "a"},
      {"two clusters, two keys", "x" + kFamily + "e" + kAcute + "\x7f\x7f", "x"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    EXPECT_EQ(ReadLineFrom(row.typed + "\n"), row.kept);
  }
}
