/*
 * Reads the local clock through Win32 and keeps it to the minute.
 */
#include "local_time.h"

#include <windows.h>

TLocalTime LocalTimeNow() noexcept {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}
