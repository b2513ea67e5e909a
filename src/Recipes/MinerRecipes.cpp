/*
 * Builds the mine's platforms, explosives and pick, and fits or removes the hero's head-lamp. A
 * builder composes its entity from a themed sprite, collision bodies and a visibility rule, adds a
 * behaviour component where the object must react, and returns the id for the caller to place. The
 * fuse platforms come in layers: a bare root, then a charge box with a fuse component, then, for
 * the green jumper, a monster on top with changed fuse settings. The head-lamp functions work on
 * an existing hero instead, and what one adds the other must be able to find by name or component
 * type. Themed pictures may be missing, so sizes fall back to zero and child sprites are checked
 * before they are joined.
 */
#include "Recipes/MinerRecipes.h"

#include "Base/Random.h"
#include "Components/Platforms/DetonatorPlatforms.h"
#include "Components/Platforms/FusePlatforms.h"
#include "Components/Platforms/LightPlatform.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Player/MinerAddOns.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Entity.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/OverlayLighting.h"
#include "Factory/MonsterRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Render/Renderer.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Utils/NodeFunctions.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr eng::Vec2 Centred {0.5f, 0.5f};
constexpr float Half = 0.5f;
constexpr float PlatformVisibility = 150; // points beyond the screen that the light and mined platforms live
constexpr float DetonatorAboveTop = 18.5f; // points from the host sprite's top edge to the detonator's middle
constexpr float DetonatorHeight = 30; // points the detonator adds to its host
constexpr eng::Vec2 MinedChargePlace {-9, -7}; // from the middle of the sprite's bottom edge
constexpr eng::Vec2 FuseBoxPlace {8, -9};
constexpr float HalfTurn = 180; // degrees
constexpr const char* Invisible = "invisible.png";
constexpr const char* FlashlightFrame = "flashglow/glow-medium-2.png";
constexpr const char* CenterLightFrame = "flashglow/glow-headlight.png";
// A second light node that is cleared from the hero together with the lamp's own glow.
constexpr const char* PucaFlashlightName = "pucaFlashlight";

// The green jumper's fuse lights from farther and burns its cord faster while it waits.
constexpr float JumperTriggerDistance = 600;
constexpr float JumperWickSpeed = 0.025f;
constexpr float JumperThrowSpeed = 15; // points a frame up when its platform goes
constexpr float JumperSink = 6; // points into the platform's top
constexpr float JumperVisibility = 160;

// Without a sprite the size is zero by zero, so places worked out from it collapse to their fixed
// offsets instead of failing.
eng::Size spriteSize(const Recipe& recipe)
{
    const eng::Sprite* sprite = recipe.sprite();
    return sprite ? sprite->getContentSize() : eng::Size {};
}

// The lantern, light, mined and fuse platforms all get their static bodies here, so a change to
// this pair reaches all four.
void platformBodies(Recipe& platform)
{
    platform.body(shapes::platformTopShape, CollisionType::Static);
    platform.body(shapes::platformShape, CollisionType::Static);
}

// Additive blending adds the picture's light to what is drawn beneath it. The result is null when
// the theme has no such frame, which callers must check.
eng::Sprite* additiveSprite(const char* frame, const char* name)
{
    eng::Sprite* sprite = resourceHelper::getSpriteForTheme(frame);
    if (sprite) {
        sprite->setName(name);
        sprite->setBlendFunc(eng::BlendFunc::Additive);
    }
    return sprite;
}

// Dresses the bare fuse platform with a charge box and the fuse component chosen by the caller;
// the type given must have setFuseSprite. On a sprite 120 points wide the box's middle lands at
// {68, -9}: 8 points right of centre and 9 below the bottom edge.
template<class Fuse> EntityId fusePlatform()
{
    Recipe platform(createMinerFuseExplodingRoot());
    const eng::Size size = spriteSize(platform);
    eng::Sprite* box = platform.themedChild("platforms/exploding/tntfuse/tnt-smooth.png", Centred,
        {size.width * Half + FuseBoxPlace.x, FuseBoxPlace.y});
    eng::Sprite* spark = resourceHelper::getSpriteForTheme(Invisible);
    if (box && spark) {
        box->addChild(spark);
    }
    // The spark is passed on only when the box holds it, since a sprite with no parent would not
    // be drawn.
    platform.attach<Fuse>()->setFuseSprite(box ? spark : nullptr, nullptr);
    return platform.id();
}

} // namespace

// The light is only in the picture: no light source or behaviour component is attached, so it acts
// as an ordinary static platform.
EntityId createLanternPlatform()
{
    Recipe platform(EntityType::StaticPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite("platforms/miner-light-on.png");
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    platformBodies(platform);
    return platform.id();
}

// Hangs the glow under the hero's body attachments, then adds a light source that uses the glow's
// node and a lamp component that knows the three places.
void createPlayerFlashlight(EntityId hero, eng::Vec2 left, eng::Vec2 right, eng::Vec2 front)
{
    eng::Node* attachments = findFirstNodeWithName(heroNodes::BodyAttachments, getEntityRootNode(hero));
    eng::Sprite* glow = additiveSprite(FlashlightFrame, MinerFlashlightComponent::FlashlightName);
    // This check comes before any component is made, so a hero that cannot carry the glow is left
    // without a lamp component, and taking the lamp off later does nothing.
    if (!attachments || !glow) {
        return;
    }
    // Cascading makes the bright centre follow the colour and opacity of the glow that holds it.
    glow->setCascadeColorEnabled(true);
    glow->setCascadeOpacityEnabled(true);
    glow->setVisible(false);
    if (eng::Sprite* center = additiveSprite(CenterLightFrame, MinerFlashlightComponent::CenterLightName)) {
        // Child places count from the parent's lower left corner, so half the size is the glow's
        // middle. The centre is optional: without its frame the lamp still works.
        center->setPosition({glow->getContentSize().width * Half, glow->getContentSize().height * Half});
        glow->addChild(center);
    }
    addNodeToLayerWithCameraMask(glow, attachments, 0);
    auto* light = createComponent<OverlayLightSourceComponent>(hero);
    light->setNode(glow);
    // The components are awakened by hand, each one only after it has its node or its positions,
    // so that awake finds them set.
    light->awake();
    auto* lamp = createComponent<MinerFlashlightComponent>(hero);
    lamp->setPositions(left, right, front);
    lamp->awake();
}

// The lamp component is the sign that a lamp is worn, so it is tested first and everything else is
// cleared after it.
void removePlayerFlashlight(EntityId hero)
{
    if (!Entity::getComponent<MinerFlashlightComponent>(hero)) {
        return;
    }
    Entity::removeComponent<MinerFlashlightComponent>(hero);
    // The hero may hold several light sources, and all of them go, not only the one made with the
    // lamp.
    while (Entity::getComponent<OverlayLightSourceComponent>(hero)) {
        Entity::removeComponent<OverlayLightSourceComponent>(hero);
    }
    eng::Node* root = getEntityRootNode(hero);
    // The bright centre needs no entry in this list, as it is a child of the glow and leaves with
    // it.
    for (const char* name : {MinerFlashlightComponent::FlashlightName, PucaFlashlightName}) {
        if (eng::Node* node = findFirstNodeWithName(name, root)) {
            node->removeFromParent();
        }
    }
}

// The picture sits inside a plain holder node, so its starting turn belongs to the sprite alone
// and the entity's own node keeps a rotation of zero.
EntityId createMinerProjectile()
{
    Recipe pick(EntityType::Projectile, EntityClass::Projectile, EntityLayer::Projectiles);
    eng::Node* holder = eng::Node::create();
    if (eng::Sprite* sprite = resourceHelper::getSpriteForTheme("projectile/projectile2.png")) {
        // Maps a number from 0 to 1 onto -180 to 180 degrees; 0.25 gives 0.25 * 360 - 180 = -90.
        sprite->setRotation(eng::randomReal(0, 1) * 2 * HalfTurn - HalfTurn);
        holder->addChild(sprite);
    }
    pick.holdNode(holder);
    pick.body(shapes::minerPickShape, CollisionType::Dynamic);
    pick.attach<AppliedGravityProjectileBehaviorComponent>();
    pick.scrollable();
    pick.visibilityFromShape(shapes::minerPickShape);
    return pick.id();
}

// The root picture gives the size, and the glow and bulb are both centred on it. The glow is added
// first so that the bulb is drawn over it. Both begin with their unlit frames, and the behaviour
// component is handed the lit ones to swap in.
EntityId createMinerLightPlatform()
{
    Recipe platform(EntityType::MinerLightPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite("platforms/light/light-root-platform.png");
    const eng::Size size = spriteSize(platform);
    const eng::Vec2 middle {size.width * Half, size.height * Half};
    eng::Sprite* glow = platform.themedChild("platforms/light/glow.png", Centred, middle);
    eng::Sprite* bulb = platform.themedChild("platforms/light/light-platform.png", Centred, middle);
    platform.scrollable();
    platform.visibility(PlatformVisibility);
    platformBodies(platform);
    auto* light = platform.attach<LightPlatformBehaviorComponent>();
    light->setPlatformSprite(bulb);
    light->setGlowSprite(glow);
    light->setLightOnSpriteFrame(
        resourceHelper::getSpriteFrameForTheme("platforms/light/light-platform-on.png"));
    light->setGlowOnSpriteFrame(resourceHelper::getSpriteFrameForTheme("platforms/light/glow-on.png"));
    return platform.id();
}

// The detonator is tied to its host twice: its node hangs from the host's sprite, so it moves with
// the picture, and its entity becomes the host's child.
EntityId createTNT(EntityId host)
{
    Recipe tnt(EntityType::TNT, EntityClass::SceneObject, EntityLayer::Platforms);
    tnt.themedSprite("platforms/exploding/tnt/detonator-off.png");
    // Set on the host, not on the detonator, and set even if the host has no sprite to stand it
    // on.
    Entity::setFloatProperty(host, Key::OffsetHeight, DetonatorHeight);
    const auto* hostSprite = Entity::getComponent<SpriteComponent>(host);
    eng::Node* hostNode = hostSprite ? hostSprite->getNode() : nullptr;
    if (hostNode && tnt.node()) {
        hostNode->addChild(tnt.node());
        const eng::Size size = hostNode->getContentSize();
        // For a host sprite of 120 by 30 points this is {60, 48.5}, centred above the top edge.
        tnt.node()->setPosition({size.width * Half, size.height + DetonatorAboveTop});
    }
    tnt.attach<TNTBehaviorComponent>();
    tnt.attach<PlatformChildObjectBehaviorComponent>();
    tnt.visibilityFromShape(shapes::tntShape);
    Entity::addChild(host, tnt.id());
    return tnt.id();
}

EntityId createMinerTNTPlatform()
{
    Recipe platform(createStaticPlatform());
    createTNT(platform.id());
    // The detonator's collision body belongs to the platform entity; createTNT uses the same shape
    // only for visibility.
    platform.body(shapes::tntShape, CollisionType::Kinematic);
    return platform.id();
}

// The charge hangs under the platform: with a sprite 120 points wide its middle is at {51, -7}. It
// has no body of its own, so only the two platform bodies collide.
EntityId createMinerTNTMinedPlatform()
{
    Recipe platform(EntityType::MinerTNTMinedPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite("platforms/static-platform.png");
    const eng::Size size = spriteSize(platform);
    eng::Sprite* charge = platform.themedChild("platforms/exploding/tnt/tnt.png", Centred,
        {size.width * Half + MinedChargePlace.x, MinedChargePlace.y});
    platform.scrollable();
    platform.visibility(PlatformVisibility);
    platformBodies(platform);
    // An invisible picture held by the charge gives the component a sprite in the right place. As
    // with the fuse spark, it is withheld when there is no charge to carry it.
    eng::Sprite* detonator = resourceHelper::getSpriteForTheme(Invisible);
    if (charge && detonator) {
        charge->addChild(detonator);
    }
    platform.attach<MinedExplodingPlatformComponent>()->setDetonatorSprite(charge ? detonator : nullptr);
    return platform.id();
}

// Common base of both fuse platforms, without any fuse component yet. The kinematic body for the
// charge is added here, so it exists even when the box picture is missing.
EntityId createMinerFuseExplodingRoot()
{
    Recipe platform(EntityType::ExplodingPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite("platforms/static-platform.png");
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    platformBodies(platform);
    platform.body(shapes::fuseChargeShape, CollisionType::Kinematic);
    return platform.id();
}

EntityId createMinerFuseExplodingPlatform()
{
    return fusePlatform<FuseExplodingPlatformComponent>();
}

EntityId createMinerTimerFuseExplodingPlatform()
{
    return fusePlatform<TimerFuseExplodingPlatformComponent>();
}

// Returns the platform, not the monster, so whoever places the result moves both.
EntityId createMinerGreenJumperMonsterOnStaticPlatform()
{
    const EntityId monster = createClassicGreenJumperMonster();
    const EntityId platform = createMinerFuseExplodingPlatform();
    const eng::Sprite* sprite = entitySprite(platform);
    const float x = sprite ? sprite->getAnchorPointInPoints().x : 0;
    const float height = sprite ? sprite->getContentSize().height : 0;
    // The changed settings apply to this platform's own component; other fuse platforms keep their
    // defaults.
    if (auto* fuse = Entity::getComponent<FuseExplodingPlatformComponent>(platform)) {
        fuse->_triggerWhenUnreachable = true;
        fuse->_triggerDistanceBelow = JumperTriggerDistance;
        fuse->_wickSpeed = JumperWickSpeed;
    }
    Recipe(monster).attach<PlatformChildObjectBehaviorComponent>()->_speedY = JumperThrowSpeed;
    // With a platform 30 points high the monster is put at 30 - 6 = 24, slightly sunk so that it
    // does not seem to float.
    placeOnHostSprite(platform, monster, {x, height - JumperSink});
    if (auto* visibility = Entity::getComponent<VisibilityComponent>(platform)) {
        // Replaces the offset that the fuse root took from the platform's shape.
        visibility->setVisibilityOffset(JumperVisibility);
    }
    return platform;
}

} // namespace kz2
