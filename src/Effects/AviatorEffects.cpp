/*
 * Runs a suit theme as a small state machine: a suit message leads to `enter` or `leave`, and the
 * state then decides whether newly created entities are changed. Entering becomes active when the
 * background change reports its end, while leaving becomes idle after a timed wait on the
 * background layer. Both ends arrive through guarded callbacks, which `destruct` revokes.
 */
#include "Effects/AviatorEffects.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/SoundComponents.h"
#include "Scene/Node.h"

#include <iterator>

namespace kz2 {
namespace {

constexpr eng::Color3B SpikesColour {111, 149, 178};
constexpr float WindVolume = 1.0f;
constexpr const char* MetalSounds[] = {"audio-ogg/platform/aviator/pl_default_metal_1.ogg",
    "audio-ogg/platform/aviator/pl_default_metal_2.ogg", "audio-ogg/platform/aviator/pl_default_metal_3.ogg"};

const ReskinRow Reskins[] = {
    {ClassTest::Is, EntityClass::Platform, EntityType::StaticSpikesPlatform,
        [](EntityId platform) { tintSpikes(platform, SpikesColour); }},
    {ClassTest::Any, 0, EntityType::PropellerHat,
        [](EntityId hat) { applyThemedBoosterSounds(hat, AviatorEffects::ThemeKey); }},
    {ClassTest::Any, 0, EntityType::Shield,
        [](EntityId shield) { applyThemedBoosterSounds(shield, AviatorEffects::ThemeKey); }},
};

} // namespace

void AviatorEffects::awake()
{
    _metalSounds.assign(std::begin(MetalSounds), std::end(MetalSounds));
}

void AviatorEffects::destruct()
{
    // The callbacks hold `this`, so they are revoked before the rest is torn down.
    _callbacks.revoke();
    _backdrop.release();
}

void AviatorEffects::moveWithOffset(float offset)
{
    _backdrop.moveWithOffset(offset);
}

void AviatorEffects::handleMessage(Message& message)
{
    followUsualSuitStep(
        message, ThemeKey, _state, [this](float seconds) { enter(seconds); }, [this] { leave(); });
}

void AviatorEffects::enter(float seconds)
{
    _state = ThemeState::Entering;
    // The state is set to Entering before this call, so a change that ends at once still leaves it
    // Active.
    transitBackground({}, seconds, _callbacks.guard([this] { _state = ThemeState::Active; }));
    startThemeMusic(WindLoop, WindVolume);
    _backdrop.show(seconds);
}

void AviatorEffects::leave()
{
    _state = ThemeState::Leaving;
    if (eng::RefPtr<eng::Node> back = fetchLayer(SceneLayerIndex::Background)) {
        // Without this, leaving, returning and leaving again within the wait would let the first
        // wait end the second leave too early.
        back->stopActionByTag(LeavingActionTag);
        // A return to this world before the wait ends keeps it on.
        eng::Action* wait = eng::Sequence::create({eng::DelayTime::create(Globals::SuitTransitionTime),
            eng::CallFunc::create(_callbacks.guard([this] {
                if (_state == ThemeState::Leaving) {
                    _state = ThemeState::Idle;
                }
            }))});
        wait->setTag(LeavingActionTag);
        back->runAction(wait);
    }
    stopThemeMusic();
    _backdrop.hide();
}

void AviatorEffects::onEntityCreated(EntityId entity)
{
    // Only Idle is skipped: entities made while the theme is still coming in or going out get its
    // look as well.
    if (_state == ThemeState::Idle) {
        return;
    }
    const EntityKind kind = kindOf(entity);
    if (kind.entityClass == EntityClass::Platform && kind.type == EntityType::WarpPlatform) {
        giveLandingSounds(entity, _metalSounds);
        return;
    }
    applyReskinRows(entity, Reskins);
}

} // namespace kz2
