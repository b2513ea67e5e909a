#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

#include <optional>
#include <vector>

namespace eng {
class Node;
}

namespace kz2 {

// The scene-change animations of the menu worlds: objects fade in one after another, slide in from
// the nearer side or out to it, keep clear of the menu's buttons, or blink once. Each ends by waking
// the entity with `Msg_Entity_Shown` or by asking for its removal.

// Staggered fade-in: each new component starts when its predecessor is half-way through its fade.
class StartupOpacityComponent : public ComponentType<StartupOpacityComponent, "StartupOpacityComponent"> {
public:
    static constexpr int ActionTag = 100021;
    static constexpr float MinFadeSeconds = 0.1f;
    static constexpr float MaxFadeSeconds = 0.2f;

    StartupOpacityComponent();
    void awake() override;
    void handleMessage(Message&) override { }

    static float getTotalDelayTime() { return sDelay; }
    static void resetTotalDelayTime() { sDelay = 0.0f; }
    void doOpacityAction(EntityId entity, eng::Node* node);
    // Ends the fade at once: full opacity, and the wake-up unless hidden.
    void resetAction();

    bool hidden = false; // stays transparent and loses its collisions instead
    bool done = false;
    float delay = 0.0f; // seconds before the fade
    float pause = 0.0f; // seconds between the fade and the wake-up

private:
    static inline float sDelay = 0.0f; // seconds, shared by the whole cascade
};

// Slides in from the nearer screen side, or out to it and away.
class StartupMovingComponent : public ComponentType<StartupMovingComponent, "StartupMovingComponent"> {
public:
    static constexpr int MoveInTag = 15004;
    static constexpr int MoveOutTag = 15005;
    static constexpr float BaseStartOffset = 520.0f; // points on a 640-point-wide view

    void awake() override;
    void handleMessage(Message&) override { }
    // Scroll pass: the node moves down with the world.
    void moveWithOffset(float offset);
    static void removeEntityFromScene(EntityId entity);

    static inline float startOffset = BaseStartOffset; // points; grows with the visible width

    bool moveIn = true;
    float delay = 0.0f; // seconds
    float arrivalPause = 0.0f; // seconds, slide in only
    float extraOffset = 0.0f; // points, slide in only
};

// Moves a start-up object sideways out of the menu buttons' areas, or hides it when none is free.
class StartupPositionComponent : public ComponentType<StartupPositionComponent, "StartupPositionComponent"> {
public:
    void awake() override;
    void modifyObjectAmongObstacles();
};

// One blink: fade in, hold, fade out.
class StartupFadeInOutComponent
    : public ComponentType<StartupFadeInOutComponent, "StartupFadeInOutComponent"> {
public:
    static constexpr float FadeSeconds = 0.1f;

    void awake() override;
    void handleMessage(Message&) override { }

    bool done = false;
    float delay = 0.0f; // seconds
    float hold = 1.0f; // seconds
};

// A delayed fade-in.
class ObjectOpacityComponent : public ComponentType<ObjectOpacityComponent, "ObjectOpacityComponent"> {
public:
    void awake() override;

    float delay = 0.0f; // seconds
    float fadeTime = 1.0f; // seconds
};

// Marks the game logo; it has no behaviour of its own.
class StartupLogoOpacityComponent
    : public ComponentType<StartupLogoOpacityComponent, "StartupLogoOpacityComponent"> {
public:
    void handleMessage(Message&) override { }
};

// Carousel slides: the object jumps a carousel page aside and slides back, then wakes; or slides a
// page away and leaves with its children.
class MovingInCarouselComponent
    : public ComponentType<MovingInCarouselComponent, "MovingInCarouselComponent"> {
public:
    static constexpr float PageShift = 680.0f; // points

    void awake() override;
    void handleMessage(Message&) override { }

    bool fromRight = false;
    float delay = 0.0f; // seconds
};

class MovingOutCarouselComponent
    : public ComponentType<MovingOutCarouselComponent, "MovingOutCarouselComponent"> {
public:
    void awake() override;
    void handleMessage(Message&) override { }
    static void removeEntityFromScene(EntityId entity);

    bool fromRight = false;
    float delay = 0.0f; // seconds
};

// A free stretch of the menu's rows at one height, in whole points.
struct FreeInterval {
    float from = 0.0f;
    float to = 0.0f;
};
// The stretches that the menu's buttons leave free at height y.
std::vector<FreeInterval> freeIntervalsAtHeight(float y);

// Asks the scene to remove each direct child of the entity, then the entity.
void broadcastRemovalWithChildren(EntityId entity);

} // namespace kz2
