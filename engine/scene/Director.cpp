/*
 * Runs the frame: the steps that are due, then one drawing. Pushed and replaced scenes are only
 * queued; applySceneChanges() carries them out before and after each scheduler step and after each
 * input event, so a handler that asks for a change finishes first. The overlay is drawn after the
 * running scene and stays through scene changes. Touches are turned from surface pixels into
 * design units before they are dispatched.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/BitmapFont.h"
#include "engine/input/InputDispatcher.h"

namespace engine {

Director::Director() = default;
Director::~Director() = default;

// The instance is never deleted, so it can still be used while static objects are destroyed at
// exit.
Director& Director::get() {
    static auto* instance = new Director;
    return *instance;
}

// The largest centred rectangle with the shape of the design, in whole pixels. A 480 x 320 design
// on a 1920 x 1080 surface has zoom 3.375, so it is 1620 x 1080 with x at 150. Without a design
// size it is empty, which surfaceTouch() tests for.
Rect Director::viewport() const {
    if (designSize_.width <= 0 || designSize_.height <= 0) return {};
    const float zoom =
        std::min(surfaceSize_.width / designSize_.width, surfaceSize_.height / designSize_.height);
    const float width = std::round(designSize_.width * zoom);
    const float height = std::round(designSize_.height * zoom);
    return {std::floor((surfaceSize_.width - width) / 2), std::floor((surfaceSize_.height - height) / 2),
            width, height};
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = std::move(renderer);
    TextureCache::get().setDecodeAhead(renderer_ != nullptr);
}

// False only when a renderer exists and its own context is current; without a renderer the answer
// is true, though nothing is made again.
bool Director::recoverLostContext() {
    if (renderer_ && renderer_->holdsCurrentContext()) return false;
    if (renderer_) renderer_->contextRecreated();
    return true;
}

void Director::pushScene(Ref<Node> scene) {
    changes_.push_back({std::move(scene), false});
}

void Director::replaceScene(Ref<Node> scene) {
    changes_.push_back({std::move(scene), true});
}

void Director::applySceneChanges() {
    while (!changes_.empty()) {
        // Taken out of the queue before any scene is called, because entering or leaving may queue
        // further changes; the loop then reaches those in order.
        const SceneChange change = std::move(changes_.front());
        changes_.erase(changes_.begin());
        if (!change.scene) continue;

        // A replaced scene is cleaned up and let go, while a covered one only leaves the stage and
        // stays in scenes_.
        if (change.replaces) {
            dropScene();
        } else if (Node* covered = runningScene()) {
            const CallScope scope;
            covered->leaveStage();
        }
        scenes_.push_back(change.scene);
        const CallScope scope;
        change.scene->enterStage();
    }
}

void Director::dropScene() {
    if (scenes_.empty()) return;
    const CallScope scope;
    // Keeps the scene alive through the calls below once it is off the stack. The scene beneath is
    // not put back on stage here.
    const Ref<Node> scene = scenes_.back();
    scenes_.pop_back();
    scene->leaveStage();
    scene->cleanup();
}

Node& Director::overlay() {
    if (!overlay_) {
        overlay_ = make<Node>();
        overlay_->enterStage();
    }
    return *overlay_;
}

void Director::pause() {
    InputDispatcher::get().cancelTouches();
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
    clock_.reset();
}

void Director::shutDown() {
    end();
    changes_.clear();
    while (!scenes_.empty()) dropScene();
    overlay_ = nullptr;
    // Batches hold bare texture pointers, so the list is emptied before the caches let their
    // textures go.
    drawList_.reset({});
    SpriteFrameCache::get().removeAll();
    BitmapFont::purgeCache();
    TextureCache::get().removeAll();
}

void Director::purgeCachedData() {
    BitmapFont::purgeCache();
    TextureCache::get().removeUnused();
}

void Director::runFrame(double now) {
    for (int due = clock_.stepsDue(now); due > 0; --due) step();
    render();
}

void Director::step() {
    if (!isActive()) return;
    applySceneChanges();
    Scheduler::get().step();
    // Applied again so that a change asked for during this step already shows in the next drawing.
    applySceneChanges();
}

const DrawList& Director::buildDrawList() {
    drawList_.reset(designSize_);
    if (const Node* scene = runningScene()) scene->visit(drawList_, {});
    if (overlay_) overlay_->visit(drawList_, {});
    return drawList_;
}

void Director::render() {
    if (renderer_) renderer_->draw(buildDrawList(), viewport());
}

void Director::surfaceTouch(TouchPhase phase, int id, Point pixel) {
    const Rect view = viewport();
    if (view.width <= 0 || view.height <= 0) return;
    const Point onView{pixel.x - view.x, surfaceSize_.height - pixel.y - view.y};
    // std::clamp would let a NaN through to the listeners.
    if (!std::isfinite(onView.x) || !std::isfinite(onView.y)) return;

    // A finger that lands on the black bars touches nothing, and ends whatever this finger held before. One
    // that strays onto them from the picture is held at its edge, so that its touch still ends on the screen.
    // A pixel is the square to the right of and below its corner, so the column and the row just past the
    // picture are the bars'.
    const float top = surfaceSize_.height - view.maxY();
    const bool onPicture =
        pixel.x >= view.x && pixel.x < view.maxX() && pixel.y >= top && pixel.y < top + view.height;
    if (phase == TouchPhase::Began && !onPicture) phase = TouchPhase::Cancelled;
    // Pixels count down from the top, design units up from the bottom. With the viewport of 1620 x
    // 1080 at x 150, pixel (960, 270) is (810, 810) on the view and (240, 240) in a 480 x 320
    // design.
    const Point location{std::clamp(onView.x, 0.0F, view.width) * designSize_.width / view.width,
                         std::clamp(onView.y, 0.0F, view.height) * designSize_.height / view.height};
    touch(phase, {id, location});
}

void Director::touch(TouchPhase phase, const Touch& touch) {
    if (!isActive()) return;
    InputDispatcher::get().dispatch(phase, touch);
    applySceneChanges();
}

void Director::backKey() {
    if (!isActive()) return;
    InputDispatcher::get().dispatchBackKey();
    applySceneChanges();
}

}  // namespace engine
