#include "console/screen_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every call the reader makes, as words: "text:..." with the text, or the sequence's name.
class CallLog final : public PlainScreen {
 public:
  IoResult text(std::string_view bytes) override {
    // Text split between writes comes in pieces: they are joined here.
    if (!calls.empty() && calls.back().starts_with("text:")) {
      calls.back().append(bytes);
    } else {
      calls.push_back("text:" + std::string(bytes));
    }
    return {IoStatus::kOk};
  }
  IoResult cursorHome() override { return log("home"); }
  IoResult eraseScreen() override { return log("erase screen"); }
  IoResult eraseBelow() override { return log("erase below"); }
  IoResult cursorUp(std::size_t rows) override { return log("up " + std::to_string(rows)); }

  std::vector<std::string> calls;

 private:
  IoResult log(std::string call) {
    calls.push_back(std::move(call));
    return {IoStatus::kOk};
  }
};

// The bytes written in two writes, split after `at`.
std::vector<std::string> ReadSplit(std::string_view bytes, std::size_t at) {
  ScreenSequenceReader reader;
  CallLog log;
  EXPECT_EQ(reader.write(bytes.substr(0, at), log).status, IoStatus::kOk);
  EXPECT_EQ(reader.write(bytes.substr(at), log).status, IoStatus::kOk);
  return log.calls;
}

// The cursor n rows up, as the console writes it from its list.
std::string CursorUp(std::size_t rows) {
  const std::string_view form = screen_sequence::kCursorUp;
  const std::size_t mark = form.find('%');
  return std::string(form.substr(0, mark)) + std::to_string(rows) +
         std::string(form.substr(mark + 1));
}

}  // namespace

// Each sequence of the list becomes its one call, between texts that come whole, wherever the
// writes split it.
TEST(ScreenSequenceReader, EverySequenceOfTheListIsItsCallWhereverTheWritesSplitIt) {
  struct Case {
    std::string sequence;
    const char* call;
  };
  const Case cases[] = {
      {std::string(screen_sequence::kCursorHome), "home"},
      {std::string(screen_sequence::kEraseScreen), "erase screen"},
      {std::string(screen_sequence::kEraseBelow), "erase below"},
      {CursorUp(1), "up 1"},
      {CursorUp(12), "up 12"},
  };
  for (const Case& row : cases) {
    const std::string bytes = "ab\b \b" + row.sequence + "\r\n";
    for (std::size_t at = 0; at <= bytes.size(); ++at) {
      SCOPED_TRACE(std::string(row.call) + ", split after " + std::to_string(at));
      EXPECT_EQ(ReadSplit(bytes, at),
                (std::vector<std::string>{"text:ab\b \b", row.call, "text:\r\n"}));
    }
  }
}

// A sequence the console does not write is dropped whole, and no escape byte is ever text.
TEST(ScreenSequenceReader, OtherSequencesAreDroppedWhole) {
  EXPECT_EQ(ReadSplit("a\x1b[5Cb\x1b[31mc\x1b[1Hd\x1b[3Je", 3),
            (std::vector<std::string>{"text:abcde"}));
  EXPECT_EQ(ReadSplit("a\x1bXb\x1b", 2), (std::vector<std::string>{"text:ab"}))
      << "an escape before anything but [ goes with that byte; one at the end waits";
  EXPECT_EQ(ReadSplit("\x1b[99999999999999999999A", 4), (std::vector<std::string>{"up 9999"}))
      << "a count beyond any screen's rows";
}
