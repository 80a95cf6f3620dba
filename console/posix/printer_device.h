#pragma once
// The printer device behind "LPT1", opened for writing only. A file bound at its path is
// added to, never overwritten; a device that is off must not hang the open.

// How an open that failed bears on the choice between the device and the spooler.
enum class OpenFailure {
  kNoDevice,   // no device file, or no driver or hardware behind it: the machine has none
  kTransient,  // the system was short of something (descriptors, memory): says nothing
  kRefused,    // the device is there but cannot be used now (busy, off, no permission)
};

OpenFailure ClassifyOpenFailure(int error);

class PrinterDevice {
 public:
  // path must outlive the device.
  explicit PrinterDevice(const char* path) : path_(path) {}
  ~PrinterDevice() { close(); }
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Opens the device unless it is open; 0, or the errno of the failed open.
  int open();
  void close();

  // Nothing stands at the path, as a look that needs no descriptor says.
  bool missing() const;

  const char* path() const { return path_; }
  int descriptor() const { return fd_; }

 private:
  const char* path_;
  int fd_ = -1;
};
