#include "Components/Monsters/MotionPatterns.h"
#include "Components/Monsters/Walkers.h"

#include "Base/Random.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kz2 {
namespace {

using testing::ObjectsTest;

TEST(WalkReflection, AnOvershootIsMirroredInsideAndTurnsTheWalker)
{
    struct Case {
        float x, speed;
        bool onlyAhead;
        WalkStep expected;
    };
    const Case cases[] = {
        {304, 2, false, {296, -2}}, // past the right limit
        {10, -2, false, {30, 2}}, // past the left limit of 20
        {150, 2, false, {150, 2}}, // inside: unchanged
        {304, -2, true, {304, -2}}, // walking away from the limit it is beyond: no turn
        {304, 2, true, {296, -2}},
    };
    for (const Case& c : cases) {
        const WalkStep step = reflectWalk(c.x, c.speed, 20, 300, c.onlyAhead);
        EXPECT_FLOAT_EQ(step.x, c.expected.x) << c.x;
        EXPECT_FLOAT_EQ(step.speed, c.expected.speed) << c.x;
    }
}

TEST(WalkReflection, SyncedWobbleShareClipsAndSurviveAClipWithoutLength)
{
    // Three clips with three wobbles each wobble as fast as one clip with one.
    EXPECT_FLOAT_EQ(syncedWobbleSpeed(1.1f, 1, 3, 3, 24, 6), syncedWobbleSpeed(1.1f, 1, 1, 1, 24, 6));
    EXPECT_FLOAT_EQ(syncedWobbleSpeed(1, 1, 1, 1, 24, 6), 15.0f);
    // A missing clip has no length: the default speed stays instead of a division by zero.
    EXPECT_FLOAT_EQ(syncedWobbleSpeed(1, 1, 1, 1, 0, 6), 6.0f);
    EXPECT_FLOAT_EQ(syncedWobbleSpeed(1, 1, 0, 1, 24, 6), 6.0f);
}

class WalkerTest : public ObjectsTest {
protected:
    EntityId walkerAt(float x)
    {
        const EntityId monster = makeEntity({x, 500}, EntityClass::Monster);
        createComponent<LeftRightWalkAndWobbleMotionBehaviorComponent>(monster);
        addToScene(monster);
        return monster;
    }
    static LeftRightWalkAndWobbleMotionBehaviorComponent* walker(EntityId monster)
    {
        return Entity::getComponent<LeftRightWalkAndWobbleMotionBehaviorComponent>(monster);
    }
    static void step(EntityId monster, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            walker(monster)->performBehavior();
        }
    }
};

TEST_F(WalkerTest, AWalkerHeadsForTheFarSideAndTurnsItsArtThatWay)
{
    const EntityId left = walkerAt(100);
    const EntityId right = walkerAt(500);
    EXPECT_GT(walker(left)->speed, 0);
    EXPECT_LT(walker(right)->speed, 0);
    EXPECT_EQ(nodeOf(left)->getScaleX(), 1);
    EXPECT_EQ(nodeOf(right)->getScaleX(), -1);

    // Walking right from x 606 (303 half-scale), it turns at 320 - 16 and flips.
    nodeOf(left)->setPosition(606, 500);
    step(left);
    EXPECT_LT(walker(left)->speed, 0);
    EXPECT_EQ(nodeOf(left)->getScaleX(), -1);
    EXPECT_LT(nodeOf(left)->getPositionX(), 2 * (320 - 16) + 1);
}

TEST_F(WalkerTest, ItBobsTenHalfPointsAndAddsItsBobToOtherMotion)
{
    eng::seedRandomEngine(3);
    const EntityId monster = walkerAt(320);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 43; ++i) { // a whole bob at 8.5 degrees a frame
        step(monster);
        nodeOf(monster)->setPositionY(nodeOf(monster)->getPositionY() - 1); // the world scrolls
        lowest = std::min(lowest, nodeOf(monster)->getPositionY() + static_cast<float>(i + 1));
        highest = std::max(highest, nodeOf(monster)->getPositionY() + static_cast<float>(i + 1));
    }
    EXPECT_NEAR(highest - lowest, 40.0f, 0.5f);
}

TEST_F(WalkerTest, HidingFreezesItAndItsOwnDeathSlowsItToAHalt)
{
    const EntityId monster = walkerAt(200);
    const eng::Vec2 before = nodeOf(monster)->getPosition();
    Message hidden(Msg_Entity_Hidden);
    sendMessage(monster, hidden);
    step(monster, 5);
    EXPECT_EQ(nodeOf(monster)->getPosition(), before);
    Message shown(Msg_Entity_Shown);
    sendMessage(monster, shown);
    step(monster);
    EXPECT_NE(nodeOf(monster)->getPosition(), before);

    const EntityId other = makeEntity({0, 0});
    MsgWithEntity parentDied(Msg_Zero_Health, other);
    sendMessage(monster, parentDied);
    step(monster);
    EXPECT_FLOAT_EQ(walker(monster)->speed, 2.0f);

    MsgWithEntity died(Msg_Zero_Health, monster);
    sendMessage(monster, died);
    step(monster, 10);
    EXPECT_NEAR(walker(monster)->speed, 2.0f * std::pow(0.85f, 10.0f), 1e-4f);
}

TEST_F(WalkerTest, AHopRisesToItsApexAndEveryHopLandsOnTheFloorOnTime)
{
    // The first hop starts at the launch speed and lands after twice the frames to its apex; each
    // later one leaves the floor with a frame of gravity already spent and lands two frames sooner.
    // Over many hops on any floor not one may slip by a frame, or bouncers that hop together part.
    struct Case {
        float launch;
        std::int32_t apexFrames;
        float height; // points
    };
    constexpr std::size_t Hops = 40;
    for (const Case c : {Case {5, 30, 150}, Case {3, 40, 120}}) {
        for (const float floor : {40.0f, 517.3f, 1234.56f}) {
            SCOPED_TRACE(::testing::Message() << c.launch << "/" << c.apexFrames << " from " << floor);
            const EntityId pirate = makeEntity({100, floor}, EntityClass::Monster);
            auto* hop = createComponent<BounceMotionBehaviorComponent>(pirate);
            hop->launchSpeed = c.launch;
            hop->framesToApex = c.apexFrames;
            addToScene(pirate);
            float top = 0;
            std::vector<int> landings; // frames
            for (int frame = 1; landings.size() < Hops && frame <= 2 * c.apexFrames * static_cast<int>(Hops);
                 ++frame) {
                Entity::getComponent<BounceMotionBehaviorComponent>(pirate)->performBehavior();
                const float y = nodeOf(pirate)->getPositionY();
                top = std::max(top, y - floor);
                if (y == floor) {
                    landings.push_back(frame);
                }
            }
            EXPECT_NEAR(top, c.height, 1.5f);
            ASSERT_EQ(landings.size(), Hops);
            EXPECT_EQ(landings.front(), 2 * c.apexFrames);
            std::vector<int> lengths;
            for (std::size_t i = 1; i < landings.size(); ++i) {
                lengths.push_back(landings[i] - landings[i - 1]);
            }
            EXPECT_EQ(lengths, std::vector<int>(Hops - 1, 2 * c.apexFrames - 2));
        }
    }
}

TEST_F(WalkerTest, AFacerTurnsItsSpriteToTheHeroWhereverTheHeroGoes)
{
    const EntityId hero = makeEntity({100, 100}, EntityClass::Player, EntityType::Player);
    Globals::setPlayerEntityId(hero);
    const EntityId monster = makeEntity({0, 0}, EntityClass::Monster);
    auto* sprite = createComponent<SpriteComponent>(monster);
    sprite->getNode()->setPosition(300, 300);
    createComponent<FaceToPlayerBehaviorComponent>(monster);
    addToScene(monster);
    auto* facer = Entity::getComponent<FaceToPlayerBehaviorComponent>(monster);
    EXPECT_EQ(Entity::getComponent<FaceToPlayerBehaviorComponent>(monster), facer); // found by its own id
    const auto* art = Entity::getComponent<SpriteComponent>(monster)->getSprite();

    facer->performBehavior();
    EXPECT_TRUE(art->isFlippedX());
    nodeOf(hero)->setPositionX(300); // level: nothing changes
    facer->performBehavior();
    EXPECT_TRUE(art->isFlippedX());
    nodeOf(hero)->setPositionX(400);
    facer->performBehavior();
    EXPECT_FALSE(art->isFlippedX());

    Entity::destroy(hero);
    nodeOf(monster)->setPositionX(600);
    facer->performBehavior(); // the hero is gone: nothing happens, nothing breaks
    EXPECT_FALSE(art->isFlippedX());
}

} // namespace
} // namespace kz2
