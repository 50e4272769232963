/*
 * Draws buttons in two states and turns touches into presses. Menu holds at most one item at a
 * time, together with the id of the touch that pressed it; later events of other touches are
 * ignored. Each change of an item's state goes through showState, which shows one picture and
 * hides the other.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

namespace engine {
namespace {

bool canPress(const MenuItem& item, Point location) {
    return item.isEnabled() && item.isShown() && item.hitTest(location);
}

}  // namespace

MenuItem::MenuItem(const Ref<Sprite>& normal, const Ref<Sprite>& pressed, Handler handler)
    : normal_(addChild(normal)), pressed_(addChild(pressed)), handler_(std::move(handler)) {
    setAnchor({0.5F, 0.5F});
    showState();
}

void MenuItem::setFrames(Ref<SpriteFrame> normal, Ref<SpriteFrame> pressed) {
    normal_->setFrame(std::move(normal));
    pressed_->setFrame(std::move(pressed));
    showState();
}

const Sprite& MenuItem::image() const {
    return selected_ || latched_ ? *pressed_ : *normal_;
}

void MenuItem::setLatched(bool latched) {
    latched_ = latched;
    showState();
}

void MenuItem::setSelected(bool selected) {
    selected_ = selected;
    showState();
}

void MenuItem::showState() {
    // The box follows the normal picture even while the pressed one shows, so the touch area does
    // not change with the state.
    setContentSize(normal_->contentSize());
    for (Sprite* picture : {normal_, pressed_}) {
        picture->setPosition(contentSize().center());
        picture->setVisible(picture == &image());
    }
}

Menu::Menu(std::vector<Ref<MenuItem>> items) : items_(std::move(items)) {
    for (const auto& item : items_) addChild(item);
    listenForSingleTouches({.priority = kTouchPriority, .swallows = true});
}

bool Menu::touchBegan(const Touch& touch) {
    const auto hit =
        std::ranges::find_if(items_, [&](const auto& item) { return canPress(*item, touch.location); });
    if (hit == items_.end()) return false;
    // A second finger on a button is swallowed too, but presses nothing.
    if (!held_) {
        held_ = hit->get();
        heldBy_ = touch.id;
        held_->setSelected(true);
    }
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    // Sliding off the button only deselects it. The menu goes on holding it, so sliding back
    // selects it again.
    if (isHolding(touch)) held_->setSelected(canPress(*held_, touch.location));
}

void Menu::touchEnded(const Touch& touch) {
    if (!isHolding(touch)) return;
    MenuItem& item = *held_;
    // Lets go before the handler runs, so a handler that takes the menu off the stage or changes
    // its items' state finds nothing held. The item is kept in a reference because this clears
    // held_.
    letGo();
    if (canPress(item, touch.location) && item.handler_) item.handler_(&item);
}

void Menu::touchCancelled(const Touch& touch) {
    if (isHolding(touch)) letGo();
}

void Menu::letGo() {
    if (held_) std::exchange(held_, nullptr)->setSelected(false);
}

}  // namespace engine
