/*
 * Runs a platform whose spikes are either raised or lowered, with one flag deciding both how the
 * spikes are drawn and which messages count. A landing on lowered spikes does not flip them
 * directly: it sends a switch message, and the branch that receives that message compares scene
 * ids and starts the animated change. While that change runs, isSwitching() makes the handler
 * ignore every message. Setters place the spikes at once, without animation. The position in the
 * sound cycle is shared by all platforms, while the spike nodes belong to each component.
 */
#include "Components/Platforms/SpikesPlatform.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/HeroContact.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/PropertyKeys.h"

#include <array>

namespace kz2 {
namespace {

constexpr eng::Color3B PlatformTint {101, 176, 66};
constexpr eng::Vec2 RaisedAt {0, 28}; // points in the platform sprite
constexpr eng::Vec2 LoweredAt {0, 10};
constexpr float LoweredScale = 0.8f;
constexpr float SwitchSeconds = 0.25f;
constexpr const char* BlinkKey = "spikesBlinking";
constexpr int BlinkDraws = 3; // a draw from [0, 3]: 0 hides a spike for the frame

constexpr std::size_t SoundColumns = 3;
// Played row by row: the three v2 sounds, then the three v3 sounds, then the first again.
const std::array<std::array<std::string, SoundColumns>, 2> spikesPlatformAudio {{
    {"platform/pl_spike_1_v2", "platform/pl_spike_2_v2", "platform/pl_spike_3_v2"},
    {"platform/pl_spike_1_v3", "platform/pl_spike_2_v3", "platform/pl_spike_3_v3"},
}};

std::size_t soundColumn = 0;
std::size_t soundRow = 0;

} // namespace

const std::string& SpikesSoundCycle::next()
{
    // Picked before the indices advance; the reference stays valid because the table is never
    // changed.
    const std::string& name = spikesPlatformAudio[soundRow][soundColumn];
    if (++soundColumn == SoundColumns) {
        soundColumn = 0;
        // Flips between 0 and 1, so the row index cannot leave the table.
        soundRow = 1 - soundRow;
    }
    return name;
}

void SpikesSoundCycle::reset()
{
    soundColumn = 0;
    soundRow = 0;
}

void SpikesPlatformBehaviorComponent::awake()
{
    _platformSprite = entitySprite(_owner);
    if (_platformSprite) {
        _platformSprite->setColor(PlatformTint);
    }
    adjustSpikesPosition();
}

void SpikesPlatformBehaviorComponent::destruct()
{
    // The blink schedule sits on the sprite, so it has to be removed while the reference to the
    // sprite is still held.
    if (_platformSprite) {
        _platformSprite->unschedule(BlinkKey);
    }
    _spikesNodes.clear();
    _platformSprite = nullptr;
}

void SpikesPlatformBehaviorComponent::setPlatformColor(eng::Color3B color)
{
    if (_platformSprite) {
        _platformSprite->setColor(color);
    }
}

void SpikesPlatformBehaviorComponent::setSpikesEnabled(bool raised)
{
    _spikesUp = raised;
    adjustSpikesPosition();
}

void SpikesPlatformBehaviorComponent::setSpikesSprite(eng::Node* spikes)
{
    setSpikesSprites({spikes});
}

void SpikesPlatformBehaviorComponent::setSpikesSprites(const std::vector<eng::Node*>& spikes)
{
    releaseSpikes();
    for (eng::Node* node : spikes) {
        // Null entries are dropped here, which lets the other loops use the stored nodes
        // unchecked.
        if (node) {
            _spikesNodes.emplace_back(node);
        }
    }
    adjustSpikesPosition();
}

void SpikesPlatformBehaviorComponent::releaseSpikes()
{
    for (const auto& node : _spikesNodes) {
        node->removeFromParent();
    }
    _spikesNodes.clear();
}

void SpikesPlatformBehaviorComponent::adjustSpikesPosition()
{
    for (const auto& node : _spikesNodes) {
        node->setPosition(_spikesUp ? RaisedAt : LoweredAt);
        node->setScaleX(_spikesUp ? 1 : LoweredScale);
    }
}

void SpikesPlatformBehaviorComponent::setSpikesBlinking(bool on)
{
    if (!_platformSprite) {
        return;
    }
    // Unscheduling first means that repeated calls with true leave a single schedule, and that
    // false needs no branch of its own.
    _platformSprite->unschedule(BlinkKey);
    if (on) {
        _platformSprite->schedule(
            [blink = componentCallback(*this, &SpikesPlatformBehaviorComponent::blink)](float) { blink(); },
            BlinkKey);
    }
}

void SpikesPlatformBehaviorComponent::blink()
{
    for (const auto& node : _spikesNodes) {
        // Each spike draws for itself, so the row flickers unevenly; with even draws a spike is
        // hidden in about one frame of four.
        node->setVisible(eng::randomInt(0, BlinkDraws) != 0);
    }
}

bool SpikesPlatformBehaviorComponent::isSwitching() const
{
    for (const auto& node : _spikesNodes) {
        // One spike still moving is enough; a platform without spikes is never switching.
        if (node->getNumberOfRunningActionsByTag(SwitchTag) > 0) {
            return true;
        }
    }
    return false;
}

void SpikesPlatformBehaviorComponent::switchSpikes()
{
    // The flag takes its new value when the motion starts, not when it ends. The handler's
    // isSwitching() check keeps that value from having an effect before the spikes arrive.
    _spikesUp = !_spikesUp;
    for (const auto& node : _spikesNodes) {
        // Built anew for each spike, since a running action drives a single node.
        auto* move = eng::MoveTo::create(SwitchSeconds, _spikesUp ? RaisedAt : LoweredAt);
        auto* scale = eng::ScaleTo::create(SwitchSeconds, 1, _spikesUp ? 1 : LoweredScale);
        eng::Action* change = eng::EaseCubicInOut::create(eng::Spawn::create({move, scale}));
        // The tag goes on the outermost action, the one handed to the node, because isSwitching()
        // counts running actions by it.
        change->setTag(SwitchTag);
        node->runAction(change);
    }
}

void SpikesPlatformBehaviorComponent::handleMessage(Message& message)
{
    // While the spikes move, the platform neither counts landings nor hurts.
    if (isSwitching()) {
        return;
    }
    if (message.id == Msg_Jumped_On && !_spikesUp) {
        playSoundNamed(SpikesSoundCycle::next());
        MsgWithEntity toggle(Msg_Spikes_Switch, _owner);
        sendMessage(toggle);
    } else if (message.id == Msg_Spikes_Switch) {
        const auto* toggle = message.as<MsgWithEntity>();
        // The sender's scene id must equal this platform's own, so platforms of other scenes stay
        // as they are.
        if (toggle
            && Entity::getIntegerProperty(toggle->entity, Key::OriginSceneId)
                == Entity::getIntegerProperty(_owner, Key::OriginSceneId)) {
            switchSpikes();
        }
    } else if (message.id == Msg_Collision && _spikesUp) {
        const auto* collision = message.as<MsgOnCollision>();
        // Touching the platform from the side or from below does not hurt: the hero must be coming
        // down, feet first, onto the spikes' own shape.
        if (collision && heroIsComingDown(collision->other) && isFeetContact(*collision)
            && collision->ownShape == shapes::spikesShape) {
            // The hero's current jump offset is passed on with its sign reversed, so -8 becomes 8.
            MsgKnockOutPlayer knockOut(-Entity::getFloatProperty(collision->other, Key::JumpOffset));
            sendMessage(collision->other, knockOut);
        }
    }
}

} // namespace kz2
