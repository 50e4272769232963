// The engine alone: a 100 x 60 screen, an empty scene on the stage and a few tiny assets made on the spot.
//
//   quarters.png  20 x 20 units: red | green above blue | white
//   A.plist       "quarters" (all of it) and "trimmed" (its red quarter, at the top right of a 20 x 20 frame)
//   B.plist       "quarters" (only its white quarter) and "other"
//   blocks.fnt    'r' and 'g' are red and green squares of 10 units; a space is as wide
#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace engine {

inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kGreen{0, 255, 0};
inline constexpr Color kBlue{0, 0, 255};

void PrintTo(const Color& color, std::ostream* out);
void PrintTo(const Point& point, std::ostream* out);

class EngineTest : public testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    void step(int count = 1);
    void tap(Point location);

    std::string path(const std::string& name) const { return directory_ / name; }
    void write(const std::string& name, const std::string& content) const;
    void writePng(const std::string& name, int width, const std::vector<Color>& pixels) const;

    // The error lines logged so far; any that are not taken fail the test.
    std::vector<std::string> takeErrors() { return std::exchange(errors_, {}); }

    Director& director = Director::get();
    Ref<Layer> scene;

private:
    void writeAssets() const;

    std::filesystem::path directory_;
    std::vector<std::string> errors_;
};

}  // namespace engine
