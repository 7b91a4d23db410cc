#pragma once

#include <string>
#include <string_view>

// The application's title on Windows, formed from its executable's full file
// name (UTF-8): the folder is dropped, the name is cut at its first ".", and
// every character after the first is lower-cased (Latin and Cyrillic letters).
std::string ApplicationTitle(std::string_view moduleFileName);
