/*
 * Turns a touch into a thrown basketball. Each evaluateTouches call decides from the permission
 * flag, the cooldown and the touch list whether shoot runs, then publishes the pose flag and
 * advances both timers. shoot builds the raw throw from the touch, creates the ball, looks for a
 * rim through findRim and, if there is one, lets aimThrowAtRim choose the velocity. The ball gets
 * its physics, position and starting size before it is added to the scene.
 */
#include "Components/Player/BasketballShoot.h"

#include "Actions/IntervalActions.h"
#include "Components/Monsters/BasketballHoop.h"
#include "Components/Monsters/CourtRivalPlay.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/BasketballThrow.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/AttachmentRecipes.h"
#include "Scene/Director.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float PointsPerMetre = 32.0f;
constexpr float TouchTurn = 0.0625f; // of the touch's distance from the middle
constexpr float AngleScale = 1.9f; // degrees per unit of turn
constexpr float SpawnAcross = 90.0f; // points from the hero along the throw
constexpr float SpawnUp = 70.0f;
constexpr float RimBelowSpawn = 200.0f; // a rim this far under the ball ends the search
constexpr float ThreePointReach = 370.0f; // points from the hero's hands
constexpr float HandsBelowCentre = 25.0f;
// A world gravity of -10 becomes 10 * 8 / 32 = 2.5, the same as DefaultGravity.
constexpr float WorldGravityScale = 8.0f / PointsPerMetre; // the solver's gravity per world unit
constexpr float DefaultGravity = 2.5f;
constexpr float BallGravityScale = 8.0f;
constexpr float GrowFrom = 0.5f; // of the ball's size as it leaves the hands
constexpr float GrowSeconds = 0.15f;

float solverGravity()
{
    const b2World* world = getActivePhysicsWorld();
    return world ? -world->GetGravity().y * WorldGravityScale : DefaultGravity;
}

// The last rim of the scene that is not too far under the ball; every rim met on the way that stands
// beyond the three-point reach counts the throw as one from afar.
const eng::Node* findRim(EntityId ball, eng::Vec2 spawn, eng::Vec2 hands, EntityId& rim)
{
    MsgGetSceneEntities query;
    sendMessage(query);
    const eng::Node* found = nullptr;
    // The walk goes on after a match, so a later match replaces an earlier one until the list ends
    // or a rim lies too low. With the ball at y 1000, an open rim at 790 ends the search and one
    // at 810 is still taken. Rims whose ball is taken are skipped before the height test, so they
    // cannot end it.
    for (auto it = query.entities.rbegin(); it != query.entities.rend(); ++it) {
        if (Entity::getIntegerProperty(*it, Key::Type) != EntityType::BasketballRimAndNet
            || Entity::getBoolProperty(*it, Key::IsBallTaken)) {
            continue;
        }
        const eng::Node* node = entityNode(*it);
        if (!node) {
            continue;
        }
        const eng::Vec2 at = node->convertToWorldSpaceAR({0, 0});
        if (at.y < spawn.y - RimBelowSpawn) {
            break;
        }
        found = node;
        rim = *it;
        auto* post = Entity::getComponent<BasketballHoopPostBehaviorComponent>(*it);
        if (post && std::hypot(at.x - hands.x, at.y - hands.y) > ThreePointReach) {
            post->addThreePointProjectile(ball);
        }
    }
    return found;
}

// A rim moves with its parent entity. Without a valid parent, or with one that has no moving
// component, the speed is 0 and aimThrowAtRim treats the rim as standing still.
float rimSpeed(EntityId rim)
{
    const EntityId platform = Entity::getParent(rim);
    const auto* moving = Entity::isValid(platform)
        ? Entity::getComponent<MovingPlatformBehaviorComponent>(platform)
        : nullptr;
    return moving ? moving->getMovingSpeed() : 0.0f;
}

} // namespace

void BasketballShootComponent::evaluateTouches()
{
    const bool allowed = Entity::hasFlagIntegerProperty(_owner, Key::PlayerCanShoot, 1);
    if (allowed && _cooldown >= CooldownLimit && !CoreTouch::touches.empty()) {
        shoot(CoreTouch::touches.back().location.x);
    }
    // Published after a possible throw and before the timers advance, so the pose shows in the
    // frame of the throw itself. Both timers stop at their limits; at one reference frame per
    // call, a held touch throws again 20 calls later.
    Entity::setBoolProperty(_owner, Key::IsShooting, allowed && _poseTimer < PoseWindow);
    _poseTimer = std::min(_poseTimer + CoreTime::fpsFactor, PoseWindow);
    _cooldown = std::min(_cooldown + CoreTime::fpsFactor, CooldownLimit);
}

void BasketballShootComponent::shoot(float touchX)
{
    _cooldown = 0.0f;
    _poseTimer = 0.0f;
    const eng::Node* own = entityNode(_owner);
    if (!own) {
        return;
    }
    const eng::Vec2 hero = own->getPosition();
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    // The angle is measured from the middle of the screen, while the touch offset passed below is
    // measured from the hero. A touch 160 points right of the middle gives 160 * 0.0625 * 1.9 = 19
    // degrees.
    const float degrees = (touchX - width * 0.5f) * TouchTurn * AngleScale;
    BasketballThrow thrown = basketballThrow(climbSpeed(_owner, hero), touchX - hero.x, degrees);
    const float theta = thrown.direction;
    // The start lies on an ellipse around the hero: 70 points above for a throw straight up,
    // nearly 90 to the side for a flat one.
    const eng::Vec2 spawn {hero.x + SpawnAcross * std::cos(theta), hero.y + SpawnUp * std::sin(theta)};
    // Created before the search for a rim, because findRim hands the ball's id to the hoop posts.
    const EntityId ball = createBasketballProjectile();

    // Written by findRim only when it returns a node, so it is read only inside that branch.
    EntityId rim;
    eng::Vec2 velocity = thrown.velocity;
    if (const eng::Node* rimNode = findRim(ball, spawn, {hero.x, hero.y - HandsBelowCentre}, rim)) {
        const RimTarget target {rimNode->convertToWorldSpaceAR({0, 0}), rimSpeed(rim)};
        velocity = aimThrowAtRim(thrown, spawn, target, solverGravity(),
            throwHeightFactor(Globals::MainScreenUpOffset), draws ? *draws : CourtDraws::engine());
    }
    const auto* physics = Entity::getComponent<PhysicsComponent>(ball);
    if (b2Body* body = physics ? physics->getBody() : nullptr) {
        // Must come before the spin: Box2D zeroes the angular velocity when this flag changes.
        body->SetFixedRotation(false);
        body->SetGravityScale(BallGravityScale);
        if (body->GetType() != b2_staticBody) {
            // Box2D counts counterclockwise as positive, so a throw to the right spins clockwise.
            body->SetAngularVelocity(-velocity.x);
            body->SetLinearVelocity({velocity.x, velocity.y});
            if (velocity.x != 0.0f || velocity.y != 0.0f) {
                body->SetAwake(true);
            }
        }
    }
    // Uses the direction of the touch, not the aimed velocity, so the hero's pose does not show
    // the aiming help.
    _angle = throwPoseAngle(theta);
    Entity::setFloatProperty(_owner, Key::ShootingAngle, _angle);
    if (eng::Node* node = entityNode(ball)) {
        node->setPosition(spawn);
    }
    if (eng::Node* root = getEntityRootNode(ball)) {
        root->setScale(GrowFrom);
        root->runAction(eng::ScaleTo::create(GrowSeconds, 1.0f));
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, ball);
    sendMessage(add);
    playAudioEffect();
}

} // namespace kz2
