#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Widgets/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

// The shapes of a dropped star coin: the sensor that the hero collects it with, and the moving
// body that carries it.
std::uint64_t coinSensorShape();
std::uint64_t coinBodyShape();

// The shapes of a dropped letter: the solid body that it lands on slabs with, and the sensor that
// the hero takes it by, whose touches also tell that it has landed.
std::uint64_t letterBodyShape();
std::uint64_t letterLandingShape();

// A star coin that a mini-copter drops: flung out along its impulse, pushed sideways for a quarter
// second, and collected (once) by the hero's touch or by `Msg_Auto_Collect`.
class MiniCopterStarCollectibleComponent
    : public ComponentType<MiniCopterStarCollectibleComponent, "MiniCopterStarCollectibleComponent"> {
public:
    static constexpr const char* CollectSound = "audio-ogg/collect.ogg";

    void setImpulseVector(eng::Vec2 value) { impulse = value; }
    void setTangentVector(eng::Vec2 value) { tangent = value; }
    void setShineHidden() { }
    void setStartCycleCoeff(float value) { startCycleCoeff = value; }
    void setStartCycleIndex(std::int32_t value) { startCycleIndex = value; }

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior() { }
    void collectItem();
    bool isCollected() const { return collected; }
    eng::Vec2 getImpulse() const { return impulse; }
    eng::Vec2 getTangent() const { return tangent; }

private:
    void enableCollisions();
    void pushSideways(float strength);
    void removeSelf();

    eng::RefPtr<eng::Node> rootNode;
    bool collected = false;
    float startCycleCoeff = -1.0f;
    std::int32_t startCycleIndex = 0;
    eng::Vec2 impulse;
    eng::Vec2 tangent;
    EntityId selfId;
};

// Collects a coin once the hero is near: no more than `collectDistance` points below it, after
// `armDelay` seconds.
class MiniCopterStarAutoCollectComponent
    : public ComponentType<MiniCopterStarAutoCollectComponent, "MiniCopterStarAutoCollectComponent"> {
public:
    void awake() override;
    void performDistanceCheck();
    bool isArmed() const { return armed; }

    float collectDistance = 0.0f; // points
    float armDelay = 0.0f; // seconds

private:
    void arm() { armed = true; }

    bool armed = false;
};

// A letter that a copter could drop: it falls, bounces on platforms and is taken by the hero.
class MiniCopterCollectibleComponent
    : public ComponentType<MiniCopterCollectibleComponent, "MiniCopterCollectibleComponent"> {
public:
    void setLetter(const std::string& text);
    void setImpulseVector(eng::Vec2 value) { impulse = value; }
    const std::string& getLetter() const { return letter; }

    void awake() override;
    void destruct() override;
    void evaluateCustomAction() override;
    void handleMessage(Message& message) override;
    void performBehavior();

private:
    void removeSelf();

    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::ui::Text> letterLabel;
    std::string letter;
    eng::Vec2 impulse;
    bool collected = false;
    bool landedThisFrame = false;
    bool armed = false;
    eng::Vec2 lastPosition;
    std::vector<EntityId> bouncedPlatforms;
};

} // namespace kz2
