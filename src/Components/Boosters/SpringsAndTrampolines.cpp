/*
 * When they awake, springs and trampolines fetch their art and send the generator a safe area
 * sized to their jump. After that they act only when called. Either way of showing a spring clears
 * its ready flag, which the component does not set again; the two setters do not test it
 * themselves. A trampoline can be used again: its playing flag closes it while the frames run, and
 * a callback at the end of the sequence opens it.
 */
#include "Components/Boosters/SpringsAndTrampolines.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Base/Random.h"
#include "Base/Report.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/ActionTags.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Timeline/Timeline.h"

namespace kz2 {
namespace {

constexpr float SafeAreaMargin = 190.0f; // points before the area's end at which platforms return
constexpr const char* SpringNodeName = "Spring";
constexpr const char* BrokenSpringFrame = "bonus/spring-broken.png";
constexpr const char* SpringUpClip = "play";
constexpr const char* SpringFlipClip = "flip";
constexpr int FlipUpTo = 50; // draws in [0, 100] up to this flip the spring instead
constexpr const char* TrampolineFrames[]
    = {"bonus/trampoline-down.png", "bonus/trampoline-up.png", "bonus/trampoline.png"};
constexpr float TrampolineFrameSeconds = 0.05f;

// Keeps the generator's obstacles out of the jump that the object gives.
void reserveJump(EntityId object, float jumpOffset)
{
    const Transform* transform = Entity::getTransform(object);
    const float y = transform ? transform->getWorldPosition().y : 0.0f;
    MsgSafeArea area(Msg_Add_Spring_Safe_Area, findMaxDistanceForJumpOffset(jumpOffset), y, SafeAreaMargin);
    sendMessage(area);
}

} // namespace

void SpringBehaviorComponent::awake()
{
    reserveJump(_owner, Globals::SpringJumpOffset);
    eng::Node* root = getEntityRootNode(_owner);
    // A missing action and one of another type both give null here, and setSpringUp() allows for
    // it.
    timeline = root ? dynamic_cast<eng::Timeline*>(root->getActionByTag(timelineActionTag)) : nullptr;
    if (!timeline) {
        eng::reportOnce("spring: its scene has no timeline; the spring bounces without springing up");
    }
}

void SpringBehaviorComponent::destruct()
{
    timeline = nullptr;
}

void SpringBehaviorComponent::setSpringUp()
{
    if (timeline) {
        // Of the 101 possible draws, 51 to 100 play the upward clip and 0 to 50 the flip.
        timeline->play(eng::randomInt(0, 100) > FlipUpTo ? SpringUpClip : SpringFlipClip, false);
    }
    ready = false;
}

void SpringBehaviorComponent::setBrokenSpring()
{
    if (auto* spring = dynamic_cast<eng::Sprite*>(findFirstNodeWithName(SpringNodeName, _owner))) {
        if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(BrokenSpringFrame)) {
            spring->setSpriteFrame(frame);
        }
    } else {
        eng::reportOnce("spring: its scene has no sprite named \"Spring\"; the broken spring is not shown");
    }
    ready = false;
}

void TrampolineBehaviorComponent::awake()
{
    std::vector<eng::SpriteFrame*> frames;
    for (const char* name : TrampolineFrames) {
        if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(name)) {
            frames.push_back(frame);
        }
    }
    // Without all three frames there is no animation and playJumpOn() returns early, so one
    // missing frame also stops the sound and the theme's action. A full set runs 3 x 0.05 = 0.15
    // seconds.
    jumpAnimation = frames.size() == std::size(TrampolineFrames)
        ? eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, TrampolineFrameSeconds))
        : nullptr;
    reserveJump(_owner, Globals::TrampolineJumpOffset);
}

void TrampolineBehaviorComponent::destruct()
{
    jumpAnimation = nullptr;
}

void TrampolineBehaviorComponent::playJumpOn()
{
    eng::Node* sprite = getEntityRootNode(_owner);
    if (playing || !jumpAnimation || !sprite) {
        return;
    }
    // The kept animation is a template, and each jump runs a clone of it. The callback comes last,
    // so the trampoline stays closed until the frames have ended.
    sprite->runAction(eng::Sequence::create({jumpAnimation->clone(),
        eng::CallFunc::create(componentCallback(*this, &TrampolineBehaviorComponent::endJumpOn))}));
    // Set before the theme's action runs, so an action that calls playJumpOn() again returns at
    // the guard.
    playing = true;
    playSoundFile(jumpSoundName);
    if (actionOnJump) {
        actionOnJump();
    }
}

} // namespace kz2
