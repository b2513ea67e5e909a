/*
 * Lets the hero either bounce on a concrete block or break it, depending on direction and shape. A
 * collision goes to breakApart when the hero is not falling and hits with the builder head shape,
 * and to bounceHero when the hero falls and the contact is with the feet; other mixes do nothing.
 * Breaking sets _broken, which shuts out further collisions, then crumbles the sprite and throws
 * two new half entities with a velocity taken from the hero's last step.
 */
#include "Components/Platforms/ConcreteBlockPlatform.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Components/Platforms/HeroContact.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/JumpBehaviorComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Recipes/BuilderRecipes.h"
#include "Resources/ResourceHelper.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

#include <vector>

namespace kz2 {
namespace {

constexpr const char* CrumbleFramePattern = "platforms/blocks/block-{}.png";
constexpr int CrumbleFrames = 4;
constexpr float CrumbleFrameSeconds = 0.1f;
constexpr float HalfOffset = 40.0f; // points beside the block's centre
constexpr float ThrowFramesPerSecond = 40.0f; // the hero's last step is thrown on at this rate
constexpr float HeroReach = 59.0f; // points of the hero above the block a frame ago, for a landing from above

std::vector<eng::SpriteFrame*> crumbleFrames()
{
    std::vector<eng::SpriteFrame*> frames;
    for (int n = 1; n <= CrumbleFrames; ++n) {
        if (eng::SpriteFrame* frame
            = resourceHelper::getSpriteFrameForTheme(fmt::format(CrumbleFramePattern, n).c_str())) {
            frames.push_back(frame);
        }
    }
    return frames;
}

void throwHalf(EntityId half, eng::Vec2 at, eng::Vec2 velocity, float spin)
{
    if (eng::Node* node = entityNode(half)) {
        node->setPosition(at);
    }
    const auto* physics = Entity::getComponent<PhysicsComponent>(half);
    if (b2Body* body = physics ? physics->getBody() : nullptr) {
        // The velocity and spin are set before the half is sent to the scene, so it enters already
        // moving.
        body->SetLinearVelocity({velocity.x, velocity.y});
        body->SetAngularVelocity(spin);
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, half);
    sendMessage(add);
}

} // namespace

eng::Vec2 brokenBlockVelocity(eng::Vec2 heroStep)
{
    // A step of 8 points up in one frame becomes 8 * 40 = 320 points a second, which is then
    // divided by PointsPerMetre for the physics body.
    return heroStep * (ThrowFramesPerSecond / PointsPerMetre);
}

void ConcreteBlockPlatformComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision || _broken || collision->ownShape != shapes::concreteBlockShape
        || Entity::getIntegerProperty(collision->other, Key::Type) != EntityType::Player) {
        return;
    }
    const bool falling = Entity::getBoolProperty(collision->other, Key::PlayerIsFalling);
    if (!falling && collision->otherShape == shapes::builderHeadShape) {
        breakApart(collision->other);
    } else if (falling && isFeetContact(*collision)) {
        bounceHero(*collision);
    }
}

void ConcreteBlockPlatformComponent::breakApart(EntityId hero)
{
    eng::Sprite* sprite = entitySprite(_owner);
    // Returning before _broken is set leaves the block whole, so a later hit can try again.
    if (!sprite) {
        return;
    }
    _broken = true;
    const std::vector<eng::SpriteFrame*> frames = crumbleFrames();
    std::vector<eng::FiniteTimeAction*> steps;
    if (!frames.empty()) {
        steps.push_back(
            eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, CrumbleFrameSeconds)));
    }
    // Hide stands outside the frame check: with no crumble frames the sequence just hides the
    // block.
    steps.push_back(eng::Hide::create());
    sprite->runAction(eng::Sequence::create(steps));
    Message passThrough(Msg_Disable_Collisions);
    sendMessage(_owner, passThrough);

    const eng::Node* heroNode = entityNode(hero);
    const CompactTransform* previous = Entity::getPreviousTransform(hero);
    // Without a hero node or a previous transform the step is zero, and the halves start at rest.
    const eng::Vec2 step
        = heroNode && previous ? heroNode->getPosition() - previous->getPosition() : eng::Vec2 {};
    const eng::Vec2 velocity = brokenBlockVelocity(step);
    const eng::Vec2 at = sprite->getPosition();
    // The halves share one velocity but spin in opposite senses, by the sideways part of it; a
    // straight upward hit gives no spin.
    throwHalf(createBrokenBlockLeft(), at + eng::Vec2 {-HalfOffset, 0}, velocity, velocity.x);
    throwHalf(createBrokenBlockRight(), at + eng::Vec2 {HalfOffset, 0}, velocity, -velocity.x);
    playSoundFile(BreakSound);
}

void ConcreteBlockPlatformComponent::bounceHero(const MsgOnCollision& collision)
{
    eng::Node* hero = entityNode(collision.other);
    const eng::Node* own = entityNode(_owner);
    const CompactTransform* previous = Entity::getPreviousTransform(collision.other);
    // Puts the hero back at the moment of impact if it was high enough above the block a frame
    // ago. With the block at y 100 the previous y must be at least 159; a hero that went from 170
    // to 150 with toiTime 0.25 is set at 165. The sound and the bounce below do not depend on this
    // correction.
    if (collision.event.toiState == ToiState_Touching && hero && own && previous
        && previous->getPosition().y - HeroReach >= own->getPositionY()) {
        const eng::Vec2 from = previous->getPosition();
        hero->setPosition(from + (hero->getPosition() - from) * collision.event.toiTime);
    }
    playSoundFile(LandingSound);
    if (auto* jump = Entity::getComponent<JumpBehaviorComponent>(collision.other)) {
        jump->setJumpOffset(Globals::JumpOffset);
    }
}

} // namespace kz2
