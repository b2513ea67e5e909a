/*
 * Hangs a number sprite on the hero's body and keeps its place and visibility in step with the
 * FacingDirection property until a fall begins. Configuring stores the offset and loads the
 * falling series of both sides; the per-frame step then reads that offset, and the fall clears it.
 * Without a number sprite, aligning and falling do nothing.
 */
#include "Components/Player/SportsNumberComponent.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"

#include <string>

namespace kz2 {
namespace {

constexpr float FallTumble = 20.0f; // degrees, toward the side of the fall
constexpr float FallTumbleSeconds = 1.489f; // as long as the hero's own tilt
constexpr float HideDelay = 0.001f; // seconds: hidden once the frame that starts the fall is drawn
constexpr int FacingFront = 0;
constexpr int FacingRight = 1;

// The falling series of one side of the number and its first frame.
void loadSide(
    const std::string& folder, eng::RefPtr<eng::Animate>& action, eng::RefPtr<eng::SpriteFrame>& start)
{
    eng::SpriteFrame* first = nullptr;
    action = createFallingAnimation(folder, false, &first);
    start = first;
}

} // namespace

void SportsNumberComponent::configure(eng::Sprite* number, eng::Vec2 offset)
{
    _number = number;
    _offset = offset;
    if (!_number) {
        return;
    }
    _number->setPosition(offset);
    if (eng::Node* body = findFirstNodeWithName(heroNodes::BodyRoot, _owner)) {
        body->addChild(_number.get(), 0);
        _number->setCameraMask(body->getCameraMask());
    }
    configureFallingAnimations();
}

void SportsNumberComponent::configureFallingAnimations()
{
    // The suit is read at the time of the call, so a later suit change does not reach series
    // already loaded.
    const std::string folder = suitFallingFolder(Globals::ActiveCharacterSuit);
    loadSide(folder + "numleft/", _leftFalling, _leftStartFrame);
    loadSide(folder + "numright/", _rightFalling, _rightStartFrame);
}

void SportsNumberComponent::alignNumberToPlayerJersey()
{
    if (!_number || !isActive()) {
        return;
    }
    const int facing = Entity::getIntegerProperty(_owner, Key::FacingDirection);
    _number->setVisible(facing != FacingFront);
    // The offset is given for the left view: with {10, 4} the number sits at x 10 facing left and
    // at x -10 facing right.
    _number->setPosition({facing == FacingRight ? -_offset.x : _offset.x, _offset.y});
}

void SportsNumberComponent::playFallingAnimation(bool facingRight)
{
    if (!_number) {
        return;
    }
    eng::Animate* falling = facingRight ? _rightFalling.get() : _leftFalling.get();
    // Without a series for this side the number is hidden, and going inactive stops the per-frame
    // step from showing it again.
    if (!falling) {
        _number->runAction(eng::Sequence::create({eng::DelayTime::create(HideDelay), eng::Hide::create()}));
        setActive(false);
        return;
    }
    // The per-frame step still sets the position during the fall; a zero offset makes that the
    // parent's origin for either side.
    _offset = {};
    _number->setSpriteFrame(facingRight ? _rightStartFrame.get() : _leftStartFrame.get());
    _number->runAction(eng::Spawn::create(
        {falling, eng::RotateTo::create(FallTumbleSeconds, facingRight ? FallTumble : -FallTumble)}));
}

void SportsNumberComponent::destruct()
{
    if (_number) {
        _number->stopAllActions();
        _number->removeFromParent();
    }
    _number = nullptr;
    _leftStartFrame = nullptr;
    _rightStartFrame = nullptr;
    _leftFalling = nullptr;
    _rightFalling = nullptr;
}

} // namespace kz2
