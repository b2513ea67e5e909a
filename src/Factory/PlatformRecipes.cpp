/*
 * Builds platform entities and registers named creators for them with EntityFactory. A typical
 * creator writes type, class and layer, loads the themed art, attaches scrolling, behaviour,
 * visibility and bodies through a Recipe, and returns the entity id. Attachment order matters,
 * because a component's init can rely only on what the entity already carries. Some variants are
 * made by changing a finished platform: gold starts from the static one, looping from the moving
 * one, and the pair from two static ones. No state is kept here apart from constants; the looping
 * platform's direction is drawn from the shared Globals::Randomizer.
 */
#include "Factory/PlatformRecipes.h"

#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/ConcreteBlockPlatform.h"
#include "Components/Platforms/ExplodingPlatform.h"
#include "Components/Platforms/GoldPlatform.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/LandingMessagePlatforms.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/PushUpPlatform.h"
#include "Components/Platforms/VanishingPlatforms.h"
#include "Components/Platforms/WarpPlatform.h"
#include "Components/Platforms/ZeroGravityPlatform.h"
#include "Core/Globals.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipeParts.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/AnimationComponents.h"
#include "Game/StartupAnimationComponents.h"
#include "Recipes/BasketballRecipes.h"
#include "Recipes/BeachRecipes.h"
#include "Recipes/LandingMessagePlatformRecipes.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include <algorithm>
#include <random>

namespace kz2 {

using namespace platformparts;

namespace {

constexpr float DefaultMovingSpeed = 2.0f; // points a frame
// Both ends are included, so there are 101 possible draws: 0 to 49 go right and 50 to 100 go left.
constexpr int LoopDirectionDraws = 100; // a draw from [0, 100]: below half goes right
constexpr int LoopRightBelow = 50;
// Shared by the revealed and the hidden variant; at 60 frames a second it lasts three frames.
constexpr float InvisibleVanishSeconds = 0.05f;
// The halves' positions in addBrokenPlatformHalves are worked out from this size, so change them
// together.
constexpr eng::Size BrokenPlatformSize {120, 36}; // points

// The vertical platforms of designed scenes.
constexpr float VerticalSpeed = 2.0f; // points a frame; the sign is the first direction
constexpr float LongVerticalRange = 400.0f; // points
constexpr float ShortVerticalRange = 260.0f; // points

// The standard pair of bodies: the top that bounces the hero, then the slab.
void standardBodies(Recipe& platform, std::int32_t topType, bool bindToSprite = false)
{
    // topType reaches the top body alone. Callers pass Kinematic here for the moving, vertical and
    // invisible platforms.
    platform.body(shapes::platformTopShape, topType, bindToSprite);
    // The slab is static whatever topType says; a recipe that needs another type for it has to add
    // its bodies itself, as createBlueStaticPlatform does.
    platform.body(shapes::platformShape, CollisionType::Static, bindToSprite);
}

// A platform that scrolls, leaves the screen by its slab and carries the standard static bodies.
// A plain platform whose behaviour comes right after its scrolling.
template<class Behavior> EntityId outlinedPlatform(std::int32_t type, const char* frameName)
{
    Recipe platform = startPlatform(type, frameName);
    platform.scrollable();
    // The behaviour goes on before visibility and bodies exist, so its init must not look for
    // them. A behaviour that needs them at that point fits the order of explodingPlatform better.
    platform.attach<Behavior>();
    platform.visibilityFromShape(shapes::platformShape);
    standardBodies(platform, CollisionType::Static);
    return platform.id();
}

// Shared by the plain and the timed variant, which differ only in the component type. Both
// therefore carry the same entity type, ExplodingPlatform, and code that must tell them apart has
// to look at the component.
template<class Exploding> EntityId explodingPlatform()
{
    Recipe platform = startPlatform(EntityType::ExplodingPlatform, "platforms/exploding/white-platform.png");
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    standardBodies(platform, CollisionType::Static);
    // Attached last, unlike in outlinedPlatform, so the sprite, visibility and both bodies are
    // already there when this component is created.
    platform.attach<Exploding>();
    return platform.id();
}

// Makes one half as an entity of its own and ties it to the platform twice: its node goes under
// the platform's sprite, and its entity under the platform entity. The class is SceneObject, so a
// half does not count as a platform by its class property.
EntityId createBrokenPiece(EntityId platform, std::int32_t type, const char* frameName,
    std::uint64_t visibilityShape, eng::Vec2 position)
{
    Recipe piece(type, EntityClass::SceneObject, EntityLayer::Platforms);
    piece.themedSprite(frameName);
    piece.visibilityFromShape(visibilityShape);
    // Recipe(platform) only wraps the id and writes nothing to the entity. Without a platform
    // sprite the half gets no position and no parent node.
    if (eng::Node* platformNode = Recipe(platform).sprite()) {
        piece.node()->setPosition(position);
        platformNode->addChild(piece.node());
    }
    // Outside the sprite check, so the half belongs to the platform entity even when there was no
    // sprite to hold its node.
    Entity::addChild(platform, piece.id());
    return piece.id();
}

} // namespace

// The base for createGoldPlatform, onNewStaticPlatform and createStaticPlatformPair, so a
// component added or dropped here changes those as well.
EntityId createStaticPlatform()
{
    Recipe platform = startPlatform(EntityType::StaticPlatform, "platforms/static-platform.png");
    platform.scrollable();
    landingFeel(platform);
    platform.visibilityFromShape(shapes::platformShape);
    // Binding ties both bodies to the sprite's node, the same node that createStaticPlatformPair
    // later moves into its container.
    standardBodies(platform, CollisionType::Static, true);
    return platform.id();
}

// Builds the platform completely before calling attach, so the callback can use its sprite, size
// and bodies. The pointer is called unchecked and must not be null. The id that attach returns is
// dropped, since the caller gets the platform.
EntityId onNewStaticPlatform(EntityId (*attach)(EntityId host))
{
    const EntityId platform = createStaticPlatform();
    attach(platform);
    return platform;
}

// Shares the type and art of createStaticPlatform, but adds fade and wiggle components in place of
// the landing feel and attaches no physics body. Code that finds a StaticPlatform by type
// therefore cannot assume that it has one.
EntityId createStaticAnimatedPlatform()
{
    Recipe platform = startPlatform(EntityType::StaticPlatform, "platforms/static-platform.png");
    platform.attach<StartupFadeInOutComponent>();
    platform.attach<PlatformWiggleComponent>();
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    return platform.id();
}

EntityId createWarpPlatform()
{
    return outlinedPlatform<WarpPlatformBehaviorComponent>(
        EntityType::WarpPlatform, "platforms/warp-platform.png");
}

EntityId createStaticPushUpPlatform()
{
    return outlinedPlatform<PushUpPlatformBehaviorComponent>(
        EntityType::StaticPushUpPlatform, "platforms/custom-platform.png");
}

EntityId createBrokenPlatform()
{
    Recipe platform(EntityType::BrokenPlatform, EntityClass::Platform, EntityLayer::Platforms);
    // The sprite component is attached without loading a frame, because the two halves supply the
    // visible art. With no frame to give it a size, the sprite is sized and anchored by hand.
    platform.attach<SpriteComponent>();
    if (eng::Sprite* sprite = platform.sprite()) {
        sprite->setContentSize(BrokenPlatformSize);
        sprite->setAnchorPoint(CentredAnchor);
    }
    platform.visibilityFromShape(shapes::platformShape);
    platform.scrollable();
    platform.attach<BrokenPlatformBehaviorComponent>();
    // A mover is present but starts at speed 0, so the platform stands still until something sets
    // another speed.
    platform.attach<MovingPlatformBehaviorComponent>()->setMovingSpeed(0);
    standardBodies(platform, CollisionType::Static);
    // Runs last because the halves are hung on the sprite that was sized above.
    addBrokenPlatformHalves(platform.id());
    return platform.id();
}

void addBrokenPlatformHalves(EntityId platform)
{
    // Each half covers 60 of the 120 points, so their centres lie at x = 30 and x = 90; y = 18 is
    // the middle of the 36 point height.
    constexpr eng::Vec2 LeftPiece {30, 18}; // points in the platform sprite
    constexpr eng::Vec2 RightPiece {90, 18};
    createBrokenPiece(platform, EntityType::BrokenPlatformPiece1, "platforms/broken-left-platform.png",
        shapes::brokenLeftPieceShape, LeftPiece);
    createBrokenPiece(platform, EntityType::BrokenPlatformPiece2, "platforms/broken-right-platform.png",
        shapes::brokenRightPieceShape, RightPiece);
}

EntityId createConcreteBlockPlatform()
{
    // The anchor sits 22.5% up the sprite, so the block's position means a point near its base. On
    // a sprite 100 points high, 22.5 points lie below that position and 77.5 above it.
    constexpr eng::Vec2 BlockAnchor {0.5f, 0.225f};
    Recipe platform = startPlatform(EntityType::ConcreteBlockPlatform, "platforms/blocks/block-0.png");
    if (eng::Sprite* sprite = platform.sprite()) {
        sprite->setAnchorPoint(BlockAnchor);
    }
    platform.scrollable();
    platform.attach<ConcreteBlockPlatformComponent>();
    platform.visibilityFromShape(shapes::concreteBlockShape);
    // One shape serves for both the body and the visibility offset; there is no separate top body
    // as in standardBodies.
    platform.body(shapes::concreteBlockShape, CollisionType::Static);
    return platform.id();
}

EntityId createTondrelPlatform()
{
    constexpr float NoteX = 0.25f; // of the sprite's width
    constexpr float NoteRise = 2; // points above the sprite's middle
    Recipe platform = startPlatform(EntityType::TondrelPlatform, "platforms/beige.png");
    if (eng::Sprite* sprite = platform.sprite()) {
        const eng::Size size = sprite->getContentSize();
        auto* holder = eng::Node::create();
        // Lets an opacity set on the holder carry through to the note inside it, so the two can
        // fade as one.
        holder->setCascadeOpacityEnabled(true);
        // A missing note frame leaves the holder empty, but it is still placed and added, so the
        // sprite has the same child node either way.
        if (eng::Sprite* note = resourceHelper::getSpriteForTheme("platforms/note-black.png")) {
            holder->addChild(note);
        }
        // On a 120 x 36 sprite this gives x = 30 and y = 18 + 2 = 20.
        holder->setPosition({size.width * NoteX, size.height * Half + NoteRise});
        sprite->addChild(holder);
    }
    platform.scrollable();
    platform.attach<TondrelPlatformBehaviorComponent>();
    platform.visibilityFromShape(shapes::platformShape);
    standardBodies(platform, CollisionType::Static);
    return platform.id();
}

EntityId createExplodingPlatform()
{
    return explodingPlatform<ExplodingPlatformComponent>();
}

EntityId createTimerExplodingPlatform()
{
    return explodingPlatform<TimerExplodingPlatformComponent>();
}

// Combines a static top body with a physics-driven dynamic one, both tied to the sprite's node. It
// carries the StaticPlatform type, so a check of the type alone does not tell it from an ordinary
// static platform.
EntityId createSpaceStaticPlatform()
{
    constexpr float DriftDamping = 0.1f; // linear, until a bounce sets its own
    constexpr float Grip = 100.0f; // friction of the floating body's fixtures
    Recipe platform = startPlatform(EntityType::StaticPlatform, "platforms/static-platform.png");
    platform.scrollable();
    platform.attach<PlayerJumpContactDustComponent>();
    platform.attach<PlayerJumpContactVelocityDirectionComponent>();
    // Menus and the game-over world show the platform at rest.
    if (getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay)) {
        platform.attach<ZeroGravityPlatformBehaviorComponent>();
    }
    platform.visibilityFromShape(shapes::platformShape);
    // Only the top comes from the standard pair; the dynamic body below takes the place of the
    // static slab.
    platform.body(shapes::platformTopShape, CollisionType::Static, true);
    PhysicsComponent* floating
        = platform.body(shapes::spacePlatformBodyShape, CollisionType::Dynamic, true, true);
    if (b2Body* body = floating->getBody()) {
        // Box2D takes off speed in proportion to the damping, so at 0.1 a drifting body loses
        // roughly a tenth of its speed each second.
        body->SetLinearDamping(DriftDamping);
        // A body can hold several fixtures and friction is set on each, so the whole list is
        // walked. Box2D by default mixes the friction of two touching fixtures as the square root
        // of their product: 100 against 0.25 gives 5, so the grip stays high even on a slippery
        // partner.
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            fixture->SetFriction(Grip);
        }
    }
    return platform.id();
}

EntityId createBlueStaticPlatform()
{
    Recipe platform = startPlatform(EntityType::BlueStaticPlatform, "platforms/moving-platform.png");
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    // standardBodies would make the slab static, so both bodies are added one by one. Binding them
    // to the sprite's node lets them go where that node is moved.
    platform.body(shapes::platformTopShape, CollisionType::Kinematic, true);
    platform.body(shapes::platformShape, CollisionType::Kinematic, true);
    return platform.id();
}

EntityId createStaticPlatformPair(eng::Vec2 first, eng::Vec2 second)
{
    Recipe pair(EntityType::StaticPlatformPair, EntityClass::Platform, EntityLayer::Platforms);
    eng::Node* container = eng::Node::create();
    // The container becomes the pair's own node, so it must be held before the platforms' sprites
    // are put into it.
    pair.holdNode(container);
    const EntityId platforms[] = {createStaticPlatform(), createStaticPlatform()};
    const eng::Vec2 offsets[] = {first, second};
    pair.scrollable();
    for (std::size_t i = 0; i < std::size(platforms); ++i) {
        // The container scrolls them; scrolling each as well would move them twice.
        Entity::removeComponent<ScrollableComponent>(platforms[i]);
        Entity::addChild(pair.id(), platforms[i]);
        // createStaticPlatform attaches no wiggle component directly, so the lookup may give null
        // and is checked.
        if (auto* wiggle = Entity::getComponent<PlatformWiggleComponent>(platforms[i])) {
            wiggle->_wiggleEnabled = false;
        }
        if (eng::Sprite* sprite = Recipe(platforms[i]).sprite()) {
            sprite->setPosition(offsets[i]);
            container->addChild(sprite);
        }
    }
    const eng::Sprite* firstSprite = Recipe(platforms[0]).sprite();
    const eng::Size firstSize = firstSprite ? firstSprite->getContentSize() : eng::Size {};
    // The width spans from the first platform's left edge to the second's right edge, given equal
    // sprites with first on the left. With 120 point sprites at x = 60 and x = 260 it is 120 + 260
    // - 60 = 320. The height is that of one platform, even when the two stand at different
    // heights.
    container->setContentSize({firstSize.width + second.x - first.x, firstSize.height});
    // The pair leaves with the top of its higher platform; the platforms and riders go with it.
    pair.visibility(std::max(first.y, second.y) + firstSize.height * Half);
    return pair.id();
}

// Speed is set on the pointer straight from attach, before another component of that type can be
// allocated. The top body is kinematic, while standardBodies keeps the slab static.
EntityId createMovingPlatform(float speed)
{
    Recipe platform = startPlatform(EntityType::MovingPlatform, "platforms/moving-platform.png");
    platform.attach<MovingPlatformBehaviorComponent>()->setMovingSpeed(speed);
    platform.scrollable();
    landingFeel(platform);
    platform.visibilityFromShape(shapes::platformShape);
    standardBodies(platform, CollisionType::Kinematic);
    return platform.id();
}

EntityId createMovingPlatformWithDefaultSpeed()
{
    return createMovingPlatform(DefaultMovingSpeed);
}

// Builds an ordinary moving platform first and then turns it into a looping one. Each call takes a
// draw from Globals::Randomizer, so calling it more often or in another order changes what later
// users of that source receive.
EntityId createMovingLoopPlatformWithDefaultSpeed()
{
    // The direction shapes the run, so it comes from the seeded source.
    const int draw = std::uniform_int_distribution<int>(0, LoopDirectionDraws)(Globals::Randomizer);
    const EntityId platform
        = createMovingPlatform(draw < LoopRightBelow ? DefaultMovingSpeed : -DefaultMovingSpeed);
    // Written after the components were created, so their init saw MovingPlatform; only code that
    // reads the type later sees the looping type.
    Entity::setIntegerProperty(platform, Key::Type, EntityType::MovingLoopPlatform);
    if (auto* motion = Entity::getComponent<MovingPlatformBehaviorComponent>(platform)) {
        motion->_moveMode = static_cast<std::int32_t>(SlideMode::Loop);
    }
    return platform;
}

EntityId createDisappearingPlatform()
{
    Recipe platform = startPlatform(EntityType::DisappearingPlatform, "platforms/disappearing-platform.png");
    platform.attach<DisappearingPlatformComponent>();
    platform.scrollable();
    landingFeel(platform);
    platform.visibilityFromShape(shapes::platformShape);
    standardBodies(platform, CollisionType::Static);
    return platform.id();
}

// The sign of speed picks the first direction and range stays positive, as the four configurations
// show. At 2 points a frame, 400 points take 200 frames and 260 points take 130.
EntityId createVerticalPlatform(float speed, float range)
{
    Recipe platform = startPlatform(EntityType::VerticalPlatform, "platforms/vertical-platform.png");
    platform.attach<VerticalPlatformComponent>()->configure(speed, range);
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    standardBodies(platform, CollisionType::Kinematic);
    return platform.id();
}

EntityId createVerticalPlaltformConfig1()
{
    return createVerticalPlatform(VerticalSpeed, LongVerticalRange);
}

EntityId createVerticalPlaltformConfig2()
{
    return createVerticalPlatform(-VerticalSpeed, LongVerticalRange);
}

EntityId createVerticalPlaltformConfig3()
{
    return createVerticalPlatform(VerticalSpeed, ShortVerticalRange);
}

EntityId createVerticalPlaltformConfig4()
{
    return createVerticalPlatform(-VerticalSpeed, ShortVerticalRange);
}

EntityId createInvisiblePlatform(bool revealOnAwake, float vanishTime)
{
    Recipe platform = startPlatform(EntityType::InvisiblePlatform, "platforms/invisible-platform.png");
    // The pointer is used up before the recipe goes on, in keeping with the rule that component
    // pointers are not kept.
    auto* invisible = platform.attach<InvisiblePlatformComponent>();
    invisible->_vanishDuration = vanishTime;
    if (revealOnAwake) {
        invisible->makeRevealOnAwake();
    }
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    standardBodies(platform, CollisionType::Kinematic);
    return platform.id();
}

EntityId createRevealedInvisiblePlatform()
{
    return createInvisiblePlatform(true, InvisibleVanishSeconds);
}

EntityId createHiddenInvisiblePlatform()
{
    return createInvisiblePlatform(false, InvisibleVanishSeconds);
}

// Meant to be called once on a finished platform, since each call adds another coin and another
// behaviour. Scrolling, bodies and entity type stay as they were, so the bool property is what
// marks the platform as gold.
EntityId transformIntoGoldPlatform(EntityId id)
{
    Entity::setBoolProperty(id, Key::IsGoldPlatform, true);
    Recipe platform(id);
    if (eng::Sprite* sprite = platform.sprite()) {
        const eng::Size size = sprite->getContentSize();
        if (eng::Sprite* coin = resourceHelper::getSpriteForTheme("platforms/coin-platform.png")) {
            // The tag comes from the behaviour class, so the cover can be found among the sprite's
            // children.
            coin->setTag(GoldPlatformBehaviorComponent::CoverTag);
            // Half the sprite's size puts the coin at its middle: 60, 18 on a 120 x 36 sprite.
            coin->setPosition({size.width * Half, size.height * Half});
            sprite->addChild(coin);
        }
        // Only the coin overlay shows.
        sprite->setOpacity(0);
    }
    platform.attach<GoldPlatformBehaviorComponent>();
    return id;
}

EntityId createGoldPlatform()
{
    return transformIntoGoldPlatform(createStaticPlatform());
}

// Works on the live entity, so its id, position and children stay valid. The type is written first
// so that the components attached below already see StaticPlatform in their init.
EntityId transformMovingIntoStaticPlatform(EntityId id)
{
    Entity::setIntegerProperty(id, Key::Type, EntityType::StaticPlatform);
    if (auto* sprite = Entity::getComponent<SpriteComponent>(id)) {
        sprite->loadWithSpriteFrameForTheme("platforms/static-platform.png");
    }
    // Takes away the movement only. The bodies are not rebuilt, so a platform from
    // createMovingPlatform keeps its kinematic top.
    Entity::removeComponent<MovingPlatformBehaviorComponent>(id);
    // The platform is already in play, so what must run at once is woken here.
    Recipe platform(id);
    platform.attach<PlatformWiggleComponent>()->awake();
    platform.attach<PlayerJumpContactDustComponent>()->awake();
    platform.attach<PlayerJumpContactBounceComponent>();
    return id;
}

// Ties a short name and an icon to each creator. The creators are passed as functions taking no
// arguments, which is why those with parameters appear through wrappers such as
// createRevealedInvisiblePlatform. Icon paths are written out in full with their folder, while the
// recipes pass shorter names that are resolved through the theme.
void addPlatformRows()
{
    constexpr const char* StaticIcon = "original/platforms/static-platform.png";
    constexpr const char* MovingIcon = "original/platforms/moving-platform.png";
    constexpr const char* CoinIcon = "original/platforms/coin-platform.png";
    EntityFactory::addEntryToMap("static", StaticIcon, createStaticPlatform);
    EntityFactory::addEntryToMap("moving", MovingIcon, createMovingPlatformWithDefaultSpeed);
    EntityFactory::addEntryToMap("movingloop", MovingIcon, createMovingLoopPlatformWithDefaultSpeed);
    EntityFactory::addEntryToMap("broken", "editor/broken-platform.png", createBrokenPlatform);
    EntityFactory::addEntryToMap("warp", "original/platforms/warp-platform.png", createWarpPlatform);
    EntityFactory::addEntryToMap(
        "fade", "original/platforms/disappearing-platform.png", createDisappearingPlatform);
    EntityFactory::addEntryToMap("gold", CoinIcon, createGoldPlatform);
    EntityFactory::addEntryToMap(
        "revealed", "original/platforms/invisible-platform.png", createRevealedInvisiblePlatform);
    EntityFactory::addEntryToMap(
        "invisible", "original/platforms/invisible-platform.png", createHiddenInvisiblePlatform);
    EntityFactory::addEntryToMap("animstatic", StaticIcon, createStaticAnimatedPlatform);
    EntityFactory::addEntryToMap("pushup", CoinIcon, createStaticPushUpPlatform);
    EntityFactory::addEntryToMap(
        "boostup", "original/platforms/custom-platform.png", createStaticBoostUpPlatform);
    EntityFactory::addEntryToMap(
        "airduct", "original/platforms/custom-platform.png", createStaticAirDuctPlatform);
    EntityFactory::addEntryToMap(
        "spikespl", "original/platforms/spikes-platform.png", createStaticSpikesPlatform);
    EntityFactory::addEntryToMap(
        "jawstrappl", "original/platforms/jawstrap/jawstrap-01.png", createStaticJawsTrapPlatform);
    EntityFactory::addEntryToMap(
        "block", "original/platforms/blocks/block-0.png", createConcreteBlockPlatform);
    EntityFactory::addEntryToMap("bPlatf", "original/platforms/beige.png", createTondrelPlatform);
    EntityFactory::addEntryToMap(
        "palm", "original/platforms/grass-platform.png", createStaticPlatformWithCoconutPalmTree);
    EntityFactory::addEntryToMap("twopalm", StaticIcon, createStaticPlatformWithDualPalmTree);
    EntityFactory::addEntryToMap("seqpl", StaticIcon, createSequencedStaticPlatform);
    constexpr const char* ExplodingIcon = "original/platforms/exploding/white-platform.png";
    EntityFactory::addEntryToMap("boom", ExplodingIcon, createExplodingPlatform);
    EntityFactory::addEntryToMap("timer", ExplodingIcon, createTimerExplodingPlatform);
    constexpr const char* VerticalIcon = "original/platforms/vertical-platform.png";
    EntityFactory::addEntryToMap("vertical1", VerticalIcon, createVerticalPlaltformConfig1);
    EntityFactory::addEntryToMap("vertical2", VerticalIcon, createVerticalPlaltformConfig2);
    EntityFactory::addEntryToMap("vertical3", VerticalIcon, createVerticalPlaltformConfig3);
    EntityFactory::addEntryToMap("vertical4", VerticalIcon, createVerticalPlaltformConfig4);
    EntityFactory::addEntryToMap("lightP", "original/light-platform-1.png", createSceneLightingPlatform);
    EntityFactory::addEntryToMap("elecT", "original/electric-platform-0.png", createElectricPlatform);
}

} // namespace kz2
