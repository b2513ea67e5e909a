/*
 * Builds the mine's hanging things: baskets, chains, and the rigs that hold a basket on a chain or
 * on ropes over wheels. Each rig creates its basket first, hangs the basket's node and entity
 * under its own, and then either joins the Box2D bodies with hinges or hands nodes and bodies to a
 * rope component. Nodes are measured in points and bodies in metres, so places are converted
 * wherever the two meet. Order matters throughout: a body needs its node before it is bound, and
 * must stand in its final place before a hinge is made, because the hinge records its anchors from
 * where the bodies are at that moment.
 */
#include "Recipes/MinerRigRecipes.h"

#include "Components/Boosters/MinerBasketRide.h"
#include "Components/Platforms/PulleyBaskets.h"
#include "Components/Platforms/PulleyFollower.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Game/SoundComponents.h"
#include "Recipes/MinerMonsterRecipes.h"
#include "Recipes/RopeJoints.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr const char* BasketSpriteName = "basketSprite";
constexpr const char* HandleSpriteName = "handleSprite";
constexpr const char* LinkFrame = "rope-steel-horz.png";
constexpr const char* BigWheelFrame = "big-wheel.png";
constexpr const char* MediumWheelFrame = "medium-wheel.png";
constexpr const char* WoodLandingSounds[] = {"audio-ogg/platform/caveman/pl_default_wood_1.ogg",
    "audio-ogg/platform/caveman/pl_default_wood_2.ogg", "audio-ogg/platform/caveman/pl_default_wood_3.ogg"};

constexpr int ChainLinks = 8;
// Used as the basket's place below the platform, so it should agree with the height of the chain
// picture and shape; a different value leaves a gap or an overlap where the two are hinged.
constexpr float ChainLength = 160; // points from a platform down to the basket it holds
constexpr float StartPushFactor = 10.0f; // times the basket's weight, as a push sideways and down
constexpr float ChainBasketVisibility = 162; // points
constexpr float ChainBasketBounce = 35.0f; // points a frame
constexpr float LinkGravityScale = 0.5f;
constexpr eng::Vec2 FirstHandleEnd {-120, -20}; // points, basket-local
// The last handle end is therefore at {-120 + 80, -20} = {-40, -20}.
constexpr eng::Vec2 HandleSpan {80, 0}; // points from the first handle end to the last
constexpr eng::Vec2 HandlePlace {0, 68};
constexpr int WheelZOrder = 1;

constexpr float RigVisibility = 80; // points
constexpr float FollowerRopeLength = 2000; // points
constexpr eng::Vec2 FollowerBasketPlace {85, 0}; // x by side
constexpr eng::Vec2 FollowerObjectAnchor {5, 115};
// The wheel's height is the rope's length, so changing the length also raises or lowers the wheel.
constexpr eng::Vec2 FollowerPulleyPlace {77, FollowerRopeLength}; // x by side
constexpr eng::Vec2 FollowerPulleyAnchor {14, 0}; // x by side
constexpr float TopAnchorReach = 43; // points from the top wheel's middle
constexpr float TopAnchorTurn = 25; // degrees by side
constexpr float TopRopeLength = 144; // points from the top anchor down to the pulley anchor
// This is the pulley's place plus its anchor, 77 + 14 = 91. Change the three together, or the
// upper rope no longer has its set length.
constexpr float TopRopeSideReach = 91; // points sideways from the rig's middle, by side

constexpr float LiftRopeLength = 500; // points
constexpr eng::Vec2 LiftObjectAnchor {0, 110};
constexpr eng::Vec2 LiftTopPlace {-43, LiftRopeLength};
// Cancels the wheel's -43, so the rope leaves the wheel at x 0, straight above the basket's
// anchor.
constexpr eng::Vec2 LiftPulleyAnchor {43, 0};

constexpr const char* RidingBasketFrame = "jetpack-basket/basket-with-zibbet.png";
constexpr eng::Vec2 RidingBasketPlace {-24, 375}; // by scale
constexpr eng::Vec2 HangingAnchor {0.5f, 1.0f};
constexpr eng::Vec2 StaticTopPlace {-43, 260}; // x by scale

// A basket's two pictures and the way its body hangs.
struct HandleBasket {
    const char* basket;
    const char* handle;
    float gravityScale;
    float damping; // linear and angular; 0 leaves Box2D's own
    float catchHeight; // points above the basket from which it takes a falling hero
};

// The plain basket falls at normal gravity with Box2D's own damping; the jetpack basket falls six
// times as hard, is damped, and catches the hero from higher up.
constexpr HandleBasket PlainBasket {"basket.png", "basket-handle.png", 1.0f, 0.0f, 18};
constexpr HandleBasket JetpackBasket {
    "jetpack-basket/basket.png", "jetpack-basket/handle.png", 6.0f, 0.15f, 33};

// A chain's type, picture and body.
struct ChainPiece {
    std::int32_t type;
    const char* picture;
    std::int32_t collisionType;
    float gravityScale; // 0 leaves it unset
};

constexpr ChainPiece StraightChain {
    EntityType::StraightChain, "rope-straight.png", CollisionType::Dynamic, 1.0f};
// The only chain that does not move: its body is static, so a gravity scale would have no effect
// and is left unset.
constexpr ChainPiece FixedChain {EntityType::FixedChain, "rope-straight.png", CollisionType::Static, 0.0f};
constexpr ChainPiece SmallChain {
    EntityType::StraightChainSmall, "small-rope-straight.png", CollisionType::Dynamic, 1.0f};

// For direct Box2D calls; metresVec does the same division for components that take the engine's
// own vector type.
b2Vec2 metres(eng::Vec2 points)
{
    return {points.x / PointsPerMetre, points.y / PointsPerMetre};
}

eng::Vec2 metresVec(eng::Vec2 points)
{
    return points / PointsPerMetre;
}

// Puts an empty sprite in place of a missing picture, so callers can name, place and parent the
// result without a null check and the bodies are still built.
eng::Sprite* themedOrEmpty(const char* frame)
{
    eng::Sprite* sprite = resourceHelper::getSpriteForTheme(frame);
    return sprite ? sprite : eng::Sprite::create();
}

// Bodies that swing turn freely and fall under their own gravity scale.
b2Body* swinging(PhysicsComponent* physics, float gravityScale)
{
    b2Body* body = physics ? physics->getBody() : nullptr;
    if (body) {
        body->SetFixedRotation(false);
        // Zero means leave the scale alone, not weightless; the static wheels and the fixed chain
        // pass it.
        if (gravityScale != 0.0f) {
            body->SetGravityScale(gravityScale);
        }
    }
    return body;
}

// Ties the body to the node given. This lets one entity own several bodies on different parts,
// such as a basket with its eight links or a rig with its two wheels.
PhysicsComponent* boundBody(Recipe& recipe, std::uint64_t shape, std::int32_t collisionType, eng::Node* node)
{
    PhysicsComponent* physics = recipe.body(shape, collisionType, false, true);
    physics->setNode(node);
    return physics;
}

// Null when the entity has no physics component or the component has no body yet; hinge accepts
// that and makes no joint.
b2Body* bodyOfEntity(EntityId id)
{
    const auto* physics = Entity::getComponent<PhysicsComponent>(id);
    return physics ? physics->getBody() : nullptr;
}

// A hinge at a point in metres, its bodies touching each other or not.
void hinge(b2Body* a, b2Body* b, b2Vec2 at, bool collideConnected)
{
    if (!a || !b) {
        return;
    }
    b2RevoluteJointDef def;
    // Initialize takes a point in the world and stores it relative to each body's present position
    // and angle. Moving a body afterwards does not move its anchor, so place bodies first unless
    // the old place is the one wanted.
    def.Initialize(a, b, at);
    def.collideConnected = collideConnected;
    box2d::createJoint(def);
}

// Puts a link's sprite where its body is, so that the first placement from the node keeps the body
// where the handle put it.
void followBody(eng::Node* sprite, const b2Body* body)
{
    if (sprite && body && sprite->getParent()) {
        const b2Vec2 at = body->GetPosition();
        // The body's position is in world metres, while a sprite's is in its parent's points,
        // hence both conversions. A sprite without a parent is left alone.
        sprite->setPosition(
            sprite->getParent()->convertToNodeSpace({at.x * PointsPerMetre, at.y * PointsPerMetre}));
    }
}

// Makes the basket's handle from eight small bodies hinged end to end, with the first and last
// also hinged to the basket. The sprites are children of the basket's front picture, yet each link
// has its own body and swings by itself.
void chainHandle(Recipe& basket, eng::Sprite* basketSprite, b2Body* basketBody)
{
    // Measured once from a spare sprite, as the link's length sets both the spacing and the hinge
    // points.
    const float l = themedOrEmpty(LinkFrame)->getContentSize().width;
    // Pools move their components as more are made: links are kept by id, bodies stay put.
    ComponentId links[ChainLinks];
    b2Body* bodies[ChainLinks] {};
    eng::Sprite* sprites[ChainLinks] {};
    for (int i = 0; i < ChainLinks; ++i) {
        const auto along = static_cast<float>(i);
        // Links lie in a straight row, each centred half a length past its start. With links 20
        // points long, link 0 is at 10, link 1 at 30, and the hinge between them at 20, where they
        // meet.
        const eng::Vec2 at {l / 2 + along * l, 0};
        sprites[i] = themedOrEmpty(LinkFrame);
        sprites[i]->setPosition(at);
        // The negative order draws the links behind the basket's front.
        basketSprite->addChild(sprites[i], -1);
        PhysicsComponent* link
            = boundBody(basket, shapes::minerChainLinkShape, CollisionType::Dynamic, sprites[i]);
        bodies[i] = swinging(link, LinkGravityScale);
        placeBody(*link, at, 0.0f);
        // The pointer is good only until the next component is made, so the id is stored for use
        // after the loop.
        links[i] = link->getComponentId();
        if (i > 0) {
            hinge(bodies[i - 1], bodies[i], metres({along * l, 0}), true);
        }
    }
    constexpr int Last = ChainLinks - 1;
    // This hinge is made while link 0 still lies in the row, so its anchor on the basket is that
    // first place, and the move below does not change it. The last link is treated the other way
    // round: moved first, then hinged where it now stands. Swapping either pair of steps changes
    // where the handle is held.
    hinge(basketBody, bodies[0], bodies[0] ? bodies[0]->GetPosition() : b2Vec2_zero, false);
    if (PhysicsComponent* first = ComponentAllocator<PhysicsComponent>::get(links[0])) {
        placeBody(*first, FirstHandleEnd, 0.0f);
    }
    if (PhysicsComponent* last = ComponentAllocator<PhysicsComponent>::get(links[Last])) {
        placeBody(*last, FirstHandleEnd + HandleSpan, 0.0f);
    }
    hinge(basketBody, bodies[Last], bodies[Last] ? bodies[Last]->GetPosition() : b2Vec2_zero, false);
    // Runs after the end links have moved, so that the sprites take the bodies' latest places.
    for (int i = 0; i < ChainLinks; ++i) {
        followBody(sprites[i], bodies[i]);
    }
}

} // namespace

namespace {

// Shared builder for the plain and jetpack baskets, which differ only in the values passed. The
// body is bound to the root node, so handle and front swing as one piece, unlike the chain handle
// with its separate links.
EntityId handleBasket(const HandleBasket& kind)
{
    Recipe basket(EntityType::MinerBasketWithHandle, EntityClass::SceneObject, EntityLayer::Monsters);
    eng::Node* root = eng::Node::create();
    basket.holdNode(root);
    eng::Sprite* handle = themedOrEmpty(kind.handle);
    handle->setName(HandleSpriteName);
    handle->setPosition(HandlePlace);
    root->addChild(handle); // behind the basket
    eng::Sprite* front = themedOrEmpty(kind.basket);
    front->setName(BasketSpriteName);
    root->addChild(front);
    b2Body* body = swinging(
        boundBody(basket, shapes::minerHandleBasketShape, CollisionType::Dynamic, root), kind.gravityScale);
    if (body && kind.damping != 0.0f) {
        body->SetLinearDamping(kind.damping);
        body->SetAngularDamping(kind.damping);
    }
    // The margin is the catch height in points: 18 for the plain basket, 33 for the jetpack one.
    basket.attach<MinerBasketBonusComponent>()->setBoardingMargin(kind.catchHeight);
    return basket.id();
}

EntityId chainPiece(const ChainPiece& kind)
{
    Recipe chain(kind.type, EntityClass::SceneObject, EntityLayer::Platforms);
    SpriteComponent* sprite = chain.themedSprite(kind.picture);
    if (sprite && sprite->getSprite()) {
        // With its anchor at the top middle, the picture hangs down from the node's place and
        // turns about its upper end.
        sprite->getSprite()->setAnchorPoint(HangingAnchor);
    }
    chain.visibility(1);
    PhysicsComponent* body = chain.body(shapes::minerStraightChainShape, kind.collisionType, true, true);
    // Called for its effect alone: it lets the chain rotate and sets its gravity scale.
    swinging(body, kind.gravityScale);
    return chain.id();
}

// A wheel sprite on a holder node, drawn over the rope, with the node the rope leaves it from.
struct Wheel {
    eng::Node* holder;
    eng::Sprite* sprite;
    eng::Node* ropeEnd;
};

// The rope's end is a child of the holder, not of the sprite, so turning the wheel picture does
// not carry the end round with it. The end's place is counted from the wheel's middle.
Wheel wheelOn(eng::Node* parent, const char* frame, eng::Vec2 place, eng::Vec2 ropeEnd)
{
    Wheel wheel {eng::Node::create(), themedOrEmpty(frame), eng::Node::create()};
    wheel.holder->setPosition(place);
    wheel.holder->addChild(wheel.sprite, WheelZOrder);
    wheel.ropeEnd->setPosition(ropeEnd);
    wheel.holder->addChild(wheel.ropeEnd);
    parent->addChild(wheel.holder);
    return wheel;
}

// An empty node that marks a point and moves, turns and scales with its parent. Without a parent
// it is still returned, but belongs to nothing.
eng::Node* anchorIn(eng::Node* parent, eng::Vec2 at)
{
    eng::Node* anchor = eng::Node::create();
    anchor->setPosition(at);
    if (parent) {
        parent->addChild(anchor);
    }
    return anchor;
}

// The node through which an entity is hung under another; null when the entity has no transform.
eng::Node* rootOf(EntityId id)
{
    Transform* transform = Entity::getTransform(id);
    return transform ? transform->getNode() : nullptr;
}

// The top anchor of a follower rig: 43 points from the top wheel's middle, turned 25 degrees by side.
eng::Vec2 topAnchor(float side)
{
    const float turn = TopAnchorTurn * side * std::numbers::pi_v<float> / 180.0f;
    const float x = TopAnchorReach * side;
    // Side flips both the reach and the turn, so x changes sign while y stays the same: side 1
    // gives about {39.0, 18.2} and side -1 about {-39.0, 18.2}. Both rigs therefore have their top
    // wheel at one height.
    return {x * std::cos(turn), x * std::sin(turn)};
}

} // namespace

// The basket that can be stood on. Its front must be under the root, and its body made, before the
// chain handle is built, since the links hang from the one and are hinged to the other.
EntityId createMinerBasketWithChain()
{
    Recipe basket(EntityType::MinerBasketWithChain, EntityClass::SceneObject, EntityLayer::Platforms);
    eng::Node* root = eng::Node::create();
    basket.holdNode(root);
    eng::Sprite* front = themedOrEmpty(PlainBasket.basket);
    front->setName(BasketSpriteName);
    root->addChild(front);
    b2Body* body
        = swinging(boundBody(basket, shapes::minerChainBasketShape, CollisionType::Dynamic, root), 1.0f);
    basket.visibility(ChainBasketVisibility);
    chainHandle(basket, front, body);
    // A second, static body bound to the front picture gives the hero a top to land on while the
    // dynamic body does the swinging.
    basket.body(shapes::platformTopShape, CollisionType::Static)->setNode(front);
    basket.setFloat(Key::BounceOffset, ChainBasketBounce);
    Entity::setBoolProperty(basket.id(), Key::HasOwnJumpAudio, true);
    basket.attach<AudioOnJumpContactComponent>()->audioFiles.assign(
        std::begin(WoodLandingSounds), std::end(WoodLandingSounds));
    return basket.id();
}

EntityId createMinerBasketWithHandle()
{
    return handleBasket(PlainBasket);
}

EntityId createMinerJetpackBasketWithHandle()
{
    return handleBasket(JetpackBasket);
}

EntityId createStraightChain()
{
    return chainPiece(StraightChain);
}

EntityId createFixedChain()
{
    return chainPiece(FixedChain);
}

EntityId createStraightChainSmall()
{
    return chainPiece(SmallChain);
}

// Returns the basket, not the miner, so the caller places the basket and the miner rides along.
EntityId createMinerMonsterInBasket()
{
    const EntityId basket = createMinerBasketWithChain();
    createMinerMonster(basket);
    return basket;
}

// The handle basket needs the other miner, which brings a basket front and handle of its own.
EntityId createMinerMonsterInBasketHandle()
{
    const EntityId basket = createMinerBasketWithHandle();
    createMinerMonsterForBasket(basket);
    return basket;
}

// Hangs a miner's basket from a static platform by one chain. Nodes and entities are linked first;
// then the bodies are moved to match the nodes and hinged from the top down; last, a push starts
// the swing.
EntityId createMinerMonsterAttachedToStaticPlatform()
{
    const EntityId platform = createStaticPlatform();
    const EntityId basket = createMinerMonsterInBasket();
    const EntityId chain = createStraightChain();
    const auto* platformSprite = Entity::getComponent<SpriteComponent>(platform);
    eng::Node* p = platformSprite ? platformSprite->getSprite() : nullptr;
    eng::Node* chainNode = rootOf(chain);
    eng::Node* basketRoot = rootOf(basket);
    // If a node is missing, the platform is returned by itself, with nothing hung from it.
    if (!p || !chainNode || !basketRoot) {
        return platform;
    }
    const eng::Vec2 middle = p->getAnchorPointInPoints();
    chainNode->setPosition(middle);
    p->addChild(chainNode);
    eng::Sprite* wheel = themedOrEmpty(MediumWheelFrame);
    wheel->setPosition(middle);
    p->addChild(wheel); // over the chain's top
    Entity::addChild(platform, chain);
    // Places inside the platform's sprite count from its lower edge, so the basket hangs 160
    // points below that edge, in line with the middle.
    basketRoot->setPosition({middle.x, -ChainLength});
    p->addChild(basketRoot);
    Entity::addChild(platform, basket);

    b2Body* chainBody = bodyOfEntity(chain);
    b2Body* basketBody = bodyOfEntity(basket);
    const b2Vec2 top = metres(worldAnchor(p));
    if (chainBody) {
        // The chain's body is moved under the platform's anchor before the hinge is made;
        // otherwise the hinge would record the chain's old place and the chain would jerk toward
        // it.
        chainBody->SetTransform(top, 0.0f);
    }
    hinge(bodyOfEntity(platform), chainBody, top, false);
    const b2Vec2 end = metres(basketRoot->convertToWorldSpace(basketRoot->getAnchorPointInPoints()));
    if (basketBody) {
        basketBody->SetTransform(end, 0.0f);
    }
    if (chainBody && basketBody) {
        // The basket hangs straight from the chain's end.
        b2RevoluteJointDef def;
        def.Initialize(chainBody, basketBody, end);
        // Equal limits of zero allow no turn between chain and basket, so the two swing from the
        // platform as one stiff pendulum.
        def.enableLimit = true;
        def.lowerAngle = 0.0f;
        def.upperAngle = 0.0f;
        box2d::createJoint(def);
    }
    if (basketBody && basketBody->GetType() == b2_dynamicBody) {
        // Both components have this size, so the whole push is ten times the basket's weight, down
        // and to the left at 45 degrees. With mass 2, gravity scale 1 and gravity 10, that is 200
        // in all, or about 141 on each axis. The force lasts for one physics step, enough to set
        // the basket swinging.
        const float f = std::abs(basketBody->GetMass() * StartPushFactor * basketBody->GetGravityScale()
                            * basketBody->GetWorld()->GetGravity().y)
            * std::numbers::sqrt2_v<float> / 2.0f;
        basketBody->ApplyForceToCenter({-f, -f}, true);
    }
    return platform;
}

// The basket's rope runs up to a medium wheel, and a second rope from there to a big wheel above.
// Side is 1 or -1 and mirrors the layout: the basket stands at x 85 or -85 and the medium wheel at
// 77 or -77, while the big wheel stays at x 0.
EntityId createMinerMonsterAttachedToPulley(float side)
{
    const EntityId basket = createMinerBasketWithHandle();
    createMinerMonsterForBasket(basket);
    Recipe rig(EntityType::MinerMonsterAttachedToPulley, EntityClass::SceneObject, EntityLayer::Monsters);
    rig.scrollable();
    eng::Node* root = eng::Node::create();
    rig.holdNode(root);
    eng::Node* basketRoot = rootOf(basket);
    basketRoot->setPosition({FollowerBasketPlace.x * side, FollowerBasketPlace.y});
    root->addChild(basketRoot);
    eng::Node* objectAnchor = anchorIn(basketRoot, FollowerObjectAnchor);
    const eng::Vec2 pulleyAnchor {FollowerPulleyAnchor.x * side, FollowerPulleyAnchor.y};
    const Wheel pulley = wheelOn(
        root, MediumWheelFrame, {FollowerPulleyPlace.x * side, FollowerPulleyPlace.y}, pulleyAnchor);
    // The top anchor lies 144 points from the pulley's, above it.
    const eng::Vec2 a = topAnchor(side);
    // The sideways distance between the two rope ends; with the rope as the long side, Pythagoras
    // gives the height between them. For side 1, d is 91 - 39.0 = 52.0 and the height about 134.3,
    // so the big wheel's middle is at 2000 + 134.3 - 18.2, about 2116. Subtracting a.y is needed
    // because the rope leaves from the anchor, not from the middle.
    const float d = TopRopeSideReach * side - a.x;
    const Wheel top = wheelOn(root, BigWheelFrame,
        {0, FollowerRopeLength + std::sqrt(TopRopeLength * TopRopeLength - d * d) - a.y}, a);
    Entity::addChild(rig.id(), basket);
    // The top wheel is the reference for visibility, as it is the highest part and stands some
    // 2100 points above the rig's root.
    rig.visibility(RigVisibility)->setReferenceNode(top.holder, true);
    b2Body* topBody
        = swinging(boundBody(rig, shapes::minerBigWheelShape, CollisionType::Static, top.holder), 0);
    b2Body* pulleyBody
        = swinging(boundBody(rig, shapes::minerMediumWheelShape, CollisionType::Static, pulley.holder), 0);
    auto* follower = rig.attach<RopePulleyFollowerComponent>();
    // Each attachment point is given twice: as a node in the scene, and as an offset in metres
    // from the body it belongs to. The two must describe the same point, or the rope and the
    // physics part company.
    follower->assignObject(objectAnchor, bodyOfEntity(basket), metresVec(FollowerObjectAnchor));
    follower->assignPulley(pulley.sprite, pulley.ropeEnd, pulleyBody, metresVec(pulleyAnchor));
    follower->assignTopPulley(top.sprite, top.ropeEnd, topBody, metresVec(a));
    follower->_ropeLength = FollowerRopeLength;
    return rig.id();
}

EntityId createMinerMonsterAttachedToPulleyRight()
{
    return createMinerMonsterAttachedToPulley(-1);
}

EntityId createMinerMonsterAttachedToPulleyLeft()
{
    return createMinerMonsterAttachedToPulley(1);
}

// An empty jetpack basket on a single rope over one wheel. The rope leaves the wheel at {0, 500}
// and meets the basket at {0, 110}, so it starts out vertical.
EntityId createMinerBasketAttachedToPulley()
{
    const EntityId basket = createMinerJetpackBasketWithHandle();
    Recipe rig(EntityType::MinerBasketAttachedToPulley, EntityClass::SceneObject, EntityLayer::Monsters);
    eng::Node* root = eng::Node::create();
    rig.holdNode(root);
    eng::Node* basketRoot = rootOf(basket);
    root->addChild(basketRoot);
    eng::Node* objectAnchor = anchorIn(basketRoot, LiftObjectAnchor);
    const Wheel top = wheelOn(root, BigWheelFrame, LiftTopPlace, LiftPulleyAnchor);
    Entity::addChild(rig.id(), basket);
    rig.scrollable();
    rig.visibility(RigVisibility)->setReferenceNode(top.holder, true);
    b2Body* topBody
        = swinging(boundBody(rig, shapes::minerBigWheelShape, CollisionType::Static, top.holder), 0);
    b2Body* basketBody = bodyOfEntity(basket);
    if (basketBody) {
        // Puts the body at the world's origin, unturned, to match the basket's node, which has not
        // been moved from the rig's origin.
        basketBody->SetTransform(b2Vec2_zero, 0.0f);
    }
    auto* lift = rig.attach<RopePulleyBasketComponent>();
    lift->assignObject(objectAnchor, basketBody, metresVec(LiftObjectAnchor));
    lift->assignPulley(top.sprite, top.ropeEnd, topBody, metresVec(LiftPulleyAnchor));
    lift->_ropeLength = LiftRopeLength;
    return rig.id();
}

// A picture of the jetpack basket with its rider, hung from a wheel without physics: the swing
// component gets null bodies and empty offsets, and so has only nodes to work with.
EntityId createMinerBasketAttachedToPulleyStatic(float scale)
{
    Recipe rig(EntityType::MinerBasketAttachedToPulley, EntityClass::SceneObject, EntityLayer::Monsters);
    eng::Node* root = eng::Node::create();
    rig.holdNode(root);
    eng::Sprite* basket = themedOrEmpty(RidingBasketFrame);
    anchorIn(basket, LiftObjectAnchor * scale);
    basket->setAnchorPoint(HangingAnchor);
    basket->setPosition(RidingBasketPlace * scale);
    root->addChild(basket);
    const Wheel top = wheelOn(
        root, BigWheelFrame, {StaticTopPlace.x * scale, StaticTopPlace.y}, LiftPulleyAnchor * scale);
    // The root's scale multiplies places that were already scaled above. At scale 0.5 the basket's
    // y is 375 * 0.5 = 187.5 in the root and 93.75 outside it, while the wheel's y of 260 is
    // scaled only here, to 130.
    root->setScale(scale);
    auto* swing = rig.attach<RopePulleyBasketStaticComponent>();
    swing->assignObject(basket, nullptr, {});
    swing->assignPulley(top.sprite, top.ropeEnd, nullptr, {});
    return rig.id();
}

} // namespace kz2
