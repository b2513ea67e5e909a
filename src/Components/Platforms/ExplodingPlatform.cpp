/*
 * Blows up a platform in reach of the hero and throws its pieces. The plain platform goes from
 * waiting through a tinted countdown to exploded, one step per performBehavior call; the timed one
 * replaces the countdown with a tint action whose end calls the same startExplosion. That swaps
 * the platform's node for an explosion scene, and an event in the scene's timeline, not the swap
 * itself, sends the message to disable collisions and releases the pieces. The state leaves
 * Waiting once and never returns, so a platform explodes once.
 */
#include "Components/Platforms/ExplodingPlatform.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Recipes/SharedSteps.h"
#include "Resources/SceneFileCache.h"
#include "Timeline/Timeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr float ArmingSide = 200; // points to either side
constexpr float FuseSeconds = 1.5f;
constexpr float PieceSpeed = 40; // physics units a second
constexpr const char* ExplosionScene = "explodingplatform";
const std::array<std::string, 2> explodingPlatformAudio {"explode-1", "explode-2"};

struct Piece {
    const char* frame;
    const char* shape;
    eng::Vec2 offset; // points from the platform
    float fromAngle; // radians; the direction is drawn over the half turn that follows
    float turn; // radians of the draw's range
    float ySign;
};

constexpr float Pi = std::numbers::pi_v<float>;
// The left piece draws its angle from Pi / 2 to 3 * Pi / 2, where the cosine is not positive, so
// it never flies right; the right piece has the opposite half turn and the centre one the full
// circle.
constexpr Piece Pieces[] = {
    {"platforms/exploding/piece-left.png", "piece-left-collision", {-30, 2}, Pi / 2, Pi, 1},
    {"platforms/exploding/piece-right.png", "piece-right-collision", {30, 2}, 3 * Pi / 2, Pi, 1},
    {"platforms/exploding/piece-center.png", "piece-center-collision", {0, 2}, 0, 2 * Pi, -1},
};

std::uint8_t mix(std::uint8_t start, std::uint8_t end, float left)
{
    // `left` has to lie within 0 to 1, or the result could leave the byte's range. From 229 to 191
    // with 0.5 left: 191 + 0.5 * 38 = 210. The difference is taken as an int, so a channel may
    // also rise.
    return static_cast<std::uint8_t>(static_cast<float>(end) + left * static_cast<float>(start - end));
}

} // namespace

eng::Color3B countdownTint(eng::Color3B start, eng::Color3B end, float left)
{
    // The last frame's step can take the count below 0; the tint stops at the end colour.
    const float f = std::clamp(left, 0.0f, 1.0f);
    return {mix(start.r, end.r, f), mix(start.g, end.g, f), mix(start.b, end.b, f)};
}

void playExplodingPlatformSound()
{
    const auto pick = static_cast<std::size_t>(eng::randomInt(0, explodingPlatformAudio.size() - 1));
    playSoundNamed(explodingPlatformAudio[pick]);
}

bool heroArmsPlatform(eng::Vec2 hero, eng::Vec2 platform, float jumpSpeed, float height)
{
    // A hero at y = 100 has its feet at 40, so a platform at 340 is just within the default
    // height. There is no lower bound: a platform below the feet passes too, and armFor still asks
    // for a count of at least 1.
    return jumpSpeed > 0 && platform.y - (hero.y - HeroFeetBelow) <= height
        && std::fabs(platform.x - hero.x) < ArmingSide;
}

bool heroSetsOffTimedPlatform(eng::Vec2 hero, eng::Vec2 platform, float height, float side)
{
    // Both limits are exclusive here: with the feet at 40 and the default height, a platform at
    // 539 goes off and one at 540 does not.
    return platform.y - (hero.y - HeroFeetBelow) < height && std::fabs(platform.x - hero.x) < side;
}

void ExplodingPlatformComponent::awake()
{
    const auto* holder = Entity::getComponent<MonoNodeComponent>(_owner);
    _node = holder ? holder->getNode() : nullptr;
    if (_node) {
        _node->setColor(_startColor);
    }
    _player = Globals::getPlayerEntityId();
}

void ExplodingPlatformComponent::destruct()
{
    _node = nullptr;
}

// Works on either side of awake: before it, the stored start colour is applied there; after it,
// the sprite takes the colour here.
void ExplodingPlatformComponent::setColors(eng::Color3B start, eng::Color3B end)
{
    _startColor = start;
    _endColor = end;
    if (eng::Sprite* sprite = entitySprite(_owner)) {
        sprite->setColor(start);
    }
}

void ExplodingPlatformComponent::performBehavior()
{
    if (_state == State::Waiting) {
        const eng::Node* hero = entityNode(_player);
        const eng::Node* own = entityNode(_owner);
        if (hero && own) {
            armFor(hero->getPosition(), own->getPosition());
        }
    } else if (_state == State::CountingDown) {
        _framesLeft -= CoreTime::fpsFactor;
        if (_node) {
            // Armed with 30 frames and 15 left, the share is 0.5 and the tint is halfway to the
            // end colour.
            _node->setColor(countdownTint(_startColor, _endColor, _framesLeft / _totalFrames));
        }
        if (_framesLeft <= 0) {
            startExplosion();
            _state = State::Exploded;
        }
    }
}

void ExplodingPlatformComponent::armFor(eng::Vec2 heroAt, eng::Vec2 at)
{
    const float jump = Entity::getFloatProperty(_player, Key::JumpOffset);
    if (!heroArmsPlatform(heroAt, at, jump)) {
        return;
    }
    // Measured from the feet, the same point heroArmsPlatform tests, since they are what reaches
    // the platform.
    _framesLeft = static_cast<float>(framesToReachTarget(at.y, jump, heroAt.y - HeroFeetBelow));
    // A shorter count leaves the platform waiting, to be tested again next frame; it also keeps
    // the countdown's division away from a total of 0.
    if (_framesLeft >= 1) {
        _totalFrames = _framesLeft;
        _state = State::CountingDown;
    }
}

void ExplodingPlatformComponent::startExplosion()
{
    playExplodingPlatformSound();
    auto* holder = Entity::getComponent<MonoNodeComponent>(_owner);
    eng::Node* explosion = SceneFileCache::getInstance().createNode(ExplosionScene);
    if (!holder || !explosion) {
        return;
    }
    const eng::Node* old = holder->getNode();
    // Read before the swap, while the holder still has the old node; the explosion takes over the
    // mask so that the same cameras draw it.
    const std::uint16_t mask = old ? old->getCameraMask() : explosion->getCameraMask();
    holder->setNode(explosion, true);
    explosion->setCameraMask(mask);
    // The scene node carries its timeline as a tagged action. With none there the new node stays,
    // but no frame event arrives to throw the pieces.
    auto* timeline = dynamic_cast<eng::Timeline*>(explosion->getActionByTag(timelineActionTag));
    if (!timeline) {
        return;
    }
    // The handler finds the platform through the pool of whichever kind of exploding platform it is.
    timeline->setFrameEventCallFunc([id = _id](const eng::FrameEvent& frame, eng::Node*) {
        if (auto* live = dynamic_cast<ExplodingPlatformComponent*>(id.resolve())) {
            live->onFrameEvent(frame.name);
        }
    });
    timeline->gotoFrameAndPlay(0, false);
}

void ExplodingPlatformComponent::onFrameEvent(const std::string& name)
{
    if (name != ThrowPiecesEvent) {
        return;
    }
    // Sent before _throwPieces is looked at, so a platform that stays as wreckage sends it too.
    Message passThrough(Msg_Disable_Collisions);
    sendMessage(_owner, passThrough);
    if (const eng::Node* own = entityNode(_owner); own && _throwPieces) {
        throwBrokenPieces(own->getPosition());
    }
}

void ExplodingPlatformComponent::throwBrokenPieces(eng::Vec2 at)
{
    for (const Piece& piece : Pieces) {
        const EntityId id = createScenePhysicsPiece(piece.frame, piece.shape);
        if (eng::Node* node = entityNode(id)) {
            node->setPosition(at + piece.offset);
        }
        // For the left piece a draw of 0.5 gives Pi / 2 + Pi / 2 = Pi, a velocity of 40 straight
        // to the left.
        const float angle = piece.fromAngle + eng::randomReal(0, 1) * piece.turn;
        const auto* physics = Entity::getComponent<PhysicsComponent>(id);
        if (b2Body* body = physics ? physics->getBody() : nullptr) {
            body->SetLinearVelocity(
                {PieceSpeed * std::cos(angle), piece.ySign * PieceSpeed * std::sin(angle)});
            body->SetAwake(true);
        }
        // Comes last, so the piece enters the scene already in place and moving; one without a
        // body is added all the same.
        MsgWithEntity add(Msg_Add_Entity_To_Scene, id);
        sendMessage(add);
    }
}

void TimerExplodingPlatformComponent::awake()
{
    _player = Globals::getPlayerEntityId();
    if (eng::Sprite* sprite = entitySprite(_owner)) {
        sprite->setColor(_startColor);
    }
}

void TimerExplodingPlatformComponent::performBehavior()
{
    const eng::Node* hero = entityNode(_player);
    const eng::Node* own = entityNode(_owner);
    if (_state == State::Waiting && hero && own
        && heroSetsOffTimedPlatform(hero->getPosition(), own->getPosition())) {
        executeExplosion();
        // Set when the fuse is lit, not when the blast comes, so later frames cannot light a
        // second one.
        _state = State::Exploded;
    }
}

void TimerExplodingPlatformComponent::executeExplosion()
{
    eng::Sprite* sprite = entitySprite(_owner);
    if (!sprite) {
        return;
    }
    // The sequence holds the blast back until the tint has run its 1.5 seconds.
    sprite->runAction(eng::Sequence::create({eng::TintTo::create(FuseSeconds, _endColor),
        eng::CallFunc::create(componentCallback(*this, &TimerExplodingPlatformComponent::startExplosion))}));
}

} // namespace kz2
