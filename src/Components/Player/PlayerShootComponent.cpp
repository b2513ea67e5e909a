/*
 * Fires a straight shot for a touch that has just begun, and manages which shooter an entity uses.
 * evaluateTouches calls shoot, which turns the touch into an angle and lets launch aim, place and
 * announce the projectile. The static methods work on the entity's components: they swap shooters
 * and let a ride put the running shooter aside until it ends. removeShootComponent and endRide
 * finish by adding a default shooter if none is left. climbSpeed measures the hero's vertical
 * speed from its previous transform.
 */
#include "Components/Player/PlayerShootComponent.h"

#include "Base/Random.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/AttachmentRecipes.h"
#include "Math/Geometry.h"
#include "Platform/AudioManager.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Node.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float PoseFloor = -20.0f; // reference frames
constexpr float ShotSpeed = 36.0f; // points per reference frame
constexpr float MuzzleDistance = 10.0f; // points from the hero's centre along the shot
constexpr float TouchCentre = 160.0f; // half-scale points
constexpr float AnglePerHalfPoint = 1.9f * 0.125f; // degrees

// A shoot component of the entity's other than `incoming`, or null.
PlayerShootComponent* otherShooter(Component* component, const Component* incoming)
{
    if (!component || component == incoming) {
        return nullptr;
    }
    // Asks by interface rather than by exact type, unlike the getTypeId comparison in
    // removeAllPlayer.
    return static_cast<PlayerShootComponent*>(component->QueryInterface(PlayerShootComponent::TypeId));
}

} // namespace

// The centre is fixed at 160 half-scale points, whatever the visible width, unlike in
// lobbedAimForTouch. A touch at 320 gives 0 degrees, and one at 640 gives (320 - 160) * 0.2375 =
// 38.
float shotAngleForTouch(float touchX)
{
    return (touchX * 0.5f - TouchCentre) * AnglePerHalfPoint;
}

// Fills the list only when it is empty, so sounds chosen before awake are kept. destruct empties
// it, so a later awake starts from these defaults.
void PlayerShootComponent::awake()
{
    if (_audioEffects.empty()) {
        _audioEffects = {"projectile-1", "projectile-2"};
    }
}

void PlayerShootComponent::destruct()
{
    _audioEffects.clear();
    _projectileFactory = nullptr;
}

void PlayerShootComponent::setHorizontalAndVerticalOffset(float horizontal, float vertical)
{
    _horizontalOffset = horizontal;
    _verticalOffset = vertical;
}

void PlayerShootComponent::setAudioVolume(float volume)
{
    _audioVolume = std::clamp(volume, 0.0f, 1.0f);
}

void PlayerShootComponent::playAudioEffect()
{
    AudioManager* audio = AudioManager::getInstance();
    if (!audio || _audioEffects.empty()) {
        return;
    }
    // The upper bound is inclusive, hence the - 1; the check for an empty list above keeps it from
    // becoming -1.
    const auto pick = static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(_audioEffects.size()) - 1));
    const AudioManager::SoundId id = audio->playEffect(resourceHelper::getAudioFile(_audioEffects[pick]));
    if (_audioVolume < 1.0f && id != AudioManager::INVALID_SOUND_ID) {
        audio->setEffectVolume(id, _audioVolume);
    }
}

void PlayerShootComponent::evaluateTouches()
{
    const bool allowed = Entity::hasFlagIntegerProperty(_owner, Key::PlayerCanShoot, 1);
    const auto& touches = CoreTouch::touches;
    // Only the frame in which the touch begins counts, so a held finger fires once. There is no
    // cooldown here, unlike in ParabolaShootComponent.
    if (allowed && !touches.empty() && touches.back().phase == CoreTouchEvent::Began) {
        shoot(touches.back().location.x);
    }
    Entity::setBoolProperty(_owner, Key::IsShooting, allowed && _poseTimer < PoseWindow);
    _poseTimer = std::clamp(_poseTimer + CoreTime::fpsFactor, PoseFloor, PoseWindow);
}

void PlayerShootComponent::shoot(float touchX)
{
    _poseTimer = 0.0f;
    _angle = shotAngleForTouch(touchX);
    launch(makeProjectile(), _angle, ShotSpeed);
    Entity::setFloatProperty(_owner, Key::ShootingAngle, _angle);
}

// The angle is measured from straight up, positive to the right, so sine gives x and cosine gives
// y. At 30 degrees and speed 36 the trajectory is about (18, 31.2), and the shot starts about (5,
// 8.7) from the hero before the offsets. If either node is absent, the projectile is neither heard
// nor added to the scene, though _angle has changed.
void PlayerShootComponent::launch(EntityId projectile, float angle, float speed)
{
    _angle = angle;
    Transform* own = Entity::getTransform(_owner);
    Transform* shot = Entity::getTransform(projectile);
    if (!own || !own->getNode() || !shot || !shot->getNode()) {
        return;
    }
    const eng::Vec2 direction {
        std::sin(eng::degreesToRadians(angle)), std::cos(eng::degreesToRadians(angle))};
    const eng::Vec2 from = own->getNode()->getPosition();
    const float falling = Entity::getFloatProperty(_owner, Key::PlayerFallingOffset);
    if (auto* motion = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(projectile)) {
        motion->setTrajectory(direction * speed);
    }
    shot->getNode()->setPosition(from.x + _horizontalOffset + MuzzleDistance * direction.x,
        from.y + _verticalOffset + falling + MuzzleDistance * direction.y);
    shot->getNode()->setRotation(angle);
    playAudioEffect();
    MsgWithEntity add(Msg_Add_Entity_To_Scene, projectile);
    sendMessage(add);
}

EntityId PlayerShootComponent::makeProjectile() const
{
    return _projectileFactory ? _projectileFactory() : createProjectile();
}

// Makes room for an incoming shooter. If a ride is shooting, the incoming one is switched off and
// waits in the ride's _setAside, and the shooter that waited there is removed. Otherwise the first
// other shooter found is removed. The loops run over a copy of the component list because removal
// changes the entity's own. With a null incoming, the ride pass matches nothing and the second
// pass removes the first shooter it finds.
void PlayerShootComponent::setPlayerShootComponent(EntityId entity, Component* incoming)
{
    const ComponentList snapshot = Entity::getComponentSet(entity);
    for (const ComponentId& id : snapshot) {
        auto* other = otherShooter(id.resolve(), incoming);
        if (other && other->_isRide && incoming) {
            // The ride keeps shooting: the incoming shooter waits in place of the one set aside.
            const ComponentId waiting = other->_setAside;
            other->_setAside = incoming->getComponentId();
            incoming->setActive(false);
            Entity::removeComponent(entity, waiting);
            return;
        }
    }
    for (const ComponentId& id : snapshot) {
        if (otherShooter(id.resolve(), incoming)) {
            Entity::removeComponent(entity, id);
            return;
        }
    }
}

// The default check has to follow the removal; before it, the outgoing shooter would itself count
// as present and no default would be made.
void PlayerShootComponent::removeShootComponent(EntityId entity, Component* outgoing)
{
    if (!outgoing) {
        return;
    }
    const ComponentId outgoingId = outgoing->getComponentId();
    Entity::removeComponent(entity, outgoingId);
    setDefaultPlayerShootComponent(entity);
}

// Switches off the first active shooter other than the ride and remembers it by id, not by
// pointer, because setPlayerShootComponent may remove or replace it during the ride. The ride is
// marked even when there was nothing to put aside.
void PlayerShootComponent::rideOver(EntityId entity, PlayerShootComponent* ride)
{
    if (!ride) {
        return;
    }
    for (const ComponentId& id : Entity::getComponentSet(entity)) {
        if (Component* running = otherShooter(id.resolve(), ride); running && running->isActive()) {
            running->setActive(false);
            ride->_setAside = id;
            break;
        }
    }
    ride->_isRide = true;
}

// The id is copied out before the ride that holds it is removed. If it no longer resolves, nothing
// is switched back on, and the last call adds a default shooter when the entity has none.
void PlayerShootComponent::endRide(EntityId entity, PlayerShootComponent* ride)
{
    if (!ride) {
        return;
    }
    const ComponentId setAside = ride->_setAside;
    Entity::removeComponent(entity, ride->getComponentId());
    if (Component* back = setAside.resolve()) {
        back->setActive(true);
    }
    setDefaultPlayerShootComponent(entity);
}

void PlayerShootComponent::setDefaultPlayerShootComponent(EntityId entity)
{
    if (!Entity::getComponent(entity, PlayerShootComponent::TypeId)) {
        createComponent<PlayerShootComponent>(entity)->awake();
    }
}

// Decides only about the incoming component; the others stay as they are. It is woken when the
// entity has another shooter and no other component of the incoming one's exact type. A second
// component of the same type, or one on an entity without another shooter, is removed again.
void PlayerShootComponent::removeAllPlayer(EntityId entity, Component* incoming)
{
    if (!incoming) {
        return;
    }
    bool shoots = false;
    bool sameKind = false;
    for (const ComponentId& id : Entity::getComponentSet(entity)) {
        Component* component = id.resolve();
        if (!component || component == incoming) {
            continue;
        }
        sameKind = sameKind || component->getTypeId() == incoming->getTypeId();
        shoots = shoots || component->QueryInterface(PlayerShootComponent::TypeId) != nullptr;
    }
    if (shoots && !sameKind) {
        incoming->awake();
    } else {
        Entity::removeComponent(entity, incoming->getComponentId());
    }
}

float PlayerShootComponent::playerVelocity()
{
    const EntityId hero = Globals::getPlayerEntityId();
    const Transform* transform = Entity::isValid(hero) ? Entity::getTransform(hero) : nullptr;
    const eng::Node* node = transform ? transform->getNode() : nullptr;
    return node ? climbSpeed(hero, node->getPosition()) : 0.0f;
}

// Metres per second, positive when rising: 8 points since the previous transform give 8 * 60 / 32
// = 15. The step is taken to last 1/60 s whatever the real frame time, and without a previous
// transform the result is 0.
float climbSpeed(EntityId hero, eng::Vec2 now)
{
    constexpr float PointsPerMetre = 32.0f;
    constexpr float FramesPerSecond = 60.0f;
    const CompactTransform* previous = Entity::getPreviousTransform(hero);
    return previous ? (now.y - previous->getPosition().y) * FramesPerSecond / PointsPerMetre : 0.0f;
}

} // namespace kz2
