/*
 * Turns a trampoline contact into a timed jump: a short sink, a launch, then a somersault shown on
 * the hero's body root. The contact message only sets up state; performBehavior does the work
 * frame by frame and picks its phase from _elapsed and _launched. FlipProfile holds the turn apart
 * from any node, and flipFrame shows its angle before advancing it. The IsTrampolineJump property
 * spans the whole jump and keeps a second contact from restarting it.
 */
#include "Components/Player/TrampolineJumpClassicComponent.h"

#include "Components/Player/PlayerMessages.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Broadcast.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float ReferenceFramesPerSecond = 60.0f;
constexpr float FirstStepDegrees = 3.0f; // magnitude of the first step's turn
constexpr float SinkFrames = 3.0f; // reference frames of sinking before the launch
constexpr float SinkShares = 6.0f; // the sink moves 3, 2 and 1 sixths of the distance
constexpr float UprightShare = 0.9f; // below this share of upright the suit's anchor is used
constexpr std::int32_t CameraOffsetDuringFlip = 100; // points
constexpr eng::Vec2 CentreAnchor {0.5f, 0.5f};

eng::Vec2 suitAnchorFor(std::uint64_t creature)
{
    switch (creature) {
    case creatures::Ballerina:
        return {0.5f, 0.35f};
    case creatures::Carrot:
        return {0.5f, 0.342f};
    case creatures::Mouse:
        return {0.5f, 0.275f};
    default:
        return CentreAnchor;
    }
}

eng::Node* nodeOf(EntityId entity)
{
    Transform* transform = Entity::getTransform(entity);
    return transform ? transform->getNode() : nullptr;
}

} // namespace

// k counts down from 70, so the row for 60 rules the first eleven steps played and FirstPush the
// last eight, k 8 to 1. For spin +1 the step grows from -3 to -9.71 degrees, the turn runs out to
// about -367.7 and swings back to end near -360.8.
float flipAcceleration(std::int32_t k)
{
    // Each row holds from its reference frame of the flip on, latest first: the turn's step changes
    // by `acceleration` degrees each frame. Before the earliest row the turn takes its first push.
    struct Phase {
        std::int32_t fromFrame;
        float acceleration;
    };
    constexpr Phase Phases[] = {{60, -0.61f}, {40, 0.0f}, {17, 0.46f}, {9, 0.0f}};
    constexpr float FirstPush = -0.25f;
    for (const Phase& phase : Phases) {
        if (k >= phase.fromFrame) {
            return phase.acceleration;
        }
    }
    return FirstPush;
}

FlipProfile FlipProfile::start(bool movingRight)
{
    FlipProfile flip;
    flip.spin = movingRight ? 1 : -1;
    flip.angularStep = movingRight ? -FirstStepDegrees : FirstStepDegrees;
    return flip;
}

void FlipProfile::advance(float frames)
{
    const std::int32_t startFrames = framesLeft;
    const float startAngle = flipAngle;
    timeLeft -= frames / ReferenceFramesPerSecond;
    // Whole steps are played until framesLeft catches up with the clock. The test against 1 ends
    // the loop at zero when a long frame overshoots the end.
    while (framesLeft >= 1 && static_cast<float>(framesLeft) / ReferenceFramesPerSecond > timeLeft) {
        const std::int32_t k = framesLeft;
        flipAngle += angularStep;
        angularStep += static_cast<float>(spin) * flipAcceleration(k);
        framesLeft = k - 1;
    }
    // With no step between the key and now, the division below would be by zero.
    if (keyFrames == framesLeft) {
        angle = flipAngle;
    } else {
        // Moving right, a first call with half a reference frame plays step 70: flipAngle is -3,
        // framesLeft 69 and the clock 69.5, so the angle is 0 + -3 * (70 - 69.5) / (70 - 69) =
        // -1.5.
        angle = keyAngle
            + (flipAngle - keyAngle) * (static_cast<float>(keyFrames) - ReferenceFramesPerSecond * timeLeft)
                / static_cast<float>(keyFrames - framesLeft);
        // The key moves to where this call began, not to where it ended, so the next call can
        // still blend across the step just played.
        keyFrames = startFrames;
        keyAngle = startAngle;
    }
}

void TrampolineJumpClassicComponent::awake()
{
    eng::Node* root = nodeOf(_owner);
    _bodyRootNode = root ? findFirstNodeWithName(heroNodes::BodyRoot, root) : nullptr;
    eng::Node* left = root ? findFirstNodeWithName(heroNodes::Left, root) : nullptr;
    // Measured once, in the parent's coordinates; its lower edge stands for the hero's feet when
    // sinking.
    _leftNodeBox = left ? left->getBoundingBox() : eng::Rect {};
}

void TrampolineJumpClassicComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Change_Player_Suit) {
        if (const auto* suit = message.as<MsgChangePlayerSuit>()) {
            assignAnchorPointOffset(suit->creatureHash);
        }
    } else if (message.id == Msg_Trampoline_Contact) {
        const auto* contact = message.as<MsgTrampolineContact>();
        if (contact && !Entity::getBoolProperty(_owner, Key::IsTrampolineJump)) {
            startJump(contact->facing, contact->trampoline);
        }
    }
}

void TrampolineJumpClassicComponent::assignAnchorPointOffset(unsigned long creatureHash)
{
    _suitAnchor = suitAnchorFor(creatureHash);
}

void TrampolineJumpClassicComponent::startJump(std::int32_t facing, EntityId trampoline)
{
    // A hero facing the front, 0, is turned to the right for the jump.
    _direction = facing == 0 ? 1 : facing;
    _trampolineId = trampoline;
    Entity::setBoolProperty(_owner, Key::IsTrampolineJump, true);
    Entity::setIntegerProperty(_owner, Key::FacingDirection, _direction);
    _active = true;
    _launched = false;
    _elapsed = 0.0f;
    Transform* transform = Entity::getTransform(trampoline);
    _trampolineY = transform ? transform->getWorldPosition().y : 0.0f;
    announceAnchor(CentreAnchor);
    _sentAnchor = CentreAnchor;
}

void TrampolineJumpClassicComponent::announceAnchor(eng::Vec2 anchor)
{
    // ZibbetJumpAnimationComponent stores this as its target anchor and eases the body toward it.
    MsgTrampolineJump jump(anchor);
    sendMessage(_owner, jump);
}

void TrampolineJumpClassicComponent::sink(eng::Node& node, float step)
{
    node.setPositionY(node.getPositionY() + step);
    Entity::setFloatProperty(_owner, Key::JumpOffset, 0.0f);
}

void TrampolineJumpClassicComponent::performBehavior()
{
    eng::Node* node = nodeOf(_owner);
    if (!_active || !node) {
        return;
    }
    // The sprite code leaves FacingDirection alone during a trampoline jump, so the side taken at
    // the contact is held from here.
    Entity::setIntegerProperty(_owner, Key::FacingDirection, _direction);
    const float frames = CoreTime::averageFpsFactor;
    if (_elapsed < 1.0f) {
        const float y = node->getPositionY();
        // Never positive, so a hero already below the trampoline is not lifted. With the feet 12
        // points above it the share is -2, and calls one reference frame apart move the hero by
        // -6, -4 and -2.
        _settleStep = std::min((_trampolineY - (y + _leftNodeBox.origin.y)) / SinkShares, 0.0f);
        sink(*node, 3.0f * _settleStep);
        _elapsed += frames;
    } else if (_elapsed < 2.0f) {
        sink(*node, 2.0f * _settleStep);
        _elapsed += frames;
    } else if (_elapsed < SinkFrames) {
        sink(*node, _settleStep);
        Entity::setBoolProperty(_owner, Key::PlayerCanJump, true);
        Entity::setBoolProperty(_owner, Key::PlayerCanShoot, false);
        _elapsed += frames;
    } else if (!_launched) {
        // Launch on the first frame at or past the sinking, however long the frames are.
        launch();
        _elapsed += frames;
    } else {
        flipFrame();
    }
}

void TrampolineJumpClassicComponent::launch()
{
    _launched = true;
    // The spin follows MovingDirection at the launch, which can differ from the facing kept since
    // the contact.
    _flip = FlipProfile::start(Entity::getIntegerProperty(_owner, Key::MovingDirection) == 1);
    Entity::setFloatProperty(_owner, Key::JumpOffset, Globals::TrampolineJumpOffset);
    if (auto* look = Entity::getComponent<ZibbetJumpAnimationComponent>(_owner)) {
        look->doTrampolineJumpEffect(Entity::getTransform(Entity::getParent(_trampolineId)));
    }
    setCameraOffset(CameraOffsetDuringFlip);
}

void TrampolineJumpClassicComponent::flipFrame()
{
    // 1 for no turn or a full one, 0 upside down, whichever way the hero spins. Below 0.9 means
    // turned by more than 18 but less than 342 degrees.
    const float upright = std::fabs(static_cast<float>(_flip.spin) * _flip.angle + 180.0f) / 180.0f;
    const eng::Vec2 wanted = upright < UprightShare ? _suitAnchor : CentreAnchor;
    if (wanted.x != _sentAnchor.x || wanted.y != _sentAnchor.y) {
        _sentAnchor = wanted;
        announceAnchor(wanted);
    }
    if (_bodyRootNode) {
        _bodyRootNode->setRotation(-_flip.angle);
    }
    _flip.advance(CoreTime::averageFpsFactor);
    if (_flip.finished()) {
        endJump();
    }
}

void TrampolineJumpClassicComponent::endJump()
{
    const bool flying = Entity::hasFlagIntegerProperty(_owner, Key::HasPowerUp, PowerUpBit::Jetpack)
        || Entity::hasFlagIntegerProperty(_owner, Key::HasPowerUp, PowerUpBit::PropellerHat)
        || Entity::getBoolProperty(_owner, Key::IsUnderSpell);
    // Under a jetpack, a propeller hat or a spell the shooting property is left as it is.
    if (!flying) {
        Entity::setBoolProperty(_owner, Key::PlayerCanShoot, true);
    }
    // From here the sprite code chooses the facing again and a new contact can start a jump.
    Entity::setBoolProperty(_owner, Key::IsTrampolineJump, false);
    // The trampoline's entity may have gone while the hero was in the air.
    if (Entity::isValid(_trampolineId)) {
        Entity::setBoolProperty(_trampolineId, Key::CollisionsDisabled, false);
    }
    _active = false;
    announceAnchor(CentreAnchor);
    _sentAnchor = CentreAnchor;
    setCameraOffset(0);
}

} // namespace kz2
