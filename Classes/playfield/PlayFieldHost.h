// All that the play field asks of the screen it is played on. The host owns the cannon, the fish-school
// manager, the bullet list and the pools. The field calls it only while it is being stepped, never while it
// is being destroyed, so the host may let go of these in any order.
#pragma once

#include "Classes/playfield/SeaScenery.h"

namespace dorvane {

class DVNFishesGroup;
class DVNFishMermaid;
class ParticleManager;

class PlayFieldHost {
public:
    // The first pool: the cannon's no-money bubbles and the burst that starts a clear-up.
    virtual ParticleManager& bubblePool() = 0;
    // The second: bullet trails and net bursts.
    virtual ParticleManager& shotPool() = 0;
    // The third: coin trails and level-up stars.
    virtual ParticleManager& rewardPool() = 0;

    virtual DVNFishesGroup& fishesGroup() = 0;

    virtual bool isPopupOpen() const = 0;
    // Asked again every frame for as long as the mermaid waits and no dialog is open.
    virtual void popupMermaidScene(DVNFishMermaid* mermaid) = 0;
    virtual void setGameScene(GAME_SCENE_TYPE type) = 0;
    // The missile is spent and the cannon fires nets again.
    virtual void MissileLaunched() = 0;

protected:
    ~PlayFieldHost() = default;
};

}  // namespace dorvane
