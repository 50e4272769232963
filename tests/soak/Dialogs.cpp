/*
 * Holds the table of dialogs and finds the row that fits what is on show now. A row fits when its
 * screen, its fore-layer code and its button all do, and the first that fits wins.
 */
#include "tests/soak/Dialogs.h"

#include "Classes/playscene/DVNPlayScene.h"
#include "tests/support/GameDriver.h"

namespace dorvane::soak {
namespace {

using test::GameDriver;

// Of two rows with the same screen and code, the one that covers the other comes first.
constexpr Dialog kDialogs[] = {
    {"settings", Screen::Home, FORE_LAYER_SETTING, "btn_setting"},
    {"rate", Screen::Home, FORE_LAYER_RATE, "btn_cancel_normal"},
    {"help", Screen::Home, FORE_LAYER_HELP, "btn_close"},
    {"statistics at home", Screen::Home, FORE_LAYER_STATS, "btn_close"},
    {"achievements at home", Screen::Home, FORE_LAYER_ACHIEVEMENT, "btn_close"},
    {"bonus at home", Screen::Home, FORE_LAYER_MENU_BONUS, "btn_ok_normal"},
    {"exit", Screen::Home, FORE_LAYER_QUIT, "quit_button_cancel"},
    {"pause", Screen::Play, FORE_LAYER_PAUSE, "btn_resume"},
    {"statistics in play", Screen::Play, FORE_LAYER_STATS, "btn_close"},
    {"achievements in play", Screen::Play, FORE_LAYER_ACHIEVEMENT, "btn_close"},
    {"bonus in play", Screen::Play, FORE_LAYER_PLAY_BONUS, "btn_ok_normal"},
    {"mission", Screen::Play, FORE_LAYER_MISSION, "task_btn_continue"},
    {"mermaid", Screen::Play, FORE_LAYER_MERMAID, "btn_sell"},
    {"cannon unlocked", Screen::Play, FORE_LAYER_UNLOCK, "unlock_btn_ok"},
    {"achievement reached", Screen::Play, FORE_LAYER_UNLOCK_ACH, "unlock_ach_btn_ok"},
    {"wheel's offer", Screen::Play, FORE_LAYER_TURNTABLE, "btn_nothanks", false},
    {"wheel", Screen::Play, FORE_LAYER_TURNTABLE, "btn_go", false},
};

}  // namespace

// The table lives as long as the program, so the span and any pointer to a row stay valid.
std::span<const Dialog> allDialogs() {
    return kDialogs;
}

const Dialog* dialogInFront() {
    // Whatever is not the play scene counts as Home, the splash too; there the code and the button
    // must rule a dialog out.
    const Screen screen = dynamic_cast<DVNPlayScene*>(GameDriver::scene()) ? Screen::Play : Screen::Home;
    const FORE_LAYER_TYPE code = GameDriver::config().getForeLayer();
    for (const Dialog& dialog : kDialogs) {
        // The two wheel rows differ only in their button, so this search is what tells them apart;
        // with both buttons found, the offer wins as the earlier row.
        if (dialog.screen == screen && dialog.code == code && GameDriver::findButton(dialog.button)) {
            return &dialog;
        }
    }
    return nullptr;
}

}  // namespace dorvane::soak
