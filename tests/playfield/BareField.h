// The play field on a screen that has nothing else: it owns and steps what the play scene does, and writes
// down what the field asks of it. The game must have been launched. The field benchmark uses it too.
#pragma once

#include <vector>

#include "Classes/core/ParticleManager.h"
#include "Classes/playfield/DVNFishesGroup.h"
#include "Classes/playfield/DVNNormalBullet.h"
#include "Classes/playfield/DVNPlayerGun.h"
#include "Classes/playfield/FishKinds.h"
#include "Classes/playfield/PlayFieldHost.h"
#include "engine/scene/Layer.h"

namespace dorvane::test {

class BareField final : public Layer, public PlayFieldHost {
public:
    static constexpr Point kPivot{400, 20};

    // Call it before building a field, because the gun's sprite already has its frame when the
    // gun's constructor returns.
    static void loadAtlases() {
        for (const char* atlas : {"PlayPage.plist", "Fishs.plist", "PlayBg0.plist"}) {
            SpriteFrameCache::get().addAtlas(atlas);
        }
    }

    BareField() {
        gun.setPlayScene(this);
        gun.setBulletList(&bullets);
        sea.setPlayLayer(this);
        sea.setBulletList(&bullets);
        sea.setPlayScene(this);
        sea.setGun(&gun);
    }

    // The gun moves before the sea, so a shot it adds to the shared list is there when the sea is
    // updated in the same step. A test can also call this directly to take exactly one step.
    void update(float dt = kStepSeconds) {
        for (ParticleManager* pool : {&bubbles, &sparks, &stars}) pool->update(dt);
        gun.update(dt);
        sea.update(dt);
    }

    // Puts a shot straight into the list, past the gun's pace and its charge in coins. The list
    // owns it, so the reference is good until the shot is removed.
    DVNNormalBullet& addShot(int level, Point from, Point direction) {
        const auto shot = make<DVNNormalBullet>(level, from, *this);
        shot->setGun(&gun);
        shot->ShootBullet(direction);
        bullets.push_back(shot);
        return *shot;
    }

    void launchFormation(int mode) {
        sea.ChangeGroupMode(static_cast<FISHES_GROUP_MODE>(mode));
        sea.GameLogic();
    }

    ParticleManager& bubblePool() override { return bubbles; }
    ParticleManager& shotPool() override { return sparks; }
    ParticleManager& rewardPool() override { return stars; }
    DVNFishesGroup& fishesGroup() override { return sea; }
    bool isPopupOpen() const override { return popupOpen; }
    // She is merely written down, so the test decides whether she is sold or set free. The
    // pointers do not own her.
    void popupMermaidScene(DVNFishMermaid* mermaid) override { offeredMermaids.push_back(mermaid); }
    void MissileLaunched() override { ++missilesSpent; }
    void setGameScene(GAME_SCENE_TYPE type) override {
        scenery.setGameScene(type, [this](Point position, Node& layer) { sea.AddShell(position, layer); });
    }

    // The pools and the list stand before the sea and the gun, so they are built earlier and
    // destroyed later than the members that work with them.
    ParticleManager bubbles{5};
    ParticleManager sparks{50};
    ParticleManager stars{50};
    BulletList bullets;
    DVNFishesGroup sea;
    DVNPlayerGun gun{1, PLAY_GUN_NORMAL, kPivot, *this, *this};
    SeaScenery scenery{*this};

    bool popupOpen = false;
    std::vector<DVNFishMermaid*> offeredMermaids;
    int missilesSpent = 0;

private:
    void onEnter() override {
        // The timer starts once the field is on the screen; until then it moves only through calls
        // to update().
        frameTimer_.start(this, kStepSeconds, [this](float dt) { update(dt); });
    }

    Timer frameTimer_;
};

}  // namespace dorvane::test
