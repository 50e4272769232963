#include "Classes/core/NumberText.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace dorvane {

std::int64_t parseInteger(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

double parseDouble(const std::string& text) {
#if DORVANE_HAVE_STRTOD_L
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, plain);
#else
    // It reads no "inf" or "nan", which the game never writes, and a number out of range becomes the largest.
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double value = 0;
    stream >> value;
    return value;
#endif
}

std::string formatDouble(double value) {
    constexpr int kDecimals = 6;
    constexpr int kSignDigitAndPoint = 3;
    std::array<char, std::numeric_limits<double>::max_exponent10 + kSignDigitAndPoint + kDecimals> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, kDecimals);
    return {text.data(), end.ptr};
}

}  // namespace dorvane
