#pragma once
// Windows error codes as the POSIX system error numbers that the shared reports turn into
// words.

// The error number for a Windows error code; EIO for one without a closer match.
int ErrnoForWindowsError(unsigned long error);
