#pragma once
// <windows.h> as this program includes it: without the rarely used parts and without the
// min and max macros, which would break the standard library's names.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
