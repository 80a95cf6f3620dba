#pragma once
// The `printer` channel on a printer device ("LPT1" is /dev/lp0). A device that cannot be
// opened, or a write that fails, leaves the channel failed; reopenIfFailed() tries once more.

#include <string_view>

#include "console/text_channel.h"

// The device behind "LPT1": the first parallel printer of the Linux line-printer driver.
inline constexpr const char* kLpt1Device = "/dev/lp0";

class PrinterChannel {
 public:
  // Opens devicePath for writing at once; devicePath must outlive the channel.
  explicit PrinterChannel(const char* devicePath);
  ~PrinterChannel();
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;

  TextChannel& channel() { return channel_; }
  // True when the device is not open or a write has failed.
  bool failed() const { return sink_.fd < 0 || channel_.failed(); }
  // The errno of the failed open or write; 0 when nothing has failed.
  int lastError() const { return sink_.error; }
  std::string_view devicePath() const { return devicePath_; }

  // After a failure, closes the device and opens it again, so that a printer switched on
  // later is found. Does nothing while the channel is sound.
  void reopenIfFailed();

 private:
  struct DeviceSink final : ByteSink {
    bool write(std::string_view bytes) override;
    int fd = -1;
    int error = 0;
  };

  void open();
  void close();

  const char* devicePath_;
  DeviceSink sink_;
  TextChannel channel_;
};
