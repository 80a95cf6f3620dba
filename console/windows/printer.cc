#include "console/windows/printer.h"

#include <cstdio>

#include "console/windows/ending_signals.h"
#include "console/windows/printing_api.h"
#include "console/windows/wide_text.h"

namespace {

constexpr int kColumns = 80;

// Open errors that mean the machine has no such device.
bool MeansNoDevice(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// An ending signal (Ctrl-C, the window closing) ends a sheet being printed: no more of it goes out.
bool Ending(unsigned long& error) {
  if (PendingEndingSignal() == 0) return false;
  error = ERROR_OPERATION_ABORTED;
  return true;
}

// The spooler's and GDI's functions, once the first sheet for the spooler has loaded them.
const PrintingApi* gApi = nullptr;

}  // namespace

WindowsPrinter::WindowsPrinter(const wchar_t* devicePath, const PrintingApi* api)
    : devicePath_(devicePath), api_(api) {
  device_.api = api;
  open();
  if (device_.handle == nullptr && MeansNoDevice(device_.error)) {
    usesSpooler_ = true;
    device_.error = 0;
  }
}

WindowsPrinter::~WindowsPrinter() { close(); }

void WindowsPrinter::open() {
  device_.error = 0;
  // For appending, as /dev/lp0 is opened: where LPT1 is a file (a printer redirected to one),
  // each sheet is added to its end instead of writing over what it holds.
  HANDLE handle = CreateFileW(devicePath_, FILE_APPEND_DATA | SYNCHRONIZE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    device_.error = GetLastError();
    device_.handle = nullptr;
    return;
  }
  device_.handle = handle;
}

void WindowsPrinter::close() {
  if (device_.handle != nullptr) CloseHandle(device_.handle);
  device_.handle = nullptr;
}

std::string_view WindowsPrinter::print(const SheetWriter& sheet) {
  report_.clear();
  return usesSpooler_ ? printThroughSpooler(sheet) : printOnDevice(sheet);
}

std::string_view WindowsPrinter::printOnDevice(const SheetWriter& sheet) {
  // After a failure the device is opened again, so that a printer switched on later is found.
  if (device_.handle == nullptr || device_.error != 0) {
    close();
    open();
  }
  if (device_.handle != nullptr) {
    TextChannel channel(device_);
    sheet.writeSheet(channel);
  }
  if (device_.error == 0) return report_.view();
  report_.deviceFailed(kLpt1Name, reasonFor(device_.error));
  return report_.view();
}

bool WindowsPrinter::DeviceSink::write(std::string_view bytes) {
  if (handle == nullptr) {
    if (error == 0) error = ERROR_INVALID_HANDLE;
    return false;
  }
  while (!bytes.empty()) {
    if (Ending(error)) return false;
    DWORD done = 0;
    const auto writeFile = api != nullptr ? api->WriteFile : &::WriteFile;
    if (!writeFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr)) {
      error = GetLastError();
      return false;
    }
    if (done == 0) {
      error = ERROR_WRITE_FAULT;
      return false;
    }
    bytes.remove_prefix(done);
  }
  return true;
}

std::string_view WindowsPrinter::printThroughSpooler(const SheetWriter& sheet) {
  DWORD loadError = 0;
  if (api_ == nullptr) api_ = LoadPrintingApi(loadError);
  gApi = api_;
  if (gApi == nullptr) {
    report_.spoolerFailed(reasonFor(loadError));
    return report_.view();
  }
  wchar_t name[256];
  DWORD nameSize = std::size(name);
  if (!gApi->GetDefaultPrinterW(name, &nameSize)) {
    const DWORD error = GetLastError();
    report_.spoolerFailed(error == ERROR_FILE_NOT_FOUND ? "no default printer is set"
                                                        : reasonFor(error));
    return report_.view();
  }
  char printer[256];
  const std::size_t printerLength = Utf16ToUtf8(name, wcslen(name), printer, sizeof printer);

  // Freed in the reverse order, whichever way this returns: the document withdrawn unless it
  // was ended, then the font, then the device context.
  const OwnedDeviceContext dc(*gApi, gApi->CreateDCW(L"WINSPOOL", name, nullptr, nullptr));
  if (dc.get() == nullptr) {
    report_.spoolerFailed(reasonFor(GetLastError()));
    return report_.view();
  }
  OwnedFont font(*gApi);
  OwnedDocument document(*gApi, dc.get(), kPrintJobTitle);
  pages_.error = 0;
  pages_.lineLength = 0;
  pages_.dc = dc.get();
  const bool printed = document.job() > 0 && writePages(sheet, font) && document.end();
  if (!printed && pages_.error == 0) pages_.error = GetLastError();
  pages_.dc = pages_.font = nullptr;
  pages_.lineLength = 0;

  if (!printed) {
    report_.spoolerFailed(reasonFor(pages_.error));
  } else {
    std::snprintf(answer_, sizeof answer_, "job %d on %.*s", document.job(),
                  static_cast<int>(printerLength), printer);
    report_.spoolerTook(answer_);
  }
  return report_.view();
}

bool WindowsPrinter::writePages(const SheetWriter& sheet, OwnedFont& font) {
  font.own(static_cast<HFONT>(layOut()));
  HDC dc = static_cast<HDC>(pages_.dc);
  if (font.get() == nullptr || gApi->StartPage(dc) <= 0) return false;
  gApi->SelectObject(dc, font.get());
  TextChannel channel(pages_);
  sheet.writeSheet(channel);
  // A last line without a line end is printed as well.
  if (!channel.failed() && pages_.lineLength > 0) pages_.drawLine();
  return !channel.failed() && pages_.error == 0 && gApi->EndPage(dc) > 0;
}

void* WindowsPrinter::layOut() {
  HDC dc = static_cast<HDC>(pages_.dc);
  const int width = gApi->GetDeviceCaps(dc, HORZRES);  // the printable area
  const int height = gApi->GetDeviceCaps(dc, VERTRES);
  pages_.column = width / kColumns;
  if (pages_.column <= 0 || height <= 0) {
    pages_.error = ERROR_INVALID_PARAMETER;
    return nullptr;
  }
  // A fixed-pitch font asked for at the width of one column: the system scales it to that.
  // Each character is also placed at its column, so that a substituted font keeps the layout.
  HFONT font =
      gApi->CreateFontW(-(pages_.column * 5 / 3), pages_.column, 0, 0, FW_NORMAL, FALSE, FALSE,
                        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
  if (font == nullptr) {
    pages_.error = GetLastError();
    return nullptr;
  }
  HGDIOBJ before = gApi->SelectObject(dc, font);
  TEXTMETRICW metrics{};
  const bool measured = gApi->GetTextMetricsW(dc, &metrics) != 0;
  gApi->SelectObject(dc, before);
  pages_.font = font;
  pages_.pitch = measured ? metrics.tmHeight + metrics.tmExternalLeading : pages_.column * 2;
  if (pages_.pitch <= 0) pages_.pitch = pages_.column * 2;
  pages_.linesPerPage = height / pages_.pitch > 0 ? height / pages_.pitch : 1;
  pages_.row = 0;
  return font;
}

bool WindowsPrinter::PageSink::write(std::string_view bytes) {
  if (error != 0 || Ending(error)) return false;
  for (const char c : bytes) {
    if (c == '\r') continue;  // lines end in CR LF: the line feed ends the line drawn
    if (c == '\n') {
      if (!drawLine()) return false;
      continue;
    }
    if (lineLength < sizeof line) line[lineLength++] = c;
  }
  return true;
}

bool WindowsPrinter::PageSink::drawLine() {
  if (row == linesPerPage && !newPage()) return false;
  std::size_t read = 0;
  const std::size_t units = Utf8ToUtf16({line, lineLength}, wide, std::size(wide), read);
  lineLength = 0;
  if (units > 0) {
    // One column for each character: the second half of a surrogate pair takes none.
    for (std::size_t i = 0; i < units; ++i) {
      const auto unit = static_cast<char16_t>(wide[i]);
      advances[i] = unit >= 0xdc00 && unit <= 0xdfff ? 0 : column;
    }
    if (!gApi->ExtTextOutW(static_cast<HDC>(dc), 0, row * pitch, 0, nullptr, wide,
                           static_cast<UINT>(units), advances)) {
      error = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
      return false;
    }
  }
  ++row;
  return true;
}

bool WindowsPrinter::PageSink::newPage() {
  HDC page = static_cast<HDC>(dc);
  if (gApi->EndPage(page) <= 0 || gApi->StartPage(page) <= 0) {
    error = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    return false;
  }
  // A new page may start with the device context's defaults.
  gApi->SelectObject(page, static_cast<HFONT>(font));
  row = 0;
  return true;
}

std::string_view WindowsPrinter::reasonFor(unsigned long error) {
  wchar_t words[200];
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, words, std::size(words), nullptr);
  if (length == 0) {
    std::snprintf(reason_, sizeof reason_, "error %lu", error);
    return reason_;
  }
  // Its line end and full stop are dropped by the report.
  return {reason_, Utf16ToUtf8(words, length, reason_, sizeof reason_)};
}
