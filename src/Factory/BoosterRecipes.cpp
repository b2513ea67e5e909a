/*
 * Builds the boosters that a hero wears, the pick-ups that lead to them and the platforms that
 * carry the pick-ups. A pick-up is attached to its host and holds the function that equips the
 * hero. The jetpack, hat and shield become child entities of the hero, whereas the spring shoes
 * swap components on the hero itself. removeSpringShoes swaps those back and sends the old shoes
 * into the scene as a falling entity.
 */
#include "Factory/BoosterRecipes.h"

#include "Base/Random.h"
#include "Components/Boosters/BoosterBonuses.h"
#include "Components/Boosters/Jetpack.h"
#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/Shield.h"
#include "Components/Boosters/SpringShoes.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Player/JumpBehaviorComponent.h"
#include "Components/Player/PlayerStateComponent.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr float PickUpHeight = 20.0f; // points a pick-up adds above its host
constexpr float ShieldPickUpHeight = 80.0f; // the shield's bubble stands taller
constexpr float JetpackSpread = 30, JetpackY = 31; // points in the host sprite
constexpr float HatSpread = 40, HatY = 29;
constexpr float ShieldSpread = 40, ShieldY = 36;
constexpr float ShoesSpread = 40, ShoesY = 29;
// The shoes that fall away once worn out: they drop, drift and spin the way the hero faced.
constexpr float ShoesFallAcceleration = -0.5f; // points per reference frame squared
constexpr float ShoesDrift = -0.15f; // points per reference frame squared, times the facing
constexpr float ShoesSpin = -0.5f; // degrees per reference frame, times the facing
constexpr eng::Vec2 BottomCentre {0.5f, 0};
constexpr int HatKinds = 2; // the hat variants drawn for a pick-up: 1 or 2

PhysicsComponent* preciseBody(Recipe& booster, std::uint64_t shape, bool precise)
{
    // Each call adds another body, so one booster can carry two: the jetpack and the hat both call
    // this twice, with different shapes.
    auto* body = booster.attach<PhysicsComponent>();
    body->configureForCollisions(shape, CollisionType::Dynamic, precise, false, false);
    return body;
}

Recipe startWorn(std::int32_t type, std::int32_t layer, EntityId hero, std::int32_t bit)
{
    Recipe booster(type, EntityClass::Bonus, layer);
    // The bit goes on the hero before the booster has any component. The recipes that start here
    // do not clear it; only the shoes have their counterpart below, in removeSpringShoes.
    setPowerUpBit(hero, bit, true);
    // The booster's component shows its art when it wakes.
    booster.attach<SpriteComponent>();
    return booster;
}

Recipe startPickUp(std::int32_t type, const char* frameName)
{
    Recipe pickUp(type, EntityClass::Bonus, EntityLayer::Platforms);
    pickUp.themedSprite(frameName);
    return pickUp;
}

} // namespace

EntityId createJetpack(EntityId hero)
{
    Recipe jetpack = startWorn(EntityType::Jetpack, EntityLayer::Items, hero, PowerUpBit::Jetpack);
    jetpack.visibilityFromShape(shapes::jetpackVisibility);
    jetpack.attach<JetpackComponent>();
    preciseBody(jetpack, shapes::jetpackBodyShape, true);
    preciseBody(jetpack, shapes::jetpackBonusCollision, true);
    // The jetpack joins the hero only after its last body is attached, so the hero gets a complete
    // child.
    Entity::addChild(hero, jetpack.id());
    return jetpack.id();
}

EntityId createPropellerHat(EntityId hero, std::int32_t propellerType)
{
    Recipe hat = startWorn(EntityType::PropellerHat, EntityLayer::WorldFront, hero, PowerUpBit::PropellerHat);
    preciseBody(hat, shapes::propellerHatBodyShape, false);
    preciseBody(hat, shapes::propellerhatBonusCollision, true);
    // The hat is the one worn booster here that comes in variants, so its recipe takes the type as
    // a second argument and passes it on as it is.
    hat.attach<PropellerHatComponent>()->setPropellerType(propellerType);
    Entity::addChild(hero, hat.id());
    return hat.id();
}

EntityId createShield(EntityId hero)
{
    Recipe shield = startWorn(EntityType::Shield, EntityLayer::WorldFront, hero, PowerUpBit::Shield);
    shield.attach<ShieldComponent>();
    Entity::addChild(hero, shield.id());
    return shield.id();
}

EntityId createJetpackBonus(EntityId host)
{
    Recipe pickUp = startPickUp(EntityType::JetpackBonus, "jetpack/jetpack-bonus.png");
    if (eng::Sprite* sprite = pickUp.sprite()) {
        // Anchored at the middle of its bottom edge, the art rises from the point where it is
        // attached. The visibility box gets the same anchor below; changing one without the other
        // would shift the box off the art.
        sprite->setAnchorPoint(BottomCentre);
    }
    pickUp.body(shapes::jetpackBonusCollisionVisibility, CollisionType::Kinematic, true);
    attachToHost(host, pickUp.id(), aroundHostCentre(host, JetpackSpread, JetpackY), PickUpHeight);
    pickUp.attach<PlatformChildObjectBehaviorComponent>();
    pickUp.visibilityFromShape(shapes::jetpackBonusCollisionVisibility)->setAnchorPoint(BottomCentre);
    // createJetpack is stored, not called: the worn jetpack and the hero's bit come into being
    // only when the recipe runs.
    pickUp.attach<JetpackBonusComponent>()->setBoosterRecipe(createJetpack);
    return pickUp.id();
}

EntityId createPropellerHatBonus(EntityId host)
{
    // A draw of 2 gives the frame "propellerhat/2/0.png". The same number is stored on the pick-up
    // under PropellerType, since the recipe handed over below needs a type besides the hero, and
    // the worn hat should match the one shown.
    const std::int32_t kind = eng::randomInt(1, HatKinds);
    const std::string frame = fmt::format("propellerhat/{}/0.png", kind);
    Recipe pickUp(EntityType::PropellerHatBonus, EntityClass::Bonus, EntityLayer::Platforms);
    pickUp.setInteger(Key::PropellerType, kind);
    pickUp.themedSprite(frame.c_str());
    pickUp.body(shapes::propellerhatCollision, CollisionType::Kinematic);
    attachToHost(host, pickUp.id(), aroundHostCentre(host, HatSpread, HatY), PickUpHeight);
    pickUp.attach<PlatformChildObjectBehaviorComponent>();
    // Released by a platform that left, it falls: without this it would fall for ever.
    pickUp.visibilityFromShape(shapes::propellerhatCollision);
    pickUp.attach<PropellerHatBonusComponent>()->setBoosterRecipe(createPropellerHat);
    return pickUp.id();
}

EntityId createShieldBonus(EntityId host)
{
    Recipe pickUp = startPickUp(EntityType::ShieldBonus, "shield/shield-bonus.png");
    pickUp.body(shapes::shieldCollision, CollisionType::Kinematic);
    attachToHost(host, pickUp.id(), aroundHostCentre(host, ShieldSpread, ShieldY), ShieldPickUpHeight);
    pickUp.attach<PlatformChildObjectBehaviorComponent>();
    pickUp.visibilityFromShape(shapes::shieldCollision);
    pickUp.attach<ShieldBonusComponent>()->setBoosterRecipe(createShield);
    return pickUp.id();
}

EntityId createSpringShoesBonus(EntityId host)
{
    Recipe pickUp = startPickUp(EntityType::SpringShoesBonus, "spring-shoes-bonus.png");
    pickUp.body(shapes::springShoesCollision, CollisionType::Kinematic);
    attachToHost(host, pickUp.id(), aroundHostCentre(host, ShoesSpread, ShoesY), PickUpHeight);
    pickUp.attach<PlatformChildObjectBehaviorComponent>();
    pickUp.visibilityFromShape(shapes::springShoesCollision);
    // createSpringShoes returns no id, because it changes the hero instead of making an entity, so
    // it goes through a setter of its own and not through setBoosterRecipe.
    pickUp.attach<SpringShoesBonusComponent>()->setWearRecipe(createSpringShoes);
    return pickUp.id();
}

void createSpringShoes(EntityId hero)
{
    setPowerUpBit(hero, PowerUpBit::SpringShoes, true);
    // The usual state and jump components go before their replacements come, so the hero does not
    // have two jumps at once. removeSpringShoes creates new ones, so whatever these two held is
    // lost and not restored.
    Entity::removeComponent<PlayerStateComponent>(hero);
    Entity::removeComponent<JumpBehaviorComponent>(hero);
    // The hero is in the scene already: nothing else wakes what joins it now.
    createComponent<SpringShoesAnimationComponent>(hero)->awake();
    auto* jump = createComponent<SpringShoesJumpBehaviorComponent>(hero);
    // The jump component holds the way back to the normal hero, and has it before it wakes.
    jump->setRemoveRecipe(removeSpringShoes);
    jump->awake();
    // This body comes on top of those the hero has already. Its shape is what removeSpringShoes
    // later recognises it by, so both places must name the same one.
    auto* body = createComponent<PhysicsComponent>(hero);
    body->configureForCollisions(shapes::springShoesBodyShape, CollisionType::Dynamic, true, false, false);
    // The value of the hero's own feet, so that the shoes hear their contacts as early.
    body->setCollisionOrder(0);
}

void removeSpringShoes(EntityId hero)
{
    // The animation component is the mark that the shoes are worn. Without it nothing is touched,
    // not even the bit, so a second call in a row changes nothing.
    auto* look = Entity::getComponent<SpringShoesAnimationComponent>(hero);
    if (!look) {
        return;
    }
    // The reference keeps the node alive while it leaves its parent and its component is removed.
    // The facing is read now as well, because the component behind this pointer is removed below.
    eng::RefPtr<eng::Node> shoes = look->getVisibleShoesNode();
    const float facing = static_cast<float>(look->getFacingDirection());
    eng::Vec2 at;
    eng::Rect box;
    if (shoes) {
        // The world position has to be taken while the node still hangs under its parent, whose
        // transform is part of it. Position and facing are then set before the box is measured, so
        // the box fits the detached, turned shoes.
        at = shoes->convertToWorldSpace({0, 0});
        shoes->removeFromParent();
        shoes->setPosition(at);
        shoes->setScaleX(facing);
        box = shoes->getCascadeBoundingBox();
    }
    Entity::removeComponent<SpringShoesAnimationComponent>(hero);
    Entity::removeComponent<SpringShoesJumpBehaviorComponent>(hero);
    createComponent<JumpBehaviorComponent>(hero);
    // It finds the new jump when it wakes.
    createComponent<PlayerStateComponent>(hero)->awake();
    setPowerUpBit(hero, PowerUpBit::SpringShoes, false);
    // The hero may have several bodies, so the shoes' one is picked by its shape. The loop ends
    // with the removal, so the list of ids is not walked further after the hero's components have
    // changed.
    for (const ComponentId& id : Entity::getComponentIds(hero, PhysicsComponent::TypeId)) {
        const auto* body = static_cast<PhysicsComponent*>(id.resolve());
        if (body && body->getShapeHash() == shapes::springShoesBodyShape) {
            Entity::removeComponent(hero, id);
            break;
        }
    }
    // The hero is already back to normal at this point; without a visible node there is just no
    // pair to drop.
    if (!shoes) {
        return;
    }
    Recipe fallen(EntityType::FallingSpringShoes, EntityClass::SceneObject, EntityLayer::Platforms);
    fallen.holdNode(shoes.get());
    auto* fall = fallen.attach<FallBehaviorComponent>();
    // The facing gives drift and spin their sign: 1 makes them -0.15 and -0.5, and -1 makes them
    // 0.15 and 0.5. The downward acceleration is the same either way.
    fall->configure(ShoesFallAcceleration, ShoesDrift * facing, ShoesSpin * facing);
    fall->makeFall();
    fallen.attach<VisibilityComponent>()->setAABBRect(box);
    fallen.scrollable();
    // The position is given once more after the new entity has taken the node, so that the fall
    // starts at the world point noted above.
    shoes->setPosition(at);
    // The entity is announced last, when its node, fall and visibility are all set up.
    MsgWithEntity add(Msg_Add_Entity_To_Scene, fallen.id());
    sendMessage(add);
}

EntityId createJetpackBonusOnStaticPlatform()
{
    // The platform recipes only place a pick-up and leave the hero's bits alone; the id returned
    // is the platform's, not the pick-up's.
    return onNewStaticPlatform(createJetpackBonus);
}

EntityId createPropellerHatBonusOnStaticPlatform()
{
    return onNewStaticPlatform(createPropellerHatBonus);
}

EntityId createShieldBonusOnStaticPlatform()
{
    return onNewStaticPlatform(createShieldBonus);
}

EntityId createStaticPlatformWithSpringShoes()
{
    return onNewStaticPlatform(createSpringShoesBonus);
}

void addBoosterRows()
{
    // The image in this row is that of hat 1, but the recipe draws its kind on each run, so the
    // hat that appears can be either variant.
    EntityFactory::addEntryToMap(
        "phat-static", "original/propellerhat/1/0.png", createPropellerHatBonusOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "jetp-static", "original/jetpack/jetpack-bonus.png", createJetpackBonusOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "shld-static", "original/shield/shield-bonus.png", createShieldBonusOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "shoes", "original/spring-shoes-bonus.png", createStaticPlatformWithSpringShoes);
}

} // namespace kz2
