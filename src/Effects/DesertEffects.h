#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "Effects/DesertSandstorm.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace kz2 {

// The desert: sand hills drawn once behind the world, with a blurred copy that shows while the camera
// races; in a run a sandstorm passes in front of the world now and then. Every plain platform is sand
// that gives way after one bounce, the fuse platforms stand in for the exploding ones and need two
// shots, the other platforms wear sand tops and land softly, springs lean, and the hero throws seeds
// with the caveman's sounds over the desert wind. It answers to the base theme id, and its own key
// while it comes in or is in changes nothing.
class DesertEffects : public Effects {
public:
    static constexpr const char* ThemeKey = "desert";
    static constexpr const char* SandHills = "res/background/sandhills.png";
    static constexpr const char* Music = "audio-ogg/background/am_desert_loop.ogg";
    static constexpr const char* SandyTopFormat = "platforms/sandy-top-{}.png";
    static constexpr int SandyTopCount = 3;
    static constexpr int FuseShots = 2; // shots that set a desert fuse off
    static constexpr float SceneGemChance = 6.5f; // percent of bare moving and sand platforms
    static constexpr float SceneGemGap = 50.0f; // points above a screen's height between two coins
    static constexpr std::uint8_t FullOpacity = 255;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;
    EntityId createObject(std::uint64_t nameHash) override;

    // Draws the sand hills into a picture of the visible size and, during a run, its blurred copy.
    void generateBackground();
    // A scene coin on a bare platform now and then, kept a screen apart.
    void createSceneGem(EntityId platform);

    ThemeState state() const { return _state; }
    std::uint32_t themeOpacity() const { return _themeOpacity; }
    eng::Node* backgroundNode() const { return _backgroundNode.get(); }
    eng::Sprite* backgroundSprite() const { return _backgroundSprite.get(); }
    eng::Sprite* blurredBackgroundSprite() const { return _blurredBackgroundSprite.get(); }
    float sceneGemDistance() const { return _sceneGemDistance; }
    DesertSandstorm& sandstorm() { return _sandstorm; }

private:
    void enter(float seconds);
    void leave();
    void fadeTo(std::uint32_t to, float seconds, std::function<void()> done);
    void setThemeOpacity(std::uint32_t opacity);
    void restylePlatform(EntityId platform, std::int32_t type);
    void restyleOther(EntityId entity, std::int32_t type) const;
    void addSandBlock(EntityId platform) const;

    ThemeState _state = ThemeState::Idle;
    eng::RefPtr<eng::Node> _backgroundNode;
    eng::RefPtr<eng::Sprite> _backgroundSprite;
    eng::RefPtr<eng::Sprite> _blurredBackgroundSprite;
    std::uint32_t _themeOpacity = 0;
    float _blurOpacityFactor = 0.5f; // the blurred copy's opacity per point of climb in a frame
    std::int32_t _sandHillsOpacity = 70;
    float _sceneGemDistance = 300.0f; // points still to climb before the next scene coin may come
    std::vector<std::string> _brokenPlatformSounds;
    std::vector<std::string> _sandPlatformSounds;
    DesertSandstorm _sandstorm;
    ThemeCallbacks _callbacks;
};

static_assert(DesertEffects::TypeId == Effects::TypeId);

// A sand top for a platform's sprite, in one of its looks at random; null when the frame is missing.
eng::Sprite* createSandyTop();

} // namespace kz2
