#include "console/text_channel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

namespace {

constexpr std::string_view kBlanks = "                                ";
constexpr std::uint64_t kEightBlanks = 0x2020202020202020;

// The numbers of the sheets: up to three digits and a sign, in a field of at most eight
// columns. Such a field is built whole in one 64-bit word and stored at once, eight bytes at
// out; the bytes past the field are left for what is written next to go over.
constexpr long kSmallBound = 1000;
constexpr unsigned kWordBytes = 8;

bool IsSmallField(long value, int width) {
  return std::endian::native == std::endian::little && value > -kSmallBound &&
         value < kSmallBound && static_cast<unsigned>(width) <= kWordBytes;
}

// The text of every magnitude of a small field, worked out once: its digits in the low bytes,
// the first lowest, and their count in the top byte.
constexpr auto kMagnitudeTexts = [] {
  std::array<std::uint32_t, kSmallBound> texts{};
  for (std::uint32_t n = 0; n < kSmallBound; ++n) {
    const std::uint32_t digits = 1U + (n >= 10 ? 1U : 0U) + (n >= 100 ? 1U : 0U);
    const std::uint32_t text = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16;
    texts[n] = text >> (8 * (3 - digits)) | digits << 24;
  }
  return texts;
}();

// Stores the field and returns its length. The word's first byte is its lowest, the first in
// memory. No branch on the value: the sheets' values change from roll to roll.
std::size_t PlaceSmallField(char* out, long value, int width) {
  const std::uint32_t negative = value < 0 ? 1 : 0;
  const std::uint32_t text =
      kMagnitudeTexts[static_cast<std::size_t>(negative != 0 ? -value : value)];
  std::uint64_t word = text & 0xffffffU;
  word = (word << (8 * negative)) | (negative * std::uint64_t{'-'});
  const unsigned length = (text >> 24) + negative;
  const unsigned field = std::max(static_cast<unsigned>(width), length);
  const unsigned padding = field - length;
  word = (word << (8 * padding)) | (kEightBlanks & ((std::uint64_t{1} << (8 * padding)) - 1));
  std::memcpy(out, &word, kWordBytes);
  return field;
}

}  // namespace

bool TextChannel::writeNumber(long value, int width) {
  if (IsSmallField(value, width) && !failed_ && length_ <= kCapacity - kWordBytes) {
    length_ += PlaceSmallField(buffer_ + length_, value, width);
    atLineStart_ = false;
    return true;
  }
  return writeAnyNumber(value, width);
}

bool TextChannel::writeValueLine(std::string_view label, long value, int width, char mark) {
  // The line is gathered at a position of its own and the gathered length set once: each
  // write setting it in turn makes every write wait for the one before.
  const std::size_t room = label.size() + kWordBytes + 1 + kLineEnd.size();
  if (IsSmallField(value, width) && !failed_ && label.size() < kCapacity &&
      room <= kCapacity - length_) {
    char* out = buffer_ + length_;
    std::memcpy(out, label.data(), label.size());
    out += label.size();
    out += PlaceSmallField(out, value, width);
    *out = mark;
    out += mark != '\0' ? 1 : 0;
    std::memcpy(out, kLineEnd.data(), kLineEnd.size());
    out += kLineEnd.size();
    length_ = static_cast<std::size_t>(out - buffer_);
    atLineStart_ = true;
    return !handOnEachLine_ || handOn();
  }
  writeText(label);
  writeNumber(value, width);
  if (mark != '\0') writeChar(mark);
  return endLine();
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
