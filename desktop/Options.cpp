/*
 * Turns the arguments, without the program's name, into an Options value, or throws a message for
 * the player. Options left out keep their defaults, and a repeated one takes its last value.
 * Reading goes on after --help, so a mistake further along is still reported.
 */
#include "desktop/Options.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace dorvane::desktop {
namespace {

constexpr int kLongestSide = 8192;

// 0 unless the whole text is a number.
int wholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // For a number too big for an int, from_chars also stops at the end but leaves value alone, so
    // the answer is 0 there too. Empty text gives 0 in the same way, and 12a because it stops at
    // the letter.
    return std::from_chars(text.data(), end, value).ptr == end ? value : 0;
}

WindowSize parseSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    // Without a cross, npos + 1 would wrap round to 0 and 800 would pass as 800x800, so the height
    // is made 0 and refused below. In 800x600x2 the height's text is 600x2, which also gives 0.
    const WindowSize size{wholeNumber(text.substr(0, cross)),
                          cross == std::string_view::npos ? 0 : wholeNumber(text.substr(cross + 1))};
    if (size.width < kSmallestWindow.width || size.height < kSmallestWindow.height ||
        size.width > kLongestSide || size.height > kLongestSide) {
        throw StartError(engine::format("--size wants WxH from %dx%d to %dx%d, not '%s'",
                                        kSmallestWindow.width, kSmallestWindow.height, kLongestSide,
                                        kLongestSide, std::string(text).c_str()));
    }
    return size;
}

}  // namespace

// The default size named here is worked out by defaultSize() in Window.cpp, and the default
// directory by defaultDataDirectory(); change them together.
const char* const kUsage = R"(Usage: dorvane [options]

Click in the sea to fire; Esc is the back key.

  --data-dir DIR  where progress is saved (default: ~/.local/share/dorvane)
  --assets DIR    where the pictures and sounds are (default: found from the program's place)
  --size WxH      the window's size (default: 1200x720, or what fits the screen)
  --fullscreen    fill the screen
  --help          show this text
  --version       show the version
)";

Options parseOptions(std::span<char* const> arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string option = arguments[i];
        const auto value = [&]() -> std::string_view {
            // Moving i on here keeps the loop from reading the value as the next option.
            if (++i == arguments.size() || *arguments[i] == '\0') throw StartError(option + " needs a value");
            return arguments[i];
        };
        if (option == "--data-dir") {
            options.dataDirectory = value();
        } else if (option == "--assets") {
            options.assets = value();
        } else if (option == "--size") {
            options.size = parseSize(value());
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--help") {
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else {
            throw StartError("unknown option '" + option + "' (see --help)");
        }
    }
    return options;
}

}  // namespace dorvane::desktop
