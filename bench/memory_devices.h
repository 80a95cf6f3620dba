#pragma once
// The screens and the paper of the roll benchmark: buffers in memory that never allocate, and
// a screen that is a pipe, with its writes counted.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/console_device.h"
#include "console/text_channel.h"

// Bytes stored in place: writing them never allocates. Far larger than any sheet.
class FixedBuffer {
 public:
  static constexpr std::size_t kCapacity = 8192;

  bool append(std::string_view bytes) {
    if (bytes.size() > kCapacity - size_) return false;
    std::memcpy(bytes_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    return true;
  }
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  const char* data() const { return bytes_; }

  // Moves the (empty) store to half a page from where its bytes will come from. A copy whose
  // source and target lie a whole number of pages apart makes the processor take every load
  // for one that must wait for the store before it (4K aliasing), which can double what a
  // roll costs here: a cost of where the stand-in happens to lie, which no screen has.
  void keepApartFrom(const char* source) {
    const auto from = reinterpret_cast<std::uintptr_t>(source) % kPage;
    const auto base = reinterpret_cast<std::uintptr_t>(storage_) % kPage;
    bytes_ = storage_ + (from + kPage / 2 + kPage - base) % kPage;
    size_ = 0;
  }

 private:
  static constexpr std::size_t kPage = 4096;

  char storage_[kCapacity + kPage];
  char* bytes_ = storage_;
  std::size_t size_ = 0;
};

// A smart screen whose bytes go into a buffer, as a terminal's would, and no keyboard.
class MemoryScreen final : public ConsoleDevice {
 public:
  IoResult readByte(int, unsigned char&) override { return {IoStatus::kEnd}; }
  IoResult write(std::string_view bytes) override {
    if (!buffer.append(bytes)) return {IoStatus::kFailed, ENOSPC};
    return {IoStatus::kOk};
  }
  bool isInteractive() const override { return false; }
  bool isSmart() const override { return true; }

  FixedBuffer buffer;
};

// The paper: the printer channel's bytes go into a buffer.
class MemoryPaper final : public ByteSink {
 public:
  bool write(std::string_view bytes) override { return buffer.append(bytes); }

  FixedBuffer buffer;
};

// A smart screen that is a pipe: every write is a write(2), counted, and the reader drains the
// pipe after each roll, as a terminal or another program would.
class PipeScreen final : public ConsoleDevice {
 public:
  PipeScreen() {
    ok_ = pipe(ends_) == 0;
    if (ok_) (void)fcntl(ends_[0], F_SETFL, O_NONBLOCK);
  }
  ~PipeScreen() override {
    if (!ok_) return;
    close(ends_[0]);
    close(ends_[1]);
  }
  PipeScreen(const PipeScreen&) = delete;
  PipeScreen& operator=(const PipeScreen&) = delete;

  IoResult readByte(int, unsigned char&) override { return {IoStatus::kEnd}; }
  IoResult write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ++writes;
      const ssize_t done = ::write(ends_[1], bytes.data(), bytes.size());
      if (done < 0) return {IoStatus::kFailed, errno};
      bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return {IoStatus::kOk};
  }
  bool isInteractive() const override { return false; }
  bool isSmart() const override { return true; }

  bool ok() const { return ok_; }
  void drain() {
    char bytes[4096];
    while (::read(ends_[0], bytes, sizeof bytes) > 0) {
    }
  }

  long writes = 0;

 private:
  int ends_[2] = {-1, -1};
  bool ok_ = false;
};
