/*
 * Drives the pillow monster's behaviour component through whole catches and checks the hero's
 * state and the messages sent out. A fixture puts hero and monster on a stage and registers a
 * listener that records the capture flags and counts the catch and loss messages. Tests start a
 * catch by sending the monster a made-up collision, then advance it with frames(), which steps
 * both the monster and the running actions, or with play(), which leaves the monster's own step
 * out. Because the fixed start positions feed the expected numbers, moving either node changes the
 * arithmetic in the first test.
 */
#include "Components/Monsters/PillowMonster.h"

#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/HeroRecipes.h"
#include "Recipes/SleepyRecipes.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

using State = PillowMonsterState;

// What the monster tells the game scene.
struct Heard : MessageHandler {
    // Kept as a list, not a count, so a test can check order too: a capture that is undone reads
    // true, false.
    std::vector<bool> captured;
    int caught = 0;
    int lost = 0;
    void handleMessage(Message& message) override
    {
        if (const auto* flag = message.as<MsgWithFlag>(); flag && message.id == Msg_Player_Captured) {
            captured.push_back(flag->flag);
        }
        caught += message.id == Msg_Player_Caught ? 1 : 0;
        lost += message.id == Msg_Player_Lost ? 1 : 0;
    }
};

// The monster of the night world's recipe 300 points above the hero, both on a running stage.
class PillowMonsterTest : public test::RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        center.registerHandler(&heard);
        hero = createPlayer();
        heroNode()->setPosition(320, 300);
        stage()->addChild(heroNode());
        Globals::setPlayerEntityId(hero);
        // Both flags start true so that heroControlled() holds before a catch and a later false
        // can only come from the test's actions.
        Entity::setBoolProperty(hero, Key::PlayerCanMove, true);
        Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
        monster = createSleepyPillowMonster();
        monsterNode()->setPosition(300, 600);
        stage()->addChild(monsterNode());
        for (const ComponentId& component : Entity::getComponentSet(monster)) {
            if (Component* live = component.resolve()) {
                live->awake();
            }
        }
    }
    void TearDown() override
    {
        // The center was given the address of a member of this fixture, so it must let go before
        // the fixture is destroyed.
        center.unregisterHandler(&heard);
        RecipeStageTest::TearDown();
    }
    eng::Node* heroNode() const { return Entity::getComponent<SpriteComponent>(hero)->getNode(); }
    eng::Node* monsterNode() const { return Entity::getTransform(monster)->getNode(); }
    PillowMonsterBehaviorComponent* behaviour() const
    {
        return Entity::getComponent<PillowMonsterBehaviorComponent>(monster);
    }
    // The monster goes in as entityB, so its own shape belongs in shapeB; the default is the
    // mouth, the shape that catches.
    void touch(EntityId other, std::uint64_t ownShape = shapes::pillowMouthShape)
    {
        CollisionEvent event;
        event.entityA = other;
        event.entityB = monster;
        event.shapeB = ownShape;
        MsgOnCollision contact(event, monster);
        sendMessage(monster, contact);
    }
    // Frames of the monster's step, each with a frame of the actions.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            behaviour()->performBehavior();
            play(1.0f / 60);
        }
    }
    bool heroControlled() const
    {
        return Entity::getBoolProperty(hero, Key::PlayerCanMove)
            && Entity::getBoolProperty(hero, Key::PlayerCanShoot)
            && !Entity::getBoolProperty(hero, Key::CollisionsDisabled);
    }
    // With the monster at (300, 600) this is (300, 585), the point the hero is pulled to.
    eng::Vec2 mouth() const { return monsterNode()->getPosition() - eng::Vec2 {0, 15}; }

    Heard heard;
    EntityId hero;
    EntityId monster;
};

TEST_F(PillowMonsterTest, AMouthTouchSucksTheHeroInSwallowsItAndLosesTheRun)
{
    touch(hero);
    EXPECT_EQ(heard.captured, std::vector<bool> {true});
    EXPECT_FALSE(heroControlled());
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::KillerType), EntityType::SleepyPillowMonster);
    EXPECT_EQ(behaviour()->getState(), State::Sucking);
    EXPECT_EQ(heard.caught, 0);

    frames(1);
    EXPECT_EQ(heard.caught, 1) << "the scene learns who took the hero in the next frame";
    // Twenty frames of pull, the last one step short; then it is held at the mouth.
    frames(19);
    // After 20 frames the hero has made 19 steps of (-1, +14.25) from (320, 300), which puts it at
    // (301, 570.75).
    EXPECT_NEAR(heroNode()->getPositionX(), mouth().x + 1.0f, 1e-3f); // (320 - 300) / 20 a frame
    EXPECT_NEAR(heroNode()->getPositionY(), mouth().y - 14.25f, 1e-3f); // (300 - 585) / 20 a frame
    frames(2);
    EXPECT_EQ(heroNode()->getPosition(), mouth());
    EXPECT_LT(heroNode()->getScaleX(), 0.5f) << "the figure shrinks as it turns";
    EXPECT_EQ(behaviour()->getState(), State::MouthWide);

    frames(19);
    EXPECT_EQ(behaviour()->getState(), State::MouthWide);
    frames(1);
    EXPECT_EQ(behaviour()->getState(), State::Swallowing) << "the swallow comes in the 42nd frame";
    EXPECT_FALSE(heroNode()->isVisible());

    // From here the monster's step is not called, so the finish and the loss must come from the
    // actions alone: no loss yet after 0.55 s, one by 1.4 s.
    play(0.55f);
    EXPECT_EQ(behaviour()->getState(), State::Finished);
    EXPECT_EQ(heard.lost, 0);
    play(0.85f);
    EXPECT_EQ(heard.lost, 1);
    frames(60);
    EXPECT_EQ(heard.lost, 1);
    EXPECT_EQ(heard.caught, 1);
}

TEST_F(PillowMonsterTest, OnlyTheMouthCatchesAndOnlyAHeroWithoutAPropellerHatOnce)
{
    touch(hero, shapes::pillowMonsterBody);
    const EntityId seed = Entity::create();
    Entity::setIntegerProperty(seed, Key::Type, EntityType::Projectile);
    touch(seed);
    // The hat is a property of the hero's parent, not of the hero, so the same hero can be caught
    // once it is detached.
    const EntityId carrier = Entity::create();
    Entity::setIntegerProperty(carrier, Key::HasPowerUp, PowerUpBit::PropellerHat);
    Entity::addChild(carrier, hero);
    touch(hero);
    EXPECT_TRUE(heard.captured.empty());
    EXPECT_TRUE(heroControlled());
    // No frame has run yet; with the hero only 300 points below, a single step would already open
    // the mouth.
    EXPECT_EQ(behaviour()->getState(), State::MouthClosed);

    Entity::removeChild(carrier, hero);
    touch(hero);
    // Fifty frames go past the swallow in the 42nd, so the second touch reaches a monster that has
    // already eaten.
    frames(50);
    touch(hero);
    EXPECT_EQ(heard.captured, std::vector<bool> {true}) << "one catch in its life";
}

TEST_F(PillowMonsterTest, ItOpensItsMouthOnceTheHeroIsWithin400PointsBelow)
{
    // The limit is exclusive: at exactly 400 points the mouth stays closed, at 399 it opens.
    heroNode()->setPosition(320, 600 - 400);
    frames(1);
    EXPECT_EQ(behaviour()->getState(), State::MouthClosed);
    heroNode()->setPosition(320, 600 - 399);
    frames(1);
    EXPECT_EQ(behaviour()->getState(), State::MouthOpen);
}

TEST_F(PillowMonsterTest, AMonsterThatGoesMidCaptureLetsTheHeroGoWhole)
{
    touch(hero);
    // Ten frames end halfway through the 20-frame pull, with the hero still visible but its
    // controls taken and its shrinking under way.
    frames(10);
    Entity::destroy(monster);
    EXPECT_TRUE(heroControlled());
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::KillerType), 0);
    EXPECT_EQ(heard.captured, (std::vector<bool> {true, false}));
    EXPECT_TRUE(heroNode()->isVisible());
    EXPECT_FLOAT_EQ(heroNode()->getScaleX(), 1.0f);
    play(2.0f);
    EXPECT_FLOAT_EQ(heroNode()->getScaleX(), 1.0f) << "its shrinking stopped with the monster";
    EXPECT_EQ(heard.lost, 0);
}

} // namespace
} // namespace kz2
