#pragma once

namespace kz2 {

// Tags of actions that one module runs and another finds or stops.
inline constexpr int timelineActionTag = 100000; // the editor timeline of every node made from a scene file
inline constexpr int scareShakeActionTag = 100009; // the camera shake of a scare
inline constexpr int batPathActionTag = 100012;
inline constexpr int wickSparkActionTag = 100016;
inline constexpr int fuseSequenceActionTag = 100017;
inline constexpr int backgroundTransitionActionTag = 100018;
inline constexpr int buttonColorActionTag = 343434; // a colour change of an enhanced button's look
inline constexpr int spellReturnActionTag = 7000; // the pending return from a spell on the hero
inline constexpr int sceneSwitchActionTag = 5001; // the game scene's theme or leaderboard switch
inline constexpr int menuSlideInActionTag = 1100; // the game-over menu's column coming in
inline constexpr int menuSlideOutActionTag = 1101;
inline constexpr int recolorActionTag = 1103; // a theme's recolouring of the menus and the score card

} // namespace kz2
