// The routes that schools swim: Bézier control points in design units, from off the screen to off the
// screen. A school draws one entry of its kind's list, so a route that is listed twice comes twice as often.
#pragma once

#include "Classes/playfield/FishKind.h"

namespace dorvane::routes {

// In and out on the same side.
inline constexpr Route kLeftLoopDown{{-100, 430}, {850, 380}, {850, 120}, {-150, 60}};
inline constexpr Route kLeftLoopUp{{-50, 60}, {850, 120}, {850, 380}, {-150, 430}};
inline constexpr Route kRightLoopDown{{900, 430}, {-50, 380}, {-50, 120}, {900, 60}};
inline constexpr Route kRightLoopUp{{900, 60}, {-50, 120}, {-50, 380}, {900, 430}};
// In and out at the top, or at the bottom.
inline constexpr Route kDipRight{{-100, 580}, {300, -40}, {500, -40}, {950, 580}};
inline constexpr Route kDipLeft{{950, 580}, {500, -40}, {300, -40}, {-100, 580}};
inline constexpr Route kHumpRight{{-100, -40}, {300, 530}, {500, 530}, {950, -40}};
inline constexpr Route kHumpLeft{{950, -40}, {500, 530}, {300, 530}, {-100, -40}};
// Down from above the centre, then off to a side.
inline constexpr Route kDiveLeft{{400, 680}, {400, 240}, {400, 240}, {-200, 240}};
inline constexpr Route kDiveRight{{400, 680}, {400, 240}, {400, 240}, {1000, 240}};
// From side to side.
inline constexpr Route kRising{{-100, 80}, {750, 580}};
inline constexpr Route kFalling{{-100, 460}, {900, 80}};
inline constexpr Route kSnakeRight{{-100, 430}, {100, 120}, {400, 360}, {1000, 0}};
inline constexpr Route kSnakeLeft{{1000, 0}, {400, 360}, {100, 120}, {-100, 430}};
inline constexpr Route kAcrossRight{{-100, 240}, {900, 240}};
inline constexpr Route kAcrossLeft{{900, 240}, {-100, 240}};
inline constexpr Route kArchRight{{-50, 80}, {200, 480}, {400, 80}, {600, 480}, {850, 80}};
inline constexpr Route kArchLeft{{850, 80}, {600, 480}, {400, 80}, {200, 480}, {-50, 80}};
// The skate is too big to start where the small fish do.
inline constexpr Route kWideLeftLoopUp{{-100, 60}, {850, 120}, {850, 380}, {-150, 430}};

inline constexpr Route kClownAndBlue[] = {
    kLeftLoopDown, kLeftLoopUp, kRightLoopDown, kRightLoopUp, kDipRight,     kDipLeft,
    kHumpRight,    kHumpLeft,   kDiveLeft,      kDiveRight,   kRising,       kFalling,
    kSnakeRight,   kSnakeLeft,  kAcrossRight,   kAcrossLeft,  kLeftLoopDown,
};

inline constexpr Route kNemo[] = {
    kLeftLoopDown, kLeftLoopUp, kRightLoopDown, kRightLoopUp, kDipRight,     kDipLeft,
    kHumpRight,    kHumpLeft,   kDiveLeft,      kDiveRight,   kRising,       kFalling,
    kSnakeRight,   kSnakeLeft,  kArchRight,     kArchLeft,    kLeftLoopDown,
};

inline constexpr Route kSkate[] = {
    kLeftLoopDown, kWideLeftLoopUp, kRightLoopDown, kRightLoopUp, kDipRight, kDipLeft,      kHumpRight,
    kHumpLeft,     kDiveLeft,       kDiveRight,     kRising,      kFalling,  kLeftLoopDown,
};

inline constexpr Route kGold[] = {
    {{-150, 180}, {200, 480}, {400, 480}, {600, 480}, {950, 430}},
    {{0, 580}, {200, 360}, {600, 120}, {600, 120}, {950, 80}},
    {{950, 460}, {-150, 80}},
    {{-150, 80}, {950, 460}},
    {{-150, 240}, {950, 240}},
    {{950, 240}, {-150, 240}},
    {{-150, 180}, {200, 480}, {400, 480}, {600, 480}, {950, 430}},
};

inline constexpr Route kSpine[] = {
    {{-100, 430}, {850, 380}},
    {{-50, 240}, {850, 120}},
    {{900, 430}, {-50, 380}},
    {{900, 240}, {-50, 120}},
    {{-100, 580}, {300, -40}},
    kAcrossRight,
    kAcrossLeft,
    {{-100, 430}, {850, 380}},
};

inline constexpr Route kTurtle[] = {
    {{-170, 480}, {600, 240}, {-170, 0}},
    {{-170, 20}, {600, 240}, {-170, 480}},
    {{1000, 380}, {200, 240}, {1000, 160}},
    {{1000, 80}, {200, 240}, {1000, 380}},
    {{1000, 380}, {200, 240}, {1000, 80}},
    {{1000, 80}, {200, 240}, {1000, 380}},
    {{-170, 160}, {150, 280}, {500, 200}, {900, 650}},
    {{1000, 650}, {500, 200}, {150, 280}, {-170, 160}},
    {{-170, 160}, {150, 280}, {500, 200}, {900, 650}},
    {{1000, 650}, {500, 200}, {150, 280}, {-170, 160}},
    kAcrossRight,
    {{1000, 240}, {-100, 240}},
    kAcrossRight,
    kAcrossLeft,
    kAcrossRight,
    kAcrossLeft,
    {{-170, 480}, {600, 240}, {-170, 0}},
};

inline constexpr Route kLantern[] = {
    {{-100, 180}, {900, 180}}, {{900, 460}, {-100, 180}}, kSnakeRight, kSnakeLeft, {{-100, 180}, {900, 180}},
};

inline constexpr Route kCuttle[] = {
    {{-150, 430}, {1050, 240}},
    {{1050, 430}, {-150, 240}},
    {{-150, 240}, {1050, 240}},
    {{-150, 430}, {1050, 240}},
};

inline constexpr Route kWhale[] = {
    {{1200, 260}, {-400, 260}},
    {{-400, 280}, {1200, 240}},
    {{1200, 260}, {-400, 260}},
};

inline constexpr Route kMermaid[] = {
    {{-300, 160}, {1100, 280}},
    {{1100, 330}, {-300, 130}},
    {{1100, 130}, {-300, 330}},
};

// Shells lie still, but every kind can answer a path.
inline constexpr Route kShell[] = {
    {{-100, 80}, {900, 80}},
    {{900, 460}, {-100, 80}},
    {{-100, 80}, {900, 80}},
};

}  // namespace dorvane::routes
