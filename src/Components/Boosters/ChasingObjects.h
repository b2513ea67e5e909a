#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Utils/Random.h"

#include <cstdint>
#include <vector>

namespace kz2 {

struct MsgOnCollision;

// A pick-up that flees: each time the hero comes near it flies to a safe place higher up, a set
// number of times, and only then lets itself be taken. Gems, letters and the chasing star are taken
// through it (`Msg_Chased_Item_Taken`); a gem has no escapes and is taken at the first touch.
class ChasingObjectBehaviorComponent
    : public ComponentType<ChasingObjectBehaviorComponent, "ChasingObjectBehaviorComponent"> {
public:
    static constexpr float PlatformSearchDistance = 180.0f; // points to the side of the item
    static constexpr float PlaceRadius = 30.0f; // points kept free around a free place

    void setProjectedChasesRange(std::int32_t low, std::int32_t high);
    // The escape platforms still wanted once the item has put itself on its path.
    std::int32_t getProjectedChases() const;
    EntityId getTopEntityOfGeneratedPath() const;
    void addEntityToGeneratedPath(EntityId id);

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    std::int32_t getEscapesLeft() const { return escapesLeft; }
    bool isBusy() const { return busy; }
    bool isWaiting() const { return waiting; }
    eng::Vec2 getSearchOffset() const { return searchOffset; }
    float getHeight() const { return height; }

private:
    enum class Escape : std::int8_t { ToPlace, ToPlatform };

    void onContact(const MsgOnCollision& touch);
    void escape();
    void escapeEnded(Escape kind);
    EntityId targetOnPath(eng::Vec2 from) const;

    eng::Node* rootNode = nullptr; // the entity's own node, which its node component holds
    eng::Vec2 hostOffset;
    eng::Vec2 searchOffset {0.0f, 450.0f}; // points
    bool removed = false;
    bool busy = false;
    float height = 0.0f; // points
    std::int32_t escapesLeft = 0;
    std::int32_t projectedEscapes = 0;
    bool waiting = false;
    std::vector<EntityId> generatedPath;
    DeterministicRandomHelper randomEngine;
};

// The chasing star's look: idle animations picked at random, livelier with the hero close, a shine
// that follows its body, and a shooting star when it is taken.
class ChasingStarAnimationBehaviorComponent
    : public ComponentType<ChasingStarAnimationBehaviorComponent, "ChasingStarAnimationBehaviorComponent",
          BehaviorComponent> {
public:
    void setNode(eng::Node* node);
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    void autoSwitchAnimation();

    bool isTaken() const { return taken; }

private:
    eng::RefPtr<eng::Timeline> chaseTimeline;
    eng::RefPtr<eng::Timeline> shineTimeline;
    eng::RefPtr<eng::Timeline> shootEndTimeline;
    eng::RefPtr<eng::Node> starNode;
    eng::RefPtr<eng::Node> bodyNode;
    eng::RefPtr<eng::Node> rayNode;
    eng::RefPtr<eng::Node> shootingStarsNode;
    bool taken = false;
};

} // namespace kz2
