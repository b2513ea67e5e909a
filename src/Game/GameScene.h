#pragma once

#include "Base/Ref.h"
#include "Core/FixedVector.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Scene.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Effects/EffectsSystem.h"
#include "EngineExt/OverlayLighting.h"
#include "Game/AIProxySystem.h"
#include "Game/DampedCamera.h"
#include "Game/FallToMenu.h"
#include "Game/GameSceneMode.h"
#include "Game/SceneMessages.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/EntityFactoryInterface.h"
#include "Platform/AudioManager.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Camera;
class FiniteTimeAction;
class Node;
class ParticleSystem;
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

    // Makes the oldest spawn request; true when there was one.
    bool requestProcessPendingEntity();
    bool requiresMorePlatforms() const;
    void evaluateCollisions();
    // Puts the entity's node into the layer that its "layer" property names.
    void addNodeToLayer(EntityId id);
    // Takes the entity's children out of its node into the scene's layers.
    void rebaseChildren(EntityId id);

    void gameDidFinish();
    void postGameFinishProcedure();
    bool isAdAppointed() const;
    // Clears the world for the game-over or leaderboard world; true when it faded anything in GameOver.
    bool eraseSceneAnimated();
    void switchThemeInEntities(const std::string& previousName, const std::string& newName);
    void switchToLeaderboardInEntities();
    // The particle systems that components borrow through `Msg_Get_Cached_Particles`.
    void initCachedSceneParticles();

    EntityId getPlayerId() const { return _playerId; }
    float getScore() const { return _score; }
    float getScrolled() const { return _scrolled; }
    // Null for an index the scene does not know.
    eng::Node* getLayerNode(SceneLayerIndex index) const;
    const std::vector<SpawnRequest>& pendingSpawnRequests() const { return _spawnRequests; }
    DampedCameraBehaviorController& cameraController() { return _cameraController; }
    SceneController& controller() { return *_controller; }
    ClassicWorldGenerator& worldGenerator() { return _worldGenerator; }
    EffectsSystem& effectsSystem() { return _effectsSystem; }

private:
    struct Layers {
        eng::RefPtr<eng::Node> background;
        eng::RefPtr<eng::Node> backOverlay;
        eng::RefPtr<eng::Node> world;
        eng::RefPtr<eng::Node> fade;
        eng::RefPtr<eng::Node> overFade;
        eng::RefPtr<eng::Node> topmost;
        eng::RefPtr<eng::Node> platforms;
        eng::RefPtr<eng::Node> monsters;
        eng::RefPtr<eng::Node> projectiles;
        eng::RefPtr<eng::Node> items;
        eng::RefPtr<eng::Node> player;
        eng::RefPtr<eng::Node> worldFront;
    };
    struct NearbyLoop {
        AudioManager::SoundId soundId = AudioManager::INVALID_SOUND_ID;
        int count = 0;
    };
    struct FrameStatistics {
        float fpsFactorSum = 0.0f;
        float frameTimeSum = 0.0f; // seconds
        int frameCount = 0;
    };

    void buildLayers();
    void loadEntireScene();
    void fillWorldForMode();
    void sendDelayedReturnToMenu();
    void showLogo();
    static bool inStartTutorial();
    static void loadInterstitialIfEnabled();
    void runDelayedMessages();
    void generateOneObject();
    float scrollStep(float cameraOffset);
    float normalScrollStep(float offset, float heroY);
    float startFallToMenu(float heroY);
    float fallFrame(float cameraOffset);
    EntityId createRequested(const SpawnRequest& request);
    void keepHostWhileBalloonShows(EntityId host, EntityId balloon);
    void detachEntity(EntityId id);
    // The grid of the backdrop moves with the world; the other layers stay.
    void moveBackground(float offset);
    void reportScore(float offset);
    void handleSceneMessage(Message& message);
    void handleQuery(Message& message);
    void nearbySoundSource(NearbyLoop& loop, const char* file, int delta);
    void stopNearbyLoops();
    void fadeOutLoop(NearbyLoop& loop);
    void setInteractiveCameraMasks();
    void showEndGame();
    void goalScored();
    bool switchRunning() const;
    // Slides out (or fades, for field decor) every entity that a switch takes away, quiets and
    // disables it.
    void hideForSwitch(bool fadeFieldDecor);
    void runSwitch(std::initializer_list<eng::FiniteTimeAction*> steps);

    CollisionSystem _collisionSystem;
    EntityId _playerId;
    ComponentId _backgroundScrollerId;
    ComponentId _speedLinesId;
    Layers _layers;
    eng::RefPtr<eng::Camera> _defaultCamera;
    eng::RefPtr<eng::Camera> _worldCamera;
    eng::RefPtr<eng::Camera> _interfaceCamera;
    ScrollingSystem _scrollingSystem;
    VisibilitySystem _visibilitySystem;
    std::vector<CollisionEvent> _collisionEvents;
    ClassicFallToMenuBehavior _fallToMenu;
    ClassicWorldGenerator _worldGenerator;
    EffectsSystem _effectsSystem;
    AIProxySystem _aiProxySystem;
    OverlayLightingSystem _overlayLightingSystem;
    DampedCameraBehaviorController _cameraController;
    float _score = 0.0f;
    float _scrolled = 0.0f; // points the world moved down in this scene
    NearbyLoop _monstersLoop;
    NearbyLoop _ufoLoop;
    int _fallImpactSound;
    int _goalCount = 0;
    bool _loaded = false;
    GameSceneMode _sceneMode = GameSceneMode::Gameplay;
    bool _endCardsShown = false;
    bool _gameOverWorldRequested = false;
    bool _menuStartWait = false;
    fixed_vector<MsgDelayed, InPlaceDelayedMessages> _delayedMessages;
    std::map<std::string, std::vector<eng::RefPtr<eng::ParticleSystem>>> _cachedParticles;
    std::vector<SpawnRequest> _spawnRequests;
    std::unique_ptr<SceneController> _controller;
    FrameStatistics _statistics;
};

} // namespace kz2
