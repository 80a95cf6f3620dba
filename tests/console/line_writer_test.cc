/*
 * Checks the buffered line output by running the same pieces through the channel's own calls and
 * through LineWriter, then comparing the sink's writes one by one, the bytes still gathered and
 * the line-start state. Sinks that throw or refuse show what remains after a failure, and guard
 * bytes behind a buffer show stores past its end. The later tests cover LineCursor, which formats
 * into plain memory, and compose, which takes a whole block from a callback with a stated upper
 * bound on its size. Writers are often scoped so that they are gone before the channel is
 * inspected.
 */
#include "console/line_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/bounded_text.h"
#include "tests/support/test_support.h"

namespace {

// Keeps every write apart; can throw at a write, as the screen's sink does when the screen
// fails.
struct CountingSink final : ByteSink {
  bool write(std::string_view bytes) override {
    // Throws before recording, so the bytes of the failing write appear nowhere in writes. The
    // flag clears itself first, so only one write fails and the next is recorded.
    if (throwAtNextWrite) {
      throwAtNextWrite = false;
      throw std::runtime_error("the screen failed");
    }
    writes.emplace_back(bytes);
    return true;
  }
  std::string all() const {
    std::string bytes;
    for (const std::string& write : writes) bytes += write;
    return bytes;
  }
  std::vector<std::string> writes;
  bool throwAtNextWrite = false;
};

// One piece of a line, written either way.
struct Piece {
  // kText and kStored make the same channel call but pick different LineWriter overloads, a C
  // string or a BoundedText. Only kNumber reads value and width, and kCharacter uses just the
  // first byte of text.
  enum Kind { kText, kStored, kNumber, kCharacter, kLineEnd, kLines } kind;
  const char* text = "";
  long value = 0;
  int width = 0;
};

void WriteThroughChannel(const std::vector<Piece>& pieces, TextChannel& channel) {
  for (const Piece& piece : pieces) {
    switch (piece.kind) {
      case Piece::kText:
      case Piece::kStored:
        channel.writeText(piece.text);
        break;
      case Piece::kNumber:
        channel.writeNumber(piece.value, piece.width);
        break;
      case Piece::kCharacter:
        channel.writeChar(piece.text[0]);
        break;
      case Piece::kLineEnd:
        channel.endLine();
        break;
      case Piece::kLines:
        // Whole lines: each is its text and a line end.
        for (std::string_view rest = piece.text; !rest.empty();) {
          // For "one\r\n" end is 3: "one" is written, the line is ended and 5 bytes are dropped,
          // leaving nothing. A blank line gives end 0, so it is an empty text and a line end. With
          // no line end left, substr takes the whole rest and the loop stops without ending the
          // line.
          const std::size_t end = rest.find("\r\n");
          channel.writeText(rest.substr(0, end));
          if (end == std::string_view::npos) break;
          channel.endLine();
          rest.remove_prefix(end + 2);
        }
        break;
    }
  }
}

void WriteThroughWriter(const std::vector<Piece>& pieces, TextChannel& channel) {
  // The writer is destroyed on return, so the caller compares the channel's state after the
  // destructor has run.
  LineWriter out(channel);
  for (const Piece& piece : pieces) {
    switch (piece.kind) {
      case Piece::kText:
        out.text(piece.text);
        break;
      case Piece::kStored:
        out.text(BoundedText<20>(piece.text));
        break;
      case Piece::kNumber:
        out.number(piece.value, piece.width);
        break;
      case Piece::kCharacter:
        out.character(piece.text[0]);
        break;
      case Piece::kLineEnd:
        out.endLine();
        break;
      case Piece::kLines:
        out.lines(piece.text);
        break;
    }
  }
}

// A channel with bytes of a known pattern right behind it, where a writer that overran the
// channel's buffer would store.
struct GuardedChannel {
  GuardedChannel(ByteSink& sink, TextChannel::Flush flush) : channel(sink, flush) {
    // The pattern is the letter Z, which none of the texts written through a guarded channel
    // contains, so a stray byte of theirs cannot pass for an untouched guard.
    std::fill(std::begin(guard), std::end(guard), '\x5a');
  }
  bool guardKept() const {
    return std::all_of(std::begin(guard), std::end(guard), [](char c) { return c == '\x5a'; });
  }
  // The order of these two members matters: guard has to follow channel to sit at the higher
  // addresses an overrun would reach.
  TextChannel channel;
  char guard[64];
};

}  // namespace

TEST(LineWriter, WritesAndFlushesWhatTheChannelsOwnWritesWould) {
  using P = Piece;
  const std::vector<Piece> lines[] = {
      {{P::kText, "Weight :  "}, {P::kNumber, "", 150, 3}, {P::kCharacter, "#"}, {P::kLineEnd}},
      {{P::kText, "AC : "}, {P::kNumber, "", -4, 2}, {P::kLineEnd}, {P::kText, "next"}},
      {{P::kText, "wide: "}, {P::kNumber, "", 1234, 2}, {P::kNumber, "", -100, 9}, {P::kLineEnd}},
      {{P::kText, ""}, {P::kNumber, "", 0}, {P::kLineEnd}, {P::kText, ""}},
      // Stored texts: ASCII, one of exactly 32 bytes, one over, and the empty text.
      {{P::kText, "Name : "}, {P::kStored, "Dicewright Benchmark"}, {P::kLineEnd}},
      {{P::kStored,
        "\xf0\x9f\x90\x89\xf0\x9f\x90\x89\xf0\x9f\x90\x89\xf0\x9f\x90\x89"
        "\xf0\x9f\x90\x89\xf0\x9f\x90\x89\xf0\x9f\x90\x89\xf0\x9f\x90\x89"},
       {P::kStored,
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
       {P::kStored, ""}},
      {{P::kLineEnd},
       {P::kText, "Height : "},
       {P::kNumber, "", 6, 2},
       {P::kText, " ' "},
       {P::kNumber, "", 11, 2},
       {P::kText, " \""},
       {P::kLineEnd}},
      // Whole lines joined, after a line and in the middle of one, and no lines at all.
      {{P::kText, "Special : "},
       {P::kLines, "   Monk Abilities :\r\n      Movement Rate 150'/round\r\n\r\n"},
       {P::kText, "next"}},
      {{P::kLines, "one\r\n"}, {P::kText, "two"}, {P::kLines, ""}},
  };
  // Nothing gathered before, and the buffer's last bytes, where every piece may not fit.
  for (std::size_t gathered : {0u, 4060u, 4070u, 4080u, 4088u, 4090u, 4093u, 4095u, 4096u}) {
    for (const auto flush : {TextChannel::Flush::kEachLine, TextChannel::Flush::kWhenAsked}) {
      for (const std::vector<Piece>& pieces : lines) {
        SCOPED_TRACE(testing::Message()
                     << gathered << " gathered, line " << &pieces - lines
                     << (flush == TextChannel::Flush::kEachLine ? ", each line flushed"
                                                                : ", flushed when asked"));
        const std::string before(gathered, 'x');
        CountingSink expectedSink;
        TextChannel expected(expectedSink, flush);
        // Both channels start with the same filler. With 4090 gathered, 6 bytes are left of 4096,
        // so the 10 bytes of "Weight :  " cross the end; with 4096 there is no room at all. Where
        // the flush then falls is not spelled out here: the channel's own writes set the
        // expectation.
        expected.writeText(before);
        WriteThroughChannel(pieces, expected);
        CountingSink actualSink;
        GuardedChannel guarded(actualSink, flush);
        TextChannel& actual = guarded.channel;
        actual.writeText(before);
        WriteThroughWriter(pieces, actual);
        EXPECT_TRUE(guarded.guardKept()) << "nothing is stored past the buffer";

        // Compares write by write rather than the joined bytes, so the same text flushed at a
        // different point also fails.
        EXPECT_EQ(actualSink.writes, expectedSink.writes);
        EXPECT_EQ(actual.gathered(), expected.gathered());
        EXPECT_EQ(actual.atLineStart(), expected.atLineStart());
        for (const std::string& write : actualSink.writes) EXPECT_LE(write.size(), 4096u);
      }
    }
  }
}

TEST(LineWriter, ALineOfTheSheetsIsOneWriteOfItsFields) {
  struct Case {
    const char* label;
    long value;
    int width;
    char mark;
    const char* expected;
  };
  const Case cases[] = {
      {"Weight :  ", 150, 3, '#', "Weight :  150#\r\n"},
      {"Hit Points : ", 7, 3, '\0', "Hit Points :   7\r\n"},
      {"AC : ", -4, 2, '\0', "AC : -4\r\n"},
      {"Open Locks :  ", -42, 6, '%', "Open Locks :     -42%\r\n"},
      {"wider than its field: ", 1234, 2, '%', "wider than its field: 1234%\r\n"},
      {"", 0, 0, '\0', "0\r\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.expected);
    CountingSink sink;
    // No flush mode is given and nothing below flushes, so the single write expected has to come
    // from endLine itself.
    TextChannel channel(sink);
    LineWriter out(channel);
    out.text(row.label).number(row.value, row.width);
    // A mark of '\0' means the row has none. The row with -42 in 6 columns gets three spaces of
    // padding after the label's own two, then its percent sign.
    if (row.mark != '\0') out.character(row.mark);
    EXPECT_TRUE(out.endLine());
    EXPECT_TRUE(channel.atLineStart());
    EXPECT_EQ(sink.writes, std::vector<std::string>{row.expected}) << "a printed line is one write";
  }
}

TEST(LineWriter, ARefusedLineEndsThePrinting) {
  RecordingSink sink;
  TextChannel channel(sink);
  LineWriter out(channel);
  // Lets one write through and refuses the next. Each printed line is one write, so the first line
  // succeeds and the second makes endLine return false.
  sink.failAfter(1);
  EXPECT_TRUE(out.text("Name : ").number(7).endLine());
  EXPECT_FALSE(out.failed());
  EXPECT_FALSE(out.text("Hit Points : ").number(7, 3).endLine());
  EXPECT_TRUE(out.failed());
  // Lifts the sink's refusal, so the false that follows can only come from the writer remembering
  // its failure.
  sink.failAfter(-1);
  EXPECT_FALSE(out.text("Hit Points : ").number(7, 3).endLine()) << "nothing more is written";
  EXPECT_EQ(sink.bytes(), "Name : 7\r\n");
}

TEST(LineWriter, BytesASinkThrewAwayAreNotFlushedAgain) {
  // A screen that fails throws from its flush; what it was given is gone, as it is when the
  // channel writes. The writer going with the exception takes none of it back.
  CountingSink sink;
  TextChannel channel(sink, TextChannel::Flush::kWhenAsked);
  channel.writeText(std::string(4090, 'x'));
  // Armed only after the filler is in: 4090 bytes fit without a flush, and the 17-byte label then
  // needs 4107, so the first flush is the one that throws.
  sink.throwAtNextWrite = true;
  try {
    // Declared inside the try so that its destructor runs during unwinding, before the channel is
    // checked below.
    LineWriter out(channel);
    out.text("Charisma :       ").number(12, 2).endLine();
    ADD_FAILURE() << "the full buffer's flush throws";
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(channel.gathered(), "");
  // If the lost bytes were still held, this flush would send them ahead of "after", and the sink
  // would now record them.
  channel.writeText("after");
  channel.flush();
  EXPECT_EQ(sink.all(), "after");
}

namespace {

// A block of whole lines with a number of each kind the cursor writes.
void ComposeSample(LineCursor& out) {
  out.text("Hit Points :     ").number(7, 3).endLine();
  out.text("Name :           ").text(BoundedText<20>("Bob")).character(',').endLine();
  out.text("Weight :         ").number(1020, 3).character('#').endLine();
}
constexpr std::string_view kSample =
    "Hit Points :       7\r\nName :           Bob,\r\nWeight :         1020#\r\n";
// An upper bound for three lines: 17 bytes of label, the reach of a stored text, 1 for the mark
// and 2 for the line end. The stored text is counted on all three lines though only the name has
// one.
constexpr std::size_t kSampleMost = 3 * (17 + LineCursor::kStoredTextReach<20> + 1 + 2);

}  // namespace

TEST(LineCursor, NumbersInTheirFieldsOfEveryKind) {
  // The word table's values and those beyond it, with the fields the sheets use.
  struct Case {
    int value;
    int width;
    std::string_view text;
  };
  const Case cases[] = {
      {7, 0, "7"},           {7, 2, " 7"},        {-3, 2, "-3"},         {104, 3, "104"},
      {999, 3, "999"},       {-99, 3, "-99"},     {1000, 3, "1000"},     {-100, 2, "-100"},
      {1020, 8, "    1020"}, {32767, 0, "32767"}, {-32768, 3, "-32768"}, {0, 8, "       0"},
      {0, 2, " 0"},          {99, 2, "99"},       {-9, 2, "-9"},         {100, 2, "100"},
      {-10, 2, "-10"},       {10, 2, "10"},
  };
  for (const Case& c : cases) {
    char line[32];
    std::fill(std::begin(line), std::end(line), '\x5a');
    LineCursor out(line);
    out.number(c.value, c.width);
    EXPECT_EQ(std::string_view(line, static_cast<std::size_t>(out.end() - line)), c.text)
        << c.value << " in " << c.width;
    EXPECT_EQ(out.column(), c.text.size());
    // number may store beyond the end of its text, but not beyond kNumberReach, so the pattern
    // must be intact from there on and not from out.end().
    EXPECT_TRUE(std::all_of(line + LineCursor::kNumberReach, std::end(line), [](char b) {
      return b == '\x5a';
    })) << "stored past its reach";
  }
}

TEST(LineWriter, AComposedBlockIsTheBytesOfItsLinesInTheScreensOneWrite) {
  CountingSink sink;
  GuardedChannel guarded(sink, TextChannel::Flush::kWhenAsked);
  guarded.channel.writeText("before ");
  {
    LineWriter out(guarded.channel);
    EXPECT_TRUE(out.compose<kSampleMost>(ComposeSample));
    out.text("after");
  }
  // The text after the block ends no line, so the channel must have left the line start that the
  // block's last line end put it at.
  EXPECT_FALSE(guarded.channel.atLineStart());
  guarded.channel.flush();
  ASSERT_EQ(sink.writes.size(), 1u);
  EXPECT_EQ(sink.writes[0], "before " + std::string(kSample) + "after");
}

TEST(LineWriter, AScreenWithoutRoomForABlockFlushesBeforeTheLineThatNoLongerFits) {
  // Room for the first line of the block and not the second: the channel's own writes would
  // have filled the buffer as far and flushed it there, and the block is still gathered whole.
  CountingSink sink;
  GuardedChannel guarded(sink, TextChannel::Flush::kWhenAsked);
  // Leaves 30 bytes. The first line takes 22 (17 of label, 3 of number, 2 of line end), and the 8
  // left cannot hold the 23 of the second.
  const std::string gathered(4096 - 30, 'x');
  guarded.channel.writeText(gathered);
  {
    LineWriter out(guarded.channel);
    EXPECT_TRUE(out.compose<kSampleMost>(ComposeSample));
  }
  EXPECT_TRUE(guarded.guardKept());
  EXPECT_EQ(sink.writes, std::vector<std::string>{gathered + "Hit Points :       7\r\n"});
  // Skips the 22 bytes of the first line, which went out with the filler; the other two lines stay
  // gathered.
  EXPECT_EQ(guarded.channel.gathered(), kSample.substr(22));
  EXPECT_TRUE(guarded.channel.atLineStart());
}

TEST(LineWriter, APrinterTakesABlockALineAWriteAndStopsAtTheFirstLineRefused) {
  CountingSink sink;
  TextChannel channel(sink, TextChannel::Flush::kEachLine);
  LineWriter out(channel);
  EXPECT_TRUE(out.compose<kSampleMost>(ComposeSample));
  EXPECT_EQ(sink.writes,
            (std::vector<std::string>{"Hit Points :       7\r\n", "Name :           Bob,\r\n",
                                      "Weight :         1020#\r\n"}));

  RecordingSink refusing;
  TextChannel printer(refusing, TextChannel::Flush::kEachLine);
  LineWriter second(printer);
  // The first line is accepted and the second refused, so compose returns false and the third
  // never reaches the sink.
  refusing.failAfter(1);
  EXPECT_FALSE(second.compose<kSampleMost>(ComposeSample));
  EXPECT_EQ(refusing.bytes(), "Hit Points :       7\r\n");
  refusing.failAfter(-1);
  EXPECT_FALSE(second.compose<kSampleMost>(ComposeSample)) << "a failed printer takes nothing";
  EXPECT_EQ(refusing.bytes(), "Hit Points :       7\r\n");
}
