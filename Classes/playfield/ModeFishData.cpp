/*
 * Holds the fixed formations of the special waves and hands one out as a flat list. The table is
 * written in ranks, whose places are either listed by hand or computed by row() and column(). It
 * is built once, during static initialisation, and is not changed afterwards.
 * getSpecialModeFishesData() looks up a mode and copies rank after rank into a new vector, so the
 * order of the table is the order of the result.
 */
#include "Classes/playfield/ModeFishData.h"

#include <map>
#include <utility>

#include "Classes/playfield/FishKind.h"

namespace dorvane {
namespace {

using Places = std::vector<Point>;

// Fish of one kind and one sub-group, in the order in which they are launched.
struct Rank {
    // Tells apart the parts of a formation that go different ways: in mode 8, 0 is the cuttlefish
    // and their escort, 1 the column from above and 2 the one from below. Only modes 8 and 10 use
    // more than 0.
    std::int16_t subGroup;
    // A kind may fill several ranks. Mode 8 splits its cuttlefish into three, so that the fish
    // listed between them keep their turn.
    FISH_TYPE kind;
    // Many places lie off the screen: the files of mode 5 begin at x = -80 or -100 and reach back
    // as far as -1000.
    Places places;
};

// Evenly spaced coordinates, both ends included.
struct Run {
    // The first place made, and so the first in launch order. It may be the larger end.
    int from;
    // Reached exactly only if the distance is a whole multiple of `step`; otherwise the run stops
    // short. 0 to 100 by 30 would give 0, 30, 60 and 90.
    int to;
    // Must not be 0, because row() divides by it, and must have the sign of `to - from`, as in
    // -100 to -900 by -100.
    int step;
};

Places row(Run x, float y) {
    Places places;
    // Dividing the distance by the step counts the steps whichever way the run goes, where
    // comparing coordinates would need a test for each direction. 127 to 1009 by 63 gives 882 / 63
    // = 14, so 15 places; -100 to -900 by -100 gives -800 / -100 = 8, so 9. Equal ends give one
    // place.
    for (int i = 0; i <= (x.to - x.from) / x.step; ++i) {
        // Worked out from `from` in whole numbers each time and only then converted, so no
        // rounding error builds up along the row.
        places.push_back({static_cast<float>(x.from + i * x.step), y});
    }
    return places;
}

// Borrows the spacing from row(), so a Run follows the same rules here: 585 to 1320 by 105 makes
// 735 / 105 + 1 = 8 places.
Places column(float x, Run y) {
    // The arguments are crossed: the run of y goes in as x and the fixed x as y, so x = 273 first
    // gives (585, 273), (690, 273) and so on.
    Places places = row(y, x);
    // Turns (585, 273) into (273, 585). The loop needs the reference, since swapping a copy would
    // leave `places` unchanged.
    for (Point& place : places) std::swap(place.x, place.y);
    return places;
}

// clang-format off
const std::map<int, std::vector<Rank>> kFormations{
    // Skates between long rows of small fish.
    {2, {
        {0, FISH_NEMO,    row({.from = 127, .to = 1009, .step = 63}, 365)},
        {0, FISH_NEMO,    row({.from = 127, .to = 1009, .step = 63}, 143)},
        {0, FISH_CLOWN,   row({.from = 127, .to = 1009, .step = 63}, 340)},
        {0, FISH_CLOWN,   row({.from = 127, .to = 1009, .step = 63}, 173)},
        {0, FISH_BLUE,    row({.from = 194, .to = 654, .step = 115}, 293)},
        {0, FISH_BLUE,    {{796, 293}, {900, 293}}},
        {0, FISH_BLUE,    row({.from = 194, .to = 654, .step = 115}, 210)},
        {0, FISH_BLUE,    {{796, 210}, {900, 210}}},
        {0, FISH_LANTERN, row({.from = 225, .to = 871, .step = 323}, 412)},
        {0, FISH_LANTERN, row({.from = 225, .to = 871, .step = 323}, 99)},
        {0, FISH_SKATE,   {{135, 256}, {259, 256}, {380, 256}, {497, 256}, {612, 256}, {734, 256},
                           {856, 256}}},
    }},
    // Arrowheads behind a mermaid. One little nemo has lost its place and swims far below the rest.
    {3, {
        {0, FISH_NEMO,    {{501, 372}, {511, 351}, {525, 150}, {531, 325}, {541, 303}, {549, 278},
                           {572, 223}, {564, 201}, {550, 178}, {530, -56}, {514, 121}, {767, 369},
                           {779, 346}, {796, 321}, {795, 149}, {777, 118}, {816, 174}}},
        {0, FISH_CLOWN,   {{554, 373}, {569, 343}, {586, 313}, {604, 280}, {621, 217}, {605, 179},
                           {583, 146}, {564, 119}}},
        {0, FISH_BLUE,    {{343, 377}, {365, 348}, {386, 321}, {407, 289}, {402, 220}, {385, 191},
                           {361, 166}, {341, 135}, {610, 371}, {627, 341}, {650, 313}, {673, 283},
                           {687, 212}, {670, 184}, {644, 159}, {625, 128}}},
        {0, FISH_GOLD,    {{424, 373}, {479, 282}, {483, 212}, {432, 121}, {691, 370}, {745, 280},
                           {747, 208}, {697, 117}}},
        {0, FISH_LANTERN, {{151, 341}, {109, 256}, {153, 168}, {462, 331}, {466, 165}}},
        {0, FISH_MERMAID, {{243, 265}}},
    }},
    // A gold whale in a box of small fish.
    {4, {
        {0, FISH_NEMO,    {{55, 317}, {107, 317}, {156, 317}, {199, 317}, {251, 320}, {305, 321},
                           {353, 321}, {394, 321}, {450, 321}, {500, 322}, {549, 323}, {590, 323},
                           {642, 320}, {697, 320}, {749, 320}, {774, 298}, {760, 281}, {758, 256},
                           {774, 232}, {753, 207}, {702, 207}, {647, 212}, {590, 212}, {550, 212},
                           {500, 212}, {452, 212}, {394, 211}, {353, 210}, {305, 208}, {254, 208},
                           {198, 207}, {155, 206}, {110, 205}, {56, 205}, {131, 296}, {167, 279},
                           {167, 253}, {185, 296}, {130, 231}, {114, 253}, {114, 278}, {181, 231}}},
        {0, FISH_CLOWN,   {{118, 348}, {190, 348}, {255, 348}, {323, 348}, {451, 348}, {587, 348},
                           {382, 348}, {515, 348}, {647, 348}, {118, 182}, {190, 182}, {255, 182},
                           {323, 182}, {451, 182}, {587, 182}, {382, 182}, {515, 182}, {647, 182}}},
        {0, FISH_BLUE,    {{156, 377}, {289, 377}, {417, 377}, {546, 377}, {659, 377}, {156, 151},
                           {289, 151}, {417, 151}, {546, 151}, {659, 151}}},
        {0, FISH_GOLD_WHALE, {{351, 265}}},
        {0, FISH_SPINE,   {{60, 285}, {60, 238}, {707, 288}, {707, 240}}},
        {0, FISH_LANTERN, {{615, 266}}},
    }},
    // Four files that come from the left and circle the centre.
    {5, {
        {0, FISH_CLOWN,   row({.from = -100, .to = -900, .step = -100}, 151)},
        {0, FISH_NEMO,    row({.from = -100, .to = -950, .step = -50}, 115)},
        {0, FISH_NEMO,    row({.from = -100, .to = -1000, .step = -50}, 55)},
        {0, FISH_BLUE,    row({.from = -80, .to = -960, .step = -80}, 81)},
    }},
    // Three files that come from above and circle the centre.
    {6, {
        {0, FISH_CLOWN,   column(273, {.from = 585, .to = 1320, .step = 105})},
        {0, FISH_BLUE,    column(153, {.from = 580, .to = 1330, .step = 50})},
        {0, FISH_LANTERN, column(209, {.from = 595, .to = 1285, .step = 115})},
    }},
    // A slanting column along the diagonal.
    {7, {
        {0, FISH_CLOWN,   {{258, 224}, {289, 161}, {326, 256}, {357, 192}, {387, 283}, {418, 221},
                           {445, 309}, {476, 247}, {500, 337}, {534, 274}, {594, 303}, {563, 364},
                           {653, 330}, {622, 393}, {717, 359}, {686, 422}, {781, 390}, {740, 448}}},
        {0, FISH_BLUE,    {{239, 178}, {396, 252}, {548, 323}, {706, 394}}},
        {0, FISH_NEMO,    {{282, 264}, {343, 292}, {403, 320}, {461, 346}, {520, 374}, {578, 399},
                           {636, 427}, {694, 455}, {334, 153}, {392, 180}, {451, 207}, {512, 237},
                           {570, 263}, {627, 291}, {686, 317}, {746, 343}}},
        {0, FISH_GOLD,    {{320, 217}, {472, 288}, {624, 355}, {781, 431}}},
    }},
    // Cuttlefish with an escort, crossed by one column from above and one from below.
    {8, {
        {0, FISH_SPINE,   {{140, 315}, {210, 315}}},
        {0, FISH_CUTTLE,  {{195, 273}}},
        {0, FISH_SPINE,   {{140, 230}, {210, 230}}},
        {0, FISH_BLUE,    {{280, 315}, {350, 315}}},
        {0, FISH_CUTTLE,  {{455, 273}}},
        {0, FISH_BLUE,    {{280, 230}, {350, 230}}},
        {0, FISH_GOLD,    {{420, 315}, {420, 230}}},
        {0, FISH_CLOWN,   {{490, 315}, {490, 230}}},
        {0, FISH_CUTTLE,  {{685, 273}}},
        {0, FISH_CLOWN,   {{560, 315}, {560, 230}}},
        {0, FISH_NEMO,    {{630, 315}, {630, 230}, {700, 315}, {700, 230}}},
        {1, FISH_CLOWN,   {{310, 250}, {340, 250}, {310, 310}, {340, 310}}},
        {1, FISH_NEMO,    {{310, 370}, {340, 370}, {310, 430}, {340, 430}}},
        {1, FISH_GOLD,    {{310, 490}, {340, 490}, {310, 550}, {340, 550}}},
        {2, FISH_CLOWN,   {{660, 160}, {700, 160}, {660, 100}, {700, 100}}},
        {2, FISH_NEMO,    {{660, 40}, {700, 40}, {660, -20}, {700, -20}}},
        {2, FISH_GOLD,    {{660, -80}, {700, -80}, {660, -140}, {700, -140}}},
    }},
    // A turtle and a whale with their escort.
    {9, {
        {0, FISH_TURTLE,  {{129, 264}}},
        {0, FISH_WHALE,   {{429, 263}}},
        {0, FISH_NEMO,    {{619, 294}, {619, 264}, {619, 235}, {619, 205}}},
        {0, FISH_GOLD,    {{229, 324}, {403, 323}, {559, 321}, {229, 169}, {400, 168}, {560, 168}}},
        {0, FISH_BLUE,    {{152, 328}, {315, 326}, {480, 325}, {641, 325}, {149, 174}, {312, 172},
                           {476, 171}, {641, 170}}},
        {0, FISH_SPINE,   {{742, 317}, {744, 250}, {742, 186}}},
        {0, FISH_CLOWN,   {{100, 371}, {172, 370}, {237, 370}, {301, 371}, {371, 371}, {430, 371},
                           {496, 367}, {565, 368}, {628, 369}, {100, 123}, {172, 123}, {237, 123},
                           {301, 123}, {371, 123}, {430, 123}, {496, 123}, {565, 123}, {628, 123}}},
    }},
    // Two mermaids lead a troop upwards, through another that dives.
    {10, {
        {0, FISH_MERMAID, {{407, 165}, {407, -20}}},
        {0, FISH_GOLD,    {{509, 162}, {509, 49}, {509, -67}, {509, -190}, {509, -310}, {509, -425},
                           {294, 162}, {294, 49}, {294, -67}, {294, -190}, {294, -310}, {294, -425}}},
        {0, FISH_LANTERN, {{607, 127}, {607, 1}, {607, -125}, {197, 127}, {197, 1}, {197, -125}}},
        {0, FISH_SPINE,   {{742, 317}, {744, 250}, {742, 186}}},
        {0, FISH_CLOWN,   {{98, 109}, {98, 42}, {705, 109}, {705, 42}}},
        {1, FISH_CUTTLE,  {{347, 346}, {457, 346}}},
        {1, FISH_NEMO,    {{68, 450}, {68, 401}, {68, 352}, {738, 450}, {738, 401}, {738, 352}}},
        {1, FISH_BLUE,    {{155, 451}, {155, 385}, {155, 321}, {652, 452}, {652, 385}, {652, 319}}},
        {1, FISH_SPINE,   {{258, 457}, {258, 373}, {256, 289}, {547, 456}, {546, 373}, {547, 288}}},
    }},
    // One wave of the wheel; the launch repeats it.
    {11, {
        {0, FISH_SPINE,   {{604, -40}}},
        {0, FISH_NEMO,    {{657, -40}, {751, -40}}},
        {0, FISH_BLUE,    {{710, -40}}},
    }},
};
// clang-format on

}  // namespace

// An empty list means that the mode has no formation in the table. The list is a fresh copy that
// belongs to the caller. Do not call this while globals of other files are being initialised,
// since the table may not be built yet.
std::vector<ModeFishData> getSpecialModeFishesData(FISHES_GROUP_MODE mode) {
    std::vector<ModeFishData> rows;
    // The mode converts to the plain number used as the key, so the keys 2 to 11 must stay in step
    // with the enum. find() leaves an unknown mode out of the table, and operator[] does not exist
    // for a const map.
    const auto formation = kFormations.find(mode);
    if (formation == kFormations.end()) return rows;

    // Mode 11 gives four rows: the spine at x = 604, the nemos at 657 and 751, then the blue at
    // 710. They are ordered by rank and then by place, not by position.
    for (const Rank& rank : formation->second) {
        // The braces rely on the order in which ModeFishData takes its values: x, y, kind,
        // sub-group.
        for (const Point place : rank.places) rows.push_back({place.x, place.y, rank.kind, rank.subGroup});
    }
    return rows;
}

}  // namespace dorvane
