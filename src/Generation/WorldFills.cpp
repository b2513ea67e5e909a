/*
 * Fills a screen with objects in one go, for the start of a run and for the menu, loading and
 * game-over worlds, instead of letting them appear as the world scrolls. Random fills loop over
 * generate, while designed ones copy a prebuilt scene into currentScene and replay it through
 * generateScene; both stop at a platform above the top of the screen. The designed fills share
 * fillDesigned, which scales each object's height and gives it its entrance before the scene takes
 * it in. Each fill sets the state to Filling first and must leave it at Random on each way out.
 */
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Base/Report.h"
#include "Core/Component.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Factory/MiniCopterRecipes.h"
#include "Files/UserDefaults.h"
#include "Game/GameOverDecor.h"
#include "Game/SceneCameraThresholdComponent.h"
#include "Game/StartupAnimationComponents.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/GenerationNodes.h"
#include "Generation/SceneLookup.h"
#include "Managers/CharactersManager.h"
#include "Managers/MiniCoptersManager.h"
#include "Scene/Node.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <random>

namespace kz2 {
namespace {

// Names the saved list of tutorials already shown; a changed key would lose the progress stored on
// players' devices.
constexpr const char* CompletedTutorialsKey = "KZ10-completed-tutorials";
// Joins scene names in the saved list, so a tutorial scene's name must not contain it.
constexpr const char* TutorialSeparator = "|";
constexpr float RunFillRise = 40.0f; // points above the screen that the first platform must reach
constexpr float TutorialThresholdHeight = 470.0f; // points
constexpr eng::Vec2 FillBasePlatform {320.0f, -20.0f}; // points: the platform under a filled scene
constexpr int MaxFillSteps = 2000; // a screen takes a few dozen; more means the world is not rising
constexpr std::int32_t TutorialOrigin = -3;
constexpr std::int32_t StartupOrigin = -1;
constexpr std::int32_t GameOverOrigin = -2;
constexpr std::int32_t LeaderboardOrigin = -4;
constexpr float DesignedFillRise = 20.0f; // points above the screen that the last platform must reach
constexpr float LevelBarLead = 0.4f; // seconds after the fill's own delay
constexpr float ThemeChangeButtonDelay = 0.5f; // seconds
constexpr const char* OriginalCategory = "original";
constexpr const char* OriginalStartupScene = "gameoverclassic8";
constexpr int MaxStartupSeed = 999999999;
constexpr eng::Rect LogoObstacle {60.0f, 70.0f, 520.0f, 140.0f}; // points; y is below the logo's centre
constexpr float HalfScale = 0.5f;
constexpr int PlainRows = 25;
constexpr float PlainRowHeight = 50.0f; // points
// A draw from 0 to 263 gives x = 2 * (draw + 28.5), that is 57 to 583 points.
constexpr int ColumnSpan = 263; // half-scale units of the column draw
constexpr float ColumnStart = 28.5f; // half-scale
constexpr float DecorSeconds = 0.15f; // between two falling decor objects
constexpr float DecorDrop = 300.0f; // half-scale points below the screen's top where decor appears
constexpr int PercentDraws = 100; // decor rolls are whole numbers from [0, 100]
// Rolls of 81 to 100 are 20 of the 101 equally likely values, about one in five.
constexpr int BrokenDecorFrom = 81;
constexpr int MonsterDecorFrom = 96;
constexpr float DecorSpin = 1.0f; // radians a second either way, at most
constexpr float DecorSideSpeed = 3.0f; // metres a second either way, at most
constexpr float DecorFallSpeedMin = 1.0f, DecorFallSpeedMax = 15.0f; // metres a second downward
// The character screen's carousel, in points.
constexpr eng::Rect CarouselAreas[] = {{0, 0, 120, 170}, {80, 60, 440, 230}, {480, 0, 120, 170}};

// Runs `call` after `seconds` on the scene's root node, or at once when the scene has none.
void afterDelay(Scene& scene, float seconds, std::function<void()> call)
{
    if (eng::Node* root = scene.getSceneNode()) {
        // The action outlives the caller's stack frame, so callers must capture by value anything
        // the call needs.
        root->runAction(
            eng::Sequence::create({eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(call))}));
    } else {
        call();
    }
}

void announceScoresButton(const std::string& category)
{
    MsgUpdateScoresButton update(category);
    sendMessage(update);
}

void broadcast(std::int32_t id)
{
    Message message(id);
    sendMessage(message);
}

// The scaled heights of designed fills; an unset multiplier would stack the whole world at 0.
float verticalMultiplier()
{
    // Designed heights are multiplied by this: with 1.2 an object designed at 500 points is placed
    // at 600.
    if (Globals::VerticalPositionMultiplier > 0.0f) {
        return Globals::VerticalPositionMultiplier;
    }
    eng::reportOnce(
        "world generation: the vertical position multiplier is not set; filled worlds keep their heights");
    return 1.0f;
}

constexpr float SlideInHold = 0.2f; // seconds after arriving
constexpr float FadeInHold = 1.0f; // seconds after the fade

// A new slide-in from the nearer side.
void slideIn(EntityId object, float delay, float hold)
{
    auto* moving = createComponent<StartupMovingComponent>(object);
    moving->moveIn = true;
    moving->delay = delay;
    moving->arrivalPause = hold;
}

// The object's own blink starts later, or a new fade-in does.
void fadeInAfter(EntityId object, float delay)
{
    if (auto* blink = Entity::getComponent<StartupFadeInOutComponent>(object)) {
        blink->delay = delay;
        return;
    }
    auto* fade = createComponent<StartupOpacityComponent>(object);
    fade->delay = delay;
    fade->pause = FadeInHold;
}

// Objects with a blink of their own stay transparent when they wake; the others slide in.
void blinkDoneOrSlideIn(EntityId object, float delay)
{
    if (auto* blink = Entity::getComponent<StartupFadeInOutComponent>(object)) {
        blink->done = true;
    } else {
        slideIn(object, delay, SlideInHold);
    }
}

// Between the score card and the game-over menu, as they answer now.
float leaderboardHeight(float visibleHeight)
{
    // Each message starts with the value to use if nothing answers: the top of the screen for the
    // card and 0 for the menu. With no answers and a screen of 1000 points the leaderboard lands
    // at 500.
    MsgWithFloat card(Msg_Get_Scorecard_Height, visibleHeight);
    sendMessage(card);
    MsgWithFloat menu(Msg_Get_Game_Over_Menu_Height, 0.0f);
    sendMessage(menu);
    return (card.value + menu.value) * 0.5f;
}

bool isPlatform(EntityId id)
{
    return Entity::getIntegerProperty(id, Key::Class) == EntityClass::Platform;
}

std::string sceneName(const eng::ValueMap& entry)
{
    auto name = entry.find("name");
    return name == entry.end() ? std::string() : name->second.asString();
}

} // namespace

void ClassicWorldGenerator::fillWorld(Scene& scene)
{
    setSceneGenerationState(Filling);
    // With 960 visible points the fill goes on until a platform stands at 1000 or higher, so the
    // top of the first screen is never bare.
    const float stopHeight = visibleHeight + RunFillRise;
    bool filled = false;
    for (int step = 0; step < MaxFillSteps && !filled; ++step) {
        const EntityId made = generate(scene);
        scene.evaluateActiveEntities();
        // Only a platform ends the fill: another object at that height does not show that the
        // platforms reach it. A step that makes nothing still counts towards MaxFillSteps, which
        // keeps the loop finite.
        filled = made.isSet() && isPlatform(made) && nodePosition(made).y >= stopHeight;
    }
    if (!filled) {
        eng::reportf("world generation: the first screen did not fill in {} steps; the tuned gaps may be 0",
            MaxFillSteps);
    }
    setSceneGenerationState(Random);
}

// Makes the entry the scene that generateScene emits next: the index returns to the first object
// and the serial goes up, so that two runs of the same entry carry different serials. On null it
// returns false and leaves the scene in progress untouched.
bool ClassicWorldGenerator::startFilledScene(const eng::ValueMap* entry)
{
    if (entry == nullptr) {
        return false;
    }
    currentScene = *entry;
    sceneObjectIndex = 0;
    ++sceneSerial;
    return true;
}

// Puts a platform just under the bottom edge, at y -20. The prebuilt fills call it after starting
// their scene and before the first object, so the base is in the scene ahead of everything they
// emit.
void ClassicWorldGenerator::addFillBasePlatform(Scene& scene)
{
    const EntityId base = EntityFactory::createObject("static");
    placeNode(base, FillBasePlatform);
    scene.addEntityToScene(base);
    scene.evaluateActiveEntities();
}

// Starts a first run on a tutorial the player has not yet been shown, or on a random world when
// there are no tutorials. The choice is saved before the world is built, so a tutorial counts as
// shown even if the player quits halfway.
void ClassicWorldGenerator::fillWorldForStartTutorial(Scene& scene)
{
    const eng::ValueMap* entry = tutorial.getNextScene();
    if (entry == nullptr) {
        eng::reportOnce("res/scenes.plist: no tutorial scene; the first run starts on a random world");
        fillWorld(scene);
        return;
    }
    setSceneGenerationState(Filling);
    auto& defaults = eng::UserDefaults::getInstance();
    const std::string stored = defaults.getStringForKey(CompletedTutorialsKey);
    const auto shown
        = stored.empty() ? std::vector<std::string> {} : splitStringToStringVector(stored, TutorialSeparator);
    std::size_t replaced = 0;
    // Skips scenes already shown, at most as many times as there are names in the list. If a, b
    // and c are handed out in turn and "a|b" is stored, two skips lead to c and "a|b|c" is saved.
    // On the next run three skips lead back to a.
    while (
        replaced < shown.size() && std::find(shown.begin(), shown.end(), sceneName(*entry)) != shown.end()) {
        entry = tutorial.getNextScene();
        ++replaced;
    }
    const std::string name = sceneName(*entry);
    // As many skips as there are tutorials means that the whole set has been seen, so the list
    // starts again with just this name. An empty list also takes the bare name, which avoids a
    // leading separator.
    const bool restart = replaced == tutorial.getCount() || stored.empty();
    defaults.setStringForKey(CompletedTutorialsKey, restart ? name : stored + TutorialSeparator + name);
    defaults.flush();

    startFilledScene(entry);
    // The loop below runs only while this state holds, so a change of state during emission ends
    // it; MaxFillSteps is the backstop.
    generationState = SceneEmission;
    addFillBasePlatform(scene);
    bool thresholdPlaced = false;
    for (int step = 0; step < MaxFillSteps && generationState == SceneEmission; ++step) {
        const EntityId made = generateScene(scene, false, true);
        if (!made.isSet()) {
            continue;
        }
        Entity::setIntegerProperty(made, Key::OriginSceneId, TutorialOrigin);
        // Just one object gets the camera threshold: the first above 470 points that is not a
        // broken platform. It is attached before the object joins the scene.
        if (!thresholdPlaced && nodePosition(made).y > TutorialThresholdHeight
            && Entity::getIntegerProperty(made, Key::Type) != EntityType::BrokenPlatform) {
            createComponent<SceneCameraThresholdComponent>(made)->triggerHeight = TutorialThresholdHeight;
            thresholdPlaced = true;
        }
        scene.addEntityToScene(made);
        scene.evaluateActiveEntities();
    }
    scene.evaluateActiveEntities();
    setSceneGenerationState(Random);
}

// Prefers the theme's own scenes and falls back to the base set. The result is null when neither
// has one, which fillDesigned accepts.
const eng::ValueMap* ClassicWorldGenerator::nextEndScene(bool scores)
{
    if (const eng::ValueMap* entry = (scores ? themeScores : themeGameOver).getNextScene()) {
        return entry;
    }
    return (scores ? baseScores : baseGameOver).getNextScene();
}

// Gives one object its entrance and then hides it until that plays. scaledY must be the height
// after the multiplier, because two of the delays are worked out from where the object stands on
// the screen.
void ClassicWorldGenerator::applyStartupHandling(
    EntityId object, const StartupHandling& handling, float scaledY) const
{
    constexpr int SlideInMode = 1;
    constexpr int FromTopMode = 2;
    switch (handling.kind) {
    case StartupHandling::Designed:
        if (handling.mode == SlideInMode) {
            blinkDoneOrSlideIn(object, handling.delay);
        } else if (handling.mode == FromTopMode) {
            // Objects near the top come first: on a screen of 1000 points, y 250 waits 0.75
            // seconds plus the delay. Above the top edge the difference turns negative and is held
            // at 0.
            fadeInAfter(object, std::max(0.0f, (visibleHeight - scaledY) / visibleHeight) + handling.delay);
        } else {
            // The reverse sweep, from the bottom up: y 250 on a screen of 1000 waits 0.25 seconds
            // plus the delay.
            fadeInAfter(object, scaledY / visibleHeight + handling.delay);
        }
        break;
    case StartupHandling::GameOver:
        blinkDoneOrSlideIn(object, handling.delay);
        break;
    case StartupHandling::ThemeChange:
        slideIn(object, 0.0f, 0.0f);
        break;
    case StartupHandling::Loading:
        // Each object draws its own delay between 0 and 1 second, so the loading world appears in
        // scattered order.
        createComponent<StartupOpacityComponent>(object)->delay
            = std::uniform_real_distribution<float>(0.0f, 1.0f)(Globals::Randomizer);
        break;
    }
    // Sent last, so that the component that brings the object back is already attached when the
    // message arrives.
    Message hidden(Msg_Entity_Hidden);
    sendMessage(object, hidden);
}

// Replays one prebuilt scene until a platform passes the top of the screen or the scene runs out.
// Each object is made, tagged with its origin, moved to its final height, given its entrance and
// only then added to the scene. A null entry leaves the world empty but still restores the Random
// state.
void ClassicWorldGenerator::fillDesigned(Scene& scene, const eng::ValueMap* entry, std::int32_t origin,
    bool leaderboard, const StartupHandling& handling)
{
    setSceneGenerationState(Filling);
    if (!startFilledScene(entry)) {
        eng::reportOnce("res/scenes.plist: no scene for the menu or game-over world; it stays empty");
        setSceneGenerationState(Random);
        return;
    }
    addFillBasePlatform(scene);
    const float multiplier = verticalMultiplier();
    const float stopHeight = visibleHeight + DesignedFillRise;
    // Counted after startFilledScene, since currentScene holds the previous scene until then.
    const auto objectCount = currentScene["objects"].asValueVector().size();
    bool filled = false;
    while (!filled) {
        // A scene that ends below the top of the screen ends the fill with it.
        if (static_cast<std::size_t>(sceneObjectIndex) >= objectCount) {
            eng::reportOnce(fmt::format(
                "res/scenes.plist: scene \"{}\" ends below the top of the screen", sceneName(currentScene)));
            break;
        }
        // This loop has no step limit. It relies on generateScene moving sceneObjectIndex forward,
        // including on steps that return no object.
        const EntityId made = generateScene(scene, false, true);
        if (!made.isSet()) {
            continue;
        }
        const auto entityClass = Entity::getIntegerProperty(made, Key::Class);
        const auto type = Entity::getIntegerProperty(made, Key::Type);
        Entity::setIntegerProperty(made, Key::OriginSceneId, origin);
        eng::Vec2 position = nodePosition(made);
        const bool board = leaderboard && type == EntityType::SceneLeaderboard;
        const bool scoreName = entityClass == EntityClass::ScoreName && !board;
        if (board) {
            // The leaderboard ignores its designed height and goes midway between score card and
            // menu. Of the other objects, score names keep their designed height in a leaderboard
            // fill, and a loading fill scales nothing.
            position.y = leaderboardHeight(visibleHeight);
        } else if ((!leaderboard || !scoreName) && handling.kind != StartupHandling::Loading) {
            position.y *= multiplier;
        }
        placeNode(made, position);
        // Score names and score marks show at once, and so does the leaderboard.
        if (!scoreName && !board && type != EntityType::ScoreMark) {
            applyStartupHandling(made, handling, position.y);
        }
        scene.addEntityToScene(made);
        scene.evaluateActiveEntities();
        // Compares the scaled height: with a screen of 1000 points and a multiplier of 1.2, a
        // platform designed at 900 lands at 1080, passes 1020 and ends the fill.
        filled = entityClass == EntityClass::Platform && position.y >= stopHeight;
    }
    scene.evaluateActiveEntities();
    setSceneGenerationState(Random);
}

// The original category has one fixed scene, looked up by name; the other categories take the next
// game-over scene. Without a scene library the entry stays null, and fillDesigned then leaves the
// world empty.
void ClassicWorldGenerator::fillWorldForDesignedStartup(Scene& scene, float delay, int mode)
{
    const std::string category = CharactersManager::getInstance().getCurrentCharacterCategoryName();
    const eng::ValueMap* entry = nullptr;
    if (category == OriginalCategory) {
        if (SceneLibrary* scenes = sceneLibrary(); scenes != nullptr) {
            entry = scenes->getSceneByIndex(getSceneIndexByName(OriginalStartupScene));
        }
    } else {
        entry = nextEndScene(false);
    }
    fillDesigned(scene, entry, StartupOrigin, false, {StartupHandling::Designed, delay, mode});
    announceScoresButton(category);
}

void ClassicWorldGenerator::fillWorldForGameOver(Scene& scene, float delay)
{
    fillDesigned(scene, nextEndScene(false), GameOverOrigin, false, {StartupHandling::GameOver, delay, 0});
    announceScoresButton(CharactersManager::getInstance().getCurrentCharacterCategoryName());
    // The level bar waits for the entrances to get going: a delay of 0.6 seconds starts it after 1
    // second.
    afterDelay(scene, delay + LevelBarLead, [] { broadcast(Msg_Start_Filling_Level_Bar); });
}

void ClassicWorldGenerator::fillWorldForGameOverWithLeaderboard(Scene& scene, float delay)
{
    fillDesigned(scene, nextEndScene(true), LeaderboardOrigin, true, {StartupHandling::GameOver, delay, 0});
    announceScoresButton(Globals::ActiveTheme);
    afterDelay(scene, delay + LevelBarLead, [] { broadcast(Msg_Start_Filling_Level_Bar); });
    // Broadcast after the fill, when the scene's leaderboard object has already been placed and
    // added.
    broadcast(Msg_Show_Leaderboard_In_World);
}

void ClassicWorldGenerator::fillWorldForThemeChangeGameOver(
    Scene& scene, bool /*unused*/, const std::string& categoryName)
{
    fillDesigned(scene, nextEndScene(false), GameOverOrigin, false, {StartupHandling::ThemeChange, 0.0f, 0});
    // The name is captured by copy because the call runs half a second later, when the caller's
    // string may be gone.
    afterDelay(scene, ThemeChangeButtonDelay, [categoryName] { announceScoresButton(categoryName); });
}

void ClassicWorldGenerator::fillWorldForThemeChangeDesignedStartup(
    Scene& scene, bool /*unused*/, const std::string& categoryName)
{
    // Differs from the game-over variant only in the origin tag that the objects carry.
    fillDesigned(scene, nextEndScene(false), StartupOrigin, false, {StartupHandling::ThemeChange, 0.0f, 0});
    afterDelay(scene, ThemeChangeButtonDelay, [categoryName] { announceScoresButton(categoryName); });
}

void ClassicWorldGenerator::fillWorldForLoading(Scene& scene)
{
    // The running total is shared by all components of this type, so it is cleared before the fill
    // and read after it. The level bar below then waits for the delays of this world and not of an
    // earlier one.
    StartupOpacityComponent::resetTotalDelayTime();
    fillDesigned(scene, nextEndScene(false), GameOverOrigin, false, {StartupHandling::Loading, 0.0f, 0});
    announceScoresButton(CharactersManager::getInstance().getCurrentCharacterCategoryName());
    afterDelay(
        scene, StartupOpacityComponent::getTotalDelayTime(), [] { broadcast(Msg_Start_Filling_Level_Bar); });
}

void ClassicWorldGenerator::fillWorldForStartup(Scene& scene)
{
    setSceneGenerationState(Filling);
    StartupOpacityComponent::resetTotalDelayTime();
    // Seeded before anything is generated, so the draws that the fill takes from this generator
    // all follow from one number.
    Globals::Randomizer.reset(static_cast<std::uint64_t>(eng::randomInt(0, MaxStartupSeed)));
    MiniCoptersManager::getInstance().reset();
    const float logoY = globalFloat(Key::LogoY);
    GenerateObstacle logo;
    // Keeps generated objects off the logo, in half-scale units. With the logo at 800 points, y is
    // (800 - 70) * 0.5 = 365 and the height 70, which covers 730 to 870 points, centred on the
    // logo.
    logo.rect = eng::Rect(LogoObstacle.minX() * HalfScale, (logoY - LogoObstacle.minY()) * HalfScale,
        LogoObstacle.size.width * HalfScale, LogoObstacle.size.height * HalfScale);
    // Keeps the logo's obstacle in the list after generation has passed it.
    logo.dropWhenPassed = false;
    obstacles.push_back(logo);
    // The list stays ordered by left edge, and obstacles with equal edges keep their relative
    // order.
    std::stable_sort(obstacles.begin(), obstacles.end(),
        [](const GenerateObstacle& a, const GenerateObstacle& b) { return a.rect.minX() < b.rect.minX(); });
    fillWithGenerated(scene, [](EntityId made) {
        createComponent<StartupOpacityComponent>(made);
        createComponent<StartupPositionComponent>(made);
        Entity::setIntegerProperty(made, Key::OriginSceneId, StartupOrigin);
    });
    setSceneGenerationState(Random);
}

void ClassicWorldGenerator::fillWorldForThemeChangeStartup(Scene& scene, bool /*unused*/)
{
    setSceneGenerationState(Filling);
    // Starts the new theme's world from the ground again; otherwise generation would carry on from
    // the height and distance of the world being replaced.
    generatedHeight = 0.0f;
    Globals::_properties[Key::AccumulatedDistance].setFloat(0.0f);
    // The scene wakes both as it takes the object in, as the designed fills' objects.
    fillWithGenerated(scene, [](EntityId made) {
        createComponent<StartupPositionComponent>(made);
        createComponent<StartupMovingComponent>(made)->moveIn = true;
        Entity::setIntegerProperty(made, Key::OriginSceneId, StartupOrigin);
        Message hidden(Msg_Entity_Hidden);
        sendMessage(made, hidden);
    });
    setSceneGenerationState(Random);
}

// Runs the random generator for the menu worlds. prepareObject must attach its components before
// the scene evaluates the object, and it is called for monsters and other objects as well as
// platforms. Reaching the step limit is reported, and the world stays as far as it got.
void ClassicWorldGenerator::fillWithGenerated(
    Scene& scene, const std::function<void(EntityId)>& prepareObject)
{
    const float stopHeight = visibleHeight + DesignedFillRise;
    for (int step = 0; step < MaxFillSteps; ++step) {
        const EntityId made = generate(scene);
        if (!made.isSet()) {
            continue;
        }
        prepareObject(made);
        scene.evaluateActiveEntities();
        if (isPlatform(made) && nodePosition(made).y >= stopHeight) {
            return;
        }
    }
    eng::reportf("world generation: the menu world did not fill in {} steps", MaxFillSteps);
}

// Lays 25 plain platforms 50 points apart, from y 0 to 1200, each at a random column. It has no
// height test, so the visible height plays no part.
void ClassicWorldGenerator::fillWorld2(Scene& scene)
{
    setSceneGenerationState(Filling);
    for (int row = 0; row < PlainRows; ++row) {
        const int column = std::uniform_int_distribution<int>(0, ColumnSpan)(Globals::Randomizer);
        const EntityId platform = createObject("static");
        placeNode(platform,
            {2.0f * (static_cast<float>(column) + ColumnStart), static_cast<float>(row) * PlainRowHeight});
        scene.addEntityToScene(platform);
    }
    scene.evaluateActiveEntities();
    setSceneGenerationState(Random);
}

// Drops one tumbling object at a time behind the game-over screen. It is meant to be called again
// and again, since each call takes one frame's time off the countdown and most calls do no more
// than that.
void ClassicWorldGenerator::fillWorldForGameOverDynamic(Scene& scene)
{
    setSceneGenerationState(Filling);
    decorCountdown -= CoreTime::averageDeltaTime;
    if (decorCountdown <= 0.0f) {
        const auto roll
            = [] { return std::uniform_int_distribution<int>(0, PercentDraws)(Globals::Randomizer); };
        const auto real = [](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(Globals::Randomizer);
        };
        EntityId (*recipe)() = gameOverEntities::createStaticPlatform;
        // Each test rolls afresh, so the odds multiply: about 20 percent broken platforms, roughly
        // 4 percent for each monster and 69 percent plain platforms.
        if (roll() >= BrokenDecorFrom) {
            recipe = gameOverEntities::createBrokenPlatform;
        } else if (roll() >= MonsterDecorFrom) {
            recipe = gameOverEntities::createClassicGreenJumperMonster;
        } else if (roll() >= MonsterDecorFrom) {
            recipe = gameOverEntities::createClassicFlyingCyclopMonster;
        } else if (roll() >= MonsterDecorFrom) {
            recipe = gameOverEntities::createClassicWiggleMonster;
        }
        const EntityId decor = recipe();
        const int column = std::uniform_int_distribution<int>(0, ColumnSpan)(Globals::Randomizer);
        // The height works out as twice the visible height less 600, so a screen of 1136 points
        // starts the decor at 1672, out of sight above the top.
        placeNode(
            decor, {2.0f * (static_cast<float>(column) + ColumnStart), 2.0f * (visibleHeight - DecorDrop)});
        if (auto* physics = Entity::getComponent<PhysicsComponent>(decor); physics && physics->getBody()) {
            b2Body* body = physics->getBody();
            // Normal gravity and free rotation turn an object that otherwise holds its place into
            // falling debris. Decor without a body skips this and stays where it was put.
            body->SetGravityScale(1.0f);
            body->SetFixedRotation(false);
            body->SetAngularVelocity(real(-DecorSpin, DecorSpin));
            body->SetLinearVelocity(
                {real(-DecorSideSpeed, DecorSideSpeed), -real(DecorFallSpeedMin, DecorFallSpeedMax)});
        }
        Entity::setIntegerProperty(decor, Key::OriginSceneId, GameOverOrigin);
        scene.addEntityToScene(decor);
        scene.evaluateActiveEntities();
        // Set afresh instead of added to, so a long frame yields one object and not a burst to
        // catch up.
        decorCountdown = DecorSeconds;
    }
    setSceneGenerationState(Random);
}

bool checkIfObjectIsInCharacterCarouselArea(EntityId object)
{
    const Transform* transform = Entity::getTransform(object);
    if (transform == nullptr || transform->getNode() == nullptr) {
        return false;
    }
    // Tests the node's position alone, not the object's extent. The areas overlap at their sides,
    // so (100, 100) lies in two of them, while (300, 30) lies in none because the middle one
    // begins at y 60.
    const eng::Vec2 at = transform->getNode()->getPosition();
    return std::any_of(std::begin(CarouselAreas), std::end(CarouselAreas),
        [at](const eng::Rect& area) { return area.contains(at); });
}

void sendTestCopter(Scene& scene, EntityId root, std::int32_t kind)
{
    const EntityId copter = createMiniCopter(kind);
    MsgWithEntity attach(Msg_Attach_Mini_Copter, copter);
    // The copter is attached to its root before the scene takes it in and evaluates it.
    sendMessage(root, attach);
    scene.addEntityToScene(copter);
    scene.evaluateActiveEntities();
}

void modifyCopterPositionObject(MiniCopterObject& slot, eng::Vec2 offset)
{
    // Shifts the slot's points in place, so repeated calls add up: an offset of 10 applied twice
    // moves them by 20.
    for (eng::Vec2& point : slot.offsets) {
        point += offset;
    }
}

} // namespace kz2
