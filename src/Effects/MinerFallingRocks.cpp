/*
 * Makes the mine's ceiling come down in three stages. A timed tick may start an event, the event
 * rumbles at once or after a camera shake, and the rumble sets a number of bursts that
 * generateRocks then drops piece by piece as the world moves. The list of rocks in the scene is
 * kept from messages, not at creation; it limits how many may fall and tells an explosion which
 * ones to push.
 */
#include "Effects/MinerFallingRocks.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/GameActions.h"
#include "Recipes/RockRecipes.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace kz2 {
namespace {

// About 70 ticks in 100 start an event.
constexpr int EventDraws[] = {-70, 30}; // a draw below 0 starts an event
// About 65 events in 100 skip the shake.
constexpr int RumbleDraws[] = {-35, 65}; // a draw of 0 or more rumbles at once, without a shake
constexpr int Bursts[] = {3, 5}; // in one event
constexpr int RocksPerBurst[] = {4, 8};
constexpr float BurstMargin = 30.0f; // points from either side of the screen
constexpr float AboveScreen = 60.0f; // points above the top where a burst's rocks appear
constexpr float RockSpread = 40.0f; // points across which a burst's rocks scatter

// Each camera's shake before a rumble: the world's first, then the one in front of it.
struct CameraShake {
    float seconds;
    float strength;
    float speed;
};
constexpr CameraShake Shakes[] = {{1.5f, 0.5f, 3.0f}, {1.6f, 0.5f, 2.0f}};

bool duringPlay()
{
    return getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay);
}

// The query is answered while it is being sent, so its node can be read straight afterwards.
eng::Node* shakeNode(std::int32_t which)
{
    MsgGetNode query(Msg_Get_Shake_Node, which);
    sendMessage(query);
    return query.node;
}

void playOnce(const char* sound, float volume)
{
    const AudioManager::SoundId id = playSoundFile(sound);
    if (AudioManager* audio = AudioManager::getInstance(); audio && id != AudioManager::INVALID_SOUND_ID) {
        audio->setEffectVolume(id, volume);
    }
}

eng::Vec2 positionOf(EntityId entity)
{
    const Transform* transform = Entity::getTransform(entity);
    const eng::Node* node = transform ? transform->getNode() : nullptr;
    return node ? node->getPosition() : eng::Vec2 {};
}

} // namespace

void MinerFallingRocks::tick(ThemeState state)
{
    if (state != ThemeState::Active) {
        return;
    }
    // The draw comes from a tick in the Active state, so no event starts while the mine fades in
    // or out.
    if (eng::randomInt(EventDraws[0], EventDraws[1]) < 0 && duringPlay()) {
        shakeBeforeFallingRocks();
    }
}

void MinerFallingRocks::shakeBeforeFallingRocks()
{
    if (eng::randomInt(RumbleDraws[0], RumbleDraws[1]) >= 0) {
        rumble();
        return;
    }
    for (std::int32_t which = 0; which < 2; ++which) {
        eng::Node* camera = shakeNode(which);
        if (camera == nullptr) {
            continue;
        }
        // A camera shaking already, by a scare or an earlier event, takes this event's place.
        if (camera->getActionByTag(scareShakeActionTag)) {
            // The event ends here without a rumble, and so without rocks.
            return;
        }
        const CameraShake& shake = Shakes[which];
        camera->runAction(ActionShake::create(shake.seconds, shake.speed, shake.strength))
            ->setTag(scareShakeActionTag);
    }
    if (eng::Node* back = getSceneLayerNode(SceneLayerIndex::Background)) {
        // The delay runs as an action on the background layer, so the rocks follow the shake only
        // where that layer exists. The guard covers these rocks being destroyed before the delay
        // is over.
        back->runAction(eng::Sequence::create({eng::DelayTime::create(RumbleDelay),
            eng::CallFunc::create(_callbacks.guard([this] { rumble(); }))}));
    }
    playOnce(ShakeSound, 1.0f);
}

void MinerFallingRocks::rumble()
{
    // Replaces the count instead of adding to it, so events close together don't pile up their
    // bursts.
    _burstsToDrop = eng::randomInt(Bursts[0], Bursts[1]);
    playOnce(RumbleSound, RumbleVolume);
}

void MinerFallingRocks::generateRocks(ThemeState state)
{
    const bool on = state == ThemeState::Entering || state == ThemeState::Active;
    if (!on || !duringPlay() || _fallingRocks.size() >= MostRocksInScene) {
        // A burst cut short never resumes, nor one that a full scene stopped.
        _rocksInBurst = 0;
        _burstsToDrop = 0;
        return;
    }
    // A burst under way is finished before the next begins. Each call takes one step, so a burst
    // of 4 rocks needs 5 calls: one to place it and four to drop.
    if (_rocksInBurst >= 1) {
        dropRock();
    } else if (_burstsToDrop > 0) {
        startBurst();
    }
}

void MinerFallingRocks::dropRock()
{
    const EntityId rock = createFallingRock({0.0f, 0.0f});
    if (const Transform* transform = Entity::getTransform(rock); transform && transform->getNode()) {
        eng::Node* node = transform->getNode();
        // The draw from 0 to 1 becomes -20 to 20 points around the burst: 0.25 gives 10 - 20 =
        // -10.
        node->setPosition({_burstPosition.x + eng::randomReal(0.0f, 1.0f) * RockSpread - RockSpread * 0.5f,
            _burstPosition.y});
    }
    // The rock isn't added to the list here; that happens when this message reaches handleMessage.
    MsgWithEntity add(Msg_Add_Entity_To_Scene, rock);
    sendMessage(add);
    --_rocksInBurst;
}

void MinerFallingRocks::startBurst()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // On a screen 640 wide a burst is centred between 30 and 610, so its rocks, at most 20 to the
    // side, appear between 10 and 630.
    _burstPosition = {BurstMargin + eng::randomReal(0.0f, 1.0f) * (visible.width - 2.0f * BurstMargin),
        visible.height + AboveScreen};
    _rocksInBurst = eng::randomInt(RocksPerBurst[0], RocksPerBurst[1]);
    --_burstsToDrop;
}

void MinerFallingRocks::handleMessage(const Message& message)
{
    const auto* subject = message.as<MsgWithEntity>();
    if (subject == nullptr) {
        return;
    }
    switch (message.id) {
    case Msg_Add_Entity_To_Scene:
        if (Entity::getIntegerProperty(subject->entity, Key::Type) == EntityType::FallingRock) {
            _fallingRocks.push_back(subject->entity);
        }
        break;
    case Msg_Entity_Removed_From_Scene:
        // Removing an entity that isn't a rock finds nothing in the list and changes nothing, so
        // the type needs no check here.
        std::erase(_fallingRocks, subject->entity);
        break;
    case Msg_Explosion:
        pushRocks(subject->entity);
        break;
    default:
        break;
    }
}

void MinerFallingRocks::pushRocks(EntityId blast)
{
    const eng::Vec2 centre = positionOf(blast);
    for (const EntityId rock : _fallingRocks) {
        const eng::Vec2 away = positionOf(rock) - centre;
        // Rocks at exactly the reach are already spared.
        if (away.length() >= PushReach) {
            continue;
        }
        auto* physics = Entity::getComponent<PhysicsComponent>(rock);
        b2Body* body = physics ? physics->getBody() : nullptr;
        // An impulse moves dynamic bodies alone, so rocks of another body type are passed over, as
        // are those without a body.
        if (body == nullptr || body->GetType() != b2_dynamicBody) {
            continue;
        }
        // A rock right at the blast has no way to go, but it still wakes.
        const eng::Vec2 way = away.length() > 0.0f ? away / away.length() : eng::Vec2 {};
        const float frames = CoreTime::averageFpsFactor;
        // The direction has length 1, so the push doesn't weaken with distance: a rock at (30, 40)
        // from the blast is 50 away and gets 0.6 of the sideways and 0.8 of the upward impulse.
        // Applied at the centre of mass, it adds no spin, and the last argument wakes a sleeping
        // body.
        body->ApplyLinearImpulse(
            {PushImpulse.x * way.x * frames, PushImpulse.y * way.y * frames}, body->GetWorldCenter(), true);
    }
}

} // namespace kz2
