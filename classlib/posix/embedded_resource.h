#pragma once

// Internal to the class layer: the material built into the executable (the
// build generates the table; see assets/).
#include <span>
#include <string_view>

struct TEmbeddedResource {
    std::string_view type;
    std::string_view name;
    const char* begin;
    const char* end;
};

extern const std::span<const TEmbeddedResource> EmbeddedResources;
