#include "console/print_report.h"

#include "console/plain_text.h"

void PrintReport::deviceFailed(std::string_view device, std::string_view reason) {
  start();
  add("Printing failed: printer ");
  add(device);
  add(" not ready (");
  addTheirs(reason);
  add(").");
  finish();
}

void PrintReport::spoolerFailed(std::string_view reason) {
  start();
  add("Printing failed: print spooler: ");
  addTheirs(reason);
  add(".");
  finish();
}

void PrintReport::spoolerTook(std::string_view answer) {
  start();
  add("Sent to the print spooler");
  const std::size_t before = length_;
  add(": ");
  addTheirs(answer);
  if (length_ == before + 2) length_ = before;  // it said nothing worth showing
  add(".");
  finish();
}

void PrintReport::add(std::string_view text) {
  for (const char c : text) {
    if (length_ == sizeof text_) return;
    text_[length_++] = c;
  }
}

void PrintReport::addTheirs(std::string_view text) {
  const std::size_t from = length_;
  for (const char c : text) {
    if (length_ == sizeof text_) break;
    if (IsTextByte(static_cast<unsigned char>(c))) text_[length_++] = c;
  }
  while (length_ > from && text_[length_ - 1] == ' ') --length_;
  if (length_ > from && text_[length_ - 1] == '.') --length_;
}

void PrintReport::finish() {
  // One screen line: a long text is cut rather than wrapped.
  length_ = FirstColumns(view(), kColumns).size();
}
