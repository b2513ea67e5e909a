/*
 * Steers a copter's physics body towards a target given each frame, tilts it against its sideways
 * motion, and turns stomps, shots and touches into flung coins. updatePosition() does the flying:
 * it measures the step of a helper node, on which the tease actions run, then sets the body's
 * velocity and torque. handleMessage() sorts the hits; a stomp or shot flings three coins and then
 * calls enableCatchedMode(), which plays the burst clip whose end removes the copter. Caught is
 * final here: steering, messages and enableState() ignore such a copter. Flinging coins can
 * release the copter, so the stomp and shot handlers look it up again by id afterwards.
 */
#include "Components/MiniCopters/MiniCopter.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/MiniCopters/MiniCopterCollectibles.h"
#include "Components/MiniCopters/MiniCopterRoot.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/HeroShapes.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/PathActions.h"
#include "Factory/MiniCopterRecipes.h"
#include "Game/SoundComponents.h"
#include "Scene/Director.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float MostLean = 0.15708f; // radians: 9 degrees
constexpr float LevelEasing = 0.1f, LeanEasing = 0.2f;
constexpr float SteerRate = 30.0f; // of the gap to the target per second of body speed
// The torque that turns the body to its tilt, per radian of error and unit of inertia, tuned as three
// factors: the frame rate, a response rate and a share of it.
constexpr float TorqueFramesPerSecond = 60.0f, TorqueResponse = 30.0f, TorqueShare = 0.3f;
// 60 * 30 * 0.3 = 540. The torque is also multiplied by the inertia, so at a frame factor of 1 an
// error of 0.1 radian gives 54 radians per second squared whatever the body's mass.
constexpr float TorqueGain = TorqueFramesPerSecond * TorqueResponse * TorqueShare;
constexpr double TiltLookAheadRate = 60.0; // frames a second: the tilt aims one frame ahead
constexpr float HoverDistance = 1.0f; // points a frame below which the copter levels out
// MostLean is reached at 4.5 points a frame: 4.5 * 2 = 9 degrees. Faster sideways motion leans no
// further.
constexpr float LeanPerPoint = 2.0f; // degrees of lean per point moved sideways in a frame
constexpr int TouchCooldownTag = 2020;
constexpr float TouchCooldownSeconds = 0.5f;
constexpr eng::Vec2 TouchImpulse {0, 100};
constexpr float TouchSideForce = 500.0f;
constexpr float TouchDamping = 8.5f;
constexpr float CoinAngleJitter = 5.0f; // degrees either way
constexpr float SideCoinSpeed = 0.9f; // of the middle coin's
// The side force of the middle coin lies within this either way, and the outer coins' between these
// two, all times the burst's side spread and about its side base.
constexpr float MiddleCoinSide = 100.0f, OuterCoinSideLow = 200.0f, OuterCoinSideHigh = 300.0f;
// A stomp flings the coins up and towards the screen's middle; written for a copter on the right.
constexpr float StompAngle = 7.0f, StompSpread = 15.0f; // degrees from straight up, and between coins
constexpr float StompSpeed = 120.0f, StompSideBase = -40.0f, StompSideSpread = 0.2f, StompDamping = 5.5f;
// A shot flings them about the shot's line, wider and slower.
constexpr float ShotSpread = 50.0f; // degrees between coins
constexpr float ShotSpeed = 65.0f, ShotSideBase = 0.0f, ShotSideSpread = 1.0f, ShotDamping = 8.5f;
constexpr float CoinTangentDegrees = 90.0f; // the side force acts across the impulse
constexpr float AutoCollectDistance = 30.0f; // points above the hero
constexpr const char* IdleClip = "idle";
constexpr const char* BurstClip = "burst";
constexpr float ArmDelayBase = 0.2f, ArmDelaySpread = 0.2f; // seconds

// Positive angles turn counter-clockwise with y up: {0, 1} turned by 90 degrees becomes {-1, 0}.
eng::Vec2 rotatedDegrees(eng::Vec2 v, float degrees)
{
    const float a = degrees * DegreesToRadians;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// Flinging a coin adds it to the scene at once, and applying the scene's queues there may release
// the copter that drops it: nothing here reaches back into the copter.
EntityId flingCoin(eng::Vec2 at, eng::Vec2 impulse, float sideForce, float damping)
{
    const EntityId coin = createSceneCoinCollectible(damping);
    // The coin's awake() applies the impulse and measures the tangent's length, so both must be
    // set before the messages below bring the coin into the scene. For an impulse of {0, 100} and
    // a side force of 200 the tangent is {-200, 0}: a positive force pushes an upward coin to the
    // left.
    if (auto* star = Entity::getComponent<MiniCopterStarCollectibleComponent>(coin)) {
        star->setImpulseVector(impulse);
        star->setTangentVector(rotatedDegrees(impulse, CoinTangentDegrees).normalized() * sideForce);
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, coin);
    sendMessage(add);
    Message evaluate(Msg_Evaluate_Active_Entities);
    sendMessage(evaluate);
    if (eng::Node* node = entityNode(coin)) {
        node->setPosition(at);
    }
    return coin;
}

bool isStatic(const b2Body* body)
{
    return body->GetType() == b2_staticBody;
}

// Gives a coin that is already flying a component that collects it once it is near the hero's
// height. The delay falls between 0.2 and 0.4 seconds and is drawn for each coin, so the coins of
// one stomp arm at different moments. awake() reads armDelay, so the fields are filled in first.
void armAutoCollect(EntityId coin)
{
    auto* collector = createComponent<MiniCopterStarAutoCollectComponent>(coin);
    collector->collectDistance = AutoCollectDistance;
    collector->armDelay = ArmDelayBase + ArmDelaySpread * eng::randomReal(0.0f, 1.0f);
    // The coin is in the scene already: its waking has passed.
    collector->awake();
}

} // namespace

void MiniCopterComponent::awake()
{
    selfId = _owner;
    rootNode = entityNode(_owner);
    teaseNode = eng::Node::create();
    if (Scene* scene = Globals::getActiveScene(); scene && scene->getSceneNode()) {
        scene->getSceneNode()->addChild(teaseNode.get());
    }
    // setInitialPosition() may have run before this and left its point in lastTarget; the helper
    // node starts there, so the first measured step is not a jump from the origin.
    teaseNode->setPosition(lastTarget);
    timeline = rootNode ? dynamic_cast<eng::Timeline*>(rootNode->getActionByTag(timelineActionTag)) : nullptr;
    if (timeline) {
        timeline->play(IdleClip, true);
    }
}

// Leaving the formation comes first, while the ids are still in place. After a catch that call
// does nothing, because enableCatchedMode() has already left.
void MiniCopterComponent::destruct()
{
    leaveRoot();
    if (teaseNode) {
        teaseNode->stopAllActions();
        // The scene's node holds it too: it would stay there for the scene's life.
        teaseNode->removeFromParent();
    }
    timeline = nullptr;
    rootNode = nullptr;
    teaseNode = nullptr;
}

void MiniCopterComponent::leaveRoot()
{
    if (!rootId.isSet()) {
        return;
    }
    const EntityId root = rootId;
    // Cleared before the formation is told, so a nested or later call returns at the test above
    // and the copter is taken out once.
    rootId = EntityId::invalid();
    if (auto* formation = Entity::getComponent<MiniCopterRootComponent>(root)) {
        formation->removeCopter(selfId.isSet() ? selfId : _owner);
    }
}

eng::Vec2 MiniCopterComponent::position() const
{
    const eng::Node* node = entityNode(_owner);
    return node ? node->getPosition() : eng::Vec2 {};
}

// Changes state and runs the entry work of the new one. Asking for the current state does nothing;
// as a new copter starts in Gone, asking it for Gone sends no removal. The tease callbacks,
// scheduleNewTease() and enableCatchedMode() write the state directly and so skip the entry work
// here.
void MiniCopterComponent::enableState(MiniCopterState next)
{
    if (next == state || state == MiniCopterState::Caught) {
        return;
    }
    const MiniCopterState previous = state;
    state = next;
    switch (next) {
    case MiniCopterState::Gone: {
        MsgWithEntity removal(Msg_Remove_Entity_From_Scene, selfId.isSet() ? selfId : _owner);
        sendMessage(removal);
        break;
    }
    case MiniCopterState::Escaping:
        if (teaseNode) {
            teaseNode->stopAllActionsByTag(teaseActionTag);
        }
        if (previous == MiniCopterState::TeaseTurn && body) {
            // Escaping cuts a turn short. Taking over the body's real angle lets the lean ease on
            // from where the body is, and dropping the spin keeps the turn from carrying on.
            tiltAngle = body->GetAngle();
            if (!isStatic(body)) {
                body->SetAngularVelocity(0.0f);
            }
        }
        break;
    case MiniCopterState::TeaseTurn:
        // Keeps the size and sets the sign from the helper node's last vertical step: an upward
        // step gives a loop to the right, a level or downward one a loop to the left.
        loopDirection = teaseNodeStep.y > 0 ? std::abs(loopDirection) : -std::abs(loopDirection);
        break;
    default:
        break;
    }
}

// Looks the node up through the owner instead of using rootNode, so it also works before awake().
// Both remembered points get the same value, which makes the first step start from zero.
void MiniCopterComponent::setInitialPosition(eng::Vec2 point)
{
    lastTeaseNodePosition = lastTarget = point;
    if (eng::Node* node = entityNode(_owner)) {
        node->setPosition(point);
    }
}

// Called once a frame with the new target. The helper node's place is read before it is moved to
// the target, so the measured step includes what a tease action added since the last call and
// trails the target by one call. The order of the assignments below matters for that reason.
void MiniCopterComponent::updatePosition(eng::Vec2 target)
{
    if (state == MiniCopterState::Caught || !teaseNode) {
        return;
    }
    const float moved = target.distance(lastTarget);
    const eng::Vec2 held = teaseNode->getPosition();
    const float dx = held.x - lastTeaseNodePosition.x;
    // teaseNodeStep still holds the step of the previous call here. A copter that barely moves,
    // and moves less than it did before, eases back to level; otherwise it leans by its sideways
    // step.
    if (moved < HoverDistance && moved < teaseNodeStep.length()) {
        tiltAngle += (0.0f - tiltAngle) * (CoreTime::averageFpsFactor * LevelEasing);
    } else {
        const float lean = std::clamp(LeanPerPoint * dx * DegreesToRadians, -MostLean, MostLean);
        // The sign is turned round: a step of 2 points to the right aims at -4 degrees, a
        // clockwise lean. Each call closes a fifth of the gap at a frame factor of 1.
        tiltAngle += (-lean - tiltAngle) * (CoreTime::averageFpsFactor * LeanEasing);
    }
    teaseNodeStep = held - lastTeaseNodePosition;
    lastTeaseNodePosition = held;
    lastTarget = target;
    teaseNode->setPosition(target);
    if (!body) {
        return;
    }
    if (!isStatic(body)) {
        const b2Vec2 at = body->GetPosition();
        // The body's position is in metres and the target in points, so the position is converted
        // first. The gap in points times the factor is then used directly as body speed: at 1/60
        // second a gap of 10 points gives 10 * 0.5 = 5. The speed shrinks with the gap, so the
        // copter slows as it arrives.
        const eng::Vec2 gap = target - eng::Vec2 {at.x * PointsPerMetre, at.y * PointsPerMetre};
        const eng::Vec2 velocity = gap * (CoreTime::averageDeltaTime * SteerRate);
        body->SetLinearVelocity({velocity.x, velocity.y});
        if (velocity.x != 0.0f || velocity.y != 0.0f) {
            body->SetAwake(true);
        }
    }
    // Subtracting the turn expected in the next frame damps the swing. With a tilt of 0.1, a body
    // angle of 0 and a spin of 3 radians a second, the error is 0.1 - 0.05 = 0.05.
    double error = static_cast<double>(tiltAngle)
        - (body->GetAngle() + body->GetAngularVelocity() / TiltLookAheadRate);
    // Brings the error into -Pi to Pi so that the body turns the short way: 3.5 becomes about
    // -2.78.
    while (error > Pi) {
        error -= 2 * Pi;
    }
    while (error < -Pi) {
        error += 2 * Pi;
    }
    if (body->GetType() == b2_dynamicBody) {
        body->ApplyTorque(
            CoreTime::averageFpsFactor * static_cast<float>(error) * TorqueGain * body->GetInertia(), true);
    }
}

// Jumps to a point without steering: helper node, entity node and body all move at once, the body
// is set level and its speed dropped. Needs the helper node, so it does nothing before awake().
void MiniCopterComponent::updatePositionDirect(eng::Vec2 point)
{
    if (!teaseNode) {
        return;
    }
    teaseNode->setPosition(point);
    lastTeaseNodePosition = lastTarget = teaseNode->getPosition();
    if (eng::Node* node = entityNode(_owner)) {
        node->setPosition(lastTarget);
    }
    if (body) {
        body->SetTransform({lastTarget.x / PointsPerMetre, lastTarget.y / PointsPerMetre}, 0.0f);
        if (!isStatic(body)) {
            body->SetLinearVelocity(b2Vec2_zero);
        }
    }
}

void MiniCopterComponent::handleMessage(Message& message)
{
    if (state == MiniCopterState::Caught) {
        return;
    }
    if (message.id == Msg_Stomped) {
        stomped();
        return;
    }
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (collision == nullptr) {
        return;
    }
    switch (Entity::getIntegerProperty(collision->other, Key::Class)) {
    case EntityClass::Player:
        // Just the hero's body shape counts as a touch; contacts with the hero's other shapes drop
        // nothing.
        if (!touchCooldown && collision->otherShape == heroShapes::PlayerBody) {
            touchedByHero();
        }
        break;
    case EntityClass::Projectile:
        shot(collision->other);
        break;
    default:
        break;
    }
}

void MiniCopterComponent::stomped()
{
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    // The coins fly up and towards the screen's middle.
    const bool left = position().x < width / 2;
    // Taken before the coins fly, because afterwards this object may be gone. From the first coin
    // on, only locals and static names are used, and the copter is caught only if the id still
    // finds it.
    const ComponentId self = getComponentId();
    // On the right half the angle is +7 degrees, which tips the fan to the left, towards the
    // middle; on the left half it is mirrored.
    const float side = left ? -1.0f : 1.0f;
    const std::vector<EntityId> coins = generateCollectibles(
        StompAngle * side, StompSpread, StompSpeed, StompSideBase * side, StompDamping, StompSideSpread);
    std::for_each(coins.begin(), coins.end(), armAutoCollect);
    playSoundFile(DeathSound);
    if (auto* live = ComponentAllocator<MiniCopterComponent>::get(self)) {
        live->enableCatchedMode();
    }
}

void MiniCopterComponent::touchedByHero()
{
    // The cooldown is set and its timer started before the coin flies, since nothing may reach
    // into the copter after that. Further contacts are ignored until the timer's callback clears
    // the flag.
    touchCooldown = true;
    if (rootNode) {
        rootNode->stopAllActionsByTag(TouchCooldownTag);
        eng::Action* cooldown = eng::Sequence::create({eng::DelayTime::create(TouchCooldownSeconds),
            eng::CallFunc::create(componentCallback(*this, &MiniCopterComponent::endTouchCooldown))});
        cooldown->setTag(TouchCooldownTag);
        rootNode->runAction(cooldown);
    }
    flingCoin(position(), TouchImpulse, eng::randomReal(-TouchSideForce, TouchSideForce), TouchDamping);
    playSoundFile(TouchSound);
}

void MiniCopterComponent::shot(EntityId projectile)
{
    constexpr float MostShotAngle = 5.0f; // degrees either side of straight up
    playSoundFile(DeathSound);
    const Transform* hero = Entity::getTransform(Globals::getPlayerEntityId());
    const eng::Vec2 from = hero && hero->getNode() ? hero->getNode()->getPosition() : eng::Vec2 {};
    const eng::Vec2 d = position() - from;
    const float angle = std::clamp(std::atan2(d.y, d.x) / DegreesToRadians, -MostShotAngle, MostShotAngle);
    const ComponentId self = getComponentId();
    // Unlike a stomp's coins, these get no auto-collect component, so the returned ids are
    // dropped.
    generateCollectibles(angle, ShotSpread, ShotSpeed, ShotSideBase, ShotDamping, ShotSideSpread);
    if (auto* live = ComponentAllocator<MiniCopterComponent>::get(self)) {
        live->enableCatchedMode();
    }
    MsgWithEntity removal(Msg_Remove_Entity_From_Scene, projectile);
    sendMessage(removal);
}

EntityId MiniCopterComponent::generateCollectible(eng::Vec2 impulse, float sideForce, float damping)
{
    return flingCoin(position(), impulse, sideForce, damping);
}

std::vector<EntityId> MiniCopterComponent::generateCollectibles(
    float angle, float spread, float speed, float sideBase, float damping, float sideSpread)
{
    // Read once, before the first coin can release the copter. The lambda copies its two values
    // and holds no pointer to the copter either.
    const eng::Vec2 at = position();
    const auto side = [sideBase, sideSpread](float from, float to) {
        return eng::randomReal(sideBase + from * sideSpread, sideBase + to * sideSpread);
    };
    std::vector<EntityId> coins;
    eng::Vec2 v = rotatedDegrees({0, 1}, angle);
    coins.push_back(flingCoin(at, v * speed, side(-MiddleCoinSide, MiddleCoinSide), damping));
    // Each turn is made from the previous direction. With angle 7 and spread 15, leaving out the
    // jitter, the coins go at 7, then 7 + 7.5 = 14.5, then 14.5 - 15 = -0.5 degrees. The last coin
    // carries the jitter of both turns.
    v = rotatedDegrees(v, spread / 2 + eng::randomReal(-CoinAngleJitter, CoinAngleJitter));
    coins.push_back(
        flingCoin(at, v * (speed * SideCoinSpeed), side(OuterCoinSideLow, OuterCoinSideHigh), damping));
    v = rotatedDegrees(v, eng::randomReal(-CoinAngleJitter, CoinAngleJitter) - spread);
    coins.push_back(
        flingCoin(at, v * (speed * SideCoinSpeed), side(-OuterCoinSideHigh, -OuterCoinSideLow), damping));
    // Coins at equal height keep the order in which they were flung, since the sort is stable.
    std::stable_sort(coins.begin(), coins.end(), [](EntityId a, EntityId b) {
        const eng::Node* na = entityNode(a);
        const eng::Node* nb = entityNode(b);
        return na && nb && na->getPosition().y < nb->getPosition().y;
    });
    return coins;
}

void MiniCopterComponent::enableCatchedMode()
{
    leaveRoot();
    if (auto* loop = Entity::getComponent<AudioLoopComponent>(_owner)) {
        loop->stopPlaying();
    }
    // Ends a running tease before the state is set; otherwise its final callback would later put
    // Teasing over Caught.
    if (teaseNode) {
        teaseNode->stopAllActions();
    }
    if (timeline) {
        timeline->pause();
        timeline->setAnimationEndCallFunc(
            BurstClip, componentCallback(*this, &MiniCopterComponent::removeSelf));
        if (!timeline->play(BurstClip, false)) {
            // Nothing would ever end it: the copter would hang where it was caught.
            removeSelf();
        }
    }
    if (body) {
        if (!isStatic(body)) {
            body->SetLinearVelocity(b2Vec2_zero);
        }
        // Without gravity and speed the body stays where it was hit while the burst clip plays.
        body->SetGravityScale(0.0f);
    }
    state = MiniCopterState::Caught;
}

void MiniCopterComponent::removeSelf()
{
    MsgWithEntity removal(Msg_Remove_Entity_From_Scene, _owner);
    sendMessage(removal);
}

// Runs one closed loop on the helper node. To the right it goes down 70 points bowed out to the
// right, then back up bowed to the left at half the speed; `s` mirrors both arcs. The ends {0,
// -70} and {0, 70} cancel, so the loop leaves no offset. The last argument of each arc is its
// start relative to the rest point.
void MiniCopterComponent::startTeaseLoop(bool right)
{
    constexpr float OutSpeed = 80.0f, BackSpeed = 40.0f; // points a second
    constexpr float Drop = 70.0f, Reach = 40.0f; // points
    if (!teaseNode) {
        return;
    }
    const float s = right ? 1.0f : -1.0f;
    auto* out = BezierByUniform::create(OutSpeed, {{0, -Drop}, {Reach * s, 0}, {Reach * s, -Drop}}, {0, 0});
    auto* back
        = BezierByUniform::create(BackSpeed, {{0, Drop}, {-Reach * s, 0}, {-Reach * s, Drop}}, {0, -Drop});
    eng::Action* loop = eng::Sequence::create({eng::EaseSineIn::create(out), eng::EaseBackOut::create(back),
        eng::CallFunc::create(componentCallback(*this, &MiniCopterComponent::finishTease))});
    loop->setTag(teaseActionTag);
    teaseNode->runAction(loop);
}

void MiniCopterComponent::finishTease()
{
    state = MiniCopterState::Teasing;
    // Flipping the sign makes the next scheduleNewTease() loop to the other side.
    loopDirection = -loopDirection;
}

void MiniCopterComponent::scheduleNewTease()
{
    state = MiniCopterState::TeaseTurn;
    startTeaseLoop(loopDirection > 0);
}

void MiniCopterComponent::startTeaseInfinityUp()
{
    constexpr float Seconds = 2.4f, Rise = 50.0f, ArcSpeed = 120.0f; // s, points, points a second
    // A figure of eight at the top of the rise: each arc's end and control points from where it
    // starts, and where it starts from the rest point (points).
    constexpr eng::BezierConfig FirstArc {{40, 5}, {0, -7.5f}, {40, 12.5f}};
    constexpr eng::BezierConfig CrossingArc {{-80, 0}, {0, -5}, {-80, 5}};
    constexpr eng::BezierConfig LastArc {{40, -5}, {0, -5}, {40, -10}};
    constexpr eng::Vec2 CrossingFrom {40, -45}, LastFrom {-40, -45};
    if (!teaseNode) {
        return;
    }
    // The offsets from the rest point run {0, 0}, {0, -50}, {40, -45}, {-40, -45}, {0, -50}, {0,
    // 0}. Each part's last argument must equal the sum of the moves before it, so changing one arc
    // means changing the starts that follow. The end callback sets Teasing but leaves
    // loopDirection alone.
    eng::Action* tease = eng::Sequence::create({
        eng::EaseBackIn::create(MoveByCustom::create(Seconds, {0, -Rise}, {0, 0})),
        BezierByUniform::create(ArcSpeed, FirstArc, {0, -Rise}),
        BezierByUniform::create(ArcSpeed, CrossingArc, CrossingFrom),
        BezierByUniform::create(ArcSpeed, LastArc, LastFrom),
        eng::EaseBackOut::create(MoveByCustom::create(Seconds, {0, Rise}, {0, -Rise})),
        eng::CallFunc::create(componentCallback(*this, &MiniCopterComponent::setTeasing)),
    });
    tease->setTag(teaseActionTag);
    teaseNode->runAction(tease);
}

// A point on a figure of eight, with x within 1 and y within 0.5 either way. Angles 0 and Pi both
// give the crossing at the origin; Pi / 4 gives about {0.71, 0.5}.
eng::Vec2 MiniCopterComponent::generateCurvePoint(float angle)
{
    return {std::sin(angle), std::cos(angle) * std::sin(angle)};
}

} // namespace kz2
