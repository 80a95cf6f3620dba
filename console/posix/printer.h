#pragma once
// The `printer` channel. "LPT1" is the parallel printer device /dev/lp0. On a machine that has
// no such device, the channel prints through the system's print spooler instead: each sheet is
// one print job, piped into the spooler's command as it is written.
//
// A device that cannot be opened, a write that fails or a job the spooler does not take leaves
// the channel failed, with a reason; the next sheet tries again.

#include <sys/types.h>

#include <array>
#include <string_view>

#include "console/print_report.h"
#include "console/printer.h"
#include "console/text_channel.h"

// The device behind "LPT1": the first parallel printer of the Linux line-printer driver.
inline constexpr const char* kLpt1Device = "/dev/lp0";
// The spooler's command (the CUPS client's `lp`, looked up on PATH): it takes a job on its
// standard input and sends it to the user's default destination.
inline constexpr const char* kSpoolerCommand = "lp";
// The title every print job gets.
inline constexpr const char* kPrintJobTitle = "Dicewright";

class PrinterChannel final : public Printer {
 public:
  // Opens devicePath for writing at once. When that device does not exist, or no driver stands
  // behind it, and a spoolerCommand is given, the channel prints through that command for the
  // rest of the run. Both texts must outlive the channel.
  explicit PrinterChannel(const char* devicePath, const char* spoolerCommand = nullptr);
  ~PrinterChannel() override;
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;

  // One sheet: begins it, writes it, ends it, and says how it went.
  std::string_view print(const SheetWriter& sheet) override;

  TextChannel& channel() { return channel_; }
  bool usesSpooler() const { return spoolerCommand_ != nullptr; }
  // The device path, or the spooler's command when the channel prints through it.
  std::string_view target() const { return usesSpooler() ? spoolerCommand_ : devicePath_; }

  // True when the device is not open, a write has failed or the spooler did not take the job.
  bool failed() const;
  // Why the channel failed, as one line of text; empty while nothing has failed.
  std::string_view failureReason();
  // The errno of the failed open or write on the device; 0 when nothing has failed.
  int lastError() const { return sink_.error; }

  // Starts a sheet. The device is opened again if it had failed, so that a printer switched on
  // later is found; with the spooler, a print job is started.
  void beginSheet();
  // Ends a sheet. With the spooler, the job is closed and the spooler's answer awaited.
  void endSheet();

  // After a failure, closes the device and opens it again. Does nothing while the channel is
  // sound, or when it prints through the spooler.
  void reopenIfFailed();

 private:
  // Writes to a descriptor: the device, or the pipe into the spooler's job.
  struct DescriptorSink final : ByteSink {
    bool write(std::string_view bytes) override;
    int fd = -1;
    int error = 0;
  };

  void open();
  void close();
  void startJob();
  void finishJob();
  void withdrawJob();
  void cancelJob();
  void setReason(std::string_view text);

  const char* devicePath_;
  const char* spoolerCommand_ = nullptr;
  DescriptorSink sink_;
  TextChannel channel_;

  // The spooler's job: its process, the read end of its standard error, and the verdict.
  pid_t job_ = -1;
  int jobErrors_ = -1;
  bool jobFailed_ = false;
  std::array<char, 160> reason_{};
  std::size_t reasonLength_ = 0;
  PrintReport report_;
};
