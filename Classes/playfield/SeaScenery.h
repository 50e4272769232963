// The sea behind the home screen and the play screen: a background picture, a sheet of water that drifts
// from side to side and, in the first sea only, weeds, coral and places for shells.
#pragma once

#include <functional>
#include <string_view>

#include "Classes/playfield/Placed.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace dorvane {

enum GAME_SCENE_TYPE : int { GAME_SCENE_0 = 0, GAME_SCENE_1 = 1, GAME_SCENE_2 = 2 };
inline constexpr int kSeaCount = 3;

class SeaScenery {
public:
    // Shells are fish, so the screen makes and steps them; it is told where, and on which layer.
    using AddShell = std::function<void(Point position, Node& layer)>;

    // Shows nothing until setGameScene().
    explicit SeaScenery(Node& screen);

    // Loads the sea's atlas, shows the sea and unloads the previous atlas. The water keeps drifting from
    // where it is. An unknown type gives the first sea.
    void setGameScene(GAME_SCENE_TYPE type, const AddShell& addShell);

    // Holds the water and the decorations still.
    void pause() { setPaused(true); }
    void resume() { setPaused(false); }

    // Null or empty before the first sea is shown; the decoration layer also in seas that have none.
    Sprite* background() const { return background_.get(); }
    Sprite* waterLayer() const { return water_.get(); }
    Layer* decorationLayer() const { return decoration_.get(); }
    std::string_view atlasName() const { return atlas_; }

private:
    struct ObjectPositions;

    static ObjectPositions InitGameObjPosList();
    void decorate(const AddShell& addShell);
    void addPlant(std::string_view frameKey, int frames, float secondsPerFrame, Point position);
    void showSheet(Placed<Sprite>& sheet, std::string_view frameKey, int zOrder);
    void waterLayerMoveAction();
    void setPaused(bool paused);

    Node& screen_;
    Placed<Sprite> background_;
    Placed<Layer> decoration_;
    Placed<Sprite> water_;
    float waterMoveRangeX_;  // from the screen's centre to the end of the water's next swing
    std::string_view atlas_;
};

}  // namespace dorvane
