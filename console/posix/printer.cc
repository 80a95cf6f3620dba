#include "console/posix/printer.h"

#include <cerrno>
#include <cstring>

#include "console/posix/ending_signals.h"

PosixPrinter::PosixPrinter(const char* devicePath, const char* spoolerCommand, int spoolerTimeoutMs)
    : device_(devicePath),
      spoolerCommand_(spoolerCommand),
      job_(spoolerCommand != nullptr ? spoolerCommand : "", spoolerTimeoutMs),
      channel_(sink_) {
  (void)openDevice();  // a failure shows when the first sheet is printed
}

int PosixPrinter::openDevice() {
  const int error = device_.open();
  if (error == 0) {
    route_ = Route::kDevice;
  } else if (route_ == Route::kUndecided) {
    switch (ClassifyOpenFailure(error)) {
      case OpenFailure::kNoDevice:
        route_ = spoolerCommand_ != nullptr ? Route::kSpooler : Route::kDevice;
        break;
      case OpenFailure::kRefused:
        route_ = Route::kDevice;
        break;
      case OpenFailure::kTransient:
        // Short of descriptors or memory: only a path that names nothing tells that the
        // machine has no device; else the next sheet decides.
        if (device_.missing() && spoolerCommand_ != nullptr) route_ = Route::kSpooler;
        break;
    }
  }
  return error;
}

std::string_view PosixPrinter::print(const SheetWriter& sheet) {
  report_.clear();
  if (route_ != Route::kSpooler) {
    // A printer switched on later, or descriptors freed since, are found at the next sheet.
    const int error = openDevice();
    if (error != 0 && route_ != Route::kSpooler) {
      if (ClassifyOpenFailure(error) == OpenFailure::kTransient) {
        report_.deviceNotOpened(device_.path(), std::strerror(error));
      } else {
        report_.deviceFailed(device_.path(), std::strerror(error));
      }
      return report_.view();
    }
  }
  if (route_ == Route::kSpooler) {
    printThroughSpooler(sheet);
  } else {
    printOnDevice(sheet);
  }
  return report_.view();
}

void PosixPrinter::printOnDevice(const SheetWriter& sheet) {
  const int error = writeSheet(sheet, device_.descriptor());
  if (error == 0) return;
  report_.deviceFailed(device_.path(), std::strerror(error));
  device_.close();  // opened afresh for the next sheet
}

void PosixPrinter::printThroughSpooler(const SheetWriter& sheet) {
  const int input = job_.start();
  if (input < 0) {
    report_.spoolerFailed(job_.reason());
    return;
  }
  const int error = writeSheet(sheet, input);
  if (job_.finish(error)) {
    report_.spoolerTook(job_.answer());
  } else {
    // The spooler's own messages name its command already.
    report_.spoolerFailed(job_.reason());
  }
}

int PosixPrinter::writeSheet(const SheetWriter& sheet, int fd) {
  sink_.bind(fd);
  channel_.resetFailure();
  {
    const BrokenPipeGuard guard;  // once a sheet, not once a write
    sheet.writeSheet(channel_);
    (void)channel_.flush();  // a last line without its end
  }
  const int error = sink_.error();
  sink_.bind(-1);
  return error;
}
