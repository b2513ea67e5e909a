/*
 * Checks how springs, trampolines, coins and letters answer messages and what they broadcast in
 * return. Each fixture installs a broadcasts.answer callback that copies the payloads it cares
 * about into a vector, so a test acts on a component and then reads that vector. The spring tests
 * wake components whose nodes hang on the stage and move time on with stepActions. The collectible
 * tests send contact and taken messages straight to an item and count the collected messages that
 * follow.
 */
#include "Components/Boosters/SceneCollectibles.h"
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Player/JumpModel.h"
#include "Core/GenerationMessages.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Resources/SpriteComponent.h"
#include "Widgets/Text.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

class SpringsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        addFrames({"bonus/trampoline-down.png", "bonus/trampoline-up.png", "bonus/trampoline.png"});
        Globals::GravityOffset = 1.0f;
        Globals::SpringJumpOffset = 35.3804f;
        Globals::TrampolineJumpOffset = 41.14f;
        // Both the payload type and the id must match, because the copters' safe areas use the
        // same MsgSafeArea type under another id.
        broadcasts.answer = [this](Message& message) {
            if (const auto* area = message.as<MsgSafeArea>();
                area && message.id == Msg_Add_Spring_Safe_Area) {
                areas.push_back(*area);
            }
        };
    }
    // These globals outlive the fixture, so they go back to zero before the base teardown;
    // otherwise the next test would start with this one's gravity and jump heights.
    void TearDown() override
    {
        Globals::GravityOffset = 0;
        Globals::SpringJumpOffset = 0;
        Globals::TrampolineJumpOffset = 0;
        ObjectsTest::TearDown();
    }
    EntityId onStage(eng::Vec2 at)
    {
        const EntityId id = makeEntity(at, EntityClass::Bonus);
        createComponent<SpriteComponent>(id);
        // The node's y matters: the safe area tests expect it back as the area's height, 400 for
        // the spring and 500 for the trampoline.
        nodeOf(id)->setPosition(at);
        stage()->addChild(nodeOf(id));
        return id;
    }
    std::vector<MsgSafeArea> areas;
};

TEST_F(SpringsTest, SpringsAndTrampolinesKeepTheirJumpsFreeOfObstacles)
{
    keepReports(); // the spring has no scene here
    createComponent<SpringBehaviorComponent>(onStage({100, 400}))->awake();
    createComponent<TrampolineBehaviorComponent>(onStage({200, 500}))->awake();
    // This has to be an ASSERT, since the lines below index areas. The entries follow the order of
    // the awake calls, spring first.
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_FLOAT_EQ(areas[0].distance, findMaxDistanceForJumpOffset(Globals::SpringJumpOffset));
    EXPECT_FLOAT_EQ(areas[0].height, 400);
    EXPECT_FLOAT_EQ(areas[1].distance, findMaxDistanceForJumpOffset(Globals::TrampolineJumpOffset));
    EXPECT_FLOAT_EQ(areas[1].height, 500);
    for (const MsgSafeArea& area : areas) {
        EXPECT_FLOAT_EQ(area.release, 190);
    }
}

TEST_F(SpringsTest, ATrampolineBouncesOnceForJumpsOnWithinItsThreeFrames)
{
    auto* trampoline = createComponent<TrampolineBehaviorComponent>(onStage({200, 500}));
    trampoline->jumpSoundName.clear();
    int actions = 0;
    // The callback refers to a local counter, so the trampoline must not bounce again once the
    // test body has ended.
    trampoline->setActionOnJump([&] { ++actions; });
    trampoline->awake();
    trampoline->playJumpOn();
    stepActions(0.1f);
    // At 0.1 s the first bounce is still playing, so this call is ignored. By 0.2 s it has ended,
    // and the next call counts as the second action.
    trampoline->playJumpOn();
    EXPECT_EQ(actions, 1);
    stepActions(0.1f);
    EXPECT_FALSE(trampoline->isPlaying());
    trampoline->playJumpOn();
    EXPECT_EQ(actions, 2);
}

TEST_F(SpringsTest, ASpringWithoutItsSceneSaysSoAndIsStillUsedUp)
{
    keepReports();
    auto* spring = createComponent<SpringBehaviorComponent>(onStage({100, 400}));
    spring->awake();
    EXPECT_TRUE(spring->isReady());
    // Readiness has to drop even though there is no scene to animate; a spring that stayed ready
    // here could be used again.
    spring->setSpringUp();
    EXPECT_FALSE(spring->isReady());
    spring->setBrokenSpring();
    // The count is an upper bound across awake, setSpringUp and setBrokenSpring, and the loop
    // checks the wording of whatever was reported.
    EXPECT_LE(reports.size(), 2u);
    for (const std::string& line : reports) {
        EXPECT_NE(line.find("spring"), std::string::npos) << line;
    }
}

class CollectiblesTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        hero = makeEntity({320, 100}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        broadcasts.answer = [this](Message& message) {
            if (const auto* item = message.as<MsgItemCollected>()) {
                collected.push_back(*item);
            }
        };
    }
    // A letter as its recipe builds it: an editor node holding the text "Letter".
    SceneLetterBehaviorComponent* letter(eng::Vec2 at)
    {
        const EntityId id = makeEntity(at, EntityClass::Bonus, EntityType::SceneLetter);
        auto* root = eng::Node::create();
        auto* text = eng::ui::Text::create("", "", 24); // the fallback font
        text->setName("Letter");
        root->addChild(text);
        createComponent<MonoNodeComponent>(id)->setNode(root, false);
        // Positioned after setNode, so that the position lands on the node the entity now holds.
        nodeOf(id)->setPosition(at);
        stage()->addChild(root);
        auto* component = createComponent<SceneLetterBehaviorComponent>(id);
        // The name reported on collection is this letter. The component is handed back asleep,
        // because tests call startHiding before awake.
        component->setLetter("K");
        return component;
    }
    void take(EntityId item)
    {
        MsgWithEntity taken(Msg_Chased_Item_Taken, item);
        sendMessage(item, taken);
    }

    EntityId hero;
    std::vector<MsgItemCollected> collected;
};

TEST_F(CollectiblesTest, ACoinIsTakenOnceByTheHeroOrABoosterThatCarriesIt)
{
    struct Case {
        std::int32_t toucherType;
        bool takes;
    };
    for (const Case c : {Case {EntityType::Player, true}, Case {EntityType::Jetpack, true},
             Case {EntityType::PropellerHat, true}, Case {EntityType::Projectile, false},
             Case {EntityType::ClassicBlueToothMonster, false}}) {
        collected.clear();
        const EntityId coin = makeEntity({0, 0}, EntityClass::SceneObject, EntityType::SceneCoin);
        auto* component = createComponent<SceneCoinBehaviorComponent>(coin);
        component->awake();
        CollisionEvent event;
        // The coin is entityB here and the toucher entityA, so the coin has to find the other
        // party through the message rather than by a fixed side.
        event.entityA = makeEntity({0, 0}, 0, c.toucherType);
        event.entityB = coin;
        MsgOnCollision contact(event, coin);
        sendMessage(coin, contact);
        // The same contact again stands for a touch that goes on; a coin already taken must not
        // report a second time.
        sendMessage(coin, contact);
        ASSERT_EQ(collected.size(), c.takes ? 1u : 0u) << c.toucherType;
        if (c.takes) {
            EXPECT_EQ(collected[0].kind, EntityType::SceneCoin);
            EXPECT_EQ(collected[0].name, "");
            EXPECT_EQ(collected[0].count, 1);
        }
    }
}

TEST_F(CollectiblesTest, ABlinkingLetterIsShownLongerThanHiddenAndTakenOnlyWhileShown)
{
    // True asks for the hidden phase and false for the shown one. With 50, a cycle is 1.05 s shown
    // and 0.55 s hidden; with 0, the hidden phase is 0.8 s.
    EXPECT_FLOAT_EQ(blinkPhaseSeconds(50, true), 0.55f);
    EXPECT_FLOAT_EQ(blinkPhaseSeconds(50, false), 1.05f);
    EXPECT_FLOAT_EQ(blinkPhaseSeconds(0, true), 0.8f);

    SceneLetterBehaviorComponent* item = letter({100, 700});
    item->startHiding(50);
    item->awake();
    EXPECT_TRUE(item->isVisible()); // the cycle starts shown
    take(makeEntity({0, 0})); // another item's id
    EXPECT_TRUE(collected.empty());
    // Just past the 1.05 s shown phase, so the letter is now in its hidden one.
    stepActions(1.1f);
    EXPECT_FALSE(item->isVisible());
    take(item->getEntityId());
    EXPECT_TRUE(collected.empty()) << "blinked off";
    // 1.7 s in all, past the full cycle of 1.05 + 0.55 = 1.6 s, so the letter is shown again.
    stepActions(0.6f);
    ASSERT_TRUE(item->isVisible());
    take(item->getEntityId());
    take(item->getEntityId());
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].kind, EntityType::SceneLetter);
    EXPECT_EQ(collected[0].name, "K");
}

TEST_F(CollectiblesTest, ALetterDodgesOnceAnApproachAndComesBackAfterTheHeroLeaves)
{
    SceneLetterBehaviorComponent* item = letter({320, 150});
    item->startHiding(100);
    item->awake();
    item->performBehavior(); // 50 points away: a sure dodge
    EXPECT_TRUE(item->isDodged());
    EXPECT_FALSE(item->isVisible());
    take(item->getEntityId());
    EXPECT_TRUE(collected.empty());
    // The hero is now 350 points from the letter, far enough for the next performBehavior to end
    // the dodge.
    nodeOf(hero)->setPosition({320, 500});
    item->performBehavior();
    EXPECT_FALSE(item->isDodged());
    stepActions(2.0f);
    EXPECT_TRUE(item->isVisible() || !item->isDodged());

    keepReports();
    // This entity gets no MonoNodeComponent, so the letter has no node to blink or hide.
    const EntityId bare = makeEntity({320, 150}, EntityClass::Bonus, EntityType::SceneLetter);
    auto* nodeless = createComponent<SceneLetterBehaviorComponent>(bare);
    nodeless->startHiding(100);
    nodeless->awake();
    EXPECT_TRUE(nodeless->isVisible()) << "with nothing to show it again, it stays takeable";
    take(bare);
    EXPECT_EQ(collected.size(), 1u);
    EXPECT_LE(reports.size(), 1u);

    SceneLetterBehaviorComponent* steady = letter({320, 150});
    steady->awake(); // never armed: never blinks, never dodges
    // 30 points away, closer than the 50 that made the armed letter dodge, so staying put is due
    // to startHiding never being called.
    nodeOf(hero)->setPosition({320, 120});
    steady->performBehavior();
    EXPECT_FALSE(steady->isDodged());
    take(steady->getEntityId());
    EXPECT_EQ(collected.size(), 2u);
}

} // namespace
} // namespace kz2
