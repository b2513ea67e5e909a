/*
 * Builds the mech ride and the objects around it: the bonus, the hero's suit, the shooting
 * platform with its shot, the breakable platform and two mech monsters. createMechPlayer puts the
 * suit on a hero by hiding his body, hanging the suit's two poses under his root and swapping
 * several of his components for the mech's own. removeMechPlayer undoes those steps and turns the
 * suit's node into a separate falling entity. The two must be kept in step: whatever one adds or
 * takes away, the other has to reverse. They find each other's work through node names, leg shapes
 * and the power-up bit.
 */
#include "Recipes/MechRecipes.h"

#include "Components/Boosters/MechSuit.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/MechMonsters.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Platforms/ShootingPlatform.h"
#include "Components/Player/LaserShoot.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Components/Player/PlayerStateComponent.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Recipes/LaserShotRecipes.h"
#include "Recipes/SharedSteps.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Utils/NodeFunctions.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr const char* BonusFrame = "mech.png";
constexpr eng::Vec2 BonusPosition {60.0f, 90.0f}; // in the host sprite's space
constexpr const char* TurretShotFrame = "projectile.png";
constexpr const char* TargetFrame = "platforms/target-platform.png";
constexpr const char* TurretScene = "mechshootingplat";
constexpr const char* GrayScene = "mechgraymonster";
constexpr const char* GrayReference = "head";
constexpr const char* GreenScene = "mechgreenmonster";
constexpr const char* GreenReference = "head_0";
constexpr const char* IdleClip = "idle";
// Hides the gap that would show between the feet and the platform's upper edge.
constexpr float MonsterSink = 6.0f; // points a mech stands into its platform's top

// Names given to the suit's nodes when it is put on and searched for when it is taken off, so both
// sides must use the same ones.
constexpr const char* MechRoot = "mech-root";
constexpr const char* SideMech = "mech-left";
constexpr const char* ShootingMech = "mech-puca";
constexpr const char* NoseMech = "nose-mech";
// The pilot's figure inside each pose. Both pose scenes use this name, so a search has to start at
// the pose and not at the suit's root.
constexpr const char* HeroFigure = "zibbet";
constexpr const char* ToeReference = "toeReference";
constexpr const char* FootUpReference = "footupReference";
constexpr eng::Vec2 MechRootPosition {0.0f, -83.0f};
constexpr eng::Vec2 NosePosition {60.0f, 58.0f};
constexpr const char* LaserSounds[] = {"mech-projectile-01", "mech-projectile-02"};
constexpr float LaserSpeed = 48.0f; // points per reference frame
constexpr float LaserOffsetX = 0.0f;
constexpr float LaserOffsetY = 42.0f;
constexpr float JumpOffsetAfterRide = 18.0f;
constexpr float DroppedSuitHeight = 150.0f; // points from the suit's soles to the top of its tub's seat

// The mech stands on the middle of its platform's top, sunk a little, and rides with it.
EntityId standOnNewPlatform(EntityId monster)
{
    const EntityId host = createStaticPlatform();
    const auto* hostSprite = Entity::getComponent<SpriteComponent>(host);
    const eng::Node* hostNode = hostSprite ? hostSprite->getNode() : nullptr;
    const float x = hostNode ? hostNode->getAnchorPointInPoints().x : 0.0f;
    placeOnHostSprite(host, monster, {x, hostHeight(host) - MonsterSink});
    return host;
}

// The stomp, the nearby sound and the one-shot health that both mechs share.
void mechMonsterReactions(Recipe& monster)
{
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monsterShotDamage(monster);
    standardMonsterHealth(monster, 1);
}

// A dynamic, precise leg body of the suit that follows the node.
ComponentId attachLegBody(EntityId hero, std::uint64_t shape, eng::Node* follow)
{
    auto* leg = createComponent<PhysicsComponent>(hero);
    leg->awake();
    leg->configureForCollisions(shape, CollisionType::Dynamic, true, false, false);
    leg->setNode(follow);
    return leg->getComponentId();
}

// Gives the pilot the picture the hero wears at this moment. It is a copy made once: later changes
// to the hero's part don't reach it. If either node is missing or isn't a sprite, or the source
// has no frame, the scene's own picture stays.
void copyHeroFrame(eng::Node* figure, const eng::Node* heroPart)
{
    auto* sprite = dynamic_cast<eng::Sprite*>(figure);
    const auto* source = dynamic_cast<const eng::Sprite*>(heroPart);
    if (sprite && source && source->getSpriteFrame()) {
        sprite->setSpriteFrame(source->getSpriteFrame());
    }
}

// Checks first, so taking the suit off a hero who lacks one of these components does no harm to
// the steps that follow.
template<class T> void removeIfPresent(EntityId hero)
{
    if (Entity::getComponent<T>(hero)) {
        Entity::removeComponent<T>(hero);
    }
}

// Sets the laser up fully before waking it, and only then lets it take over from the hero's
// shooter. The shots come from createMechProjectile; the sounds, speed and offset are set here.
void attachMechLaser(EntityId hero)
{
    auto* laser = createComponent<LaserShootComponent>(hero);
    laser->setProjectileFactoryFunction(createMechProjectile);
    for (const char* sound : LaserSounds) {
        laser->addAudioEffect(sound);
    }
    laser->setSpeed(LaserSpeed);
    laser->setHorizontalAndVerticalOffset(LaserOffsetX, LaserOffsetY);
    laser->awake();
    PlayerShootComponent::rideOver(hero, laser);
}

// Takes off the two leg bodies that follow the suit's nodes: the hero keeps the bodies it wore in.
void removeLegBodies(EntityId hero)
{
    // The leg bodies are known by their shapes, since the hero's own bodies are components of the
    // same type. A suit with a new leg shape must be added to this test, or its body would stay on
    // the hero after the ride.
    for (const ComponentId& id : Entity::getComponentIds(hero, PhysicsComponent::TypeId)) {
        const auto* body = static_cast<const PhysicsComponent*>(id.resolve());
        if (body
            && (body->getShapeHash() == shapes::mechSideShape
                || body->getShapeHash() == shapes::mechShootingShape)) {
            Entity::removeComponent(hero, id);
        }
    }
}

// The laser goes and the shooter it took over comes back. A theme may have given the hero a laser
// of its own while the ride was on: that one waits set aside, so the ride's is the one not idle.
void endRideShooter(EntityId hero)
{
    for (Component* component : Entity::getComponents(hero, LaserShootComponent::TypeId)) {
        // An idle laser is passed over. The loop ends right after the ride's laser is given back,
        // so the list isn't walked any further once the shooters have changed.
        if (component->isActive()) {
            PlayerShootComponent::endRide(hero, static_cast<LaserShootComponent*>(component));
            return;
        }
    }
}

} // namespace

// Returns the full name of the frame that the theme lookup finds, for callers that need an exact
// name. When no frame is found, the name built for the theme is returned, so the result can name a
// frame that isn't loaded.
std::string mechArtFrameName(const char* name)
{
    // The lookup reports a frame that no folder holds: a sprite of a missing name would show nothing.
    const eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(name);
    return frame != nullptr ? frame->getName() : resourceHelper::getSpriteNameForTheme(name);
}

EntityId createMechBonusOnPlatform(EntityId host)
{
    Recipe bonus(EntityType::MechBonus, EntityClass::Bonus, EntityLayer::Platforms);
    bonus.exactSprite(mechArtFrameName(BonusFrame).c_str());
    if (eng::Sprite* sprite = bonus.sprite()) {
        // Centres the picture on its position, so BonusPosition means the middle of the bonus.
        sprite->setAnchorPoint({0.5f, 0.5f});
    }
    bonus.body(shapes::mechBonusShape, CollisionType::Static);
    // The host is marked as taken by this bonus, next to the real child placed on it below.
    Entity::setIntegerProperty(host, Key::HasBonusObject, EntityType::MechBonus);
    Entity::setFloatProperty(host, Key::OffsetHeight, 0.0f);
    placeOnHostSprite(host, bonus.id(), BonusPosition);
    bonus.attach<PlatformChildObjectBehaviorComponent>();
    bonus.visibilityFromShape(shapes::mechBonusVisibility);
    bonus.attach<MechBonusComponent>();
    return bonus.id();
}

EntityId createMechBonusInScene()
{
    const EntityId platform = createStaticPlatform();
    createMechBonusOnPlatform(platform);
    // The platform is returned, and the bonus comes with it as the object placed on it.
    return platform;
}

// Order matters here: the nodes come first, then the leg bodies that follow them, then the
// components that run the suit, and the laser last.
void createMechPlayer(EntityId hero)
{
    eng::Node* heroNode = entityNode(hero);
    eng::Node* root = findFirstNodeWithName(heroNodes::Root, hero);
    eng::Node* bodyRoot = findFirstNodeWithName(heroNodes::BodyRoot, hero);
    // All three nodes are checked before anything is changed, so a hero without them stays exactly
    // as he was, without the power-up bit and with his own components.
    if (!heroNode || !root || !bodyRoot) {
        return;
    }
    // Adds only the suit's bit; other power-ups the hero holds keep theirs.
    Entity::setIntegerProperty(
        hero, Key::HasPowerUp, Entity::getIntegerProperty(hero, Key::HasPowerUp) | PowerUpBit::MechSuit);
    // The hero's usual jump animation and state give way to the mech's versions created below.
    // Left in place, both sets would steer the same hero. removeMechPlayer creates them anew.
    removeIfPresent<ZibbetJumpAnimationComponent>(hero);
    removeIfPresent<PlayerStateComponent>(hero);
    eng::Node* mechRoot = eng::Node::create();
    mechRoot->setName(MechRoot);
    mechRoot->setPosition(MechRootPosition);
    // The suit hangs from the root and not from the body root, which is hidden on the next line.
    addNodeToLayerWithCameraMask(mechRoot, root, 0);
    bodyRoot->setVisible(false);

    eng::Node* side = SceneFileCache::getInstance().createNode(MechAnimationComponent::SideScene);
    eng::Node* shootingScene
        = SceneFileCache::getInstance().createNode(MechAnimationComponent::ShootingScene);
    // This pose gets a plain node around its scene, and the name goes on that node. The node is
    // there even if the scene can't be loaded, so a search for the pose by name still finds it.
    eng::Node* shooting = eng::Node::create();
    shooting->setName(ShootingMech);
    if (side) {
        side->setName(SideMech);
        mechRoot->addChild(side);
    }
    if (shootingScene) {
        shooting->addChild(shootingScene);
    }
    mechRoot->addChild(shooting);
    // Starts without a picture, and becomes a child of the pilot in the shooting pose so that it
    // moves with him.
    eng::Sprite* nose = eng::Sprite::create();
    nose->setName(NoseMech);
    nose->setPosition(NosePosition);
    nose->setRotation(0.0f);
    // Each pose takes the hero's part that matches it: the side pose the left-facing part, the
    // shooting pose the other one.
    if (eng::Node* figure = side ? findFirstNodeWithName(HeroFigure, side) : nullptr) {
        copyHeroFrame(figure, findFirstNodeWithName(heroNodes::Left, hero));
    }
    if (eng::Node* figure = findFirstNodeWithName(HeroFigure, shooting)) {
        copyHeroFrame(figure, findFirstNodeWithName(heroNodes::Puca, hero));
        figure->addChild(nose);
    }
    // A scene without its foot nodes gives a suit that cannot land; the legs then follow the suit.
    eng::Node* toe = side ? findSceneNode(side, MechAnimationComponent::SideScene, ToeReference) : nullptr;
    attachLegBody(hero, shapes::mechSideShape, toe ? toe : mechRoot);
    eng::Node* footUp = findSceneNode(shootingScene, MechAnimationComponent::ShootingScene, FootUpReference);
    attachLegBody(hero, shapes::mechShootingShape, footUp ? footUp : mechRoot);

    // Woken one by one, once the suit's nodes and leg bodies are in place.
    createComponent<MirrorPositionBehaviorComponent>(hero)->awake();
    createComponent<MechStateComponent>(hero)->awake();
    createComponent<MechAnimationComponent>(hero)->awake();
    attachMechLaser(hero);
}

// Takes the suit off and returns it as a new entity. The hero's collisions are switched off while
// his bodies and components change, and on again once his own state is back. The laser is ended
// last of all.
EntityId removeMechPlayer(EntityId hero)
{
    Recipe suit(EntityType::FallingMechSuit, EntityClass::SceneObject, EntityLayer::Items);
    // The mech's components go first, in the reverse of the order they came, so none of them still
    // runs while the nodes they use are taken away.
    removeIfPresent<MechAnimationComponent>(hero);
    removeIfPresent<MechStateComponent>(hero);
    removeIfPresent<MirrorPositionBehaviorComponent>(hero);
    Message disable(Msg_Disable_Collisions);
    sendMessage(hero, disable);
    // Clears the suit's bit alone and leaves the other power-ups as they are.
    Entity::setIntegerProperty(
        hero, Key::HasPowerUp, Entity::getIntegerProperty(hero, Key::HasPowerUp) & ~PowerUpBit::MechSuit);
    removeLegBodies(hero);

    eng::Node* heroNode = entityNode(hero);
    // Holds a counted reference, because removing the node from its parent below would otherwise
    // drop the last owner before the new entity takes it.
    eng::RefPtr<eng::Node> mechRoot = findFirstNodeWithName(MechRoot, hero);
    if (mechRoot) {
        for (const char* pose : {SideMech, ShootingMech}) {
            if (eng::Node* legs = findFirstNodeWithName(pose, mechRoot.get())) {
                if (eng::Node* figure = findFirstNodeWithName(HeroFigure, legs)) {
                    // The pilot is hidden in both poses, so whichever one shows, the suit that
                    // falls is empty.
                    figure->setVisible(false);
                }
            }
        }
        mechRoot->removeFromParentAndCleanup(false);
        suit.attach<MonoNodeComponent>()->setNode(mechRoot.get(), false);
        if (heroNode) {
            // Off the hero, the suit's old offset from his root no longer means anything, so it
            // takes his place in world space. With a parent moved to (0, 500) and not scaled or
            // turned, a hero at (100, 200) gives (100, 700). A hero without a parent gives his own
            // position.
            mechRoot->setPosition(heroNode->getParent()
                    ? heroNode->getParent()->convertToWorldSpace(heroNode->getPosition())
                    : heroNode->getPosition());
        }
    }
    if (eng::Node* bodyRoot = findFirstNodeWithName(heroNodes::BodyRoot, hero)) {
        bodyRoot->setVisible(true);
    }
    // Starts the fall at once; nothing has to land on the suit or knock it.
    suit.attach<FallBehaviorComponent>()->makeFall();
    // The empty suit falls out of the world and is gone once it is below the screen.
    suit.visibility(DroppedSuitHeight);

    auto* look = createComponent<ZibbetJumpAnimationComponent>(hero);
    // Has to be set before awake, so that the component starts with the character now being
    // played.
    look->setInitialSuit(Globals::ActiveCharacter);
    look->awake();
    createComponent<PlayerStateComponent>(hero)->awake();
    Entity::setFloatProperty(hero, Key::JumpOffset, JumpOffsetAfterRide);
    Message enable(Msg_Enable_Collisions);
    // Sent only after the leg bodies are gone and the hero's own state runs again, so no touch
    // reaches him half changed.
    sendMessage(hero, enable);
    endRideShooter(hero);
    return suit.id();
}

EntityId createShootingPlatform()
{
    Recipe platform(EntityType::ShootingPlatform, EntityClass::Platform, EntityLayer::Platforms);
    eng::Node* scene = platform.sceneNode(TurretScene);
    platform.attach<ShootingPlatformBehaviorComponent>();
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    for (const std::uint64_t shape : {shapes::platformTopShape, shapes::platformShape}) {
        auto* body = platform.body(shape, CollisionType::Static);
        if (scene) {
            // The picture is a scene here and not a sprite, so both bodies are tied to the scene's
            // node. Without the scene they keep the node they were given by default.
            body->setNode(scene);
        }
    }
    return platform.id();
}

EntityId createShootingPlatformProjectile()
{
    Recipe shot(EntityType::ShootingPlatformProjectile, EntityClass::Projectile, EntityLayer::Projectiles);
    shot.themedSprite(TurretShotFrame);
    if (eng::Sprite* sprite = shot.sprite()) {
        // The anchor is the middle of the top edge, so the shot hangs down from the point where it
        // is placed.
        sprite->setAnchorPoint({0.5f, 1.0f});
    }
    shot.scrollable();
    shot.visibilityFromShape(shapes::turretProjectileCollision);
    shot.attach<ConstantTrajectoryProjectileBehaviorComponent>();
    shot.body(shapes::turretProjectileCollision, CollisionType::Dynamic);
    return shot.id();
}

EntityId createMechShootingPlatformDestroyablePlatformEntity()
{
    const EntityId platform = createStaticPlatform();
    // Wraps the platform just made, so the health and the shot damage are added to it and not to a
    // new entity.
    Recipe target(platform);
    // A plate that one hit breaks looks like no girder that stays.
    auto* sprite = dynamic_cast<eng::Sprite*>(entityNode(platform));
    // The cache is asked only when there is a sprite to change. If the frame isn't found, the
    // platform keeps its ordinary look but still breaks.
    if (eng::SpriteFrame* frame = sprite
            ? eng::SpriteFrameCache::getInstance()->findSpriteFrame(mechArtFrameName(TargetFrame))
            : nullptr) {
        sprite->setSpriteFrame(frame);
    }
    Entity::setBoolProperty(platform, Key::IsShootDestroyablePlatform, true);
    monsterShotDamage(target);
    auto* health = target.attach<HealthComponent>();
    // One point of health, and an entity that removes itself at zero: together they make the first
    // hit break the platform.
    health->setHealthPoints(1);
    health->setDestroySelfOnZeroHealth(true);
    return platform;
}

EntityId createMechGrayMonsterEntity()
{
    Recipe monster(EntityType::MechGrayMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(GrayScene);
    eng::Node* head = findSceneNode(scene, GrayScene, GrayReference);
    // The same head node is the reference for both the visibility and the body, so what can be hit
    // and what counts as on screen move together.
    visibleAround(monster.visibilityFromShape(shapes::mechGrayMonsterVisibility), head);
    monster.attach<MechGrayMonsterComponent>();
    mechMonsterReactions(monster);
    monster.monsterBody(shapes::mechGrayMonsterShape, head);
    return monster.id();
}

EntityId createMechGrayMonsterOnStaticPlatform()
{
    return standOnNewPlatform(createMechGrayMonsterEntity());
}

EntityId createMechGreenMonsterOnStaticPlatform()
{
    Recipe monster(EntityType::MechGreenMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(GreenScene);
    eng::Node* head = findSceneNode(scene, GreenScene, GreenReference);
    visibleAround(monster.visibilityFromShape(shapes::mechGreenMonsterVisibility), head);
    // This mech only loops its idle clip, where the gray one gets a component of its own.
    auto* idle = monster.attach<PlayLoopAnimationComponent>();
    idle->timelineFileName = GreenScene;
    idle->animationName = IdleClip;
    mechMonsterReactions(monster);
    monster.monsterBody(shapes::mechGreenMonsterShape, head);
    // Placed last, when the monster is complete; the id returned is the platform's.
    return standOnNewPlatform(monster.id());
}

void addMechRows()
{
    // Rows for the bonus and the monsters use the functions that build a platform as well, since
    // neither is meant to enter a scene without one.
    EntityFactory::addEntryToMap("mech", "mech/mech.png", createMechBonusInScene);
    EntityFactory::addEntryToMap("shoot", "mech/shooting-platform/platform.png", createShootingPlatform);
    EntityFactory::addEntryToMap(
        "tplat", "mech/platforms/target-platform.png", createMechShootingPlatformDestroyablePlatformEntity);
    EntityFactory::addEntryToMap(
        "mgraym", "mech/monsters/gray-mech/body.png", createMechGrayMonsterOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "mgreenm", "mech/monsters/green-mech/body.png", createMechGreenMonsterOnStaticPlatform);
}

} // namespace kz2
