#include "console/web/terminal.h"

#include <emscripten.h>

namespace {

// The page's side (web/page.js) answers these through the module object: the next queued
// byte, or -1 when none is queued.
EM_JS(int, TakeQueuedByte, (), { return Module.dicewright.takeByte(); });

// Waits for the next byte typed; -1 when timeoutMs (>= 0) passes first.
EM_ASYNC_JS(int, AwaitTypedByte, (int timeoutMs),
            { return await Module.dicewright.awaitByte(timeoutMs); });

EM_JS(void, WriteToTerminal, (const char* bytes, int length), {
  // A copy: the terminal takes its data later, when the memory may hold something else.
  Module.dicewright.write(HEAPU8.slice(bytes, bytes + length));
});

}  // namespace

IoResult WebTerminal::readByte(int timeoutMs, unsigned char& byte) {
  int got = TakeQueuedByte();
  if (got < 0 && timeoutMs != 0) got = AwaitTypedByte(timeoutMs);
  if (got < 0) return {IoStatus::kTimeout};
  byte = static_cast<unsigned char>(got);
  return {IoStatus::kOk};
}

IoResult WebTerminal::write(std::string_view bytes) {
  if (!bytes.empty()) WriteToTerminal(bytes.data(), static_cast<int>(bytes.size()));
  return {IoStatus::kOk};
}
