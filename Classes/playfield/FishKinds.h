// The thirteen kinds of fish. Each is its row of values in FishTable.cpp and only what it does differently
// from DVNFishObj; most do nothing differently.
#pragma once

#include "Classes/playfield/DVNFishObj.h"

namespace dorvane {

// A swimming fish of the kind. Any other number, the shell's included, gives a DVNFishNemo.
Ref<DVNFishObj> makeFish(int type, Node& layer);

template <FISH_TYPE Type>
class PlainFish final : public DVNFishObj {
public:
    explicit PlainFish(Node& layer) : DVNFishObj(layer, fishKind(Type)) {}
};

using DVNFishClown = PlainFish<FISH_CLOWN>;
using DVNFishBlue = PlainFish<FISH_BLUE>;
using DVNFishGold = PlainFish<FISH_GOLD>;
using DVNFishSpine = PlainFish<FISH_SPINE>;
using DVNFishLantern = PlainFish<FISH_LANTERN>;
using DVNFishCuttle = PlainFish<FISH_CUTTLE>;

class DVNFishNemo final : public DVNFishObj {
public:
    explicit DVNFishNemo(Node& layer) : DVNFishObj(layer, fishKind(FISH_NEMO)) {}

private:
    void reportCatch() override;
};

class DVNFishSkate final : public DVNFishObj {
public:
    explicit DVNFishSkate(Node& layer) : DVNFishObj(layer, fishKind(FISH_SKATE)) {}

private:
    void reportCatch() override;
};

// Whales are drawn from the side, so one that swims to the right is flipped to keep its back up.
class WhaleFish : public DVNFishObj {
protected:
    using DVNFishObj::DVNFishObj;

    void reportCatch() override;

private:
    bool isFlipped() const override;
};

class DVNFishWhale final : public WhaleFish {
public:
    explicit DVNFishWhale(Node& layer) : WhaleFish(layer, fishKind(FISH_WHALE)) {}

private:
    void reportCatch() override;
};

class DVNFishGoldWhale final : public WhaleFish {
public:
    explicit DVNFishGoldWhale(Node& layer) : WhaleFish(layer, fishKind(FISH_GOLD_WHALE)) {}
};

// The struggle of a turtle or a shell: its struggle animation plays, the last picture is held for a random
// number of updates, and the animation plays backwards.
class StrugglePause {
public:
    // The updates held run from `shortest` up to, but not including, `longest`.
    StrugglePause(int shortest, int longest) : shortest_(shortest), longest_(longest) {}

    // One update of a fish in FISH_STATE_STRUGGLE. Answers true when the way back is over.
    bool step(DVNFishObj& fish);
    void reset() { holding_ = false; }

private:
    int shortest_;
    int longest_;
    bool holding_ = false;
    int timer_ = 0;
};

// Instead of struggling, a turtle stops and hides in its shell for a few seconds.
class DVNFishTurtle final : public DVNFishObj {
public:
    explicit DVNFishTurtle(Node& layer) : DVNFishObj(layer, fishKind(FISH_TURTLE)) {}

    void ChangeState(FISH_STATES state) override;
    float getFrameRatio(std::uint16_t frame) const override;

private:
    bool stepState() override;
    void reportCatch() override;

    StrugglePause hiding_{120, 360};
};

// A mermaid struggles only once. When caught she waits until the player sells her, which is a change to
// FISH_STATE_CAUGHT, or sets her free.
class DVNFishMermaid final : public DVNFishObj {
public:
    // A z-order of 0 is the kind's own. She does not move a fin until she enters FISH_STATE_SWIM.
    explicit DVNFishMermaid(Node& layer, int zOrder = 0);

    // Entering the current state again does nothing at all.
    void ChangeState(FISH_STATES state) override;
    // Once caught she stays where she is, and keeps her own speed for when she is set free.
    void ClearUp(float speed) override;
    // She swims off at twice the speed at which she was caught, and nothing catches her again.
    void setFree();

    // The player's answer so far. It stands once her dialog has shrunk away; until then a save takes it as
    // given, and one made before the answer counts her as sold.
    enum class Answer { Sell, Release };
    Answer answer() const { return answer_; }
    void setAnswer(Answer answer) { answer_ = answer; }
    bool awaitsPayment() const override;
    void countAnswer() override;

private:
    bool stepState() override;
    // Caught, and waiting for the answer to stand.
    bool isHeld() const { return state() == FISH_STATE_MERMAID_CAUGHT || state() == FISH_STATE_MERMAID_WAIT; }
    static void countRelease();

    bool struggled_ = false;
    Answer answer_ = Answer::Sell;
};

// A shell lies still, opens now and then, and can be caught only while open (FISH_STATE_STRUGGLE). Once it
// is dead, its owner brings it back with FISH_STATE_ENTER.
class DVNFishShell final : public DVNFishObj {
public:
    // Closed, and out of sight until its sprite is put in its place.
    explicit DVNFishShell(Node& layer);

    void ChangeState(FISH_STATES state) override;
    float getFrameRatio(std::uint16_t frame) const override;

private:
    bool stepState() override;

    StrugglePause standingOpen_{260, 380};
    int closedTimer_ = 0;
};

}  // namespace dorvane
