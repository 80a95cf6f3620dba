#include "console/text_channel.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>

namespace {

constexpr std::string_view kBlanks = "                                ";
constexpr std::uint64_t kEightBlanks = 0x2020202020202020;

}  // namespace

bool TextChannel::writeNumber(long value, int width) {
  // The sheets' numbers are small and their fields narrow: the whole field, blanks, sign and
  // digits, is built in one 64-bit word and stored at once. The word's bytes past the field lie
  // beyond the gathered length, where what is written next goes over them.
  if constexpr (std::endian::native == std::endian::little) {
    constexpr long kWordBound = 100000;  // five digits and a sign fit a word
    constexpr unsigned kWordBytes = 8;   // and so does a field this wide
    if (value > -kWordBound && value < kWordBound && static_cast<unsigned>(width) <= kWordBytes &&
        !failed_ && length_ <= kCapacity - kWordBytes) {
      const std::uint32_t negative = value < 0 ? 1 : 0;
      auto magnitude = static_cast<std::uint32_t>(negative != 0 ? -value : value);
      // The text's first byte is the word's lowest, the first in memory. Up to three digits
      // are worked out without a branch, as the sheets' values change from roll to roll.
      std::uint64_t word = 0;
      unsigned length = 0;
      if (magnitude < 1000) {
        word = 0x303030U | (magnitude / 100) | (magnitude / 10 % 10) << 8 | (magnitude % 10) << 16;
        length =
            1U + static_cast<unsigned>(magnitude >= 10) + static_cast<unsigned>(magnitude >= 100);
        word >>= 8 * (3 - length);  // no leading zeros
      } else {
        // Each digit goes in at the bottom and pushes those after it up.
        do {
          word = (word << 8) | ('0' + magnitude % 10);
          magnitude /= 10;
          ++length;
        } while (magnitude != 0);
      }
      word = (word << (8 * negative)) | (negative * std::uint64_t{'-'});
      length += negative;
      // The blanks go under the text the same way.
      const unsigned field = std::max(static_cast<unsigned>(width), length);
      const unsigned padding = field - length;
      word = (word << (8 * padding)) | (kEightBlanks & ((std::uint64_t{1} << (8 * padding)) - 1));
      std::memcpy(buffer_ + length_, &word, kWordBytes);
      length_ += field;
      atLineStart_ = false;
      return true;
    }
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
