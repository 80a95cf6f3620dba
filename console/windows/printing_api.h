#pragma once
// The print spooler's and GDI's functions, loaded when the first sheet goes to the spooler: a
// run that prints on LPT1, or not at all, never loads them (and their start-up and exit work).
// With them, small owners of a print job's device context, font and document, which free them
// on every way out.

#include "console/windows/windows_api.h"
// winspool.h after windows.h
#include <winspool.h>

struct PrintingApi {
  decltype(&::GetDefaultPrinterW) GetDefaultPrinterW;
  decltype(&::CreateDCW) CreateDCW;
  decltype(&::StartDocW) StartDocW;
  decltype(&::StartPage) StartPage;
  decltype(&::EndPage) EndPage;
  decltype(&::EndDoc) EndDoc;
  decltype(&::AbortDoc) AbortDoc;
  decltype(&::DeleteDC) DeleteDC;
  decltype(&::CreateFontW) CreateFontW;
  decltype(&::SelectObject) SelectObject;
  decltype(&::DeleteObject) DeleteObject;
  decltype(&::GetDeviceCaps) GetDeviceCaps;
  decltype(&::GetTextMetricsW) GetTextMetricsW;
  decltype(&::ExtTextOutW) ExtTextOutW;
  decltype(&::WriteFile) WriteFile;  // (the system's own: for the table of a test's stand-ins)
};

// The functions, loaded on the first call; null with the system's error when they cannot be.
// A test hands the printer a table of stand-ins instead.
const PrintingApi* LoadPrintingApi(DWORD& error);

// A printer's device context, deleted with its owner.
class OwnedDeviceContext {
 public:
  OwnedDeviceContext(const PrintingApi& api, HDC dc) : api_(api), dc_(dc) {}
  ~OwnedDeviceContext() {
    if (dc_ != nullptr) api_.DeleteDC(dc_);
  }
  OwnedDeviceContext(const OwnedDeviceContext&) = delete;
  OwnedDeviceContext& operator=(const OwnedDeviceContext&) = delete;

  HDC get() const { return dc_; }

 private:
  const PrintingApi& api_;
  HDC dc_;
};

// A font, deleted with its owner; empty until it is given one.
class OwnedFont {
 public:
  explicit OwnedFont(const PrintingApi& api) : api_(api) {}
  ~OwnedFont() {
    if (font_ != nullptr) api_.DeleteObject(font_);
  }
  OwnedFont(const OwnedFont&) = delete;
  OwnedFont& operator=(const OwnedFont&) = delete;

  void own(HFONT font) { font_ = font; }
  HFONT get() const { return font_; }

 private:
  const PrintingApi& api_;
  HFONT font_ = nullptr;
};

// A document started on a device context: a print job that is withdrawn unless it was ended.
class OwnedDocument {
 public:
  OwnedDocument(const PrintingApi& api, HDC dc, const wchar_t* title) : api_(api), dc_(dc) {
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title;
    job_ = api_.StartDocW(dc_, &document);
  }
  ~OwnedDocument() {
    if (job_ > 0 && !ended_) api_.AbortDoc(dc_);
  }
  OwnedDocument(const OwnedDocument&) = delete;
  OwnedDocument& operator=(const OwnedDocument&) = delete;

  // The spooler's number of the job; 0 or less when it did not start.
  int job() const { return job_; }
  // Ends the document, which sends the job; false when the spooler refused.
  bool end() {
    ended_ = api_.EndDoc(dc_) > 0;
    return ended_;
  }

 private:
  const PrintingApi& api_;
  HDC dc_;
  int job_ = 0;
  bool ended_ = false;
};
