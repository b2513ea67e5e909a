#pragma once

#include "Base/Ref.h"
#include "Components/MiniCopters/MiniCopterTypes.h"
#include "Core/Component.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <cstdint>
#include <vector>

class b2Body;

namespace kz2 {

// One mini-copter: it steers its body to the point that its formation root hands it each frame and
// leans against its sideways motion. Stomped or shot, it drops three star coins and bursts; touched,
// it drops one coin at most every half second.
class MiniCopterComponent : public ComponentType<MiniCopterComponent, "MiniCopterComponent"> {
public:
    static constexpr const char* DeathSound = "audio-ogg/monster/mo_minicopter_death_puff_v2.ogg";
    static constexpr const char* TouchSound = "audio-ogg/monster/mo_minicopter_touch.ogg";

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void enableState(MiniCopterState next);
    void updatePosition(eng::Vec2 target);
    void setInitialPosition(eng::Vec2 point);
    void updatePositionDirect(eng::Vec2 point);
    void moveWithOffset(float dy) { lastTeaseNodePosition.y += dy; }
    void enableCatchedMode();

    // One coin flung from the copter with the impulse and a sideways push.
    EntityId generateCollectible(eng::Vec2 impulse, float sideForce, float damping);
    // Three coins fanned around `angle` degrees from straight up, lowest first.
    std::vector<EntityId> generateCollectibles(
        float angle, float spread, float speed, float sideBase, float damping, float sideSpread);

    void startTeaseLoop(bool right);
    void scheduleNewTease();
    void startTeaseInfinityUp();
    static eng::Vec2 generateCurvePoint(float angle);

    MiniCopterState getState() const { return state; }

    std::int32_t kind = 1;
    eng::Vec2 formationOffset;
    EntityId rootId;
    float tiltAngle = 0.0f; // radians
    float loopDirection = 0.02356195f; // only the sign counts: positive loops to the right
    b2Body* body = nullptr;

private:
    void stomped();
    void touchedByHero();
    void shot(EntityId projectile);
    void endTouchCooldown() { touchCooldown = false; }
    void removeSelf();
    void finishTease();
    void setTeasing() { state = MiniCopterState::Teasing; }
    void leaveRoot();
    eng::Vec2 position() const;

    eng::RefPtr<eng::Timeline> timeline;
    EntityId selfId;
    eng::RefPtr<eng::Node> rootNode;
    MiniCopterState state = MiniCopterState::Gone;
    std::int32_t teaseActionTag = 1200;
    eng::Vec2 lastTeaseNodePosition;
    eng::Vec2 lastTarget;
    eng::Vec2 teaseNodeStep;
    bool touchCooldown = false;
    eng::RefPtr<eng::Node> teaseNode;
};

} // namespace kz2
