/*
 * Makes and parses the export's temporary names: TemporaryFileOwner accepts only prefix, decimal
 * id, dash, decimal count and suffix, and returns the id.
 */
#include "temporary_name.h"

#include <charconv>

namespace {

constexpr std::string_view kPrefix = "~tv";
constexpr std::string_view kSuffix = ".tmp";

// A decimal number of at least one digit, no sign, that fits.
std::optional<unsigned long> Number(std::string_view digits) {
    // The digit check turns away empty and non-digit text; from_chars then fails on a value too
    // big for unsigned long.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string TemporaryFileName(unsigned long processId, unsigned long count) {
    return std::string(kPrefix) + std::to_string(processId) + "-" + std::to_string(count) + std::string(kSuffix);
}

std::optional<unsigned long> TemporaryFileOwner(std::string_view fileName) {
    if (!fileName.starts_with(kPrefix) || !fileName.ends_with(kSuffix)) return std::nullopt;
    const std::string_view middle = fileName.substr(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
    // The first dash splits, so "~tv12-3-4.tmp" fails because "3-4" is not a number.
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || !Number(middle.substr(dash + 1))) return std::nullopt;
    return Number(middle.substr(0, dash));
}
