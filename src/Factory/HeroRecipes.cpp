/*
 * Builds the playable hero, a still one for display, the computer rival and the hero's helmet. The
 * first three share one tree of named nodes, made by buildHeroTree and handed to the
 * SpriteComponent by takeTree. That component therefore has to be attached before takeTree, and
 * the tree has to be in place before a body can be bound to one of its nodes. The helmet hangs its
 * own node under the hero's root and moves with it.
 */
#include "Factory/HeroRecipes.h"

#include "Components/Player/HeroShapes.h"
#include "Components/Player/JumpBehaviorComponent.h"
#include "Components/Player/PlayerInputComponents.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Components/Player/PlayerStateComponent.h"
#include "Components/Player/PlayerTrailComponent.h"
#include "Components/Player/RivalJump.h"
#include "Components/Player/RotationJumpComponent.h"
#include "Components/Player/TrampolineJumpClassicComponent.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/Recipe.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr eng::Vec2 NosePosition {-2.0f, -2.0f}; // points in the shooting pose
// The feet and the band above them hear their contacts before anything else of a frame.
constexpr std::int32_t FirstCollisionOrder = 0;
// The rival's rows of the shape files' category table: it stands on platform tops and touches nothing
// else, so monsters, pick-ups and the race's lines never take it for the hero.
constexpr std::uint16_t RivalCategory = 0x800;
constexpr std::uint16_t PlatformTopCategory = 0x8;
constexpr std::uint16_t EveryCategory = 0xffff;

eng::Node* namedNode(const char* name)
{
    eng::Node* node = eng::Node::create();
    node->setName(name);
    return node;
}

// Made without a picture; the node only holds a place under its name until an image is given to
// it.
eng::Node* namedSprite(const char* name)
{
    eng::Node* sprite = eng::Sprite::create();
    sprite->setName(name);
    return sprite;
}

// The tree that the suit's sprites, boosters and add-ons find by name; later siblings draw above.
eng::Node* buildHeroTree()
{
    eng::Node* root = namedNode(heroNodes::Root);
    eng::Node* bodyRoot = namedNode(heroNodes::BodyRoot);
    eng::Node* bodyAttachments = namedNode(heroNodes::BodyAttachments);
    eng::Node* leftRoot = namedNode(heroNodes::LeftRoot);
    eng::Node* left = namedSprite(heroNodes::Left);
    eng::Node* leftBounce = namedSprite(heroNodes::LeftBounce);
    eng::Node* leftAttachments = namedNode(heroNodes::LeftAttachments);
    eng::Node* pucaRoot = namedNode(heroNodes::PucaRoot);
    eng::Node* puca = namedSprite(heroNodes::Puca);
    eng::Node* pucaBounce = namedSprite(heroNodes::PucaBounce);
    eng::Node* pucaAttachments = namedNode(heroNodes::PucaAttachments);
    eng::Node* nose = namedSprite(heroNodes::Nose);
    nose->setPosition(NosePosition);
    nose->setRotation(0.0f);

    root->addChild(bodyRoot);
    // The order of these calls is the drawing order: LeftRoot lies lowest, PucaRoot above it and
    // BodyAttachments on top. Swapping two lines changes what covers what.
    bodyRoot->addChild(leftRoot);
    bodyRoot->addChild(pucaRoot);
    bodyRoot->addChild(bodyAttachments);
    leftRoot->addChild(left);
    leftRoot->addChild(leftBounce);
    leftRoot->addChild(leftAttachments);
    pucaRoot->addChild(puca);
    pucaRoot->addChild(pucaBounce);
    // Added after both sprites and before the attachments, so the nose is drawn over the former
    // and under the latter.
    pucaRoot->addChild(nose);
    pucaRoot->addChild(pucaAttachments);
    return root;
}

void takeTree(Recipe& recipe)
{
    // Without a SpriteComponent no tree is built at all, so the component has to be attached
    // first.
    if (auto* sprite = Entity::getComponent<SpriteComponent>(recipe.id())) {
        sprite->setNode(buildHeroTree(), false);
    }
}

// `precise` decides two things: it is passed to the collision set-up and it also moves the body to
// the front of the contact order. The hero's PlayerFeet and PlayerSecond are made this way, while
// PlayerBody keeps the default order.
void attachBody(Recipe& recipe, std::uint64_t shape, bool precise, eng::Node* follow)
{
    auto* body = recipe.attach<PhysicsComponent>();
    body->configureForCollisions(shape, CollisionType::Dynamic, precise, false, false);
    if (precise) {
        body->setCollisionOrder(FirstCollisionOrder);
    }
    body->setNode(follow);
}

} // namespace

EntityId createPlayer()
{
    Recipe recipe(EntityType::Player, EntityClass::Player, EntityLayer::Player);
    recipe.attach<SpriteComponent>();
    recipe.attach<JumpBehaviorComponent>();
    recipe.attach<PlayerShootComponent>();
    recipe.attach<ZibbetJumpAnimationComponent>();
    recipe.attach<PlayerAccelerometerInputComponent>();
    recipe.attach<PlayerStateComponent>();
    recipe.attach<RotationJumpComponent>();
    recipe.attach<TrampolineJumpClassicComponent>();
    // Has to come after the SpriteComponent is attached and before the lookup below, which uses
    // each node it finds without a null check.
    takeTree(recipe);
    // The bodies follow the side view, so turning it turns them.
    eng::Node* leftRoot
        = recipe.node()->getChildByName(heroNodes::BodyRoot)->getChildByName(heroNodes::LeftRoot);
    attachBody(recipe, heroShapes::PlayerFeet, true, leftRoot);
    attachBody(recipe, heroShapes::PlayerSecond, true, leftRoot);
    attachBody(recipe, heroShapes::PlayerBody, false, leftRoot);
    recipe.attach<PlayerTrailComponent>();
    return recipe.id();
}

// Has the same type, class and layer as the playable hero, so a search by these finds either one.
// It gets no jump, input or shooting component and no bodies, so it shows the hero without taking
// part in contacts.
EntityId createStaticPlayer()
{
    Recipe recipe(EntityType::Player, EntityClass::Player, EntityLayer::Player);
    recipe.attach<SpriteComponent>();
    recipe.attach<ZibbetJumpAnimationComponent>();
    recipe.attach<PlayerStateComponent>();
    takeTree(recipe);
    return recipe.id();
}

void createZibbetAI(EntityId rival)
{
    // Opens a recipe on an entity that already exists, so no kinds are passed in and the three
    // properties are written by hand below.
    Recipe recipe(rival);
    recipe.setInteger(Key::Type, EntityType::AIPlayer);
    recipe.setInteger(Key::Class, EntityClass::AIPlayer);
    recipe.setInteger(Key::Layer, EntityLayer::Player);
    recipe.attach<SpriteComponent>();
    recipe.attach<ZibbetAIJumpBehaviorComponent>();
    recipe.attach<ZibbetJumpAnimationComponent>();
    recipe.attach<ZibbetAIStateComponent>();
    takeTree(recipe);
    // The rival has two bodies where the hero has three: PlayerSecond is left out. They are not
    // bound to LeftRoot here as the hero's are.
    for (const std::uint64_t shape : {heroShapes::PlayerFeet, heroShapes::PlayerBody}) {
        auto* body = recipe.attach<PhysicsComponent>();
        body->configureForCollisions(shape, CollisionType::Dynamic, false, false, false);
        body->setCollisionsCategory(RivalCategory);
        // Clears the whole mask before the feet get their one bit back. The feet end with 0x8 and
        // the body with 0. Were the order reversed, the clearing would wipe out the platform bit
        // and the rival would fall through.
        body->removeCollisionsMask(EveryCategory);
        if (shape == heroShapes::PlayerFeet) {
            body->setCollisionOrder(FirstCollisionOrder);
            body->addCollisionsMask(PlatformTopCategory);
        }
    }
}

EntityId createPlayerHelmet(EntityId hero)
{
    Recipe helmet(EntityType::PlayerHelmet, EntityClass::Bonus, EntityLayer::WorldFront);
    eng::Node* crown = eng::Node::create();
    helmet.holdNode(crown);
    // A hero without a root node still gets a helmet entity, but its node is then left without a
    // parent.
    if (eng::Node* heroRoot = getEntityRootNode(hero)) {
        heroRoot->addChild(crown);
    }
    auto* body = helmet.attach<PhysicsComponent>();
    body->configureForCollisions(shapes::playerHelmetShape, CollisionType::Dynamic, false, false, false);
    // The body follows the crown node, which hangs under the hero's root, so the contact area
    // travels with the hero.
    body->setNode(crown);
    // The helmet is tied to the hero twice: its node in the node tree above and its entity in the
    // entity tree here. Neither link stands in for the other.
    Entity::addChild(hero, helmet.id());
    return helmet.id();
}

} // namespace kz2
