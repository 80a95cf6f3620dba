#pragma once
// The C library of Windows has no strsignal(); this one names the stops PendingStopSignal()
// gives there.

extern "C" const char* strsignal(int number);
