/*
 * Runs a balloon and the bonus it drops, both as scene components driven by messages and a
 * per-frame step. The balloon swings between calm spells and sideways gusts until a stomp or a
 * projectile bursts it; it then builds the bonus through its recipe, hands it an impulse and a
 * letter, and plays its burst clip before leaving the scene. The bonus uses those two values when
 * it awakes, ignores collisions for a short delay, then waits for the player. Timeline and action
 * callbacks hold ids, not pointers, and look the component up again, because it may be gone when
 * they fire.
 */
#include "Components/Boosters/Balloons.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Widgets/Text.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* BurstClip = "burst";
constexpr const char* AppearClip = "appear";
constexpr const char* RotateClip = "rotate";
constexpr const char* LetterName = "letter";
constexpr const char* CollectSound = "audio-ogg/collect.ogg";
constexpr eng::Vec2 StompImpulse {0.0f, 50.0f}; // kilogram metres per second
constexpr eng::Vec2 ShotImpulse {0.0f, 35.0f};
// A gust's target is GustBase plus a random share of GustSpread, so its size lies between 1.0 and
// 1.5, pointing left or right.
constexpr float GustBase = 1.0f, GustSpread = 0.5f; // impulse of a gust's target
constexpr float DipSeconds = 0.8f;
constexpr eng::Vec2 Dip {0.0f, -6.0f}; // points
constexpr float DipPeriod = 0.6f;
constexpr float FadeSeconds = 0.2f;
constexpr float GrowSeconds = 0.3f;
constexpr float GrowScale = 2.0f;

// Answers null when the entity has no physics component, no body, or a body that isn't dynamic, so
// callers need just one check before pushing.
b2Body* dynamicBody(EntityId id)
{
    auto* physics = Entity::getComponent<PhysicsComponent>(id);
    b2Body* body = physics ? physics->getBody() : nullptr;
    return body && body->GetType() == b2_dynamicBody ? body : nullptr;
}

// The impulse acts at the centre of mass, so it changes speed without adding spin. The change is
// impulse divided by mass: 50 on a 2 kg body adds 25 metres per second.
void pushBody(b2Body* body, eng::Vec2 impulse)
{
    body->SetAwake(true);
    body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

void removeFromScene(EntityId id)
{
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, id);
    sendMessage(remove);
}

} // namespace

// The cast is unchecked: the action carrying timelineActionTag has to be a Timeline. Without a
// root node or such an action the pointer stays null, and the other methods test for that.
void BalloonComponent::awake()
{
    rootNode = getEntityRootNode(_owner);
    if (rootNode) {
        timeline = static_cast<eng::Timeline*>(rootNode->getActionByTag(timelineActionTag));
    }
}

void BalloonComponent::destruct()
{
    // The timeline is reference counted and can outlive this component, so its end callback is
    // cleared before the reference is dropped.
    if (timeline) {
        timeline->setAnimationEndCallFunc(BurstClip, nullptr);
    }
    timeline = nullptr;
    rootNode = nullptr;
}

// Two states share one timer. Calm counts down without pushing; the frame in which it runs out
// only picks the gust's target and restarts the force from zero, and the pushing begins on the
// next frame.
void BalloonComponent::performBehavior()
{
    const float dt = CoreTime::averageDeltaTime;
    if (calm) {
        timer -= dt;
        if (timer > 0.0f) {
            return;
        }
        calm = false;
        timer = GustSeconds;
        gustForce = {};
        const float strength = GustBase + GustSpread * eng::randomReal(0.0f, 1.0f);
        gustTarget = {eng::randomInt(0, 1) == 1 ? strength : -strength, 0.0f};
        return;
    }
    // Closes a dt-sized share of the gap to the target each frame, so the gust swells smoothly. At
    // 60 frames a second, 0.75 seconds is 45 steps and the force reaches about 53% of its target:
    // roughly 0.64 for a target of 1.2.
    gustForce = gustForce + (gustTarget - gustForce) * dt;
    if (b2Body* body = dynamicBody(_owner)) {
        pushBody(body, gustForce);
    }
    timer -= dt;
    if (timer <= 0.0f) {
        calm = true;
        timer = CalmSeconds;
    }
}

// Marks the balloon as caught, after which handleMessage ignores further stomps and shots. The
// entity is removed when the burst clip ends, not here, so the clip can be seen.
void BalloonComponent::enableCatchedMode()
{
    if (timeline) {
        timeline->pause();
        const EntityId balloon = _owner;
        // Registered before the clip starts. The component lookup keeps a late callback from
        // removing an entity whose balloon component no longer exists.
        timeline->setAnimationEndCallFunc(BurstClip, [id = getComponentId(), balloon] {
            if (ComponentAllocator<BalloonComponent>::get(id)) {
                removeFromScene(balloon);
            }
        });
        timeline->play(BurstClip, false);
    }
    caught = 1;
}

EntityId BalloonComponent::generateCollectible(eng::Vec2 impulse)
{
    // The world position is read first, while the balloon's node is sure to be there; evaluating
    // the scene below may release it.
    const eng::Vec2 at = rootNode ? rootNode->convertToWorldSpaceAR({0, 0}) : eng::Vec2 {};
    const EntityId collectible = _collectibleRecipe ? _collectibleRecipe() : EntityId {};
    if (auto* bonus = Entity::getComponent<BalloonCollectibleComponent>(collectible)) {
        // Impulse and letter are stored before the bonus is added to the scene, because its awake
        // applies both.
        bonus->setImpulseVector(impulse);
        if (const std::string shown = _letterSource ? _letterSource() : std::string(); !shown.empty()) {
            bonus->setLetter(shown);
        }
    }
    // With no recipe, or one that fails, the invalid id is returned and nothing is sent to the
    // scene.
    if (!Entity::isValid(collectible)) {
        return collectible;
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, collectible);
    sendMessage(add);
    // The scene applies its queued removals too, and may let this balloon go: nothing of it is used
    // from here on.
    Message evaluate(Msg_Evaluate_Active_Entities);
    sendMessage(evaluate);
    if (Transform* placed = Entity::getTransform(collectible); placed && placed->getNode()) {
        placed->getNode()->setPosition(at);
    }
    return collectible;
}

void BalloonComponent::burstDropping(eng::Vec2 impulse)
{
    // Dropping the bonus can destroy this component, so its id is kept in a local and the burst
    // goes through a fresh lookup rather than through `this`.
    const ComponentId self = getComponentId();
    generateCollectible(impulse);
    if (auto* live = ComponentAllocator<BalloonComponent>::get(self)) {
        live->enableCatchedMode();
    }
}

void BalloonComponent::handleMessage(Message& message)
{
    if (caught != 0) {
        return;
    }
    if (message.id == Msg_Stomped) {
        burstDropping(StompImpulse);
        return;
    }
    const auto* touch = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (touch && Entity::getIntegerProperty(touch->other, Key::Class) == EntityClass::Projectile) {
        // The shot's id is copied before the burst, and what follows uses that local alone, since
        // this balloon may no longer exist by then.
        const EntityId shot = touch->other;
        burstDropping(ShotImpulse);
        removeFromScene(shot);
    }
}

void BalloonCollectibleComponent::setLetter(const std::string& text)
{
    letter = text;
    // Lowers just the ASCII letters, so "A" becomes "a" while digits and the bytes of multi-byte
    // characters pass unchanged. Taking unsigned char keeps bytes above 127 from turning negative.
    std::transform(letter.begin(), letter.end(), letter.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
}

void BalloonCollectibleComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    if (root) {
        letterNode = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName(LetterName, root));
        timeline = static_cast<eng::Timeline*>(root->getActionByTag(timelineActionTag));
    }
    evaluateCustomAction();
    if (letterNode) {
        letterNode->setVisible(true);
    }
    if (timeline) {
        // Chains the clips: the appearing clip plays once, and its end starts the rotating clip in
        // a loop.
        timeline->setAnimationEndCallFunc(AppearClip, [id = getComponentId()] {
            if (auto* live = ComponentAllocator<BalloonCollectibleComponent>::get(id);
                live && live->timeline) {
                live->timeline->play(RotateClip, true);
            }
        });
        timeline->play(AppearClip, false);
    }
    if (auto* physics = Entity::getComponent<PhysicsComponent>(_owner)) {
        // Collisions go off before the throw, so the bonus can fly clear of whatever surrounds the
        // balloon. performBehavior turns them on again when collisionDelay runs out.
        physics->setCollisionsEnabled(false);
        if (b2Body* body = dynamicBody(_owner)) {
            pushBody(body, impulseVector);
        }
    }
}

void BalloonCollectibleComponent::evaluateCustomAction()
{
    if (letterNode) {
        letterNode->setString(letter);
    }
}

void BalloonCollectibleComponent::destruct()
{
    if (timeline) {
        timeline->setAnimationEndCallFunc(AppearClip, nullptr);
    }
    timeline = nullptr;
    letterNode = nullptr;
    touchedPlatforms.clear();
}

void BalloonCollectibleComponent::performBehavior()
{
    if (collisionDelay > 0.0f) {
        collisionDelay -= CoreTime::averageDeltaTime;
        if (collisionDelay <= 0.0f) {
            // Clamping to exactly zero closes the outer test, so collisions are enabled once and
            // not on every later frame.
            collisionDelay = 0.0f;
            if (auto* physics = Entity::getComponent<PhysicsComponent>(_owner)) {
                physics->setCollisionsEnabled(true);
            }
        }
    }
    eng::Node* root = getEntityRootNode(_owner);
    if (letterNode && letterNode->getParent() && root) {
        // The letter stays upright while the bonus swings.
        letterNode->setRotation(-root->getRotation());
    }
}

void BalloonCollectibleComponent::handleMessage(Message& message)
{
    const auto* touch = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!touch) {
        return;
    }
    const std::int32_t otherClass = Entity::getIntegerProperty(touch->other, Key::Class);
    if (otherClass == EntityClass::Platform) {
        bump(touch->other);
    } else if (otherClass == EntityClass::Player && !collected && collisionDelay <= 0.0f) {
        collect();
    }
}

// A resting bonus may report the same contact repeatedly; remembering the platform gives it a
// single dip per bonus.
void BalloonCollectibleComponent::bump(EntityId platform)
{
    if (std::find(touchedPlatforms.begin(), touchedPlatforms.end(), platform) != touchedPlatforms.end()) {
        return;
    }
    touchedPlatforms.push_back(platform);
    if (eng::Node* node = entityNode(platform)) {
        // The move down by 6 points is followed by its reverse, so the platform ends where it
        // began. The elastic ease spans the whole 1.6-second sequence.
        eng::MoveBy* dip = eng::MoveBy::create(DipSeconds, Dip);
        node->runAction(eng::EaseElasticOut::create(eng::Sequence::create({dip, dip->reverse()}), DipPeriod));
    }
}

void BalloonCollectibleComponent::collect()
{
    // Set before the animation, since the bonus stays in the scene while it fades and further
    // contacts with the player must not collect it again.
    collected = true;
    playSoundFile(CollectSound);
    eng::Node* root = getEntityRootNode(_owner);
    if (!root) {
        removeFromScene(_owner);
        return;
    }
    const EntityId bonus = _owner;
    root->runAction(eng::Sequence::create(
        {eng::FadeOut::create(FadeSeconds), eng::CallFunc::create([id = getComponentId(), bonus] {
             if (ComponentAllocator<BalloonCollectibleComponent>::get(id)) {
                 removeFromScene(bonus);
             }
         })}));
    // Runs alongside the fade. Removal is requested after 0.2 seconds, before the 0.3-second
    // growth is complete.
    root->runAction(eng::ScaleTo::create(GrowSeconds, GrowScale));
}

} // namespace kz2
