#pragma once

namespace kz2 {

// Tags of actions that one module runs and another finds or stops.
inline constexpr int timelineActionTag = 100000; // the editor timeline of every node made from a scene file
// The character screen's own.
inline constexpr int carouselEntryInActionTag = 100001; // an entry moving in as the screen shows
inline constexpr int carouselEntryOutActionTag = 100002;
inline constexpr int carouselFillingActionTag = 100003; // the level bar's filling
inline constexpr int carouselUnloadActionTag = 100004; // the delayed unloading of old worlds
inline constexpr int carouselZoomActionTag = 100005;
inline constexpr int carouselMaskMonsterActionTag = 100006;
inline constexpr int carouselTabsShowActionTag = 100007; // the leaderboard tabs shown or switched
inline constexpr int carouselTabsHideActionTag = 100008;
inline constexpr int carouselLockPopActionTag = 100019;
// An unlock show on the carousel's container; the project's own, above the numbers of the others.
inline constexpr int carouselUnlockActionTag = 100030;
inline constexpr int scareShakeActionTag = 100009; // the camera shake of a scare
inline constexpr int batPathActionTag = 100012;
inline constexpr int wickSparkActionTag = 100016;
inline constexpr int fuseSequenceActionTag = 100017;
inline constexpr int coalDustActionTag = 9300; // the fade of the coal dust on the miner's helmet
inline constexpr int backgroundTransitionActionTag = 100018;
inline constexpr int buttonColorActionTag = 343434; // a colour change of an enhanced button's look
inline constexpr int spellReturnActionTag = 7000; // the pending return from a spell on the hero
inline constexpr int sceneSwitchActionTag = 5001; // the game scene's theme or leaderboard switch
inline constexpr int menuSlideInActionTag = 1100; // the game-over menu's column coming in
inline constexpr int menuSlideOutActionTag = 1101;
inline constexpr int recolorActionTag = 1103; // a theme's recolouring of the menus and the score card

} // namespace kz2
