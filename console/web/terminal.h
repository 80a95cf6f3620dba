#pragma once
// The keyboard and screen of the browser page: an 80x25 terminal on the page. The page queues
// the bytes typed into it; a read waits for the next one (the program is built so that it can
// wait without blocking the page), and the screen's bytes go to the terminal as they are.

#include "console/console_device.h"

class WebTerminal final : public ConsoleDevice {
 public:
  IoResult readByte(int timeoutMs, unsigned char& byte) override;
  IoResult write(std::string_view bytes) override;
  bool isInteractive() const override { return true; }
  bool isSmart() const override { return true; }
};
