#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Widgets/Text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kz2 {

// A balloon tied to a platform, pushed about by gusts of wind. Landed on or shot, it bursts and drops
// its bonus.
class BalloonComponent : public ComponentType<BalloonComponent, "BalloonComponent"> {
public:
    using CollectibleRecipe = std::function<EntityId()>;
    // The letter a dropped bonus shows; empty when no letter is wanted.
    using LetterSource = std::function<std::string()>;

    static constexpr float FirstCalmSeconds = 0.5f;
    static constexpr float GustSeconds = 0.75f;
    static constexpr float CalmSeconds = 3.0f;

    void setCollectibleRecipe(CollectibleRecipe recipe) { _collectibleRecipe = std::move(recipe); }
    void setLetterSource(LetterSource source) { _letterSource = std::move(source); }
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    void enableCatchedMode();
    // Drops the bonus at the balloon, thrown by the impulse; answers it.
    EntityId generateCollectible(eng::Vec2 impulse);

    bool isCaught() const { return caught != 0; }
    bool isCalm() const { return calm; }
    eng::Vec2 getGustForce() const { return gustForce; }
    eng::Vec2 getGustTarget() const { return gustTarget; }

private:
    void burstDropping(eng::Vec2 impulse);

    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::Node> rootNode;
    bool calm = true;
    float timer = FirstCalmSeconds; // seconds
    eng::Vec2 gustTarget;
    eng::Vec2 gustForce; // impulse a frame, kilogram metres per second
    std::int32_t caught = 0;
    CollectibleRecipe _collectibleRecipe;
    LetterSource _letterSource;
};

// The bonus a balloon drops: thrown out with an impulse, it touches nothing for half a second, dips
// each platform it bumps once, and is taken at the hero's touch.
class BalloonCollectibleComponent
    : public ComponentType<BalloonCollectibleComponent, "BalloonCollectibleComponent"> {
public:
    static constexpr float CollisionDelaySeconds = 0.5f;

    void setImpulseVector(eng::Vec2 impulse) { impulseVector = impulse; }
    void setLetter(const std::string& text);
    const std::string& getLetter() const { return letter; }
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void evaluateCustomAction() override;
    void performBehavior();

    bool isCollected() const { return collected; }
    float getCollisionDelay() const { return collisionDelay; }

private:
    void bump(EntityId platform);
    void collect();

    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::ui::Text> letterNode;
    std::string letter;
    bool collected = false;
    eng::Vec2 impulseVector;
    float collisionDelay = CollisionDelaySeconds; // seconds
    std::vector<EntityId> touchedPlatforms;
};

} // namespace kz2
