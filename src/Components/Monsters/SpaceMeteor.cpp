/*
 * Sends a meteor across the screen on a random slanted path and ends it at the first platform that
 * can be cracked. awake sets path, start and sound; handleMessage filters collisions and hands the
 * platform to explode, which adds the crack, swaps the meteor for an explosion, stops the flight
 * and shakes the cameras. The entity stays in the scene until the explosion is over and then asks
 * to be removed. The `exploded` flag makes all this happen once.
 */
#include "Components/Monsters/SpaceMeteor.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Monsters/PlatformMonsters.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/SplashSprites.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <algorithm>
#include <fmt/format.h>

namespace kz2 {
namespace {

// Each camera's shake: the world's first, then the one in front of it.
struct Shake {
    float seconds;
    float strength;
    float speed;
};
constexpr Shake CameraShakes[] = {{1.2f, 0.5f, 3.0f}, {1.3f, 0.5f, 2.0f}};

// Asks by message for a camera's node; callers must be ready for null.
eng::Node* shakeNode(std::int32_t which)
{
    MsgGetNode query(Msg_Get_Shake_Node, which);
    sendMessage(query);
    return query.node;
}

// Both cameras shake, unless the world's is shaking already.
void shakeCameras()
{
    for (std::int32_t which = 0; which < 2; ++which) {
        eng::Node* camera = shakeNode(which);
        // MonsterScareComponent puts the same tag on the world camera's node, so a scare in
        // progress holds back a meteor's shake, and the other way round.
        if (camera && camera->getActionByTag(scareShakeActionTag)) {
            if (which == 0) {
                return;
            }
            continue;
        }
        if (camera) {
            const Shake& shake = CameraShakes[which];
            // Speed is passed before strength, the reverse of their order in Shake.
            camera->runAction(ActionShake::create(shake.seconds, shake.speed, shake.strength))
                ->setTag(scareShakeActionTag);
        }
    }
}

} // namespace

void SpaceMeteorComponent::awake()
{
    // Maps 0 to 1 onto -1 to 1, so either side is about equally likely.
    const bool fromLeft = 2.0f * eng::randomReal(0.0f, 1.0f) - 1.0f < 0.0f;
    const float slant = LeastSlant + SlantSpread * eng::randomReal(0.0f, 1.0f);
    const float angle = fromLeft ? -slant : slant;
    if (auto* flight = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(_owner)) {
        // The sprite's angle is clockwise, so its negative goes to turnedBy. From the left with a
        // slant of 30 the angle is -30 and the path (5, -8.66) a frame, to the right and down.
        flight->setTrajectory(turnedBy({0.0f, -Speed}, -angle));
    }
    auto* director = eng::Director::getInstance();
    const eng::Size visible = director->getVisibleSize();
    const float x = fromLeft ? director->getVisibleOrigin().x - OffScreen : visible.width + OffScreen;
    // With a visible height of 1000 the start lies between 600 and 1000.
    const float y = visible.height * (LowestStart + (1.0f - LowestStart) * eng::randomReal(0.0f, 1.0f));
    if (eng::Node* meteor = findFirstNodeWithName(MeteorNodeName, _owner)) {
        meteor->setRotation(angle);
    }
    if (eng::Node* root = entityNode(_owner)) {
        root->setPosition({x, y});
    }
    flightSoundId = playSoundFile(FlightSound);
}

void SpaceMeteorComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    // `collision` must be tested first, since the later conditions read from it. Platforms already
    // broken are ignored and the meteor flies on.
    if (!collision || exploded
        || Entity::getIntegerProperty(collision->other, Key::Class) != EntityClass::Platform
        || Entity::getIntegerProperty(collision->other, Key::Type) == EntityType::BrokenPlatform) {
        return;
    }
    const std::string crackFrame = fmt::format(CrackFrameFormat, eng::randomInt(1, 2));
    // In a theme without cracks meteors fly on through the platforms.
    if (!resourceHelper::containsSpriteFrameForTheme(crackFrame.c_str(), true)) {
        return;
    }
    explode(collision->other, crackFrame.c_str());
}

void SpaceMeteorComponent::explode(EntityId platform, const char* crackFrame)
{
    crack(platform, crackFrame);
    showExplosion();
    stopSound(flightSoundId);
    playSoundFile(HitSound);
    if (auto* flight = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(_owner)) {
        // The root has to stand still, because the explosion is its child and would go on along
        // the path.
        flight->setTrajectory({0.0f, 0.0f});
    }
    shakeCameras();
    exploded = true;
}

void SpaceMeteorComponent::crack(EntityId platform, const char* crackFrame) const
{
    const auto* holder = Entity::getComponent<MonoNodeComponent>(platform);
    eng::Node* platformNode = holder ? holder->getNode() : nullptr;
    const eng::Node* meteor = entityNode(_owner);
    eng::Sprite* crack = platformNode && meteor ? resourceHelper::getSpriteForTheme(crackFrame) : nullptr;
    if (!crack) {
        return;
    }
    // The point of the platform's middle line nearest the meteor, kept within the crack's reach.
    const eng::Vec2 middle = platformNode->getPosition();
    // With the platform's middle at x 200 the crack may lie from 173 to 227, so a meteor at 240
    // puts it at 227.
    const eng::Vec2 nearest {
        std::clamp(meteor->getPositionX(), middle.x - CrackHalfWidth, middle.x + CrackHalfWidth), middle.y};
    const eng::Node* layer = platformNode->getParent();
    // The point is in the space of the platform's parent and goes through world space into the
    // platform's own. As a child, the crack then moves with the platform.
    const eng::Vec2 world = layer ? layer->convertToWorldSpace(nearest) : nearest;
    crack->setPosition({platformNode->convertToNodeSpace(world).x, CrackHeight});
    platformNode->addChild(crack);
    // The crack takes the platform's mask so that the same cameras draw both.
    crack->setCameraMask(platformNode->getCameraMask());
}

void SpaceMeteorComponent::showExplosion()
{
    // The body follows the meteor's sprite, which leaves with its holder: from here on it would sit at
    // the world's origin, where it must not break whatever stands there.
    for (const ComponentId& id : Entity::getComponentIds(_owner, PhysicsComponent::TypeId)) {
        if (auto* body = static_cast<PhysicsComponent*>(id.resolve())) {
            body->setCollisionsEnabled(false);
        }
    }
    if (eng::Node* meteor = findFirstNodeWithName(MeteorNodeName, _owner)) {
        meteor->removeFromParent();
    }
    eng::Node* root = entityNode(_owner);
    if (!root) {
        return;
    }
    // Captures the entity's id and not `this`, so the callback doesn't depend on the component
    // still being there.
    auto remove = eng::CallFunc::create([id = _owner] {
        MsgWithEntity removal(Msg_Remove_Entity_From_Scene, id);
        sendMessage(removal);
    });
    const std::vector<eng::SpriteFrame*> frames = themedFrameSeries(ExplosionFrameFormat, 1, ExplosionFrames);
    // Without explosion frames the entity still waits the 0.2 seconds that five frames of 0.04
    // would take, and is then removed all the same.
    if (frames.empty()) {
        root->runAction(
            eng::Sequence::create({eng::DelayTime::create(ExplosionFrameSeconds * ExplosionFrames), remove}));
        return;
    }
    eng::Sprite* explosion = eng::Sprite::createWithSpriteFrame(frames.front());
    explosion->runAction(eng::Sequence::create(
        {eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, ExplosionFrameSeconds)),
            remove}));
    root->addChild(explosion);
}

} // namespace kz2
