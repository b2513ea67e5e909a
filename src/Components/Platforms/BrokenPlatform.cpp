/*
 * Breaks a platform once, either when it is jumped on or when a suitable object hits it. Both
 * messages lead to makePiecesFall(), which counts the break, gives the two piece children physics
 * bodies, detaches the children, plays a sound and asks for the platform's removal. The running
 * total lives in the user settings, outside any one platform.
 */
#include "Components/Platforms/BrokenPlatform.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/GameEvent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Resources/ResourceHelper.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/UserInterfaceManager.h"
#include "Utils/Hash.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr int BreaksPerBanner = 5;
constexpr const char* BannerIcon = "platforms/broken-left-platform.png";
constexpr const char* BannerSound = "collect2";
constexpr std::uint64_t BannerId = constexpr_sdbm("broken");
constexpr float PieceGravityScale = 6.0f;
constexpr float PieceFriction = 100.0f;
constexpr float PieceDropImpulse = -10.0f; // kilogram metres per second, downward
constexpr float PieceSpinImpulse = 5.0f; // kilogram square metres per second, halved and turned per piece

bool breaksPlatform(EntityId other)
{
    const std::int32_t otherClass = Entity::getIntegerProperty(other, Key::Class);
    const std::int32_t otherType = Entity::getIntegerProperty(other, Key::Type);
    // Tested before the class, so a mini copter never breaks the platform, whatever its class is.
    if (otherType == EntityType::MiniCopter) {
        return false;
    }
    return otherClass == EntityClass::Platform || otherClass == EntityClass::SceneObject
        || otherType == EntityType::ScenePhysicsPiece || otherType == EntityType::SkyhookZipline;
}

void makePieceTumble(EntityId piece, std::uint64_t shape, float spin)
{
    auto* physics = createComponent<PhysicsComponent>(piece);
    physics->configureForCollisions(shape, CollisionType::Dynamic, false, true, false);
    b2Body* body = physics->getBody();
    if (!body) {
        return;
    }
    body->SetGravityScale(PieceGravityScale);
    // A body with fixed rotation ignores angular impulses, so this has to come before the spin is
    // applied.
    body->SetFixedRotation(false);
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        fixture->SetFriction(PieceFriction);
    }
    // Pushing at the centre of mass adds no turn of its own; the rotation comes only from the
    // angular impulse below, where a spin of 5 becomes -10.
    body->ApplyLinearImpulse({0.0f, PieceDropImpulse}, body->GetWorldCenter(), true);
    body->ApplyAngularImpulse(-2.0f * spin, true);
}

} // namespace

void BrokenPlatformBehaviorComponent::awake()
{
    // Fills in the default only when no sounds were given, so a theme's own list is kept.
    if (_breakSounds.empty()) {
        _breakSounds.emplace_back(DefaultBreakSound);
    }
}

void BrokenPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (_broken) {
        return;
    }
    if (message.id == Msg_Jumped_On) {
        makePiecesFall();
    } else if (message.id == Msg_Collision) {
        const auto* collision = message.as<MsgOnCollision>();
        if (collision && breaksPlatform(collision->other)) {
            makePiecesFall();
        }
    }
}

// The stored total grows by one at each call, starting from 0 when the key is absent. Totals such
// as 5 and 10 show a banner, the latter reading "broken 10".
void countBrokenPlatform(const char* bannerIcon)
{
    UserSettings& settings = UserSettings::getInstance();
    const int breaks = settings.getIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey, 0) + 1;
    settings.setIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey, breaks);
    if (breaks % BreaksPerBanner == 0) {
        UserInterfaceManager::getInstance().postLiveNotification(
            {resourceHelper::getSpriteNameForTheme(bannerIcon), fmt::format("broken {}", breaks), BannerSound,
                BannerId});
    }
}

void BrokenPlatformBehaviorComponent::countBreak() const
{
    if (_countsForAchievement) {
        countBrokenPlatform(BannerIcon);
    }
}

void BrokenPlatformBehaviorComponent::makePiecesFall()
{
    countBreak();
    // Reported even for a platform that does not count for the achievement.
    reportGameEvent(GameEventCode::BreakPlatform);
    // A coin flip for the first child's direction: a random 0.3 gives -0.4 and so -5, while 0.5 or
    // more gives 5.
    float spin = 2.0f * eng::randomReal(0.0f, 1.0f) - 1.0f < 0.0f ? -PieceSpinImpulse : PieceSpinImpulse;
    for (const EntityId child : Entity::getChildren(_owner)) {
        const std::int32_t type = Entity::getIntegerProperty(child, Key::Type);
        if (type == EntityType::BrokenPlatformPiece1) {
            makePieceTumble(child, shapes::brokenLeftPieceShape, spin);
        } else if (type == EntityType::BrokenPlatformPiece2) {
            makePieceTumble(child, shapes::brokenRightPieceShape, spin);
        }
        // Every child is detached, not only the two halves, and this happens before the platform's
        // own removal is requested.
        MsgWithEntity detach(Msg_Detach_Entity, child);
        sendMessage(detach);
        // The sign flips after each child of any type, so halves that follow each other in the
        // list turn opposite ways.
        spin = -spin;
    }
    if (!_breakSounds.empty()) {
        const auto last = static_cast<int>(_breakSounds.size()) - 1;
        playSoundFile(_breakSounds[static_cast<std::size_t>(eng::randomInt(0, last))]);
    }
    // Set before the removal message, so that further landings or hits on the platform are ignored
    // from here on.
    _broken = true;
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _owner);
    sendMessage(remove);
}

} // namespace kz2
