/*
 * Builds a number out of character sprites under one container node and lifts that container until
 * its time is up. setNumber fills the container and update moves it through the states, ending in
 * the one that isDone reports.
 */
#include "Classes/playfield/DVNScoreObj.h"

#include "Classes/core/ZOrder.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace dorvane {
namespace {

// The strip holds 0 to 9 and then the plus sign, side by side.
constexpr Size kCell{29, 39};
constexpr int kPlusCell = 10;
constexpr float kScale = 0.7F;

constexpr float kRiseSpeed = 1.5F;
constexpr int kRiseFrames = 50;

Rect cellOf(char character) {
    // Whatever is not a digit gets the plus sign's cell, so '7' is cut at 203 and '+' at 290.
    const int cell = character >= '0' && character <= '9' ? character - '0' : kPlusCell;
    return {static_cast<float>(cell) * kCell.width, 0, kCell.width, kCell.height};
}

}  // namespace

DVNScoreObj::DVNScoreObj(Point point, Node& parent) {
    container_.place(make<Node>(), parent, ZOrder::Score).setPosition(point);
}

void DVNScoreObj::setNumber(int number) {
    const std::string text = format("+%d", number);
    container_->removeAllChildren();

    // For "+25" the characters stand at -87, -58 and -29, before the container's scale shrinks
    // them.
    float x = -static_cast<float>(text.size()) * kCell.width;
    for (const char character : text) {
        Sprite* sprite = container_->addChild(Sprite::fromFrame(texName));
        sprite->setWindow(cellOf(character));
        sprite->setPosition({x, 0});
        x += kCell.width;
    }
    container_->setScale(kScale);
}

void DVNScoreObj::ChangeState(SCORE_STATES state) {
    state_ = state == SCORE_STATE_NEW || state == SCORE_STATE_RISE ? state : SCORE_STATE_DONE;
}

void DVNScoreObj::update(float /*dt*/) {
    if (state_ == SCORE_STATE_NEW) {
        ChangeState(SCORE_STATE_RISE);
    } else if (state_ == SCORE_STATE_RISE) {
        container_->setPosition(container_->position() + Point{0, kRiseSpeed});
        // The first update leaves the new state and counts 1, so the rise gets 50 updates of 1.5,
        // or 75 units.
        if (frameCounter_ >= kRiseFrames) {
            ChangeState(SCORE_STATE_DONE);
            frameCounter_ = 0;
        }
    }
    ++frameCounter_;
}

}  // namespace dorvane
