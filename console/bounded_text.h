#pragma once
// A UTF-8 text of at most Max characters stored in place, with no heap behind it: room for
// Max characters of the longest kind. Assigning a longer text keeps its first Max characters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "console/plain_text.h"

template <std::size_t Max>
class BoundedText {
 public:
  static constexpr std::size_t kMaxLength = Max;                      // in characters
  static constexpr std::size_t kCapacity = Max * kMaxCharacterBytes;  // in bytes
  static_assert(Max > 0 && kCapacity < 256, "length is kept in one byte");

  // Left without initialisers on purpose: the type stays trivial, so it can sit in a union
  // and a value-initialised record starts as all zeros (the empty text).
  // cppcheck-suppress uninitMemberVar
  BoundedText() = default;
  constexpr BoundedText(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose

  constexpr void assign(std::string_view text) {
    // A text of no more bytes than Max has no more characters either: it is kept whole, with
    // nothing counted, which is the case of every fixed text the program stores.
    length_ = static_cast<std::uint8_t>(
        text.size() <= Max ? text.size() : FirstCharactersLength(text, Max, kCapacity));
    if (std::is_constant_evaluated()) {
      // Every byte set, the unused ones to 0, so that a text can be a constant.
      for (std::size_t i = 0; i < kCapacity; ++i) chars_[i] = i < length_ ? text[i] : '\0';
    } else if (length_ != 0) {
      std::memcpy(chars_.data(), text.data(), length_);
    }
  }
  constexpr void clear() { length_ = 0; }

  constexpr std::string_view view() const { return {chars_.data(), length_}; }
  constexpr std::size_t size() const { return length_; }  // in bytes
  constexpr bool empty() const { return length_ == 0; }

  friend constexpr bool operator==(const BoundedText& text, std::string_view other) {
    return text.view() == other;
  }

 private:
  std::array<char, kCapacity> chars_;
  std::uint8_t length_;
};
