/*
 * Puts a path behind the web host, which DORVANE_WEB_HOST overrides; an empty host gives an empty
 * address.
 */
#include "Classes/core/Settings.h"

#include <cstdlib>

namespace dorvane::settings {

std::string webUrl(const std::string& path) {
    const char* chosen = std::getenv("DORVANE_WEB_HOST");
    const std::string host = chosen != nullptr ? chosen : kWebHost;
    return host.empty() ? "" : "http://" + host + path;
}

}  // namespace dorvane::settings
