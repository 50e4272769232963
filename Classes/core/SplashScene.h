// The first thing that the player sees: one picture for one second. Then the home screen is pushed over it,
// and it stays at the bottom of the scene stack, unseen.
#pragma once

#include "Classes/core/Prelude.h"
#include "engine/scene/Layer.h"

namespace dorvane {

class SplashScene : public Layer {
public:
    SplashScene();

    static Ref<SplashScene> create() { return make<SplashScene>(); }
    // A scene that holds a new splash.
    static Ref<Node> scene();

private:
    void runMain(float dt);

    Timer leaveTimer_;
};

}  // namespace dorvane
