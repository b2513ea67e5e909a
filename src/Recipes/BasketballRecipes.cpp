/*
 * Builds basketball hoops, forwards and a runner, and registers the named entries that create
 * them. A hoop is a board or a platform with a rim entity as its child; the rim carries the net,
 * the solid shape and the sensors, and follows its host by mirroring the host's position. Forwards
 * and the runner are made on their own and then linked to a static platform, and the recipes that
 * do so return the platform. addBasketballRows ties names and pictures to the recipes, including
 * those of several basketball monsters.
 */
#include "Recipes/BasketballRecipes.h"

#include "Components/Monsters/BasketballForward.h"
#include "Components/Monsters/BasketballHoop.h"
#include "Components/Monsters/BasketballRunner.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/SequencedPlatform.h"
#include "Components/Player/RivalJump.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Game/SoundComponents.h"
#include "Recipes/BasketballMonsterRecipes.h"
#include "Recipes/SharedSteps.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr eng::Vec2 NetAnchor {0.5f, 1.0f}; // the net hangs from the rim
constexpr float NetOffset = 36.0f; // points
constexpr eng::Vec2 HighRim {0.0f, -29.0f}; // under the hoop's node, variants 1 to 3
constexpr eng::Vec2 LowRim {0.0f, -49.0f};
constexpr int HighRimFirst = 1;
constexpr int HighRimLast = 3;
constexpr int SceneHoopVariant = 2;
constexpr float HoopPlatformSpeed = 1.0f; // points a frame
constexpr float HookBelowTop = 30.0f; // points under the platform sprite's top
constexpr float ForwardBelowTop = 6.0f;
constexpr const char* BodyNodeName = "BodyNode";
constexpr const char* GreenForward = "basketballgreensidemonster";
constexpr const char* OrangeForward = "basketballorangeside3monster";
constexpr const char* Runner = "basketballorangeside3Amonster";
constexpr float RunnerVisibilityOffset = 600.0f; // points: it is seen racing from well off the screen
constexpr float RunnerStartHeight = 0.0f; // points above its start platform

// The rim and net follow `host` at `offset` from its node.
void hangRimAndNet(EntityId host, const char* netFrame, eng::Vec2 offset)
{
    const EntityId rim = createBasketballRimAndNet(netFrame, NetOffset);
    // The entity link makes the rim a child of the host, which the moving hoop relies on to find
    // it again; the position comes from the mirror, not from a parent node.
    Entity::addChild(host, rim);
    Recipe follower(rim);
    auto* mirror = follower.attach<MirrorPositionBehaviorComponent>();
    mirror->mirrorOffset = offset;
    mirror->setEntityToMirror(host);
}

EntityId hoopOnPlatform(EntityId platform)
{
    // The platform's visibility is judged by the hoop's shape, since the rim hangs 49 points under
    // the platform's node.
    if (auto* visibility = Entity::getComponent<VisibilityComponent>(platform)) {
        visibility->setVisibilityOffsetUsingShape(shapes::hoopVisibilityShape);
    }
    auto* sprite = Entity::getComponent<SpriteComponent>(platform);
    eng::Sprite* shown = sprite ? sprite->getSprite() : nullptr;
    if (shown) {
        sprite->loadWithSpriteFrameForTheme("hoop/basket-platform.png");
        if (eng::Sprite* hook = resourceHelper::getSpriteForTheme("hoop/hook.png")) {
            // Measured after the new frame is loaded, so that its height counts and not that of
            // the old picture. On a frame 100 points high the hook sits at 70, in line with the
            // anchor sideways.
            hook->setPosition(
                {shown->getAnchorPointInPoints().x, shown->getContentSize().height - HookBelowTop});
            shown->addChild(hook);
        }
    }
    hangRimAndNet(platform, "hoop/net.png", LowRim);
    return platform;
}

// The forward stands on the platform's sprite; a catch sensor, when given, follows its body node.
EntityId forwardOnStaticPlatform(const char* sceneName, std::uint64_t catchShape)
{
    const EntityId platform = createStaticPlatform();
    const EntityId forward = createBasketballForwardAI(sceneName);
    const auto* sprite = Entity::getComponent<SpriteComponent>(platform);
    const eng::Node* shown = sprite ? sprite->getNode() : nullptr;
    // Without a sprite the forward stands at the zero point. On a sprite 100 points high it stands
    // at 94, above or below the anchor but in line with it sideways.
    const eng::Vec2 stand = shown
        ? eng::Vec2 {shown->getAnchorPointInPoints().x, shown->getContentSize().height - ForwardBelowTop}
        : eng::Vec2 {};
    placeOnHostSprite(platform, forward, stand);
    // Zero means that no catch sensor is wanted, and the platform is finished here.
    if (catchShape == 0) {
        return platform;
    }
    // The loop gives a sensor to every child the platform has at this point, so children meant to
    // go without one must be linked later.
    for (const EntityId child : Entity::getChildren(platform)) {
        auto* sensor = Recipe(child).attach<PhysicsComponent>();
        sensor->configureForCollisions(catchShape, CollisionType::Dynamic, false, false, false);
        sensor->setSensor(true);
        if (eng::Node* body = findFirstNodeWithName(BodyNodeName, child)) {
            sensor->setNode(body);
        }
    }
    return platform;
}

} // namespace

EntityId createSequencedStaticPlatform()
{
    Recipe platform(createStaticPlatform());
    platform.attach<SequencedPlatformComponent>();
    return platform.id();
}

EntityId createBasketballRimAndNet(const char* netFrame, float netOffset)
{
    Recipe rim(EntityType::BasketballRimAndNet, EntityClass::SceneObject, EntityLayer::Items);
    eng::Node* node = eng::Node::create();
    eng::Sprite* net = resourceHelper::getSpriteForTheme(netFrame);
    if (net) {
        // The anchor is the middle of the net's top edge, so an offset of 36 puts that edge 36
        // points above the node's origin; a net 50 points high then reaches down to -14.
        net->setAnchorPoint(NetAnchor);
        net->setPosition({0.0f, netOffset});
        node->addChild(net);
    }
    rim.holdNode(node);
    rim.visibilityFromShape(shapes::hoopVisibilityShape);
    rim.body(shapes::hoopRimShape, CollisionType::Static);
    // The sensors are set up apart from the solid rim, so they can notice something passing
    // through without turning it aside.
    for (const std::uint64_t sensor :
        {shapes::hoopScoreSensorShape, shapes::hoopMiddleSensorShape, shapes::hoopEntrySensorShape}) {
        rim.body(sensor, CollisionType::Static)->setSensor(true);
    }
    rim.attach<BasketballHoopPostBehaviorComponent>()->setNetSprite(net);
    rim.scrollable();
    return rim.id();
}

EntityId createBasketballHoop(int variant)
{
    Recipe hoop(EntityType::BasketballHoop, EntityClass::SceneObject, EntityLayer::Platforms);
    eng::Node* node = eng::Node::create();
    if (eng::Sprite* board = resourceHelper::getSpriteForTheme("hoop/hoop-2-board.png")) {
        board->setAnchorPoint({0.5f, 0.5f});
        node->addChild(board);
    }
    // Lets a fade of the node reach the board, which is its child.
    node->setCascadeOpacityEnabled(true);
    hoop.holdNode(node);
    hoop.scrollable();
    hoop.visibilityFromShape(shapes::hoopVisibilityShape);
    // Variant 2 lies in the range 1 to 3 and puts the rim 29 points under the node; 0 or 4 falls
    // outside it and gets 49. The number changes nothing else, since board and net are the same
    // for all variants.
    const bool high = variant >= HighRimFirst && variant <= HighRimLast;
    hangRimAndNet(hoop.id(), "hoop/hoop-2-basket.png", high ? HighRim : LowRim);
    return hoop.id();
}

// Takes no parameters, like the other recipes that addBasketballRows registers, and fixes the
// variant at 2, which hangs the rim high.
EntityId createSceneBasketballHoop()
{
    return createBasketballHoop(SceneHoopVariant);
}

EntityId createBasketballHoopWithStaticPlatform()
{
    return hoopOnPlatform(createStaticPlatform());
}

EntityId createBasketballHoopWithMovingPlatform()
{
    const EntityId platform = hoopOnPlatform(createMovingPlatform(HoopPlatformSpeed));
    const auto* sprite = Entity::getComponent<SpriteComponent>(platform);
    // The rim was made inside hoopOnPlatform and is known here only as a child, so it is found by
    // its hoop component. It is handed the platform's sprite, and nothing is set when there is
    // none.
    for (const EntityId child : Entity::getChildren(platform)) {
        if (auto* post = Entity::getComponent<BasketballHoopPostBehaviorComponent>(child); post && sprite) {
            post->setSemaphoreSprite(sprite->getSprite());
        }
    }
    return platform;
}

EntityId createSceneBasketballField()
{
    Recipe field(createSkenoObject("basketball_field", EntityLayer::Background));
    field.setInteger(Key::Type, EntityType::SceneBasketballField);
    field.attach<SetEntityPositionCentredVerticallyAtAwakeComponent>();
    return field.id();
}

// The forward is not made scrollable here, because the platform recipes stand it on a host's
// sprite. Its catch sensor is also added there, so a forward made directly has none.
EntityId createBasketballForwardAI(const char* sceneName)
{
    Recipe forward(EntityType::AIPlayer, EntityClass::Monster, EntityLayer::Player);
    eng::Node* scene = forward.sceneNode(sceneName);
    forward.monsterBody(
        shapes::forwardLeftCollision, scene ? findFirstNodeWithName(BodyNodeName, scene) : nullptr);
    standardMonsterHealth(forward);
    monsterShotDamage(forward);
    forward.visibilityFromShape(shapes::forwardCatchShape);
    forward.attach<ZibbetAIStateComponent>()->jumpSoundEnabled = false;
    forward.attach<AudioNearbyComponent>();
    auto* behaviour = forward.attach<BasketballForwardAIBehaviorComponent>();
    behaviour->setAnimName(sceneName);
    // The behaviour gets the recipe itself and not a finished ball, so it can make one when it
    // needs it.
    behaviour->ballRecipe = createBasketballProjectile;
    return forward.id();
}

EntityId createBasketballForwardAITypeOnStaticPlatform(const char* sceneName)
{
    return forwardOnStaticPlatform(sceneName, 0);
}

EntityId createBasketballForwardAIOnStaticPlatform()
{
    return forwardOnStaticPlatform(GreenForward, shapes::forwardCatchShape);
}

EntityId createBasketballOrangeForwardAIOnStaticPlatform()
{
    return forwardOnStaticPlatform(OrangeForward, shapes::orangeForwardCatchShape);
}

EntityId createBasketballRunnerAI()
{
    Recipe runner(EntityType::AIPlayer, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = runner.sceneNode(Runner);
    eng::Node* body = scene ? findFirstNodeWithName(BodyNodeName, scene) : nullptr;
    runner.monsterBody(shapes::forwardLeftCollision, body);
    // Unlike the forward, the runner brings its own catch sensor and scrolls by itself, since it
    // is not placed on a platform's sprite.
    auto* sensor = runner.body(shapes::forwardCatchShape, CollisionType::Dynamic);
    sensor->setSensor(true);
    if (body) {
        sensor->setNode(body);
    }
    standardMonsterHealth(runner);
    monsterShotDamage(runner);
    // The shape comes first and the explicit 600 points after it, so the wide offset is the one
    // that stands.
    runner.visibilityFromShape(shapes::forwardCatchShape)->setVisibilityOffset(RunnerVisibilityOffset);
    runner.scrollable();
    runner.attach<AudioNearbyComponent>();
    runner.attach<BasketballRunnerAIBehaviorComponent>();
    runner.attach<BasketballRunnerAIJumpBehaviorComponent>();
    return runner.id();
}

EntityId createBasketballRunnerAIOnStaticPlatform()
{
    Recipe platform(createStaticPlatform());
    const EntityId runner = createBasketballRunnerAI();
    // Only the entities are linked here; the runner's node is not hung on the platform, and the
    // jump component takes the platform as its target instead.
    Entity::addChild(platform.id(), runner);
    if (auto* jump = Entity::getComponent<BasketballRunnerAIJumpBehaviorComponent>(runner)) {
        jump->setTargetEntity(platform.id(), RunnerStartHeight);
    }
    platform.attach<SequencedPlatformComponent>();
    return platform.id();
}

void addBasketballRows()
{
    // Each row gives a name, a picture path and a recipe without parameters. For the forwards, the
    // runner and the moving hoop, the recipe registered is the one that returns the platform, so
    // the whole group is created together.
    EntityFactory::addEntryToMap("hoop", "basketball/hoop/hoop-2-board.png", createSceneBasketballHoop);
    EntityFactory::addEntryToMap(
        "hoopm", "basketball/hoop/basket-platform.png", createBasketballHoopWithMovingPlatform);
    EntityFactory::addEntryToMap(
        "bfield", "basketball/hoop/field/3point-lines-2.1.png", createSceneBasketballField);
    EntityFactory::addEntryToMap(
        "bforward", "basketball/monsters/green-forward.png", createBasketballForwardAIOnStaticPlatform);
    EntityFactory::addEntryToMap("boforward", "basketball/monsters/orange-forward.png",
        createBasketballOrangeForwardAIOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "brunner", "basketball/monsters/orange-runner.png", createBasketballRunnerAIOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "bblockm", "basketball/monsters/ball-monster.png", createBasketballBlockFlyingMonster);
    // One recipe under two names: scenes of both spellings meet the same jumper.
    for (const char* name : {"bbgreenjm", "bblgreenjm"}) {
        EntityFactory::addEntryToMap(name, "basketball/monsters/green-monster-2/body.png",
            createBasketballLightGreenJumpingMonsterOnStaticPlatforms);
    }
    EntityFactory::addEntryToMap(
        "borangewlk", "basketball/monsters/orange-walker.png", createBasketballOrangeSideWobbleMonster);
    EntityFactory::addEntryToMap(
        "bgreenwlk", "basketball/monsters/green-walker.png", createBasketballGreenSideWobbleMonster);
}

} // namespace kz2
