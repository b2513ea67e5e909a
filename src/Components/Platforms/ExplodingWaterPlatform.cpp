/*
 * Bursts a water-filled platform shortly before the rising hero arrives. performBehavior arms it
 * with the number of frames the hero needs, counts them down and calls startExplosion when few
 * enough are left. That puts the burst scene in place of the platform's node and plays its
 * timeline, whose events sound the splashes and, at the named one, send the message to disable
 * collisions. The timed variant shares the explosion but skips the arming and the count.
 */
#include "Components/Platforms/ExplodingWaterPlatform.h"

#include "Components/Platforms/ExplodingPlatform.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Resources/SceneFileCache.h"
#include "Timeline/Timeline.h"

namespace kz2 {
namespace {

constexpr float BurstLead = 15; // reference frames before the hero's arrival at which it bursts
constexpr const char* FillingSound = "audio-ogg/water-filling.ogg";
constexpr const char* BurstSound = "audio-ogg/plumber-explode.ogg";

} // namespace

bool waterBombBursts(bool armed, float framesLeft)
{
    // The count also runs down while unarmed, so it means nothing without the flag.
    return armed && framesLeft <= BurstLead;
}

void ExplodingWaterPlatformComponent::awake()
{
    _player = Globals::getPlayerEntityId();
}

void ExplodingWaterPlatformComponent::performBehavior()
{
    if (_exploded) {
        return;
    }
    // Tested against the count before this frame's step, so a bomb armed close by bursts next frame.
    if (waterBombBursts(_armed, _framesLeft)) {
        startExplosion();
        _exploded = true;
        return;
    }
    const eng::Node* hero = entityNode(_player);
    const eng::Node* own = entityNode(_owner);
    if (!_armed && hero && own) {
        const eng::Vec2 heroAt = hero->getPosition();
        const eng::Vec2 at = own->getPosition();
        const float jump = Entity::getFloatProperty(_player, Key::JumpOffset);
        if (heroArmsPlatform(heroAt, at, jump)) {
            _framesLeft = static_cast<float>(framesToReachTarget(at.y, jump, heroAt.y - HeroFeetBelow));
            // With less than one frame to go it stays unarmed and is tested again next frame.
            // Armed at 40 with steps of 1, it bursts 25 frames later, when the count stands at 15.
            _armed = _framesLeft >= 1;
        }
    }
    _framesLeft -= CoreTime::fpsFactor;
}

void ExplodingWaterPlatformComponent::startExplosion()
{
    SceneFileCache& scenes = SceneFileCache::getInstance();
    eng::Timeline* timeline = scenes.createTimeline(SceneName);
    // The handler is set before the timeline plays, so no event can pass without it. A scene
    // without a timeline still replaces the platform, but onFrameEvent is then never called.
    if (timeline) {
        // Every splash of the scene sounds, even once the platform is gone.
        timeline->setFrameEventCallFunc([id = _id](const eng::FrameEvent& frame, eng::Node*) {
            playSoundFile(BurstSound);
            if (auto* live = dynamic_cast<ExplodingWaterPlatformComponent*>(id.resolve())) {
                live->onFrameEvent(frame.name);
            }
        });
    }
    // Sounds ahead of the checks below, so it is heard even when no burst can be shown.
    playSoundFile(FillingSound);
    auto* holder = Entity::getComponent<MonoNodeComponent>(_owner);
    eng::Node* burst = scenes.createNode(SceneName);
    if (!holder || !burst) {
        return;
    }
    holder->setNode(burst, true);
    if (timeline) {
        // The timeline was created apart from the node, so it has to be run on the burst before it
        // can drive it.
        burst->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    }
}

void ExplodingWaterPlatformComponent::onFrameEvent(const std::string& name)
{
    // Other events of the scene only make their sound.
    if (name == ExplodedEvent) {
        Message passThrough(Msg_Disable_Collisions);
        sendMessage(_owner, passThrough);
    }
}

void TimerExplodingWaterPlatformComponent::performBehavior()
{
    const eng::Node* hero = entityNode(_player);
    const eng::Node* own = entityNode(_owner);
    // No jump speed is asked for, so a falling hero sets it off as well, and the burst scene
    // starts in that same frame.
    if (!_exploded && hero && own && heroSetsOffTimedPlatform(hero->getPosition(), own->getPosition())) {
        startExplosion();
        _exploded = true;
    }
}

} // namespace kz2
