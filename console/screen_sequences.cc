#include "console/screen_sequences.h"

namespace {

constexpr char kEscape = '\x1b';
constexpr char kIntroducer = '[';  // ESC [ begins every sequence of the list
// Larger counts than any screen has rows stay at this.
constexpr std::size_t kParameterLimit = 9999;

}  // namespace

IoResult ScreenSequenceReader::write(std::string_view bytes, PlainScreen& screen) {
  IoResult result{IoStatus::kOk};
  while (!bytes.empty() && result.status == IoStatus::kOk) {
    if (state_ == State::kText) {
      const std::size_t escape = bytes.find(kEscape);
      if (escape != 0) result = screen.text(bytes.substr(0, escape));
      if (escape == std::string_view::npos) break;
      bytes.remove_prefix(escape + 1);
      state_ = State::kEscape;
      continue;
    }
    const char byte = bytes.front();
    bytes.remove_prefix(1);
    if (state_ == State::kEscape) {
      // Only ESC [ sequences are written: an escape before anything else goes with that byte.
      state_ = byte == kIntroducer ? State::kParameter : State::kText;
      parameter_ = 0;
      hasParameter_ = false;
      continue;
    }
    if (byte >= '0' && byte <= '9') {
      parameter_ = parameter_ * 10 + static_cast<std::size_t>(byte - '0');
      if (parameter_ > kParameterLimit) parameter_ = kParameterLimit;
      hasParameter_ = true;
      continue;
    }
    state_ = State::kText;
    result = finish(byte, screen);
  }
  return result;
}

IoResult ScreenSequenceReader::finish(char final, PlainScreen& screen) const {
  switch (final) {
    case 'H':
      if (!hasParameter_) return screen.cursorHome();
      break;
    case 'J':
      if (!hasParameter_ || parameter_ == 0) return screen.eraseBelow();
      if (parameter_ == 2) return screen.eraseScreen();
      break;
    case 'A':
      return screen.cursorUp(parameter_ == 0 ? 1 : parameter_);
    default:
      break;
  }
  return {IoStatus::kOk};  // not one of the list: dropped
}
