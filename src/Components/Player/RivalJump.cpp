/*
 * Solves a rival's whole jump in advance and then plays it back frame by frame. evaluate() takes
 * the node's position as the start, settles the landing point and speed, and gets the length from
 * rivalJumpFrames; tickJump() then moves the node along that arc, and evaluateState() reports the
 * landing to the owner until a message starts another solve. The runner overrides the speed rule
 * and the clock and puts a squash between touching down and reporting. Start, landing point, speed
 * and length belong to one solve, so moveWithOffset() shifts both points together when the world
 * scrolls.
 */
#include "Components/Player/RivalJump.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/Easing.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/ScrollableComponent.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Scene/Director.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float FramesPerSecond = 60.0f;
constexpr float StraightUp = 0.001f; // points of sideways travel below which a jump goes straight up
constexpr const char* LandingSound = "audio-ogg/jump.ogg";
constexpr float OffScreenBelow = -50.0f; // node y at or below which a rival is gone when the run ends

// The runner's clock and speeds.
constexpr float RunnerClockRate = 0.95f; // jump seconds per frame second
constexpr float EaseInShare = 0.1f; // of the jump
constexpr float EaseOutFrom = 0.85f; // of the jump
constexpr float ClosingSeconds = 1.0f / 15.0f; // before the landing
constexpr float HighRise = 100.0f; // points: above this a runner leaps with the fastest speed
constexpr float HighLeapShare = 0.7f; // of the hero's jump speed, at least
constexpr float LowHopDivisor = 2.5f; // the hero's jump speed over this for a low hop
constexpr float ShortHop = 10.0f; // points: closer landings take half the hero's speed
constexpr float ShortHopShare = 0.5f;
// The landing squash: the platform dips with an elastic ease, the runner sinks and springs back.
constexpr eng::Vec2 PlatformDip {0.0f, -7.0f};
constexpr float PlatformDipSeconds = 0.9f;
constexpr float PlatformDipPeriod = 0.7f;
constexpr float ReboundTail = 10.0f; // points of the rise left for the last, eased-in step
constexpr float ReboundSeconds = 0.1f;

eng::Vec2 worldPosition(const eng::Node* node)
{
    const eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void sendToSelf(EntityId self, std::int32_t messageId)
{
    Message message(messageId);
    sendMessage(self, message);
}

} // namespace

// The height after n frames is taken as v(n + 1) - g n(n + 1) / 2; setting it equal to h gives a
// quadratic in n, and the larger root is the way down. For v = 10, g = 1, h = 0 the lead is 19 and
// the discriminant 441, so n = (19 + 21) / 2 = 20. At h = 60 the discriminant is -39, as the peak
// is 55, and the answer is -1. A fractional root rounds up to a whole frame.
int rivalJumpFrames(float v, float g, float h)
{
    if (!(g > 0.0f)) {
        return -1;
    }
    const float lead = 2.0f * v - g;
    const float discriminant = lead * lead + 8.0f * g * (v - h);
    if (discriminant < 0.0f) {
        return -1;
    }
    return static_cast<int>(std::ceil((lead + std::sqrt(discriminant)) / (2.0f * g)));
}

// The pieces meet at 0.1 and 0.85, since each ease runs from 0 to 1 over its own share, so the
// runner does not skip there. At u = 0.05 the answer is 0.1 x 0.29 = 0.029, behind an even clock;
// at u = 0.925 it is 0.85 + 0.15 x 0.71 = 0.956, ahead of it.
float runnerEasedFraction(float u)
{
    if (u < EaseInShare) {
        return EaseInShare * eng::ease::sineIn(u / EaseInShare);
    }
    if (u < EaseOutFrom) {
        return u;
    }
    const float tail = 1.0f - EaseOutFrom;
    return EaseOutFrom + tail * eng::ease::sineOut((u - EaseOutFrom) / tail);
}

// Needs secondsLeft above zero, which tickJump() ensures by testing for the landing first. With
// 1/15 s left the share is 1/4, with 1/30 s it is 1/2, and from 1/60 s down it is the whole way.
float runnerClosingFraction(float secondsLeft)
{
    return std::min(1.0f, 1.0f / (FramesPerSecond * secondsLeft));
}

void ZibbetAIJumpBehaviorComponent::init()
{
    _gravity = Globals::GravityOffset;
    _jumpSpeed = Globals::JumpOffset;
    Entity::setBoolProperty(_owner, Key::PlayerCanMove, true);
    Entity::setBoolProperty(_owner, Key::PlayerCanJump, true);
    Entity::setFloatProperty(_owner, Key::JumpOffset, _jumpSpeed);
}

void ZibbetAIJumpBehaviorComponent::awake()
{
    placeOnParent(true);
    evaluate();
}

eng::Node* ZibbetAIJumpBehaviorComponent::node() const
{
    return entityNode(_owner);
}

void ZibbetAIJumpBehaviorComponent::placeOnParent(bool detach)
{
    eng::Node* own = node();
    if (!own) {
        return;
    }
    const EntityId parent = Entity::getParent(_owner);
    eng::Node* parentNode = entityNode(parent);
    const eng::Vec2 place = parentNode ? parentNode->getPosition() : own->getPosition();
    _startPoint = place;
    _landingPoint = place;
    if (parentNode && detach) {
        // The node takes the platform's position here because evaluate() reads the start point
        // back from the node.
        own->setPosition(place);
        Entity::removeFromParent(_owner);
    }
}

void ZibbetAIJumpBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_AI_Set_Platform) {
        if (const auto* platform = message.as<MsgWithEntity>()) {
            setTargetEntity(platform->entity, HeroLandingHeight);
            evaluate();
        }
    } else if (message.id == Msg_AI_Jump_Next) {
        jumpNext();
    } else if (message.id == Msg_AI_Place_At) {
        const auto* place = message.as<MsgAIPoint>();
        if (eng::Node* own = node(); own && place) {
            own->setPosition(place->point);
            // Sent as a message instead of calling jumpNext(), so a runner, which passes
            // Msg_AI_Place_At on to the base class, still answers with its own Msg_AI_Jump_Next
            // branch.
            sendToSelf(_owner, Msg_AI_Jump_Next);
        }
    }
}

void ZibbetAIJumpBehaviorComponent::setTargetEntity(EntityId target, float landingHeight)
{
    _target = target;
    _landingHeight = landingHeight;
}

void ZibbetAIJumpBehaviorComponent::jumpNext()
{
    const eng::Node* own = node();
    // A target that is still there is kept, so the rival jumps on the same platform again; only a
    // missing one starts a search. If the search finds nothing, evaluate() reuses the last landing
    // point.
    if (!Entity::isValid(_target) && own) {
        EntityId nearest;
        if (findNearestPlatformToLocation(own->getPosition(), nearest)) {
            _target = nearest;
        }
    }
    evaluate();
}

float ZibbetAIJumpBehaviorComponent::jumpSpeedTo(eng::Vec2 landing) const
{
    if (landing.y > _startPoint.y) {
        return std::max(FindInitialVelocityForFastestReachToDistance(landing.y - _startPoint.y, _gravity),
            Globals::JumpOffset);
    }
    return Globals::JumpOffset;
}

bool ZibbetAIJumpBehaviorComponent::evaluate()
{
    const eng::Node* own = node();
    if (!own) {
        return false;
    }
    _startPoint = own->getPosition();
    // A target that has gone keeps the landing point and speed of the last solve.
    if (const eng::Node* target = entityNode(_target)) {
        const eng::Vec2 world = worldPosition(target);
        _landingPoint = {world.x, world.y + _landingHeight};
        _jumpSpeed = jumpSpeedTo(_landingPoint);
    }
    const int frames = rivalJumpFrames(_jumpSpeed, _gravity, _landingPoint.y - _startPoint.y);
    if (frames < 0) {
        _state = State::Idle;
    } else {
        _elapsed = 0.0f;
        _jumpLength = static_cast<float>(frames);
        _state = State::Jumping;
        _landingTold = false;
        // A moving platform is met where it will be when the rival arrives.
        if (const auto* moving = Entity::getComponent<MovingPlatformBehaviorComponent>(_target)) {
            // The frame count depends only on speed and height, so moving the landing point
            // sideways afterwards leaves the solved length valid.
            _landingPoint.x = findLateralObjectPositionInSceneSpace(
                static_cast<unsigned>(frames + 1), _landingPoint.x, moving->getMovingSpeed());
        }
    }
    // The base tickJump() lowers this property by gravity each frame, so a new solve has to put
    // the launch speed back.
    Entity::setFloatProperty(_owner, Key::JumpOffset, _jumpSpeed);
    afterSolve();
    return frames >= 0;
}

bool ZibbetAIJumpBehaviorComponent::canJump() const
{
    return Entity::getBoolProperty(_owner, Key::PlayerCanMove)
        && Entity::getBoolProperty(_owner, Key::PlayerCanJump);
}

float ZibbetAIJumpBehaviorComponent::facingTo(float landingX) const
{
    const float dx = landingX - _startPoint.x;
    if (dx > StraightUp) {
        return 1.0f;
    }
    if (dx < -StraightUp) {
        return -1.0f;
    }
    // Straight up: face the middle of the screen.
    return landingX <= eng::Director::getInstance()->getVisibleSize().width / 2.0f ? 1.0f : -1.0f;
}

void ZibbetAIJumpBehaviorComponent::tickJump()
{
    eng::Node* own = node();
    // A landed rival passes this test: its time is already at the end, so the last branch below
    // pins it to the landing point again each frame and it follows that point when the world
    // scrolls. While canJump() is false no time is added, so a jump halts in mid-air and resumes
    // later.
    if (!own || _state == State::Idle || !canJump()) {
        return;
    }
    const float length = _jumpLength / FramesPerSecond;
    eng::Vec2 position {0.0f, calcJumpPositionForTime(_elapsed, _jumpSpeed, -_gravity, _startPoint).y};
    _elapsed += CoreTime::deltaTime;
    if (length - _elapsed > 0.0f) {
        position.x = _startPoint.x + (_landingPoint.x - _startPoint.x) * _elapsed / length;
    } else {
        _elapsed = length;
        position = _landingPoint;
        _state = State::Landed;
    }
    own->setPosition(position);
    const float speed = Entity::getFloatProperty(_owner, Key::JumpOffset) - _gravity * CoreTime::fpsFactor;
    Entity::setFloatProperty(_owner, Key::JumpOffset, speed);
    Entity::setBoolProperty(_owner, Key::PlayerIsFalling, speed < 0.0f);
    Entity::setIntegerProperty(
        _owner, Key::MovingDirection, static_cast<std::int32_t>(facingTo(_landingPoint.x)));
}

bool ZibbetAIJumpBehaviorComponent::scrollsItself() const
{
    return Entity::getComponent<ScrollableComponent>(_owner) == nullptr;
}

void ZibbetAIJumpBehaviorComponent::evaluateState()
{
    if (_state == State::Landed) {
        // The message takes the flag's old value, so the first report carries again = false. The
        // flag is set before sending because a receiver that starts a new jump during the call
        // makes evaluate() clear it; setting it afterwards would mark the next landing as a
        // repeat.
        MsgAILanded landed(_target, _landingPoint, _landingTold);
        _landingTold = true;
        sendMessage(_owner, landed);
    } else if (_state == State::Idle && scrollsItself()) {
        // With no jump left to it, a rival that the world carried below the screen has no way back.
        const eng::Node* own = node();
        if (own && own->getPosition().y < OffScreenBelow) {
            MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _owner);
            sendMessage(remove);
        }
    }
}

void ZibbetAIJumpBehaviorComponent::moveWithOffset(float offset)
{
    // Both points move by the same amount, so the rise and with it the solved frame count still
    // hold: 100 and 250 shifted by -20 become 80 and 230, still 150 apart.
    _startPoint.y += offset;
    _landingPoint.y += offset;
    // Only a jump places the rival: without one it would hang on the screen as the world moves on.
    if (_state == State::Idle && scrollsItself()) {
        if (eng::Node* own = node()) {
            own->setPosition(own->getPosition() + eng::Vec2 {0.0f, offset});
        }
    }
}

void ZibbetAIStateComponent::handleMessage(Message& message)
{
    if (message.id == Msg_AI_Landed) {
        // One sound a landing, however many frames the rival waits for its next jump.
        const auto* landed = message.as<MsgAILanded>();
        if (jumpSoundEnabled && landed && !landed->again) {
            playSoundFile(LandingSound);
        }
    } else if (message.id == Msg_Fall_To_Menu_Started) {
        const eng::Node* own = entityNode(_owner);
        if (own && own->getPosition().y <= OffScreenBelow) {
            MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _owner);
            sendMessage(remove);
        }
    }
}

void BasketballRunnerAIJumpBehaviorComponent::awake()
{
    // The runner stays a child of its platform and solves no jump here, so it is idle until a
    // message gives it one.
    placeOnParent(false);
}

void BasketballRunnerAIJumpBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_AI_Set_Platform) {
        if (const auto* platform = message.as<MsgWithEntity>()) {
            _previousTarget = _target;
            setTargetEntity(platform->entity, RunnerLandingHeight);
            evaluate();
        }
    } else if (message.id == Msg_AI_Set_Target) {
        if (const auto* point = message.as<MsgAIPoint>()) {
            // With no valid target evaluate() neither replaces the landing point nor recomputes
            // the speed, so the point must be written before the call and the jump uses the speed
            // already stored.
            setTargetEntity(EntityId::invalid(), RunnerLandingHeight);
            _landingPoint = point->point;
            evaluate();
        }
    } else if (message.id == Msg_AI_Jump_Next) {
        const eng::Node* own = node();
        EntityId nearest;
        if (Entity::isValid(_target)) {
            _previousTarget = _target;
        } else if (own && findNearestPlatformToLocation(own->getPosition(), nearest)) {
            _target = nearest;
            _previousTarget = nearest;
        } else {
            _target = EntityId::invalid();
        }
        evaluate();
    } else if (message.id == Msg_AI_Stop_Jumping) {
        _state = State::Idle;
    } else {
        ZibbetAIJumpBehaviorComponent::handleMessage(message);
    }
}

// With Globals::JumpOffset at 10, a landing under 10 points away gets 5, a rise over 100 points
// gets at least 7, and everything else, drops included, gets 4. The short distance is tested first
// and counts sideways travel too.
float BasketballRunnerAIJumpBehaviorComponent::jumpSpeedTo(eng::Vec2 landing) const
{
    const eng::Vec2 rise = landing - _startPoint;
    if (std::hypot(rise.x, rise.y) < ShortHop) {
        return ShortHopShare * Globals::JumpOffset;
    }
    if (rise.y > HighRise) {
        return std::max(FindInitialVelocityForFastestReachToDistance(rise.y, _gravity),
            HighLeapShare * Globals::JumpOffset);
    }
    return Globals::JumpOffset / LowHopDivisor;
}

void BasketballRunnerAIJumpBehaviorComponent::afterSolve()
{
    Entity::setIntegerProperty(
        _owner, Key::MovingDirection, static_cast<std::int32_t>(facingTo(_landingPoint.x)));
    _elapsed = 0.0f;
    _easedTime = 0.0f;
}

void BasketballRunnerAIJumpBehaviorComponent::tickJump()
{
    eng::Node* own = node();
    if (!own || _state != State::Jumping || !canJump()) {
        return;
    }
    const float length = _jumpLength / FramesPerSecond;
    _elapsed += RunnerClockRate * CoreTime::deltaTime;
    // The eased time drives both x and y, so easing changes the pace along the arc but not its
    // shape.
    _easedTime = length * runnerEasedFraction(_elapsed / length);
    const float secondsLeft = length - _elapsed;
    if (secondsLeft <= 0.0f) {
        land(secondsLeft);
    } else if (secondsLeft <= ClosingSeconds) {
        const eng::Vec2 at = own->getPosition();
        own->setPosition(at + (_landingPoint - at) * runnerClosingFraction(secondsLeft));
    } else {
        const float y = calcJumpPositionForTime(_easedTime, _jumpSpeed, -_gravity, _startPoint).y;
        own->setPosition({_startPoint.x + (_landingPoint.x - _startPoint.x) * _easedTime / length, y});
    }
    Entity::setBoolProperty(_owner, Key::PlayerIsFalling, false);
    Entity::setIntegerProperty(
        _owner, Key::MovingDirection, static_cast<std::int32_t>(facingTo(_landingPoint.x)));
}

void BasketballRunnerAIJumpBehaviorComponent::land(float secondsLeft)
{
    eng::Node* own = node();
    // Measured before the node is set on the landing point, since squash() needs the gap that was
    // left.
    const eng::Vec2 offset = _landingPoint - own->getPosition();
    const float distance = std::hypot(offset.x, offset.y);
    const float length = _jumpLength / FramesPerSecond;
    _elapsed = length;
    _easedTime = length;
    own->setPosition(_landingPoint);
    // evaluateState() reports nothing in this state, so the landing is not told until the squash
    // has set Landed.
    _state = State::Landing;
    // Without its platform the runner has nothing to land on: it stays landing and jumps no more.
    if (!Entity::isValid(_target)) {
        return;
    }
    if (eng::Node* platform = getEntityRootNode(_target) ? getEntityRootNode(_target) : entityNode(_target)) {
        eng::MoveBy* dip = eng::MoveBy::create(PlatformDipSeconds, PlatformDip);
        platform->runAction(
            eng::EaseElasticOut::create(eng::Sequence::create({dip, dip->reverse()}), PlatformDipPeriod));
    }
    squash(secondsLeft, distance);
    sendToSelf(_owner, Msg_AI_Jump_Down);
}

// The three moves add up to zero: for distance = 25 the root goes down 25, up 15 and up 10. Below
// 10 the middle step also goes down, as with 4: down 4, down 6, up 10. secondsLeft is zero or
// negative here, so the time by which the landing was overrun comes off the first two steps.
void BasketballRunnerAIJumpBehaviorComponent::squash(float secondsLeft, float distance)
{
    eng::Node* root = getEntityRootNode(_owner);
    if (!root) {
        // With no root there is no callback to end the landing, so it ends at once.
        _state = State::Landed;
        return;
    }
    // The callback looks the component up by id when the squash ends, so it does nothing if the
    // component has gone by then.
    const ComponentId id = getComponentId();
    root->runAction(eng::Sequence::create({
        eng::MoveBy::create(secondsLeft + CoreTime::averageDeltaTime, {0.0f, -distance}),
        eng::EaseSineOut::create(
            eng::MoveBy::create(secondsLeft + ReboundSeconds, {0.0f, distance - ReboundTail})),
        eng::EaseSineIn::create(eng::MoveBy::create(ReboundSeconds, {0.0f, ReboundTail})),
        eng::CallFunc::create([id] {
            if (auto* jump = ComponentAllocator<BasketballRunnerAIJumpBehaviorComponent>::get(id)) {
                jump->_state = State::Landed;
            }
        }),
    }));
}

} // namespace kz2
