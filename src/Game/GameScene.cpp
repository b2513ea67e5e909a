/*
 * Runs the game's main scene from loading to teardown. load() sets the globals and requests the
 * character's resources, then a scheduled check calls loadEntireScene(), which builds the hero,
 * background and camera and fills a world to suit the mode. From then on update() advances the
 * frame, and its steps depend on their order because they share the entity list, the mode and the
 * scroll offset. Other code reaches the scene largely through messages, and unload() undoes the
 * global registrations that load() made.
 */
#include "Game/GameScene.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Entity.h"
#include "Core/EntityCache.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/System.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/BackgroundScroller.h"
#include "Game/GameSceneOpening.h"
#include "Game/SceneController.h"
#include "Game/SceneRecipes.h"
#include "Game/StartupAnimationComponents.h"
#include "Generation/GeneratorValuesManager.h"
#include "Managers/CharactersManager.h"
#include "Managers/MiniCoptersManager.h"
#include "Managers/ScoresManager.h"
#include "Particles/ParticleSystem.h"
#include "Platform/AudioManager.h"
#include "Render/RenderTexture.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/UserInterfaceManager.h"

#include <string>

namespace kz2 {
namespace {

constexpr float MenuFillDelaySeconds = 0.25f;
constexpr int MenuFillMode = 3;
constexpr float ScoreCoefficient = 0.05f; // score per point of height
constexpr float SuitTransitionSeconds = 1.0f;
constexpr float ThemeTransitionSeconds = 0.65f;
// Nine digits stay below 2147483647, so the bound fits a signed 32-bit integer.
constexpr int MaxSeed = 999999999;
constexpr eng::Vec2 HeroStart {160.0f, 60.0f}; // points
constexpr eng::Vec2 HeroMenuStart {-160.0f, 60.0f}; // points, off the screen to the left
constexpr float GenerationLead = 500.0f; // points above the view the newest platform may stand
// Scheduling and unscheduling must use the same key, or the resource check would go on running
// after the scene is built.
constexpr const char* ResourcesCheckKey = "CheckResourcesLoadedTimerScene";
constexpr eng::Color4F ClearWhite {1.0f, 1.0f, 1.0f, 1.0f};

float visibleHeight()
{
    return eng::Director::getInstance()->getVisibleSize().height;
}

} // namespace

GameScene::GameScene()
{
    _collisionEvents.reserve(ReservedCollisionEvents);
    eng::Scene* node = eng::Scene::create();
    node->setAnchorPoint({0.5f, 0.5f});
    setSceneNode(node);
    _layers.build(node);
    eng::Director::getInstance()->setClearColor(ClearWhite);
    _controller = std::make_unique<SceneController>(*this);
    // The generator gets this scene as its factory, which is how its requests reach createObject()
    // and applyBonusObject().
    _worldGenerator.setEntityFactoryInterface(this);
}

GameScene::~GameScene()
{
    if (eng::Node* node = getSceneNode()) {
        node->stopAllActions();
        // The resource check's callback captures this, so it must not outlive the scene.
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    }
}

void GameScene::load()
{
    Globals::Randomizer.reset(static_cast<std::uint64_t>(eng::randomInt(0, MaxSeed)));
    Globals::setActiveScene(this);
    Globals::ScoreCoefficient = ScoreCoefficient;
    Globals::SuitTransitionTime = SuitTransitionSeconds;
    Globals::ThemeTransitionTime = ThemeTransitionSeconds;
    Globals::ActiveCreatureSuit = 0;
    Globals::_properties[Key::ScenesEnabled].setFloat(1.0f);
    Globals::JumpAudioOverride.clear();
    const std::int32_t coins = UserSettings::getInstance().getIntegerForKey("coins", 0);
    // A negative stored count starts the run at 0 coins.
    Globals::CoinsCollected = coins > 0 ? coins : 0;

    _collisionSystem.makeCurrent();
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->stopAllEffects();
        audio->stopBackgroundMusic(false);
    }
    const std::string category = CharactersManager::getInstance().getCurrentCharacterCategoryName();
    ResourceCache::getInstance().loadPackageForCharacter(category);
    ResourceCache::getInstance().waitForAll();
    resourceHelper::setThemeResourceFolder(category);

    // An interval of 0 runs the check every frame until loadEntireScene() unschedules it.
    eng::Director::getInstance()->getScheduler()->schedule(
        this, ResourcesCheckKey, [this](float) { loadEntireScene(); }, 0.0f, eng::RepeatForever, 0.0f);
}

void GameScene::loadEntireScene()
{
    // Runs again on the next tick while the package is pending, so nothing above this test may
    // have a lasting effect.
    if (ResourceCache::getInstance().isPackagePending()) {
        return;
    }
    // Unscheduled before the building starts, so that the scene is built once.
    eng::Director::getInstance()->getScheduler()->unschedule(this, ResourcesCheckKey);
    SceneRecipes& recipes = sceneRecipes();

    _playerId = makeFromRecipe(recipes.createPlayer, "the hero");
    if (eng::Node* hero = entityNode(_playerId)) {
        hero->setPosition(HeroStart);
    }
    addEntityToScene(_playerId);
    const EntityId background = makeFromRecipe(recipes.createClassicBackground, "the background");
    if (auto* scroller = Entity::getComponent<BackgroundScrollerComponent>(background)) {
        _backgroundScrollerId = scroller->getComponentId();
    }
    addEntityToScene(background);
    Globals::setPlayerEntityId(_playerId);
    // The camera is set up with the hero's id, so the hero has to exist by now.
    _cameraController.init(_playerId);

    Globals::HighScore = ScoresManager::getInstance().getHighScoreForCurrentPlayerLevel();
    Globals::NextScene = Globals::NoNextScene;
    Globals::Score = 0;
    initCachedSceneParticles();
    Globals::NumStartTutorials = Globals::StartTutorialCount;
    Globals::HighScoreScaleCoefficient
        = GeneratorValuesManager::getInstance().getValueForKey("scoresLabelScale");

    UserInterfaceManager::getInstance().rebaseToScene(this);
    Message startAccelerometer(Msg_Start_Accelerometer);
    sendMessage(startAccelerometer);
    evaluateActiveEntities();
    // The formations of the last world are gone with it.
    MiniCoptersManager::getInstance().reset();
    _worldGenerator.prepare();

    MsgTranstionSuit suit;
    suit.setCharacterSuit(CharactersManager::getInstance().getCurrentCharacterName());
    // The suit is applied without animation, since the scene is still loading.
    suit.animated = false;
    suit.sceneLoading = true;
    sendMessage(suit);

    fillWorldForMode();
    evaluateActiveEntities();
    Entity::setFloatProperty(_playerId, Key::PlayerFallingOffset, 0.0f);
    // Set last, so isLoaded() stays false while the world is still being put together.
    _loaded = true;
}

void GameScene::fillWorldForMode()
{
    switch (_sceneMode) {
    case GameSceneMode::MenuStart:
    case GameSceneMode::MenuStartAfterWhatsNew:
        fillMenuWorld();
        break;
    case GameSceneMode::Gameplay:
        fillRunWorld();
        break;
    // Other modes get no filling here and start with just the hero and the background.
    default:
        break;
    }
}

void GameScene::fillMenuWorld()
{
    SceneFileCache::getInstance().reloadCachedSceneNodes(false);
    if (eng::Node* hero = entityNode(_playerId)) {
        hero->setPosition(HeroMenuStart);
    }
    // The hero waits off screen at x = -160, unable to move or shoot, and evaluateCollisions()
    // skips its contacts while the flag is set.
    Entity::setBoolProperty(_playerId, Key::PlayerCanMove, false);
    Entity::setBoolProperty(_playerId, Key::PlayerCanShoot, false);
    Entity::setBoolProperty(_playerId, Key::CollisionsDisabled, true);
    StartupOpacityComponent::resetTotalDelayTime();
    _worldGenerator.fillWorldForDesignedStartup(*this, MenuFillDelaySeconds, MenuFillMode);
    if (_sceneMode == GameSceneMode::MenuStartAfterWhatsNew) {
        loadInterstitialIfEnabled();
        // This mode matters just for the choice above. update() counts MenuStart as a menu world
        // but not MenuStartAfterWhatsNew, so leaving it would run the full behaviours behind the
        // menu.
        _sceneMode = GameSceneMode::MenuStart;
    } else {
        showLogo(*this);
    }
    _scroll.waitForMenuClimb();
    sendDelayedReturnToMenu();
}

void GameScene::fillRunWorld()
{
    ResourceCache::getInstance().switchToThemeSoundResources();
    SceneFileCache::getInstance().reloadCachedSceneNodes(false);
    if (inStartTutorial()) {
        _worldGenerator.fillWorldForStartTutorial(*this);
    } else {
        _worldGenerator.fillWorld(*this);
    }
    if (eng::Node* hero = entityNode(_playerId)) {
        hero->setPosition(HeroStart);
    }
    Entity::setBoolProperty(_playerId, Key::PlayerCanMove, true);
    Entity::setBoolProperty(_playerId, Key::PlayerCanShoot, true);
    // Announced after the world is filled and the hero placed and released, so listeners find a
    // run that is ready to play.
    Message loaded(Msg_Game_Scene_Loaded);
    sendMessage(loaded);
}

void GameScene::unload()
{
    Message stopAccelerometer(Msg_Stop_Accelerometer);
    sendMessage(stopAccelerometer);
    // Timers and actions stop before the entities go, so that none of them fires into a
    // half-cleared world.
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    if (eng::Node* node = getSceneNode()) {
        node->stopAllActions();
    }
    EntityCache::getInstance().clear();
    destroyAllEntities();
    UserSettings::getInstance().synchronize();
    Entity::clear();
    ResourceCache::getInstance().removeAndUnloadPackage(
        CharactersManager::getInstance().getCurrentCharacterCategoryName());
    // Both registrations are cleared just when they still point here, because another scene may
    // already have taken them over.
    if (UserInterfaceManager::getInstance().getScene() == this) {
        UserInterfaceManager::getInstance().rebaseToScene(nullptr);
    }
    if (Globals::getActiveScene() == this) {
        Globals::setActiveScene(nullptr);
    }
}

void GameScene::update()
{
    // Messages held back earlier are handled before the mode is read, so a mode change among them
    // takes effect in this same frame.
    runDelayedMessages();
    // The order of the tests matters, because requestProcessPendingEntity() also makes an entity.
    // Outside Gameplay the queue is left alone, and during play a frame serves either one waiting
    // request or the generator, so a long queue holds generation back.
    if (_sceneMode == GameSceneMode::Gameplay && !requestProcessPendingEntity() && requiresMorePlatforms()) {
        _worldGenerator.generate(*this);
    }
    evaluateActiveEntities();
    Entity::preserveTransform();
    CollisionSystem::preserveTransforms();
    _aiProxySystem.evaluateProxyEntities();
    // GameOver joins the menu worlds once its own world has been requested. Until then the full
    // behaviours keep running.
    const bool menuWorld = _sceneMode == GameSceneMode::MenuStart || _sceneMode == GameSceneMode::Mode2
        || _sceneMode == GameSceneMode::Mode5
        || (_sceneMode == GameSceneMode::GameOver && _runEnd.gameOverWorldRequested());
    if (menuWorld) {
        System::performComponentStaticBehaviors();
    } else {
        System::performComponentBehaviors();
    }
    evaluateCollisions();

    // Read after physics and collisions, so the camera follows where the hero ended up in this
    // frame.
    const float cameraOffset = _cameraController.performBehavior();
    const float offset = _scroll.step(cameraOffset);

    System::performMoveWithOffsetForAllComponents(offset);
    _effectsSystem.moveWithOffset(-offset); // the themes take the climb as positive
    // Comes after the shift, so objects that this frame's scrolling carried out of view go at
    // once.
    _visibilitySystem.removeObjectsNoLongerVisible();
    _overlayLightingSystem.applyLights();
    // Waiting requests move with the world, or their objects would appear where the spot was
    // before scrolling.
    _spawnQueue.moveWithOffset(offset);
    MiniCoptersManager::getInstance().update();
    if (_sceneMode == GameSceneMode::Gameplay) {
        _controller->steer();
        _runEnd.countFrame(CoreTime::fpsFactor, CoreTime::deltaTime);
    }
}

void GameScene::runDelayedMessages()
{
    if (_delayedMessages.empty()) {
        return;
    }
    // The batch is copied and the queue emptied before handling, so a message queued by a handler
    // waits for the next frame instead of changing the list under the loop.
    fixed_vector<MsgDelayed, InPlaceDelayedMessages> due;
    for (MsgDelayed& envelope : _delayedMessages) {
        due.push_back(envelope);
    }
    _delayedMessages.clear();
    for (MsgDelayed& envelope : due) {
        if (envelope.message) {
            handleMessage(*envelope.message);
        }
    }
}

EntityId GameScene::createObject(std::uint64_t nameHash)
{
    Effects* theme = _effectsSystem.getActiveEffect();
    // Without an active theme the id is invalid, which tells the caller that there is no
    // substitute.
    return theme ? theme->createObject(nameHash) : EntityId::invalid();
}

EntityId GameScene::applyBonusObject(std::uint64_t bonusType, EntityId host)
{
    Effects* theme = _effectsSystem.getActiveEffect();
    return theme ? theme->applyBonusObject(bonusType, host) : EntityId::invalid();
}

// Walks the active list from its end and lets the first platform found decide, which relies on
// newer entities standing later in the list. With a visible height of 568 the limit is 1068: a
// platform at 1000 asks for more, one at 1100 does not. A platform without a node, or no platform
// at all, also asks for more.
bool GameScene::requiresMorePlatforms() const
{
    const std::vector<EntityId>& active = getActiveEntities();
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        if (Entity::getIntegerProperty(*it, Key::Class) != EntityClass::Platform) {
            continue;
        }
        const eng::Node* node = entityNode(*it);
        return node == nullptr || node->getPositionY() <= visibleHeight() + GenerationLead;
    }
    return true;
}

bool GameScene::requestProcessPendingEntity()
{
    if (_spawnQueue.empty()) {
        return false;
    }
    const EntityId made = _spawnQueue.makeOldest();
    if (Entity::isValid(made)) {
        MsgWithEntity add(Msg_Add_Entity_To_Scene, made);
        sendMessage(add);
    }
    // True even when the request produced no valid entity, so a failed one still uses up the
    // frame's turn.
    return true;
}

void GameScene::evaluateCollisions()
{
    _collisionSystem.evaluateCollisions(_collisionEvents);
    orderCollisionEvents(_collisionEvents);
    for (const CollisionEvent& event : _collisionEvents) {
        // The flags are read just before delivery, so a handler that disables collisions for its
        // entity also silences that entity's later events in this batch. Within one event both
        // sides are told, whatever the first handler does.
        if (Entity::getBoolProperty(event.entityA, Key::CollisionsDisabled)
            || Entity::getBoolProperty(event.entityB, Key::CollisionsDisabled)) {
            continue;
        }
        MsgOnCollision toA(event, event.entityA);
        sendMessage(event.entityA, toA);
        MsgOnCollision toB(event, event.entityB);
        sendMessage(event.entityB, toB);
    }
    // Emptying the vector keeps its reserved capacity, so later frames can reuse the memory.
    _collisionEvents.clear();
}

void GameScene::removeEntityFromScene(EntityId id)
{
    // The children move to the scene's layers first, or they would leave the screen along with
    // their parent's node.
    rebaseChildren(id);
    Message leaving(Msg_Leaving_Scene);
    sendMessage(id, leaving);
    MsgWithEntity removed(Msg_Entity_Removed_From_Scene, id);
    sendMessage(removed);
    // The base class removes the entity last, so the entity itself and the listeners are told
    // while it is still in the scene.
    Scene::removeEntityFromScene(id);
}

} // namespace kz2
