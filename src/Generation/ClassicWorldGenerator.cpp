/*
 * Prepares a game, decides when random platforms give way to a prebuilt scene and keeps the
 * records that placement depends on. After prepare has loaded the decks and tuned numbers,
 * generate lets stateStep move from Random through SceneDesired to SceneEmission before it makes
 * an entity. Messages act on the same state from the side: safe areas, holds and chasing objects
 * refuse a scene, while a new suit rebuilds the theme decks that chooseScene deals from. Scroll
 * and node positions are in points but obstacle rectangles are half-scale, so values must be
 * scaled where the two meet.
 */
#include "Generation/ClassicWorldGenerator.h"

#include "Base/Report.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Files/UserDefaults.h"
#include "Generation/EntityFactoryInterface.h"
#include "Generation/GenerationNodes.h"
#include "Generation/GeneratorValuesManager.h"
#include "Generation/SceneBonusGenerators.h"
#include "Generation/SceneLookup.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/Hash.h"
#include "Utils/Random.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <random>

namespace kz2 {
namespace {

// Saved count of gameplay set-ups that still get the demonstration scenes; prepare lowers it by
// one until it reaches zero.
constexpr const char* DemoCounterKey = "KZ10-whatsnew-demo";
constexpr const char* TestingGroupKey = "KZ10_testing_group";
constexpr float SceneCheckLead = 100.0f; // points of scroll before the threshold is met
constexpr float SceneChanceLead = 300.0f; // half-scale height ahead of the generation
constexpr float PercentScale = 100.0f;
constexpr float MinerStartHeight = 1000.0f; // points
constexpr float SpaceDenominator = 300.0f;
constexpr float CharacterDenominator = 250.0f;
constexpr float GroupTwoConstant = 25.0f;
constexpr float GroupOneConstant = 23.5f;
constexpr float SceneLimitMargin = 100.0f; // points below the released height
constexpr float BalloonHalfWidth = 57.0f, BalloonWidth = 114.0f, BalloonHeight = 130.0f; // half-scale
constexpr float CoinObstacleSize = 40.0f; // half-scale
constexpr float HalfScale = 0.5f;

const char* const DemoEasyScenes[]
    = {"miner_easy_047", "miner_easy_050", "miner_easy_051", "miner_easy_053", "miner_easy_057"};
const char* const DemoHardScenes[] = {"miner_hard_048", "miner_hard_049", "miner_hard_052", "miner_hard_054",
    "miner_hard_055", "miner_hard_056", "miner_hard_from_classic_029"};

// A name the library does not know comes back as a negative index and is skipped. The passes run
// over the whole list, so five known names give ten entries, 1 to 5 and then 1 to 5 again; the
// shuffle in renewThemeDecks spreads the repeats.
void appendDemoScenes(SceneIndexes& list, const char* const* names, std::size_t count)
{
    constexpr int Listings = 2; // every demonstration scene comes twice as often
    for (int pass = 0; pass < Listings; ++pass) {
        for (std::size_t i = 0; i < count; ++i) {
            if (const auto index = getSceneIndexByName(names[i]); index >= 0) {
                list.push_back(index);
            }
        }
    }
}

} // namespace

// The director must already know its visible size, because safe areas and the scene limit subtract
// the height taken here.
ClassicWorldGenerator::ClassicWorldGenerator()
    : visibleHeight(eng::Director::getInstance()->getVisibleSize().height)
{
}

// Has to run before the first generate. Heights are zeroed and the tuned values loaded before
// processThemedControlValues, which overwrites some of both for the active character.
void ClassicWorldGenerator::prepare()
{
    fast_rand_init();
    generatedHeight = 0.0f;
    scrolledHeight = 0.0f;
    Globals::MainScreenUpOffset = 0.0f;
    Globals::StartScreenOffset = 0.0f;
    Globals::_properties[Key::LastSceneHeight].setFloat(0.0f);
    Globals::_properties[Key::LastSceneTime].setInt64(secondsSinceEpoch());
    Globals::_properties[Key::ScenesEnabled].setFloat(1.0f);
    // The classic mode is for worlds without copters and later features; none of the game's is one.
    classicMode = false;

    // Without a library the rest of the set-up still runs; chooseScene then has nothing to deal
    // and random generation carries on.
    if (const SceneLibrary* scenes = sceneLibrary()) {
        const auto original = sdbm("original");
        // The easy and hard base decks are what chooseScene falls back on when a theme deck deals
        // nothing.
        baseEasy = scenes->getSceneSelectorForCategoryAndCharacter(SceneCategory::Easy, original);
        baseHard = scenes->getSceneSelectorForCategoryAndCharacter(SceneCategory::Hard, original);
        baseGameOver = scenes->getSceneSelectorForCategoryAndCharacter(SceneCategory::GameOver, original);
        baseScores = scenes->getSceneSelectorForCategoryAndCharacter(SceneCategory::Scores, original);
        tutorial = scenes->getSceneSelectorForCategory(SceneCategory::Tutorial);
    }
    safeAreas.clear();
    generators.initFactory();
    difficulty.reset();

    auto& values = GeneratorValuesManager::getInstance();
    tuning.maxDistanceCoeff = values.getValueForKey("maxDistanceBetweenPlatformsCoeff");
    tuning.maxSafeAreaDistanceCoeff = values.getValueForKey("maxSafeAreaDistanceCoeff");
    tuning.maxBrokenDistanceCoeff = values.getValueForKey("maxBrokenPlatformDistanceCoeff");
    tuning.randomDistanceAddition = values.getValueForKey("distanceAdditionToRandomDistanceBetweenPlatforms");
    tuning.randomDistanceDenominator
        = values.getValueForKey("ditanceDenominatorToRandomDistanceBetweenPlatforms");
    tuning.constantDistance = values.getValueForKey("constantOffsetForDistanceBetweenPlatforms");
    tuning.nextSceneThreshold = values.getValueForKey("nextSceneGenerationThreshold");
    processThemedControlValues();

    auto& defaults = eng::UserDefaults::getInstance();
    const int demoCounter = defaults.getIntegerForKey(DemoCounterKey);
    // The scenes wait in the demo lists until a suit message makes renewThemeDecks mix them in.
    // The counter drops whoever is played, though only the miner gets scenes, so a count of 3
    // covers the next three gameplay set-ups.
    if (getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay) && demoCounter >= 1) {
        if (Globals::ActiveCharacter == "miner") {
            appendDemoScenes(demoEasyScenes, DemoEasyScenes, std::size(DemoEasyScenes));
            appendDemoScenes(demoHardScenes, DemoHardScenes, std::size(DemoHardScenes));
        }
        defaults.setIntegerForKey(DemoCounterKey, demoCounter - 1);
        defaults.flush();
    }
}

// Replaces part of what the values table supplied. The miner keeps the loaded distances and starts
// higher instead, the others get a fixed denominator, and the saved testing group matters only for
// characters that are neither miner nor space. A group other than 1 or 2 keeps the loaded constant
// distance.
void ClassicWorldGenerator::processThemedControlValues()
{
    const int group = eng::UserDefaults::getInstance().getIntegerForKey(TestingGroupKey);
    const auto character = sdbm(Globals::ActiveCharacter);
    if (character == constexpr_sdbm("miner")) {
        Globals::MainScreenUpOffset = MinerStartHeight;
        Globals::StartScreenOffset = MinerStartHeight;
        generatedHeight = MinerStartHeight;
        scrolledHeight = MinerStartHeight;
    } else if (character == constexpr_sdbm("space")) {
        tuning.randomDistanceDenominator = SpaceDenominator;
    } else {
        tuning.randomDistanceDenominator = CharacterDenominator;
        if (group == 2) {
            tuning.constantDistance = GroupTwoConstant;
        } else if (group == 1) {
            tuning.constantDistance = GroupOneConstant;
        }
    }
}

EntityId ClassicWorldGenerator::getTopPlatform(const Scene& scene)
{
    return findTopPlatform(scene, true);
}

void ClassicWorldGenerator::setSceneGenerationState(std::int32_t state)
{
    // Stored before the message goes out, so a handler that asks for the state already gets the
    // new one.
    generationState = state;
    MsgWithInt announcement(Msg_Generation_State, state);
    sendMessage(announcement);
}

// One safe area of any type is enough to refuse a scene, even one that blocks neither objects nor
// platforms. tryStartScene asks again on each attempt, so a refusal only delays the scene.
bool ClassicWorldGenerator::isSceneGenerationAllowed() const
{
    return globalFloat(Key::ScenesEnabled) != 0.0f && safeAreas.empty() && !scenesHeld
        && chasingObjects.empty();
}

// Areas may overlap, so a single blocking one decides, whatever the others allow.
bool ClassicWorldGenerator::isObjectsSafeArea() const
{
    return std::any_of(
        safeAreas.begin(), safeAreas.end(), [](const SafeArea& a) { return a.blocksObjects(); });
}

bool ClassicWorldGenerator::isPlatformsSafeArea() const
{
    return std::any_of(
        safeAreas.begin(), safeAreas.end(), [](const SafeArea& a) { return a.blocksPlatforms(); });
}

// With a view of 1000, a distance of 2000 from height 500 and a release of 100, the area runs from
// -500 to 1500 and its release height is 1400. A release of zero puts the release height at the
// end.
void ClassicWorldGenerator::generateSafeAreaForDistance(
    std::int32_t type, float distance, float height, float release)
{
    SafeArea area;
    area.type = type;
    area.startHeight = height - visibleHeight;
    area.endHeight = distance + height - visibleHeight;
    area.releaseHeight = area.endHeight - release;
    safeAreas.push_back(area);
}

EntityId ClassicWorldGenerator::generate(Scene& scene)
{
    // The state moves first, so the call that starts a scene can also return its first object.
    // While a scene is only desired the random routine keeps running, which brings new top
    // platforms for the next attempt.
    stateStep(scene);
    const EntityId made = generationState == SceneEmission ? generateScene(scene, true, false)
        : classicMode                                      ? generateClassicModRandom(scene)
                                                           : generateRandom(scene);
    if (made.isSet()) {
        // Position plus scroll gives a height measured from the world and not from the screen. It
        // is set before the entity joins the scene, so whatever reacts to the addition can read
        // it.
        Entity::setFloatProperty(made, Key::ObjectGlobalHeight, scrolledHeight + nodePosition(made).y);
        scene.addEntityToScene(made);
    }
    return made;
}

// Makes at most one transition a call, so a scene desired now is first attempted on the next call.
// SceneEmission and Filling pass through untouched.
void ClassicWorldGenerator::stateStep(Scene& scene)
{
    if (generationState == Random && classicMode) {
        constexpr float ClassicScenesFrom = 3000.0f; // points of scroll
        constexpr int SceneOdds = 18; // one draw in nineteen asks for a scene
        // The height is tested first, so lower down no number is drawn and the shared random
        // sequence does not advance.
        if (scrolledHeight > ClassicScenesFrom
            && std::uniform_int_distribution<int>(0, SceneOdds)(Globals::Randomizer) == SceneOdds / 2) {
            setSceneGenerationState(SceneDesired);
        }
    } else if (generationState == Random) {
        // With the last scene at 4000 and a threshold of 1500, draws begin once the scroll passes
        // 5400. From then on each call draws again until one succeeds, so the chance applies per
        // call and not per stretch of height.
        if (scrolledHeight + SceneCheckLead > globalFloat(Key::LastSceneHeight) + tuning.nextSceneThreshold) {
            const float u = std::uniform_real_distribution<float>(0.0f, 1.0f)(Globals::Randomizer);
            // The distribution is read as a percentage: 30 lets about three draws in ten through,
            // and 0 lets none.
            if (PercentScale * u
                < difficulty.getDesiredSceneDistribution(generatedHeight + SceneChanceLead)) {
                setSceneGenerationState(SceneDesired);
            }
        }
    } else if (generationState == SceneDesired) {
        tryStartScene(scene);
    }
}

// Tries the forced scene, then the theme deck, then the base deck. Call it only when a scene could
// start, since asking uses up the forced index.
const eng::ValueMap* ClassicWorldGenerator::chooseScene()
{
    SceneLibrary* scenes = sceneLibrary();
    if (scenes == nullptr) {
        return nullptr;
    }
    if (Globals::NextScene != Globals::NoNextScene) {
        const auto forced = Globals::NextScene;
        // Cleared before the lookup, so an index that the library cannot resolve is dropped after
        // one try and the decks take over.
        Globals::NextScene = Globals::NoNextScene;
        if (const eng::ValueMap* entry = scenes->getSceneByIndex(forced)) {
            return entry;
        }
    }
    // Half-scale, to match HardScenesHeight, with the start offset added to the scroll. Without an
    // offset the hard decks begin at a scroll of 25000 points; with an offset of 1000 they begin
    // at 24000.
    const float height = scrolledHeight * HalfScale + Globals::StartScreenOffset * HalfScale;
    const bool hard = height >= HardScenesHeight;
    if (const eng::ValueMap* entry = (hard ? themeHard : themeEasy).getNextScene()) {
        return entry;
    }
    // The fallback stays within the difficulty already chosen, so a hard theme deck with nothing
    // to deal never leads to an easy scene.
    return (hard ? baseHard : baseEasy).getNextScene();
}

// The top platform must exist, be unbroken and carry nothing. An early return leaves the state at
// SceneDesired, so the next generate tries again, possibly over a newer platform.
void ClassicWorldGenerator::tryStartScene(Scene& scene)
{
    const EntityId top = getTopPlatform(scene);
    if (!isSceneGenerationAllowed() || !top.isSet()
        || Entity::getIntegerProperty(top, Key::Type) == EntityType::BrokenPlatform
        || !Entity::getChildren(top).empty()) {
        return;
    }
    const eng::ValueMap* entry = chooseScene();
    // Without a scene to deal, or with one that has no objects, random generation goes on and the
    // next try waits for the threshold again.
    if (entry == nullptr) {
        eng::reportOnce("res/scenes.plist: no prebuilt scene to deal for this height");
    } else if (auto objects = entry->find("objects");
               objects == entry->end() || objects->second.asValueVector().empty()) {
        auto name = entry->find("name");
        eng::reportOnce(fmt::format("res/scenes.plist: scene \"{}\" has no objects",
            name == entry->end() ? "" : name->second.asString()));
        entry = nullptr;
    }
    if (entry == nullptr) {
        // Moves the base of the threshold up to the present scroll; otherwise stateStep could ask
        // for a scene again on the very next call.
        Globals::_properties[Key::LastSceneHeight].setFloat(scrolledHeight);
        setSceneGenerationState(Random);
        return;
    }
    // Copied because the scene is emitted over many calls, during which a suit message may rebuild
    // the decks. The objects below are read from the copy for the same reason.
    currentScene = *entry;
    const auto& objects = currentScene.at("objects").asValueVector();
    // The last object stands for the top of the scene, so the limit check relies on the data
    // listing the highest object last.
    const float lastY = objects.back().asValueMap().count("posY") != 0
        ? objects.back().asValueMap().at("posY").asFloat()
        : 0.0f;
    // With a limit of 2500 and the top platform at 700, a last object at 1700 fits and one at 1800
    // does not, as the sum must stay below the limit. A scene that is too tall leaves the state at
    // SceneDesired, and the next attempt asks for another.
    if (!sceneLimitActive || lastY + nodePosition(top).y < sceneLimitHeight) {
        // Index and serial are updated before the announcement, so its handlers find the values of
        // the new scene.
        sceneObjectIndex = 0;
        ++sceneSerial;
        setSceneGenerationState(SceneEmission);
    }
}

EntityId ClassicWorldGenerator::createObject(std::string_view name)
{
    return createObject(std::uint64_t {sdbm(name)});
}

EntityId ClassicWorldGenerator::createObject(std::uint64_t nameHash)
{
    // An unset id means that the interface declines, and the registry makes the object instead.
    if (factoryInterface != nullptr) {
        if (const EntityId substitute = factoryInterface->createObject(nameHash); substitute.isSet()) {
            return substitute;
        }
    }
    return EntityFactory::createObject(nameHash);
}

// The interface may also serve types outside the switch. If it does not, those types give an
// invalid id, which callers have to expect.
EntityId ClassicWorldGenerator::applyBonusObject(std::uint64_t bonusType, EntityId host)
{
    if (factoryInterface != nullptr) {
        if (const EntityId substitute = factoryInterface->applyBonusObject(bonusType, host);
            substitute.isSet()) {
            return substitute;
        }
    }
    switch (bonusType) {
    case EntityType::Spring:
    case EntityType::Trampoline:
    case EntityType::LaundryBasket:
    case EntityType::Jetpack:
    case EntityType::PropellerHat:
    case EntityType::ChasingStar:
        return createDefaultBonus(static_cast<std::int32_t>(bonusType), host);
    default:
        return EntityId::invalid();
    }
}

// Replaces the decks outright, so progress through the old ones is lost. Without a library it
// returns before touching the demo lists, which then wait for the next suit.
void ClassicWorldGenerator::renewThemeDecks(std::uint64_t theme)
{
    const SceneLibrary* scenes = sceneLibrary();
    if (scenes == nullptr) {
        return;
    }
    const auto original = std::uint64_t {sdbm("original")};
    themeEasy
        = scenes->getSceneSelectorForCategoryAndCharacters(SceneCategory::Easy, {theme, original}, theme);
    themeHard
        = scenes->getSceneSelectorForCategoryAndCharacters(SceneCategory::Hard, {theme, original}, theme);
    themeDesigned = scenes->getSceneSelectorForCategoryAndCharacter(SceneCategory::Designed, theme);
    renewEndDecks(theme);
    if (!demoEasyScenes.empty()) {
        themeEasy.addScenes(demoEasyScenes);
        themeEasy.shuffle();
        // Emptied so that a later suit change does not add the same scenes again.
        demoEasyScenes.clear();
    }
    if (!demoHardScenes.empty()) {
        themeHard.addScenes(demoHardScenes);
        themeHard.shuffle();
        demoHardScenes.clear();
    }
}

// Separate from renewThemeDecks because a theme switch renews only these two decks and leaves the
// easy and hard ones as they are.
void ClassicWorldGenerator::renewEndDecks(std::uint64_t theme)
{
    if (const SceneLibrary* scenes = sceneLibrary()) {
        themeGameOver = scenes->getSceneSelectorForCategoryAndCharacter(SceneCategory::GameOver, theme);
        themeScores = scenes->getSceneSelectorForCategoryAndCharacter(SceneCategory::Scores, theme);
    }
}

void ClassicWorldGenerator::addObstacles(const MsgSceneObstacles& message)
{
    for (const auto& record : message.obstacles) {
        GenerateObstacle obstacle;
        obstacle.rect = record.rect;
        obstacle.controlPoints = record.controlPoints;
        obstacle.width = record.width;
        obstacle.entity = record.entity;
        obstacles.push_back(std::move(obstacle));
    }
    // Keeps the whole list ordered by left edge, with equal edges in order of arrival. Erasing
    // entries later does not disturb that order.
    std::stable_sort(obstacles.begin(), obstacles.end(),
        [](const GenerateObstacle& a, const GenerateObstacle& b) { return a.rect.minX() < b.rect.minX(); });
}

// Balloons are centred on the requested x, while coins start at it. A request at (320, 800) points
// becomes x 103 to 217 and y 400 to 530 for a balloon, and x 160 to 200 and y 400 to 440 for a
// coin. Other kinds add nothing.
void ClassicWorldGenerator::queueObstacles(Message& message)
{
    const auto* queued = message.as<MsgQueueSceneObjects>();
    if (queued == nullptr) {
        return;
    }
    MsgSceneObstacles found;
    for (const auto& request : queued->requests) {
        const eng::Vec2 at = request.position * HalfScale;
        if (request.entityType == EntityType::Balloon) {
            found.obstacles.push_back(
                {{at.x - BalloonHalfWidth, at.y, BalloonWidth, BalloonHeight}, {}, 0.0f, {}});
        } else if (request.entityType == EntityType::SceneCoin) {
            found.obstacles.push_back({{at.x, at.y, CoinObstacleSize, CoinObstacleSize}, {}, 0.0f, {}});
        }
    }
    if (!found.obstacles.empty()) {
        // Sent rather than stored here; the records join the list when a Msg_Scene_Obstacles
        // message reaches addObstacles.
        sendMessage(found);
    }
}

void ClassicWorldGenerator::handleMessage(Message& message)
{
    const auto* entity = message.as<MsgWithEntity>();
    const auto* area = message.as<MsgSafeArea>();
    switch (message.id) {
    case Msg_Remove_Entity_From_Scene:
        if (entity != nullptr) {
            std::erase_if(obstacles, [&](const GenerateObstacle& o) { return o.entity == entity->entity; });
        }
        break;
    case Msg_Queue_Scene_Objects:
        queueObstacles(message);
        break;
    case Msg_Scene_Obstacles:
        if (const auto* added = message.as<MsgSceneObstacles>()) {
            addObstacles(*added);
        }
        break;
    case Msg_Transition_Suit:
        if (const auto* suit = message.as<MsgTranstionSuit>()) {
            renewThemeDecks(sdbm(suit->suit.theme));
        }
        break;
    case Msg_Game_Finished:
        generators.reset();
        difficulty.reset();
        sceneSerial = 0;
        break;
    case Msg_Add_Safe_Area:
        if (area != nullptr) {
            generateSafeAreaForDistance(SafeArea::Objects, area->distance, area->height, 0.0f);
        }
        break;
    case Msg_Push_Safe_Area:
        safeAreas.push_back(SafeArea {});
        break;
    case Msg_Pop_Safe_Area:
        // One pop clears every area of type Pushed, however many there are.
        std::erase_if(safeAreas, [](const SafeArea& a) { return a.type == SafeArea::Pushed; });
        break;
    case Msg_Add_Copter_Safe_Area:
        if (area != nullptr) {
            generateSafeAreaForDistance(SafeArea::Copter, area->distance, area->height, 0.0f);
        }
        break;
    case Msg_Add_Spring_Safe_Area:
        if (area != nullptr) {
            generateSafeAreaForDistance(SafeArea::Spring, area->distance, area->height, area->release);
        }
        break;
    case Msg_Release_Scenes:
        // A message without release data lifts the hold but leaves an earlier limit in force. A
        // distance of zero or less removes the limit.
        scenesHeld = false;
        if (const auto* release = message.as<MsgReleaseScenes>()) {
            sceneLimitActive = release->distance > 0.0f;
            if (sceneLimitActive) {
                // A distance of 3000 from height 600 with a view of 1000 gives a limit of 2500.
                sceneLimitHeight = release->distance + release->height - visibleHeight - SceneLimitMargin;
            }
        }
        break;
    case Msg_Hold_Scenes:
        scenesHeld = true;
        break;
    case Msg_Booster_Started:
        if (const auto* booster = message.as<MsgWithInt>();
            booster && booster->value == EntityType::Jetpack) {
            ++jetpacksStarted;
        }
        break;
    case Msg_Scene_Theme_Switch:
        if (const auto* themeSwitch = message.as<MsgSceneThemeSwitch>()) {
            renewEndDecks(sdbm(ResourceLibrary::getCharacterDesc(themeSwitch->newName).theme));
        }
        break;
    case Msg_Add_Chasing_Object:
        if (entity != nullptr) {
            chasingObjects.push_back(entity->entity);
        }
        break;
    case Msg_Remove_Chasing_Object:
        if (entity != nullptr) {
            if (auto found = std::find(chasingObjects.begin(), chasingObjects.end(), entity->entity);
                found != chasingObjects.end()) {
                // Takes out one entry a message, so an object added twice goes on refusing scenes
                // until it has been removed twice.
                chasingObjects.erase(found);
            }
        }
        break;
    case Msg_Get_World_Top:
        // The answer is written into the message itself, where the sender can read it.
        if (auto* top = message.as<MsgWorldTop>()) {
            top->x = sceneOrigin.x;
            top->baseHeight = sceneOrigin.y;
        }
        break;
    default:
        break;
    }
    // The cases above break and do not return, so the generators receive every message, after this
    // class has acted on it.
    generators.handleMessage(message);
}

} // namespace kz2
