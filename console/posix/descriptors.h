#pragma once
// Descriptor helpers shared by the printer device and the spooler's job, and the sink that
// writes the printer's lines to either.

#include <string_view>

#include "console/text_channel.h"

// Moves fd above the standard descriptors, closing the original, so that the printer never
// takes a standard descriptor that happened to be closed. The descriptor to use, or -1 with
// errno set.
int AboveStandardDescriptors(int fd);
// A pipe with both ends close-on-exec and above the standard descriptors; false with errno.
bool MakePipe(int (&ends)[2]);
// Writes all of bytes; false with errno when the system refuses, or with EINTR when an ending
// signal has come.
bool WriteAll(int fd, std::string_view bytes);
// Writes all of bytes as WriteAll does, but never waits long once an ending signal has come: an
// output that takes nothing (a terminal stopped by XOFF) is given up after kReportWaitMs, so
// that the run still ends by the signal. False when not all of it was written.
bool WriteReport(int fd, std::string_view bytes);
inline constexpr int kReportWaitMs = 1000;

// The printer channel's sink: writes to a descriptor, and keeps the errno of the first write
// that failed until the sink is bound again. The channel hands it a line at a time.
class DescriptorSink final : public ByteSink {
 public:
  // Writes all of bytes; false once a write has failed (see error()).
  bool write(std::string_view bytes) override;
  // Binds the sink to fd (or to nothing, -1), with no failure.
  void bind(int fd) {
    fd_ = fd;
    error_ = 0;
  }
  // The errno of the failed write; 0 while none has failed.
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};
