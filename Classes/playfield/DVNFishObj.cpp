/*
 * Runs the life of a fish from entering the sea to being ready for removal. In each update
 * stepState() judges the fish by where the last update left it, draw() shows its picture and
 * shadow, and only then do the speed, the path and the animation move on. ChangeState() is the way
 * into a new state: it counts a catch, records why a fish fades and starts the matching animation.
 * That recorded reason decides in awaitsPayment() whether the fish still owes coins.
 */
#include "Classes/playfield/DVNFishObj.h"

#include <algorithm>

#include "Classes/core/GameApp.h"
#include "Classes/core/MissionManager.h"
#include "Classes/core/MyMath.h"
#include "Classes/playfield/Fade.h"
#include "Classes/playfield/Heading.h"

namespace dorvane {
namespace {

constexpr Point kOutOfSight{-1000, -1000};

// A fish of this speed would swim a whole curve in one update.
constexpr float kSpeedPerPathTime = 43000;

// How far the shadow falls for a fish that is as far from the light as the screen's origin is.
constexpr float kShadowReach = 50;
constexpr float kShadowOpacityRatio = 0.4F;
constexpr std::uint8_t kFirstShadowOpacity = 100;

}  // namespace

DVNFishObj::DVNFishObj(Node& layer, const FishKind& kind, int zOrder)
    : kind_(kind), spriteFrames_(kind.frameKey, kind.frames) {
    // The shadow first, so that the fish is drawn over it.
    if (kind.hasShadow) {
        shadow_.place(make<Sprite>(spriteFrames_[0]), layer, kind.zOrder);
        shadow_->setPosition(kOutOfSight);
        shadow_->setColor(kBlack);
        shadow_->setOpacity(kFirstShadowOpacity);
    }
    sprite_.place(make<Sprite>(spriteFrames_[0]), layer, zOrder != 0 ? zOrder : kind.zOrder);
    sprite_->setPosition(kOutOfSight);
    sprite_->setRotation(rotationForHeading(0));
    // The fish is built in ENTER without a call to ChangeState(), so its first animation is
    // started by hand.
    play(kind.animations.swim);
}

DVNFishObj::~DVNFishObj() {
    leavePath();
}

void DVNFishObj::update(float /*dt*/) {
    if (!stepState()) return;
    draw();
    approachTargetSpeed();
    if (path_) followPath();
    animation_.step();
}

// The rectangle is tested only while entering and swimming; a struggling fish that has drifted out
// fades once it is back in SWIM. A fish that never gets inside is ended by followPath() when its
// path runs out.
bool DVNFishObj::stepState() {
    switch (state_) {
        case FISH_STATE_ENTER:
            if (MyMath::isPointInRect(kind_.activeRect, sprite_->position())) ChangeState(FISH_STATE_SWIM);
            break;
        case FISH_STATE_SWIM:
            if (!MyMath::isPointInRect(kind_.activeRect, sprite_->position())) ChangeState(FISH_STATE_FADE);
            break;
        case FISH_STATE_STRUGGLE:
            if (animation_.isFinished()) ChangeState(FISH_STATE_SWIM);
            break;
        case FISH_STATE_CAUGHT:
            if (animation_.isFinished()) ChangeState(FISH_STATE_FADE);
            break;
        case FISH_STATE_FADE:
            if (fadeOut(*sprite_)) break;
            ChangeState(FISH_STATE_DEAD);
            return false;
        default:
            // The mermaid states end up here as well, so a kind that uses them has to handle them
            // in its own stepState() first.
            state_ = FISH_STATE_DEAD;
    }
    return true;
}

void DVNFishObj::ChangeState(FISH_STATES state) {
    // This must come before recordState(), which overwrites the state compared here. A second call
    // with CAUGHT is not counted again.
    if (state == FISH_STATE_CAUGHT && state_ != FISH_STATE_CAUGHT) countCatch();
    if (state != state_) recordState(state);

    switch (state) {
        case FISH_STATE_ENTER:
        case FISH_STATE_SWIM:
            play(kind_.animations.swim);
            break;
        case FISH_STATE_STRUGGLE:
            play(kind_.animations.struggle);
            break;
        case FISH_STATE_CAUGHT:
            play(kind_.animations.caught);
            targetSpeed_ = 0;
            break;
        case FISH_STATE_FADE:
            play(kind_.animations.fade);
            break;
        default:
            break;
    }
}

// Fading and dead fish look alike whether caught or not, so from there on the recorded reason
// decides.
bool DVNFishObj::awaitsPayment() const {
    switch (state_) {
        case FISH_STATE_MERMAID_CAUGHT:
        case FISH_STATE_MERMAID_WAIT:
        case FISH_STATE_CAUGHT:
            return true;
        case FISH_STATE_FADE:
        case FISH_STATE_DEAD:
            return endReason_ == EndReason::Caught;
        default:
            return false;
    }
}

void DVNFishObj::countCatch() {
    MissionManager::updateMission(MISSION_CATCH_FISH, 1);
    reportCatch();
}

// The reason depends on the state being left, so it is set before state_ changes. A fish that
// fades straight from ENTER or STRUGGLE keeps None and pays nothing.
void DVNFishObj::recordState(FISH_STATES state) {
    if (state == FISH_STATE_FADE && state_ == FISH_STATE_CAUGHT) endReason_ = EndReason::Caught;
    if (state == FISH_STATE_FADE && state_ == FISH_STATE_SWIM) endReason_ = EndReason::LeftTheSea;
    state_ = state;
}

void DVNFishObj::draw() {
    const Ref<SpriteFrame>& frame = spriteFrames_[animation_.frame()];
    sprite_->setFlippedY(isFlipped());
    if (frame != sprite_->frame()) sprite_->setFrame(frame);
    if (!shadow_ || !isDrawShadow_) return;

    if (frame != shadow_->frame()) shadow_->setFrame(frame);
    castShadow();
}

// The shadow falls away from the light, and farther the farther off the fish is: halfway between
// light and origin it is 25 units. The light must not stand at the origin, as its distance from
// there is a divisor. The opacity follows the sprite's, so the shadow fades along with the fish.
void DVNFishObj::castShadow() {
    const Point light = GameApp::shared().config().getGlobalLightPos();
    const Point fromLight = sprite_->position() - light;
    const float distance = MyMath::getVectorLength(fromLight) / MyMath::getVectorLength(light) * kShadowReach;

    shadow_->setPosition(sprite_->position() +
                         MyMath::getVectorBySpeedAndAngle(distance, MyMath::getOriginAngle(fromLight)));
    shadow_->setRotation(sprite_->rotation());
    shadow_->setOpacity(
        static_cast<std::uint8_t>(static_cast<float>(sprite_->opacity()) * kShadowOpacityRatio));
}

void DVNFishObj::setIsDrawShadow(bool draw) {
    isDrawShadow_ = draw;
    if (shadow_) shadow_->setVisible(draw);
}

// With speed 10, target 40 and step 4 the speed goes 14, 18, 22 and so on, and lands on 40 without
// overshooting. The clamp needs its lower bound below its upper one, hence the test for a positive
// step.
void DVNFishObj::approachTargetSpeed() {
    speed_ =
        speedStep_ > 0 ? std::clamp(targetSpeed_, speed_ - speedStep_, speed_ + speedStep_) : targetSpeed_;
}

void DVNFishObj::followPath() {
    // A fish that has stopped stays where it is, even on a path whose straight stretches go on at every call.
    const float time = std::max(pathTime_ - delay_, 0.0F);
    if (time != askedPathTime_) {
        askedPathTime_ = time;
        const Point position = path_->getCurMovePos(time) + offset_;
        sprite_->setPosition(position);
        // Two equal points give no direction, so the fish keeps its rotation until it really
        // moves.
        if (position != lastPosition_) {
            sprite_->setRotation(rotationForHeading(MyMath::getOriginAngle(position - lastPosition_)));
            lastPosition_ = position;
        }
    }

    pathTime_ += speed_ / kSpeedPerPathTime;
    // The delay is part of pathTime_, so it is added to the path's length; otherwise a delayed
    // fish would fade before reaching the end.
    if (pathTime_ > delay_ + path_->getLifeTimeMax()) ChangeState(FISH_STATE_FADE);
}

// The kind needs at least one route, because the number drawn is used as an index at once. Each
// call builds a path of its own; fish share one only when they are handed the same path.
Ref<DVNMoves> DVNFishObj::createFishMoves() const {
    const int route = Config::getRandomNumber(0, static_cast<int>(kind_.routes.size()));
    return make<DVNBezierMoves>(kind_.routes[route].points());
}

// The old path must be left first, so that its count of riders drops before path_ is replaced.
// Resetting askedPathTime_ makes followPath() ask the new path even if the time has not changed.
// The speed is only a target and is reached through approachTargetSpeed().
void DVNFishObj::swimAlong(Ref<DVNMoves> path, float speed, Point offset, float delay) {
    leavePath();
    path_ = std::move(path);
    askedPathTime_ = kNotAsked;
    if (path_) path_->setObjRefs(path_->getObjRefs() + 1);
    targetSpeed_ = speed;
    offset_ = offset;
    delay_ = delay;
}

void DVNFishObj::leavePath() {
    if (path_) path_->setObjRefs(path_->getObjRefs() - 1);
    path_ = nullptr;
}

void DVNFishObj::ClearUp(float speed) {
    isClearUp_ = true;
    targetSpeed_ = speed;
}

void DVNFishObj::stopAndSaveSpeed() {
    // Once the fish stands still, another call must not replace the saved speed with 0.
    if (speed_ != 0) savedSpeed_ = speed_;
    targetSpeed_ = 0;
}

}  // namespace dorvane
