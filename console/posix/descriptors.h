#pragma once
// Descriptor helpers shared by the printer device and the spooler's job, and the sink that
// hands the printer's bytes on a line at a time.

#include <cstddef>
#include <string_view>

#include "console/text_channel.h"

// Moves fd above the standard descriptors, closing the original, so that the printer never
// takes a standard descriptor that happened to be closed. The descriptor to use, or -1 with
// errno set.
int AboveStandardDescriptors(int fd);
// A pipe with both ends close-on-exec and above the standard descriptors; false with errno.
bool MakePipe(int (&ends)[2]);
// Writes all of bytes; false with errno when the system refuses, or with EINTR when a stop
// signal has come.
bool WriteAll(int fd, std::string_view bytes);

// The printer channel's sink: gathers the bytes of a line and hands them to the descriptor in
// one write when the line ends, when it is full, and at flush(). The first failure sticks
// until the sink is bound again.
class LineSink final : public ByteSink {
 public:
  // Takes bytes; false once a write to the descriptor has failed (see error()).
  bool write(std::string_view bytes) override;
  // Hands on what is gathered; false once a write has failed.
  bool flush();
  // Binds the sink to fd (or to nothing, -1) with nothing gathered and no failure.
  void bind(int fd) {
    fd_ = fd;
    error_ = 0;
    length_ = 0;
  }
  // The errno of the failed write; 0 while none has failed.
  int error() const { return error_; }

 private:
  static constexpr std::size_t kCapacity = 256;  // longer than any line of the printed sheet

  int fd_ = -1;
  int error_ = 0;
  char line_[kCapacity]{};
  std::size_t length_ = 0;
};
