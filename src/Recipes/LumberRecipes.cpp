/*
 * Builds the woodland's platforms, beavers, acorns, chainsaw and axe, and registers them together
 * with the buffalo and the logs. Pairs of similar objects share one recipe and differ in a
 * constant row: WoodenPlatform for the two woods, PlatformBeaver for the two platform beavers. A
 * beaver is built on a host that must exist first, takes its place on the host's sprite, and is
 * returned by its own function. The functions used by the factory rows build the host too and
 * return that instead, since the beaver comes along with it.
 */
#include "Recipes/LumberRecipes.h"

#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Report.h"
#include "Components/Monsters/NutBeaver.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/BeaverPlatforms.h"
#include "Components/Platforms/ChainsawPlatform.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/SoundComponents.h"
#include "Recipes/LogRecipes.h"
#include "Recipes/SharedSteps.h"
#include "Render/Sprite.h"
#include "Resources/ThemedFrames.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace kz2 {
namespace {

// Half a turn in 0.15 seconds, repeated without end, makes a full turn every 0.3 seconds.
constexpr float AxeTurnSeconds = 0.15f;
constexpr float AxeTurnDegrees = 180.0f;

constexpr int AcornCount = 6;
constexpr const char* AcornPlaceholder = "acorn {}";
// Keeps the beaver's standing point from falling right on the edge of its platform.
constexpr float NutBeaverMargin = 20.0f; // points clear of either end of its platform
constexpr float NutBeaverStandY = 31.0f; // points up the platform's sprite

constexpr float ChainsawFrameSeconds = 0.1f;
// Three frames of 0.1 seconds make a round of 0.3 seconds, so 10000 rounds last 3000 seconds, or
// 50 minutes.
constexpr unsigned ChainsawLoops = 10000; // outlasts any run

// The two wooden platforms: one recipe, two rows.
struct WoodenPlatform {
    std::int32_t type;
    const char* frame;
    // Says whether a landing starts the fall. Both kinds carry the fall component, so a platform
    // with false here can still be made to fall by something else.
    bool fallsWhenLanded;
    float drag; // points per reference frame squared, sideways
};
// Shared by both kinds; only the sideways drag comes from the row.
constexpr float WoodFallAcceleration = -0.6f; // points per reference frame squared
constexpr float WoodFallSpin = 7.0f; // degrees per reference frame
constexpr WoodenPlatform FallingWood {
    EntityType::DisappearingPlatform, "platforms/falling-platform.png", true, 0.1f};
constexpr WoodenPlatform BeaverWood {EntityType::BeaverPlatform, "platforms/wood-platform.png", false, 0.0f};

// The two platform beavers.
struct PlatformBeaver {
    std::int32_t type;
    const char* scene;
    // The place for a beaver that walks from left to right.
    eng::Vec2 at; // points in the host's sprite
    // Added to the x of that place, so the knocking beaver starts at 45 + 35 = 80 and the sawing
    // one at 104 + 25 = 129 along the sprite.
    float rightToLeftShift; // points further right when it walks left
};
constexpr const char* BeaverBodyNode = "beaverBody";
constexpr std::int32_t PlatformBeaverHealth = 1;
constexpr PlatformBeaver KnockingBeaver {
    EntityType::BeaverKnockPlatformMonster, BeaverKnockPlatformBehaviorComponent::SceneName, {45, 31}, 35};
constexpr PlatformBeaver SawingBeaver {
    EntityType::BeaverDropPlatformMonster, BeaverDropPlatformBehaviorComponent::SceneName, {104, 31}, 25};
constexpr eng::Vec2 CarriedWoodAt {174, 18}; // points in the host's sprite

// Gives the platform its fall settings without starting the fall. The jump contact is set either
// way, so the row decides it and not the component's default.
void fallsLike(Recipe& platform, const WoodenPlatform& kind)
{
    auto* fall = platform.attach<FallBehaviorComponent>();
    fall->configure(WoodFallAcceleration, kind.drag, WoodFallSpin);
    fall->setJumpContactEnabled(kind.fallsWhenLanded);
}

// Builds either wood from its row. `scrolls` is false for wood that lies beside a host, which then
// gets no scrolling of its own.
EntityId createWoodenPlatform(const WoodenPlatform& kind, bool scrolls)
{
    Recipe platform(kind.type, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite(kind.frame);
    if (scrolls) {
        platform.scrollable();
    }
    // The fall component is attached once for each platform, but its place in the order depends on
    // the row: before the bodies for wood that falls on landing, after them for the other. The two
    // conditions are opposites and must stay so, or a platform would get two fall components or
    // none.
    if (kind.fallsWhenLanded) {
        fallsLike(platform, kind);
    }
    platform.visibilityFromShape(shapes::platformShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    platform.body(shapes::platformShape, CollisionType::Static);
    if (!kind.fallsWhenLanded) {
        fallsLike(platform, kind);
    }
    return platform.id();
}

// An acorn takes the place of its placeholder in the beaver's scene. A scene without that
// placeholder is reported and the beaver holds one acorn less.
void holdAcorn(EntityId beaver, eng::Node* scene, int number)
{
    // Number 3 gives "acorn 3". The pattern is a constant passed in by pointer, so it is checked
    // at run time.
    const std::string name = fmt::format(fmt::runtime(AcornPlaceholder), number);
    eng::Node* placeholder = findSceneNode(scene, NutBeaverMonsterBehaviorComponent::SceneName, name.c_str());
    eng::Node* parent = placeholder ? placeholder->getParent() : nullptr;
    // Leaves before the acorn is created, so a missing placeholder leaves no stray entity behind.
    if (!parent) {
        return;
    }
    const EntityId acorn = createAcornEntity();
    if (eng::Node* node = entityNode(acorn)) {
        // The acorn takes over the placeholder's place, turn, tag and name, so whatever looks it
        // up in the scene by name or tag finds the acorn instead.
        node->setPosition(placeholder->getPosition());
        node->setRotation(placeholder->getRotation());
        node->setTag(placeholder->getTag());
        node->setName(placeholder->getName());
        parent->addChild(node);
    }
    // Comes after the last read from the placeholder, because removing it from its parent may free
    // it.
    placeholder->removeFromParent();
    // Makes the acorn a child entity of the beaver as well; adding the node above only ties the
    // pictures together.
    Entity::addChild(beaver, acorn);
}

// Stomped and shot like every monster; one hit ends it.
void monsterSet(Recipe& monster, std::int32_t health)
{
    standardMonsterHealth(monster, health);
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monsterShotDamage(monster);
}

// Builds a platform beaver of either kind: the template argument picks its behaviour, the row its
// look and place. A `carriedShape` of zero means it carries nothing and gets the stomp body alone.
// The behaviour is attached after the bodies, health and visibility, and the placement on the host
// comes last.
template<class Behaviour>
EntityId createPlatformBeaver(EntityId host, const PlatformBeaver& kind, std::uint64_t carriedShape)
{
    Recipe beaver(kind.type, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = beaver.sceneNode(kind.scene);
    beaver.monsterBody(shapes::beaverStompShape, findSceneNode(scene, kind.scene, BeaverBodyNode));
    if (carriedShape != 0) {
        // Without its plank in the scene the beaver carries no harmful body at all.
        if (eng::Node* carried
            = findSceneNode(scene, kind.scene, BeaverDropPlatformBehaviorComponent::CarriedNode)) {
            // Bound to the plank's node, so the harmful body moves with the plank as the scene
            // animates and not with the beaver's root.
            beaver.body(carriedShape, CollisionType::Kinematic)->setNode(carried);
        }
    }
    monsterSet(beaver, PlatformBeaverHealth);
    auto* visibility = beaver.attach<VisibilityComponent>();
    if (scene) {
        // The rectangle covers the scene with its children as they stand at creation; it is not
        // measured again here when the animation moves them.
        visibility->setAABBRect(scene->getCascadeBoundingBox());
    }
    beaver.attach<Behaviour>();
    beaver.attach<PlatformChildObjectBehaviorComponent>();
    placeOnHostSprite(host, beaver.id(), kind.at);
    return beaver.id();
}

// Puts a beaver on a new beaver platform and returns the platform. Behaviour, `createBeaver` and
// `kind` must belong to the same beaver: the behaviour is looked up by its type on what
// `createBeaver` returns, and the shift is read from `kind`.
template<class Behaviour>
EntityId beaverOnWood(EntityId (*createBeaver)(EntityId), const PlatformBeaver& kind, bool rightToLeft)
{
    const EntityId platform = createBeaverPlatform();
    const EntityId beaver = createBeaver(platform);
    // Left to right is how a beaver is built, so that case needs no further change.
    if (!rightToLeft) {
        return platform;
    }
    constexpr int WalkLeft = 1;
    if (auto* behaviour = Entity::getComponent<Behaviour>(beaver)) {
        behaviour->setWalkingDirection(WalkLeft);
    }
    if (eng::Node* node = entityNode(beaver)) {
        // Shifts the beaver from where the placement put it, so this has to follow createBeaver.
        // The host and any wood laid beside it stay put.
        node->setPositionX(node->getPositionX() + kind.rightToLeftShift);
    }
    return platform;
}

} // namespace

EntityId createAcornEntity()
{
    Recipe acorn(EntityType::Acorn, EntityClass::SceneObject, EntityLayer::Monsters);
    acorn.themedSprite("beaver-nut/acorn.png");
    // Held without gravity until the beaver lets go; then it tumbles on its own.
    if (b2Body* body = acorn.body(shapes::acornShape, CollisionType::Dynamic, true, true)->getBody()) {
        // Gravity is off from the start, or the acorns would drop out of the beaver's hold as soon
        // as the bodies move.
        body->SetGravityScale(0.0f);
        body->SetFixedRotation(false);
    }
    acorn.attach<AudioOnceOnCollisionComponent>()->setAudioFile("audio-ogg/nuts-collision.ogg");
    acorn.visibilityFromShape(shapes::acornShape);
    return acorn.id();
}

EntityId createNutBeaverMonster(EntityId host)
{
    Recipe beaver(EntityType::NutBeaverMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = beaver.sceneNode(NutBeaverMonsterBehaviorComponent::SceneName);
    // Looks only among the direct children of the scene's root, so a "body" deeper down doesn't
    // count here and is reported. The monster body then follows the whole beaver.
    eng::Node* body = scene ? scene->getChildByName("body") : nullptr;
    if (scene && !body) {
        eng::reportfOnce(
            "skeno/{}.scene: no node \"body\" at its top", NutBeaverMonsterBehaviorComponent::SceneName);
    }
    beaver.monsterBody(shapes::blueMonsterCollision, body);
    monsterSet(beaver, 0);
    auto* visibility = beaver.visibilityFromShape(shapes::nutBeaverVisibilityShape);
    if (eng::Node* reference = findSceneNode(scene, NutBeaverMonsterBehaviorComponent::SceneName, "body")) {
        visibility->setReferenceNode(reference, false);
    }
    beaver.attach<NutBeaverMonsterBehaviorComponent>();
    // Counts from 1 because the placeholders are named "acorn 1" to "acorn 6".
    for (int number = 1; number <= AcornCount; ++number) {
        holdAcorn(beaver.id(), scene, number);
    }
    beaver.attach<PlatformChildObjectBehaviorComponent>();
    // The x is chosen along the host within the margin, while the height is fixed, so the beaver's
    // feet meet the platform wherever it stands.
    placeOnHostSprite(host, beaver.id(), {alongHost(host, NutBeaverMargin), NutBeaverStandY});
    return beaver.id();
}

EntityId createNutBeaverOnStaticPlatform()
{
    const EntityId platform = createStaticPlatform();
    createNutBeaverMonster(platform);
    return platform;
}

EntityId createFallingPlatform()
{
    return createWoodenPlatform(FallingWood, true);
}

EntityId createBeaverPlatform()
{
    return createWoodenPlatform(BeaverWood, true);
}

EntityId createBeaverKnockPlatformMonster(EntityId host)
{
    // The zero stands for no carried shape: this beaver has no plank and so no second body.
    return createPlatformBeaver<BeaverKnockPlatformBehaviorComponent>(host, KnockingBeaver, 0);
}

EntityId createBeaverDropPlatformMonster(EntityId host)
{
    // The carried shape gives this beaver a kinematic body on its plank, besides the one for
    // stomping.
    const EntityId beaver = createPlatformBeaver<BeaverDropPlatformBehaviorComponent>(
        host, SawingBeaver, shapes::beaverPlaceholderShape);
    // The wood it will saw lies beside its host and goes with it.
    const EntityId wood = createWoodenPlatform(BeaverWood, false);
    // The wood's place is fixed at x 174, ahead of the beaver's 104, and also of 129 when the
    // beaver walks from right to left.
    placeOnHostSprite(host, wood, CarriedWoodAt);
    return beaver;
}

EntityId createBeaverKnockPlatformMonsterMovingLeftToRightOnStaticPlatform()
{
    return beaverOnWood<BeaverKnockPlatformBehaviorComponent>(
        createBeaverKnockPlatformMonster, KnockingBeaver, false);
}

EntityId createBeaverKnockPlatformMonsterMovingRightToLeftOnStaticPlatform()
{
    return beaverOnWood<BeaverKnockPlatformBehaviorComponent>(
        createBeaverKnockPlatformMonster, KnockingBeaver, true);
}

EntityId createBeaverDropPlatformMonsterMovingLeftToRightOnStaticPlatform()
{
    return beaverOnWood<BeaverDropPlatformBehaviorComponent>(
        createBeaverDropPlatformMonster, SawingBeaver, false);
}

EntityId createBeaverDropPlatformMonsterMovingRightToLeftOnStaticPlatform()
{
    return beaverOnWood<BeaverDropPlatformBehaviorComponent>(
        createBeaverDropPlatformMonster, SawingBeaver, true);
}

EntityId createChainsawPlatform()
{
    Recipe saw(EntityType::ChainsawPlatform, EntityClass::SceneObject, EntityLayer::Platforms);
    // The first frame of the loop is also the still picture, so the start of the loop makes no
    // jump.
    saw.themedSprite("platforms/chainsaw/chainsaw-1.png");
    runFrameLoop(saw.sprite(), themedFrameSeries("platforms/chainsaw/chainsaw-{}.png", {1, 2, 3}),
        ChainsawFrameSeconds, ChainsawLoops);
    saw.scrollable();
    saw.visibilityFromShape(shapes::chainsawPlatformShape);
    saw.body(shapes::chainsawPlatformShape, CollisionType::Static);
    saw.attach<ChainsawPlatformComponent>();
    return saw.id();
}

EntityId createAxeProjectile()
{
    Recipe axe(EntityType::Projectile, EntityClass::Projectile, EntityLayer::Projectiles);
    axe.themedSprite("axe.png");
    axe.body(shapes::axeCollision, CollisionType::Dynamic, true);
    axe.attach<AppliedGravityProjectileBehaviorComponent>();
    axe.scrollable();
    // It goes once its whole rectangle has left the screen, not when its centre does.
    axe.visibilityFromShape(shapes::axeVisibility)->useAABBRect = true;
    if (eng::Sprite* sprite = axe.sprite()) {
        // The action sits on the sprite and has no end of its own; it goes on for as long as the
        // axe's sprite runs its actions.
        sprite->runAction(
            eng::RepeatForeverAction::create(eng::RotateBy::create(AxeTurnSeconds, AxeTurnDegrees)));
    }
    return axe.id();
}

// The woodland's objects, its buffalo and its logs, for its scenes and the editor's palette.
void addLumberRows()
{
    EntityFactory::addEntryToMap("fall", "lumber/platforms/falling-platform.png", createFallingPlatform);
    EntityFactory::addEntryToMap("pbeav", "lumber/platforms/wood-platform.png", createBeaverPlatform);
    EntityFactory::addEntryToMap("nuts", "lumber/beaver-nut/acorn.png", createNutBeaverOnStaticPlatform);
    // The letter names the side where the walk begins, not where it leads: (l) walks from left to
    // right, (r) from right to left. Both rows share one picture.
    EntityFactory::addEntryToMap("tail(l)", "lumber/beaver/tail.png",
        createBeaverKnockPlatformMonsterMovingLeftToRightOnStaticPlatform);
    EntityFactory::addEntryToMap("tail(r)", "lumber/beaver/tail.png",
        createBeaverKnockPlatformMonsterMovingRightToLeftOnStaticPlatform);
    EntityFactory::addEntryToMap("dbeav(l)", "lumber/beaver/plank.png",
        createBeaverDropPlatformMonsterMovingLeftToRightOnStaticPlatform);
    EntityFactory::addEntryToMap("dbeav(r)", "lumber/beaver/plank.png",
        createBeaverDropPlatformMonsterMovingRightToLeftOnStaticPlatform);
    EntityFactory::addEntryToMap("buff", "lumber/buffalo/buffalo_head.png", createBuffaloOnPlatform);
    EntityFactory::addEntryToMap("log", "lumber/log.png", createLog);
    EntityFactory::addEntryToMap("logV", "lumber/log-trunk.png", createVerticalLog);
    // The picture named here is for the row only. The log itself shows the upright frame, turned
    // on its side.
    EntityFactory::addEntryToMap("logH", "lumber/log-trunk-h.png", createHorizontalLog);
}

} // namespace kz2
