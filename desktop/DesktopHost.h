// What a desktop can do for the game: open web links. It has no adverts, vibration, store or billing and
// pretends none; a button that needs one of them says so in a short notice while the game goes on, and so
// does a save that failed. The vibration switches stay switches: they keep the setting, which a desktop never
// uses.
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
    void gameSaved(const std::optional<disk::Failure>& failure) override;

    // At start, when the data directory takes no file. Each save tries again all the same.
    void sayNothingIsSaved(const std::string& reason);
};

}  // namespace dorvane::desktop
