#pragma once
// Writes a run of lines into a channel: the way the sheets write, some seventy short pieces a
// roll. It writes exactly what the channel's own writes would, and hands on where they would
// (at every line end of a channel that hands each line on, and when the buffer is full), but
// it writes straight into the channel's buffer through a place of its own. The channel's
// writes keep their place in the channel, where every byte stored might be the place itself,
// so each write stores it and the next reloads it; a writer that lives on the stack and never
// lets its address out can keep its place in registers. Every piece is inline, so that the
// length of a literal is known where it is copied.
//
// The writer's bytes count as gathered at a hand-on and when it goes; while one lives, nothing
// else may write to its channel or look at what it gathered.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/bounded_text.h"
#include "console/number_field.h"
#include "console/text_channel.h"

class LineWriter {
 public:
  explicit LineWriter(TextChannel& channel)
      : channel_(channel),
        room_(channel.room()),
        atLineStart_(channel.atLineStart()),
        handOnEachLine_(channel.handOnEachLine_) {}
  ~LineWriter() {
    if (room_.out != nullptr) channel_.take(room_, atLineStart_);
  }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // The pieces of a line, as writeText, writeNumber and writeChar write them.
  LineWriter& text(std::string_view text) {
    if (text.size() <= free()) [[likely]] {
      if (!text.empty()) std::memcpy(room_.out, text.data(), text.size());  // data may be null
      room_.out += text.size();
      atLineStart_ = atLineStart_ && text.empty();
    } else {
      giveBack();
      TextAround(channel_, text);
      takeAgain();
    }
    return *this;
  }
  // A stored text is copied as a whole block of its storage where the room allows, which
  // takes the same few moves whatever its length.
  template <std::size_t Max>
  LineWriter& text(const BoundedText<Max>& text) {
    constexpr std::size_t kBlock = 32;
    static_assert(BoundedText<Max>::kCapacity >= kBlock);
    return textInBlock<kBlock>(text.view());
  }
  // A text whose storage holds Block bytes from its start, whatever its length: copied as one
  // block of that known size where the room allows, and counted for its own length.
  template <std::size_t Block>
  LineWriter& textInBlock(std::string_view text) {
    if (text.size() <= Block && free() >= Block) [[likely]] {
      std::memcpy(room_.out, text.data(), Block);
      room_.out += text.size();
      atLineStart_ = atLineStart_ && text.empty();
      return *this;
    }
    return this->text(text);
  }
  // value right-aligned in width columns, blanks on the left; width 0 writes it as is.
  LineWriter& number(long value, int width = 0) {
    if (number_field::IsWordField(value, width) && free() >= number_field::kWordBytes) [[likely]] {
      room_.out += number_field::Place(room_.out, value, width);
      atLineStart_ = false;
    } else {
      giveBack();
      NumberAround(channel_, value, width);
      takeAgain();
    }
    return *this;
  }
  LineWriter& character(char character) { return text(std::string_view(&character, 1)); }

  // Carriage return and line feed; false once the channel has failed (see
  // TextChannel::failed()).
  bool endLine() {
    if (!handOnEachLine_ && free() >= kLineEnd.size()) [[likely]] {
      std::memcpy(room_.out, kLineEnd.data(), kLineEnd.size());
      room_.out += kLineEnd.size();
      atLineStart_ = true;
      return true;
    }
    giveBack();
    const bool written = LineEndAround(channel_);
    takeAgain();
    return written;
  }

  // Whole lines, each ended by kLineEnd, as a block of lines joined ahead of time: one copy
  // where the channel hands on only when asked, else a line at a time. False once the channel
  // has failed.
  bool lines(std::string_view block) {
    if (!handOnEachLine_ && block.size() <= free()) [[likely]] {
      std::memcpy(room_.out, block.data(), block.size());
      room_.out += block.size();
      atLineStart_ = atLineStart_ || !block.empty();
      return true;
    }
    return linesApart(block);
  }

  // True from the channel's first failed hand-on.
  bool failed() const { return channel_.failed(); }

 private:
  static constexpr std::string_view kLineEnd = TextChannel::kLineEnd;

  bool linesApart(std::string_view block) {
    while (!block.empty()) {
      const std::size_t end = block.find(kLineEnd);
      if (end == std::string_view::npos) {
        text(block);  // a last line without its end, as it stands
        break;
      }
      if (!text(block.substr(0, end)).endLine()) return false;
      block.remove_prefix(end + kLineEnd.size());
    }
    return !failed();
  }

  std::size_t free() const { return static_cast<std::size_t>(room_.end - room_.out); }

  // A piece that does not fit the room, and every line end of a channel that hands each line
  // on, goes the channel's own way: the room is given back first, and from then until it is
  // taken again this writer holds none, so that if the channel's sink throws, nothing is given
  // back twice.
  void giveBack() {
    channel_.take(room_, atLineStart_);
    room_ = {nullptr, nullptr};
  }
  void takeAgain() {
    room_ = channel_.room();
    atLineStart_ = channel_.atLineStart();
  }
  // Out of the way of the pieces, which stay small enough to be inlined where they are used.
  [[gnu::cold, gnu::noinline]] static void TextAround(TextChannel& channel, std::string_view text) {
    channel.writeText(text);
  }
  [[gnu::cold, gnu::noinline]] static void NumberAround(TextChannel& channel, long value,
                                                        int width) {
    channel.writeNumber(value, width);
  }
  [[gnu::cold, gnu::noinline]] static bool LineEndAround(TextChannel& channel) {
    return channel.endLine();
  }

  TextChannel& channel_;
  TextChannel::Room room_;
  bool atLineStart_;
  const bool handOnEachLine_;
};
