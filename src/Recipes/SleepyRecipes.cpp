/*
 * Builds sheep, a pillow monster, fireflies and pillow platforms, and registers creators with the
 * factory under short names. A sheep recipe puts together visuals, health, visibility, body shapes
 * and sounds. The sheep recipes that take a host mount the sheep on it and return the host, or
 * return the sheep when there is none; they do not make it scrollable, which the wrappers without
 * a host do. Pillow platforms start as finished platforms, whose look, sound and landing effect
 * pillowFrom then changes.
 */
#include "Recipes/SleepyRecipes.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Base/Report.h"
#include "Components/Monsters/PillowMonster.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/PillowPlatform.h"
#include "Components/Platforms/SwingMotions.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Resources/ThemedFrames.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

constexpr float SheepFrameSeconds = 1.0f / 24.0f;
// A pass of seven frames lasts 7/24 second, so this many passes take more than 330 days, which is
// endless for a game.
constexpr unsigned SheepLoops = 100000000;
constexpr float BlinkPauseSeconds = 2.0f;
constexpr int BlinkFrames = 7;
constexpr float SheepGravityScale = 4.0f;
constexpr float YellowSheepDepth = 5.0f; // points below the host sprite's top
constexpr float NightCapSheepDepth = 6.0f;
constexpr eng::Vec2 YellowEyesPlace {52, 44}; // points in the sheep's body
constexpr eng::Vec2 GreenEyesPlace {46, 49};
constexpr eng::Vec2 StandingAnchor {0.5f, 0.0f};
constexpr float GreenSheepCurveWidth = 24.0f; // points; the height follows as half
constexpr float GreenSheepCurveSpeed = 0.1f;
constexpr float PillowCurveWidth = 20.0f, PillowCurveHeight = 18.0f; // points
constexpr float PillowCurveSpeed = 0.04f;
constexpr float FirefliesVisibility = 270.0f; // points
constexpr float FirefliesLeft = 200.0f, FirefliesSpread = 240.0f; // points
constexpr float FirefliesAbove = 250.0f; // points above the top of the screen
constexpr int EvenOddsDraws = 100; // a draw from [0, 100] compared with half
// Draws 0 to 49 count as yes, 50 to 100 as no.
constexpr int EvenOddsBelow = 50;
constexpr eng::Vec2 PillowAnchor {0.5f, 0.25f};
constexpr float PillowMovingSpeed = 2.0f; // points a frame
constexpr float PillowVanishSeconds = 0.36666667f;
constexpr std::int32_t PillowFrameCount = 24;
const std::vector<std::string> SheepVoices {"monster/mo_sheep_voice_1", "monster/mo_sheep_voice_2",
    "monster/mo_sheep_voice_3", "monster/mo_sheep_voice_4"};

// The named node of a monster's scene; a scene without it is reported once and the entity's own
// node stands in.
eng::Node* sceneReference(eng::Node* scene, const char* sceneName, const char* nodeName)
{
    // The result is null only when the scene itself is null, which is why callers still test it.
    eng::Node* found = findSceneNode(scene, sceneName, nodeName);
    return found ? found : scene;
}

// The themed frames of `pattern` from 1 to `count`, then the first again: one blink.
std::vector<eng::SpriteFrame*> blinkFrames(const char* pattern, int count)
{
    std::vector<eng::SpriteFrame*> frames;
    for (int number = 1; number <= count + 1; ++number) {
        // With a count of 7 the numbers shown are 1 to 7 and then 1, eight frames in all. A frame
        // that is missing is left out, so the list can be shorter or empty.
        const int shown = number > count ? 1 : number;
        if (eng::SpriteFrame* frame
            = resourceHelper::getSpriteFrameForTheme(fmt::format(fmt::runtime(pattern), shown).c_str())) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// Eyes that blink once and then stay open for a while, for ever.
void addBlinkingEyes(eng::Sprite* body, const char* firstFrame, const char* pattern, eng::Vec2 place)
{
    eng::Sprite* eyes = resourceHelper::getSpriteForTheme(firstFrame);
    if (!eyes || !body) {
        return;
    }
    eyes->setPosition(place);
    const std::vector<eng::SpriteFrame*> frames = blinkFrames(pattern, BlinkFrames);
    // Without blink frames the eyes are still added and simply stay on their first frame.
    if (!frames.empty()) {
        eng::Animate* blink
            = eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, SheepFrameSeconds));
        // Eight frames of 1/24 second take a third of a second, and with the pause a round lasts
        // about 2.33 seconds. The blink ends on frame 1, so that is the frame held through the
        // pause.
        eyes->runAction(eng::RepeatForeverAction::create(
            eng::Sequence::create({blink, eng::DelayTime::create(BlinkPauseSeconds)})));
    }
    body->addChild(eyes);
}

// A sheep's body sprite with its eyes, inside an empty node that fades as one.
eng::Sprite* sheepBody(
    Recipe& sheep, const char* bodyFrame, const char* eyesFrame, const char* eyesPattern, eng::Vec2 eyesPlace)
{
    // The entity holds this empty node and the body hangs below it, so a caller can change the
    // body's anchor or animation without touching the node that stands for the entity.
    eng::Node* node = eng::Node::create();
    sheep.holdNode(node);
    eng::Sprite* body = resourceHelper::getSpriteForTheme(bodyFrame);
    if (!body) {
        // An empty sprite stands in for missing art, so callers may use the returned body without
        // a null test.
        body = eng::Sprite::create();
    }
    addBlinkingEyes(body, eyesFrame, eyesPattern, eyesPlace);
    // Opacity must cascade at both levels, from the node to the body and from the body to the
    // eyes. With either one missing, a fade of the node would stop short of the eyes.
    body->setCascadeOpacityEnabled(true);
    node->setCascadeOpacityEnabled(true);
    node->addChild(body);
    return body;
}

void monsterHealthPair(Recipe& monster)
{
    monsterShotDamage(monster);
    standardMonsterHealth(monster, 1, false);
}

// A dynamic body that falls onto platforms and is kept from tipping over.
void droppingBody(Recipe& sheep, std::uint64_t shape)
{
    auto* physics = sheep.attach<PhysicsComponent>();
    physics->configureForCollisions(shape, CollisionType::Dynamic, true, true, false);
    if (b2Body* body = physics->getBody()) {
        body->SetGravityScale(SheepGravityScale);
        // Rotation stays free so that the sheep can tilt; the RestrictAngleComponent attached
        // below does the limiting.
        body->SetFixedRotation(false);
    }
    const ComponentId upright = physics->getComponentId();
    sheep.attach<RestrictAngleComponent>()->setBody(upright);
}

void bleatsAndStomps(Recipe& sheep)
{
    sheep.attach<HeadBounceBehaviorComponent>();
    sheep.attach<AudioNearbyComponent>();
    // The bleats that depend on distance are added in gameplay alone, so sheep in other scene
    // modes go without that component.
    if (getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay)) {
        sheep.attach<AudioDistanceComponent>()->setAudioFiles(SheepVoices);
    }
}

EntityId standOnHost(EntityId host, EntityId sheep, float depth)
{
    if (!host.isSet()) {
        return sheep;
    }
    const auto* sprite = Entity::getComponent<SpriteComponent>(host);
    const eng::Node* node = sprite ? sprite->getNode() : nullptr;
    const eng::Size size = node ? node->getContentSize() : eng::Size {};
    // For a host of 120 by 40 points and a depth of 5 the place is (60, 35), slightly inside the
    // sprite's top edge. Without a sprite the size is zero and the place is (0, -5).
    placeOnHostSprite(host, sheep, {size.width / 2, size.height - depth});
    return host;
}

EntityId freeStanding(EntityId sheep)
{
    // The sheep recipes that take a host add no scrolling, so a sheep that stands alone gets its
    // own here.
    Recipe free(sheep);
    free.scrollable();
    Entity::setBoolProperty(sheep, Key::IsStatic, true);
    return sheep;
}

// A classic platform re-dressed as a pillow that squashes under each landing.
EntityId pillowFrom(
    EntityId platform, const char* restFrame, const char* squashPrefix, bool keepsDust = false)
{
    if (!Entity::isValid(platform)) {
        return platform;
    }
    if (auto* sprite = Entity::getComponent<SpriteComponent>(platform)) {
        updateSpriteWithFrameForTheme(sprite->getSprite(), restFrame);
        if (eng::Node* node = sprite->getNode()) {
            // The node's position now marks a point a quarter of the way up, so three quarters of
            // the pillow's height lie above it.
            node->setAnchorPoint(PillowAnchor);
        }
    }
    Entity::setBoolProperty(platform, Key::HasOwnJumpAudio, true);
    auto* pillow = createComponent<PillowPlatformComponent>(platform);
    pillow->_framePrefix = squashPrefix;
    pillow->_frameCount = PillowFrameCount;
    if (!keepsDust) {
        Entity::removeComponent<PlayerJumpContactDustComponent>(platform);
    }
    return platform;
}

} // namespace

EntityId createSleepySheepYellowEyes(EntityId host, bool dynamic)
{
    Recipe sheep(EntityType::SleepySheepYellowEyes, EntityClass::Monster, EntityLayer::Monsters);
    eng::Sprite* body = sheepBody(sheep, "monsters/sheep-1/1.png", "monsters/sheep-1/eyes/eyes1.png",
        "monsters/sheep-1/eyes/eyes{}.png", YellowEyesPlace);
    // With the anchor at the middle of the lower edge, the sheep's position is where its feet are,
    // which is the point that standOnHost places below the host's top.
    body->setAnchorPoint(StandingAnchor);
    runFrameLoop(body, themedFrameSeries("monsters/sheep-1/{}.png", {1, 2, 3, 4, 5, 6, 7}), SheepFrameSeconds,
        SheepLoops);
    monsterHealthPair(sheep);
    sheep.visibilityFromShape(shapes::sheepYellowVisibility);
    // A dynamic sheep has two shapes: the falling body added here and the head given to
    // monsterBody, which a sheep that stays put has as well.
    if (dynamic) {
        droppingBody(sheep, shapes::sheepYellowDropBody);
    }
    sheep.monsterBody(shapes::sheepYellowHead);
    bleatsAndStomps(sheep);
    return standOnHost(host, sheep.id(), YellowSheepDepth);
}

EntityId createSleepySheepYellowEyesOnStaticPlatform()
{
    return createSleepySheepYellowEyes(createStaticPlatform(), false);
}

EntityId createSleepySheepYellowEyesStatic()
{
    return freeStanding(createSleepySheepYellowEyes(EntityId::invalid(), false));
}

EntityId createSleepySheepYellowEyesDynamic()
{
    const EntityId sheep = createSleepySheepYellowEyes(EntityId::invalid(), true);
    // Scrollable like the free-standing sheep, but without the IsStatic flag, since this one
    // falls.
    Recipe(sheep).scrollable();
    return sheep;
}

EntityId createSleepyFlyingSheepGreenEyes()
{
    Recipe sheep(EntityType::SleepyFlyingSheepGreenEyes, EntityClass::Monster, EntityLayer::Monsters);
    sheepBody(sheep, "monsters/sheep-2/sheep_2_body.png", "monsters/sheep-2/eyes/eyes1.png",
        "monsters/sheep-2/eyes/eyes{}.png", GreenEyesPlace);
    monsterHealthPair(sheep);
    sheep.visibilityFromShape(shapes::sheepGreenVisibility);
    sheep.scrollable();
    auto* curve = sheep.attach<EightCurveMovementComponent>();
    // A width of 24 points gives a height of 12.
    curve->setWidthParameter(GreenSheepCurveWidth);
    curve->setSpeedParameter(GreenSheepCurveSpeed);
    sheep.monsterBody(shapes::sheepGreenHead);
    bleatsAndStomps(sheep);
    return sheep.id();
}

EntityId createSleepySheepNightCap(EntityId host, bool dynamic)
{
    constexpr const char* Scene = "sleepysheep_3";
    Recipe sheep(EntityType::SleepySheepNightCap, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = sheep.sceneNode(Scene);
    monsterHealthPair(sheep);
    VisibilityComponent* visibility = sheep.visibilityFromShape(shapes::sheepNightCapVisibility);
    // Visibility is measured from the named node instead of the entity's own. Without a scene the
    // reference is null and visibilityFromShape's setup stands.
    if (eng::Node* reference = sceneReference(scene, Scene, "Node_2")) {
        visibility->setReferenceNode(reference, false);
    }
    auto* loop = sheep.attach<PlayLoopAnimationComponent>();
    // One constant names both the scene and its timeline file, so the two must keep the same name.
    loop->timelineFileName = Scene;
    loop->animationName = "blink";
    if (dynamic) {
        droppingBody(sheep, shapes::sheepNightCapDropBody);
    }
    sheep.monsterBody(shapes::sheepNightCapHead);
    bleatsAndStomps(sheep);
    return standOnHost(host, sheep.id(), NightCapSheepDepth);
}

EntityId createSleepySheepNightCapOnStaticPlatform()
{
    return createSleepySheepNightCap(createStaticPlatform(), false);
}

EntityId createSleepySheepNightCapStatic()
{
    return freeStanding(createSleepySheepNightCap(EntityId::invalid(), false));
}

EntityId createSleepyPillowMonster()
{
    constexpr const char* Scene = "sleepy-pillow-monster";
    Recipe monster(EntityType::SleepyPillowMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(Scene);
    eng::Node* reference = sceneReference(scene, Scene, "Pillowmonster");
    monsterHealthPair(monster);
    VisibilityComponent* visibility = monster.visibilityFromShape(shapes::pillowMonsterBody);
    if (reference) {
        visibility->setReferenceNode(reference, false);
    }
    monster.scrollable();
    monster.attach<PillowMonsterBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monster.attach<HeadBounceBehaviorComponent>();
    auto* curve = monster.attach<EightCurveMovementComponent>();
    // Sets width and height apart, 20 by 18, where setWidthParameter would give half the width as
    // height.
    curve->setCurveDimensions(PillowCurveWidth, PillowCurveHeight);
    curve->setSpeedParameter(PillowCurveSpeed);
    monster.monsterBody(shapes::pillowMonsterBody, reference);
    // A second body besides the monster body, tied to the same reference node so that the mouth
    // keeps its place on the pillow. Without that node it keeps the one body() gave it.
    PhysicsComponent* mouth = monster.body(shapes::pillowMouthShape, CollisionType::Kinematic);
    if (reference) {
        mouth->setNode(reference);
    }
    Entity::setBoolProperty(monster.id(), Key::IsHarmlessOnTouch, true);
    return monster.id();
}

EntityId createSleepyFireflies()
{
    constexpr const char* Scene = "fireflies";
    Recipe fireflies(EntityType::SleepyFireflies, EntityClass::Background, EntityLayer::Background);
    fireflies.scrollable();
    eng::Node* scene = fireflies.sceneNode(Scene);
    const bool mirrored = eng::randomInt(0, EvenOddsDraws) < EvenOddsBelow;
    if (scene) {
        scene->setScale(mirrored ? -1.0f : 1.0f, 1.0f);
    }
    fireflies.visibility(FirefliesVisibility);
    auto* loop = fireflies.attach<PlayLoopAnimationComponent>();
    loop->timelineFileName = Scene;
    loop->animationName = "animation0";
    if (scene) {
        const float height = eng::Director::getInstance()->getVisibleSize().height;
        // x falls between 200 and 440. On a screen 600 points high y is 850, so the swarm starts
        // out of sight.
        scene->setPosition(
            FirefliesLeft + FirefliesSpread * eng::randomReal(0.0f, 1.0f), height + FirefliesAbove);
    }
    return fireflies.id();
}

EntityId createStaticPillowPlatform()
{
    return pillowFrom(createStaticPlatform(), "platforms/pillow/pillow-01.png", "platforms/pillow/pillow-");
}

EntityId createMovingPillowPlatform()
{
    return pillowFrom(createMovingPlatform(PillowMovingSpeed), "platforms/moving-platform/moving-01.png",
        "platforms/moving-platform/moving-");
}

EntityId createWarpPillowPlatform()
{
    return pillowFrom(
        createWarpPlatform(), "platforms/warp-animation/pillow-01.png", "platforms/warp-animation/pillow-");
}

EntityId createInvisiblePillowPlatform(bool revealOnAwake)
{
    // The last argument keeps the landing dust, which the other pillows drop.
    return pillowFrom(createInvisiblePlatform(revealOnAwake, PillowVanishSeconds),
        "platforms/invisible-animation/pillow-01.png", "platforms/invisible-animation/pillow-", true);
}

EntityId createMovingLoopPillowPlatformWithDefaultSpeed()
{
    const EntityId platform = createMovingPillowPlatform();
    // The moving pillow becomes the looping kind through its type, its move mode and a random
    // direction, which makes the speed 2 or -2 points a frame. Without the motion component only
    // the type changes.
    Entity::setIntegerProperty(platform, Key::Type, EntityType::MovingLoopPlatform);
    if (auto* motion = Entity::getComponent<MovingPlatformBehaviorComponent>(platform)) {
        motion->_moveMode = static_cast<std::int32_t>(SlideMode::Loop);
        const bool right = eng::randomInt(0, EvenOddsDraws) < EvenOddsBelow;
        motion->setMovingSpeed(right ? PillowMovingSpeed : -PillowMovingSpeed);
    }
    return platform;
}

// The rows take creators without parameters, which is why the sheep variants with a fixed host and
// dynamic flag are functions of their own. The icon paths name the sleepy folder outright, whereas
// the recipes name their frames without it and leave that to the theme lookup. The warp, invisible
// and looping pillows and the fireflies have no row here.
void addSleepyRows()
{
    constexpr const char* PillowIcon = "sleepy/platforms/pillow/pillow-01.png";
    EntityFactory::addEntryToMap("pillow", PillowIcon, createStaticPillowPlatform);
    EntityFactory::addEntryToMap("mpillow", PillowIcon, createMovingPillowPlatform);
    EntityFactory::addEntryToMap(
        "sheepyel", "sleepy/monsters/sheep-1/1.png", createSleepySheepYellowEyesOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "shpyel-static", "sleepy/monsters/sheep-1/1.png", createSleepySheepYellowEyesStatic);
    EntityFactory::addEntryToMap(
        "shpyel-dyn", "sleepy/monsters/sheep-1/1.png", createSleepySheepYellowEyesDynamic);
    EntityFactory::addEntryToMap(
        "sheepgr", "sleepy/monsters/sheep-2/sheep_2_body.png", createSleepyFlyingSheepGreenEyes);
    EntityFactory::addEntryToMap(
        "sheepcap", "sleepy/monsters/sheep-3/body.png", createSleepySheepNightCapOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "shpcap-static", "sleepy/monsters/sheep-3/body.png", createSleepySheepNightCapStatic);
    EntityFactory::addEntryToMap(
        "pillowmon", "sleepy/monsters/pillow-monster/body.png", createSleepyPillowMonster);
}

} // namespace kz2
