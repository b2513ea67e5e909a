/*
 * Turns the hero's body once around when a Msg_Rotation_Jump arrives and keeps collisions disabled
 * until the turn is over. handleMessage sets the flags and starts the action, performBehavior
 * writes the saved facing back on each call meanwhile, and finishRotation, run as the action's
 * last step, clears the flags so that another turn can start.
 */
#include "Components/Player/RotationJumpComponent.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Player/JumpModel.h"
#include "Components/Player/PlayerMessages.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

constexpr float TurnDegrees = -368.0f; // the turn overshoots and settles back to one full turn
constexpr float SettleDegrees = 8.0f;
constexpr float SettleEaseRate = 1.0f;

} // namespace

void RotationJumpComponent::handleMessage(Message& message)
{
    const auto* jump = message.as<MsgRotationJump>();
    if (message.id != Msg_Rotation_Jump || !jump || Entity::getBoolProperty(_owner, Key::IsRotationJump)) {
        return;
    }
    _savedFacing = jump->direction;
    // A launch speed of zero or less gives no time to the top, so the message's own duration is
    // used instead. The two rotations take half of the result each.
    const float seconds
        = jump->speed > 0.0f ? findTimeToTopOfJump(jump->speed, -Globals::GravityOffset) : jump->duration;
    Entity::setBoolProperty(_owner, Key::CollisionsDisabled, true);
    Entity::setBoolProperty(_owner, Key::IsRotationJump, true);
    Entity::setIntegerProperty(_owner, Key::FacingDirection, _savedFacing);
    _rotating = true;
    eng::Node* body = findFirstNodeWithName(heroNodes::BodyRoot, _owner);
    if (!body) {
        // No action runs without a body, so the flags set above are cleared here; left on, they
        // would keep collisions disabled and refuse later turns.
        finishRotation();
        return;
    }
    // A hero facing left turns counter-clockwise, one facing right clockwise.
    const float sense = _savedFacing == -1 ? 1.0f : -1.0f;
    // For a left-facing hero this is -368 and then +8 degrees, which leaves the body at -360, its
    // old angle.
    body->runAction(eng::Sequence::create({eng::EaseCubicOut::create(
                                               eng::RotateBy::create(seconds * 0.5f, sense * TurnDegrees)),
        eng::EaseInOut::create(eng::RotateBy::create(seconds * 0.5f, sense * SettleDegrees), SettleEaseRate),
        eng::CallFunc::create(componentCallback(*this, &RotationJumpComponent::finishRotation))}));
}

void RotationJumpComponent::finishRotation()
{
    Entity::setBoolProperty(_owner, Key::CollisionsDisabled, false);
    Entity::setBoolProperty(_owner, Key::IsRotationJump, false);
    _rotating = false;
}

void RotationJumpComponent::performBehavior()
{
    if (_rotating) {
        Entity::setIntegerProperty(_owner, Key::FacingDirection, _savedFacing);
    }
}

} // namespace kz2
