// The player's cannon. It turns to the last aimed point, fires net bullets that cost as many coins as its
// level, or the one missile, and steps every shot until it is dead. Timing is counted in updates; angles are
// degrees counter-clockwise from +x.
#pragma once

#include "Classes/playfield/DVNBulletObj.h"
#include "Classes/playfield/DVNMissile.h"
#include "Classes/playfield/Placed.h"
#include "engine/scene/ParticleSystem.h"

namespace dorvane {

class GameStates;
class PlayFieldHost;

enum PLAY_GUN_TYPE : int { PLAY_GUN_NORMAL = 0, PLAY_GUN_MISSILE = 1 };

inline constexpr int kGunLevels = 10;

// A net cannon's level outside 1 to 10 is taken as 1.
constexpr int validGunLevel(int level) {
    return level >= 1 && level <= kGunLevels ? level : 1;
}

// The highest level at which these coins pay for a shot.
constexpr int getGunLevelByCostMoney(int money) {
    return money;
}

class DVNPlayerGun final : public Object {
public:
    // The cannon's sprites go on the control bar, its shots and effects on the play layer.
    DVNPlayerGun(int level, PLAY_GUN_TYPE type, Point pivot, Node& controlBar, Node& playLayer);

    // Both are borrowed. Without a play scene there are no effects; without a list no net is fired.
    void setPlayScene(PlayFieldHost* playScene) { playScene_ = playScene; }
    void setBulletList(BulletList* bullets) { bullets_ = bullets; }

    void update(float dt);

    // Saves the choice and grows the new cannon in; does nothing when it is the current one.
    void ChangeGun(int level, PLAY_GUN_TYPE type);
    int level() const { return level_; }
    PLAY_GUN_TYPE type() const { return type_; }

    void AimTag(Point point);
    // Asks for one shot, at whatever was last aimed at, as soon as the cannon's pace allows.
    void ShootBullet(Point /*point*/) { shotRequested_ = true; }
    // Fires now.
    void ShootOut();

    // Shots that have ended since a net last caught something.
    int getComboMissCount() const { return comboMissCount_; }
    void setComboMissCount(int count) { comboMissCount_ = count; }

    void addNetEffect(Point position);
    void addMoveEffect(Point position, float angle);
    // The bubbles that an empty purse fires.
    void StartParticle();
    void InitParticleSys(int particles);

    float angle() const { return angle_; }
    Sprite& sprite() const { return *sprite_; }
    // Null unless one is charging, flying or exploding.
    DVNMissile* missile() const { return missile_.get(); }

private:
    bool isMissile() const { return type_ == PLAY_GUN_MISSILE; }
    Point muzzle() const;
    void mount(int level, PLAY_GUN_TYPE type);
    void mountNetCannon();
    void mountMissile();
    void tuneEffects();

    // Each of these answers false when it has used up the frame.
    bool stepBullets(float dt);
    bool stepMissile(float dt);
    bool stepGrowIn();
    void stepPacing();

    void fireMissile();
    void fireNet();

    GameStates& states_;
    Point pivot_;
    Node& playLayer_;
    PlayFieldHost* playScene_ = nullptr;
    BulletList* bullets_ = nullptr;
    Ref<DVNMissile> missile_;

    int level_ = 0;
    PLAY_GUN_TYPE type_ = PLAY_GUN_NORMAL;
    float scale_ = 0;
    float angle_ = 90;
    float targetAngle_ = 90;
    Point target_;

    bool shotRequested_ = false;
    int shotInterval_;
    int countdown_ = 0;
    int comboMissCount_ = 0;

    Placed<Sprite> spinningTorpedo_;
    Placed<Sprite> stillTorpedo_;
    Placed<Sprite> sprite_;
    Ref<SpriteFrame> normalFrame_;
    Ref<SpriteFrame> selectedFrame_;  // firing

    ParticleSettings bubbles_;
    ParticleSettings trail_;
    ParticleSettings netBurst_;
};

}  // namespace dorvane
