// What is drawn over what: the higher number is nearer to the player.
#pragma once

namespace dorvane::ZOrder {

// On a screen's own layer.
inline constexpr int Background = 1;
inline constexpr int Decoration = 5;
inline constexpr int Water = 6;
inline constexpr int Shell = 20;
inline constexpr int FishLow = 100;  // fish and their shadows, by kind
inline constexpr int FishHigh = 200;
inline constexpr int BulletTrail = 5000;
inline constexpr int Bullet = 5001;
inline constexpr int NetBurst = 5002;
inline constexpr int Bubbles = 5100;
inline constexpr int Coin = 6000;  // with its trail, and a level-up's stars
inline constexpr int Score = 6001;
inline constexpr int LevelUpBanner = 7000;
inline constexpr int ControlBox = 9000;  // and the top box
inline constexpr int HomePanel = 9000;
inline constexpr int Missile = 9004;
inline constexpr int Dialog = 9900;
inline constexpr int Banner = 9999;

// On the control box.
inline constexpr int Torpedo = 8900;
inline constexpr int Cannon = 9003;

}  // namespace dorvane::ZOrder
