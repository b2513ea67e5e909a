#include "Game/GameScene.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Base/Report.h"
#include "Core/Entity.h"
#include "Core/EntityCache.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/System.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/AudioFade.h"
#include "EngineExt/ParticleSystemQuadCustom.h"
#include "EngineExt/TextureBlur.h"
#include "Game/BackgroundScroller.h"
#include "Game/BackgroundSpeedLinesComponent.h"
#include "Game/SceneController.h"
#include "Game/SceneRecipes.h"
#include "Game/StartupAnimationComponents.h"
#include "Generation/GeneratorValuesManager.h"
#include "Managers/CharactersManager.h"
#include "Managers/GameEventsManager.h"
#include "Managers/ScoresManager.h"
#include "Platform/AnalyticsManager.h"
#include "Platform/AudioManager.h"
#include "Platform/PlatformMessages.h"
#include "Render/RenderTexture.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/UserInterfaceManager.h"
#include "Utils/NodeFunctions.h"

#include <set>
#include <string>

namespace kz2 {
namespace {

constexpr float FadeLayerSeconds = 0.05f;
constexpr float MenuFillDelaySeconds = 0.25f;
constexpr int MenuFillMode = 3;
constexpr float ScoreCoefficient = 0.05f; // score per point of height
constexpr float SuitTransitionSeconds = 1.0f;
constexpr float ThemeTransitionSeconds = 0.65f;
constexpr int MaxSeed = 999999999;
constexpr eng::Vec2 HeroStart {160.0f, 60.0f}; // points
constexpr eng::Vec2 HeroMenuStart {-160.0f, 60.0f}; // points, off the screen to the left
constexpr float FallStartHeight = 10.0f; // points of screen y below which a run ends
constexpr float MenuWaitHeight = 100.0f; // points the hero climbs before the menu world scrolls
constexpr float GenerationLead = 500.0f; // points above the view the newest platform may stand
constexpr float LoopFadeSeconds = 0.5f;
constexpr float ImpactDelaySeconds = 0.1f;
constexpr int ImpactNotYet = -2;
constexpr int ImpactScheduled = -1;
constexpr const char* FallWhistleSound = "audio-ogg/fall_slide_whistle_v2.ogg";
constexpr const char* FallImpactSound = "audio-ogg/fall_impact_v3.ogg";
constexpr const char* ResourcesCheckKey = "CheckResourcesLoadedTimerScene";
constexpr eng::Color4F ClearWhite {1.0f, 1.0f, 1.0f, 1.0f};

float visibleHeight()
{
    return eng::Director::getInstance()->getVisibleSize().height;
}

eng::Node* nodeOf(EntityId id)
{
    const Transform* transform = Entity::getTransform(id);
    return transform ? transform->getNode() : nullptr;
}

EntityId reportedMissing(const char* recipe)
{
    static std::set<std::string> reported;
    if (reported.insert(recipe).second) {
        eng::reportf("game scene: no recipe installed for {}", recipe);
    }
    return EntityId {};
}

template<class... Args, class Recipe> EntityId make(const Recipe& recipe, const char* name, Args... args)
{
    return recipe ? recipe(args...) : reportedMissing(name);
}

} // namespace

GameScene::GameScene()
    : _fallImpactSound(ImpactNotYet)
{
    _collisionEvents.reserve(ReservedCollisionEvents);
    buildLayers();
    eng::Director::getInstance()->setClearColor(ClearWhite);
    _controller = std::make_unique<SceneController>(*this);
    _worldGenerator.setEntityFactoryInterface(this);
}

GameScene::~GameScene()
{
    if (eng::Node* node = getSceneNode()) {
        node->stopAllActions();
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    }
}

void GameScene::buildLayers()
{
    eng::Scene* node = eng::Scene::create();
    node->setAnchorPoint({0.5f, 0.5f});
    setSceneNode(node);
    _defaultCamera = node->getDefaultCamera();

    const auto plain = [](eng::Node* parent) {
        eng::Node* layer = eng::Node::create();
        parent->addChild(layer);
        return eng::RefPtr<eng::Node>(layer);
    };
    _layers.background = plain(node);
    _layers.backOverlay = plain(node);
    _layers.world = plain(node);
    _layers.fade = FadeLayer::create(FadeLayerSeconds);
    node->addChild(_layers.fade.get());
    _layers.overFade = plain(node);
    _layers.topmost = plain(node);
    node->addChild(eng::Camera::create(eng::CameraFlag::User1));
    _worldCamera = eng::Camera::create(eng::CameraFlag::User2);
    node->addChild(_worldCamera.get());
    _interfaceCamera = eng::Camera::create(eng::CameraFlag::User3);
    node->addChild(_interfaceCamera.get());

    eng::Node* world = _layers.world.get();
    _layers.platforms = plain(world);
    _layers.monsters = plain(world);
    _layers.projectiles = plain(world);
    _layers.items = plain(world);
    _layers.player = plain(world);
    _layers.worldFront = plain(world);
}

eng::Node* GameScene::getLayerNode(SceneLayerIndex index) const
{
    switch (index) {
    case SceneLayerIndex::Background:
        return _layers.background.get();
    case SceneLayerIndex::BackOverlay:
        return _layers.backOverlay.get();
    case SceneLayerIndex::Monsters:
        return _layers.monsters.get();
    case SceneLayerIndex::WorldFront:
        return _layers.worldFront.get();
    case SceneLayerIndex::OverFade:
        return _layers.overFade.get();
    case SceneLayerIndex::World:
        return _layers.world.get();
    case SceneLayerIndex::Items:
        return _layers.items.get();
    case SceneLayerIndex::Fade:
        return _layers.fade.get();
    case SceneLayerIndex::Topmost:
        return _layers.topmost.get();
    }
    return nullptr;
}

void GameScene::addNodeToLayer(EntityId id)
{
    const auto* mono = Entity::getComponent<MonoNodeComponent>(id);
    if (mono == nullptr || mono->getNode() == nullptr) {
        return;
    }
    eng::Node* layer = nullptr;
    switch (Entity::getIntegerProperty(id, Key::Layer)) {
    case EntityLayer::None:
    case EntityLayer::Detached:
        return;
    case EntityLayer::Items:
        layer = _layers.items.get();
        break;
    case EntityLayer::Background:
        layer = _layers.background.get();
        break;
    case EntityLayer::BackOverlay:
        layer = _layers.backOverlay.get();
        break;
    case EntityLayer::Monsters:
        layer = _layers.monsters.get();
        break;
    case EntityLayer::WorldFront:
        layer = _layers.worldFront.get();
        break;
    case EntityLayer::OverFade:
        layer = _layers.overFade.get();
        break;
    case EntityLayer::Player:
        layer = _layers.player.get();
        break;
    case EntityLayer::Projectiles:
        layer = _layers.projectiles.get();
        break;
    case EntityLayer::Fade:
        layer = _layers.fade.get();
        break;
    case EntityLayer::Topmost:
        layer = _layers.topmost.get();
        break;
    default:
        layer = _layers.platforms.get();
        break;
    }
    addNodeToLayerWithCameraMask(mono->getNode(), layer, 0);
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

    eng::Director::getInstance()->getScheduler()->schedule(
        this, ResourcesCheckKey, [this](float) { loadEntireScene(); }, 0.0f, eng::RepeatForever, 0.0f);
}

void GameScene::loadEntireScene()
{
    if (ResourceCache::getInstance().isPackagePending()) {
        return;
    }
    eng::Director::getInstance()->getScheduler()->unschedule(this, ResourcesCheckKey);
    SceneRecipes& recipes = sceneRecipes();

    _playerId = make(recipes.createPlayer, "the hero");
    if (eng::Node* hero = nodeOf(_playerId)) {
        hero->setPosition(HeroStart);
    }
    addEntityToScene(_playerId);
    const EntityId background = make(recipes.createClassicBackground, "the background");
    if (auto* scroller = Entity::getComponent<BackgroundScrollerComponent>(background)) {
        _backgroundScrollerId = scroller->getComponentId();
    }
    addEntityToScene(background);
    Globals::setPlayerEntityId(_playerId);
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
    _worldGenerator.prepare();

    MsgTranstionSuit suit;
    suit.setCharacterSuit(CharactersManager::getInstance().getCurrentCharacterName());
    suit.firstFlag = false;
    suit.secondFlag = true;
    sendMessage(suit);

    fillWorldForMode();
    evaluateActiveEntities();
    Entity::setFloatProperty(_playerId, Key::PlayerFallingOffset, 0.0f);
    _loaded = true;
}

void GameScene::fillWorldForMode()
{
    switch (_sceneMode) {
    case GameSceneMode::MenuStart:
    case GameSceneMode::MenuStartAfterWhatsNew:
        SceneFileCache::getInstance().reloadCachedSceneNodes(false);
        if (eng::Node* hero = nodeOf(_playerId)) {
            hero->setPosition(HeroMenuStart);
        }
        Entity::setBoolProperty(_playerId, Key::PlayerCanMove, false);
        Entity::setBoolProperty(_playerId, Key::PlayerCanShoot, false);
        Entity::setBoolProperty(_playerId, Key::CollisionsDisabled, true);
        StartupOpacityComponent::resetTotalDelayTime();
        _worldGenerator.fillWorldForDesignedStartup(*this, MenuFillDelaySeconds, MenuFillMode);
        if (_sceneMode == GameSceneMode::MenuStartAfterWhatsNew) {
            loadInterstitialIfEnabled();
            _sceneMode = GameSceneMode::MenuStart;
        } else {
            showLogo();
        }
        _menuStartWait = true;
        sendDelayedReturnToMenu();
        break;
    case GameSceneMode::Gameplay: {
        ResourceCache::getInstance().switchToThemeSoundResources();
        SceneFileCache::getInstance().reloadCachedSceneNodes(false);
        if (inStartTutorial()) {
            _worldGenerator.fillWorldForStartTutorial(*this);
        } else {
            _worldGenerator.fillWorld(*this);
        }
        if (eng::Node* hero = nodeOf(_playerId)) {
            hero->setPosition(HeroStart);
        }
        Entity::setBoolProperty(_playerId, Key::PlayerCanMove, true);
        Entity::setBoolProperty(_playerId, Key::PlayerCanShoot, true);
        Message loaded(Msg_Game_Scene_Loaded);
        sendMessage(loaded);
        break;
    }
    default:
        break;
    }
}

bool GameScene::inStartTutorial()
{
    constexpr std::int32_t FirstLevel = 1;
    const AnalyticsManager* analytics = AnalyticsManager::getInstance();
    const int played = analytics ? analytics->getNumberOfTotalPlayedSessions() : 0;
    return played < Globals::NumStartTutorials && Globals::PlayerLevel == FirstLevel;
}

void GameScene::loadInterstitialIfEnabled()
{
    constexpr std::int32_t InterstitialAd = 1;
    if (Globals::AdsEnabled != 0) {
        MsgPlatformInt load(Msg_Load_Ad, InterstitialAd);
        sendMessage(load);
    }
}

void GameScene::showLogo()
{
    constexpr float HoldSeconds = 0.25f;
    constexpr float FadeSeconds = 0.15f;
    constexpr float RiseSeconds = 0.25f;
    constexpr eng::Vec2 Rise {0.0f, 300.0f}; // points
    const EntityId logo = make(sceneRecipes().createLogo, "the logo");
    eng::Node* node = nodeOf(logo);
    if (node == nullptr) {
        return;
    }
    node->setPosition({Entity::readFloat(Globals::_properties, Key::LogoX),
        Entity::readFloat(Globals::_properties, Key::LogoY)});
    addEntityToScene(logo);
    node->runAction(eng::Sequence::create({eng::DelayTime::create(HoldSeconds),
        eng::Spawn::create({eng::FadeOut::create(FadeSeconds), eng::MoveBy::create(RiseSeconds, Rise)}),
        eng::CallFunc::create([logo] {
            MsgWithEntity remove(Msg_Remove_Entity_From_Scene, logo);
            sendMessage(remove);
            loadInterstitialIfEnabled();
        })}));
}

void GameScene::sendDelayedReturnToMenu()
{
    constexpr float MenuSeconds = 1.0f;
    constexpr float ScorecardSeconds = 1.1f;
    sendDelayedMessage(MsgWithFloat(Msg_Return_To_Menu, MenuSeconds));
    sendDelayedMessage(MsgWithFloat(Msg_Show_Scorecard, ScorecardSeconds));
}

void GameScene::unload()
{
    Message stopAccelerometer(Msg_Stop_Accelerometer);
    sendMessage(stopAccelerometer);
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
    if (UserInterfaceManager::getInstance().getScene() == this) {
        UserInterfaceManager::getInstance().rebaseToScene(nullptr);
    }
    if (Globals::getActiveScene() == this) {
        Globals::setActiveScene(nullptr);
    }
}

void GameScene::update()
{
    runDelayedMessages();
    if (_sceneMode == GameSceneMode::Gameplay && !requestProcessPendingEntity() && requiresMorePlatforms()) {
        generateOneObject();
    }
    evaluateActiveEntities();
    Entity::preserveTransform();
    CollisionSystem::preserveTransforms();
    _aiProxySystem.evaluateProxyEntities();
    const bool menuWorld = _sceneMode == GameSceneMode::MenuStart || _sceneMode == GameSceneMode::Mode2
        || _sceneMode == GameSceneMode::Mode5
        || (_sceneMode == GameSceneMode::GameOver && _gameOverWorldRequested);
    if (menuWorld) {
        System::performComponentStaticBehaviors();
    } else {
        System::performComponentBehaviors();
    }
    evaluateCollisions();

    const float cameraOffset = _cameraController.performBehavior();
    const float offset = scrollStep(cameraOffset);

    System::performMoveWithOffsetForAllComponents(offset);
    _effectsSystem.moveWithOffset(-offset); // the themes take the climb as positive
    _visibilitySystem.removeObjectsNoLongerVisible();
    _overlayLightingSystem.applyLights();
    for (SpawnRequest& request : _spawnRequests) {
        request.position.y += offset;
    }
    if (_sceneMode == GameSceneMode::Gameplay) {
        _controller->steer();
        _statistics.fpsFactorSum += CoreTime::fpsFactor;
        _statistics.frameTimeSum += CoreTime::deltaTime;
        ++_statistics.frameCount;
    }
}

void GameScene::runDelayedMessages()
{
    if (_delayedMessages.empty()) {
        return;
    }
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

void GameScene::generateOneObject()
{
    _worldGenerator.generate(*this);
}

float GameScene::scrollStep(float cameraOffset)
{
    eng::Node* hero = nodeOf(_playerId);
    const float heroY = hero ? hero->getPositionY() : 0.0f;
    const bool didFall = Entity::getBoolProperty(_playerId, Key::PlayerDidFall);
    if (_menuStartWait) {
        _menuStartWait = heroY < MenuWaitHeight;
        return cameraOffset;
    }
    if (heroY < FallStartHeight && !didFall && Entity::getBoolProperty(_playerId, Key::PlayerCanMove)) {
        return startFallToMenu(heroY);
    }
    if (didFall) {
        return fallFrame(cameraOffset);
    }
    return normalScrollStep(cameraOffset, heroY);
}

float GameScene::normalScrollStep(float offset, float heroY)
{
    if (offset < 0.0f) {
        _scrolled -= offset;
    }
    _score = std::max(_score, (heroY + _scrolled) * Globals::ScoreCoefficient);
    _scrollingSystem.moveWithOffset(offset);
    _worldGenerator.moveWithOffset(offset);
    moveBackground(offset);
    if (eng::Node* hero = nodeOf(_playerId)) {
        hero->setPositionY(hero->getPositionY() + offset);
        CompactTransform* previous = Entity::getPreviousTransform(_playerId);
        eng::Vec2 previousPosition = previous ? previous->getPosition() : hero->getPosition();
        previousPosition.y += offset;
        if (previous) {
            previous->setPosition(previousPosition);
        }
        const float height = Entity::getFloatProperty(_playerId, Key::PlayerGlobalHeight);
        Entity::setFloatProperty(
            _playerId, Key::PlayerGlobalHeight, height + (hero->getPositionY() - previousPosition.y));
    }
    reportScore(offset);
    return offset;
}

void GameScene::moveBackground(float offset)
{
    if (auto* scroller = static_cast<BackgroundScrollerComponent*>(_backgroundScrollerId.resolve())) {
        scroller->moveWithOffset(offset);
    }
}

void GameScene::reportScore(float offset)
{
    if (_sceneMode == GameSceneMode::GameOver || _sceneMode == GameSceneMode::Mode5) {
        return;
    }
    MsgWithInt changed(Msg_Score_Changed, static_cast<std::int32_t>(_score));
    UserInterfaceManager::getInstance().handleMessage(changed);
    ScoresManager::getInstance().handleMessage(changed);
    if (offset < 0.0f) {
        MsgGameEventMessage event(GameEventCode::ScoreChanged, eng::Value(_score));
        GameEventsManager::getInstance()->handleMessage(event);
    }
}

float GameScene::startFallToMenu(float heroY)
{
    Entity::setBoolProperty(_playerId, Key::PlayerDidFall, true);
    Entity::setBoolProperty(_playerId, Key::CollisionsDisabled, true);
    Entity::setBoolProperty(_playerId, Key::PlayerCanShoot, false);
    const ClassicFallToMenuBehavior::Output out
        = _fallToMenu.init(heroY, Entity::getFloatProperty(_playerId, Key::JumpOffset), visibleHeight());

    CompactTransform* previous = Entity::getPreviousTransform(_playerId);
    const float previousY = previous ? previous->getPosition().y : heroY;
    if (eng::Node* hero = nodeOf(_playerId)) {
        if (previous) {
            previous->setPosition(hero->getPosition());
        }
        hero->setPositionY(out.heroY);
    }
    _scrollingSystem.moveWithOffset(-out.worldOffset);
    stopNearbyLoops();
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(FallWhistleSound);
    }
    MsgWithFloat started(Msg_Fall_To_Menu_Started, out.worldOffset);
    sendMessage(started);
    Entity::setFloatProperty(_playerId, Key::PlayerFallingOffset, out.worldOffset + (out.heroY - previousY));

    const EntityId lines = make(sceneRecipes().createSpeedLines, "the speed lines");
    if (auto* component = Entity::getComponent<BackgroundSpeedLinesComponent>(lines)) {
        _speedLinesId = component->getComponentId();
    }
    if (Entity::isValid(lines)) {
        addEntityToScene(lines);
    }
    return -out.worldOffset;
}

float GameScene::fallFrame(float cameraOffset)
{
    ClassicFallToMenuBehavior::Output out;
    auto* lines = static_cast<BackgroundSpeedLinesComponent*>(_speedLinesId.resolve());
    if (_fallToMenu.update(CoreTime::averageDeltaTime, out)) {
        if (_sceneMode == GameSceneMode::GameOver && lines) {
            lines->moveWithLastOffset();
        } else if (_sceneMode == GameSceneMode::Gameplay) {
            if (lines) {
                lines->breakBottomLines();
            }
            Message lost(Msg_Player_Lost);
            sendMessage(lost);
        }
        return cameraOffset;
    }
    eng::Node* hero = nodeOf(_playerId);
    const float nodeYBefore = hero ? hero->getPositionY() : out.heroY;
    if (hero) {
        if (CompactTransform* previous = Entity::getPreviousTransform(_playerId)) {
            previous->setPosition({previous->getPosition().x, nodeYBefore});
        }
        hero->setPositionY(out.heroY);
    }
    _scrollingSystem.moveWithOffset(-out.worldOffset);
    moveBackground(-out.worldOffset);
    if (lines) {
        lines->moveWithOffset(-out.worldOffset);
    }
    Entity::setFloatProperty(
        _playerId, Key::PlayerFallingOffset, out.worldOffset + (out.heroY - nodeYBefore));
    if (out.heroY < 0.0f && _fallImpactSound == ImpactNotYet) {
        _fallImpactSound = ImpactScheduled;
        getSceneNode()->runAction(eng::Sequence::create(
            {eng::DelayTime::create(ImpactDelaySeconds), eng::CallFunc::create([this] {
                 AudioManager* audio = AudioManager::getInstance();
                 _fallImpactSound
                     = audio ? static_cast<int>(audio->playEffect(FallImpactSound)) : ImpactScheduled;
             })}));
    }
    return -out.worldOffset;
}

void GameScene::initCachedSceneParticles()
{
    constexpr float JetScale = 0.3f;
    constexpr float FogRate = 200.0f; // particles a second
    constexpr float PuffRate = 500.0f;
    constexpr const char* Smoke = "res/particles/single-smoke.png";
    const auto make = [](const char* file, const char* name) {
        eng::RefPtr<eng::ParticleSystem> system(ParticleSystemQuadCustom::create(file));
        if (system) {
            system->setName(name);
        }
        return system;
    };
    const auto smoky = [](eng::ParticleSystem* system) {
        if (auto* quad = dynamic_cast<eng::ParticleSystemQuad*>(system)) {
            quad->setTexture(eng::TextureCache::getInstance()->addImage(Smoke));
        }
    };
    std::vector<eng::RefPtr<eng::ParticleSystem>> jetpack {
        make("res/particles/jet_particle_fog.plist", "fog"),
        make("res/particles/jet_particle_flame.plist", "flame"),
        make("res/particles/jet_particle_star.plist", "stars")};
    for (std::size_t i = 0; i < jetpack.size(); ++i) {
        if (!jetpack[i]) {
            continue;
        }
        jetpack[i]->setPositionType(eng::ParticleSystem::PositionType::Free);
        if (i < 2) {
            jetpack[i]->setScale(JetScale);
        }
    }
    if (jetpack[0]) {
        smoky(jetpack[0].get());
        jetpack[0]->setEmissionRate(FogRate);
    }
    std::vector<eng::RefPtr<eng::ParticleSystem>> puff;
    for (const char* side : {"left", "left", "right", "right"}) {
        const std::string file = std::string("res/particles/dust_particle_") + side + ".plist";
        eng::RefPtr<eng::ParticleSystem> system = make(file.c_str(), side);
        if (system) {
            smoky(system.get());
            system->setEmissionRate(PuffRate);
            system->stopSystem();
        }
        puff.push_back(system);
    }
    std::erase(jetpack, nullptr);
    std::erase(puff, nullptr);
    _cachedParticles["jetpack"] = std::move(jetpack);
    _cachedParticles["platform_puff"] = std::move(puff);
}

EntityId GameScene::createObject(std::uint64_t nameHash)
{
    Effects* theme = _effectsSystem.getActiveEffect();
    return theme ? theme->createObject(nameHash) : EntityId::invalid();
}

EntityId GameScene::applyBonusObject(std::uint64_t bonusType, EntityId host)
{
    Effects* theme = _effectsSystem.getActiveEffect();
    return theme ? theme->applyBonusObject(bonusType, host) : EntityId::invalid();
}

bool GameScene::requiresMorePlatforms() const
{
    const std::vector<EntityId>& active = getActiveEntities();
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        if (Entity::getIntegerProperty(*it, Key::Class) != EntityClass::Platform) {
            continue;
        }
        const eng::Node* node = nodeOf(*it);
        return node == nullptr || node->getPositionY() <= visibleHeight() + GenerationLead;
    }
    return true;
}

bool GameScene::requestProcessPendingEntity()
{
    if (_spawnRequests.empty()) {
        return false;
    }
    const SpawnRequest request = _spawnRequests.front();
    _spawnRequests.erase(_spawnRequests.begin());
    const EntityId made = createRequested(request);
    if (Entity::isValid(made)) {
        MsgWithEntity add(Msg_Add_Entity_To_Scene, made);
        sendMessage(add);
    }
    return true;
}

EntityId GameScene::createRequested(const SpawnRequest& request)
{
    SceneRecipes& recipes = sceneRecipes();
    EntityId made;
    switch (request.type) {
    case EntityType::StaticPlatform:
        made = make(recipes.createStaticPlatform, "the static platform");
        break;
    case EntityType::BrokenPlatform:
        made = make(recipes.createBrokenPlatform, "the broken platform");
        break;
    case EntityType::SceneCoin:
        made = make(recipes.createSceneCoin, "the scene coin", request.kind);
        if (auto* mono = Entity::getComponent<MonoNodeComponent>(made); mono && mono->getNode()) {
            mono->getNode()->setCameraMask(static_cast<std::uint16_t>(eng::CameraFlag::User2));
        }
        break;
    case EntityType::Balloon:
        // The host platform may have left the scene while the request waited.
        if (!Entity::isValid(request.related)) {
            return made;
        }
        made = make(recipes.createBalloonOnRope, "the balloon on a rope", request.related, true);
        keepHostWhileBalloonShows(request.related, made);
        return made;
    case EntityType::MiniCopter: {
        made = make(recipes.createMiniCopter, "the mini-copter", request.kind);
        MsgWithEntity attach(Msg_Attach_Mini_Copter, made);
        sendMessage(request.related, attach);
        return made;
    }
    default:
        return made;
    }
    if (eng::Node* node = nodeOf(made)) {
        node->setPosition(request.position);
    }
    return made;
}

void GameScene::keepHostWhileBalloonShows(EntityId host, EntityId balloon)
{
    auto* visibility = Entity::getComponent<VisibilityComponent>(host);
    const eng::Node* hostNode = nodeOf(host);
    const eng::Node* balloonNode = nodeOf(balloon);
    if (visibility && hostNode && balloonNode) {
        visibility->setVisibilityOffset(
            hostNode->getBoundingBox().size.height + balloonNode->getBoundingBox().size.height);
    }
}

void GameScene::evaluateCollisions()
{
    _collisionSystem.evaluateCollisions(_collisionEvents);
    orderCollisionEvents(_collisionEvents);
    for (const CollisionEvent& event : _collisionEvents) {
        if (Entity::getBoolProperty(event.entityA, Key::CollisionsDisabled)
            || Entity::getBoolProperty(event.entityB, Key::CollisionsDisabled)) {
            continue;
        }
        MsgOnCollision toA(event, event.entityA);
        sendMessage(event.entityA, toA);
        MsgOnCollision toB(event, event.entityB);
        sendMessage(event.entityB, toB);
    }
    _collisionEvents.clear();
}

void GameScene::removeEntityFromScene(EntityId id)
{
    rebaseChildren(id);
    Message leaving(Msg_Leaving_Scene);
    sendMessage(id, leaving);
    MsgWithEntity removed(Msg_Entity_Removed_From_Scene, id);
    sendMessage(removed);
    Scene::removeEntityFromScene(id);
}

} // namespace kz2
