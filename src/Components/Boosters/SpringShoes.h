#pragma once

#include "Base/Ref.h"
#include "Components/Player/PlayerStateComponent.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <cstdint>
#include <functional>

namespace kz2 {

struct MsgOnCollision;

// Changes the hero: the shoes go on or come off.
using HeroChange = std::function<void(EntityId hero)>;

// The spring shoes' pick-up: taken by a falling hero landing on it with its feet, unless the hero
// already wears a pair. The shoes go on at the next update.
class SpringShoesBonusComponent
    : public ComponentType<SpringShoesBonusComponent, "SpringShoesBonusComponent"> {
public:
    void setWearRecipe(HeroChange recipe) { _wear = std::move(recipe); }
    void handleMessage(Message& message) override;
    bool isTaken() const { return taken; }

private:
    bool taken = false;
    HeroChange _wear;
};

// What a contact of the shoes, or of the hero's body while it wears them, does.
enum class ShoesLanding : std::int8_t { None, BreakPlatform, Trampoline, Spring, Platform };
enum class ShoesEffect : std::int8_t { None, Stomp, StompCrate, Crash };
struct ShoesDecision {
    ShoesLanding landing = ShoesLanding::None;
    ShoesEffect effect = ShoesEffect::None;
};
// The shoes' landing rules for one contact, without side effects.
ShoesDecision decideShoesContact(const ContactFacts& facts);

// The shoes' own jump: it replaces the hero's, bounces off whatever the shoes land on, and takes the
// shoes off at the top of the first jump after their seventh counted bounce.
class SpringShoesJumpBehaviorComponent
    : public ComponentType<SpringShoesJumpBehaviorComponent, "SpringShoesJumpBehaviorComponent"> {
public:
    static constexpr int Bounces = 7;
    static constexpr float FastestFall = -18.0f; // points per reference frame

    void setRemoveRecipe(HeroChange recipe) { _remove = std::move(recipe); }
    void awake() override;
    void handleMessage(Message& message) override;
    void tickJump();
    void setJumpOffset(float v);
    void evaluatePlayerCollisions(const MsgOnCollision& collision);
    int getBounces() const { return bounces; }

private:
    void land(const MsgOnCollision& collision, ShoesLanding landing);
    void breakPlatform(EntityId platform);
    void bounceOnPlatform(const MsgOnCollision& collision);
    void crash();

    int bounces = 0;
    bool removalRequested = false;
    HeroChange _remove;
};

// The shoes' art on the hero: side shoes under the side view, upward shoes under the shooting one.
// A counted bounce plays the springs' compression, holding the hero on them until a launch event of
// the side shoes throws it up.
class SpringShoesAnimationComponent : public ComponentType<SpringShoesAnimationComponent,
                                          "SpringShoesAnimationComponent", BehaviorComponent> {
public:
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void assignSpritesBasedOnJumpBehavior();
    void moveWithOffset(float offset) { landingPosition.y += offset; }
    void onFrameEvent(const eng::FrameEvent& event);

    // The horizontal scale that the shoes' art needs for the way the hero faces.
    int getFacingDirection() const;
    eng::Node* getVisibleShoesNode() const;
    bool isCompressing() const { return compressing; }

private:
    bool compressing = false;
    eng::Vec2 landingPosition;
    eng::RefPtr<eng::Node> guideNode;
    eng::RefPtr<eng::Node> referenceNode;
    eng::RefPtr<eng::Node> sideShoes;
    eng::RefPtr<eng::Node> shootingShoes;
    eng::RefPtr<eng::Timeline> sideTimeline;
    eng::RefPtr<eng::Timeline> shootingTimeline;
};

} // namespace kz2
