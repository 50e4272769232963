// The pieces that every dialog is made of, and the steps with which a screen opens and closes one. Pictures
// and places are named by key. A dialog is a backdrop with a panel over it; only the panel is animated, and
// whatever stands on it is placed from the panel's lower-left corner.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes/core/Prelude.h"
#include "Classes/core/ZOrder.h"
#include "Classes/popups/DialogOwners.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace dorvane::ui {

inline constexpr std::string_view kScreenCenter = "common_screen_center";
inline constexpr std::string_view kBackdropAtlas = "BgDeskNormal.plist";
inline constexpr Point kCentered{0.5F, 0.5F};
inline constexpr Point kLeftAligned{0, 0.5F};
inline constexpr Point kBottomLeft{0, 0};
inline constexpr Point kTopLeft{0, 1};
// Where a panel's show starts and its hide ends.
inline constexpr float kShrunkScale = 0.1F;

// Keeps an atlas loaded for as long as it lives. Loads are counted, so it takes away only what it brought.
class ScopedAtlas {
public:
    explicit ScopedAtlas(std::string_view asset);
    ~ScopedAtlas();
    ScopedAtlas(const ScopedAtlas&) = delete;
    ScopedAtlas& operator=(const ScopedAtlas&) = delete;

private:
    std::string asset_;
};

// ---- Building ----

void addBackdrop(Node& dialog);
// Adds the backdrop and then the panel, and answers the panel.
Sprite* addBackdropAndPanel(Node& dialog, std::string_view frameKey, std::string_view positionKey);

// A button of any two pictures. The others are short for it.
Ref<MenuItem> buttonOf(const Ref<Sprite>& normal, const Ref<Sprite>& pressed, Point position,
                       MenuItem::Handler handler);
Ref<MenuItem> buttonOf(std::string_view normalKey, std::string_view pressedKey, std::string_view positionKey,
                       MenuItem::Handler handler);
// A button whose pressed picture is named by its key plus "_on".
Ref<MenuItem> button(std::string_view frameKey, std::string_view positionKey, MenuItem::Handler handler);
Ref<MenuItem> button(std::string_view frameKey, Point position, MenuItem::Handler handler);
// A button whose two pictures are named by the stem plus "_normal" and plus "_selected".
Ref<MenuItem> selectableButton(std::string_view stem, std::string_view positionKey,
                               MenuItem::Handler handler);
// Gives a button the pictures of another key and that key plus "_on".
void setButtonFrames(MenuItem& button, std::string_view frameKey);
Menu* addMenu(Node& parent, std::vector<Ref<MenuItem>> buttons);

// Makes a button's handler of a member function: ui::handler(this, &DVNHelpScene::btnClosePress).
template <class Target>
MenuItem::Handler handler(Target* target, void (Target::*press)(Object*)) {
    return std::bind_front(press, target);
}

Label* addLabel(Node& parent, std::string text, std::string_view font, std::string_view positionKey,
                Point anchor = kCentered);

// Scales a picture, keeping its shape, to the largest size that the box holds.
void fitInto(Sprite& picture, Size box);
// Where a scaled, centred picture lies in its parent.
Rect boxOf(const Sprite& picture);

// An otherwise empty scene around a dialog.
Ref<Node> sceneOf(const Ref<Node>& dialog);

// ---- Showing and hiding ----

void playClick();
// Grows the panel a little past its full size and lets it settle.
void show(Node& panel);
// Shrinks the panel away and then calls back.
void hide(Node& panel, std::function<void()> finished);

// The promotion banner. Every use of it also makes it pick its next app.
void attachBanner(Node& dialog);
void detachBanner();

// The host's advertising banner.
void showAd(std::string_view positionKey);
void hideAd(std::string_view positionKey = "pos_ad_left");

// ---- The four switches of the pause dialog and the settings panel ----

enum class Switch { Music, Sound, Vibration, Effects };

// A button that shows the stored switch. It rests on its "_on" picture while the switch is OFF.
Ref<MenuItem> switchButton(Switch which, std::string_view positionKey, MenuItem::Handler handler);
// All that a switch's handler does: the click, the flip and the button's new look.
void flipSwitch(Switch which, MenuItem& button);

// ---- A screen's side ----

// Shows the dialog that `held` points to. When there is none it first builds one, makes the screen its
// owner, lets `fill` give it its content and adds it to the screen. The fore-layer code and the screen's own
// controls are left to the screen.
template <class Screen, class Dialog, class Fill>
void openDialog(Screen& screen, Dialog*& held, Fill fill) {
    if (!held) {
        const Ref<Dialog> dialog = Dialog::create();
        held = dialog.get();
        if constexpr (std::derived_from<Screen, PlayDialogOwner>) {
            dialog->playScene = &screen;
        } else {
            dialog->mainMenuScene = &screen;
        }
        fill(*dialog);
        screen.addChild(dialog, ZOrder::Dialog);
    }
    held->PopupScene();
}

template <class Screen, class Dialog>
void openDialog(Screen& screen, Dialog*& held) {
    openDialog(screen, held, [](Dialog&) {});
}

// Takes the dialog down, if there is one, and forgets it.
template <class Dialog>
void closeDialog(Dialog*& held) {
    if (held) std::exchange(held, nullptr)->removeFromParent();
}

}  // namespace dorvane::ui
