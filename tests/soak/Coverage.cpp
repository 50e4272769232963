/*
 * Turns the state of the running game into indices and counts each time an index newly appears.
 * The constructor fills the name lists and sizes the counts to match; look() must then number
 * things in the order in which the names were added, since print() and missing() pair the two by
 * position.
 */
#include "tests/soak/Coverage.h"

#include <cstdio>
#include <utility>

#include "tests/soak/Dialogs.h"
#include "tests/soak/WatchedGame.h"

namespace dorvane::soak {

Coverage::Coverage() {
    for (const Dialog& dialog : allDialogs()) dialogs_.names.emplace_back(dialog.name);
    for (int mode = GROUP_MODE_FIRST_FORMATION; mode <= GROUP_MODE_LAST_FORMATION; ++mode) {
        formations_.names.push_back(std::to_string(mode));
    }
    for (int sea = 0; sea < kSeaCount; ++sea) seas_.names.push_back(std::to_string(sea));
    for (int level = 1; level <= kGunLevels; ++level) cannons_.names.push_back(std::to_string(level));
    for (Tally* tally : {&dialogs_, &formations_, &seas_, &cannons_})
        tally->counts.resize(tally->names.size());
}

void Coverage::Tally::see(int index) {
    // The new index is stored before it is compared, so the looks 4, 4, none, 4 count 4 twice. An
    // index without a name makes at() throw.
    if (std::exchange(current, index) != index && index != kNone) ++counts.at(index);
}

void Coverage::look() {
    const Dialog* dialog = dialogInFront();
    // Works because dialogInFront() points into the very array that allDialogs() spans.
    dialogs_.see(dialog ? static_cast<int>(dialog - allDialogs().data()) : Tally::kNone);
    const DVNPlayScene* scene = WatchedGame::playScene();
    // Away from play the other three tallies keep their current index, so coming back to the same
    // sea adds nothing.
    if (!scene) return;

    const GameStates& states = WatchedGame::states();
    formations_.see(WatchedGame::isFormationDue() ? states.getGameMode() - GROUP_MODE_FIRST_FORMATION
                                                  : Tally::kNone);
    seas_.see(states.getGameScene());
    const DVNPlayerGun& gun = scene->gun();
    // Level 1 is index 0. Another type of gun counts as none, so returning from it to the same
    // level counts again.
    cannons_.see(gun.type() == PLAY_GUN_NORMAL ? gun.level() - 1 : Tally::kNone);
}

void Coverage::print(std::FILE* out) const {
    for (const Tally* tally : {&dialogs_, &formations_, &seas_, &cannons_}) {
        std::fprintf(out, "%ss (times reached):", tally->kind.c_str());
        for (std::size_t index = 0; index < tally->names.size(); ++index) {
            std::fprintf(out, "%s %s (%d)", index > 0 ? "," : "", tally->names[index].c_str(),
                         tally->counts[index]);
        }
        std::fputc('\n', out);
    }
}

std::string Coverage::missing() const {
    std::string list;
    for (const Tally* tally : {&dialogs_, &formations_, &seas_, &cannons_}) {
        for (std::size_t index = 0; index < tally->names.size(); ++index) {
            if (tally->counts[index] > 0) continue;
            list += (list.empty() ? "" : ", ") + tally->kind + " " + tally->names[index];
        }
    }
    return list;
}

}  // namespace dorvane::soak
