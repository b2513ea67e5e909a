#pragma once

#include "Core/EntityHandles.h"
#include "Core/EntityId.h"
#include "Files/Value.h"
#include "Math/Geometry.h"
#include "Utils/Random.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kz2 {

class Scene;

// A news picture that a card can show and the link it opens.
struct NewsPanelDesc {
    std::string ident;
    std::string picturePath;
    std::string link;
    eng::ValueMap data;
};

// What nearly every part of the game reads: declared and initialised here, written by the game flow,
// the hero's jump set-up and the managers. Zero or empty at start unless noted.
namespace Globals {

Scene* getActiveScene();
void setActiveScene(Scene* scene);
EntityId getPlayerEntityId();
void setPlayerEntityId(EntityId id);

inline float JumpOffset = 0.0f; // points per frame given by a normal bounce
inline float SpringJumpOffset = 0.0f; // points per frame given by a spring
inline float TrampolineJumpOffset = 0.0f; // points per frame given by a trampoline
inline float GravityOffset = 0.0f; // points per frame per frame
inline float ScrollingThreshold = 0.0f; // points of screen height above which the camera scrolls
inline float MainScreenUpOffset = 0.0f; // points
inline float StartScreenOffset = 0.0f; // points
inline float ScoreCoefficient = 0.0f; // score per point of height
inline float SuitTransitionTime = 0.0f; // seconds
inline float ThemeTransitionTime = 0.0f; // seconds
inline float DeviceScreenCoefficient = 0.0f;
inline float VerticalPositionMultiplier = 0.0f;
inline float HighScoreScaleCoefficient = 0.0f;

inline std::int32_t CoinsCollected = 0;
inline std::int32_t HighScore = 0;
inline std::int32_t Score = 0;
inline constexpr std::int32_t NoNextScene = -1;
inline std::int32_t NextScene = NoNextScene;
inline constexpr std::int32_t StartTutorialCount = 3;
inline std::int32_t NumStartTutorials = StartTutorialCount;
inline std::int32_t AdsEnabled = 0;
inline std::int32_t DevicePerformance = 0;
inline std::int32_t PlayerLevel = 0; // the player's level as the character records keep it

inline std::string ActiveTheme;
inline std::string ActiveCharacter;
inline std::string ActiveCharacterSuit; // the suit the hero wears; empty until one is chosen
inline std::uint32_t ActiveCreatureSuit = 0; // name hash of the spell-creature suit shown, 0 for none
inline std::vector<std::string> JumpAudioOverride; // sounds that replace the hero's jump sound
inline std::vector<std::int32_t> AudioInstances; // entity types with a loop sound playing, one a loop
inline std::vector<NewsPanelDesc> NewsPanels;

inline std::unordered_map<std::string, eng::Value> CharacterData;
inline std::unordered_map<std::string, eng::Value> PrebuiltScenes;
inline std::vector<std::string> CharacterList;

// The global property bag, read and written with the entity bag rules (Entity::readInteger ...).
inline PropertyBag _properties;

// The shared seedable source; the game scene reseeds it at the start of each game.
inline DeterministicRandomHelper Randomizer;

} // namespace Globals

// The frame's timing, written once a frame before anything else runs.
namespace CoreTime {

inline constexpr int AveragedFrames = 31;
inline constexpr float FramesPerSecond = 60.0f; // per-frame speeds are given per 1/60 s

inline float deltaTime = 0.0f; // seconds since the previous frame
inline float fpsFactor = 0.0f; // 1/60-second frames that elapsed
inline float frameFactor = 0.0f;
inline float averageDeltaTime = 0.0f;
inline float averageFpsFactor = 0.0f;
inline float averageFrameFactor = 1.0f;

// Takes the new frame's time and updates the factors and their averages.
void update(float secondsSinceLastFrame);
// Forgets the averaged frames and sets every value back to its start.
void reset();

} // namespace CoreTime

// The tilt input.
namespace CoreAccel {

inline std::array<float, 3> accelVector {};
inline double timeStamp = 0.0;
inline double accelX = 0.0; // steers the hero

} // namespace CoreAccel

// A touch of the current frame; locations in points.
struct CoreTouchEvent {
    static constexpr std::int32_t Began = 0;

    std::int32_t phase = Began;
    eng::Vec2 location;
    eng::Vec2 previousLocation;
    eng::Vec2 startLocation;
    eng::Vec2 delta;
    eng::Vec2 locationInView;
    eng::Vec2 previousLocationInView;
    eng::Vec2 startLocationInView;
};

namespace CoreTouch {
inline std::vector<CoreTouchEvent> touches;
} // namespace CoreTouch

} // namespace kz2
