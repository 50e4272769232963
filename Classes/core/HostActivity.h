// The things that only a host can do. A host may lack any of them: an action then answers false and a query
// answers nothing, which is what this base class does throughout.
#pragma once

#include <optional>
#include <string>

#include "Classes/core/Disk.h"

namespace dorvane {

class HostActivity {
public:
    virtual ~HostActivity() = default;

    virtual std::optional<int> checkSupportIAB() { return std::nullopt; }
    // Starts a coin purchase; its outcome comes back through Startup.
    virtual bool buyChips(float /*value*/) { return false; }
    // 0 hides the advertising banner; 1 to 3 show it at one of three places.
    virtual bool setADStates(int /*state*/) { return false; }
    virtual bool contactUs() { return false; }
    virtual bool shake() { return false; }
    virtual bool showInterAd() { return false; }
    // Application identifiers separated by '#'.
    virtual std::optional<std::string> getInstalledAppList() { return std::nullopt; }
    virtual bool openURL(const std::string& /*url*/) { return false; }
    virtual std::optional<std::string> getVersion() { return std::nullopt; }

    // After each save of the player's state: nothing when it reached the disk, else what failed. Play goes on
    // either way, and the next save tries again.
    virtual void gameSaved(const std::optional<disk::Failure>& /*failure*/) {}

    // For the log, which says so before the call: either call may leave the game and never come back.
    virtual bool hasShowInterAd() { return false; }
    virtual bool hasOpenURL() { return false; }
};

}  // namespace dorvane
