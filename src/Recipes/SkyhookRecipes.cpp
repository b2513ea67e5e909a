/*
 * Builds the hook-and-rope ride in stages: a backpack node tree strapped to the hero, the hook cut
 * loose as an entity of its own, and the backpack dropped at the end. The stages find their parts
 * by node name in the hero's tree, so the names given in makeBackpack must match the later
 * lookups. createSkyhook comes first, createSkyhookZipline needs the hook still in the tree, and
 * removeSkyhook clears the hero's side. The bonus pick-up is a separate entity mounted on a
 * platform.
 */
#include "Recipes/SkyhookRecipes.h"

#include "Components/Boosters/Skyhook.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr const char* RopeFile = "res/rope.png"; // a repeating strip, not a themed frame
constexpr eng::Vec2 BackpackPlace {37, -25}; // points in the hero's tree
constexpr eng::Vec2 HookPlace {23, 62}; // points in the backpack, as the next ones
constexpr eng::Vec2 HookAnchor {0.5f, 1.0f};
constexpr eng::Vec2 RopeAnchor {0.0f, 1.0f};
constexpr eng::Vec2 RopePlace {8.5f, 5.0f}; // points in the hook's sprite
constexpr eng::Vec2 SheathAnchor {0.5f, 0.0f};
constexpr eng::Vec2 SheathPlace {22, 26};
constexpr eng::Vec2 SmallGearPlace {19, 15};
constexpr eng::Vec2 LargeGearPlace {22, 27};
constexpr eng::Vec2 RopeEndPlace {22, 30};
constexpr int HookZOrder = -100; // the flying hook passes behind the world's objects
constexpr float PickUpMargin = 20.0f; // points clear of either end of the host
constexpr float PickUpAboveHost = 27.0f; // points above the host's top

// A themed sprite, or an empty one in its place: the ride finds its parts by name even when their
// art is missing.
eng::Sprite* part(const char* frameName, const char* name, eng::Vec2 position)
{
    eng::Sprite* sprite = resourceHelper::getSpriteForTheme(frameName);
    if (!sprite) {
        sprite = eng::Sprite::create();
    }
    sprite->setName(name);
    sprite->setPosition(position);
    return sprite;
}

eng::Node* marker(const char* name, eng::Vec2 position)
{
    eng::Node* node = eng::Node::create();
    node->setName(name);
    node->setPosition(position);
    return node;
}

eng::Sprite* makeRope()
{
    eng::Sprite* rope = eng::Sprite::create(RopeFile);
    if (!rope) {
        rope = eng::Sprite::create();
    } else if (eng::Texture2D* texture = rope->getTexture()) {
        eng::Texture2D::TexParams params;
        params.minFilter = params.magFilter = eng::Texture2D::Filter::Linear;
        params.wrapS = eng::Texture2D::Wrap::ClampToEdge;
        // Repeating along T lets the strip tile when more height is shown than the image has,
        // while S stays clamped at the side edges.
        params.wrapT = eng::Texture2D::Wrap::Repeat;
        texture->setTexParameters(params);
    }
    rope->setName("rope");
    rope->setAnchorPoint(RopeAnchor);
    rope->setPosition(RopePlace);
    return rope;
}

// The hook is a bare marker that carries the sprite, and the sprite carries the rope, so moving
// the marker to another parent takes all three along. ropeEndReference and hookEndReference sit on
// the backpack itself and stay behind; hookEndReference keeps the spot where the hook started, as
// both use HookPlace.
eng::Node* makeBackpack()
{
    eng::Sprite* backpack = part("skyhook2/side-backpack.png", "backpack", BackpackPlace);
    eng::Node* hook = marker("hook", HookPlace);
    eng::Sprite* hookSprite = part("skyhook2/hook.png", "", {});
    hookSprite->setAnchorPoint(HookAnchor);
    hookSprite->addChild(makeRope());
    hook->addChild(hookSprite);
    backpack->addChild(hook);
    eng::Sprite* sheath = part("skyhook2/sheath.png", "ropeSheath", SheathPlace);
    sheath->setAnchorPoint(SheathAnchor);
    backpack->addChild(sheath);
    backpack->addChild(part("skyhook2/gear-2.png", "smallGear", SmallGearPlace));
    backpack->addChild(part("skyhook2/gear-1.png", "largeWheel", LargeGearPlace));
    backpack->addChild(marker("ropeEndReference", RopeEndPlace));
    backpack->addChild(marker("hookEndReference", HookPlace));
    return backpack;
}

// World position of a node's anchor point. The node must still be in its tree, because the
// conversion goes through its parents, so read it before removeFromParent.
eng::Vec2 worldAnchor(const eng::Node* node)
{
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

// Matches by shape, since other physics bodies of the hero must stay. It returns right after the
// removal, so the loop does not go on over the ids once the hero's components have changed.
void removeHookBody(EntityId hero)
{
    for (const ComponentId& id : Entity::getComponentIds(hero, PhysicsComponent::TypeId)) {
        const auto* body = static_cast<PhysicsComponent*>(id.resolve());
        if (body && body->getShapeHash() == shapes::skyhookHookShape) {
            Entity::removeComponent(hero, id);
            return;
        }
    }
}

} // namespace

eng::Node* skyhookWearerTree(EntityId hero)
{
    // The entity's root node is preferred and the transform's node stands in; null comes back when
    // neither gives a node.
    if (eng::Node* root = getEntityRootNode(hero)) {
        return root;
    }
    const Transform* transform = Entity::getTransform(hero);
    return transform ? transform->getNode() : nullptr;
}

void createSkyhook(EntityId hero, EntityId target)
{
    eng::RefPtr<eng::Node> backpack = makeBackpack();
    MsgAttachNode attach(Msg_Attach_Front_Node, backpack.get());
    sendMessage(hero, attach);
    auto* skyhook = createComponent<SkyhookComponent>(hero);
    skyhook->setTargetPlatformEntityId(target);
    // The backpack is attached and the target is set before this call, so the component wakes with
    // both in place.
    skyhook->awake();
    createComponent<PhysicsComponent>(hero)->configureForCollisions(
        shapes::skyhookHookShape, CollisionType::Dynamic, true, false, false);
    setPowerUpBit(hero, PowerUpBit::Skyhook, true);
}

EntityId createSkyhookZipline(EntityId hero, EntityId target)
{
    eng::Node* tree = skyhookWearerTree(hero);
    eng::RefPtr<eng::Node> hook = findFirstNodeWithName("hook", tree);
    const eng::Node* ropeEnd = findFirstNodeWithName("ropeEndReference", tree);
    // Both lookups come before the first change, so a failure leaves the hero as it was. A second
    // call after a successful one ends here, as the hook is no longer in the backpack.
    if (!hook || !ropeEnd) {
        return EntityId::invalid();
    }
    // The start point is read while the tree is whole and given to the hook once its entity is
    // assembled. The held reference keeps the hook alive between removeFromParent and holdNode.
    const eng::Vec2 at = worldAnchor(ropeEnd);
    hook->removeFromParent();
    hook->setLocalZOrder(HookZOrder);
    Recipe zipline(EntityType::SkyhookZipline, EntityClass::SceneObject, EntityLayer::Platforms);
    zipline.attach<SkyhookZiplineComponent>()->configure(hero, target, hook.get());
    zipline.holdNode(hook.get());
    zipline.visibilityFromShape(shapes::hookVisibility);
    zipline.attach<PhysicsComponent>()->configureForCollisions(
        shapes::skyhookHookShape, CollisionType::Dynamic, true, false, false);
    zipline.scrollable();
    hook->setPosition(at);
    return zipline.id();
}

EntityId removeSkyhook(EntityId hero)
{
    eng::RefPtr<eng::Node> backpack = findFirstNodeWithName("backpack", skyhookWearerTree(hero));
    eng::Vec2 at;
    if (backpack) {
        at = worldAnchor(backpack.get());
        backpack->removeFromParent();
    }
    // From here the hero is freed even when no backpack was found; the check for one comes after.
    Entity::removeComponent<SkyhookComponent>(hero);
    removeHookBody(hero);
    setPowerUpBit(hero, PowerUpBit::Skyhook, false);
    if (!backpack) {
        return EntityId::invalid();
    }
    Recipe fallen(EntityType::FallingSkyhook, EntityClass::SceneObject, EntityLayer::Player);
    fallen.holdNode(backpack.get());
    fallen.visibilityFromShape(shapes::hookBackpackVisibility);
    fallen.scrollable();
    fallen.attach<FallBehaviorComponent>()->makeFall();
    backpack->setPosition(at);
    return fallen.id();
}

EntityId createSkyhookBonusObject(EntityId host)
{
    Recipe pickUp(EntityType::SkyhookBonus, EntityClass::Bonus, EntityLayer::WorldFront);
    pickUp.themedSprite("skyhook2/backpack.png");
    pickUp.body(shapes::skyhookBonusShape, CollisionType::Static);
    pickUp.attach<PlatformChildObjectBehaviorComponent>();
    pickUp.visibilityFromShape(shapes::skyhookBonusVisibilityShape);
    pickUp.attach<SkyhookBonusComponent>();
    // With a host 40 points high the pick-up stands at height 40 + 27 = 67.
    const eng::Vec2 place {alongHost(host, PickUpMargin), hostHeight(host) + PickUpAboveHost};
    attachToHost(host, pickUp.id(), place, 0.0f);
    return pickUp.id();
}

EntityId createStaticPlatformWithSkyhookBonusObject()
{
    return onNewStaticPlatform(createSkyhookBonusObject);
}

} // namespace kz2
