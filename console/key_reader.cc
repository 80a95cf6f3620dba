#include "console/key_reader.h"

namespace {

// How long to wait for the rest of an escape sequence: a lone Escape sends nothing more.
constexpr int kSequenceWaitMs = 100;
// The longest escape sequence taken as one key; a longer run of bytes is dropped with it.
constexpr int kMaxSequenceBytes = 32;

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
  if (afterCarriageReturn_) {
    afterCarriageReturn_ = false;
    if (result.status == IoStatus::kOk && byte == key::kLineFeed) result = next(-1, byte);
  }
  if (result.status != IoStatus::kOk) return result;

  if (byte == key::kCarriageReturn) afterCarriageReturn_ = true;
  if (byte != key::kEscape) {
    key = byte;
    return {IoStatus::kOk};
  }
  unsigned char introducer = 0;
  IoResult rest = next(kSequenceWaitMs, introducer);
  if (rest.status != IoStatus::kOk) {
    // Nothing followed in time, or the input ended: a lone Escape. An interruption is
    // noticed again at the next read.
    key = key::kEscape;
    return {IoStatus::kOk};
  }
  if (introducer != '[' && introducer != 'O') {
    pending_ = introducer;
    key = key::kEscape;
    return {IoStatus::kOk};
  }
  key = readSequence(introducer);
  return {IoStatus::kOk};
}

// Reads the rest of ESC [ parameters final, or ESC O final. Bytes that stop coming end the
// sequence; a byte that cannot belong to it is kept for the next key.
int KeyReader::readSequence(unsigned char introducer) {
  unsigned char byte = 0;
  if (introducer == 'O') {
    if (next(kSequenceWaitMs, byte).status != IoStatus::kOk) return key::kOtherSequence;
    return KeyForFinalByte(byte);
  }
  bool hasParameters = false;
  for (int count = 0; count < kMaxSequenceBytes; ++count) {
    if (next(kSequenceWaitMs, byte).status != IoStatus::kOk) return key::kOtherSequence;
    if (byte < 0x20 || byte > 0x7e) {
      pending_ = byte;
      return key::kOtherSequence;
    }
    if (IsFinalByte(byte)) return hasParameters ? key::kOtherSequence : KeyForFinalByte(byte);
    hasParameters = true;
  }
  return key::kOtherSequence;
}
