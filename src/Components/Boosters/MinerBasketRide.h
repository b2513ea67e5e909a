#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"
#include "Scene/Node.h"

#include <cstdint>

namespace kz2 {

// Where the hero sits in a basket turned by `rotation` degrees, from the basket's anchor: 53 points
// up, turned with the basket.
eng::Vec2 basketSeatOffset(float rotation);
// Where the hero sits while the basket swings: it also leans out by a third of the swing angle, in
// points, on the side the basket swings to.
eng::Vec2 basketLeanOffset(float rotation);

// A basket on a pulley rope. The hero falling into it from above boards it: the ride goes on the
// hero and the pulley starts winding. A touch that is no boarding makes it clang. It takes one rider,
// and once its pulley has wound in it keeps a wooden landing top.
class MinerBasketBonusComponent
    : public ComponentType<MinerBasketBonusComponent, "MinerBasketBonusComponent"> {
public:
    static constexpr const char* ClangSound = "audio-ogg/object/ot_lift_collision_3.ogg";

    void handleMessage(Message& message) override;
    // How far above the basket the hero's node must be to board, in points.
    void setBoardingMargin(float points) { boardingMargin = points; }
    float getBoardingMargin() const { return boardingMargin; }
    bool isArmed() const { return armed; }
    bool hasLandingTop() const { return landingTopMade; }

private:
    void onCollision(const Message& message);
    bool carriesMonster() const;
    bool canBoard(EntityId hero) const;
    void board(EntityId hero);
    void clang(const Message& message);
    void clearBump() { bumped = false; }
    void makeLandingTop();

    bool armed = true;
    bool landingTopMade = false;
    bool bumped = false;
    float boardingMargin = 0.0f;
};

// The ride on the hero: it takes the hero's control, keeps it seated in the swinging basket while the
// pulley winds, and when the pulley has wound in throws it out with a fresh jump. The ride ends the
// same way, control and collisions handed back, if the basket goes, leaves its rig (a cut rope, a
// rig scrolled away) or the run ends first. It removes itself once over.
class MinerBasketLiftingComponent
    : public ComponentType<MinerBasketLiftingComponent, "MinerBasketLiftingComponent", BehaviorComponent> {
public:
    enum class State : std::int32_t {
        TakeControl = 0,
        Lifting = 1,
        Ending = 2,
        Over = 3,
    };
    static constexpr std::int32_t CameraOffset = 100; // points the camera keeps the hero below its threshold
    static constexpr float ExitJump = 24.0f; // points a frame

    // The basket's root node and entity; before `awake`.
    void setBasket(eng::Node* node, EntityId entity);

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    void moveWithOffset(float offset);

    void getPlayerControl();
    void startLift();
    void releasePlayerControl();
    void endLift();

    State getState() const { return state; }
    eng::Sprite* getFrontSprite() const { return frontSprite.get(); }

private:
    bool basketHolds() const;
    void finish();
    void abandon();
    void endAtRunEnd();
    void restoreHero(bool movement) const;
    void seatHero() const;
    void placeFrontSprite(float rotation) const;

    State state = State::TakeControl;
    eng::RefPtr<eng::Node> basketNode; // held: the basket may go while the hero rides it
    eng::Vec2 basketPosition;
    eng::RefPtr<eng::Sprite> frontSprite;
    EntityId basket;
    EntityId rig; // the basket's parent when the hero boarded
    bool endRequested = false;
};

} // namespace kz2
