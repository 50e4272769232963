// Whether the device is online. No host tells the game, so it always tries, and a request simply fails when
// there is no network.
#pragma once

#include "Classes/core/Prelude.h"

namespace dorvane {

class NetStates {
public:
    bool getisInternetConnected() const { return true; }
    void setisInternetConnected(bool connected) { connected_ = connected; }

    void networkConnected(Object* /*sender*/) {}
    void networkDisconnected(Object* /*sender*/) {}

private:
    bool connected_ = true;
};

}  // namespace dorvane
