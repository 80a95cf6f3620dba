#include "console/text_channel.h"

#include <charconv>
#include <cstdint>

namespace {

constexpr std::string_view kBlanks = "                                ";

}  // namespace

bool TextChannel::writeNumber(long value, int width) {
  // The sheets' numbers are small and their fields narrow: blanks, sign and digits then go
  // straight into the buffer, a byte at a time, when it has room for them. (A wide store of
  // blanks under the digits costs more than it saves: the bytes are stored twice.)
  constexpr long kFastBound = 100000;  // at most five digits
  constexpr int kFastWidth = 16;
  if (value > -kFastBound && value < kFastBound && width >= 0 && width <= kFastWidth && !failed_ &&
      length_ + kFastWidth + 8 <= kCapacity) {
    const bool negative = value < 0;
    auto magnitude = static_cast<std::uint32_t>(negative ? -value : value);
    const std::size_t digits = 1U + (magnitude >= 10 ? 1U : 0U) + (magnitude >= 100 ? 1U : 0U) +
                               (magnitude >= 1000 ? 1U : 0U) + (magnitude >= 10000 ? 1U : 0U);
    const std::size_t length = digits + (negative ? 1U : 0U);
    const auto field = static_cast<std::size_t>(width);
    const std::size_t padding = field > length ? field - length : 0;
    char* out = buffer_ + length_;
    for (std::size_t i = 0; i < padding; ++i) out[i] = ' ';
    out += padding;
    if (negative) *out++ = '-';
    char* digit = out + digits;
    do {
      *--digit = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    length_ += padding + length;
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

bool TextChannel::handOn() {
  if (failed_) return false;
  if (length_ == 0) return true;
  const std::string_view gathered(buffer_, length_);
  length_ = 0;  // what a failed write lost is not tried again
  if (!sink_.write(gathered)) failed_ = true;
  return !failed_;
}

bool TextChannel::sendOverFull(std::string_view bytes) {
  if (!handOn()) return false;
  if (bytes.size() > kCapacity) {
    if (!sink_.write(bytes)) failed_ = true;
    return !failed_;
  }
  std::memcpy(buffer_, bytes.data(), bytes.size());
  length_ = bytes.size();
  return true;
}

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
