/*
 * Shuts a leaking pipe on a collision and pays for every fifth one shut. A contact picks one of
 * three closing methods, which share a sequence: mark the valve closed, swap the looping spray for
 * its last drops, turn or flip the valve and hide the leaks when that ends, then play a sound and
 * count the reward. The hiss started in awake is faded separately by reduceVolume, which depends
 * on repeated calls and on a flag set while closing. Missing child nodes skip their own animation,
 * yet the valve still counts as closed.
 */
#include "Components/Platforms/Valve.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Ref.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Resources/ResourceHelper.h"
#include "UI/LiveNotifications.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace kz2 {
namespace {

constexpr const char* SpraySound = "audio-ogg/water-spray-1.ogg";
constexpr float SprayFadeSeconds = 0.3f;
constexpr float LeakFrameSeconds = 0.07f;
constexpr float EndLeakFrameSeconds = 0.1f;

constexpr float LeverTurn = 90; // degrees
constexpr float LeverSeconds = 0.2f;
constexpr float RoundValveStep = 15; // degrees a step
constexpr float RoundValveStepSeconds = 0.04f;
// Six steps of 15 degrees make a quarter turn, like the lever's, in 0.24 s.
constexpr unsigned RoundValveSteps = 6;
constexpr float SideValveFrameSeconds = 0.05f;

constexpr const char* LeverSound = "audio-ogg/valve-2.ogg";
constexpr const char* SideValveSound = "audio-ogg/valve-1.ogg";
constexpr const char* RoundValveSound = "audio-ogg/valve-3.ogg";

constexpr int ValvesPerGold = 5;
constexpr std::int32_t RewardGold = 1;
constexpr const char* RewardIcon = "plumber/valve-round.png";
constexpr const char* RewardText = "closed {}";
constexpr const char* RewardSound = "collect2";

// The themed frames that `pattern` names for first to last, one after another; missing ones are
// left out.
eng::Animate* themedFrames(const char* pattern, int first, int last, float frameSeconds)
{
    std::vector<eng::SpriteFrame*> frames;
    for (int index = first; index <= last; ++index) {
        const std::string name = fmt::format(fmt::runtime(pattern), index);
        if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(name.c_str())) {
            frames.push_back(frame);
        }
    }
    return eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, frameSeconds));
}

} // namespace

// Static, so all valves share the count and it carries on when a valve is destroyed.
int ValveComponent::_counterToReward = 0;

eng::Animate* leakLoopAnimation()
{
    constexpr int FirstFrame = 1;
    constexpr int LastFrame = 4;
    return themedFrames("water-leak-{}.png", FirstFrame, LastFrame, LeakFrameSeconds);
}

eng::Animate* endLeakAnimation()
{
    constexpr int FirstFrame = 5;
    constexpr int LastFrame = 6;
    return themedFrames("water-leak-{}.png", FirstFrame, LastFrame, EndLeakFrameSeconds);
}

void ValveComponent::awake()
{
    // The sound loops, so its id must be kept: both the fade and destruct stop it through that id.
    _leakSoundId = playSoundFile(SpraySound, true);
}

void ValveComponent::destruct()
{
    stopSound(_leakSoundId);
}

void ValveComponent::handleMessage(Message& message)
{
    if (_closed || message.id != Msg_Collision) {
        return;
    }
    const auto* contact = message.as<MsgOnCollision>();
    if (!contact) {
        return;
    }
    // The lever is recognised by the shape touched, before the pipe's type is looked at. Touched
    // elsewhere, a pipe that is neither the side nor the round type falls to the default case and
    // stays open.
    if (contact->ownShape == shapes::valveLeverShape) {
        closeLeverValve();
        return;
    }
    switch (Entity::getIntegerProperty(_owner, Key::Type)) {
    case EntityType::PipeWithSideValve:
        closeSideValve();
        break;
    case EntityType::PipeWithRoundValve:
        closeRoundValve();
        break;
    default:
        break;
    }
}

eng::Node* ValveComponent::startClosing()
{
    // Set before any animation starts, so that further contacts during the turn are ignored and
    // the valve is counted once.
    _closed = true;
    return entitySprite(_owner);
}

int ValveComponent::endLeaks(eng::Node* pipe, std::initializer_list<const char*> leaks)
{
    int found = 0;
    eng::Animate* lastDrops = endLeakAnimation();
    for (const char* name : leaks) {
        eng::Node* leak = pipe ? pipe->getChildByName(name) : nullptr;
        if (!leak) {
            continue;
        }
        eng::RefPtr<eng::Node> held(leak);
        // The loop stops as the sequence starts, so spray and drops don't both set the leak's
        // frames. The first leak takes the animation itself and later ones a clone, giving each
        // node its own instance.
        leak->runAction(
            eng::Sequence::create({eng::CallFunc::create([held] { held->stopActionByTag(LeakLoopTag); }),
                found == 0 ? lastDrops : lastDrops->clone()}));
        _fadingOut = true;
        ++found;
    }
    return found;
}

namespace {

// Turns the valve, then hides the leaks once it is shut.
void turnValve(
    eng::Node* pipe, eng::Node* valve, eng::FiniteTimeAction* turn, std::initializer_list<const char*> leaks)
{
    // The pipe must not be null here; callers ensure that by finding the valve through it first.
    // The counted references keep the leaks alive until the callback has run.
    std::vector<eng::RefPtr<eng::Node>> hidden;
    for (const char* name : leaks) {
        if (eng::Node* leak = pipe->getChildByName(name)) {
            hidden.emplace_back(leak);
        }
    }
    // Hiding waits for the turn. The lever's 0.2 s equals the two last-drop frames of 0.1 s, and
    // with all frames present the side flip (0.25 s) and the round turn (0.24 s) take slightly
    // longer, so the drops are not cut short.
    valve->runAction(eng::Sequence::create({turn, eng::CallFunc::create([hidden] {
                                                for (const auto& leak : hidden) {
                                                    leak->setVisible(false);
                                                }
                                            })}));
}

} // namespace

void ValveComponent::closeLeverValve()
{
    if (_closed) {
        return;
    }
    eng::Node* pipe = startClosing();
    endLeaks(pipe, {LeftLeakName, RightLeakName});
    if (eng::Node* lever = pipe ? pipe->getChildByName(LeverName) : nullptr) {
        turnValve(pipe, lever, eng::RotateBy::create(LeverSeconds, LeverTurn), {LeftLeakName, RightLeakName});
    }
    finishClosing(LeverSound);
}

void ValveComponent::closeSideValve()
{
    if (_closed) {
        return;
    }
    eng::Node* pipe = startClosing();
    endLeaks(pipe, {LeakName});
    constexpr int LastValveFrame = 4;
    eng::Animate* flip = themedFrames("water-valve-side/{}.png", 0, LastValveFrame, SideValveFrameSeconds);
    eng::Node* valve = pipe ? pipe->getChildByName(SideValveName) : nullptr;
    // The flip also requires the leak, so a side valve without one stays still though it is closed
    // and counted.
    if (valve && pipe->getChildByName(LeakName)) {
        turnValve(pipe, valve, flip, {LeakName});
        _fadingOut = true;
    }
    finishClosing(SideValveSound);
}

void ValveComponent::closeRoundValve()
{
    if (_closed) {
        return;
    }
    eng::Node* pipe = startClosing();
    endLeaks(pipe, {LeftLeakName, RightLeakName});
    if (eng::Node* valve = pipe ? pipe->getChildByName(RoundValveName) : nullptr) {
        turnValve(pipe, valve,
            eng::Repeat::create(
                eng::RotateBy::create(RoundValveStepSeconds, RoundValveStep), RoundValveSteps),
            {LeftLeakName, RightLeakName});
        _fadingOut = true;
    }
    finishClosing(RoundValveSound);
}

void ValveComponent::finishClosing(const char* sound)
{
    playSoundFile(sound);
    processReward();
}

void ValveComponent::processReward()
{
    _counterToReward += 1;
    // The count is never reset: shutting the 5th, 10th and 15th valve pays, and the notice shows
    // that running total.
    if (_counterToReward % ValvesPerGold != 0) {
        return;
    }
    MsgWithInt gold(Msg_Add_Gold, RewardGold);
    sendMessage(gold);
    postLiveNotification(RewardIcon, fmt::format(RewardText, _counterToReward), RewardSound, 0);
}

void ValveComponent::reduceVolume()
{
    if (!_fadingOut) {
        return;
    }
    _fadeTime += CoreTime::deltaTime;
    // Linear from 1 to 0: 0.15 s into the fade gives 1 - 0.15 / 0.3 = 0.5. The clamp keeps a long
    // frame from yielding a negative volume.
    const float volume = std::max(0.0f, 1.0f - _fadeTime / SprayFadeSeconds);
    if (AudioManager* audio = AudioManager::getInstance();
        audio && _leakSoundId != AudioManager::INVALID_SOUND_ID) {
        audio->setEffectVolume(_leakSoundId, volume);
    }
    if (volume <= 0) {
        stopSound(_leakSoundId);
        // Ends the fade, so later calls return at once instead of stopping the sound again.
        _fadingOut = false;
    }
}

} // namespace kz2
