/*
 * Keeps a reward shut in a crate until a stomp, a shot or a falling hero opens it. prepare
 * supplies the host platform and the function that makes the reward, awake starts the idle
 * animation, and handleMessage decides which events open the crate. Opening has two stages:
 * unlockBox clears the lock at once and plays the smoke, and reveal runs when the smoke ends. The
 * host is checked in both, because it can leave in between.
 */
#include "Components/Boosters/SecretCrate.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/HeroShapes.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "Utils/NodeFunctions.h"

#include <fmt/format.h>

#include <vector>

namespace kz2 {
namespace {

constexpr int IdleFrames = 19;
constexpr float FrameSeconds = 0.1f;
constexpr std::uint32_t IdleLoops = 100000;
constexpr const char* OpenSound = "audio-ogg/explode-1.ogg";
constexpr const char* OpeningFrames[] = {"discovery/crate/smoke_0001.png", "discovery/crate/smoke_0002.png"};
constexpr const char* ClosingFrames[]
    = {"discovery/crate/smoke_0003.png", "discovery/crate/smoke_0004.png", "discovery/invisible.png"};

// A name without a frame is skipped, so the animation gets shorter and no null pointer enters the
// list.
template<std::size_t N> std::vector<eng::SpriteFrame*> framesNamed(const char* const (&names)[N])
{
    std::vector<eng::SpriteFrame*> frames;
    for (const char* name : names) {
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// The frames as an animation played once, or null when none exists.
eng::Animate* playOnce(const std::vector<eng::SpriteFrame*>& frames)
{
    return frames.empty()
        ? nullptr
        : eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FrameSeconds));
}

} // namespace

// An entity without this component gives false, the same answer as an open crate.
bool isSecretCrateLocked(EntityId crate)
{
    const auto* behaviour = static_cast<SecretCrateBehaviorComponent*>(
        Entity::getComponent(crate, SecretCrateBehaviorComponent::TypeId));
    return behaviour && !behaviour->isUnlocked();
}

void SecretCrateBehaviorComponent::prepare(EntityId host, RewardRecipe reward)
{
    hostPlatform = host;
    rewardRecipe = std::move(reward);
    // A crate without a valid host starts out unlocked, so it ignores every message and
    // isSecretCrateLocked answers false for it.
    locked = Entity::isValid(host);
}

void SecretCrateBehaviorComponent::awake()
{
    auto* sprite = Entity::getComponent<SpriteComponent>(_owner);
    crateNode = sprite ? sprite->getNode() : nullptr;
    std::vector<eng::SpriteFrame*> frames;
    for (int number = 1; number <= IdleFrames; ++number) {
        const std::string name = fmt::format("discovery/crate/crate_{:04d}.png", number);
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    // One round of 19 frames takes 1.9 seconds, so 100000 loops outlast any play; unlockBox stops
    // them.
    if (crateNode && !frames.empty()) {
        crateNode->runAction(
            eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FrameSeconds, IdleLoops)));
    }
}

void SecretCrateBehaviorComponent::handleMessage(Message& message)
{
    if (!locked) {
        return;
    }
    switch (message.id) {
    case Msg_Stomped:
        unlockBox();
        break;
    case Msg_Collision:
        if (const auto* touch = message.as<MsgOnCollision>()) {
            const bool shot = Entity::getIntegerProperty(touch->other, Key::Class) == EntityClass::Projectile;
            // The hero opens the crate only with his body shape and while falling; walking into it
            // or touching it on the way up does nothing.
            const bool fallenInto = touch->otherShape == heroShapes::PlayerBody
                && Entity::getBoolProperty(touch->other, Key::PlayerIsFalling);
            if (shot || fallenInto) {
                unlockBox();
            }
        }
        break;
    case Msg_Remove_Entity_From_Scene:
        // Its platform going leaves the crate with nothing to hold and nothing to bounce on.
        if (const auto* about = message.as<MsgWithEntity>(); about && about->entity == hostPlatform) {
            locked = false;
        }
        break;
    default:
        break;
    }
}

// This can be called directly as well as from handleMessage, so it tests the lock itself. Without
// a sprite node the crate still sounds and unlocks, but no reward follows, as only the action
// sequence leads to reveal.
void SecretCrateBehaviorComponent::unlockBox()
{
    if (!locked || !Entity::isValid(hostPlatform)) {
        return;
    }
    if (crateNode) {
        // The idle loop has to stop first, or it would go on setting crate frames over the smoke.
        crateNode->stopAllActions();
        crateNode->runAction(eng::Sequence::create({playOnce(framesNamed(OpeningFrames)),
            eng::CallFunc::create(componentCallback(*this, &SecretCrateBehaviorComponent::reveal))}));
    }
    playSoundFile(OpenSound);
    // Cleared now and not in reveal, so a second hit during the 0.2 seconds of smoke cannot start
    // another opening.
    locked = false;
}

void SecretCrateBehaviorComponent::reveal()
{
    // The platform, and with it the crate's place, may have left while the smoke played.
    if (!rewardRecipe || !Entity::isValid(hostPlatform) || !crateNode) {
        return;
    }
    const EntityId reward = rewardRecipe(hostPlatform);
    if (eng::Node* rewardNode = getEntityRootNode(reward)) {
        // A child of the platform takes the crate's local x, any other reward its world x. For a
        // crate at 30 on an unscaled platform whose origin is at world x 200, that is 30 or 230.
        // The y stays as the recipe left it.
        const float x = Entity::getParent(reward) == hostPlatform
            ? crateNode->getPositionX()
            : crateNode->convertToWorldSpaceAR({0, 0}).x;
        rewardNode->setPositionX(x);
    }
    if (Entity::isValid(reward)) {
        MsgWithEntity add(Msg_Add_Entity_To_Scene, reward);
        sendMessage(add);
    }
    auto* hostSprite = Entity::getComponent<SpriteComponent>(hostPlatform);
    if (eng::Node* hostNode = hostSprite ? hostSprite->getNode() : nullptr) {
        eng::Sprite* smoke = eng::Sprite::create();
        smoke->setPosition(crateNode->getPosition());
        // The closing frames play once and end on discovery/invisible.png.
        if (eng::Animate* closing = playOnce(framesNamed(ClosingFrames))) {
            smoke->runAction(closing);
        }
        addNodeToLayerWithCameraMask(smoke, hostNode, 0);
    }
    crateNode->setVisible(false);
    // Sent last, when the reward already has its place and has been announced to the scene.
    if (Entity::isValid(reward)) {
        Message opened(Msg_Secret_Crate_Opened);
        sendMessage(reward, opened);
    }
}

} // namespace kz2
