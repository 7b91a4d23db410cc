#pragma once

#include "local_time.h"

#include <string>
#include <string_view>

// The name under which a reader's own version of an exported file is kept
// when a click brings the fresh document: "<name> (копия от YYYY-MM-DD
// HH-MM)<ext>", and from the second on " (2)", " (3)"... before the
// extension. Code page 1251 text, like the file name it is made from.
std::string KeptCopyName(std::string_view fileName, const TLocalTime& time, int number);
