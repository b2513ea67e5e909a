/*
 * Steers a bat that waits away from its home, flies in, hovers, swoops and then dives after the
 * hero. performBehavior starts the moves that depend on position, while the ends of the two
 * tweened paths set the states that follow them; a zero-health message for this bat ends the
 * cycle. The path steps and the dive work on the same lastPosition, velocity and rotation, so the
 * swoop's last step carries over into the dive. awake has to come first, since it records the
 * home, the nodes and the body frame that destruct puts back.
 */
#include "Components/Monsters/MinerBat.h"

#include "Actions/ActionEase.h"
#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/SplashSprites.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/MessageIds.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/Curves.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kz2 {
namespace {

constexpr float DegreesPerRadian = 57.29578f;
constexpr float TopMargin = 50.0f; // points below the screen's top at which it flies in
constexpr float FlyInSeconds = 2.0f;
constexpr eng::Vec2 FlyInFarControl {580.0f, -550.0f}; // from home, towards the other side
constexpr eng::Vec2 FlyInNearControl {200.0f, 250.0f}; // from home, towards the other side
constexpr float SwoopSeconds = 1.0f;
constexpr float SwoopLeast = 200.0f; // points sideways towards the hero
constexpr float SwoopMost = 250.0f;
constexpr float SwoopRise = 300.0f;
constexpr float DiveSpeedUp = 10.0f; // the swoop's last step carried on at once
constexpr float SteerX = 2.0f; // the share of the sideways gap taken up a second
constexpr float StepShare = 0.1f; // of the velocity, covered each frame
constexpr float TurnOverDelay = 0.45f; // seconds into the swoop
constexpr float FlipSecondsPerFrame = 0.042f;
constexpr int FlipFrameCount = 8;
constexpr float FlyInTilt = 35.0f; // degrees at most either way
constexpr float LevelOffFrom = 0.9f; // of the fly-in, from which the tilt eases to level
constexpr float HoverTilt = 20.0f;
constexpr float FlipLowest = -160.0f;
constexpr float FlipHighest = 200.0f;
constexpr float FlipFollow = 0.1f; // of the way to the turned-over tilt, each step

float halfVisibleWidth()
{
    return eng::Director::getInstance()->getVisibleSize().width * 0.5f;
}

const eng::Node* heroNode()
{
    return entityNode(Globals::getPlayerEntityId());
}

void setVisibleIfFound(const char* name, eng::Node* under, bool visible)
{
    if (eng::Node* node = findFirstNodeWithName(name, under)) {
        node->setVisible(visible);
    }
}

} // namespace

// Limits the value to the range and pushes it out of the excluded band to the nearer edge; a value
// in the exact middle goes low. With range 0 to 100 and band 40 to 60, 55 gives 60, 50 gives 40
// and 120 gives 100. Both pairs may come in either order, but the band should lie inside the
// range.
float getFloatExcludingRange(float value, float rangeA, float rangeB, float excludedA, float excludedB)
{
    const float low = std::min(excludedA, excludedB);
    const float high = std::max(excludedA, excludedB);
    if (value > (low + high) * 0.5f) {
        return std::max(std::min(value, std::max(rangeA, rangeB)), high);
    }
    return std::max(std::min(value, low), std::min(rangeA, rangeB));
}

eng::Node* MinerBatComponent::ownNode() const
{
    return entityNode(_owner);
}

void MinerBatComponent::awake()
{
    eng::Node* own = ownNode();
    if (!own) {
        return;
    }
    rootNode = getEntityRootNode(_owner);
    // The scene position is the place the bat later flies to, so it is read before the bat is
    // moved to its waiting place.
    homePosition = own->getPosition();
    path.reserve(4);
    if (getUserFlag() == 0) {
        const float side = homePosition.x > halfVisibleWidth() ? 1.0f : -1.0f;
        own->setPosition(homePosition + eng::Vec2 {WaitOffset.x * side, WaitOffset.y});
    }
    lastPosition = own->getPosition();
    batNode = findFirstNodeWithName(BatName, _owner);
    bodyNode = batNode ? dynamic_cast<eng::Sprite*>(findFirstNodeWithName(BodyName, batNode.get())) : nullptr;
    if (bodyNode) {
        // The flip animation replaces the body's frame, so the first one is kept for destruct to
        // put back.
        bodyFrame = bodyNode->getSpriteFrame();
    }
    if (rootNode) {
        // A timeline already running on the root under this tag is taken over, which avoids a
        // second one driving the same nodes.
        timeline = dynamic_cast<eng::Timeline*>(rootNode->getActionByTag(timelineActionTag));
        if (!timeline) {
            timeline = SceneFileCache::getInstance().createTimeline(SceneName);
            if (timeline) {
                rootNode->runAction(timeline.get());
            }
        }
    }
    // In other modes the animation stays null, and turnOver then only hides the eyes and wings.
    if (getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay)) {
        flipAnimation = themedAnimationOnce(FlipFrames, 1, FlipFrameCount, FlipSecondsPerFrame);
    }
    if (timeline) {
        timeline->play(IdleClip, true);
    }
}

// Undoes what the flight and turnOver did to the nodes: offset, body frame, hidden parts and
// rotation. This has to happen while the pointers are still held, so they are cleared last.
void MinerBatComponent::destruct()
{
    if (batNode) {
        batNode->stopAllActions();
        batNode->setPosition({0, 0});
    }
    if (bodyNode) {
        if (bodyFrame) {
            bodyNode->setSpriteFrame(bodyFrame.get());
        }
        setVisibleIfFound(EyesName, bodyNode.get(), true);
    }
    if (batNode) {
        setVisibleIfFound(RightWingName, batNode.get(), true);
        setVisibleIfFound(LeftWingName, batNode.get(), true);
    }
    if (rootNode) {
        rootNode->stopActionByTag(batPathActionTag);
        rootNode->setRotation(0.0f);
    }
    if (timeline) {
        // Takes back the callback that prepareForDiving may have set, which pauses the timeline
        // when the idle clip ends.
        timeline->setAnimationEndCallFunc(IdleClip, nullptr);
    }
    bodyNode = nullptr;
    bodyFrame = nullptr;
    batNode = nullptr;
    path.clear();
    timeline = nullptr;
    rootNode = nullptr;
    flipAnimation = nullptr;
}

void MinerBatComponent::handleMessage(Message& message)
{
    const auto* dead = message.id == Msg_Zero_Health ? message.as<MsgWithEntity>() : nullptr;
    if (!dead || dead->entity != _owner) {
        return;
    }
    if (batNode) {
        batNode->stopActionByTag(batPathActionTag);
    }
    // Stopped matches no case in performBehavior, so no new move starts from there.
    state = MinerBatState::Stopped;
}

// Checks for the bat and the hero here, because prepareForDiving and dive use both nodes without
// testing them.
void MinerBatComponent::performBehavior()
{
    const eng::Node* own = ownNode();
    const eng::Node* hero = heroNode();
    if (!own) {
        return;
    }
    switch (state) {
    case MinerBatState::WaitingOffScreen:
        // With a visible height of 960 the bat sets off once its own y is below 910.
        if (own->getPositionY() < eng::Director::getInstance()->getVisibleSize().height - TopMargin) {
            moveIntoScene();
        }
        break;
    case MinerBatState::Hovering:
        // Signed: a hero above the bat always sets it off.
        if (hero && own->getPositionY() - hero->getPositionY() < DiveDistance) {
            prepareForDiving();
        }
        break;
    case MinerBatState::Diving:
        if (hero) {
            dive();
        }
        break;
    // The fly-in and the swoop also land here: their tweens move the bat, and their end callbacks
    // change the state.
    default:
        break;
    }
}

// Pulls the velocity towards the gap to the hero rather than setting it, so the bat curves. With a
// sideways gap of 100, no velocity and a dt of 0.02, velocity.x grows by 2 * 0.02 * 100 = 4 and
// the bat moves 0.4 points in this call.
void MinerBatComponent::dive()
{
    eng::Node* own = ownNode();
    const eng::Vec2 at = own->getPosition();
    const eng::Vec2 hero = heroNode()->getPosition();
    const float dt = CoreTime::deltaTime;
    velocity.x += SteerX * dt * ((hero.x - at.x) - velocity.x);
    // Always downwards, the faster the farther it is from the hero's height.
    velocity.y += dt * (-std::abs(hero.y - at.y) - velocity.y);
    lastPosition += velocity * StepShare;
    recalculateDirectionAngle(1.0f, true);
    own->setRotation(rotation);
    own->setPosition(lastPosition);
}

// Shifts the stored heights together. If the path moved without lastPosition, the next pathStep
// would take the shift for movement and tilt the bat by it.
void MinerBatComponent::moveWithOffset(float offset)
{
    for (eng::Vec2& point : path) {
        point.y += offset;
    }
    homePosition.y += offset;
    lastPosition.y += offset;
    velocity.y += offset;
}

void MinerBatComponent::moveIntoScene()
{
    eng::Node* own = ownNode();
    // The side is 1 in the right half and -1 in the left, which mirrors the whole curve so that
    // one set of offsets serves both.
    const float side = own->convertToWorldSpaceAR({0, 0}).x > halfVisibleWidth() ? 1.0f : -1.0f;
    const eng::Vec2 start = homePosition + eng::Vec2 {WaitOffset.x * side, WaitOffset.y};
    const eng::Vec2 farControl = homePosition + eng::Vec2 {-FlyInFarControl.x * side, FlyInFarControl.y};
    const eng::Vec2 nearControl = homePosition + eng::Vec2 {-FlyInNearControl.x * side, FlyInNearControl.y};
    // The order is control, start, end, control, as pathStep hands the points on; prepareForDiving
    // fills the path the same way.
    path.assign({farControl, start, homePosition, nearControl});
    lastPosition = own->getPosition();
    state = MinerBatState::FlyingIn;
    runPath(FlyInSeconds, false, &MinerBatComponent::flyInStep,
        [](MinerBatComponent& bat) { bat.state = MinerBatState::Hovering; });
}

void MinerBatComponent::prepareForDiving()
{
    state = MinerBatState::PreparingDive;
    const eng::Vec2 at = ownNode()->getPosition();
    float sideways = heroNode()->getPositionX() - at.x;
    // The swoop goes at least 200 and at most 250 points towards the hero: a gap of 40 becomes
    // 200, 400 becomes 250 and -30 becomes -200. A gap of exactly 0 goes left.
    sideways = sideways > 0 ? std::clamp(sideways, SwoopLeast, SwoopMost)
                            : std::clamp(sideways, -SwoopMost, -SwoopLeast);
    path.assign({at + eng::Vec2 {0, SwoopRise}, at, at + eng::Vec2 {sideways, 0},
        at + eng::Vec2 {sideways, SwoopRise}});
    lastPosition = at;
    runPath(
        SwoopSeconds, true, &MinerBatComponent::swoopStep, [](MinerBatComponent& bat) { bat.startDiving(); });
    if (timeline) {
        // Pausing at the clip's end lets the current wing beat finish instead of freezing it
        // midway. The component is looked up by id because the callback may outlast it.
        timeline->setAnimationEndCallFunc(IdleClip, [id = getComponentId()] {
            if (auto* live = ComponentAllocator<MinerBatComponent>::get(id); live && live->timeline) {
                live->timeline->pause();
            }
        });
    }
    if (rootNode) {
        // The flip starts at 0.45 seconds and its 8 frames of 0.042 take about 0.34, so it is over
        // before the one-second swoop ends.
        rootNode->runAction(eng::Sequence::create({eng::DelayTime::create(TurnOverDelay),
            eng::CallFunc::create(componentCallback(*this, &MinerBatComponent::turnOver))}));
    }
}

void MinerBatComponent::startDiving()
{
    state = MinerBatState::Diving;
    // A path step's velocity is the distance covered in that step, while dive covers only a tenth
    // of the velocity per call. Ten times 0.1 is 1, so the dive begins at about the pace at which
    // the swoop ended.
    velocity *= DiveSpeedUp;
}

void MinerBatComponent::turnOver()
{
    if (!bodyNode || !batNode) {
        return;
    }
    // The eyes and wings are separate nodes and would otherwise stay in view over the body's flip
    // frames.
    setVisibleIfFound(EyesName, bodyNode.get(), false);
    setVisibleIfFound(RightWingName, batNode.get(), false);
    setVisibleIfFound(LeftWingName, batNode.get(), false);
    if (flipAnimation) {
        // A clone runs, so the stored animation itself is never attached to a node.
        bodyNode->runAction(flipAnimation->clone());
    }
}

// The path tweens run on the bat's node (or, without one, on the whole bat) under one tag, so that
// a zero health stops whichever runs.
void MinerBatComponent::runPath(
    float seconds, bool easeIn, void (MinerBatComponent::*step)(float), void (*end)(MinerBatComponent&))
{
    eng::Node* runner = batNode ? batNode.get() : ownNode();
    // The callbacks hold the id rather than this, so a tween that outlives the component finds
    // nothing and does nothing.
    const ComponentId id = getComponentId();
    eng::ActionInterval* tween = eng::ActionFloat::create(seconds, 0.0f, 1.0f, [id, step](float t) {
        if (auto* live = ComponentAllocator<MinerBatComponent>::get(id)) {
            (live->*step)(t);
        }
    });
    // Easing in makes the swoop gather speed towards the dive; easing out makes the fly-in slow
    // down as it reaches home.
    eng::ActionInterval* eased = easeIn ? static_cast<eng::ActionInterval*>(eng::EaseSineIn::create(tween))
                                        : static_cast<eng::ActionInterval*>(eng::EaseSineOut::create(tween));
    eng::Action* action = runner->runAction(
        eng::Sequence::create({eased, eng::CallFunc::create([id, end] {
                                   if (auto* live = ComponentAllocator<MinerBatComponent>::get(id)) {
                                       end(*live);
                                   }
                               })}));
    // The tag goes on the whole sequence, so stopping it also drops the end callback and no later
    // state follows.
    action->setTag(batPathActionTag);
}

void MinerBatComponent::flyInStep(float t)
{
    pathStep(t, false);
}

void MinerBatComponent::swoopStep(float t)
{
    // t is already eased. With a sine ease-in over one second it reaches 0.5 after about 0.67
    // seconds, and from then on the tilt is that of the turned-over bat.
    pathStep(t, t >= 0.5f);
}

void MinerBatComponent::pathStep(float t, bool flipping)
{
    eng::Node* own = ownNode();
    // destruct empties the path, so a step without its four points is skipped.
    if (!own || path.size() < 4) {
        return;
    }
    const eng::Vec2 point = bezierPointAt(path[0], path[1], path[2], path[3], t);
    // Taken before lastPosition moves on, or the difference would be zero.
    velocity = point - lastPosition;
    lastPosition = point;
    own->setPosition(point);
    recalculateDirectionAngle(t, flipping);
    own->setRotation(rotation);
}

// Turns the velocity into a tilt, measured clockwise from straight up: (1, 1) gives 45 degrees.
// The limits depend on the state, and progress matters only during the fly-in.
void MinerBatComponent::recalculateDirectionAngle(float progress, bool flipping)
{
    // Without sideways movement the earlier rotation is kept, so a purely vertical step does not
    // snap the bat to 0 or 180 degrees.
    if (velocity.x == 0.0f) {
        return;
    }
    const float angle = std::atan2(velocity.x, velocity.y) * DegreesPerRadian;
    if (state == MinerBatState::FlyingIn) {
        float tilt = std::clamp(angle, -FlyInTilt, FlyInTilt);
        // Fades the tilt out over the last tenth. At a progress of 0.95 a tilt of 35 is halved to
        // 17.5, and at 1 the bat is level for hovering.
        if (progress >= LevelOffFrom) {
            tilt *= 1.0f - (progress - LevelOffFrom) / (1.0f - LevelOffFrom);
        }
        rotation = tilt;
    } else if (flipping) {
        // The turned-over body hangs the other way up, so half a turn is taken off or added: 170
        // becomes -10. The rotation covers a tenth of the gap per step, going from 20 to 17, which
        // hides the jump when flipping begins.
        const float turned = std::clamp(angle, FlipLowest, FlipHighest) + (angle < 0 ? 180.0f : -180.0f);
        rotation += FlipFollow * (turned - rotation);
    } else {
        rotation = std::clamp(angle, -HoverTilt, HoverTilt);
    }
}

// Gives the gap on each axis without its sign, not the straight-line distance. Without a hero the
// result is a default vector, so a caller that must tell the cases apart has to check for the hero
// itself.
eng::Vec2 MinerBatComponent::distanceToPlayer(eng::Vec2 point) const
{
    const eng::Node* hero = heroNode();
    if (!hero) {
        return {};
    }
    return {std::abs(point.x - hero->getPositionX()), std::abs(point.y - hero->getPositionY())};
}

} // namespace kz2
