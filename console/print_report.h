#pragma once
// The screen line about one print, in fixed storage. Whatever another program said goes
// through the rules of plain text (console/plain_text.h), and the line is cut at 79 columns.

#include <cstddef>
#include <string_view>

class PrintReport {
 public:
  void clear() { length_ = 0; }
  // "Printing failed: printer DEVICE not ready (REASON)."
  void deviceFailed(std::string_view device, std::string_view reason);
  // "Printing failed: printer DEVICE could not be opened (REASON)." when the system was short
  // of something (descriptors, memory), which says nothing of the printer.
  void deviceNotOpened(std::string_view device, std::string_view reason);
  // "Printing failed: print spooler: REASON."
  void spoolerFailed(std::string_view reason);
  // "Sent to the print spooler: ANSWER." or, when it said nothing, "Sent to the print spooler."
  void spoolerTook(std::string_view answer);

  std::string_view view() const { return {text_, length_}; }

 private:
  static constexpr std::size_t kColumns = 79;

  void start() { length_ = 0; }
  void deviceLine(std::string_view device, std::string_view what, std::string_view reason);
  void add(std::string_view text);
  // Another program's words: plain text only, without the blanks and full stop at its end
  // (the line puts its own after it).
  void addTheirs(std::string_view text);
  void finish();

  char text_[kColumns * 4]{};  // a UTF-8 character takes at most 4 bytes
  std::size_t length_ = 0;
};
