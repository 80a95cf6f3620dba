#pragma once
// A sequential text stream with the field-width rules of both sheets; `screen` and `printer`
// are its two instances. The channel gathers its bytes in a fixed buffer and hands them to its
// sink in one write: at every line end, or, for the screen, only when asked (before every
// read) and when the buffer is full. A failure shows at that flush.
//
// How a channel fails is its sink's: the screen's throws ConsoleFailure and the run ends, so
// code that writes to the screen looks at no result; the printer's returns false, and from
// then on every write returns false and writes nothing, so code that writes to the printer
// tests each line's result and stops at the first line refused.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/plain_text.h"

// Where a channel's bytes go. Abstract so that the screen, the printer and the test fakes can
// each take them.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes all of bytes, or returns false and keeps the reason for its owner to report. A sink
  // whose failure ends the run throws instead and never returns false.
  virtual bool write(std::string_view bytes) = 0;
};

class TextChannel {
 public:
  enum class Flush {
    kEachLine,   // every line end flushes the line: a printed line is one write
    kWhenAsked,  // only flush() and a full buffer do: a screen is one write
  };

  // What endLine() writes: carriage return and line feed.
  static constexpr std::string_view kLineEnd = "\r\n";

  explicit TextChannel(ByteSink& sink, Flush flush = Flush::kEachLine)
      : sink_(sink), flushEachLine_(flush == Flush::kEachLine) {}
  TextChannel(const TextChannel&) = delete;
  TextChannel& operator=(const TextChannel&) = delete;

  // Each writes its value right-aligned in a field of `width` columns, blanks on the left;
  // a width not above the value's length in characters writes the value alone. All return
  // false once a flush has failed (see failed()).
  bool writeText(std::string_view text, int width = 0) { return writeField(text, width); }
  bool writeNumber(long value, int width = 0);
  bool writeChar(char character, int width = 0);
  // The line end, kLineEnd.
  bool endLine() {
    if (!send(kLineEnd)) return false;
    atLineStart_ = true;
    return !flushEachLine_ || flush();
  }
  // Bytes that stand in no field and move no column count, such as escape sequences and the
  // echo of typing: atLineStart() keeps its value.
  bool writeControl(std::string_view bytes) { return send(bytes); }

  // Flushes: hands everything gathered to the sink in one write; false once a flush has failed.
  bool flush();

  // What is gathered and not flushed yet.
  std::string_view gathered() const { return {buffer_, length_}; }

  // True from the first failed flush until resetFailure().
  bool failed() const { return failed_; }
  // Clears the failure and drops whatever was gathered and not flushed.
  void resetFailure() {
    failed_ = false;
    length_ = 0;
  }
  // True when nothing has been written yet or the last thing written was a line end.
  bool atLineStart() const { return atLineStart_; }

 private:
  friend class LineWriter;

  static constexpr std::size_t kCapacity = 4096;  // more than a whole screen sheet

  // A field without padding is the common case of both sheets: it is gathered inline, where a
  // literal's length is known.
  bool writeField(std::string_view value, int width) {
    if (width > 0 && static_cast<std::size_t>(width) > CountCharacters(value)) {
      return writePadded(value, width);
    }
    if (value.empty()) return !failed_;
    if (!send(value)) return false;
    atLineStart_ = false;
    return true;
  }
  // writeNumber for any value and width, through the general field.
  bool writeAnyNumber(long value, int width);
  // A field of `width` columns, wider than its value.
  bool writePadded(std::string_view value, int width);
  // Marked so that the compiler lays out the copy, not the rare ways, as the straight path of
  // every write inlined into a sheet.
  bool send(std::string_view bytes) {
    if (failed_) [[unlikely]] {
      return false;
    }
    if (bytes.size() > kCapacity || length_ + bytes.size() > kCapacity) [[unlikely]] {
      return sendOverFull(bytes);
    }
    std::memcpy(buffer_ + length_, bytes.data(), bytes.size());
    length_ += bytes.size();
    return true;
  }
  // Bytes that do not fit behind what is gathered.
  bool sendOverFull(std::string_view bytes);

  // Where a LineWriter writes: from out to end, the rest of the buffer behind what is gathered,
  // or none once a flush has failed.
  struct FreeSpan {
    char* out;
    char* end;
  };
  FreeSpan freeSpan() {
    char* const out = buffer_ + length_;
    return {out, failed_ ? out : buffer_ + kCapacity};
  }
  // What a LineWriter wrote up to span.out counts as gathered.
  void take(FreeSpan span, bool atLineStart) {
    length_ = static_cast<std::size_t>(span.out - buffer_);
    atLineStart_ = atLineStart;
  }

  ByteSink& sink_;
  bool flushEachLine_;
  bool failed_ = false;
  bool atLineStart_ = true;
  std::size_t length_ = 0;
  char buffer_[kCapacity]{};
};
