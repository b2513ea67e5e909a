/*
 * Holds two platforms that give way under a landing, each guarded by its own _crumbled flag. The
 * cheese platform works in two stages: handleMessage turns off its shapes and schedules crumble,
 * which plays the frames and then asks for the entity's removal. The rock platform does it in one:
 * makePiecesFall spawns a falling entity for each entry of the Rocks table, then removes the
 * platform. Sounds are drawn at random from the tables in the header.
 */
#include "Components/Platforms/CrumblingPlatforms.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/SplashSprites.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Recipes/SpacePlatformRecipes.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

// Equal to the cheese platform's CrumbleDelay, so what stands on it has faded when the crumbling
// starts.
constexpr float ChildFadeSeconds = 0.15f;
constexpr const char* CheeseFrameFormat = "cheese-platform/{:02}.png";
constexpr const char* BannerIcon = "crumbling-platform/rock3.png";

// One rock's frame number, fall and spin (degrees per frame); the third tumbles.
struct Rock {
    int frame;
    float fall; // points per frame squared, before the platform's gravity scale
    float spin;
};
constexpr std::array<Rock, 4> Rocks {
    {{1, -0.24f, 0.0f}, {2, -0.28f, 0.0f}, {3, -0.32f, 0.3f}, {4, -0.26f, 0.0f}}};

template<std::size_t N> void playOneOf(const std::array<const char*, N>& sounds)
{
    // The upper bound is the last valid index: 1 for the two cheese sounds, 2 for the three rock
    // sounds.
    playSoundNamed(sounds[static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(N) - 1))]);
}

void removeFromScene(EntityId id)
{
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, id);
    sendMessage(remove);
}

} // namespace

void CheesePlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On || _crumbled) {
        return;
    }
    eng::Sprite* sprite = entitySprite(_owner);
    if (!sprite) {
        return;
    }
    // Set at the landing, not when the crumbling starts, so a second landing during the delay
    // cannot schedule it twice.
    _crumbled = true;
    for (const std::uint64_t shape :
        {std::uint64_t {shapes::platformTopShape}, std::uint64_t {shapes::platformShape}}) {
        MsgWithShape disable(Msg_Disable_Shape_Collisions, shape);
        sendMessage(_owner, disable);
    }
    // The children are faded one by one because the platform's own sprite has to stay visible
    // until it crumbles.
    for (eng::Node* child : sprite->getChildren()) {
        child->runAction(eng::FadeOut::create(ChildFadeSeconds));
    }
    sprite->runAction(eng::Sequence::create({eng::DelayTime::create(CrumbleDelay),
        eng::CallFunc::create(componentCallback(*this, &CheesePlatformBehaviorComponent::crumble))}));
    playOneOf(cheesePlatformAudio);
}

void CheesePlatformBehaviorComponent::crumble()
{
    // The sprite is looked up afresh, since this runs CrumbleDelay seconds after the landing.
    eng::Sprite* sprite = entitySprite(_owner);
    if (!sprite) {
        return;
    }
    const std::vector<eng::SpriteFrame*> frames = themedFrameSeries(CheeseFrameFormat, 1, CrumbleFrames);
    if (!frames.empty()) {
        // The first tall frame goes in together with the drop, so the old picture is not seen 42
        // points too low before the animation takes over.
        sprite->setSpriteFrame(frames.front());
    }
    sprite->setPositionY(sprite->getPositionY() - CrumbleDrop);
    // Without frames a plain delay of 0.03 * 16 = 0.48 seconds takes the animation's place, so the
    // removal still comes at the usual time.
    eng::FiniteTimeAction* crumbling = frames.empty()
        ? static_cast<eng::FiniteTimeAction*>(eng::DelayTime::create(FrameSeconds * CrumbleFrames))
        : eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FrameSeconds));
    sprite->runAction(
        eng::Sequence::create({crumbling, eng::CallFunc::create([id = _owner] { removeFromScene(id); })}));
}

void CrumblingPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (_crumbled) {
        return;
    }
    if (message.id == Msg_Jumped_On) {
        makePiecesFall();
    } else if (message.id == Msg_Collision) {
        const auto* collision = message.as<MsgOnCollision>();
        if (collision
            && (Entity::getIntegerProperty(collision->other, Key::Type) == EntityType::SkyhookZipline
                || Entity::getIntegerProperty(collision->other, Key::Class) == EntityClass::SceneObject)) {
            makePiecesFall();
        }
    }
}

void CrumblingPlatformBehaviorComponent::makePiecesFall()
{
    eng::Node* node = entityNode(_owner);
    // Frame 1 stands for the whole rock set. If it is missing, _crumbled stays false and the
    // platform remains in use.
    if (!node
        || !resourceHelper::containsSpriteFrameForTheme(fmt::format(RockFrameFormat, 1).c_str(), true)) {
        return;
    }
    const eng::Vec2 at = node->getPosition();
    countBrokenPlatform(BannerIcon);
    for (const Rock& rock : Rocks) {
        eng::Sprite* sprite
            = resourceHelper::getSpriteForTheme(fmt::format(RockFrameFormat, rock.frame).c_str());
        // The scale changes the fall but not the spin: at a scale of 0.5 the third rock falls at
        // -0.16 and still turns 0.3 degrees a frame.
        createFallingPiece(sprite, at, rock.fall * _piecesGravityScale, rock.spin);
    }
    removeFromScene(_owner);
    playOneOf(crumblingPlatformAudio);
    _crumbled = true;
}

void CrumblingPlatformBehaviorComponent::createFallingPiece(
    eng::Sprite* sprite, eng::Vec2 position, float verticalAcceleration, float spin)
{
    const EntityId piece = createSpaceCrumblingPlatformRockPieceEntity();
    // A rock whose frame is missing (already reported) falls as the piece's stand-in.
    if (auto* node = Entity::getComponent<MonoNodeComponent>(piece); node && sprite) {
        // The rock sprite is installed before the node is looked up again for positioning.
        node->setNode(sprite, false);
    }
    if (eng::Node* node = entityNode(piece)) {
        node->setPosition(position);
    }
    if (auto* fall = Entity::getComponent<FallBehaviorComponent>(piece)) {
        // The sideways drift is drawn anew for each rock, between -0.6 and 0.6. The fall is
        // configured before it is started, and both happen before the piece is sent to the scene.
        fall->configure(verticalAcceleration, eng::randomReal(-MaxDrift, MaxDrift), spin);
        fall->makeFall();
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, piece);
    sendMessage(add);
}

} // namespace kz2
