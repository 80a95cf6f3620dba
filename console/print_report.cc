/*
 * Builds the one line about a print in a fixed buffer. Each public reporting method starts the
 * line afresh, appends fixed words and outside text in order, and ends in finish(), which measures
 * the result and cuts it to the column limit. Text beyond the buffer's end is dropped.
 */
#include "console/print_report.h"

#include "console/column_width.h"
#include "console/plain_text.h"

void PrintReport::deviceFailed(std::string_view device, std::string_view reason) {
  deviceLine(device, " not ready (", reason);
}

void PrintReport::deviceNotOpened(std::string_view device, std::string_view reason) {
  deviceLine(device, " could not be opened (", reason);
}

void PrintReport::deviceLine(std::string_view device, std::string_view what,
                             std::string_view reason) {
  start();
  add("Printing failed: printer ");
  add(device);
  add(what);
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
  // Going back to before also removes the ": ", so an answer without text leaves 25 bytes and the
  // full stop follows them directly.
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
  // Keeps the trimming below inside this text: "no paper. " ends as "no paper", and an empty text
  // leaves the line's own words alone.
  const std::size_t from = length_;
  length_ += CopyPlainText(text, text_ + length_, sizeof text_ - length_);
  while (length_ > from && text_[length_ - 1] == ' ') --length_;
  if (length_ > from && text_[length_ - 1] == '.') --length_;
}

void PrintReport::finish() {
  // One screen line: a long text is cut rather than wrapped, after its last whole character
  // that fits.
  std::size_t columns = 0;
  for (std::string_view rest = view(); !rest.empty();) {
    char32_t character = 0;
    const std::size_t used = DecodeUtf8(rest, character);
    columns += static_cast<std::size_t>(ColumnWidth(character));
    // With 78 columns used, a character two columns wide makes 80, so the line ends before it, at
    // 78.
    if (columns > kColumns) {
      length_ = static_cast<std::size_t>(rest.data() - text_);
      return;
    }
    rest.remove_prefix(used);
  }
}
