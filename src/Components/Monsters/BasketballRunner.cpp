/*
 * Drives a rival that climbs a numbered course by reacting to its own landings. Each landing
 * message leads to evaluateNextAction(), which uses the race state to choose between hopping on
 * the spot, jumping to the next platform, idling and leaving the scene. The jumps themselves are
 * requested by messages sent to its own entity, and the next landing closes the loop.
 * performBehavior() runs beside this cycle and handles facing, the lone start and the sinking
 * after a stomp.
 */
#include "Components/Monsters/BasketballRunner.h"

#include "Base/Random.h"
#include "Components/Monsters/CourtRivalPlay.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/RivalJump.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"

#include <vector>

namespace kz2 {
namespace {

constexpr const char* RunnerScene = "basketballorangeside3Amonster";
constexpr const char* StompSound = "audio-ogg/monster-bounce.ogg";
constexpr const char* LandingSound = "monster/basketball/mo_jump";
constexpr float StandOnPlatform = 12.0f; // points above the start platform's centre
constexpr float SetOffAboveHero = 850.0f; // points
constexpr float StompSinkTimer = 9.0f; // sinks about 810 points over about 90 frames
constexpr float GoneBelow = -200.0f; // node y under which a stopped runner leaves the scene
constexpr float LandingClipSpeed = 2.0f;
constexpr int BlinkChance = 19; // of draws in [0, 100]

void sendToSelf(EntityId self, std::int32_t messageId)
{
    Message message(messageId);
    sendMessage(self, message);
}

} // namespace

void BasketballRunnerAIBehaviorComponent::awake()
{
    _rootNode = getEntityRootNode(_owner);
    _timeline = SceneFileCache::getInstance().createTimeline(RunnerScene);
    if (_rootNode && _timeline) {
        _rootNode->runAction(_timeline.get());
    }
    // Until startRacingAlone() changes both, the runner is neutralized and classed as an AI player
    // rather than a monster.
    setBoolProperty(Key::IsNeutralized, true);
    Entity::setIntegerProperty(_owner, Key::Class, EntityClass::AIPlayer);
    const EntityId parent = Entity::getParent(_owner);
    if (const eng::Node* platform = entityNode(parent)) {
        if (eng::Node* own = entityNode(_owner)) {
            // The platform is found through the parent link, so the runner takes its place from it
            // before that link is cut.
            own->setPosition(platform->getPosition() + eng::Vec2 {0.0f, StandOnPlatform});
        }
        Entity::removeFromParent(_owner);
    }
}

void BasketballRunnerAIBehaviorComponent::destruct()
{
    // The timeline was started as an action on the root node, so it is stopped there while both
    // references are still held.
    if (_rootNode && _timeline) {
        _rootNode->stopAction(_timeline.get());
    }
    _timeline = nullptr;
    _rootNode = nullptr;
}

void BasketballRunnerAIBehaviorComponent::performBehavior()
{
    if (_rootNode) {
        // A direction of zero counts as negative here and gives the mirrored scale.
        _rootNode->setScaleX(Entity::getIntegerProperty(_owner, Key::MovingDirection) > 0 ? 1.0f : -1.0f);
    }
    const eng::Node* own = entityNode(_owner);
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    // The gap must be strictly greater: with the hero at y 150, a runner at 1000 still waits and
    // one at 1001 sets off. A runner already put into the race by a message is no longer Waiting
    // and skips this.
    if (!_started && _race == Race::Waiting && own && hero
        && own->getPosition().y - hero->getPosition().y > SetOffAboveHero) {
        startRacingAlone();
    }
    if (_stompTimer > 0.0f) {
        const StompSink sink = stompSinkStep(_stompTimer, CoreTime::fpsFactor);
        if (eng::Node* node = entityNode(_owner)) {
            node->setPositionY(node->getPosition().y - sink.drop);
        }
        // The timer is stored even when there is no node to move, so the neutralized state still
        // ends.
        _stompTimer = sink.timer;
        if (_stompTimer <= 0.0f) {
            setBoolProperty(Key::IsNeutralized, false);
        }
    }
}

void BasketballRunnerAIBehaviorComponent::startRacingAlone()
{
    setBoolProperty(Key::IsNeutralized, false);
    Entity::setIntegerProperty(_owner, Key::Class, EntityClass::Monster);
    Message start(Msg_Race_Start);
    sendMessage(start);
    sendToSelf(_owner, Msg_AI_Jump_Next);
    // Set after the race start message has gone out: if that message comes back to this runner,
    // its handler writes Racing, and this line then has the last word.
    _race = Race::RacingAlone;
    _started = true;
}

void BasketballRunnerAIBehaviorComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Stomped:
        // A stomp during the sinking is ignored, so it neither restarts the timer nor repeats the
        // sound.
        if (_stompTimer <= 0.0f) {
            _stompTimer = StompSinkTimer;
            playSoundFile(StompSound);
            setBoolProperty(Key::IsNeutralized, true);
            // A stomped runner never jumps again.
            setBoolProperty(Key::PlayerCanMove, false);
        }
        break;
    case Msg_AI_Landed:
        if (const auto* landed = message.as<MsgAILanded>()) {
            playSoundNamed(LandingSound);
            evaluateNextAction(landed->target);
        }
        break;
    case Msg_AI_Jump_Down:
        playOnce("jumpdown", LandingClipSpeed);
        break;
    case Msg_Race_Start:
        _race = Race::Racing;
        break;
    case Msg_Race_Finished:
    case Msg_Race_Stop:
        // Nothing else happens at once; the new state takes effect at the next landing, in
        // evaluateNextAction().
        _race = Race::Stopped;
        break;
    default:
        break;
    }
}

void BasketballRunnerAIBehaviorComponent::evaluateNextAction(EntityId landedOn)
{
    switch (_race) {
    case Race::Racing:
    case Race::RacingAlone: {
        MsgGetSceneEntities query;
        sendMessage(query);
        std::vector<int> course;
        course.reserve(query.entities.size());
        // Each entity adds one entry, so a position in course is also a position in
        // query.entities. Filtering here would break the lookup below.
        for (const EntityId entity : query.entities) {
            course.push_back(Entity::getIntegerProperty(entity, Key::SequenceIndex));
        }
        // After landing on sequence index 4 the search is given 5. A negative result means no jump
        // is requested and no clip is started.
        const int next
            = nextCoursePlatform(course, Entity::getIntegerProperty(landedOn, Key::SequenceIndex) + 1);
        if (next >= 0) {
            jumpTo(query.entities[static_cast<std::size_t>(next)]);
        }
        break;
    }
    case Race::Waiting:
        sendToSelf(_owner, Msg_AI_Jump_Next);
        playOnce("jumpup", 1.0f);
        break;
    case Race::Stopped:
        sendToSelf(_owner, Msg_AI_Stop_Jumping);
        playIdleAnimation();
        // The height is tested only on a landing. Moving to Removed keeps a further landing from
        // asking for the removal again.
        if (const eng::Node* own = entityNode(_owner); own && own->getPosition().y < GoneBelow) {
            _race = Race::Removed;
            MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _owner);
            sendMessage(remove);
        }
        break;
    case Race::Removed:
        break;
    }
}

void BasketballRunnerAIBehaviorComponent::jumpTo(EntityId platform)
{
    MsgWithEntity set(Msg_AI_Set_Platform, platform);
    sendMessage(_owner, set);
    playOnce("jumpup", 1.0f);
}

// The speed is given on each call because "jumpdown" runs at 2; the jump clips pass 1 so that they
// do not inherit it.
void BasketballRunnerAIBehaviorComponent::playOnce(const char* clip, float speed)
{
    if (!_timeline) {
        return;
    }
    _timeline->pause();
    _timeline->setTimeSpeed(speed);
    _timeline->play(clip, false);
}

void BasketballRunnerAIBehaviorComponent::playIdleAnimation()
{
    if (_timeline) {
        _timeline->pause();
        // Draws of 0 to 19 choose the blink, 20 of 101 values, or about one time in five. The clip
        // does not loop.
        _timeline->play(eng::randomInt(0, 100) <= BlinkChance ? "idleblink" : "idle", false);
    }
}

} // namespace kz2
