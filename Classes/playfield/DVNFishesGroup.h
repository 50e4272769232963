// The fish-school manager: it owns every fish in the sea and the coins and labels of every payout.
//
// GameLogic(), once a second, runs the sea's cycle: random schools, a clear-up, a formation, another
// clear-up. The cycle lives in GameStates, so the next game goes on where this one stops. update(), once a
// frame, moves everything, tests the shots against the fish and pays for what was caught.
#pragma once

#include <cstdint>
#include <vector>

#include "Classes/core/GameStates.h"
#include "Classes/playfield/DVNCoinObj.h"
#include "Classes/playfield/DVNFishObj.h"
#include "Classes/playfield/DVNMissile.h"
#include "Classes/playfield/DVNScoreObj.h"
#include "Classes/playfield/LevelUpBanner.h"
#include "Classes/playfield/ModeFishData.h"
#include "Classes/playfield/School.h"
#include "engine/scene/ParticleSystem.h"

namespace dorvane {

class Config;
class DVNPlayerGun;
class PlayFieldHost;

class DVNFishesGroup final : public Object, public Debtor {
public:
    // The number that the next school's fish will share.
    static inline int curGroupNoNum = 0;

    DVNFishesGroup();

    // All four are borrowed. Only AddShell() works before the play layer and the bullet list are set; the
    // play scene and the cannon may stay unset.
    void setPlayLayer(Node* layer) { playLayer_ = layer; }
    void setBulletList(BulletList* bullets) { bullets_ = bullets; }
    void setPlayScene(PlayFieldHost* playScene) { playScene_ = playScene; }
    void setGun(DVNPlayerGun* gun) { gun_ = gun; }
    // The cannon sets and clears it.
    void setMissile(Ref<DVNMissile> missile) { missile_ = std::move(missile); }

    // Everything else stands still as soon as it is no longer stepped; the missile runs actions of its own.
    void PauseGame();
    void ResumeGame();
    // For when the atlases are reloaded: new fish and coins look their pictures up again.
    static void ReloadFishesTexture();

    const FishList& fishes() const { return fishes_; }
    const std::vector<Ref<DVNCoinObj>>& coins() const { return coins_; }
    const std::vector<Ref<DVNScoreObj>>& scoreLabels() const { return scoreLabels_; }
    const LevelUpBanner& levelUpBanner() const { return banner_; }

    // Spawning: DVNFishesGroupSpawning.cpp.
    void GameLogic() { AddFishes(*playLayer_); }
    void AddFishes(Node& layer);
    void ChangeGroupMode(FISHES_GROUP_MODE mode);
    void AddShell(Point point, Node& layer);
    // A weighted draw among the kinds from 1 to `kinds`, at most 11.
    static int getFishTypeByRandom(int kinds);
    static FishCreateInfo getFishCreateInfo(int kind);
    static Ref<DVNFishObj> CreateFishByType(int kind, Node& layer);

    // Formations: DVNFishesGroupFormations.cpp. The first puts a sub-group on one shared path, the second
    // gives each of its fish an ellipse.
    void AddSpecialModeFish(FISHES_GROUP_MODE mode, const Ref<DVNMoves>& path, float speed,
                            std::int16_t subGroup, Node& layer);
    void AddSpecialModeFishE(FISHES_GROUP_MODE mode, float speed, std::int16_t loops, std::int16_t subGroup,
                             Node& layer);
    // Takes a fish into the sea and answers it.
    DVNFishObj& addFish(int kind, int groupNo, Node& layer);

    // Hits and catches: DVNFishesGroupCatches.cpp.
    void update(float dt);
    // Opens the shot's net and rolls for every fish under it.
    void BulletExplode(DVNBulletObj* shot);

    // Rewards: DVNFishesGroupRewards.cpp.
    // Pays coins that come from no fish.
    void getRewardMoney(int money);
    // Pays at once, without the show, all that the catches under way will pay: every fish that is caught and
    // not yet paid, a mermaid held for her answer as that answer has it so far, and a missile's blast as if
    // it ended now. For a save, which puts the state back after it, so that play goes on and pays them
    // itself in their time; and for when play on this sea is over, after which nothing steps the fish or the
    // missile.
    void settleUp() override;
    // Shows a payout without making one.
    void AddCoinsAnimat(int money, Point point);
    void PlayLevelUpAnimat();

private:
    void InitCoinsParticle();
    void InitBubbleParticle();
    void InitLevelUpParticle();

    void stepNormalMode(Node& layer);
    void stepClearUp();
    void startClearUp();
    void advanceSea();
    void launchFormation(FISHES_GROUP_MODE mode, Node& layer);
    void launchCircles(FISHES_GROUP_MODE mode, Node& layer);

    // A dead fish, or a mermaid handed to her dialog, uses up the frame; the answer is then false.
    bool stepFishes(float dt);
    bool offerMermaid(DVNFishObj& fish);
    void testShots(const DVNFishObj& fish);
    void testBlast(DVNFishObj& fish);

    void payFor(const DVNFishObj& fish);
    void credit(const DVNFishObj& fish);
    // For a fish that is taken out of the sea before it is dead.
    void payIfOwed(DVNFishObj& fish);
    void stepBanner();
    void dropBonusNet();
    void burstStars();

    const Config& config_;
    GameStates& states_;

    FishList fishes_;
    std::vector<Ref<DVNCoinObj>> coins_;
    std::vector<Ref<DVNScoreObj>> scoreLabels_;
    Ref<DVNMissile> missile_;
    LevelUpBanner banner_;

    Node* playLayer_ = nullptr;
    BulletList* bullets_ = nullptr;
    PlayFieldHost* playScene_ = nullptr;
    DVNPlayerGun* gun_ = nullptr;
    Point screenCentre_;

    int spawnTick_ = 0;      // spawning steps since the last school, or since the clear-up began
    int spawnInterval_ = 0;  // what the tick must reach before the next school
    int schoolCount_ = 0;    // since the mode last changed
    int netStreak_ = 0;      // good nets in a row

    ParticleSettings goldTrail_;
    ParticleSettings silverTrail_;
    ParticleSettings bubbleBurst_;
    ParticleSettings levelUpStars_;
};

}  // namespace dorvane
