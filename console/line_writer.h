#pragma once
// Writes a run of lines into a channel, the way the sheets write. It writes exactly the bytes
// the channel's own writes would, and flushes where they would (at every line end of a channel
// that flushes each line, and when the buffer is full: for a composed block, before the line
// that no longer fits), but it writes straight into the channel's buffer through a place of
// its own. The channel's writes keep their place in the channel, where every byte stored might
// be the place itself, so each write stores it and the next reloads it; a writer that lives on
// the stack and never lets its address out can keep its place in registers. Every piece is
// inline, so that the length of a literal is known where it is copied. A sheet's blocks of
// lines are composed whole (compose, LineCursor): some seventy pieces a roll, with one look
// for room a block instead of one a piece.
//
// The writer's bytes count as gathered at a flush and when it goes; while one lives, nothing
// else may write to its channel or look at what it gathered.

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/bounded_text.h"
#include "console/number_field.h"
#include "console/text_channel.h"

// Composes whole lines into room known to hold them (LineWriter::compose gives it the room):
// no piece looks for space or keeps a line-start flag, so each is a few plain stores. A piece
// may store past its own end, up to its reach, for what comes next to go over.
class LineCursor {
 public:
  // The most bytes a number of any int value, in a field of at most kMostNumberWidth columns,
  // stores: to_chars's longest int, and the 8-byte word of the common fields.
  static constexpr int kMostNumberWidth = 8;
  static constexpr std::size_t kNumberReach = 11;
  // A stored text is copied as one block of this many bytes where it is no longer.
  static constexpr std::size_t kStoredTextBlock = 32;
  template <std::size_t Max>
  static constexpr std::size_t kStoredTextReach = std::max(kStoredTextBlock,
                                                           BoundedText<Max>::kCapacity);
  static constexpr std::size_t kLineEndReach = TextChannel::kLineEnd.size();

  // Composes from out, which is the start of a line.
  explicit LineCursor(char* out) : out_(out), lineStart_(out) {}

  LineCursor& text(std::string_view text) {
    if (!text.empty()) std::memcpy(out_, text.data(), text.size());  // data may be null
    out_ += text.size();
    return *this;
  }
  // A text whose storage holds Block bytes from its start, whatever its length: one copy of
  // that known size, counted for its own length.
  template <std::size_t Block>
  LineCursor& textInBlock(std::string_view text) {
    if (text.size() <= Block) [[likely]] {
      std::memcpy(out_, text.data(), Block);
      out_ += text.size();
      return *this;
    }
    return this->text(text);
  }
  template <std::size_t Max>
  LineCursor& text(const BoundedText<Max>& text) {
    static_assert(BoundedText<Max>::kCapacity >= kStoredTextBlock);
    return textInBlock<kStoredTextBlock>(text.view());
  }
  // value right-aligned in width columns (at most kMostNumberWidth), blanks on the left;
  // width 0 writes it as is.
  LineCursor& number(int value, int width = 0) {
    assert(width >= 0 && width <= kMostNumberWidth);
    if (number_field::IsTwoColumnField(value, width)) [[likely]] {
      number_field::PlaceTwoColumns(out_, value);
      out_ += 2;
    } else if (number_field::IsWordField(value, width)) [[likely]] {
      out_ += number_field::Place(out_, value, width);
    } else {
      out_ = PlaceAnyNumber(out_, value, width);
    }
    return *this;
  }
  LineCursor& character(char character) {
    *out_++ = character;
    return *this;
  }
  LineCursor& endLine() {
    std::memcpy(out_, TextChannel::kLineEnd.data(), TextChannel::kLineEnd.size());
    out_ += TextChannel::kLineEnd.size();
    lineStart_ = out_;
    return *this;
  }

  // The bytes of the line so far: its column where the line is plain text.
  std::size_t column() const { return static_cast<std::size_t>(out_ - lineStart_); }
  char* end() const { return out_; }

 private:
  [[gnu::cold, gnu::noinline]] static char* PlaceAnyNumber(char* out, int value, int width) {
    char digits[kNumberReach];
    const auto [last, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;  // kNumberReach characters hold every int
    const auto length = static_cast<std::size_t>(last - digits);
    const std::size_t blanks =
        static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
    std::memset(out, ' ', blanks);
    std::memcpy(out + blanks, digits, length);
    return out + blanks + length;
  }

  char* out_;
  char* lineStart_;
};

class LineWriter {
 public:
  explicit LineWriter(TextChannel& channel)
      : channel_(channel),
        span_(channel.freeSpan()),
        atLineStart_(channel.atLineStart()),
        flushEachLine_(channel.flushEachLine_) {}
  ~LineWriter() {
    if (span_.out != nullptr) channel_.take(span_, atLineStart_);
  }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // The pieces of a line, as writeText, writeNumber and writeChar write them.
  LineWriter& text(std::string_view text) {
    if (text.size() <= free()) [[likely]] {
      if (!text.empty()) std::memcpy(span_.out, text.data(), text.size());  // data may be null
      span_.out += text.size();
      atLineStart_ = atLineStart_ && text.empty();
    } else {
      giveBack();
      TextAround(channel_, text);
      takeAgain();
    }
    return *this;
  }
  // A stored text is copied as a whole block of its storage where the span allows, which
  // takes the same few moves whatever its length.
  template <std::size_t Max>
  LineWriter& text(const BoundedText<Max>& text) {
    constexpr std::size_t kBlock = 32;
    static_assert(BoundedText<Max>::kCapacity >= kBlock);
    return textInBlock<kBlock>(text.view());
  }
  // A text whose storage holds Block bytes from its start, whatever its length: copied as one
  // block of that known size where the span allows, and counted for its own length.
  template <std::size_t Block>
  LineWriter& textInBlock(std::string_view text) {
    if (text.size() <= Block && free() >= Block) [[likely]] {
      std::memcpy(span_.out, text.data(), Block);
      span_.out += text.size();
      atLineStart_ = atLineStart_ && text.empty();
      return *this;
    }
    return this->text(text);
  }
  // value right-aligned in width columns, blanks on the left; width 0 writes it as is.
  LineWriter& number(long value, int width = 0) {
    if (number_field::IsWordField(value, width) && free() >= number_field::kWordBytes) [[likely]] {
      span_.out += number_field::Place(span_.out, value, width);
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
    if (!flushEachLine_ && free() >= kLineEnd.size()) [[likely]] {
      std::memcpy(span_.out, kLineEnd.data(), kLineEnd.size());
      span_.out += kLineEnd.size();
      atLineStart_ = true;
      return true;
    }
    giveBack();
    const bool written = LineEndAround(channel_);
    takeAgain();
    return written;
  }

  // Whole lines, each ended by kLineEnd, as a block of lines joined ahead of time: one copy
  // where the channel flushes only when asked, else a line at a time. False once the channel
  // has failed.
  bool lines(std::string_view block) {
    if (!flushEachLine_ && block.size() <= free()) [[likely]] {
      std::memcpy(span_.out, block.data(), block.size());
      span_.out += block.size();
      atLineStart_ = atLineStart_ || !block.empty();
      return true;
    }
    return linesApart(block);
  }

  // A block of whole lines of at most Most bytes (its pieces' reach included), composed by
  // compose(LineCursor&) straight into the channel's buffer where the rest of it holds Most.
  // Elsewhere (a buffer nearly full, a channel that flushes each line, one that has failed) the
  // block is composed aside and taken a line at a time (lines()), so that the channel flushes
  // where it would have for those lines. False once the channel has failed.
  template <std::size_t Most, class Compose>
  bool compose(Compose&& composeLines) {
    static_assert(Most <= TextChannel::kCapacity, "a block must fit an empty buffer");
    const bool direct = !flushEachLine_ && free() >= Most;
    char aside[Most];
    LineCursor cursor(direct ? span_.out : aside);
    composeLines(cursor);
    if (direct) [[likely]] {
      assert(cursor.column() == 0 && "a block is whole lines");
      span_.out = cursor.end();
      atLineStart_ = true;
      return true;
    }
    return lines(std::string_view(aside, static_cast<std::size_t>(cursor.end() - aside)));
  }

  // True from the channel's first failed flush.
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

  std::size_t free() const { return static_cast<std::size_t>(span_.end - span_.out); }

  // A piece that does not fit the span, and every line end of a channel that flushes each
  // line, goes the channel's own way: the span is given back first, and from then until it is
  // taken again this writer holds none, so that if the channel's sink throws, nothing is given
  // back twice.
  void giveBack() {
    channel_.take(span_, atLineStart_);
    span_ = {nullptr, nullptr};
  }
  void takeAgain() {
    span_ = channel_.freeSpan();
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
  TextChannel::FreeSpan span_;
  bool atLineStart_;
  const bool flushEachLine_;
};
