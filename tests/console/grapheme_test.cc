// The grapheme rules: where one cluster ends and the next begins, which is what Backspace takes
// back whole and what the screen is drawn again for.

#include "console/grapheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

using sample_text::kAcute;
using sample_text::kFamily;
using sample_text::kFlagDe;
using sample_text::kFlagFr;
using sample_text::kHangulJamo;
using sample_text::kHeartEmoji;
using sample_text::kThumbsUpMedium;
using sample_text::kWide;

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

namespace {

const std::string kGrin = "\xf0\x9f\x98\x80";        // U+1F600, an emoji of its own
const std::string kThumbsUp = "\xf0\x9f\x91\x8d";    // U+1F44D
const std::string kMediumTone = "\xf0\x9f\x8f\xbd";  // U+1F3FD, a skin tone
const std::string kJoiner = "\xe2\x80\x8d";          // U+200D, ZWJ
const std::string kEmojiStyle = "\xef\xb8\x8f";      // U+FE0F
const std::string kHeart = "\xe2\x9d\xa4";           // U+2764
const std::string kMan = "\xf0\x9f\x91\xa8";         // U+1F468
const std::string kGirl = "\xf0\x9f\x91\xa7";        // U+1F467
const std::string kF = "\xf0\x9f\x87\xab";           // a regional indicator, F
const std::string kDiaeresis = "\xcc\x88";

// The text cut into its clusters, front to back.
std::vector<std::string> Clusters(const std::string& text) {
  std::vector<std::string> clusters;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t length = FirstCluster(std::string_view(text).substr(start)).length;
    if (length == 0) break;
    clusters.push_back(text.substr(start, length));
    start += length;
  }
  return clusters;
}

}  // namespace

TEST(Grapheme, ClusterBoundaries) {
  struct Case {
    const char* note;
    std::vector<std::string> clusters;  // the text is these, one after another
  };
  const Case cases[] = {
      {"two plain emoji", {kGrin, kGrin}},
      {"two other plain emoji", {kThumbsUp, kHeart}},
      {"a ZWJ sequence, then an emoji", {kFamily, kGrin}},
      {"two ZWJ sequences", {kFamily, kFamily}},
      {"a ZWJ sequence, then a letter", {kFamily, "a"}},
      {"an emoji, ZWJ and a letter", {kGrin + kJoiner, "a"}},
      {"a letter, ZWJ and an emoji", {"a" + kJoiner, kGrin}},
      {"two flags", {kFlagDe, kFlagFr}},
      {"a flag and half of another", {kFlagDe, kF}},
      {"a flag, then an emoji", {kFlagFr, kGrin}},
      {"an emoji with its skin tone, then a plain one", {kThumbsUp + kMediumTone, kThumbsUp}},
      {"two emoji with skin tones", {kThumbsUp + kMediumTone, kThumbsUp + kMediumTone}},
      {"a skin-toned ZWJ sequence, then an emoji", {kMan + kMediumTone + kJoiner + kGirl, kGrin}},
      {"an emoji with its presentation selector, then an emoji", {kHeart + kEmojiStyle, kGrin}},
      {"a letter with two marks, then a letter", {"e" + kAcute + kDiaeresis, "x"}},
      {"a mark on a wide character, then an emoji", {kWide + kAcute, kGrin}},
      {"a syllable of jamo, then an emoji", {kHangulJamo, kGrin}},
      {"a ZWJ last", {kGrin + kJoiner}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    std::string text;
    for (const std::string& cluster : row.clusters) text += cluster;
    EXPECT_EQ(Clusters(text), row.clusters);
    EXPECT_EQ(LastClusterStart(text), text.size() - row.clusters.back().size());
  }
}

TEST(Grapheme, AJoinedSequenceHasNoKnownColumnsAndAPlainEmojiHas) {
  // A plain emoji is one wide character; a joined one may be drawn as one or apart.
  EXPECT_TRUE(FirstCluster(kGrin + kGrin).columnsKnown);
  EXPECT_TRUE(FirstCluster("e" + kAcute).columnsKnown);
  for (const std::string& joined : {kFamily, kFlagDe, kThumbsUp + kMediumTone}) {
    const Cluster cluster = FirstCluster(joined);
    EXPECT_FALSE(cluster.columnsKnown);
    EXPECT_EQ(cluster.columns, 2);
  }
}
