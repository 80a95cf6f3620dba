#pragma once
// A sequential text stream with the field-width rules of both sheets; `screen` and `printer`
// are its two instances. Every operation passes its bytes to the sink at once and reports
// failure.

#include <cstddef>
#include <string_view>

// Where a channel's bytes go. Abstract so that the screen, the printer and the test fakes can
// each take them.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes all of bytes, or returns false and keeps the reason for its owner to report. A sink
  // may hand the bytes on later (both of the program's do); a failure then shows at the call
  // that hands them on. A sink whose failure ends the run throws instead and never returns
  // false (the screen's: ConsoleFailure).
  virtual bool write(std::string_view bytes) = 0;
};

class TextChannel {
 public:
  explicit TextChannel(ByteSink& sink) : sink_(sink) {}
  TextChannel(const TextChannel&) = delete;
  TextChannel& operator=(const TextChannel&) = delete;

  // Each writes its value right-aligned in a field of `width` columns, blanks on the left;
  // a width not above the value's length writes the value alone. All return false once
  // any write of the channel has failed (see failed()).
  bool writeText(std::string_view text, int width = 0) { return writeField(text, width); }
  bool writeNumber(long value, int width = 0);
  bool writeChar(char character, int width = 0);
  // Carriage return and line feed.
  bool endLine() {
    if (!send(kLineEnd)) return false;
    atLineStart_ = true;
    return true;
  }

  // True from the first failed write until resetFailure().
  bool failed() const { return failed_; }
  void resetFailure() { failed_ = false; }
  // True when nothing has been written yet or the last thing written was a line end.
  bool atLineStart() const { return atLineStart_; }

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  // A field without padding is the common case of both sheets: it goes out as it is, inline.
  bool writeField(std::string_view value, int width) {
    if (width > 0 && static_cast<std::size_t>(width) > value.size()) {
      return writePadded(value, width);
    }
    if (value.empty()) return !failed_;
    if (!send(value)) return false;
    atLineStart_ = false;
    return true;
  }
  // A field of `width` columns, wider than its value.
  bool writePadded(std::string_view value, int width);
  bool send(std::string_view bytes) {
    if (failed_) return false;
    if (!sink_.write(bytes)) failed_ = true;
    return !failed_;
  }

  ByteSink& sink_;
  bool failed_ = false;
  bool atLineStart_ = true;
};
