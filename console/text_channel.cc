/*
 * Gathers formatted fields in the buffer and passes them to the sink on a flush or when the buffer
 * is full. Numbers take a short path when they fit it, and otherwise become digits for the same
 * field code as text. A sink write that returns false sets failed_, after which writes are
 * refused.
 */
#include "console/text_channel.h"

#include <charconv>

#include "console/number_field.h"

namespace {

constexpr std::string_view kBlanks = "                                ";

}  // namespace

bool TextChannel::writeNumber(long value, int width) {
  if (number_field::IsWordField(value, width) && !failed_ &&
      length_ <= kCapacity - number_field::kWordBytes) {
    length_ += number_field::Place(buffer_ + length_, value, width);
    atLineStart_ = false;
    return true;
  }
  return writeAnyNumber(value, width);
}

bool TextChannel::writeAnyNumber(long value, int width) {
  char digits[24];
  // Writing through to_chars keeps an 8-bit value a number: it is never taken as a character.
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;  // 24 characters hold every long
  return writeField(std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

bool TextChannel::writeChar(char character, int width) {
  return writeField(std::string_view(&character, 1), width);
}

bool TextChannel::flush() {
  if (failed_) return false;
  if (length_ == 0) return true;
  const std::string_view gathered(buffer_, length_);
  length_ = 0;  // what a failed write lost is not tried again
  if (!sink_.write(gathered)) failed_ = true;
  return !failed_;
}

// Flushing first keeps the bytes in order: with 4090 gathered, 10 more send the 4090 and then
// start the buffer anew. A text larger than the whole buffer goes straight to the sink.
bool TextChannel::sendOverFull(std::string_view bytes) {
  if (!flush()) return false;
  if (bytes.size() > kCapacity) {
    if (!sink_.write(bytes)) failed_ = true;
    return !failed_;
  }
  std::memcpy(buffer_, bytes.data(), bytes.size());
  length_ = bytes.size();
  return true;
}

// The width must exceed the value's character count, as writeField checks, or the unsigned
// subtraction would wrap round to a huge padding.
bool TextChannel::writePadded(std::string_view value, int width) {
  for (std::size_t padding = static_cast<std::size_t>(width) - CountCharacters(value);
       padding > 0;) {
    const std::size_t chunk = padding < kBlanks.size() ? padding : kBlanks.size();
    if (!send(kBlanks.substr(0, chunk))) return false;
    padding -= chunk;
  }
  if (!value.empty() && !send(value)) return false;
  atLineStart_ = false;
  return true;
}
