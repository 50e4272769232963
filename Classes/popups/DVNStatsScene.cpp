/*
 * Shows the player's totals as labels on a panel. They are read and formatted once, during
 * construction, and do not follow later changes, so up-to-date numbers take a new dialog.
 */
#include "Classes/popups/DVNStatsScene.h"

#include "Classes/core/DateTime.h"
#include "Classes/core/GameApp.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

constexpr std::string_view kLargeFont = "Cambria24.fnt";
constexpr std::string_view kSmallFont = "Cambria18.fnt";

// One label in the making. It owns its text, which is formatted on the fly, while the font and the
// position key are only views and must refer to constants or literals.
struct Figure {
    std::string text;
    std::string_view font;
    Point anchor;
    std::string_view positionKey;
};

}  // namespace

DVNStatsScene::DVNStatsScene() {
    panel_ = ui::addBackdropAndPanel(*this, "stats_bg_normal", "pos_stats_screen");
    ui::addMenu(*panel_, {ui::button("btn_close", "pos_stats_screen_colse",
                                     ui::handler(this, &DVNStatsScene::btnClosePress))});
    addFigures();
}

void DVNStatsScene::addFigures() {
    const GameStates& states = GameApp::shared().states();
    // Dividing by a double keeps the fraction: 5400 seconds are 1.5 hours, where whole numbers
    // would give 1. The format below rounds to one decimal.
    const double hours = states.getTotalGameTime() / double{DateTime::kSecondsPerHour};
    const Figure figures[] = {
        {format("X%d", states.getSkateNum()), kLargeFont, ui::kCentered, "pos_states_skate_num"},
        {format("X%d", states.getWhaleNum()), kLargeFont, ui::kCentered, "pos_states_whale_num"},
        {format("X%d", states.getMermaidNum()), kLargeFont, ui::kCentered, "pos_states_mermaid_num"},
        {format("%d", states.getExperience()), kSmallFont, ui::kLeftAligned, "pos_states_experience"},
        {format("%0.1f", hours), kSmallFont, ui::kLeftAligned, "pos_states_on_time"},
        {format("%d", states.getTotalFishNum()), kSmallFont, ui::kLeftAligned, "pos_states_total_fish"},
        {format("%d", states.getTotalScore()), kSmallFont, ui::kLeftAligned, "pos_states_total_score"},
        {format("%d", states.getRichest()), kSmallFont, ui::kLeftAligned, "pos_states_richest"},
        {format("%d", states.getLevel()), kLargeFont, ui::kLeftAligned, "pos_states_level"},
    };
    for (const Figure& figure : figures) {
        // addLabel takes the position key before the anchor, the other way round from the order in
        // Figure.
        ui::addLabel(*panel_, figure.text, figure.font, figure.positionKey, figure.anchor);
    }
}

void DVNStatsScene::PopupScene() {
    ui::show(*panel_);
}

void DVNStatsScene::HideScene() {
    ui::hide(*panel_, [this] { HideSceneFinished(); });
}

void DVNStatsScene::HideSceneFinished() {
    // Does nothing if there is no opener to tell.
    if (DialogOwner* opener = openerOf(mainMenuScene, playScene)) opener->closeStatsScene();
}

void DVNStatsScene::btnClosePress(Object* /*sender*/) {
    ui::playClick();
    HideScene();
}

}  // namespace dorvane
