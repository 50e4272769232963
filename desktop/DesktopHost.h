// What a desktop can do for the game: open web links. It has no adverts, vibration, store or billing and
// pretends none; a button that needs one of them says so in a short notice while the game goes on.
#pragma once

#include "Classes/core/HostActivity.h"

namespace dorvane::desktop {

class DesktopHost final : public HostActivity {
public:
    bool buyChips(float value) override;
    bool contactUs() override;
    bool openURL(const std::string& url) override;
    std::optional<std::string> getVersion() override;
    bool hasOpenURL() override { return true; }
};

}  // namespace dorvane::desktop
