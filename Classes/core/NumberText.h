// Numbers in saves and property lists. The decimal mark is always a point, whatever locale the host has set.
#pragma once

#include <cstdint>
#include <string>

namespace dorvane {

// Both skip leading blanks, stop at the first character that does not belong, and answer 0 for no number.
std::int64_t parseInteger(const std::string& text);
double parseDouble(const std::string& text);

// With six decimals.
std::string formatDouble(double value);

}  // namespace dorvane
