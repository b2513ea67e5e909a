/*
 * Builds the mine's monsters and its coal cart: each creator fills a Recipe with a scene or
 * sprite, bodies, health, sound and behaviour components, and hands back an entity id. Creators
 * that take a host or basket hang the creature's node in the host's node and also make it a child
 * entity. The platform variants build the host first, pass it on or attach the creature
 * themselves, and return the host's id, so a caller places one object. Named scene nodes are
 * looked up before the bodies that follow them are bound. Sound loops are left out in an editor
 * scene. addMinerRows gives the finished objects to EntityFactory under short keys.
 */
#include "Recipes/MinerMonsterRecipes.h"

#include "Base/Report.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/MinerBat.h"
#include "Components/Monsters/MinerCentipede.h"
#include "Components/Monsters/MinerHammer.h"
#include "Components/Monsters/MinerMonsters.h"
#include "Components/Monsters/MinerPulleyWire.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/DetonatorPlatforms.h"
#include "Components/Platforms/FusePlatforms.h"
#include "Components/Platforms/MinerCoalCart.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Game/SoundComponents.h"
#include "Recipes/MinerRecipes.h"
#include "Recipes/MinerRigRecipes.h"
#include "Recipes/SharedSteps.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr std::int32_t RockMonsterHealth = 3;
constexpr std::int32_t OneHit = 1;
constexpr float RockMonsterStandHeight = 68.0f; // points above the pair's node
// The two offsets put the platforms 140 points apart, a little to the left of the pair's node,
// with the rock monster at x 0 between them.
constexpr eng::Vec2 RockPairLeft {-75.0f, 0.0f};
constexpr eng::Vec2 RockPairRight {65.0f, 1.0f};
constexpr eng::Vec2 CentipedePairLeft {-58.0f, 0.0f};
constexpr eng::Vec2 CentipedePairRight {58.0f, 0.0f};
constexpr float CentipedePairOffsetHeight = 30.0f;
constexpr float CentipedeStandHeight = 25.0f;
// The bounds span 132 points and are not symmetric: their middle is at 2, not at 0.
constexpr float CentipedeLeftBound = -64.0f;
constexpr float CentipedeRightBound = 68.0f;
constexpr float HammerBelowTop = 3.0f; // points the miner stands into its platform's top
constexpr float HammerFuseHeight = 675.0f; // points above the hero at which its timed fuse lights
constexpr float HammerFuseSide = 350.0f; // points to either side
constexpr eng::Vec2 WagonBodyAnchor {50.0f, 50.0f}; // in the wagon's "monster" node
constexpr eng::Vec2 WagonUnderPlatform {5.0f, 14.0f}; // from the platform sprite's anchor
constexpr float WagonVisibilityOffset = 125.0f;
constexpr float CartVisibilityOffset = 125.0f;
// The default that soundLoop gives its loops, and the drilling loop's too. The bats set theirs
// back to 0.
constexpr float LoopFadeOutSeconds = 1.5f;
// Used in both directions: the miner's own basket sprite is drawn this far below its anchor, and a
// miner seated in a basket is put this far above that basket's. Keep one value for both, or miner
// and basket no longer line up.
constexpr float BasketBelowMiner = 48.0f; // points from a basket miner's anchor down to its basket's
constexpr float SecondEyesLower = 5.0f; // points
constexpr float HandleAboveMiner = 20.0f; // points
constexpr float PulleyWireVisibilityOffset = 40.0f;

constexpr const char* RockMonsterScene = "minermonster-rockmonster";
constexpr const char* RockMonsterBody = "rock-monster";
constexpr const char* CentipedeScene = "minermonster-centipede";
constexpr const char* BatScene = "minermonster-bat";
constexpr const char* HammerScene = "miner_hammer";
constexpr const char* WagonScene = "minermonster-wagon_2";
constexpr const char* CartScene = "miner_cart_withcoal_3";
constexpr const char* BasketFrontName = "basketSprite";
constexpr const char* HandleName = "handleSprite";
constexpr const char* BasketMinerName = "monster";
// Taken from the blinking component, so that the eyes sprite made here carries the very name the
// component declares.
constexpr const char* EyesName = MinerMonsterBlinkEyeComponent::EyesName;
constexpr const char* CentipedeScare = "audio-ogg/monster/mo_scorpion_buzz_short.ogg";
constexpr const char* WingLoop = "audio-ogg/monster/mo_blue_wing_loop.ogg";
constexpr const char* DrillingLoop = "audio-ogg/monster/mo_drilling_loop.ogg";
constexpr const char* SwingLoop = "audio-ogg/monster/mo_swing_loop.ogg";
constexpr const char* CartLoop = "audio-ogg/object/ob_mining_cart_loop.ogg";

// Attaches a looping sound and returns the component, so that a caller can still change it: the
// bats overwrite the fade time, and the wagon hands the loop on to silenceLoopAtZeroHealth.
AudioLoopComponent* soundLoop(Recipe& monster, const char* file, bool onePerType)
{
    auto* loop = monster.attach<AudioLoopComponent>();
    loop->setAudioFile(file, 1.0f);
    loop->fadeOutDuration = LoopFadeOutSeconds;
    loop->onePerType = onePerType;
    return loop;
}

// The standard end, and the loop stops at once instead of fading out.
void silenceLoopAtZeroHealth(Recipe& monster, const AudioLoopComponent& loop)
{
    // Needs the health component to be there already, so call this after standardMonsterHealth.
    // Without one it returns and the loop keeps its ordinary fade.
    auto* health = Entity::getComponent<HealthComponent>(monster.id());
    if (!health) {
        return;
    }
    // The action runs long after this function has returned, so it captures ids by value and no
    // reference to the recipe or the loop.
    health->setActionOnZeroHealth([id = monster.id(), loopId = loop.getComponentId()] {
        createAndAddPuffOnZeroHealth(id);
        // The loop may be gone by the time health reaches zero, hence the null check. The cast
        // holds because the id was taken from an AudioLoopComponent.
        if (auto* live = static_cast<AudioLoopComponent*>(loopId.resolve())) {
            live->fadeOutDuration = 0.0f;
        }
    });
}

// The creature's scene node goes into the host's own node at `at`, and the creature rides the host.
void rideHostNode(EntityId host, EntityId creature, eng::Node* node, eng::Vec2 at)
{
    // The picture and the entity tree are linked separately: if either node is missing, the
    // creature still becomes the host's child, but its node is not moved into the host's.
    eng::Node* hostNode = getEntityRootNode(host);
    if (hostNode && node) {
        node->setPosition(at);
        hostNode->addChild(node);
    }
    Entity::addChild(host, creature);
}

// Gives the scene's top node the name that the shaking component declares. Both rock monster
// creators go through here, so both carry it. The result may be null, and the callers pass it on
// as it is.
eng::Node* rockMonsterScene(Recipe& monster)
{
    eng::Node* scene = monster.sceneNode(RockMonsterScene);
    if (scene) {
        scene->setName(MinerRockMonsterShakeComponent::NodeName);
    }
    return scene;
}

// Three outcomes: with a host the monster rides it and gets no scrolling of its own; without one
// it scrolls by itself if scrollsAlone is set; otherwise it gets neither.
void rockMonsterOnHost(Recipe& monster, EntityId host, eng::Node* scene, bool scrollsAlone)
{
    if (host.isSet()) {
        monster.attach<PlatformChildObjectBehaviorComponent>();
        rideHostNode(host, monster.id(), scene, {0, RockMonsterStandHeight});
    } else if (scrollsAlone) {
        monster.scrollable();
    }
}

// The look of a basket miner: which frames, and whether it carries its own handle and named front.
struct BasketMinerLook {
    std::int32_t type;
    const char* body;
    const char* eyes;
    // Points taken off the anchor's height to place the eyes: 0 for InBasket, 5 for ForBasket.
    float eyesLower;
    // Also decides whether the basket sprite gets BasketFrontName, the name seatInBasket searches
    // for.
    bool ownHandle;
    // The start of the eye frames' names: "m1_eye" belongs with "m1_eye1.png" in `eyes`. Change
    // the two together.
    const char* eyePrefix;
};

constexpr BasketMinerLook InBasket {
    EntityType::MinerMonster, "miner-monster.png", "m1_eye1.png", 0.0f, false, "m1_eye"};
constexpr BasketMinerLook ForBasket {
    EntityType::MinerMonsterForBasket, "miner-monster2.png", "m2_eye1.png", SecondEyesLower, true, "m2_eye"};

// Adds one themed sprite to the parent, or returns null and adds nothing when the theme lookup
// yields no sprite. A null name leaves the sprite's name alone. The parent is used unchecked, so
// it must not be null.
eng::Sprite* themedPart(const char* frame, const char* name, eng::Vec2 at, eng::Node* parent)
{
    eng::Sprite* part = resourceHelper::getSpriteForTheme(frame);
    if (part) {
        if (name) {
            part->setName(name);
        }
        part->setPosition(at);
        parent->addChild(part);
    }
    return part;
}

// The miner's node goes into the basket's own basket sprite, 48 points up from its anchor.
void seatInBasket(EntityId basket, EntityId miner, eng::Node* node)
{
    // The search runs over the basket's node tree for the named front sprite. With no basket root
    // or no such sprite, the miner's node is not placed here.
    eng::Node* basketRoot = getEntityRootNode(basket);
    eng::Node* front = basketRoot ? findFirstNodeWithName(BasketFrontName, basketRoot) : nullptr;
    if (front && node) {
        // The position is in the front sprite's own space: with its anchor at (40, 30) the miner
        // goes to (40, 78).
        node->setPosition(front->getAnchorPointInPoints() + eng::Vec2 {0.0f, BasketBelowMiner});
        front->addChild(node);
        // The miner's node is now a child of the basket sprite. With cascading off, a change of
        // that sprite's opacity does not carry over to the miner.
        front->setCascadeOpacityEnabled(false);
    }
    // An unset basket is allowed: the miner is then built as an entity of its own.
    if (Entity::isValid(basket)) {
        Entity::addChild(basket, miner);
    }
}

// Shared by both basket miners; the look and the body shape are all that differ. The sprite is the
// parent of the eyes, handle and basket, so these move with it when it is seated.
EntityId createBasketMiner(EntityId basket, const BasketMinerLook& look, std::uint64_t shape)
{
    Recipe monster(look.type, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* node = monster.themedSprite(look.body)->getNode();
    if (node) {
        node->setName(BasketMinerName);
        // Parts are placed from the miner's anchor. For ForBasket with an anchor at (50, 60), the
        // eyes go to (50, 55), the handle to (50, 80) and the basket to (50, 12).
        const eng::Vec2 anchor = node->getAnchorPointInPoints();
        themedPart(look.eyes, EyesName, anchor - eng::Vec2 {0.0f, look.eyesLower}, node);
        if (look.ownHandle) {
            themedPart("basket-handle.png", HandleName, anchor + eng::Vec2 {0.0f, HandleAboveMiner}, node);
        }
        themedPart("basket.png", look.ownHandle ? BasketFrontName : nullptr,
            anchor - eng::Vec2 {0.0f, BasketBelowMiner}, node);
    }
    seatInBasket(basket, monster.id(), node);
    monster.monsterBody(shape, node);
    monster.visibilityFromShape(shapes::basketMinerVisibilityShape);
    standardMonsterHealth(monster);
    // The bounce component is given the basket's id just as it came in, which may be unset.
    monster.attach<MinerMonsterHeadBounceComponent>()->basket = basket;
    monster.attach<AudioNearbyComponent>();
    monsterShotDamage(monster);
    monster.attach<MinerMonsterBlinkEyeComponent>()->setSpritePrefix(look.eyePrefix);
    return monster.id();
}

} // namespace

// The fighting version: the body and the visibility check follow the inner body node, not the
// whole scene, and it has 3 health points where most creatures here have fewer.
EntityId createMinerRockMonster(EntityId host)
{
    Recipe monster(EntityType::MinerRockMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = rockMonsterScene(monster);
    eng::Node* body = findSceneNode(scene, RockMonsterScene, RockMonsterBody);
    monster.monsterBody(shapes::minerRockMonsterShape, body);
    standardMonsterHealth(monster, RockMonsterHealth);
    monsterShotDamage(monster);
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    visibleAround(monster.visibilityFromShape(shapes::minerRockMonsterVisibilityShape), body);
    rockMonsterOnHost(monster, host, scene, true);
    monster.attach<MinerRockMonsterShakeComponent>();
    return monster.id();
}

// Scenery only: it looks and shakes like the monster above but has no body, health, head bounce or
// visibility component. Without a host it is not made scrollable either.
EntityId createMinerRockMonsterStatic(EntityId host)
{
    Recipe monster(EntityType::MinerRockMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = rockMonsterScene(monster);
    rockMonsterOnHost(monster, host, scene, false);
    monster.attach<MinerRockMonsterShakeComponent>();
    return monster.id();
}

// The monster's id can be dropped, because it has become a child of the pair that is returned.
EntityId createMinerRockMonsterOnStaticPlatforms()
{
    const EntityId pair = createStaticPlatformPair(RockPairLeft, RockPairRight);
    createMinerRockMonster(pair);
    return pair;
}

EntityId createMinerCentipede()
{
    Recipe monster(EntityType::MinerCentipede, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(CentipedeScene);
    eng::Node* body = findSceneNode(scene, CentipedeScene, MinerCentipedeComponent::NodeName);
    // Its contacts come from the time-of-impact pass: a landing hero must not pass through it.
    auto* physics = monster.attach<PhysicsComponent>();
    physics->configureForCollisions(
        shapes::minerCentipedeShape, CollisionType::Kinematic, true, false, false);
    if (body) {
        physics->setNode(body);
    }
    // This body is configured by hand instead of through monsterBody, so the bounce shape and jump
    // offset are written as properties here. The hash is read only after the body has been given
    // its shape.
    monster.setInteger(Key::HeadBounceShape, static_cast<std::int32_t>(physics->getShapeHash()));
    monster.setFloat(Key::HeadBounceJumpOffset, Globals::JumpOffset);
    // Marked harmless to touch and crushable, and no HeadBounceBehaviorComponent is attached,
    // unlike the rock monster and the bat.
    Entity::setBoolProperty(monster.id(), Key::IsHarmlessOnTouch, true);
    Entity::setBoolProperty(monster.id(), Key::IsCrushable, true);
    standardMonsterHealth(monster, OneHit);
    monsterShotDamage(monster);
    visibleAround(monster.visibilityFromShape(shapes::minerCentipedeShape), body);
    // For a centipede that stands alone. The creator with platforms takes this component off
    // again.
    monster.scrollable();
    monster.attach<MinerCentipedeComponent>()->setHorizontalBounds(CentipedeLeftBound, CentipedeRightBound);
    monster.attach<MonsterScareComponent>()->setAudioName(CentipedeScare);
    return monster.id();
}

EntityId createMinerCentipedeOnStaticPlatforms()
{
    const EntityId pair = createStaticPlatformPair(CentipedePairLeft, CentipedePairRight);
    // The flag goes on each child platform and on the pair itself, although no collectible is made
    // here.
    for (const EntityId platform : Entity::getChildren(pair)) {
        Entity::setBoolProperty(platform, Key::HasCollectible, true);
    }
    Entity::setBoolProperty(pair, Key::HasCollectible, true);
    Entity::setFloatProperty(pair, Key::OffsetHeight, CentipedePairOffsetHeight);
    // This Recipe wraps the pair that already exists, to attach one more component to it; no new
    // entity is meant.
    Recipe(pair).attach<PlatformChildObjectBehaviorComponent>();
    const EntityId centipede = createMinerCentipede();
    if (Entity::isValid(centipede)) {
        // At x 0 it starts midway between the platforms at -58 and 58, 25 points above the pair's
        // node.
        rideHostNode(pair, centipede, getEntityRootNode(centipede), {0, CentipedeStandHeight});
        // The pair scrolls it.
        Entity::removeComponent<ScrollableComponent>(centipede);
    }
    return pair;
}

EntityId createMinerBatMonster()
{
    Recipe monster(EntityType::MinerBatMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(BatScene);
    eng::Node* bat = findSceneNode(scene, BatScene, MinerBatComponent::BatName);
    monster.scrollable();
    visibleAround(monster.visibilityFromShape(shapes::minerBatShape), bat);
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monsterShotDamage(monster);
    standardMonsterHealth(monster, OneHit);
    monster.monsterBody(shapes::minerBatShape, bat);
    // In the editor the bat gets neither its sound nor MinerBatComponent, but keeps its body,
    // health and picture.
    if (!isEditorScene()) {
        // Overrides soundLoop's 1.5 seconds, so the wings stop without a fade.
        soundLoop(monster, WingLoop, false)->fadeOutDuration = 0.0f;
        monster.attach<MinerBatComponent>();
    }
    return monster.id();
}

// A bat for show: no body, health, shot damage, scrolling or visibility component, so only its
// scene, sound and flapping remain.
EntityId createMinerBatMonsterStatic()
{
    Recipe monster(EntityType::MinerBatMonster, EntityClass::Monster, EntityLayer::Monsters);
    monster.sceneNode(BatScene);
    if (!isEditorScene()) {
        soundLoop(monster, WingLoop, false)->fadeOutDuration = 0.0f;
        // It flaps where it is placed instead of waiting off screen.
        monster.attach<MinerBatComponent>()->setUserFlag(1);
    }
    return monster.id();
}

EntityId createMinerHammerMonster(EntityId host)
{
    Recipe monster(EntityType::MinerHammerMonster, EntityClass::Monster, EntityLayer::Monsters);
    // The entity holds a plain outer node and the scene hangs inside it. Placing the monster on a
    // host moves the outer node, while the inner one carries the name that the hammer component
    // declares.
    eng::Node* root = eng::Node::create();
    monster.holdNode(root);
    eng::Node* scene = SceneFileCache::getInstance().createNode(HammerScene);
    if (scene) {
        scene->setName(MinerHammerMonsterComponent::InstanceName);
        root->addChild(scene);
    }
    eng::Node* body = findSceneNode(scene, HammerScene, MinerHammerMonsterComponent::BodyName);
    monster.monsterBody(shapes::minerHammerShape, body);
    standardMonsterHealth(monster, OneHit);
    monsterShotDamage(monster);
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    visibleAround(monster.visibilityFromShape(shapes::minerHammerShape), body);
    monster.attach<MinerHammerMonsterComponent>();
    if (host.isSet()) {
        const auto* sprite = Entity::getComponent<SpriteComponent>(host);
        const eng::Node* top = sprite ? sprite->getNode() : nullptr;
        // The feet go to the middle of the host sprite's top edge, 3 points in: a sprite of 120 by
        // 40 gives (60, 37). Without a sprite a default Size is used.
        const eng::Size size = top ? top->getContentSize() : eng::Size {};
        placeOnHostSprite(host, monster.id(), {size.width * 0.5f, size.height - HammerBelowTop});
    }
    if (!isEditorScene()) {
        // This is a different component from the one soundLoop attaches, so file and fade time are
        // set here by hand.
        auto* drilling = monster.attach<AudioLoopDistanceComponent>();
        drilling->setAudioFile(DrillingLoop, 1.0f);
        drilling->fadeOutDuration = LoopFadeOutSeconds;
        // Must stay after standardMonsterHealth above, since it replaces nothing when no health
        // component is found.
        silenceLoopAtZeroHealth(monster, *drilling);
    }
    return monster.id();
}

EntityId createMinerHammerMonsterOnStaticPlatform()
{
    const EntityId platform = createStaticPlatform();
    createMinerHammerMonster(platform);
    return platform;
}

EntityId createMinerHammerMonsterOnFuseExplodingPlatform()
{
    const EntityId platform = createMinerTimerFuseExplodingPlatform();
    createMinerHammerMonster(platform);
    // Its fuse lights from farther off than a bare one, and the platform stays as a wreck.
    if (auto* fuse = Entity::getComponent<TimerFuseExplodingPlatformComponent>(platform)) {
        fuse->_throwPieces = false;
        fuse->_triggerDistanceBelow = HammerFuseHeight;
        fuse->_triggerDistanceAcross = HammerFuseSide;
    }
    return platform;
}

EntityId createMinerHammerMonsterOnTNTMinedPlatform()
{
    const EntityId platform = createMinerTNTMinedPlatform();
    createMinerHammerMonster(platform);
    // Only the throwing of pieces is turned off here; the other settings stay as
    // createMinerTNTMinedPlatform left them.
    if (auto* mined = Entity::getComponent<MinedExplodingPlatformComponent>(platform)) {
        mined->_throwPieces = false;
    }
    return platform;
}

EntityId createMinerMonsterInWagon()
{
    Recipe monster(EntityType::MinerMonsterInWagon, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(WagonScene);
    if (scene) {
        scene->setName(MinerMonsterInWagonComponent::SceneName);
    }
    eng::Node* rider = findSceneNode(scene, WagonScene, MinerMonsterInWagonComponent::MonsterName);
    // An anchor that the scene already has is reused, and one is added only when the rider lacks
    // it, so there are not two children of the same name.
    eng::Node* anchor = rider ? rider->getChildByName(MinerMonsterInWagonComponent::BodyAnchorName) : nullptr;
    if (rider && !anchor) {
        anchor = eng::Node::create();
        anchor->setName(MinerMonsterInWagonComponent::BodyAnchorName);
        anchor->setPosition(WagonBodyAnchor);
        rider->addChild(anchor);
    }
    // The body is bound to the anchor inside the rider, at (50, 50) when made here, so it follows
    // the rider's movement and not just the wagon's.
    monster.monsterBody(shapes::minerInBasketShape, anchor);
    standardMonsterHealth(monster);
    monsterShotDamage(monster);
    monster.attach<MinerMonsterInWagonComponent>();
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monster.attach<PlatformChildObjectBehaviorComponent>();
    monster.visibility(WagonVisibilityOffset);
    if (!isEditorScene()) {
        // Health was attached above, which silenceLoopAtZeroHealth needs. The loop is one per
        // type, unlike the bats' loops.
        silenceLoopAtZeroHealth(monster, *soundLoop(monster, SwingLoop, true));
    }
    return monster.id();
}

EntityId createRailPlatformForWagon()
{
    const EntityId platform = createStaticPlatform();
    const EntityId wagon = createMinerMonsterInWagon();
    eng::Node* scene = getEntityRootNode(wagon);
    // The wire is hidden only in this version; a wagon built by createMinerMonsterInWagon alone
    // keeps it as the scene has it.
    if (eng::Node* wire = findSceneNode(scene, WagonScene, MinerMonsterInWagonComponent::WireName)) {
        wire->setVisible(false);
    }
    const auto* sprite = Entity::getComponent<SpriteComponent>(platform);
    const eng::Node* top = sprite ? sprite->getNode() : nullptr;
    // Measured from the platform sprite's anchor, not from its top edge as for the hammer miner:
    // an anchor at (60, 20) gives (65, 34).
    placeOnHostSprite(
        platform, wagon, (top ? top->getAnchorPointInPoints() : eng::Vec2 {}) + WagonUnderPlatform);
    Recipe(wagon).attach<PlatformChildObjectBehaviorComponent>();
    return platform;
}

// The cart carries five bodies: one kinematic for the cart, and two static ones for each of its
// two platform nodes. Its class is SceneObject although it sits on the monsters' layer, and it
// gets no health.
EntityId createMinerCoalCart()
{
    Recipe cart(EntityType::MinerCoalCart, EntityClass::SceneObject, EntityLayer::Monsters);
    eng::Node* scene = cart.sceneNode(CartScene);
    // Adds a body and ties it to a named scene node. If the node is not found, the body is still
    // added but stays unbound.
    auto boundTo = [&cart, scene](const char* nodeName, std::uint64_t shape, std::int32_t kind) {
        PhysicsComponent* body = cart.body(shape, kind);
        if (eng::Node* node = findSceneNode(scene, CartScene, nodeName)) {
            body->setNode(node);
        }
    };
    boundTo("cart", shapes::minerCoalCartShape, CollisionType::Kinematic);
    for (const char* top : {"platform", "platform_0"}) {
        // Top and full shape are bound to the same node, so the two keep together as the scene
        // moves it.
        boundTo(top, shapes::platformTopShape, CollisionType::Static);
        boundTo(top, shapes::platformShape, CollisionType::Static);
    }
    cart.attach<MinerCoalCartComponent>();
    cart.scrollable();
    cart.visibility(CartVisibilityOffset);
    if (!isEditorScene()) {
        soundLoop(cart, CartLoop, true);
    }
    return cart.id();
}

// The mine's own objects and creatures, for its scenes and the editor's palette.
void addMinerRows()
{
    // Each row joins a key, a picture path and a creator. The keys are how objects are asked for,
    // so renaming one breaks whatever still uses the old key.
    EntityFactory::addEntryToMap(
        "mlightpl", "miner/platforms/light/light-platform.png", createMinerLightPlatform);
    EntityFactory::addEntryToMap(
        "mtnt", "miner/platforms/exploding/tnt/detonator-off.png", createMinerTNTPlatform);
    EntityFactory::addEntryToMap(
        "mtntmined", "miner/platforms/exploding/tnt/tnt.png", createMinerTNTMinedPlatform);
    EntityFactory::addEntryToMap(
        "mfusepl", "miner/platforms/exploding/tntfuse/tnt.png", createMinerFuseExplodingPlatform);
    EntityFactory::addEntryToMap(
        "mchainm", "miner/miner-monster.png", createMinerMonsterAttachedToStaticPlatform);
    EntityFactory::addEntryToMap(
        "monropem", "miner/miner-monster2.png", createMinerMonsterAttachedToPulleyLeft);
    EntityFactory::addEntryToMap(
        "hammerm", "miner/monsters/hammer/hammer.png", createMinerHammerMonsterOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "mpulleym", "miner/monsters/pulleymonster/body.png", createMinerPulleyWireMonster);
    EntityFactory::addEntryToMap(
        "mrockm", "miner/monsters/rockmonster/rock-head.png", createMinerRockMonsterOnStaticPlatforms);
    EntityFactory::addEntryToMap(
        "mcentip", "miner/monsters/centipede/centi-body-1.png", createMinerCentipedeOnStaticPlatforms);
    EntityFactory::addEntryToMap("mbat", "miner/monsters/bat/bat-body.png", createMinerBatMonster);
    // The row builds the platform with the wagon under it, not the bare wagon creature.
    EntityFactory::addEntryToMap("mswingm", "miner/rail-cart.png", createRailPlatformForWagon);
    EntityFactory::addEntryToMap("coalcart", "miner/coal-cart/cart.png", createMinerCoalCart);
    EntityFactory::addEntryToMap(
        "mbasket", "miner/jetpack-basket/basket.png", createMinerBasketAttachedToPulley);
    // Three rows share the hammer picture and differ only in the platform below the miner, so tell
    // them apart by key.
    EntityFactory::addEntryToMap(
        "mhammexpl", "miner/monsters/hammer/hammer.png", createMinerHammerMonsterOnFuseExplodingPlatform);
    EntityFactory::addEntryToMap(
        "mhammtnt", "miner/monsters/hammer/hammer.png", createMinerHammerMonsterOnTNTMinedPlatform);
}

} // namespace kz2

namespace kz2 {

// This look has no handle, and its basket sprite stays unnamed.
EntityId createMinerMonster(EntityId basket)
{
    return createBasketMiner(basket, InBasket, shapes::minerInBasketShape);
}

// This look brings its own handle and a basket sprite named BasketFrontName, and its body uses
// another shape.
EntityId createMinerMonsterForBasket(EntityId basket)
{
    return createBasketMiner(basket, ForBasket, shapes::minerForBasketShape);
}

EntityId createMinerPulleyWireMonster()
{
    constexpr const char* Scene = MinerPulleyWireMonsterComponent::SceneName;
    Recipe monster(EntityType::MinerPulleyWireMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(Scene);
    eng::Node* body = findSceneNode(scene, Scene, MinerPulleyWireMonsterComponent::BodyName);
    // Its scene is drawn mirrored on one side: the body keeps the angle the unmirrored scene gives.
    monster.monsterBody(shapes::minerPulleyWireShape, body)->setKeepRotationWhenMirrored(true);
    // A second, static body on the scene's top node, apart from the miner's own body on the inner
    // node.
    PhysicsComponent* wireTop = monster.body(shapes::pulleyWireMonsterShape, CollisionType::Static);
    if (scene) {
        wireTop->setNode(scene);
    }
    wireTop->awake();
    // Health is set up by hand instead of through standardMonsterHealth, because its end must also
    // tell the pulley component.
    auto* health = monster.attach<HealthComponent>();
    if (body) {
        health->setReferenceNode(body);
    }
    health->setHealthPoints(OneHit);
    // The miner component is attached further down, so it cannot be captured here. The action
    // looks it up by id when it runs, and skips the call if it is gone by then.
    health->setActionOnZeroHealth([id = monster.id()] {
        createAndAddPuffOnZeroHealth(id);
        if (auto* miner = Entity::getComponent<MinerPulleyWireMonsterComponent>(id)) {
            miner->onMonsterDestroyed();
        }
    });
    monsterShotDamage(monster);
    monster.attach<AudioNearbyComponent>();
    // Uses a plain offset of 40 points around the body node, where most creatures here take a
    // shape.
    visibleAround(monster.visibility(PulleyWireVisibilityOffset), body);
    monster.scrollable();
    monster.attach<MinerPulleyWireMonsterComponent>();
    return monster.id();
}

} // namespace kz2
