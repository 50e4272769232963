// How each formation moves. Which fish it is made of is in ModeFishData.cpp.
#include "Classes/playfield/DVNFishesGroup.h"

namespace dorvane {
namespace {

// A sub-group that crosses the screen as one picture.
struct Parade {
    int mode;
    std::int16_t subGroup;
    Route route;
    float speed;
};

// 600 units in the direction (5, 3), which is that of the screen's diagonal.
constexpr Point kDiagonal{514.4957F, 308.69748F};

// Rows of one mode start together: mode 8 sends sub-group 0 to the left while 1 goes down and 2
// goes up. Path time runs on to 1.2, so a straight route from x = 800 to -1200 ends at -1600.
constexpr Parade kParades[] = {
    {2, 0, {{800, 0}, {-1200, 0}}, 30},      {3, 0, {{800, 0}, {-800, 0}}, 30},
    {4, 0, {{800, 0}, {-1200, 0}}, 30},      {7, 0, {kDiagonal, kDiagonal * -1}, 40},
    {8, 0, {{800, 0}, {-1200, 0}}, 40},      {8, 1, {{-100, 480}, {-100, -480}}, 60},
    {8, 2, {{-100, -480}, {-100, 480}}, 60}, {9, 0, {{800, 0}, {-1200, 0}}, 30},
    {10, 0, {{0, -500}, {0, 1600}}, 40},     {10, 1, {{0, 500}, {0, -1600}}, 40},
};

// Fish that file in, circle the screen's centre and file out.
struct Carousel {
    int mode;
    float speed;
    std::int16_t loops;
};

// Five loops give each path a life of 5 * 6.28 + 30 = 61.4.
constexpr Carousel kCarousels[] = {{5, 720, 5}, {6, 820, 5}};

// Wave after wave of fish on circles about the cannon.
constexpr int kWheelMode = 11;
constexpr Point kWheelCentre{400, 80};
// The last wave waits 29 * 0.25 = 7.25, longer than the 6.28 of a whole turn, so the first wave's
// path is over before the last sets out.
constexpr int kWheelWaves = 30;
constexpr float kWheelWaveGap = 0.25F;  // path time
constexpr float kWheelSpeed = 500;

// Filters a copy and keeps the table's order. A sub-group without rows gives an empty list, and
// the callers then add no fish.
std::vector<ModeFishData> rowsOf(FISHES_GROUP_MODE mode, std::int16_t subGroup) {
    std::vector<ModeFishData> rows = getSpecialModeFishesData(mode);
    std::erase_if(rows, [subGroup](const ModeFishData& row) { return row.subGroup != subGroup; });
    return rows;
}

}  // namespace

// Walks both tables to the end, since a mode may have several rows. A mode found in neither, and
// not the wheel's, launches nothing.
void DVNFishesGroup::launchFormation(FISHES_GROUP_MODE mode, Node& layer) {
    for (const Parade& parade : kParades) {
        if (parade.mode != mode) continue;
        AddSpecialModeFish(mode, make<DVNBezierMoves>(parade.route.points()), parade.speed, parade.subGroup,
                           layer);
    }
    for (const Carousel& carousel : kCarousels) {
        if (carousel.mode == mode) AddSpecialModeFishE(mode, carousel.speed, carousel.loops, 0, layer);
    }
    if (mode == kWheelMode) launchCircles(mode, layer);
}

void DVNFishesGroup::AddSpecialModeFish(FISHES_GROUP_MODE mode, const Ref<DVNMoves>& path, float speed,
                                        std::int16_t subGroup, Node& layer) {
    // One number for each call, so the three sub-groups of mode 8 are three groups.
    const int groupNo = curGroupNoNum++;
    for (const ModeFishData& row : rowsOf(mode, subGroup)) {
        addFish(row.kind, groupNo, layer).swimAlong(path, speed, {row.x, row.y});
    }
}

void DVNFishesGroup::AddSpecialModeFishE(FISHES_GROUP_MODE mode, float speed, std::int16_t loops,
                                         std::int16_t subGroup, Node& layer) {
    const int groupNo = curGroupNoNum++;
    for (const ModeFishData& row : rowsOf(mode, subGroup)) {
        // Here the row's point is where the fish starts, not its place beside a shared path. The
        // path keeps its own position and phase, so sharing it would move it several times a
        // frame.
        const auto path = make<DVNElipseMoves>(screenCentre_, Point{row.x, row.y}, loops);
        addFish(row.kind, groupNo, layer).swimAlong(path, speed);
    }
}

void DVNFishesGroup::launchCircles(FISHES_GROUP_MODE mode, Node& layer) {
    const std::vector<ModeFishData> rows = rowsOf(mode, 0);
    const int groupNo = curGroupNoNum++;
    for (int wave = 0; wave < kWheelWaves; ++wave) {
        const float delay = static_cast<float>(wave) * kWheelWaveGap;
        for (const ModeFishData& row : rows) {
            // The row's point gives only the radius: (400, 380) lies 300 from the centre, and its
            // fish starts at the bottom of that circle, (400, -220).
            const auto path = make<DVNCircleMoves>(kWheelCentre, Point{row.x, row.y});
            addFish(row.kind, groupNo, layer).swimAlong(path, kWheelSpeed, {}, delay);
        }
    }
}

}  // namespace dorvane
