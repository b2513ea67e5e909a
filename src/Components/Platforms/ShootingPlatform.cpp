/*
 * Runs a turret that looks for destroyable platforms, turns an arm and a head toward one and
 * shoots. evaluate() acts in the Ready state and picks the target; callbacks then carry the work
 * through an optional head turn, the joint swing of handle and head, the nozzle frames and the
 * launch, until the reload delay makes the turret ready again. The target is passed on as an
 * entity id and checked at both aiming steps, since it may leave the scene between them.
 */
#include "Components/Platforms/ShootingPlatform.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityBroadcast.h"
#include "Core/Globals.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/MechRecipes.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace kz2 {
namespace {

using Self = ShootingPlatformBehaviorComponent;

constexpr const char* HandleNode = "handle";
constexpr const char* HeadNode = "head";
constexpr const char* HeadTipNode = "headTip";
constexpr const char* SwitchOnClip = "on";
constexpr const char* RetryKey = "schedule aim";
constexpr const char* NozzleFrameFormat = "shooting-platform/nozzle/NOZZLE-{}.png";
constexpr const char* ShotSounds[] = {"audio-ogg/space-projectile1.ogg", "audio-ogg/space-projectile2.ogg"};
// Node rotations are clockwise degrees; the arithmetic is in counter-clockwise radians.
constexpr float RadiansToRotation = -57.29578f;
// For turns that are already clockwise, as in launchProjectile(), where the sign must not flip.
constexpr float RadiansToDegrees = 57.29578f;
constexpr float QuarterPi = std::numbers::pi_v<float> / 4.0f;
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int FirstNozzleFrames = 1; // frames 1-3 before the launch, 4-6 after
constexpr int SecondNozzleFrames = 4;
constexpr int NozzleFramesEach = 3;

eng::Vec2 anchorInWorld(const eng::Node* node)
{
    return node ? node->convertToWorldSpaceAR({}) : eng::Vec2 {};
}

eng::Vec2 positionOf(EntityId entity)
{
    const eng::Node* node = entityNode(entity);
    return node ? node->getPosition() : eng::Vec2 {};
}

// Its own generator: the turret's picks leave the seeded game draws alone.
std::mt19937& pickEngine()
{
    static std::mt19937 engine {std::random_device {}()};
    return engine;
}

// Rounding can carry the dot or cross product of unit vectors slightly past 1, and acos or asin
// would then return NaN.
float clampedUnit(float value)
{
    return std::clamp(value, -1.0f, 1.0f);
}

// The nozzle's frames from `first`, or a pause as long when the theme lacks them.
eng::FiniteTimeAction* nozzleFrames(int first)
{
    std::vector<eng::SpriteFrame*> frames;
    for (int i = first; i < first + NozzleFramesEach; ++i) {
        // A frame that the theme lacks is skipped, which shortens the animation by its time.
        if (eng::SpriteFrame* frame
            = resourceHelper::getSpriteFrameForTheme(fmt::format(NozzleFrameFormat, i).c_str())) {
            frames.push_back(frame);
        }
    }
    if (frames.empty()) {
        return eng::DelayTime::create(Self::NozzleFrameSeconds * NozzleFramesEach);
    }
    return eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, Self::NozzleFrameSeconds));
}

} // namespace

namespace turret {

// Snaps the arm to one of four diagonals, 45 or 135 degrees to either side of straight up,
// counter-clockwise positive. A target at (100, 200) gives -45 degrees and one at (-100, -50)
// gives 135. A zero offset counts as right and up.
float armAngle(eng::Vec2 toTarget)
{
    const float side = toTarget.x >= 0.0f ? -1.0f : 1.0f;
    const float height = toTarget.y >= 0.0f ? 1.0f : 3.0f;
    return side * height * QuarterPi;
}

// The signed lean, from -90 to 90 degrees, positive counter-clockwise; turnBetween() is the one
// that covers the full circle.
float tiltBetween(eng::Vec2 from, eng::Vec2 to)
{
    return std::asin(clampedUnit(from.normalized().cross(to.normalized())));
}

// The arccosine gives the size of the angle and the sign of the cross product its side. Negative
// angles move up by a full turn: from (0, 1) to (1, 0) the cross product is -1, so -90 degrees
// becomes 270.
float turnBetween(eng::Vec2 from, eng::Vec2 to)
{
    const eng::Vec2 a = from.normalized();
    const eng::Vec2 t = to.normalized();
    float theta = std::acos(clampedUnit(a.dot(t)));
    if (a.cross(t) < 0.0f) {
        theta = -theta;
    }
    return theta < 0.0f ? theta + TwoPi : theta;
}

} // namespace turret

void Self::awake()
{
    _timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    eng::Node* root = getEntityRootNode(_owner);
    _handleNode = findFirstNodeWithName(HandleNode, root);
    _headNode = findFirstNodeWithName(HeadNode, root);
    _headTipNode = findFirstNodeWithName(HeadTipNode, root);
    if (!root) {
        return;
    }
    auto ready = eng::CallFunc::create(componentCallback(*this, &Self::becomeReady));
    // Without its timeline the turret skips the switch-on and starts looking at once.
    if (!_timeline) {
        root->runAction(ready);
        return;
    }
    root->runAction(_timeline.get());
    root->runAction(eng::Sequence::create({TimelineAction::create(_timeline.get(), SwitchOnClip), ready}));
}

void Self::destruct()
{
    _timeline = nullptr;
    _handleNode = nullptr;
    _headNode = nullptr;
    _headTipNode = nullptr;
}

void Self::evaluate()
{
    // A scene without the turret's three nodes gives a platform that never shoots.
    if (_state != Ready || !_handleNode || !_headNode || !_headTipNode) {
        return;
    }
    std::vector<EntityId> targets;
    if (const Scene* scene = Globals::getActiveScene()) {
        for (EntityId entity : scene->getActiveEntities()) {
            if (Entity::getBoolProperty(entity, Key::IsShootDestroyablePlatform)) {
                targets.push_back(entity);
            }
        }
    }
    if (targets.empty()) {
        _state = Waiting;
        // With zero repeats this fires once, after RetrySeconds. The Waiting state keeps
        // evaluate() from scanning and scheduling again in the meantime.
        _handleNode->schedule([ready = componentCallback(*this, &Self::becomeReady)](float) { ready(); },
            RetryKey, RetrySeconds, 0, RetrySeconds);
        return;
    }
    // The distribution includes both ends, hence size - 1, which would wrap around if an empty
    // list got this far.
    std::uniform_int_distribution<std::size_t> pick(0, targets.size() - 1);
    _target = targets[pick(pickEngine())];
    beginAimToTargetSequence(_target);
    _state = Aiming;
}

// Chooses between one move and two: a handle that already leans into the target's quadrant goes
// straight to the joint swing, otherwise the head turns first. The remainder by 360 makes a
// rotation of 405 count as 45, the value for a target up and to the right.
void Self::beginAimToTargetSequence(EntityId target)
{
    const float quadrant
        = turret::armAngle(positionOf(target) - anchorInWorld(_handleNode.get())) * RadiansToRotation;
    const float lean = _handleNode ? std::fmod(_handleNode->getRotation(), 360.0f) : 0.0f;
    if (std::abs(lean - quadrant) <= QuadrantTolerance) {
        moveHandleAndHeadToTarget(target);
    } else {
        aimHeadToTarget(target);
    }
}

void Self::aimHeadToTarget(EntityId target)
{
    if (!Entity::isValid(target) || !_handleNode || !_headNode) {
        _state = Ready;
        return;
    }
    const eng::Vec2 origin = _handleNode->convertToWorldSpace({});
    const eng::Vec2 pivot = anchorInWorld(_headNode.get());
    // The head's rotation is counted from the line of the arm, so theta runs from that line to the
    // target.
    const float theta = turret::turnBetween(pivot - origin, positionOf(target) - pivot);
    // The component may go during the turn, so the callback looks it up again by id and does
    // nothing if it is not found.
    auto swing = [id = getComponentId(), target] {
        if (auto* live = ComponentAllocator<Self>::get(id)) {
            live->moveHandleAndHeadToTarget(target);
        }
    };
    _headNode->runAction(eng::Sequence::create(
        {eng::RotateTo::create(TurnSeconds, theta * RadiansToRotation), eng::CallFunc::create(swing)}));
}

void Self::moveHandleAndHeadToTarget(EntityId target)
{
    // The target can vanish during the head turn that may come before this call; Ready then lets
    // evaluate() pick another.
    if (!Entity::isValid(target) || !_handleNode || !_headNode) {
        _state = Ready;
        return;
    }
    const eng::Vec2 pivot = anchorInWorld(_handleNode.get());
    const eng::Vec2 head = anchorInWorld(_headNode.get());
    const eng::Vec2 aim = positionOf(target);
    const float alpha = turret::armAngle(aim - pivot);
    const float length = head.distance(pivot);
    // Where the head will be once the handle has swung, not where it is now: straight up, turned
    // by alpha. For -45 degrees and a length of 100 that is about (71, 71).
    const eng::Vec2 arm {-length * std::sin(alpha), length * std::cos(alpha)};
    // The tilt is taken from that future place. With the pivot at the origin and the target at
    // (71, 271) the way left is straight up, so beta is 45 degrees and the head's rotation of -45
    // undoes the handle's 45.
    const float beta = turret::tiltBetween(arm, aim - (pivot + arm));
    // Both turns start together and take the same time, so the shot can hang on the head's
    // sequence alone.
    _handleNode->runAction(eng::RotateTo::create(TurnSeconds, alpha * RadiansToRotation));
    _headNode->runAction(eng::Sequence::create({eng::RotateTo::create(TurnSeconds, beta * RadiansToRotation),
        eng::CallFunc::create(componentCallback(*this, &Self::fireWeapon))}));
}

void Self::fireWeapon()
{
    if (!_headNode) {
        return;
    }
    _headNode->runAction(eng::Sequence::create({nozzleFrames(FirstNozzleFrames),
        eng::CallFunc::create(componentCallback(*this, &Self::launchProjectile)),
        nozzleFrames(SecondNozzleFrames)}));
    // Keeps evaluate() out until the reload that launchProjectile() starts has run down.
    _state = Firing;
}

void Self::launchProjectile()
{
    if (!_headNode || !_headTipNode) {
        return;
    }
    // The shot follows where the head really points, from its anchor to the tip, and not the
    // target's present place, so a target that has moved can be missed.
    const eng::Vec2 pivot = anchorInWorld(_headNode.get());
    const eng::Vec2 direction = (anchorInWorld(_headTipNode.get()) - pivot).normalized();
    const EntityId shot = createShootingPlatformProjectile();
    if (eng::Node* node = entityNode(shot)) {
        float turn = std::acos(clampedUnit(direction.y)); // from straight up, where the art points
        // The arccosine does not tell left from right: a direction of (1, 0) gives 90 degrees
        // clockwise and (-1, 0) needs the minus for -90.
        if (direction.x < 0.0f) {
            turn = -turn;
        }
        node->setRotation(turn * RadiansToDegrees);
        node->setPosition(pivot + direction * MuzzleDistance);
    }
    if (auto* flight = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(shot)) {
        flight->setTrajectory(direction * ShotSpeed);
    }
    playSoundFile(ShotSounds[eng::randomInt(0, 1)]);
    // The broadcast may move or release this component: only its id is kept across it.
    const ComponentId self = getComponentId();
    broadcastEntityMessage(Msg_Add_Entity_To_Scene, shot);
    if (auto* live = ComponentAllocator<Self>::get(self); live && live->_headNode) {
        // The reload counts from the launch, while the last nozzle frames are still to play.
        live->_headNode->runAction(eng::Sequence::create({eng::DelayTime::create(ReloadSeconds),
            eng::CallFunc::create(componentCallback(*live, &Self::becomeReady))}));
    }
}

} // namespace kz2
