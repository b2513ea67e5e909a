#include "Effects/EasterEffects.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Player/ParabolaShoot.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Recipes/BunnyRecipes.h"
#include "Scene/Node.h"
#include "Utils/Hash.h"

namespace kz2 {
namespace {

constexpr BackgroundLook Meadow {0, {224, 240, 200, 255}, 0};
constexpr std::uint64_t StaticName = constexpr_sdbm("static");
constexpr std::uint64_t MovingName = constexpr_sdbm("moving");

int draw()
{
    return eng::randomInt(0, EasterEffects::SubstituteDraws);
}

} // namespace

void EasterEffects::destruct()
{
    _callbacks.revoke();
}

void EasterEffects::handleMessage(Message& message)
{
    // Its own key again while it is coming in or in sends it away; it leaves at once, so its key
    // right after brings it back.
    followUsualSuitStep(
        message, ThemeKey, _state, [this](float seconds) { enter(seconds); }, [this] { leave(); },
        OwnKeyAgain::Leaves);
}

void EasterEffects::enter(float seconds)
{
    _state = ThemeState::Entering;
    const EntityId hero = Globals::getPlayerEntityId();
    // The recipe goes in before the shooter wakes, so that its first throw is already an egg.
    if (auto* shooter = createComponent<ParabolaShootComponent>(hero)) {
        shooter->setProjectileFactoryFunction(createBunnyProjectile);
        shooter->awake();
        swapInShooter(hero, shooter);
    }
    // Without a background to change, the theme stays on its way in until it leaves.
    transitBackground(Meadow, seconds, _callbacks.guard([this] {
        if (_state == ThemeState::Entering) {
            _state = ThemeState::Active;
        }
    }));
}

void EasterEffects::leave()
{
    _state = ThemeState::Leaving;
    handBackShooter<ParabolaShootComponent>(Globals::getPlayerEntityId());
    // The meadow's paper gives way over the next world's change; its own key before then brings it
    // back at once.
    if (eng::RefPtr<eng::Node> back = fetchLayer(SceneLayerIndex::Background)) {
        back->stopActionByTag(LeavingActionTag);
        eng::Action* wait = eng::Sequence::create({eng::DelayTime::create(Globals::SuitTransitionTime),
            eng::CallFunc::create(_callbacks.guard([this] {
                if (_state == ThemeState::Leaving) {
                    _state = ThemeState::Idle;
                }
            }))});
        wait->setTag(LeavingActionTag);
        back->runAction(wait);
    } else {
        _state = ThemeState::Idle;
    }
}

EntityId EasterEffects::createObject(std::uint64_t nameHash)
{
    // Both draws come before the name is looked at: every object asked for takes its share of the
    // random stream, which keeps a seed's run the same whatever the names.
    if (draw() > LeavesAtMost) {
        return EntityId::invalid();
    }
    const bool withEgg = draw() < EggBelow;
    if (nameHash == MovingName) {
        return createBunnyLeavesMovingPlatform(withEgg, LeavesMovingSpeed);
    }
    if (nameHash == StaticName) {
        return createBunnyLeavesPlatform(withEgg);
    }
    return EntityId::invalid();
}

} // namespace kz2
