#pragma once

#include "Core/FixedVector.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Effects/EffectsSystem.h"
#include "EngineExt/OverlayLighting.h"
#include "Game/AIProxySystem.h"
#include "Game/CachedSceneParticles.h"
#include "Game/DampedCamera.h"
#include "Game/GameSceneLayers.h"
#include "Game/GameSceneRunEnd.h"
#include "Game/GameSceneScroll.h"
#include "Game/GameSceneSwitches.h"
#include "Game/GoalCounter.h"
#include "Game/NearbyLoops.h"
#include "Game/SpawnQueue.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/EntityFactoryInterface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Node;
} // namespace eng

namespace kz2 {

class SceneController;

// The scene of the game itself: a run (Gameplay) and the worlds around the menus (the other modes).
// It owns the layers, the physics world, the camera and the fall into the menu, and runs every frame
// in one fixed order: delayed messages, one spawn request or generated object, entity bookkeeping,
// behaviours, physics and collisions, camera with scrolling and score, scroll shift and off-screen
// removal. Components reach it through messages, never through this class.
class GameScene : public Scene, public EntityFactoryInterface {
public:
    static constexpr std::size_t InPlaceDelayedMessages = 16;
    static constexpr std::size_t ReservedCollisionEvents = 50;

    GameScene();
    ~GameScene() override;
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    void handleMessage(Message& message) override;
    void removeEntityFromScene(EntityId id) override;
    void update() override;
    void load() override;
    void unload() override;
    bool isLoaded() override { return _loaded; }
    // The active theme's substitutes, which the world generator asks for before the registry.
    EntityId createObject(std::uint64_t nameHash) override;
    EntityId applyBonusObject(std::uint64_t bonusType, EntityId host) override;

    // Before load().
    void setSetupState(GameSceneMode mode) { _sceneMode = mode; }
    GameSceneMode getSceneMode() const { return _sceneMode; }
    // The run's end and the switches move the loaded scene between its modes.
    void setSceneMode(GameSceneMode mode) { _sceneMode = mode; }

    // Makes the oldest spawn request; true when there was one.
    bool requestProcessPendingEntity();
    bool requiresMorePlatforms() const;
    void evaluateCollisions();
    // Puts the entity's node into the layer that its "layer" property names.
    void addNodeToLayer(EntityId id) { _layers.addEntityNode(id); }
    // Takes the entity's children out of its node into the scene's layers.
    void rebaseChildren(EntityId id) { _layers.rebaseChildren(id, _sceneMode == GameSceneMode::Gameplay); }

    void gameDidFinish() { _runEnd.gameDidFinish(); }
    void postGameFinishProcedure() { _runEnd.postGameFinishProcedure(); }
    bool isAdAppointed() const { return _runEnd.isAdAppointed(); }
    // Clears the world for the game-over or leaderboard world; true when it faded anything in GameOver.
    bool eraseSceneAnimated() { return _switches.eraseAnimated(); }
    void switchThemeInEntities(const std::string& previousName, const std::string& newName)
    {
        _switches.switchTheme(previousName, newName);
    }
    void switchToLeaderboardInEntities() { _switches.switchToLeaderboard(); }
    // The particle systems that components borrow through `Msg_Get_Cached_Particles`.
    void initCachedSceneParticles() { _cachedParticles.build(); }
    // The monsters' and UFOs' nearby loops, which belong to play alone.
    void stopGameplaySpecificSounds() { _nearbyLoops.fadeOutAll(getSceneNode()); }

    EntityId getPlayerId() const { return _playerId; }
    ComponentId backgroundScrollerId() const { return _backgroundScrollerId; }
    float getScore() const { return _scroll.score(); }
    float getScrolled() const { return _scroll.scrolled(); }
    // Null for an index the scene does not know.
    eng::Node* getLayerNode(SceneLayerIndex index) const { return _layers.node(index); }
    const std::vector<PendingEntity>& pendingSpawnRequests() const { return _spawnQueue.pending(); }
    DampedCameraBehaviorController& cameraController() { return _cameraController; }
    SceneController& controller() { return *_controller; }
    ClassicWorldGenerator& worldGenerator() { return _worldGenerator; }
    EffectsSystem& effectsSystem() { return _effectsSystem; }

private:
    void loadEntireScene();
    void fillWorldForMode();
    void fillMenuWorld();
    void fillRunWorld();
    void runDelayedMessages();
    void handleSceneMessage(Message& message);
    bool handleEntityMessage(Message& message);
    bool handleSwitchMessage(Message& message);
    bool handleRunMessage(Message& message);
    void handleQuery(Message& message);
    void themeSwitchRequested(const MsgSceneThemeSwitch& names);

    CollisionSystem _collisionSystem;
    EntityId _playerId;
    ComponentId _backgroundScrollerId;
    GameSceneLayers _layers;
    VisibilitySystem _visibilitySystem;
    std::vector<CollisionEvent> _collisionEvents;
    ClassicWorldGenerator _worldGenerator;
    EffectsSystem _effectsSystem;
    AIProxySystem _aiProxySystem;
    OverlayLightingSystem _overlayLightingSystem;
    DampedCameraBehaviorController _cameraController;
    GameSceneScroll _scroll {*this};
    GameSceneSwitches _switches {*this};
    GameSceneRunEnd _runEnd {*this};
    NearbyLoops _nearbyLoops;
    GoalCounter _goalCounter;
    bool _loaded = false;
    GameSceneMode _sceneMode = GameSceneMode::Gameplay;
    fixed_vector<MsgDelayed, InPlaceDelayedMessages> _delayedMessages;
    CachedSceneParticles _cachedParticles;
    SpawnQueue _spawnQueue;
    std::unique_ptr<SceneController> _controller;
};

} // namespace kz2
