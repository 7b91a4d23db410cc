/*
 * Builds a kept copy's name from the stem, a minute stamp, a counter from 2 up, then the last
 * extension.
 */
#include "kept_copy_name.h"

#include <cstdio>

std::string KeptCopyName(std::string_view fileName, const TLocalTime& time, int number) {
    const std::size_t dot = fileName.rfind('.');
    const std::string_view stem = fileName.substr(0, dot);
    // With no dot, npos keeps the whole name as the stem and leaves the extension empty.
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d", time.year, time.month, time.day, time.hour,
                  time.minute);
    std::string name(stem);
    name += " (копия от ";
    name += stamp;
    name += ")";
    if (number > 1) name += " (" + std::to_string(number) + ")";
    name += extension;
    return name;
}
