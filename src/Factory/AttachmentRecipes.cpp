/*
 * Builds the entities that ride on platforms, are worn by a hero or are thrown, and the classic
 * background. The builders fill a Recipe step by step and return the finished entity's id. The
 * platform variants hand an attachment builder to onNewStaticPlatform, which supplies the host,
 * and addAttachmentRows registers those variants with the EntityFactory. Worn items also set a bit
 * on their wearer through setPowerUpBit, which the booster recipes share.
 */
#include "Factory/AttachmentRecipes.h"

#include "Base/Random.h"
#include "Components/Boosters/EnergyField.h"
#include "Components/Boosters/Magnet.h"
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/ScrollingBackgrounds.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/BackgroundScroller.h"
#include "Render/LayerColor.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "kz2/ShapeNames.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float AttachmentHeight = 20.0f; // points that an attachment adds above its host

// An attachment that stands around its host's centre: its art (an editor scene or a frame), its
// body and box, and where it stands in the host sprite (points).
struct HostAttachment {
    std::int32_t type;
    // Each spec below sets one of the two names and leaves the other null. standOnHost tests
    // sceneName first and reads frameName only when that is null.
    const char* sceneName;
    const char* frameName;
    std::uint64_t bodyShape;
    float spread;
    float y;
    // The shape that the visibility box is taken from. The spring and the trampoline reuse their
    // body shape, while the magnet has a separate one.
    std::uint64_t visibilityShape;
};

constexpr HostAttachment SpringSpec {
    EntityType::Spring, "spring", nullptr, shapes::springShape, 40, 27, shapes::springShape};
constexpr HostAttachment TrampolineSpec {EntityType::Trampoline, nullptr, "bonus/trampoline.png",
    shapes::trampolineCollision, 10, 47, shapes::trampolineCollision};
constexpr HostAttachment MagnetSpec {EntityType::MagnetPlatformsBonus, nullptr, "bonus/magnet.png",
    shapes::magnetCollision, 40, 58, shapes::magnetVisibility};
constexpr float BasketMargin = 20; // points kept free at either end of the host
constexpr float BasketHeightFactor = 1.6f; // host heights

// The attachment's components between its body and its box come in the order given.
template<class... Behaviours> EntityId standOnHost(EntityId host, const HostAttachment& spec)
{
    Recipe attachment(spec.type, EntityClass::Bonus, EntityLayer::Platforms);
    if (spec.sceneName) {
        attachment.sceneNode(spec.sceneName);
    } else {
        attachment.themedSprite(spec.frameName);
    }
    attachment.body(spec.bodyShape, CollisionType::Kinematic);
    // The entity is put on its host before the behaviours are attached, so a behaviour joins
    // something that already has its place.
    attachToHost(host, attachment.id(), aroundHostCentre(host, spec.spread, spec.y), AttachmentHeight);
    (attachment.attach<Behaviours>(), ...);
    attachment.visibilityFromShape(spec.visibilityShape);
    return attachment.id();
}

eng::Size hostSpriteSize(EntityId host)
{
    const auto* sprite = Entity::getComponent<SpriteComponent>(host);
    // A host without a sprite component or without a node gives an empty size instead of a null
    // access; createLaundryBasket has a branch for a host with no free width.
    return sprite && sprite->getNode() ? sprite->getNode()->getContentSize() : eng::Size {};
}

} // namespace

void setPowerUpBit(EntityId wearer, std::int32_t bit, bool on)
{
    const std::int32_t held = Entity::getIntegerProperty(wearer, Key::HasPowerUp);
    // With 5 held, turning bit 2 on gives 7 and turning bit 4 off gives 1. Setting a bit that is
    // already held, or clearing one that is not, leaves the value as it was.
    Entity::setIntegerProperty(wearer, Key::HasPowerUp, on ? (held | bit) : (held & ~bit));
}

EntityId createSpring(EntityId host)
{
    return standOnHost<SpringBehaviorComponent, PlatformChildObjectBehaviorComponent>(host, SpringSpec);
}

EntityId createTrampoline(EntityId host)
{
    return standOnHost<TrampolineBehaviorComponent, PlatformChildObjectBehaviorComponent>(
        host, TrampolineSpec);
}

EntityId createLaundryBasket(EntityId host)
{
    Recipe basket(EntityType::LaundryBasket, EntityClass::Bonus, EntityLayer::Platforms);
    basket.themedSprite("bonus/laundry-basket.png");
    basket.body(shapes::laundryBasketCollision, CollisionType::Kinematic);
    const eng::Size size = hostSpriteSize(host);
    // A host 120 points wide leaves 80 free, so x falls between 20 and 100. A host of 40 or less
    // leaves none: the clamp keeps the range from going negative, no random number is drawn and x
    // is 20.
    const float free = std::max(size.width - 2 * BasketMargin, 0.0f);
    const float x = BasketMargin + (free > 0 ? eng::randomReal(0, free) : 0.0f);
    // The height follows the host's art, unlike the fixed y of the specs above: a host 30 points
    // tall puts the basket at y = 48.
    attachToHost(host, basket.id(), {x, size.height * BasketHeightFactor}, AttachmentHeight);
    basket.attach<PlatformChildObjectBehaviorComponent>();
    basket.visibilityFromShape(shapes::laundryBasketVisibility);
    return basket.id();
}

EntityId createMagnetPlatformsBonus(EntityId host)
{
    const EntityId bonus = standOnHost<MagnetBonusComponent>(host, MagnetSpec);
    // standOnHost returns only the id, so the component is fetched back to be configured.
    // createMagnet is stored as its recipe and not run here, so the pick-up itself sets no
    // power-up bit.
    if (auto* pickUp = Entity::getComponent<MagnetBonusComponent>(bonus)) {
        pickUp->setPullOnlyAtStart(0);
        pickUp->setBoosterRecipe(createMagnet);
    }
    return bonus;
}

EntityId createStaticPlatformWithSpring()
{
    // createSpring is passed, not called, because it needs a host that does not exist yet. The id
    // that comes back is the platform's, so a caller who wants the spring has to reach it through
    // the platform.
    return onNewStaticPlatform(createSpring);
}

EntityId createStaticPlatformWithTrampoline()
{
    return onNewStaticPlatform(createTrampoline);
}

EntityId createStaticPlatformWithLaundryBasket()
{
    return onNewStaticPlatform(createLaundryBasket);
}

EntityId createStaticPlatformWithMagnetPlatforms()
{
    return onNewStaticPlatform(createMagnetPlatformsBonus);
}

EntityId createMagnet(EntityId wearer)
{
    Recipe magnet(EntityType::Magnet, EntityClass::Bonus, EntityLayer::Items);
    // The bit goes on the wearer, not on the magnet, and this recipe does not take it off again:
    // it stays set until something clears it.
    setPowerUpBit(wearer, PowerUpBit::Magnet, true);
    magnet.attach<SpriteComponent>();
    magnet.visibilityFromShape(shapes::jetpackVisibility);
    magnet.attach<MagnetComponent>();
    // The magnet becomes the wearer's child last, when all its components are attached.
    Entity::addChild(wearer, magnet.id());
    return magnet.id();
}

EntityId createTrampolineEnergyField(EntityId wearer)
{
    Recipe field(EntityType::TrampolineEnergyField, EntityClass::Bonus, EntityLayer::WorldFront);
    setPowerUpBit(wearer, PowerUpBit::EnergyField, true);
    field.sceneNode("energyfield");
    // Unlike the magnet, the field has a body of its own, a dynamic one, besides the art from its
    // scene.
    field.attach<PhysicsComponent>()->configureForCollisions(
        shapes::energyFieldShape, CollisionType::Dynamic, true, false, false);
    field.attach<EnergyFieldComponent>();
    Entity::addChild(wearer, field.id());
    return field.id();
}

EntityId createProjectile()
{
    Recipe projectile(EntityType::Projectile, EntityClass::Projectile, EntityLayer::Projectiles);
    projectile.themedSprite("projectile.png");
    projectile.body(shapes::projectileCollision, CollisionType::Dynamic);
    projectile.attach<ConstantTrajectoryProjectileBehaviorComponent>();
    projectile.scrollable();
    projectile.visibilityFromShape(shapes::projectileCollision)->useAABBRect = true;
    return projectile.id();
}

EntityId createBasketballProjectile()
{
    Recipe ball(EntityType::BasketballProjectile, EntityClass::Projectile, EntityLayer::Projectiles);
    ball.themedSprite("hoop/basketball.png");
    // The body is attached before the behaviour and its pointer kept, because the behaviour is
    // told below, by component id, which body it works with.
    auto* body = ball.attach<PhysicsComponent>();
    body->configureForCollisions(shapes::basketballShape, CollisionType::Dynamic, false, true, true);
    ball.scrollable();
    // It leaves only by falling below the screen: a ball thrown past the side comes back in play.
    ball.visibilityFromShape(shapes::basketballShape);
    ball.attach<BasketballProjectileBehaviorComponent>()->physicsComponentId = body->getComponentId();
    return ball.id();
}

EntityId createFootballProjectile()
{
    // It shares its type with createProjectile's entity, so code that looks at the type alone
    // cannot tell the two apart. The flight differs through the behaviour component attached
    // below.
    Recipe projectile(EntityType::Projectile, EntityClass::Projectile, EntityLayer::Projectiles);
    projectile.themedSprite("football-projectile.png");
    projectile.body(shapes::footballProjectileCollision, CollisionType::Dynamic);
    projectile.attach<AppliedGravityProjectileBehaviorComponent>();
    projectile.scrollable();
    projectile.visibilityFromShape(shapes::footballProjectileCollision)->useAABBRect = true;
    return projectile.id();
}

EntityId createSouthBeachProjectile()
{
    Recipe ball(EntityType::Projectile, EntityClass::Projectile, EntityLayer::Projectiles);
    ball.themedSprite("beach-projectile.png");
    // No behaviour component is attached in this recipe, so the flight depends on the body and on
    // what the thrower does with it. The three flags are the same as the basketball's.
    ball.attach<PhysicsComponent>()->configureForCollisions(
        shapes::beachProjectileCollisionVisibility, CollisionType::Dynamic, false, true, true);
    ball.scrollable();
    ball.visibilityFromShape(shapes::beachProjectileCollisionVisibility);
    return ball.id();
}

EntityId createClassicBackground()
{
    Recipe background = Recipe::withoutType(EntityClass::Background, EntityLayer::Background);
    // A missing image was reported by its loader; an empty node keeps the layer its name.
    eng::Node* paper = ClassicBackgroundNode::generateCustomBackground();
    paper = paper ? paper : eng::Node::create();
    eng::Node* grid = ScrollableTextureSprite::generateCustomBackground();
    grid = grid ? grid : eng::Node::create();
    auto* sprite = background.attach<SpriteComponent>();
    auto* container = eng::Node::create();
    paper->setName("classicNode");
    // Paper, colour, details and grid join the container in this order, and each has a name by
    // which it can be told from its siblings.
    container->addChild(paper);
    auto* colour = eng::LayerColor::create({255, 255, 255, 255});
    colour->setName("layerColorNode");
    container->addChild(colour);
    auto* details = eng::Node::create();
    details->setName("detailsNode");
    container->addChild(details);
    grid->setName("gridNode");
    container->addChild(grid);
    // The sprite component gets the container, not the paper, so the four layers belong to one
    // entity and move with one node.
    sprite->setNode(container, false);
    background.attach<BackgroundScrollerComponent>();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    constexpr float Half = 0.5f;
    // Centres the paper: a visible area of 640 by 960 puts it at (320, 480). The container stays
    // at the origin, so it adds no offset to that.
    paper->setPosition({visible.width * Half, visible.height * Half});
    container->setPosition({0, 0});
    return background.id();
}

void addAttachmentRows()
{
    // The rows name the platform variants because a row's function takes no argument, while
    // createSpring and its like need a host.
    EntityFactory::addEntryToMap(
        "spring", "editor/platforms/spring-platform.png", createStaticPlatformWithSpring);
    EntityFactory::addEntryToMap(
        "basket", "original/bonus/laundry-basket.png", createStaticPlatformWithLaundryBasket);
    EntityFactory::addEntryToMap(
        "magnetpl", "original/bonus/magnet.png", createStaticPlatformWithMagnetPlatforms);
    EntityFactory::addEntryToMap(
        "tramp", "original/bonus/trampoline.png", createStaticPlatformWithTrampoline);
}

} // namespace kz2
