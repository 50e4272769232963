// Buttons, and the layer that gives them their touches.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {

// A button of two pictures, as large as the normal one.
class MenuItem : public Node {
public:
    using Handler = std::function<void(Object* sender)>;

    MenuItem(const Ref<Sprite>& normal, const Ref<Sprite>& pressed, Handler handler);

    // Gives the button another pair of pictures.
    void setFrames(Ref<SpriteFrame> normal, Ref<SpriteFrame> pressed);
    // The picture on show.
    const Sprite& image() const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Selected while a finger holds it; only its menu changes that.
    bool isSelected() const { return selected_; }
    // A latched button rests on its pressed picture, as a switch that is off does.
    bool isLatched() const { return latched_; }
    void setLatched(bool latched);

private:
    friend class Menu;
    void setSelected(bool selected);
    void showState();

    Sprite* normal_;
    Sprite* pressed_;
    Handler handler_;
    bool enabled_ = true;
    bool selected_ = false;
    bool latched_ = false;
};

// Sits at (0, 0), so its items' positions are in its parent's coordinates. It claims and swallows a touch
// that begins on a shown, enabled item, the first such in the order given, and fires that item when the
// finger lifts over it and it is still shown and enabled.
class Menu : public Layer {
public:
    static constexpr int kTouchPriority = -128;

    explicit Menu(std::vector<Ref<MenuItem>> items);

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

private:
    void onExit() override { letGo(); }
    bool isHolding(const Touch& touch) const { return held_ && heldBy_ == touch.id; }
    void letGo();

    std::vector<Ref<MenuItem>> items_;
    MenuItem* held_ = nullptr;
    int heldBy_ = 0;
};

}  // namespace engine
