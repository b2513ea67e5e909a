#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "Effects/Effects.h"
#include "Effects/MinerCaveDarkness.h"
#include "Effects/MinerFallingRocks.h"
#include "Effects/ThemeSteps.h"
#include "Particles/ParticleSystem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace kz2 {

// The mine: a dark cave drawn once into a tall picture scrolls behind the world at half the climb,
// the hero wears a helmet and a head-lamp whose beam is what lights a run's dark, and throws a pick
// that trails coal dust; the ceiling drops bursts of rocks now and then, and platforms ring hollow
// underfoot. Some plain platforms become lanterns or carry centipedes or gold nuggets, the fuse
// platforms stand in for the exploding ones, and hats, jetpacks, shields and trampolines stay away.
// Its own key arriving while it comes in or is in sends it away.
class MinerEffects : public EffectsType<MinerEffects, "MinerEffects"> {
public:
    static constexpr const char* ThemeKey = "miner";
    static constexpr const char* CaveScene = "minerbck_0";
    static constexpr const char* CaveNode = "Node_m";
    static constexpr const char* Music = "audio-ogg/background/am_mine_loop_v3.ogg";
    static constexpr const char* CoalParticles = "res/particles/coal.plist";
    static constexpr const char* CoalParticlesName = "minerpr";
    static constexpr int CoalSystemsPerScene = 5;
    static constexpr std::int32_t BonusesOff = 1037; // hats, jetpacks, shields and trampolines
    static constexpr std::int32_t CaveHeight = 4096; // points of cave drawn at most
    static constexpr std::uint8_t FullOpacity = 255;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;
    EntityId createObject(std::uint64_t nameHash) override;

    // Draws the cave anew into its picture and puts the picture, twice, in the background's node.
    void generateBackground();
    void setBackgroundOpacity(std::uint32_t opacity);
    void addHelmet();
    void removeHelmet();
    void initCachedThemeParticles();

    ThemeState state() const { return _state; }
    EntityId helmet() const { return _helmetId; }
    eng::Node* backgroundNode() const { return _backgroundNode.get(); }
    eng::Sprite* backgroundSprite() const { return _backgroundSprite.get(); }
    eng::Sprite* secondBackgroundSprite() const { return _secondBackgroundSprite.get(); }
    std::int32_t backgroundTextureHeight() const { return _backgroundTextureHeight; }
    std::size_t cachedParticleCount() const;
    MinerFallingRocks& rocks() { return _rocks; }
    const MinerCaveDarkness& darkness() const { return _darkness; }

private:
    void enter(const Message& message);
    void leave();
    void fadeBackground(std::uint32_t to, float seconds, float hold, std::function<void()> done);
    void tintPuffs(bool miner) const;
    EntityId substituteStatic();
    void giveCaveSounds(EntityId entity) const;
    void maybeGoldNugget(EntityId platform);
    void putOnLamp() const;

    EntityId _helmetId;
    ThemeState _state = ThemeState::Idle;
    eng::RefPtr<eng::Node> _backgroundNode;
    eng::RefPtr<eng::Sprite> _backgroundSprite;
    eng::RefPtr<eng::Sprite> _secondBackgroundSprite;
    bool _centipedesBlocked = false;
    float _lightPlatformDistance = 100.0f; // points of climb before the next lantern may stand in
    float _centipedeDistance = 200.0f;
    float _nuggetDistance = 300.0f;
    std::string _suitName;
    std::uint32_t _maxBackgroundOpacity = FullOpacity;
    std::uint32_t _themeOpacity = 0;
    float _visibleHeight = 0.0f;
    std::int32_t _backgroundTextureHeight = CaveHeight;
    std::vector<std::string> _caveSounds;
    std::map<std::string, std::vector<eng::RefPtr<eng::ParticleSystem>>> _cachedParticles;
    MinerFallingRocks _rocks;
    MinerCaveDarkness _darkness;
    ThemeCallbacks _callbacks;
};

static_assert(MinerEffects::TypeId == 0x57799bddu);

// A gold nugget, a scene coin, on a platform above the screen's height; nothing on a lower one.
void createGoldNugget(EntityId platform);

} // namespace kz2
