/*
 * Bounces a sprite by itself on a platform height and swaps between two suit frames as it goes.
 * Each update feeds the node's height and speed to stepCardJump, which touches no node, and writes
 * the returned speed, frame and height back. Both suit frames must be found before updates are
 * scheduled.
 */
#include "EngineExt/ZibbetSpriteNode.h"

#include "Base/Ref.h"
#include "Base/Report.h"
#include "Core/Globals.h"
#include "Platform/AudioManager.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"

namespace kz2 {
namespace {

constexpr float Gravity = 0.24f; // speed lost per 1/60 s frame
constexpr float JumpFrameSpeed = 4.55f; // the rising frame shows from this speed up
constexpr float LowestLanding = 10.0f; // points below the platform that a fast fall is put back to
constexpr const char* SuitFolder = "characterselect/suits/";
constexpr const char* JumpSound = "audio-ogg/jump.ogg";

eng::SpriteFrame* suitFrame(const std::string& suit)
{
    std::string name = SuitFolder + suit + ".png";
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        eng::reportfOnce("{}: no such sprite frame for the card hero", name);
    }
    return frame;
}

} // namespace

CardJumpStep stepCardJump(float y, float speed, float platformY, float bounceSpeed, float fpsFactor)
{
    const float acceleration = -Gravity * fpsFactor;
    CardJumpStep step;
    step.speed = speed + acceleration;
    // The move uses the speed from before the frame less half of this frame's loss, then doubles
    // it: at speed 6 and factor 1 the sprite rises 2 * (6 - 0.12) = 11.76 points and keeps speed
    // 5.76.
    step.y = y + 2 * (speed * fpsFactor + 0.5f * fpsFactor * acceleration);
    step.showJumpFrame = step.speed >= JumpFrameSpeed;
    // Only a falling sprite lands, so one that starts below the platform can rise through it. With
    // the platform at 100, a fall to 93 stays at 93 and one to 85 is put back to 90.
    if (step.y <= platformY && step.speed < 0) {
        step.y = std::max(step.y, platformY - LowestLanding);
        step.speed = bounceSpeed;
        step.bounced = true;
    }
    return step;
}

ZibbetSpriteNode::ZibbetSpriteNode() = default;
ZibbetSpriteNode::~ZibbetSpriteNode() = default;

ZibbetSpriteNode* ZibbetSpriteNode::create(const std::string& restSuit, const std::string& jumpSuit)
{
    return eng::createWith<ZibbetSpriteNode>(
        [&](ZibbetSpriteNode& node) { return node.initWithSuits(restSuit, jumpSuit); });
}

bool ZibbetSpriteNode::initWithSuits(const std::string& restSuit, const std::string& jumpSuit)
{
    // Both frames are looked up before either is tested, so a missing rest suit does not hide a
    // missing jump suit.
    _restFrame = suitFrame(restSuit);
    _jumpFrame = suitFrame(jumpSuit);
    if (!_restFrame || !_jumpFrame || !initWithSpriteFrame(_restFrame.get())) {
        return false;
    }
    scheduleUpdate();
    return true;
}

void ZibbetSpriteNode::enableJumpAnimation(bool enabled)
{
    if (enabled) {
        scheduleUpdate();
    } else {
        // Height and speed are kept, so turning the animation on again resumes the bounce where it
        // stopped.
        unscheduleUpdate();
    }
}

void ZibbetSpriteNode::update(float /*dt*/)
{
    // The game moves by its averaged frame time, not this frame's.
    const CardJumpStep step = stepCardJump(
        getPositionY(), _jumpOffset, _platformPosition.y, _jumpOffsetOnBounce, CoreTime::averageFpsFactor);
    _jumpOffset = step.speed;
    setSpriteFrame(step.showJumpFrame ? _jumpFrame.get() : _restFrame.get());
    if (step.bounced && _audioEnabled) {
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->playEffect(JumpSound, false, 1.0f, 0.0f, 1.0f);
        }
    }
    setPosition(getPositionX(), step.y);
}

} // namespace kz2
