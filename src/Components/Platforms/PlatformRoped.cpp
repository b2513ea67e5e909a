/*
 * Drops a platform that was tied to another entity. handleMessage waits for the removal of
 * _tiedEntity, waitForRope starts a delay on the platform's node, and makePieceFall then removes
 * the rope and replaces the platform's physics with a dynamic falling body. _dropScheduled and
 * _dropped keep this to a single drop.
 */
#include "Components/Platforms/PlatformRoped.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "kz2/ShapeNames.h"

#include <vector>

namespace kz2 {
namespace {

constexpr float FallGravityScale = 4; // times the world's gravity
constexpr float FallFriction = 100;

} // namespace

void PlatformRopedComponent::awake()
{
    eng::Sprite* platform = entitySprite(_owner);
    eng::Sprite* knot
        = _knotFrameName.empty() ? nullptr : resourceHelper::getSpriteForTheme(_knotFrameName.c_str());
    // Without a frame name there is no knot, but the platform can drop just the same.
    if (!platform || !knot) {
        return;
    }
    constexpr float Half = 0.5f;
    const eng::Size size = platform->getContentSize();
    knot->setAnchorPoint({Half, Half});
    knot->setPosition({size.width * Half, size.height * Half});
    // With a different mask the knot could be left out by the camera that draws the platform.
    knot->setCameraMask(platform->getCameraMask());
    platform->addChild(knot, 0);
}

void PlatformRopedComponent::handleMessage(Message& message)
{
    const auto* removed = message.id == Msg_Remove_Entity_From_Scene ? message.as<MsgWithEntity>() : nullptr;
    if (removed && !_dropped && !_dropScheduled && _tiedEntity.isSet() && removed->entity == _tiedEntity) {
        waitForRope();
    }
}

void PlatformRopedComponent::waitForRope()
{
    eng::Node* root = entityNode(_owner);
    if (!root) {
        return;
    }
    // A second removal of the balloon while the first one waits must not drop the platform twice.
    _dropScheduled = true;
    // The delay is an action of the platform's own node, so it advances only while that node's
    // actions run.
    root->runAction(eng::Sequence::create({eng::DelayTime::create(DropDelay),
        eng::CallFunc::create(componentCallback(*this, &PlatformRopedComponent::makePieceFall))}));
}

void PlatformRopedComponent::makePieceFall()
{
    if (_dropped) {
        return;
    }
    if (_ropeEntity.isSet()) {
        MsgWithEntity removeRope(Msg_Remove_Entity_From_Scene, _ropeEntity);
        sendMessage(removeRope);
    }
    // The old bodies go first, so that the falling one created below is the platform's only
    // physics.
    for (const ComponentId& body : Entity::getComponentIds(_owner, PhysicsComponent::TypeId)) {
        Entity::removeComponent(_owner, body);
    }
    // Switched off rather than removed, so the component itself stays on the entity.
    if (auto* wiggle = Entity::getComponent<PlatformWiggleComponent>(_owner)) {
        wiggle->_wiggleEnabled = false;
    }
    auto* falling = createComponent<PhysicsComponent>(_owner);
    falling->configureForCollisions(shapes::fallingPlatformShape, CollisionType::Dynamic, false, true, false);
    if (b2Body* body = falling->getBody()) {
        body->SetGravityScale(FallGravityScale);
        body->SetFixedRotation(false);
        // In Box2D friction belongs to the fixtures, not the body, so this has to follow
        // configureForCollisions and visit each of them.
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            fixture->SetFriction(FallFriction);
        }
    }
    _dropped = true;
}

} // namespace kz2
