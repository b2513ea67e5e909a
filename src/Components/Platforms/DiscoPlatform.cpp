/*
 * Keeps a platform sprite flashing through two methods that call each other: delayDiscoAnimation
 * runs a random wait that ends in runDiscoAnimation, whose flashes end by asking for the next
 * wait. Both put their action on the sprite under one tag, so a landing or destruct can stop
 * whichever is running. A landing cuts the wait short and flashes at once. The flash colour comes
 * from a static counter that the platforms share.
 */
#include "Components/Platforms/DiscoPlatform.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/ComponentPool.h"
#include "Core/Message.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

#include <vector>

namespace kz2 {
namespace {

constexpr const char* FloorFrame = "platforms/custom-platform.png";
constexpr eng::Color3B StyleColours[DiscoPlatformBehaviorComponent::StyleCount]
    = {{215, 255, 215}, {203, 235, 134}, {186, 223, 166}};
constexpr float LeastWaitSeconds = 0.7f;
constexpr float WaitSpreadSeconds = 2.3f; // so the wait runs from 0.7 s to 3.0 s
constexpr float TintSeconds = 0.05f;
constexpr float FlashHoldSeconds = 0.2f; // lit, between a flash and its rest
constexpr float SecondFlashAfter = 0.1f; // seconds of rest inside the triple flash
constexpr float ThirdFlashAfter = 0.2f;
constexpr float TripleTail = 0.05f; // seconds of rest before the next wait
constexpr int TripleFlashFrom = 50; // of a draw from 0 to 100: the long triple flash
constexpr int DrawTop = 100;

} // namespace

eng::Color3B DiscoPlatformBehaviorComponent::styleColour(std::int32_t style)
{
    // The second modulo brings a negative style into range: -1 gives -1, then 2, and so picks the
    // third colour.
    return StyleColours[((style % StyleCount) + StyleCount) % StyleCount];
}

void DiscoPlatformBehaviorComponent::awake()
{
    _sprite = entitySprite(_owner);
    if (_sprite) {
        if (!_useInitialSprite) {
            updateSpriteWithFrameForTheme(_sprite.get(), FloorFrame);
        }
        _sprite->setColor(_startColor);
        // Taken inside the sprite test, so an entity without a sprite uses up no turn; after index
        // 2 the counter returns to 0.
        _styleIndex = discoStyleIndex;
        _flashColor = styleColour(_styleIndex);
        discoStyleIndex = (discoStyleIndex + 1) % StyleCount;
    }
    delayDiscoAnimation();
}

void DiscoPlatformBehaviorComponent::destruct()
{
    if (_sprite) {
        _sprite->stopActionByTag(discoActionTag);
    }
    _sprite = nullptr;
}

void DiscoPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On || !_sprite) {
        return;
    }
    // Without this the old wait or flash run would go on beside the new one and keep a chain of
    // its own.
    _sprite->stopActionByTag(discoActionTag);
    runDiscoAnimation();
}

void DiscoPlatformBehaviorComponent::delayDiscoAnimation()
{
    // With the automatic type off the chain ends here, also after the flashes of a landing.
    if (!_sprite || !_automaticType) {
        return;
    }
    // A draw of 0.5 waits 0.7 + 2.3 * 0.5 = 1.85 s.
    const float wait = LeastWaitSeconds + WaitSpreadSeconds * eng::randomReal(0.0f, 1.0f);
    eng::Action* action = eng::Sequence::create({eng::DelayTime::create(wait),
        eng::CallFunc::create(componentCallback(*this, &DiscoPlatformBehaviorComponent::runDiscoAnimation))});
    action->setTag(discoActionTag);
    _sprite->runAction(action);
}

void DiscoPlatformBehaviorComponent::runDiscoAnimation()
{
    if (!_sprite) {
        return;
    }
    const auto flash = [this] { return eng::TintTo::create(TintSeconds, _flashColor); };
    const auto rest = [this] { return eng::TintTo::create(TintSeconds, _startColor); };
    const auto wait = [](float seconds) { return eng::DelayTime::create(seconds); };
    std::vector<eng::FiniteTimeAction*> steps;
    // A draw of 49 gives one flash of 0.05 + 0.2 + 0.05 = 0.3 s, a draw of 50 the triple one, 1.25
    // s with its rests.
    if (eng::randomInt(0, DrawTop) < TripleFlashFrom) {
        steps = {flash(), wait(FlashHoldSeconds), rest()};
    } else {
        steps = {flash(), wait(FlashHoldSeconds), rest(), wait(SecondFlashAfter), flash(),
            wait(FlashHoldSeconds), rest(), wait(ThirdFlashAfter), flash(), wait(FlashHoldSeconds), rest(),
            wait(TripleTail)};
    }
    steps.push_back(eng::CallFunc::create(
        componentCallback(*this, &DiscoPlatformBehaviorComponent::delayDiscoAnimation)));
    eng::Action* action = eng::Sequence::create(steps);
    action->setTag(discoActionTag);
    _sprite->runAction(action);
}

} // namespace kz2
