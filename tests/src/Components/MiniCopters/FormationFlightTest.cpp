/*
 * Flies formation roots and their copters in the test scene and checks trail, attachment,
 * steering, speed and states. A root gets its path before it joins the scene, and copters are
 * linked to it by message. Single-step tests then set position, velocity and target by hand and
 * call one configure method, while whole flights go through fly(), which steps the root and
 * collects the states it passes. When copters leave or the root finishes, the fixture's records of
 * removals and safe areas show what was taken away.
 */
#include "Components/MiniCopters/MiniCopterRoot.h"

#include "Base/Random.h"
#include "Components/MiniCopters/FlightPaths.h"

#include "CopterFixture.h"

#include <set>

namespace kz2 {
namespace {

using testing::CopterTest;
using State = MiniCopterRootState;

// The helpers return entity ids, and the tests look the component up through rootOf() or
// copterOf() when they need it.
class FormationFlightTest : public CopterTest {
protected:
    // A root in the scene on the given path.
    EntityId rootOn(const std::vector<eng::Vec2>& points)
    {
        const EntityId root = createMiniCopterRoot();
        // One angle of -Pi/2 for each point keeps the two lists the same length.
        rootOf(root)->assignPath(points, std::vector<float>(points.size(), -1.5707964f));
        addToScene(root);
        return root;
    }
    EntityId attachedCopter(EntityId root)
    {
        const EntityId copter = createMiniCopter(1);
        MsgWithEntity attach(Msg_Attach_Mini_Copter, copter);
        sendMessage(root, attach);
        addToScene(copter);
        return copter;
    }
    // Flies the root frame by frame while the world scrolls down under it, until it has finished,
    // checking that it never aims past its path's last point.
    std::set<State> fly(EntityId root, float scroll, int frames)
    {
        std::set<State> seen;
        // The root is looked up anew each frame, and the loop also ends if it has gone. The frame
        // limit stops a flight that never finishes.
        for (int frame = 0; frame < frames && rootOf(root) && rootOf(root)->getState() != State::Finished;
             ++frame) {
            MiniCopterRootComponent* component = rootOf(root);
            component->performBehavior();
            // The component and its node get the same downward shift, so the path and the root's
            // place on it stay in step.
            component->moveWithOffset(-scroll);
            nodeOf(root)->setPosition(nodeOf(root)->getPosition() - eng::Vec2 {0, scroll});
            // The state is read after the frame's step, so the frame that reaches Finished still
            // adds it to the set before the loop ends.
            seen.insert(component->getState());
            // The size is cast before 1 is taken off, so an empty path gives -1 and not a huge
            // unsigned number.
            const auto last = static_cast<std::int64_t>(component->getControlPoints().size()) - 1;
            EXPECT_LE(component->getTargetIndex(), last) << "frame " << frame;
            EXPECT_TRUE(std::isfinite(nodeOf(root)->getPosition().x)) << "frame " << frame;
        }
        return seen;
    }
};

TEST_F(FormationFlightTest, TheTrailIsPrimedAwayFromTheScreenAndKeepsTheNewest250Points)
{
    MiniCopterRootComponent* left = rootOf(rootOn({{-100, 500}, {100, 700}}));
    EXPECT_EQ(left->getTrail().size(), 100u);
    // The 100 points lie 3 apart, from 300 outside the start up to 3 outside it: -400 + 99 * 3 =
    // -103.
    EXPECT_EQ(left->getTrail().front(), (eng::Vec2 {-400, 500}));
    EXPECT_EQ(left->getTrail().back(), (eng::Vec2 {-103, 500}));
    // On the right the trail runs the other way, from 1040 in to 743. Distances count back from
    // the newest point: 400 uses up the 297 of the trail and goes 103 beyond 1040, to 1143.
    MiniCopterRootComponent* right = rootOf(rootOn({{740, 500}, {500, 700}}));
    EXPECT_EQ(right->getTrail().front(), (eng::Vec2 {1040, 500}));
    EXPECT_EQ(right->getTrail().back(), (eng::Vec2 {743, 500}));
    // Beyond the trail's oldest point the place goes on along its first section.
    EXPECT_NEAR(right->getPointOnMovedCurve(400).x, 743 + 400, 1e-2f);
    // A negative distance gives the oldest point.
    EXPECT_EQ(right->getPointOnMovedCurve(-1), right->getTrail().front());
    // With 100 points primed, 200 frames at one point a frame would make 300, enough to pass the
    // limit.
    for (int frame = 0; frame < 200; ++frame) {
        right->performBehavior();
    }
    EXPECT_EQ(right->getTrail().size(), 250u);
}

TEST_F(FormationFlightTest, AttachedCoptersLoopOppositeWaysAndAnExtraOneFliesAtTheRoot)
{
    const EntityId root = createMiniCopterRoot();
    rootOf(root)->assignPath(std::vector<eng::Vec2> {{-100, 500}, {100, 700}, {200, 900}}, {0, 0, 0});
    rootOf(root)->assignPattern(simpleCopterPattern(3));
    // This entity has the copter type but does not come from createMiniCopter(). Attaching it must
    // leave the first slot free for a real copter.
    const EntityId stranger = makeEntity({0, 0}, EntityClass::SceneObject, EntityType::MiniCopter);
    MsgWithEntity notACopter(Msg_Attach_Mini_Copter, stranger);
    sendMessage(root, notACopter);
    EXPECT_TRUE(rootOf(root)->getPattern()[0].isFree());
    // A default component supplies the unchanged direction. The first and third copters must have
    // it turned negative, the second must keep it.
    const float initial = MiniCopterComponent().loopDirection;
    std::vector<EntityId> copters;
    for (int i = 0; i < 4; ++i) {
        copters.push_back(attachedCopter(root));
    }
    addToScene(root);
    EXPECT_LT(copterOf(copters[0])->loopDirection, 0);
    EXPECT_FLOAT_EQ(copterOf(copters[1])->loopDirection, initial);
    EXPECT_LT(copterOf(copters[2])->loopDirection, 0);
    // The pattern had three slots; the fourth copter adds one of its own with no spacing.
    ASSERT_EQ(rootOf(root)->getPattern().size(), 4u);
    EXPECT_EQ(rootOf(root)->getPattern()[3].spacing, 0);
    for (EntityId copter : copters) {
        EXPECT_EQ(copterOf(copter)->rootId, root);
    }
}

TEST_F(FormationFlightTest, TheLastCopterToLeaveTakesTheRootAwayAndReservesItsAirOnce)
{
    const EntityId root = rootOn({{-100, 400}, {100, 700}, {200, 900}});
    const EntityId first = attachedCopter(root);
    const EntityId second = attachedCopter(root);
    rootOf(root)->removeCopter(hero); // not in the formation
    EXPECT_EQ(removalsOf(root), 0);
    rootOf(root)->removeCopter(first);
    EXPECT_EQ(removalsOf(root), 0);
    // The last copter leaves through its own method rather than through removeCopter(), and the
    // root must still hear of it and go.
    copterOf(second)->enableCatchedMode();
    EXPECT_EQ(removalsOf(root), 1);
    // Two copters have left, but only the departure that emptied the formation reserves an area.
    ASSERT_EQ(safeAreas.size(), 1u);
    EXPECT_FLOAT_EQ(safeAreas[0].distance, nodeOf(root)->getPosition().y - 400 + 300);
    EXPECT_FLOAT_EQ(safeAreas[0].height, 400);
    EXPECT_EQ(copterOf(second)->rootId, EntityId::invalid());
}

TEST_F(FormationFlightTest, CoptersHearOnlyChangesOfTheirOwnStateAndGoWhenTheRootFinishes)
{
    const EntityId root = rootOn({{-100, 400}, {100, 700}, {200, 900}});
    const EntityId copter = attachedCopter(root);
    rootOf(root)->setState(State::Cruising);
    EXPECT_EQ(copterOf(copter)->getState(), MiniCopterState::Cruising);
    // The copter is looked at only after both changes: it must end on Idle, with nothing further
    // from EscapingHigh.
    rootOf(root)->setState(State::IdleTurn);
    rootOf(root)->setState(State::EscapingHigh);
    EXPECT_EQ(copterOf(copter)->getState(), MiniCopterState::Idle);
    // Counting from here ignores earlier removals. Finishing adds exactly one, the copter, so the
    // root is not in the list at this point.
    const std::size_t before = removed.size();
    rootOf(root)->setState(State::Finished);
    EXPECT_EQ(copterOf(copter)->getState(), MiniCopterState::Gone);
    EXPECT_EQ(removed.size(), before + 1);
    EXPECT_EQ(removed.back(), copter);
}

TEST_F(FormationFlightTest, SteppingPastASegmentsEndStopsOnItAndKeepsTheRest)
{
    const EntityId id = rootOn({{0, 500}, {0, 600}, {0, 700}, {0, 800}});
    MiniCopterRootComponent* root = rootOf(id);
    root->setTargetIndex(1);
    root->configureMoveCurveTangents(2, 5);
    // The segment runs from (0, 500) to (0, 600). The leftover is the step minus the straight 100,
    // not minus this measured length: a length of 98 would leave 38 of a step of 138.
    const float length = root->getSegmentLength();
    ASSERT_GT(length, 90);
    EXPECT_EQ(root->processCurveMove(length + 40), root->getSegment().p2);
    EXPECT_FLOAT_EQ(root->getSegmentT(), 1);
    // What is left is measured straight from where the step began, 100 points below the end.
    EXPECT_NEAR(root->getLeftoverDistance(), length + 40 - 100, 1e-3f);
    // A zero distance still moves on by one step.
    root->configureMoveCurveTangents(2, 5);
    root->processCurveMove(0);
    EXPECT_GT(root->getSegmentT(), 0);
    EXPECT_LT(root->getSegmentT(), 0.01f);
    // A segment of no length is flown at once instead of dividing by its length.
    nodeOf(id)->setPosition({0, 600});
    // Target 1 is (0, 600), where the root now stands. With no velocity to bend the curve either,
    // the segment shrinks to a point.
    root->setVelocity({0, 0});
    root->configureMoveCurveVerticalTangent(1, 1);
    EXPECT_EQ(root->processCurveMove(5), (eng::Vec2 {0, 600}));
    EXPECT_FLOAT_EQ(root->getSegmentT(), 1);
}

TEST_F(FormationFlightTest, EscapePointsTurnsAndTeasesAimWhereTheScreenSays)
{
    const EntityId id = rootOn({{0, 200}, {100, 300}, {200, 400}, {300, 2000}, {400, 2100}});
    MiniCopterRootComponent* root = rootOf(id);
    root->awake();
    // With five points, two before the end is index 5 - 2 = 3, so the search stays at 3.
    root->setTargetIndex(3);
    EXPECT_EQ(root->getNextEscapePoint(), 3) << "two before the end";
    root->setTargetIndex(1);
    EXPECT_EQ(root->getNextEscapePoint(), 2);
    root->setTargetIndex(2);
    EXPECT_EQ(root->getNextEscapePoint(), 2) << "the next point lies far above the screen";

    struct Case {
        float x;
        std::int64_t target;
        float aimX, aimY;
    };
    // The turn aims at the far side, and 320 itself still counts as left. The aim rises by 750 for
    // targets 1 and 2, which lie below the root's 500, and by 400 for target 3 at 2000.
    const Case turns[] = {{100, 1, 1000, 750}, {500, 2, -1000, 750}, {320, 3, 1000, 400}};
    for (const Case& c : turns) {
        SCOPED_TRACE(c.x);
        nodeOf(id)->setPosition({c.x, 500});
        root->setVelocity({0, 5});
        root->setTargetIndex(c.target);
        root->configureIdleTurn();
        ASSERT_EQ(root->getTurnSegments().size(), 2u);
        // p2 is where the loop ends and p3 lies beyond it, so the difference is the way the root
        // leaves. Only its direction is compared.
        const eng::Vec2 aim = root->getTurnSegments()[1].p3 - root->getTurnSegments()[1].p2;
        EXPECT_NEAR(aim.normalized().x, eng::Vec2(c.aimX, c.aimY).normalized().x, 1e-4f);
        EXPECT_NEAR(aim.normalized().y, eng::Vec2(c.aimX, c.aimY).normalized().y, 1e-4f);
        EXPECT_EQ(root->getTurnSegments()[1].p2, (eng::Vec2 {c.x, 500})) << "the loop ends where it began";
    }
    // The tease crosses to 150 from the far edge at the same height: 640 - 150 = 490. The middle
    // counts as left here too.
    for (const auto& [x, across] : {std::pair {321.0f, 150.0f}, std::pair {320.0f, 490.0f}}) {
        nodeOf(id)->setPosition({x, 500});
        root->configureTeaseCurve();
        EXPECT_EQ(root->getSegment().p2, (eng::Vec2 {across, 500}));
    }
}

TEST_F(FormationFlightTest, CruisingIsTwiceAsFastLowDownAsNearTheTop)
{
    // The screen is 960 high: from 250 below its top on, the formation cruises at its own speed,
    // and at the bottom at twice that. The speed eases there from wherever it was, from below or above.
    constexpr int EasingFrames = 600;
    const EntityId id = rootOn({{0, 0}, {100, 300}, {200, 400}});
    MiniCopterRootComponent* root = rootOf(id);
    root->setState(State::Cruising);
    // The top speed zone begins at 960 - 250 = 710. Halfway down, at 355, the factor is 1.5: 14.61
    // * 1.5 = 21.915.
    for (const auto& [y, wanted] : {std::pair {0.0f, 29.22f}, std::pair {355.0f, 21.915f},
             std::pair {710.0f, 14.61f}, std::pair {900.0f, 14.61f}}) {
        // 0 and 40 lie on either side of every wanted speed, so each is approached from below and
        // from above.
        for (const float from : {0.0f, 40.0f}) {
            SCOPED_TRACE(::testing::Message() << "at " << y << " from " << from);
            nodeOf(id)->setPosition({100, y});
            root->setSpeed(from);
            // Only the speed is updated, so the root stays at y while it settles.
            for (int frame = 0; frame < EasingFrames; ++frame) {
                root->updateWantedMoveDistance();
            }
            EXPECT_NEAR(root->getSpeed(), wanted, 1e-2f);
        }
    }
}

TEST_F(FormationFlightTest, ASteadyFormationEntersFollowsItsPathAndLeaves)
{
    MiniCopterDef* formation
        = MiniCoptersManager::getInstance().generateSimpleMiniCopters({100, 300}, 0, 11, 2);
    ASSERT_NE(formation, nullptr);
    const EntityId root = formation->root;
    const EntityId copter = attachedCopter(root);
    attachedCopter(root);
    addToScene(root);
    // The world stands still here, so the root moves only by its own flight.
    const std::set<State> seen = fly(root, 0.0f, 2000);
    EXPECT_EQ(rootOf(root)->getState(), State::Finished);
    EXPECT_EQ(
        seen, (std::set<State> {State::Entering, State::FollowingCurve, State::MovingOut, State::Finished}));
    EXPECT_EQ(removalsOf(copter), 1) << "gone with the formation";
}

TEST_F(FormationFlightTest, ZigzagFormationsNeverAimPastTheirPathWhileTheWorldClimbs)
{
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        // Seeding anew for each formation makes it repeatable on its own. Odd seeds start at the
        // left, even ones at the right.
        eng::seedRandomEngine(seed);
        MiniCopterDef* formation
            = MiniCoptersManager::getInstance().generateMiniCopter({seed % 2 ? 100.0f : 560.0f, 700});
        ASSERT_NE(formation, nullptr);
        const EntityId root = formation->root;
        attachedCopter(root);
        addToScene(root);
        const std::set<State> seen = fly(root, 6.0f, 20000);
        EXPECT_TRUE(seen.contains(State::Escaping));
        // fly() also stops when the root has gone, so this must hold before its state is read.
        ASSERT_NE(rootOf(root), nullptr);
        EXPECT_EQ(rootOf(root)->getState(), State::Finished);
    }
}

} // namespace
} // namespace kz2
