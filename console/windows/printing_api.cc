/*
 * Resolves the spooler and GDI entry points by name at run time and hands out one table of them
 * for the whole process. The table is published only when every lookup succeeded, so a caller gets
 * either a complete table or null with an error code.
 */
#include "console/windows/printing_api.h"

namespace {

template <typename Function>
bool Find(HMODULE library, const char* name, Function& function) {
  // GetProcAddress gives every function as FARPROC; it is the one named.
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  return function != nullptr;
}

}  // namespace

const PrintingApi* LoadPrintingApi(DWORD& error) {
  static PrintingApi api{};
  static bool loaded = false;
  // A failed attempt leaves this false, so the next sheet for the spooler tries the load again.
  if (loaded) return &api;
  HMODULE spooler = LoadLibraryW(L"winspool.drv");
  HMODULE gdi = LoadLibraryW(L"gdi32.dll");
  if (spooler == nullptr || gdi == nullptr) {
    error = GetLastError();
    return nullptr;
  }
  PrintingApi found{};
  // The chain stops at the first name not found, so GetLastError() below still belongs to that
  // lookup.
  loaded = Find(spooler, "GetDefaultPrinterW", found.GetDefaultPrinterW) &&
           Find(gdi, "CreateDCW", found.CreateDCW) && Find(gdi, "StartDocW", found.StartDocW) &&
           Find(gdi, "StartPage", found.StartPage) && Find(gdi, "EndPage", found.EndPage) &&
           Find(gdi, "EndDoc", found.EndDoc) && Find(gdi, "AbortDoc", found.AbortDoc) &&
           Find(gdi, "DeleteDC", found.DeleteDC) && Find(gdi, "CreateFontW", found.CreateFontW) &&
           Find(gdi, "SelectObject", found.SelectObject) &&
           Find(gdi, "DeleteObject", found.DeleteObject) &&
           Find(gdi, "GetDeviceCaps", found.GetDeviceCaps) &&
           Find(gdi, "GetTextMetricsW", found.GetTextMetricsW) &&
           Find(gdi, "ExtTextOutW", found.ExtTextOutW);
  if (!loaded) {
    error = GetLastError();
    return nullptr;
  }
  found.WriteFile = &::WriteFile;
  api = found;
  return &api;
}
