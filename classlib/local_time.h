#pragma once

// A moment in the machine's local time, to the minute.
struct TLocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};

TLocalTime LocalTimeNow() noexcept;
