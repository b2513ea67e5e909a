/*
 * Drives a pulley that winds in a rope with an object hanging from it: a physics joint limits the
 * distance between them and a verlet rope draws the line. awake() builds both from the nodes and
 * bodies assigned beforehand. Messages and rope length then move the state from Idle through
 * Lifting and Arriving to Stopped, or a cut ends it. easeLift() shapes the speed, windRope()
 * spends it on the rope, and the chain loop and physics step count follow from it. That step count
 * is shared by the whole world, so stop(), endRideEarly() and destruct() put it back to 1.
 */
#include "Components/Platforms/RopePulley.h"

#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/RopeCut.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Scene.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/AudioFade.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Render/SpriteBatchNode.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/Random.h"

#include <box2d/box2d.h>

#include <cmath>

namespace kz2 {
namespace {

constexpr float SwingImpulse = 15.0f; // newton-seconds sideways as the object starts hanging
constexpr float LiftDamping = 0.25f;
constexpr float SpeedRampSeconds = 0.7f;
constexpr int RestDrawLow = -10; // a draw below 0 (10 of 101) keeps the wheel turning at full speed
constexpr int RestDrawHigh = 90;
constexpr float LoopAudibleSpeedGap = 10.0f; // points a frame from full speed where the chain loop plays
constexpr float ChainFadeSeconds = 1.0f;
constexpr float AboveScreenMargin = 100.0f; // points above the screen's top
// Scenes were designed for a jump of 18 points a frame under a gravity of 0.48.
constexpr float DesignJumpSpeed = 18.0f;
constexpr float DesignGravity = -0.48f;
constexpr float TipRadius = 1.0f / PointsPerMetre; // one point
constexpr float TipDensity = 0.1f;
constexpr float TipFriction = 0.2f;
constexpr float TipDamping = 0.5f;
constexpr float CutGravityScale = 6.0f; // the cut object drops fast
// The order matters: cutRope() drags the rope's end to each offset in turn, which leaves waves in
// the sticks, and the closing 0 brings the end back to where its joint holds it.
constexpr float WhipPins[] = {400.0f, -400.0f, 300.0f, -300.0f, 0.0f}; // points sideways
constexpr int WhipRounds = 8;

float visibleHeight()
{
    return eng::Director::getInstance()->getVisibleSize().height;
}

// A loose rope end: it touches nothing and floats where the cut leaves it.
b2Body* makeTip(b2World* world)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.linearDamping = TipDamping;
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    b2Body* tip = world->CreateBody(&def);
    tip->SetGravityScale(0.0f);
    b2CircleShape circle;
    circle.m_radius = TipRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = TipDensity;
    fixture.friction = TipFriction;
    fixture.restitution = 0.0f;
    fixture.filter.categoryBits = 0x1;
    fixture.filter.maskBits = 0;
    tip->CreateFixture(&fixture);
    return tip;
}

// Compares addresses and reads nothing through body, so it can be asked about a body that may
// already be destroyed. A null world holds nothing.
bool worldHoldsBody(const b2World* world, const b2Body* body)
{
    for (const b2Body* held = world ? world->GetBodyList() : nullptr; held; held = held->GetNext()) {
        if (held == body) {
            return true;
        }
    }
    return false;
}

// Goes through the id because an action may still tick after its pulley has gone, and asks by the
// base type id because the pulleys in play are subclasses. Null when either step fails.
RopePulleyComponent* pulleyOf(const ComponentId& id)
{
    Component* component = id.resolve();
    return component
        ? static_cast<RopePulleyComponent*>(component->QueryInterface(RopePulleyComponent::TypeId))
        : nullptr;
}

} // namespace

// Notes which physics component owns the body at this moment. For a body without one, _owner stays
// unset and live() returns the pointer as it stands.
HeldBody::HeldBody(b2Body* body)
    : _body(body)
{
    if (const PhysicsComponent* owner = getPhysicsComponent(body)) {
        _owner = owner->getComponentId();
    }
}

// Asks the owner, not the body: the pointer is compared with what the component holds now and is
// not read through. A component that has gone, or holds another body by now, gives null.
b2Body* HeldBody::live() const
{
    if (!_body || !_owner.getter) {
        return _body;
    }
    const PhysicsComponent* owner = ComponentAllocator<PhysicsComponent>::get(_owner);
    return owner && owner->getBody() == _body ? _body : nullptr;
}

// Clears the caller's pointer in every case, so a second call does nothing. The world is compared
// with the active one before its body list is walked, since walking a destroyed world would read
// freed memory.
void destroyOwnBody(b2World* world, b2Body*& body)
{
    // The world may have gone first, with the scene; a world no longer in play is not touched.
    if (body && world == getActivePhysicsWorld() && worldHoldsBody(world, body)) {
        world->DestroyBody(body);
    }
    body = nullptr;
}

// With zero stiffness the joint leaves the bodies free at any distance from 0 to maxLength and
// just stops them from drawing further apart. maxLength is in metres, so a distance in points is
// divided by PointsPerMetre first.
b2DistanceJoint* makeRopeJoint(
    b2World* world, b2Body* a, eng::Vec2 anchorA, b2Body* b, eng::Vec2 anchorB, float maxLength)
{
    // A rope: no minimum, no spring, anchors set by hand.
    b2DistanceJointDef rope;
    rope.bodyA = a;
    rope.bodyB = b;
    rope.localAnchorA = {anchorA.x, anchorA.y};
    rope.localAnchorB = {anchorB.x, anchorB.y};
    rope.collideConnected = false;
    rope.minLength = 0.0f;
    rope.maxLength = maxLength;
    rope.length = maxLength;
    rope.stiffness = 0.0f;
    rope.damping = 0.0f;
    return static_cast<b2DistanceJoint*>(world->CreateJoint(&rope));
}

// Turns lengths of the designed scenes into lengths for the jump in use. With a MaxJumpDistance
// 1.5 times the reference it returns 1.5, and setRopeLength(200) then puts the pulley's holder at
// y 300. A zero reference gives 1 and so avoids the division.
float designSceneScale()
{
    const float reference = findMaxDistanceForJumpOffset(DesignJumpSpeed, DesignGravity);
    return reference != 0.0f ? Entity::readFloat(Globals::_properties, Key::MaxJumpDistance) / reference
                             : 1.0f;
}

// Returns the batch even when the entity has no root node; it is then attached to nothing. The
// root's camera mask is copied by hand so that the same cameras draw the rope and the entity.
eng::SpriteBatchNode* addRopeBatch(EntityId owner)
{
    eng::Node* root = getEntityRootNode(owner);
    eng::SpriteBatchNode* batch
        = eng::SpriteBatchNode::create(RopePulleyComponent::RopeTexture, RopePulleyComponent::RopeSprites);
    if (root && batch) {
        root->addChild(batch, RopePulleyComponent::RopeZOrder);
        batch->setCameraMask(root->getCameraMask());
    }
    return batch;
}

eng::Vec2 worldAnchor(const eng::Node* node)
{
    return node ? node->convertToWorldSpace(node->getAnchorPointInPoints()) : eng::Vec2 {};
}

// Has to come before awake(), as does assignPulley(): createRopeDynamics() builds no rope while a
// node or body of either end is missing.
void RopePulleyComponent::assignObject(eng::Node* node, b2Body* body, eng::Vec2 anchor)
{
    _objectNode = node;
    _objectBody = HeldBody(body);
    _objectAnchor = anchor;
}

void RopePulleyComponent::assignPulley(eng::Sprite* sprite, eng::Node* node, b2Body* body, eng::Vec2 anchor)
{
    _pulleySprite = sprite;
    _pulleyNode = node;
    _pulleyBody = HeldBody(body);
    _pulleyAnchor = anchor;
}

void RopePulleyComponent::awake()
{
    _world = getActivePhysicsWorld();
    // The batch must exist before createRopeDynamics(), which passes it to the new rope.
    _ropeBatch = addRopeBatch(_owner);
    _speed = IdleSpeed;
    createRopeDynamics();
    if (b2Body* object = _objectBody.live()) {
        object->SetLinearDamping(0.0f);
        // Static and kinematic bodies do not answer to impulses, so only a dynamic one is woken
        // and pushed, to the left or right at random.
        if (object->GetType() == b2_dynamicBody) {
            object->SetAwake(true);
            object->ApplyLinearImpulseToCenter({SwingImpulse * getRandomSignum(), 0.0f}, true);
        }
    }
}

// Builds the joint and the drawn rope from where the two nodes are now, so anything that moves the
// pulley has to do so before this call. It does not release a joint already there; setRopeLength()
// does that first.
void RopePulleyComponent::createRopeDynamics()
{
    updatePulleyDirection();
    b2Body* pulley = _pulleyBody.live();
    b2Body* object = _objectBody.live();
    if (!_world || !pulley || !object || !_pulleyNode || !_objectNode) {
        return;
    }
    const eng::Vec2 p = worldAnchor(_pulleyNode.get());
    const eng::Vec2 o = worldAnchor(_objectNode.get());
    b2DistanceJoint* joint
        = makeRopeJoint(_world, pulley, _pulleyAnchor, object, _objectAnchor, p.distance(o) / PointsPerMetre);
    _rope = VerletRope::create(joint, _ropeBatch.get());
    // Without a drawn rope nothing would keep track of the joint, so it is taken out again and
    // does not hold the object unseen.
    if (!_rope) {
        _world->DestroyJoint(joint);
        return;
    }
    // The rope's points live in the entity node's space, so the node's position is taken off the
    // world points: a pulley at world y 900 with the node at y 200 starts at 700.
    const eng::Vec2 n = entityNodePosition();
    _rope->resetWithPoints(p - n, o - n);
    _rope->updateSprites();
}

// The world is reached through the joint itself, which is why both bodies are tested first. A null
// rope is accepted and stays null.
void releaseRope(eng::RefPtr<VerletRope>& rope, const HeldBody& a, const HeldBody& b)
{
    // Rebuilding must not leave the old joint in the world. While both of its bodies are held the
    // joint is there; once either has gone, the joint went with it and is not touched.
    if (rope && rope->getJoint() && a.live() && b.live()) {
        b2DistanceJoint* joint = rope->getJoint();
        joint->GetBodyA()->GetWorld()->DestroyJoint(joint);
    }
    rope = nullptr;
}

bool RopePulleyComponent::ropeStillHeld()
{
    if (!_rope) {
        return false;
    }
    // An end that was never assigned does not count as lost; an assigned one that its component no
    // longer holds does.
    if ((!_pulleyBody || _pulleyBody.live()) && (!_objectBody || _objectBody.live())) {
        return true;
    }
    // The joint went with its body: the rope must not reach it again.
    _rope = nullptr;
    endRideEarly();
    return false;
}

// The joint is released before the nodes are let go, and the step count is reset because a pulley
// removed in mid-lift may have left it at 2 for the whole world.
void RopePulleyComponent::destruct()
{
    handOverRider();
    if (_liftState == Cut) {
        _rope = nullptr; // its joint ends at the loose end, and goes with it
    } else {
        releaseRope(_rope, _pulleyBody, _objectBody);
    }
    destroyOwnBody(_world, _cutTip);
    _pulleyNode = nullptr;
    _objectNode = nullptr;
    _pulleySprite = nullptr;
    _ropeBatch = nullptr;
    CollisionSystem::_numSteps = 1;
    fadeChainLoop();
}

void RopePulleyComponent::moveWithOffset(float /*offset*/) { }

void RopePulleyComponent::updatePulleyDirection() { }

// The holder moves before the rope is rebuilt, because createRopeDynamics() measures the new joint
// from the nodes' positions. While there is no rope, as before awake(), just the holder and the
// stored limit change.
void RopePulleyComponent::setRopeLength(float length)
{
    if (eng::Node* holder = _pulleyNode ? _pulleyNode->getParent() : nullptr) {
        holder->setPositionY(designSceneScale() * length);
        if (auto* visibility = Entity::getComponent<VisibilityComponent>(_owner)) {
            visibility->setReferenceNode(holder, true);
        }
    }
    if (_rope) {
        releaseRope(_rope, _pulleyBody, _objectBody);
        createRopeDynamics();
    }
    _ropeLength = length;
}

void RopePulleyComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Leaving_Scene:
        onLeavingScene();
        break;
    case Msg_Player_Lost:
        endRideEarly();
        onPlayerLost();
        break;
    case Msg_Fall_To_Menu_Started:
        endRideEarly();
        fadeChainLoop();
        // The flag outlasts the fade: without it updateAudio() would start the loop again while
        // the speed is still high.
        _audioMuted = true;
        break;
    case Msg_Pulley_Lift:
        onLiftMessage();
        break;
    case Msg_Pulley_Basket_Ready:
        startLift();
        break;
    default:
        break;
    }
}

// Acts when the pulley node has sunk below world y 0, and then asks for the removal of each child
// entity. After a cut it leaves them alone, since the first child may then carry the cut piece.
void RopePulleyComponent::onLeavingScene() const
{
    if (_liftState == Cut || !_pulleyNode || worldAnchor(_pulleyNode.get()).y >= 0.0f) {
        return;
    }
    for (const EntityId child : Entity::getChildren(_owner)) {
        broadcastRemoval(child);
    }
}

// An object more than 100 points above the screen's top takes its entity out of the scene: with a
// visible height of 1000 the limit is y 1100. A nearer one stays.
void RopePulleyComponent::onPlayerLost() const
{
    if (_liftState != Cut && _objectNode
        && worldAnchor(_objectNode.get()).y > visibleHeight() + AboveScreenMargin) {
        broadcastRemoval(_owner);
    }
}

// The ramp has to stop here, or its next tick would overwrite the speed that easeLift() is
// bringing down. About one draw in ten picks full speed for the rest; the others leave _restSpeed
// as it was.
void RopePulleyComponent::onLiftMessage()
{
    if (_pulleySprite) {
        _pulleySprite->stopActionByTag(SpeedRampTag);
    }
    if (eng::randomInt(RestDrawLow, RestDrawHigh) < 0) {
        _restSpeed = _maxSpeed;
    }
}

// The ramp begins at the present speed, so the wheel does not jerk. Without a wheel sprite there
// is nothing to run it on and full speed applies at once. Setting _liftedEntity is what lets
// handOverRider() and the double physics step take effect.
void RopePulleyComponent::startLift()
{
    if (_liftState == Stopped) {
        // A basket that has already stopped hands the hero over at once.
        MsgWithEntity handOver(Msg_Pulley_Lift, _owner);
        sendMessage(Globals::getPlayerEntityId(), handOver);
        _liftedEntity = EntityId::invalid();
        return;
    }
    if (_pulleySprite) {
        // The lambda keeps the id and not this, because the action runs on the sprite and may
        // outlive the component; the tick then finds no pulley and does nothing.
        const ComponentId self = _id;
        eng::ActionFloat* ramp
            = eng::ActionFloat::create(SpeedRampSeconds, _speed, _maxSpeed, [self](float value) {
                  if (RopePulleyComponent* pulley = pulleyOf(self)) {
                      pulley->_speed = value;
                  }
              });
        ramp->setTag(SpeedRampTag);
        _pulleySprite->runAction(ramp);
    } else {
        _speed = _maxSpeed;
    }
    if (b2Body* object = _objectBody.live()) {
        object->SetLinearDamping(LiftDamping);
    }
    _liftedEntity = Globals::getPlayerEntityId();
    playSoundFile(LiftStartSound);
    _liftState = Lifting;
}

// _liftedEntity is cleared before the message goes out, so a call made while the rider handles it
// finds nobody left, and one ride gives one hand-over.
void RopePulleyComponent::handOverRider()
{
    if (!_liftedEntity.isSet()) {
        return;
    }
    const EntityId rider = _liftedEntity;
    _liftedEntity = EntityId::invalid();
    MsgWithEntity handOver(Msg_Pulley_Lift, _owner);
    sendMessage(rider, handOver);
}

void RopePulleyComponent::endRideEarly()
{
    if (_liftedEntity.isSet()) {
        handOverRider();
        // The second physics step was for the rider alone.
        CollisionSystem::_numSteps = 1;
    }
}

void RopePulleyComponent::sendLiftToOwner()
{
    MsgWithEntity lift(Msg_Pulley_Lift, _owner);
    sendMessage(_owner, lift);
}

// Eases by a share that grows as the rope shortens. While Lifting at 230 points the share is (300
// - 230) / 140 = 0.5, so with an fpsFactor of 1 a speed of 20 becomes 20 + (6 - 20) * 0.5 = 13.
// Above 300 points the speed is left alone.
void RopePulleyComponent::easeLift(float ropeLength)
{
    constexpr float HandOverLength = 160.0f; // points of rope at which the rider is let go
    constexpr float SlowingLength = 300.0f; // points of rope from which the lift slows
    constexpr float SlowingSpan = SlowingLength - HandOverLength;
    constexpr float ArrivalSpan = 96.0f; // points over which the arriving basket takes its rest speed
    constexpr float SlowSpeed = 6.0f;
    const float f = CoreTime::fpsFactor;
    if (_liftState == Lifting) {
        if (ropeLength <= HandOverLength) {
            handOverRider();
            sendLiftToOwner();
            _liftState = Arriving;
        } else if (ropeLength <= SlowingLength) {
            _speed += f * (SlowSpeed - _speed) * (SlowingLength - ropeLength) / SlowingSpan;
        }
    }
    // A separate test, so the frame that hands the rider over already eases toward rest. The span
    // ends at 160 - 96 = 64 points, the shortest rope in windRope(). The extra 1 keeps the target
    // above zero when _restSpeed is 0, so that the basket still creeps to the limit that triggers
    // stop().
    if (_liftState == Arriving) {
        _speed += f * (_restSpeed + 1.0f - _speed) * (HandOverLength - ropeLength) / ArrivalSpan;
    }
}

// Speed times fpsFactor is this frame's distance in points, turned into metres for the rope, while
// both limits go in as points. A false result means that a limit was reached.
void RopePulleyComponent::windRope(float longest)
{
    constexpr float ShortestRope = 64.0f; // points
    if (_liftState == Stopped || !_rope) {
        return;
    }
    if (!_rope->moveRopeTopWithSpeed(_speed * CoreTime::fpsFactor / PointsPerMetre, ShortestRope, longest)) {
        // Read before stop() overwrites the state. A lift has already sent this message from
        // easeLift() at the hand-over, whereas a rope that crept to its limit while idle has not.
        const bool wasIdle = _liftState == Idle;
        stop();
        if (wasIdle) {
            sendLiftToOwner();
        }
    }
}

void RopePulleyComponent::stop()
{
    _speed = _restSpeed;
    _liftState = Stopped;
    CollisionSystem::_numSteps = 1;
}

// With a _maxSpeed of 20 the loop plays between 10 and 30 points a frame; outside that its volume
// follows the speed, 8 giving 0.4. A wheel that rests at full speed is still in the loud range
// after stop(), so its loop goes on.
void RopePulleyComponent::updateAudio()
{
    if (_liftState == Idle) {
        return;
    }
    AudioManager* audio = AudioManager::getInstance();
    if (std::abs(_speed - _maxSpeed) < LoopAudibleSpeedGap && !_audioMuted) {
        if (_loopSound == AudioManager::INVALID_SOUND_ID) {
            _loopSound = playSoundFile(ChainLoopSound, true);
        }
    } else if (_loopSound != AudioManager::INVALID_SOUND_ID) {
        if (audio) {
            audio->setEffectVolume(_loopSound, _speed / _maxSpeed);
        }
        if (_liftState == Arriving || _liftState == Stopped) {
            stopSound(_loopSound);
            playSoundFile(LiftEndSound);
        }
    }
}

// Can raise the count but not lower it: a value other than 1 ends the call at once, so one pulley
// does not undo the 2 that another needs. It therefore stays at 2 while a lift slows below
// DoubleStepSpeed.
void RopePulleyComponent::updatePhysicsStepCount() const
{
    if (CollisionSystem::_numSteps != 1) {
        return;
    }
    const bool carryingHero = _liftedEntity.isSet() && _liftedEntity == Globals::getPlayerEntityId();
    const bool fast = std::abs(_speed) > DoubleStepSpeed && _liftState != Arriving && _liftState != Stopped;
    CollisionSystem::_numSteps = fast && carryingHero ? 2 : 1;
}

// The fade runs on the scene's node so that it can finish after the pulley's own nodes have gone.
// The id is forgotten at once, so later calls do not touch that sound again.
void RopePulleyComponent::fadeChainLoop()
{
    if (_loopSound == AudioManager::INVALID_SOUND_ID) {
        return;
    }
    Scene* scene = Globals::getActiveScene();
    if (eng::Node* node = scene ? scene->getSceneNode() : nullptr) {
        node->runAction(AudioFade::create(ChainFadeSeconds, 0.0f, _loopSound, true));
        _loopSound = AudioManager::INVALID_SOUND_ID;
    } else {
        stopSound(_loopSound);
    }
}

// Cuts at a stick with both ends above the screen, so the break itself is not seen; without such a
// stick nothing changes. With a visible height of 1000 and the entity node at y 200, both ends
// need a y above 900 in the rope's own space.
void RopePulleyComponent::cutRope()
{
    if (!ropeStillHeld()) {
        return;
    }
    const eng::Vec2 n = entityNodePosition();
    const float limit = visibleHeight() + AboveScreenMargin;
    const VerletStick* cut = nullptr;
    for (int i = _rope->getNumSticks() - 1; i >= 0 && !cut; --i) {
        const VerletStick* stick = _rope->getStick(i);
        if (stick->getPointA()->point().y + n.y > limit && stick->getPointB()->point().y + n.y > limit) {
            cut = stick;
        }
    }
    if (!cut) {
        return;
    }
    b2Body* lowerTip = makeTip(_world);
    b2Body* upperTip = makeTip(_world);
    // Both tips are this method's to destroy until the cut succeeds. Then the upper one is kept in
    // _cutTip for destruct(), and the lower one goes with the piece.
    eng::RefPtr<VerletRope> lower = _rope->cutRopeInStick(cut, lowerTip, upperTip, n);
    if (!lower) {
        _world->DestroyBody(lowerTip);
        _world->DestroyBody(upperTip);
        return;
    }
    _cutTip = upperTip;
    const b2DistanceJoint* joint = lower->getJoint();
    // Joint anchors come in world metres, while the sticks are in points in the entity node's
    // space.
    const eng::Vec2 b = eng::Vec2 {joint->GetAnchorB().x, joint->GetAnchorB().y} * PointsPerMetre - n;
    const eng::Vec2 a = eng::Vec2 {joint->GetAnchorA().x, joint->GetAnchorA().y} * PointsPerMetre - n;
    for (const float pin : WhipPins) {
        lower->updateSticks(a + eng::Vec2 {pin, 0.0f}, b, WhipRounds);
    }
    if (b2Body* object = _objectBody.live()) {
        object->SetGravityScale(CutGravityScale);
        for (b2Fixture* fixture = object->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            // The flag is added to those already set, so the fixture keeps its others.
            setFixtureFlags(fixture, getFixtureFlags(fixture) | PassThroughFlag);
        }
    }
    handOverCutPiece(lower.get(), lowerTip);
    broadcastRemoval(_owner);
    playSoundFile(ChainBreakSound);
    _liftState = Cut;
}

// The first child entity takes over the lower rope. Bodies and rope are assigned before the piece
// wakes, and the rope drops its present sprites before it changes hands.
void RopePulleyComponent::handOverCutPiece(VerletRope* lower, b2Body* tip) const
{
    const auto children = Entity::getChildren(_owner);
    const EntityId child = children.empty() ? EntityId::invalid() : children.front();
    RopeCutComponent* piece = child.isSet() ? createComponent<RopeCutComponent>(child) : nullptr;
    if (!piece) {
        // Nobody takes the piece: its loose end goes now, and its joint with it.
        _world->DestroyBody(tip);
        return;
    }
    piece->assignBodies(_objectNode.get(), tip, _objectBody.get(), _objectAnchor);
    lower->removeSprites();
    piece->assignRope(lower);
    piece->awake();
    MsgWithEntity rebase(Msg_Rebase_Children, _owner);
    sendMessage(rebase);
    const eng::Node* own = getEntityRootNode(_owner);
    const eng::Node* childNode = getEntityRootNode(child);
    if (own && childNode) {
        // The points were relative to this entity's node, and adding the difference of the two
        // positions keeps them still in the world. With this node at y 500 and the child's at 700,
        // a point at 300 becomes 100, and both mean world y 800.
        lower->moveWithOffset(own->getPosition() - childNode->getPosition());
    }
}

void RopePulleyComponent::broadcastRemoval(EntityId id) const
{
    MsgWithEntity removal(Msg_Remove_Entity_From_Scene, id);
    sendMessage(removal);
}

eng::Vec2 RopePulleyComponent::entityNodePosition() const
{
    const eng::Node* node = getEntityRootNode(_owner);
    return node ? node->getPosition() : eng::Vec2 {};
}

// With the node at (100, 300) and an offset of -5 the shift is (-100, -305), so a world point
// (150, 800) lands at (50, 495).
eng::Vec2 RopePulleyComponent::frameShift(float offset) const
{
    const eng::Vec2 n = entityNodePosition();
    return {0.0f - n.x, offset - n.y};
}

} // namespace kz2
