/*
 * Walks monsters sideways between two bounds while they bob on a sine, either from a random phase
 * or in step with timeline clips. Each performBehavior call skips a hidden walker or one without a
 * node, lets walk work out the new x, adds the change in wobble to y and writes the node once.
 * Positions are halved on reading and doubled on writing, because speeds, bounds and amplitudes
 * are in half-scale points. The node is fetched in awake and given up in destruct, and a death
 * message only sets a flag that later frames act on.
 */
#include "Components/Monsters/Walkers.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Math/Geometry.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Utils/SceneQueries.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr float HalfScale = 0.5f; // half-scale points per point
constexpr float FullScale = 2.0f; // points per half-scale point
constexpr float DeathDecay = 0.15f; // share of the speed lost each frame after the monster died
constexpr float WobbleAmplitude = 10.0f; // half-scale points
constexpr float FullTurn = 360.0f; // degrees
constexpr int LastStartAngle = 360; // degrees: the wobble's random start phase is drawn up to it
constexpr float OffScreenEntry = 100.0f; // points beyond a screen edge where a game-over walker starts
constexpr int SideDraws = 100; // a draw from [0, 100]: below half enters from the left
constexpr int LeftSideBelow = 50;

float visibleWidth()
{
    return eng::Director::getInstance()->getVisibleSize().width;
}

} // namespace

// The overshoot is folded back: with right at 320, x = 323 and speed 2 become 317 and -2. With
// onlyAhead, a walker outside a limit but already heading inwards is left alone, so it can enter
// from off screen. Without it, being at or past the limit turns the walker whichever way it goes.
WalkStep reflectWalk(float x, float speed, float left, float right, bool onlyAhead)
{
    if (x >= right && (!onlyAhead || speed > 0)) {
        return {right - (x - right), -speed};
    }
    if (x <= left && (!onlyAhead || speed < 0)) {
        return {left + (left - x), -speed};
    }
    return {x, speed};
}

// At time speed 1, factor 1 and one wobble, a single 60-frame clip gives 360 / 60 = 6 degrees a
// frame, and two clips give 3. The guard keeps both divisors from being zero.
float syncedWobbleSpeed(
    float timeSpeed, float speedFactor, int clipCount, int wobblesPerClip, int clipFrames, float fallback)
{
    if (clipCount <= 0 || clipFrames == 0) {
        return fallback;
    }
    return timeSpeed * speedFactor / static_cast<float>(clipCount) * static_cast<float>(wobblesPerClip)
        * FullTurn / static_cast<float>(clipFrames);
}

LeftRightWalkMotionBehaviorComponent::LeftRightWalkMotionBehaviorComponent()
    : rightBound(visibleWidth() * HalfScale)
{
}

void LeftRightWalkMotionBehaviorComponent::setRightSideOffset(float offset)
{
    // Measured from the screen edge afresh, so a second call replaces the earlier offset instead
    // of adding to it.
    rightBound = visibleWidth() * HalfScale - offset;
}

void LeftRightWalkMotionBehaviorComponent::alignFacingDirectionToStartPosition()
{
    const eng::Node* walker = node ? node.get() : nullptr;
    if (walker) {
        // Heads for the middle of the screen: the left half gives a positive speed, the rest a
        // negative one. Taking the absolute value first makes the result independent of the
        // previous direction. Only the speed changes here, so callers turn the art afterwards.
        speed = walker->getPosition().x < visibleWidth() * HalfScale ? std::abs(speed) : -std::abs(speed);
    }
}

void LeftRightWalkMotionBehaviorComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Entity_Shown:
        _active = true;
        break;
    case Msg_Entity_Hidden:
        _active = false;
        break;
    case Msg_Zero_Health:
        // A parent's death reaches its children too; only the walker's own monster slows it.
        if (const auto* dead = message.as<MsgWithEntity>(); dead && dead->entity == _owner) {
            isSlowingDown = true;
        }
        break;
    default:
        break;
    }
}

// Uses node unchecked, so callers must test it first. The node isn't moved here; the caller adds
// its wobble to the returned y before writing.
eng::Vec2 LeftRightWalkMotionBehaviorComponent::walk(float margin, bool onlyAhead)
{
    if (isSlowingDown) {
        // Applied per call without fpsFactor: a speed of 2 goes to 1.7, then 1.445.
        speed -= speed * DeathDecay;
    }
    const eng::Vec2 position = node->getPosition();
    const WalkStep step = reflectWalk(position.x * HalfScale + speed * CoreTime::fpsFactor, speed,
        leftBound + margin, rightBound - margin, onlyAhead);
    speed = step.speed;
    faceWalkingDirection();
    return {step.x, position.y * HalfScale};
}

void LeftRightWalkMotionBehaviorComponent::faceWalkingDirection()
{
    if (node) {
        // The scale is 1 when the walk matches the art: a speed of -2 with left-facing art (-1)
        // gives +2, so the art stays as drawn.
        node->setScaleX(speed * artFacing > 0 ? 1.0f : -1.0f);
    }
}

void LeftRightWalkMotionBehaviorComponent::retainNode()
{
    node = entityNode(_owner);
}

void LeftRightWalkMotionBehaviorComponent::releaseNode()
{
    if (node) {
        node->setScaleX(1.0f);
    }
    node = nullptr;
}

void LeftRightWalkAndWobbleMotionBehaviorComponent::awake()
{
    // Comes first because aligning and facing both do nothing while node is null.
    retainNode();
    wobbleAngle = static_cast<float>(eng::randomInt(0, LastStartAngle));
    // Starting from zero, the first frame shifts the walker by the whole sine of its random phase,
    // at most 10 half-scale points.
    previousWobble = 0.0f;
    alignFacingDirectionToStartPosition();
    faceWalkingDirection();
}

void LeftRightWalkAndWobbleMotionBehaviorComponent::destruct()
{
    releaseNode();
}

void LeftRightWalkAndWobbleMotionBehaviorComponent::performBehavior()
{
    if (!_active || !node) {
        return;
    }
    if (isSlowingDown) {
        // The bob fades at the same rate as the walk, so both die down together.
        wobbleSpeed -= wobbleSpeed * DeathDecay;
    }
    eng::Vec2 half = walk(distToSprite, false);
    wobbleAngle += wobbleSpeed * CoreTime::fpsFactor;
    const float wobble = WobbleAmplitude * std::sin(eng::degreesToRadians(wobbleAngle));
    // A change, not a place: scrolling and a stomp's push add up with it.
    half.y += wobble - previousWobble;
    previousWobble = wobble;
    // Dropping a whole turn leaves the sine unchanged and keeps the angle small: 363.5 becomes
    // 3.5.
    if (wobbleAngle >= FullTurn) {
        wobbleAngle -= FullTurn;
    }
    node->setPosition(half * FullScale);
}

void LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::setAnimationFileNameAndIds(
    std::string file, std::vector<std::string> ids)
{
    animationFileName = std::move(file);
    animationIds = std::move(ids);
}

std::string LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::getAnimationId() const
{
    // Without this check an empty list would ask for a draw up to -1.
    if (animationIds.empty()) {
        return {};
    }
    return animationIds[static_cast<std::size_t>(
        eng::randomInt(0, static_cast<int>(animationIds.size()) - 1))];
}

void LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::awake()
{
    // One empty entry keeps the clip count at 1; a count of 0 would make syncedWobbleSpeed return
    // its fallback.
    if (animationIds.empty()) {
        animationIds.emplace_back();
    }
    retainNode();
    wobbleAngle = startAngle;
    previousWobble = 0.0f;
    timeline = SceneFileCache::getInstance().createTimeline(animationFileName);
    if (timeline && node) {
        // Scaled before the wobble speed is worked out, since that calculation reads the
        // timeline's speed back.
        timeline->setTimeSpeed(timeline->getTimeSpeed() * timeSpeedFactor);
        const eng::AnimationInfo* clip = timeline->getAnimationInfo(getAnimationId());
        // An unknown clip counts as 0 frames, which leaves wobbleSpeed at its present value. The
        // speed is set from this one draw and isn't recomputed when a later cycle picks another
        // clip.
        const int clipFrames = clip ? clip->endIndex - clip->startIndex : 0;
        wobbleSpeed = syncedWobbleSpeed(timeline->getTimeSpeed(), wobbleSpeedFactor,
            static_cast<int>(animationIds.size()), wobbleCountPerClip, clipFrames, wobbleSpeed);
        node->runAction(timeline.get());
        timeline->play(getAnimationId(), false);
    }
    // On the game-over screen the walker starts beyond a random edge. This has to precede the
    // alignment below, which then points it inwards: x = -100 lies in the left half, so it walks
    // right.
    if (node && getSceneMode() == static_cast<std::int32_t>(GameSceneMode::GameOver)) {
        const float x = eng::randomInt(0, SideDraws) < LeftSideBelow ? -OffScreenEntry
                                                                     : visibleWidth() + OffScreenEntry;
        node->setPositionX(x);
    }
    alignFacingDirectionToStartPosition();
    faceWalkingDirection();
}

void LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::destruct()
{
    // The copy would go on posing the pooled instance for its next monster.
    if (timeline && node) {
        node->stopAction(timeline.get());
    }
    timeline = nullptr;
    // Has to follow stopAction, which still needs the node that this call clears.
    releaseNode();
    animationFileName.clear();
    animationIds.clear();
}

void LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::performBehavior()
{
    if (!_active || !node) {
        return;
    }
    if (isSlowingDown) {
        wobbleSpeed -= wobbleSpeed * DeathDecay;
    }
    // Limits turn the walker only when it heads for them; otherwise one starting off screen would
    // be turned back at once.
    eng::Vec2 half = walk(distToSprite, true);
    wobble(half.y);
    node->setPosition(half * FullScale);
}

// An active walker takes its normal step; an inactive one bobs on the spot with its x unchanged.
void LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::staticMove()
{
    if (!staticMoveEnabled || !node) {
        return;
    }
    if (_active) {
        performBehavior();
        return;
    }
    const eng::Vec2 position = node->getPosition();
    float halfY = position.y * HalfScale;
    wobble(halfY);
    node->setPosition(position.x, halfY * FullScale);
}

void LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::wobble(float& halfY)
{
    wobbleAngle += wobbleSpeed * CoreTime::fpsFactor;
    // A cycle runs from startAngle, not from zero: with a start of 90 the angle wraps once past
    // 450, back to just over 90, and a new clip starts at that moment.
    if (wobbleAngle > startAngle + FullTurn) {
        wobbleAngle -= FullTurn;
        playNextClip();
    }
    const float wobble = wobbleAmplitude * std::sin(eng::degreesToRadians(wobbleAngle));
    halfY += wobble - previousWobble;
    previousWobble = wobble;
}

void LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::playNextClip()
{
    if (!timeline) {
        return;
    }
    // The wobble cycle decides when clips change, so one that is still playing is paused before
    // the next begins.
    if (timeline->isPlaying()) {
        timeline->pause();
    }
    timeline->play(getAnimationId(), false);
}

} // namespace kz2
