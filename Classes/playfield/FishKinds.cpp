/*
 * Creates fish by type number and gives some kinds behaviour of their own on top of DVNFishObj.
 * Most overrides of ChangeState call the base first and then adjust animation, speed or timers,
 * while those of stepState handle their special states and leave the rest to the base. Turtle and
 * shell share StrugglePause, which plays the struggle, holds it and plays it backwards. Catches
 * are reported to the saved counts and the missions.
 */
#include "Classes/playfield/FishKinds.h"

#include "Classes/core/GameApp.h"
#include "Classes/core/MissionManager.h"
#include "Classes/core/MyMath.h"
#include "Classes/playfield/Fade.h"
#include "Classes/playfield/Heading.h"

namespace dorvane {
namespace {

// The mermaid's animations beyond those that every kind has.
constexpr FrameRun kMermaidStill{};
constexpr FrameRun kMermaidSwimAfterStruggle{18, 31, 0, 5, kForEver};
constexpr FrameRun kMermaidCaught{32, 33, 0, 8, 2};
constexpr FrameRun kMermaidWait{32, 33, 0, 8, 3};
constexpr float kMermaidEscapeRatio = 2;

// Updates for which a shell stays closed.
constexpr int kShortestClosed = 600;
constexpr int kLongestClosed = 1200;

// Swaps the ends and keeps the pace and the loops, so a run from 1 to 5 plays from 5 to 1.
constexpr FrameRun reversed(FrameRun run) {
    return {run.last, run.first, run.last, run.interval, run.loops};
}

}  // namespace

Ref<DVNFishObj> makeFish(int type, Node& layer) {
    switch (type) {
        case FISH_CLOWN:
            return make<DVNFishClown>(layer);
        case FISH_BLUE:
            return make<DVNFishBlue>(layer);
        case FISH_GOLD:
            return make<DVNFishGold>(layer);
        case FISH_SPINE:
            return make<DVNFishSpine>(layer);
        case FISH_TURTLE:
            return make<DVNFishTurtle>(layer);
        case FISH_LANTERN:
            return make<DVNFishLantern>(layer);
        case FISH_CUTTLE:
            return make<DVNFishCuttle>(layer);
        case FISH_SKATE:
            return make<DVNFishSkate>(layer);
        case FISH_WHALE:
            return make<DVNFishWhale>(layer);
        case FISH_MERMAID:
            return make<DVNFishMermaid>(layer);
        case FISH_GOLD_WHALE:
            return make<DVNFishGoldWhale>(layer);
        // Every number without a case, FISH_SHELL included, gives a DVNFishNemo, so the caller
        // gets a fish for any type.
        default:
            return make<DVNFishNemo>(layer);
    }
}

void DVNFishNemo::reportCatch() {
    MissionManager::updateMission(MISSION_CATCH_CLOWNFISH, 1);
}

void DVNFishSkate::reportCatch() {
    GameStates& states = GameApp::shared().states();
    // The saturating sum is there so that a full counter stays full and does not wrap round.
    states.setSkateNum(saturatingAdd(states.getSkateNum(), 1));
}

// Whales

bool WhaleFish::isFlipped() const {
    // The fraction is dropped before the test: 45 and 400 count as flipped, 180 does not, and
    // 270.5 becomes 270 and does not either.
    const int heading = static_cast<int>(headingOfRotation(sprite().rotation())) % 360;
    return heading < 90 || heading > 270;
}

void WhaleFish::reportCatch() {
    GameStates& states = GameApp::shared().states();
    states.setWhaleNum(saturatingAdd(states.getWhaleNum(), 1));
}

void DVNFishWhale::reportCatch() {
    // The shared whale count comes from the base; the mission is added for this kind.
    WhaleFish::reportCatch();
    MissionManager::updateMission(MISSION_CATCH_WHALE, 1);
}

// Turtle

bool StrugglePause::step(DVNFishObj& fish) {
    // Until the forward struggle has finished there is nothing to hold. The update that sees it
    // finish draws the timer and already counts it down once.
    if (!holding_) {
        if (!fish.animation().isFinished()) return false;
        holding_ = true;
        timer_ = Config::getRandomNumber(shortest_, longest_);
    }

    // The reverse run has to start at 1, before the timer reaches 0. Otherwise the forward run,
    // long finished, would end the pause at once. A timer of 3 goes to 2, then 1, then starts the
    // reverse run and reaches 0; step answers true when that run is over.
    if (timer_ == 1) fish.play(reversed(fish.kind().animations.struggle));
    if (timer_ > 0) --timer_;
    holding_ = timer_ > 0 || !fish.animation().isFinished();
    return !holding_;
}

void DVNFishTurtle::ChangeState(FISH_STATES state) {
    DVNFishObj::ChangeState(state);
    // stepState gives this saved speed back when the turtle comes out.
    if (state == FISH_STATE_STRUGGLE) stopAndSaveSpeed();
}

// A hiding turtle cannot be netted, but every struggle it wins there still makes it easier once it is out.
float DVNFishTurtle::getFrameRatio(std::uint16_t /*frame*/) const {
    return state() == FISH_STATE_STRUGGLE ? 0 : 1;
}

bool DVNFishTurtle::stepState() {
    if (state() != FISH_STATE_STRUGGLE) return DVNFishObj::stepState();

    if (hiding_.step(*this)) {
        setTargetSpeed(savedSpeed());
        ChangeState(FISH_STATE_SWIM);
    }
    return true;
}

void DVNFishTurtle::reportCatch() {
    MissionManager::updateMission(MISSION_CATCH_TURTLES, 1);
}

// Mermaid

DVNFishMermaid::DVNFishMermaid(Node& layer, int zOrder) : DVNFishObj(layer, fishKind(FISH_MERMAID), zOrder) {
    play(kMermaidStill);
}

void DVNFishMermaid::ChangeState(FISH_STATES state) {
    // Entering a state again is ignored, so one catch is not counted twice and its animation does
    // not restart. Once struggled_ is set she does not struggle again.
    if (state == this->state() || (state == FISH_STATE_STRUGGLE && struggled_)) return;
    DVNFishObj::ChangeState(state);

    if (state == FISH_STATE_ENTER || state == FISH_STATE_SWIM) {
        // Played after the base call, so that this run is the one that stays.
        if (struggled_) play(kMermaidSwimAfterStruggle);
    } else if (state == FISH_STATE_MERMAID_CAUGHT) {
        GameStates& states = GameApp::shared().states();
        states.setMermaidNum(saturatingAdd(states.getMermaidNum(), 1));
        play(kMermaidCaught);
        stopAndSaveSpeed();
    } else if (state == FISH_STATE_MERMAID_WAIT) {
        play(kMermaidWait);
    }
}

// Hurried to the end of her path, she would fade away before the player is asked about her.
void DVNFishMermaid::ClearUp(float speed) {
    DVNFishObj::ClearUp(isHeld() ? 0 : speed);
}

void DVNFishMermaid::setFree() {
    countRelease();
    ChangeState(FISH_STATE_SWIM);
    // Uses the speed saved when she was caught: from 3 she leaves at 6.
    setTargetSpeed(savedSpeed() * kMermaidEscapeRatio);
    markReleased();
}

bool DVNFishMermaid::awaitsPayment() const {
    // A held mermaid who is to be released owes no payment; in other cases the base decides.
    return DVNFishObj::awaitsPayment() && !(isHeld() && answer_ == Answer::Release);
}

void DVNFishMermaid::countAnswer() {
    if (!isHeld()) return;
    if (answer_ == Answer::Sell) {
        // An answer other than Sell counts as a release.
        countCatch();
    } else {
        countRelease();
    }
}

void DVNFishMermaid::countRelease() {
    MissionManager::updateMission(MISSION_RELEASE_MERMAID, 1);
}

bool DVNFishMermaid::stepState() {
    switch (state()) {
        case FISH_STATE_MERMAID_CAUGHT:
            if (animation().isFinished()) ChangeState(FISH_STATE_MERMAID_WAIT);
            return true;
        // She stays here without the base's step until something else, such as setFree, changes
        // her state.
        case FISH_STATE_MERMAID_WAIT:
            return true;
        case FISH_STATE_STRUGGLE:
            // Set before the base's step, so that if the base returns her to swimming in this same
            // update, ChangeState already picks the later swim run.
            if (animation().isFinished()) struggled_ = true;
            [[fallthrough]];
        default:
            return DVNFishObj::stepState();
    }
}

// Shell

DVNFishShell::DVNFishShell(Node& layer) : DVNFishObj(layer, fishKind(FISH_SHELL)) {
    sprite().setRotation(0);
    // Gives closedTimer_ its first value. The shell starts closed and in full view, without the
    // fade of the enter state.
    ChangeState(FISH_STATE_SWIM);
}

void DVNFishShell::ChangeState(FISH_STATES state) {
    DVNFishObj::ChangeState(state);
    if (state != FISH_STATE_ENTER && state != FISH_STATE_SWIM) return;

    // In the enter and swim states the shell is closed. Passing from one to the other draws a new
    // time, so the fade-in does not use up any of it.
    closedTimer_ = Config::getRandomNumber(kShortestClosed, kLongestClosed);
    // A shell is always caught while open; the one that takes its place starts afresh.
    standingOpen_.reset();
}

float DVNFishShell::getFrameRatio(std::uint16_t /*frame*/) const {
    // Open means struggling here, the reverse of the turtle: a net has a chance just in that
    // state.
    return state() == FISH_STATE_STRUGGLE ? 1 : 0;
}

bool DVNFishShell::stepState() {
    switch (state()) {
        case FISH_STATE_ENTER:
            if (fadeIn(sprite())) break;
            ChangeState(FISH_STATE_SWIM);
            return false;
        case FISH_STATE_SWIM:
            // A draw of 600 opens the shell at the 600th update.
            if (--closedTimer_ < 1) ChangeState(FISH_STATE_STRUGGLE);
            break;
        case FISH_STATE_STRUGGLE:
            // The pause covers opening, standing open and closing, so the shell counts as open
            // until it has shut again.
            if (standingOpen_.step(*this)) ChangeState(FISH_STATE_SWIM);
            break;
        // Steps of 20 from 255 stop at 15, as one more would go below 0.
        default:
            // A dead shell stays on the layer, so the fade's last trace has to go.
            if (!DVNFishObj::stepState()) sprite().setOpacity(0);
    }
    return true;
}

}  // namespace dorvane
