#pragma once

#include "Core/Component.h"

#include <cstdint>

namespace eng {
class Node;
}

namespace kz2 {

// Fades an object out and has it removed with its direct children. Objects given no fade time leave
// one after another, each a quarter of its predecessor's fade later.
class GameOverOpacityComponent : public ComponentType<GameOverOpacityComponent, "GameOverOpacityComponent"> {
public:
    static constexpr float MinFadeSeconds = 0.1f;
    static constexpr float MaxFadeSeconds = 0.2f;
    static constexpr float DelayShareOfFade = 0.25f;

    void awake() override;
    void handleMessage(Message&) override { }

    static void resetTotalDelayTime() { sDelay = 0.0f; }
    static float getTotalDelayTime() { return sDelay; }
    static void removeEntityFromScene(EntityId entity);

    float fadeTime = 0.0f; // seconds; 0 draws one and advances the cascade

private:
    static inline float sDelay = 0.0f; // seconds, shared by the whole cascade
};

// Fades an object and its separately parented children in or out, and keeps it in the scene.
class ObjectFaderComponent : public ComponentType<ObjectFaderComponent, "ObjectFaderComponent"> {
public:
    void awake() override;
    void doFadeAction(eng::Node* node);

    bool done = false;
    bool fadeIn = true;
    float delay = 0.0f; // seconds
    float fadeTime = 1.0f; // seconds
};

// Replaces a classic platform or monster by a fresh one of the same kind: the new one fades in while
// the old one fades out and leaves.
class ObjectThemeChangerComponent
    : public ComponentType<ObjectThemeChangerComponent, "ObjectThemeChangerComponent"> {
public:
    static constexpr float FadeSeconds = 0.2f;
    static constexpr std::uint8_t FaintOpacity = 10; // at or below it the object counts as gone

    void awake() override;
    void handleMessage(Message&) override { }
    // Builds the replacement, which starts fading in after the delay; invalid for other kinds.
    EntityId generateChangedObject(float delay);
    static void removeThisComponent(EntityId entity);

    float delay = 0.0f; // seconds
    std::uint8_t opacitySeen = 0; // the node's opacity when the change began
};

} // namespace kz2
