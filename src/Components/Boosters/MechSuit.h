#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Utils/Hash.h"

#include <cstdint>

namespace kz2 {

// The walking suit's pick-up: the hero, wearing nothing, climbs in on touching it, and the suit is
// put on one update later.
class MechBonusComponent : public ComponentType<MechBonusComponent, "MechBonusComponent"> {
public:
    static constexpr float SeatX = -4.0f; // points from the pick-up to where the hero is placed
    static constexpr float SeatY = 24.0f;

    void handleMessage(Message& message) override;
    bool isTaken() const { return taken; }

private:
    bool taken = false;
};

// The suit's landings: it never bounces. It smashes broken platforms and springs it falls onto,
// lets trampolines only play, and sticks to other platforms' tops with the legs of its pose.
class MechStateComponent : public ComponentType<MechStateComponent, "MechStateComponent"> {
public:
    static constexpr float SnapDepth = 59.0f; // points the platform lies below the hero for a snap
    static constexpr int BannerEvery = 5; // broken platforms
    static constexpr int GoldEvery = 10; // broken platforms
    static constexpr std::int32_t GoldPerTen = 1;

    void handleMessage(Message& message) override;

private:
    void landOnPlatform(const struct MsgOnCollision& collision);
    void smashBrokenPlatform(EntityId platform);
};

// The suit's legs, nose and launches: the legs play "contact" then "jump" on each landing, and the
// jump's launch event sends the suit up again. The tenth launch takes the suit off.
class MechAnimationComponent : public ComponentType<MechAnimationComponent, "MechAnimationComponent"> {
public:
    static constexpr const char* SideScene = "mechleftsmoothreverse3";
    static constexpr const char* ShootingScene = "mechpucasmoothreverse3";
    static constexpr const char* LaunchEvent = "launch_player";
    static constexpr float LaunchOffset = 30.0f; // the jump's speed, points per reference frame
    static constexpr int LaunchesPerRide = 10;
    static constexpr float StickDepth = 2.0f; // points the suit sinks into the platform it sticks to

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void onFrameEvent(const std::string& name);
    void assignAnimationBasedOnJumpBehavior();

    int getLaunches() const { return launches; }

private:
    void playOnLegs(const char* first, const char* second);

    eng::RefPtr<eng::Timeline> sideTimeline;
    eng::RefPtr<eng::Timeline> shootingTimeline;
    eng::RefPtr<eng::Node> sideMechNode;
    eng::RefPtr<eng::Node> shootingMechNode;
    eng::Node* noseNode = nullptr; // kept by the hero's node tree
    int launches = 0;
    ComponentId mirrorComponent;
};

// Takes the suit off: after the call-back that decided it has returned, since the removal releases
// the component whose timeline is running it. The dropped suit is added to the scene as well.
void scheduleMechRemoval(EntityId hero);

} // namespace kz2
