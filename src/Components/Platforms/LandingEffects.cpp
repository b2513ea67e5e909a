/*
 * Gives a platform three separate effects: dust and a dip on Msg_Jumped_On, and a sway that starts
 * at awake and needs no message. The dust component borrows a "left" and a "right" particle system
 * from a cache, holds them in two slots and lets go of them in detachParticles, reached from the
 * end of the left puff's sequence or from destruct. updatePosition must be called as the platform
 * moves, or live dust stays behind. The dip works along y and the sway along x, both through
 * relative moves.
 */
#include "Components/Platforms/LandingEffects.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "EngineExt/ParticleSystemQuadCustom.h"
#include "Utils/NodeFunctions.h"
#include "Utils/Random.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* DustParticles = "platform_puff";
constexpr float DustMinLocalX = 35.0f; // points from the platform's left edge
constexpr float DustMaxLocalX = 90.0f;
constexpr float DustCentreShift = 57.0f; // points from the left edge to the platform's position
constexpr float DustHeight = 15.0f; // points above the platform's position
constexpr float DustSideSpread = 10.0f; // points each puff lies off the centre
constexpr float DustEmissionRate = 500.0f; // particles per second
constexpr std::uint8_t Opaque = 255;
constexpr float DustHoldSeconds = 0.3f;
constexpr float DustFadeSeconds = 0.4f;

constexpr float DipDepth = 7.0f; // points
constexpr float DipSeconds = 0.9f; // each way
constexpr float DipElasticPeriod = 0.7f;

constexpr float WiggleFirstShift = 3.0f; // points aside at awake, half the amplitude
constexpr float WiggleLegSpread = 0.29999995f; // legs last 1.7 to 2.0 base durations
constexpr float WiggleShortestLeg = 1.7f;
constexpr float WiggleFirstWaitLimit = 2.0f; // seconds
constexpr float WigglePause = 0.1f; // seconds between cycles, plus up to PauseSpread
constexpr float WigglePauseSpread = 0.20000002f;
constexpr float FastRandScale = 1.0f / 2147483648.0f; // 2^-31

// A fresh fraction in [0, 1) from the fast source that the sway draws from.
float fastFraction()
{
    // The mask drops the sign bit so the fraction cannot be negative; 0x40000000, for example,
    // gives 0.5.
    return static_cast<float>(fast_rand() & 0x7fffffff) * FastRandScale;
}

} // namespace

// With the platform at x 200, a hero at local x 60 puts the dust at 203. A hero at local x 10 is
// clamped to 35, which gives 178, so dust never blows from beyond the platform's ends.
eng::Vec2 dustPuffPosition(eng::Vec2 platform, float heroLocalX)
{
    return {platform.x + std::clamp(heroLocalX, DustMinLocalX, DustMaxLocalX) - DustCentreShift,
        platform.y + DustHeight};
}

void PlayerJumpContactDustComponent::awake()
{
    if (eng::Node* node = entityNode(_owner)) {
        // The starting point for updatePosition; without it the first delta would be measured from
        // the wrong place.
        _lastPosition = node->getPosition();
    }
}

void PlayerJumpContactDustComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        puffDust();
    }
}

void PlayerJumpContactDustComponent::puffDust()
{
    eng::Node* root = entityNode(_owner);
    eng::Node* layer = getSceneLayerNode(SceneLayerIndex::Monsters);
    const Transform* hero = Entity::getTransform(Globals::getPlayerEntityId());
    // A tilted platform raises no dust: dustPuffPosition adds the local x straight to the
    // platform's x, which fits only an unrotated node.
    if (!root || !layer || !hero || root->getRotation() != 0.0f) {
        return;
    }
    const float heroX = root->convertToNodeSpace(hero->getWorldPosition()).x;
    const eng::Vec2 at = dustPuffPosition(root->getPosition(), heroX);

    MsgGetCachedParticles cached(DustParticles);
    sendMessage(cached);
    for (const auto& system : cached.systems) {
        // A system that has a parent is still in use, here or on another platform, and must not be
        // taken.
        if (!system || system->getParent()) {
            continue;
        }
        // A filled slot accepts no second system, so another landing during the 0.7 seconds of a
        // puff leaves the running one alone.
        const bool left = !_leftParticles && system->getName() == "left";
        const bool right = !left && !_rightParticles && system->getName() == "right";
        if (!left && !right) {
            continue;
        }
        addNodeToLayerWithCameraMask(system.get(), layer, 0);
        system->setPosition(at + eng::Vec2 {left ? -DustSideSpread : DustSideSpread, 0});
        system->setEmissionRate(DustEmissionRate);
        // Restarts the system, which may still carry the state of its previous use.
        system->resetSystem();
        // The systems are reused and the last fade left them at opacity 0, so without this the
        // next puff would be invisible.
        system->setOpacity(Opaque);
        if (left) {
            _leftParticles = system;
            // Only this sequence ends in a callback. detachParticles empties both slots, and the
            // right puff has the same 0.3 + 0.4 second timing.
            system->runAction(eng::Sequence::create(
                {eng::DelayTime::create(DustHoldSeconds), eng::FadeTo::create(DustFadeSeconds, 0),
                    eng::CallFunc::create(
                        componentCallback(*this, &PlayerJumpContactDustComponent::detachParticles))}));
        } else {
            _rightParticles = system;
            system->runAction(eng::Sequence::create(
                {eng::DelayTime::create(DustHoldSeconds), eng::FadeTo::create(DustFadeSeconds, 0)}));
        }
    }
}

void PlayerJumpContactDustComponent::updatePosition()
{
    eng::Node* node = entityNode(_owner);
    if (!node) {
        return;
    }
    if (_leftParticles && _rightParticles) {
        const eng::Vec2 delta = node->getPosition() - _lastPosition;
        for (eng::ParticleSystem* system : {_leftParticles.get(), _rightParticles.get()}) {
            if (auto* custom = dynamic_cast<ParticleSystemQuadCustom*>(system)) {
                // Particles already emitted are shifted by the platform's own movement since the
                // last call.
                custom->repositionParticles(delta);
            }
        }
    }
    // Updated even while no dust is held; otherwise the next puff would be thrown by the whole
    // distance travelled since the last one.
    _lastPosition = node->getPosition();
}

void PlayerJumpContactDustComponent::detachParticles()
{
    // Loops over the slots' addresses because the members themselves must be nulled, which is what
    // makes them free for the next landing.
    for (eng::RefPtr<eng::ParticleSystem>* slot : {&_leftParticles, &_rightParticles}) {
        if (*slot) {
            (*slot)->removeFromParent();
            *slot = nullptr;
        }
    }
}

void PlayerJumpContactDustComponent::destruct()
{
    detachParticles();
}

void PlayerJumpContactBounceComponent::handleMessage(Message& message)
{
    eng::Node* root = message.id == Msg_Jumped_On ? entityNode(_owner) : nullptr;
    if (!root) {
        return;
    }
    // Down 7 and up 7 points cancel out, so the platform regains its height. One elastic ease
    // covers the full 1.8 seconds instead of each leg.
    auto* dip = eng::Sequence::create(
        {eng::MoveBy::create(DipSeconds, {0, -DipDepth}), eng::MoveBy::create(DipSeconds, {0, DipDepth})});
    root->runAction(eng::EaseElasticOut::create(dip, DipElasticPeriod));
}

void PlatformWiggleComponent::awake()
{
    eng::Node* root = entityNode(_owner);
    if (!root) {
        return;
    }
    _direction = fastFraction() * 10.0f > 5.0f ? 1.0f : -1.0f;
    // A fraction of 0.5 gives 1.85 base durations. It is drawn once, so a platform keeps its tempo
    // while neighbours differ.
    _duration = _baseDuration * (WiggleShortestLeg + WiggleLegSpread * fastFraction());
    // At x 100 with direction +1 the platform jumps to 103, eases back to 100 in half a leg, then
    // cycles between 100 and 106. The random wait keeps platforms out of step.
    root->setPosition(root->getPosition() + eng::Vec2 {WiggleFirstShift * _direction, 0});
    root->runAction(eng::Sequence::create({eng::DelayTime::create(fastFraction() * WiggleFirstWaitLimit),
        eng::EaseSineInOut::create(
            eng::MoveBy::create(_duration / 2.0f, {-0.5f * _amplitude * _direction, 0})),
        eng::CallFunc::create(componentCallback(*this, &PlatformWiggleComponent::makeWiggleMovement))}));
}

// Each cycle queues the next as its last step. The flag is read only here, so clearing it lets the
// current cycle finish at its starting point, and setting it again later does not restart a chain
// that has ended.
void PlatformWiggleComponent::makeWiggleMovement()
{
    eng::Node* root = _wiggleEnabled ? entityNode(_owner) : nullptr;
    if (!root) {
        return;
    }
    const eng::Vec2 sway {_amplitude * _direction, 0};
    root->runAction(
        eng::Sequence::create({eng::DelayTime::create(WigglePause + WigglePauseSpread * fastFraction()),
            eng::EaseSineInOut::create(eng::MoveBy::create(_duration, sway)),
            eng::EaseSineInOut::create(eng::MoveBy::create(_duration, -sway)),
            eng::CallFunc::create(componentCallback(*this, &PlatformWiggleComponent::makeWiggleMovement))}));
}

} // namespace kz2
