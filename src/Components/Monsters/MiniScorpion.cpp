/*
 * Sends a small scorpion on one walk, lets it idle, and turns it into a harmless crushed one when
 * it is stomped. awake settles the direction first, because the flip, the starting place and the
 * walk are all worked out from it. The walk is an action sequence on the root node, whose
 * callbacks find the component by id; the crushed flag keeps the end of the sequence from
 * disturbing a crushed scorpion.
 */
#include "Components/Monsters/MiniScorpion.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Monsters/GenieShared.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <box2d/box2d.h>
#include <fmt/format.h>

#include <cmath>

namespace kz2 {
namespace {

constexpr const char* WalkClip = "walk";
constexpr const char* IdleClip = "idle";
constexpr const char* CrushFormat = "crush{}";
constexpr float PointsPerMetre = 32.0f;
constexpr float BodyPlacementScale = 2.0f; // the body's first place is twice the scorpion's own

} // namespace

void MiniScorpionComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    if (root && timeline) {
        root->runAction(timeline.get());
    }
    // A scorpion right of the middle goes left: in a view 640 wide, one at x 400 gets -1 and one
    // at 200 gets +1. Exactly in the middle it goes right.
    if (std::abs(direction) < PickSide) {
        direction
            = eng::Director::getInstance()->getVisibleSize().width * 0.5f < entityWorldPosition(_owner).x
            ? -1.0f
            : 1.0f;
    }
    if (root) {
        // Unflipped art goes with a walk to the left. The size of the direction counts too: a
        // value other than -1 or +1 would change the scorpion's width and its distances.
        root->setScaleX(-direction);
    }
    // Going right it starts at 65 - 20 = 45 points and its 40 point walk ends at 85; going left it
    // starts at 85 and ends at 45.
    if (eng::Node* node = entityNode(_owner)) {
        node->setPosition(
            node->getPosition() + eng::Vec2 {StandCentre - StartFromCentre * direction, StandHeight});
    }
    walk();
    placeBody();
}

void MiniScorpionComponent::walk()
{
    eng::Node* root = getEntityRootNode(_owner);
    if (!root) {
        return;
    }
    const ComponentId id = getComponentId();
    auto playWalk = eng::CallFunc::create([id] {
        if (auto* live = ComponentAllocator<MiniScorpionComponent>::get(id); live && live->timeline) {
            live->timeline->play(WalkClip, true);
        }
    });
    auto idle = eng::CallFunc::create([id] {
        auto* live = ComponentAllocator<MiniScorpionComponent>::get(id);
        // The sequence still reaches its end after a crush; without this check the idle clip would
        // replace the crush clip.
        if (!live || live->crushed) {
            return;
        }
        playClipLooped(live->timeline.get(), IdleClip);
        live->stopWalkingSound();
    });
    root->runAction(eng::Sequence::create(
        {eng::Spawn::create({playWalk, eng::MoveBy::create(WalkSeconds, {WalkDistance * direction, 0.0f})}),
            idle}));
}

void MiniScorpionComponent::placeBody()
{
    auto* physics = Entity::getComponent<PhysicsComponent>(_owner);
    b2Body* body = physics ? physics->getBody() : nullptr;
    if (!body) {
        return;
    }
    // Points become metres with the doubling included: x 320 gives 320 * 2 / 32 = 20 metres.
    const eng::Vec2 at = entityWorldPosition(_owner) * (BodyPlacementScale / PointsPerMetre);
    body->SetTransform({at.x, at.y}, 0.0f);
    physics->preserveTransform();
}

void MiniScorpionComponent::handleMessage(Message& message)
{
    AudioManager* audio = AudioManager::getInstance();
    switch (message.id) {
    case Msg_Stomped:
        if (!crushed) {
            crush();
        }
        break;
    case Msg_Entity_Hidden:
    case Msg_Entity_Shown: {
        const bool shown = message.id == Msg_Entity_Shown;
        if (audio && walkingSoundId != AudioManager::INVALID_SOUND_ID) {
            audio->setEffectVolume(walkingSoundId, shown ? walkingVolume : 0.0f);
        }
        setActive(shown);
        break;
    }
    case Msg_Sound_Off:
        stopWalkingSound();
        break;
    default:
        break;
    }
}

// The walk's move goes on: a scorpion crushed on its way slides to the end of its walk.
void MiniScorpionComponent::crush()
{
    setBoolProperty(Key::IsNeutralized, true);
    if (timeline) {
        // A draw of 3 plays the clip crush3, without looping.
        timeline->play(fmt::format(CrushFormat, eng::randomInt(1, CrushClips)), false);
    }
    stopWalkingSound();
    crushed = true;
    Entity::setIntegerProperty(_owner, Key::HeadBounceShape, 0);
    setBoolProperty(Key::IsCrushable, false);
    playSoundFile(CrushSound);
}

void MiniScorpionComponent::stopWalkingSound()
{
    stopSound(walkingSoundId);
}

void MiniScorpionComponent::destruct()
{
    stopWalkingSound();
    timeline = nullptr;
}

} // namespace kz2
