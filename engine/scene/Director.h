// Runs the show: the stack of scenes, the fixed step, the surface and its input. Any node can be a scene.
// A change of scene waits until the step or event that asked for it is over; then the old scene leaves the
// stage and is let go before the new one enters.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/Node.h"

namespace engine {

class Director {
public:
    static Director& get();

    // The screen in design units, whatever the surface.
    Size winSize() const { return designSize_; }
    void setDesignSize(Size size) { designSize_ = size; }
    // In pixels. The screen is fitted into it, with black bars where the shapes differ.
    void setSurfaceSize(Size pixels) { surfaceSize_ = pixels; }
    // Where the screen lies on the surface, in pixels from the bottom left.
    Rect viewport() const;
    // Without a renderer the game runs headless.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* renderer() const { return renderer_.get(); }
    // For a host that reports its surface again: a context that survived keeps all it holds, and one that
    // is new gets everything made again. Answers whether the context was new. Headless, nobody can tell, and
    // the host's word that it is new stands.
    bool recoverLostContext();

    // Covers the running scene, if there is one, which leaves the stage but stays on the stack.
    void pushScene(Ref<Node> scene);
    void replaceScene(Ref<Node> scene);
    Node* runningScene() const { return scenes_.empty() ? nullptr : scenes_.back().get(); }
    // Always on the stage and drawn over every scene; for a host's own notices.
    Node& overlay();

    // While paused no step runs and no input is delivered. Touches that are down are cancelled.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Asks the host to close. No further step runs.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    // Takes every scene down and empties the caches.
    void shutDown();

    // Drops the textures that nothing shows and the cached fonts.
    static void purgeCachedData();

    // What a host calls for each displayed frame: the steps that are due at `now` (seconds on any steady
    // clock), then render().
    void runFrame(double now);
    void step();
    const DrawList& buildDrawList();
    void render();

    // A touch at a pixel of the surface, counted from its top left. The game sees only touches that begin on
    // its picture, and only points of it.
    void surfaceTouch(TouchPhase phase, int id, Point pixel);
    void touch(TouchPhase phase, const Touch& touch);
    void backKey();

private:
    struct SceneChange {
        Ref<Node> scene;
        bool replaces = false;
    };

    Director();
    ~Director();
    bool isActive() const { return !paused_ && !ended_; }
    void applySceneChanges();
    void dropScene();

    Size designSize_;
    Size surfaceSize_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<Ref<Node>> scenes_;
    std::vector<SceneChange> changes_;
    Ref<Node> overlay_;
    FrameClock clock_;
    DrawList drawList_;
    bool paused_ = false;
    bool ended_ = false;
};

}  // namespace engine
