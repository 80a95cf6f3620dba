#include "console/text_channel.h"

#include <charconv>

namespace {

constexpr std::string_view kBlanks = "                                ";

}  // namespace

bool TextChannel::writeNumber(long value, int width) {
  char digits[24];
  // Writing through to_chars keeps an 8-bit value a number: it is never taken as a character.
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;  // 24 characters hold every long
  return writeField(std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

bool TextChannel::writeChar(char character, int width) {
  return writeField(std::string_view(&character, 1), width);
}

bool TextChannel::writePadded(std::string_view value, int width) {
  std::size_t padding = static_cast<std::size_t>(width) - CountCharacters(value);
  // Padding and a short value go out in one write, so a field never reaches the device split.
  char buffer[128];
  if (padding + value.size() <= sizeof buffer) {
    std::size_t used = 0;
    for (; used < padding; ++used) buffer[used] = ' ';
    for (char c : value) buffer[used++] = c;
    if (!send(std::string_view(buffer, used))) return false;
  } else {
    while (padding > 0) {
      std::size_t chunk = padding < kBlanks.size() ? padding : kBlanks.size();
      if (!send(kBlanks.substr(0, chunk))) return false;
      padding -= chunk;
    }
    if (!value.empty() && !send(value)) return false;
  }
  atLineStart_ = false;
  return true;
}
