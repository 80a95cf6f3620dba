#include "console/key_reader.h"

#include "console/plain_text.h"

namespace {

// How long a terminal may pause inside one key: a lone Escape sends nothing more.
constexpr int kSequenceWaitMs = 100;

bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }

// The key named by the last byte of ESC [ final or ESC O final.
int KeyForFinalByte(unsigned char byte) {
  switch (byte) {
    case 'A':
      return key::kArrowUp;
    case 'B':
      return key::kArrowDown;
    case 'C':
      return key::kArrowRight;
    case 'D':
      return key::kArrowLeft;
    case 'H':
      return key::kHome;
    case 'F':
      return key::kEnd;
    default:
      return key::kOtherSequence;
  }
}

}  // namespace

IoResult KeyReader::next(int timeoutMs, unsigned char& byte) {
  if (pending_ >= 0) {
    byte = static_cast<unsigned char>(pending_);
    pending_ = -1;
    return {IoStatus::kOk};
  }
  return device_.readByte(timeoutMs, byte);
}

IoResult KeyReader::readKey(int& key) {
  unsigned char byte = 0;
  IoResult result = next(-1, byte);
  if (afterCarriageReturn_ && result.status == IoStatus::kOk) {
    afterCarriageReturn_ = false;
    if (byte == key::kLineFeed) result = next(-1, byte);
  }
  if (result.status != IoStatus::kOk) return result;

  // The line feed of a CR LF goes with its carriage return when it is there already, so that
  // nothing of the line is left to whoever reads the input next; one that comes later is
  // passed over when it does.
  if (byte == key::kCarriageReturn) {
    afterCarriageReturn_ = !device_.takeIfNext(static_cast<unsigned char>(key::kLineFeed));
  }
  key = byte == key::kEscape && device_.isInteractive() ? readAfterEscape() : readCharacter(byte);
  return {IoStatus::kOk};
}

std::size_t KeyReader::skipWaitingPlainKeys() {
  if (pending_ >= 0) return 0;
  const std::size_t skipped = device_.skipWaitingPlainBytes();
  // None of them is the line feed of an Enter that ended with a carriage return.
  if (skipped > 0) afterCarriageReturn_ = false;
  return skipped;
}

// The rest of the UTF-8 character that lead begins. A terminal sends a character's bytes
// together, so there a pause cuts it short; piped bytes may come as slowly as they like. A
// failure or the input's end cuts it short too and is noticed again at the next read.
int KeyReader::readCharacter(unsigned char lead) {
  const Utf8Lead shape = DescribeUtf8Lead(lead);
  if (shape.following == 0) return lead;
  if (shape.following < 0) return key::kNotACharacter;
  const int waitMs = device_.isInteractive() ? kSequenceWaitMs : -1;
  char32_t character = Utf8LeadBits(lead, shape.following);
  for (int i = 0; i < shape.following; ++i) {
    unsigned char byte = 0;
    if (next(waitMs, byte).status != IoStatus::kOk) return key::kNotACharacter;
    const unsigned char low = i == 0 ? shape.low : 0x80;
    const unsigned char high = i == 0 ? shape.high : 0xbf;
    if (byte < low || byte > high) {
      pending_ = byte;
      return key::kNotACharacter;
    }
    character = (character << 6) | (byte & 0x3f);
  }
  return static_cast<int>(character);
}

// On a terminal, after Escape: an escape sequence, Alt with the key that follows at once, or
// a lone Escape when nothing follows in time. A second Escape is a key of its own.
int KeyReader::readAfterEscape() {
  unsigned char byte = 0;
  // Nothing followed in time, or the input ended: a lone Escape. An interruption is noticed
  // again at the next read.
  if (next(kSequenceWaitMs, byte).status != IoStatus::kOk) return key::kEscape;
  if (byte == '[' || byte == 'O') return readSequence(byte);
  if (byte == key::kEscape) {
    pending_ = byte;
    return key::kEscape;
  }
  return key::kAlt + readCharacter(byte);
}

// Reads the rest of ESC [ parameters final, or ESC O parameters final, however long: none of
// it may reach the line being typed. Bytes that stop coming end the sequence; a byte that
// cannot belong to it is kept for the next key.
int KeyReader::readSequence(unsigned char introducer) {
  unsigned char byte = 0;
  bool hasParameters = false;
  for (;;) {
    if (next(kSequenceWaitMs, byte).status != IoStatus::kOk) return key::kOtherSequence;
    if (byte < 0x20 || byte > 0x7e) {
      pending_ = byte;
      return key::kOtherSequence;
    }
    if (introducer == '[' && !hasParameters && byte == '[') {
      // The Linux console's F1 to F5: ESC [ [ and one letter.
      if (next(kSequenceWaitMs, byte).status == IoStatus::kOk && !IsFinalByte(byte)) {
        pending_ = byte;
      }
      return key::kOtherSequence;
    }
    if (IsFinalByte(byte)) return hasParameters ? key::kOtherSequence : KeyForFinalByte(byte);
    hasParameters = true;
  }
}
