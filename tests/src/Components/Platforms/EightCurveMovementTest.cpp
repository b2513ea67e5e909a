/*
 * Checks a component that carries its node around figure-eight curves by adding the displacement
 * between successive curve points. A test sets the curve's type, size and speed, calls awake, and
 * then calls move once for each frame. The phase, read with getTime, must be preset before awake,
 * which otherwise picks a random one. Positions are judged relative to where the node started,
 * since the curve's own points are never exposed.
 */
#include "Components/Platforms/EightCurveMovement.h"

#include "Base/Random.h"

#include "../ObjectsFixture.h"

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

using testing::ObjectsTest;
using Curve = EightCurveMovementComponent::CurveType;

class EightCurveTest : public ObjectsTest {
protected:
    struct Span {
        float width;
        float height;
    };
    // Returns the component before awake has run, so a test can still preset its phase. The node
    // starts at (300, 500), which the displacement checks subtract again.
    EightCurveMovementComponent* flyer(Curve type, float width, float height, float speed)
    {
        auto* curve = createComponent<EightCurveMovementComponent>(makeEntity({300, 500}));
        curve->setCurveType(type);
        curve->setCurveDimensions(width, height);
        curve->setSpeedParameter(speed);
        return curve;
    }
    // The box that the node's path covers over one whole loop and a bit.
    Span flyLoop(EightCurveMovementComponent* curve, float speed)
    {
        eng::Node* node = nodeOf(curve->getEntityId());
        float minX = node->getPositionX(), maxX = minX, minY = node->getPositionY(), maxY = minY;
        // At a speed of 0.01 this gives 691 frames, or about 6.91 of phase against the 6.28 of a
        // full turn. The surplus also covers the first move, which leaves the node in place. The
        // absolute value keeps the count positive for a negative speed.
        const int frames = static_cast<int>(2.2f * std::numbers::pi_v<float> / std::fabs(speed));
        for (int frame = 0; frame < frames; ++frame) {
            curve->move();
            minX = std::min(minX, node->getPositionX());
            maxX = std::max(maxX, node->getPositionX());
            minY = std::min(minY, node->getPositionY());
            maxY = std::max(maxY, node->getPositionY());
        }
        return {maxX - minX, maxY - minY};
    }
};

TEST_F(EightCurveTest, SpansTheGivenWidthAndHeightForEveryCurve)
{
    struct Case {
        Curve type;
        float width, height;
        Span span;
    };
    const Case cases[] = {
        {Curve::Gerono, 30, 15, {30, 15}},
        {Curve::GeronoCosine, 0, 35, {0, 35}}, // a width of 0 flies straight up and down
        {Curve::GeronoCosine, 30, 0, {30, 0}},
        {Curve::Bernoulli, 100, 50, {100, 50}},
    };
    for (const Case& c : cases) {
        EightCurveMovementComponent* curve = flyer(c.type, c.width, c.height, 0.01f);
        curve->awake();
        const Span span = flyLoop(curve, 0.01f);
        // The path is sampled in steps of 0.01, so its extremes are approached rather than hit
        // exactly; the tolerance allows for that.
        EXPECT_NEAR(span.width, c.span.width, 0.05f) << static_cast<int>(c.type);
        EXPECT_NEAR(span.height, c.span.height, 0.05f) << static_cast<int>(c.type);
    }
}

TEST_F(EightCurveTest, AWidthParameterSetsHalfAsMuchHeight)
{
    auto* curve = createComponent<EightCurveMovementComponent>(makeEntity({300, 500}));
    // Only the width is given and the curve type keeps its default; the height must follow as 30 /
    // 2 = 15.
    curve->setWidthParameter(30);
    curve->setSpeedParameter(0.01f);
    curve->awake();
    const Span span = flyLoop(curve, 0.01f);
    EXPECT_NEAR(span.width, 30, 0.05f);
    EXPECT_NEAR(span.height, 15, 0.05f);
}

TEST_F(EightCurveTest, StartsAtARandomPhaseUnlessSetAndTheFirstStepMovesNothing)
{
    // A fixed seed makes the twenty random phases the same on every run.
    eng::seedRandomEngine(3);
    for (int i = 0; i < 20; ++i) {
        EightCurveMovementComponent* curve = flyer(Curve::Gerono, 100, 50, 0.1f);
        curve->awake();
        EXPECT_GT(curve->getTime(), 0.0f);
        EXPECT_LT(curve->getTime(), 0.6366198f);
    }
    EightCurveMovementComponent* preset = flyer(Curve::Gerono, 100, 50, 0.1f);
    // A phase given before awake must survive it, where the components in the loop above each drew
    // their own.
    preset->startMovement(1.5f);
    preset->stopMovement(); // the entry into the scene lifts the freeze
    preset->awake();
    EXPECT_FLOAT_EQ(preset->getTime(), 1.5f);
    // The first move has no earlier curve point to measure from, so it only records one; the node
    // first shifts on the second move.
    preset->move();
    EXPECT_EQ(nodeOf(preset->getEntityId())->getPosition(), (eng::Vec2 {300, 500}));
    preset->move();
    EXPECT_NE(nodeOf(preset->getEntityId())->getPosition(), (eng::Vec2 {300, 500}));
    preset->stopMovement();
    const eng::Vec2 frozen = nodeOf(preset->getEntityId())->getPosition();
    preset->move();
    EXPECT_EQ(nodeOf(preset->getEntityId())->getPosition(), frozen);
}

TEST_F(EightCurveTest, ANegativeSpeedFliesTheSameCurveBackwards)
{
    EightCurveMovementComponent* forward = flyer(Curve::Gerono, 100, 50, 0.05f);
    EightCurveMovementComponent* backward = flyer(Curve::Gerono, 100, 50, -0.05f);
    forward->startMovement(1.0f);
    backward->startMovement(1.1f);
    forward->awake();
    backward->awake();
    // Three moves make only two steps, because the first one moves nothing: 2 * 0.05 = 0.1 of
    // phase, which is just the distance between the two starting phases of 1.0 and 1.1.
    for (int step = 0; step < 3; ++step) {
        forward->move(); // from the curve's point at 1.0 to that at 1.1
        backward->move(); // from 1.1 back to 1.0
    }
    const eng::Vec2 there = nodeOf(forward->getEntityId())->getPosition() - eng::Vec2 {300, 500};
    const eng::Vec2 back = nodeOf(backward->getEntityId())->getPosition() - eng::Vec2 {300, 500};
    EXPECT_NEAR(there.x, -back.x, 1e-4);
    EXPECT_NEAR(there.y, -back.y, 1e-4);
}

TEST_F(EightCurveTest, StaggersAgainstEntitiesOfItsTypeAndMovesBehindMenusOnlyWhenAsked)
{
    for (int i = 0; i < 3; ++i) {
        addToScene(makeEntity({0, 0}, 0, 49));
    }
    const EntityId fourth = makeEntity({0, 0}, 0, 49);
    auto* curve = createComponent<EightCurveMovementComponent>(fourth);
    // Three entities of type 49 are in the scene and the fourth is not, so its phase becomes three
    // times the given quarter turn.
    curve->setStartTimeSynchronously(std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(curve->getTime(), 3 * std::numbers::pi_v<float> / 2);

    EightCurveMovementComponent* still = flyer(Curve::Gerono, 100, 50, 0.1f);
    still->awake();
    // Uses up the first move, which never shifts the node. Otherwise staticMove could leave the
    // node at rest for that reason and not because its flag is off.
    still->move();
    const eng::Vec2 rest = nodeOf(still->getEntityId())->getPosition();
    still->staticMove();
    EXPECT_EQ(nodeOf(still->getEntityId())->getPosition(), rest);
    still->_staticMoving = true;
    still->staticMove();
    EXPECT_NE(nodeOf(still->getEntityId())->getPosition(), rest);
}

} // namespace
} // namespace kz2
