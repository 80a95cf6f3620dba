#pragma once
// The `printer` channel. "LPT1" is the parallel printer device /dev/lp0. On a machine that has
// no such device, the channel prints through the system's print spooler instead: each sheet is
// one print job, piped into the spooler's command as it is written.
//
// A device that cannot be opened, a write that fails or a job the spooler does not take fails
// the sheet, with a line that says why; the next sheet tries again.

#include "console/posix/descriptors.h"
#include "console/posix/printer_device.h"
#include "console/posix/spooler_job.h"
#include "console/print_report.h"
#include "console/printer.h"
#include "console/text_channel.h"

// The device behind "LPT1": the first parallel printer of the Linux line-printer driver.
inline constexpr const char* kLpt1Device = "/dev/lp0";
// The spooler's command (the CUPS client's `lp`, looked up on PATH): it takes a job on its
// standard input and sends it to the user's default destination.
inline constexpr const char* kSpoolerCommand = "lp";
// How long the spooler may take to answer once it has the whole sheet.
inline constexpr int kSpoolerTimeoutMs = 30'000;

class PosixPrinter final : public Printer {
 public:
  // Opens devicePath for writing at once. When that device does not exist, or no driver stands
  // behind it, and a spoolerCommand is given, the channel prints through that command for the
  // rest of the run. An open that fails for want of descriptors or memory decides nothing: the
  // next sheet tries again. Both texts must outlive the channel.
  explicit PosixPrinter(const char* devicePath, const char* spoolerCommand = nullptr,
                        int spoolerTimeoutMs = kSpoolerTimeoutMs);

  // One sheet: to the device, or as one job to the spooler. Success on the device says
  // nothing; the spooler's taking a job says what it answered.
  std::string_view print(const SheetWriter& sheet) override;

  bool usesSpooler() const { return route_ == Route::kSpooler; }

 private:
  enum class Route { kUndecided, kDevice, kSpooler };

  // Opens the device; where that fails, picks the route it points to. 0 or the errno.
  int openDevice();
  void printOnDevice(const SheetWriter& sheet);
  void printThroughSpooler(const SheetWriter& sheet);
  // Writes the sheet into fd a line at a time; the errno of the first write that failed, or 0.
  int writeSheet(const SheetWriter& sheet, int fd);

  PrinterDevice device_;
  const char* spoolerCommand_;
  SpoolerJob job_;
  Route route_ = Route::kUndecided;
  DescriptorSink sink_;
  TextChannel channel_;
  PrintReport report_;
};
