/*
 * Plays a pillow monster's capture of the hero in a whole running game and checks two ways it can
 * end. The shared step adds a monster, pins it to the hero at each check of the wait and returns
 * once a new capture message is heard. One test then lets the capture run on to the lost run and
 * the menu; the other removes the monster early and expects a free hero.
 */
#include "Core/Entity.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Game/GameScene.h"
#include "Scene/Node.h"

#include "../BuiltContent.h"
#include "WholeGame.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

constexpr float MouthBelow = 15.0f; // points below the monster's middle
constexpr int FreedFrames = 120; // of play after the monster has gone

// A pillow monster held with its mouth on the hero in a real run, until it catches the hero.
class PillowCapture : public wholegame::WholeGame {
protected:
    // The bodies meet only with the shapes that the loading scene would have read.
    void SetUp() override
    {
        WholeGame::SetUp();
        test::loadBuiltShapes();
    }
    void TearDown() override
    {
        // The shape cache is a singleton that outlives the fixture, so it is emptied here to keep
        // these shapes out of the next test.
        physics::PhysicsShapeCache::getInstance().reset();
        WholeGame::TearDown();
    }
    EntityId monsterOnTheHero()
    {
        const EntityId hero = scene()->getPlayerId();
        const EntityId monster = EntityFactory::createObject("pillowmon");
        // In the world's own coordinates, which the layers share: the mouth on the hero from the start.
        const auto mouthOnHero = [&] {
            const Transform* figure = Entity::getTransform(hero);
            const Transform* own = Entity::getTransform(monster);
            if (figure && own) {
                eng::Node* node = own->getNode();
                const eng::Vec2 at = figure->getNode()->convertToWorldSpaceAR({}) + eng::Vec2 {0, MouthBelow};
                // A node without a parent, as on the first call before the monster joins the
                // scene, takes the world point as its position; later the point is converted into
                // the parent's space.
                node->setPosition(node->getParent() ? node->getParent()->convertToNodeSpace(at) : at);
            }
        };
        mouthOnHero();
        MsgWithEntity add(Msg_Add_Entity_To_Scene, monster);
        sendMessage(add);
        const int captures = heard.count(Msg_Player_Captured);
        runUntil(
            [&] {
                // A failed EXPECT does not end the wait, so the condition below also returns true
                // for an invalid monster.
                EXPECT_TRUE(Entity::isValid(monster)) << "the monster left before it caught the hero";
                mouthOnHero();
                return heard.count(Msg_Player_Captured) > captures || !Entity::isValid(monster);
            },
            "the pillow monster's catch");
        return monster;
    }
    bool heroFree() const
    {
        const EntityId hero = scene()->getPlayerId();
        return Entity::getBoolProperty(hero, Key::PlayerCanMove)
            && !Entity::getBoolProperty(hero, Key::CollisionsDisabled);
    }
};

TEST_F(PillowCapture, TheHeroIsSuckedInSwallowedAndTheRunIsLost)
{
    boot();
    const int returns = heard.count(Msg_Return_To_Menu);
    monsterOnTheHero();
    // A fatal failure inside the helper returns only from the helper, so the test has to stop
    // itself here.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(heroFree());
    EXPECT_EQ(
        Entity::getIntegerProperty(scene()->getPlayerId(), Key::KillerType), EntityType::SleepyPillowMonster);
    runUntil([&] { return heard.count(Msg_Player_Caught) > 0; }, "the catch announced");
    runUntil([&] { return heard.count(Msg_Player_Lost) > 0; }, "the swallow");
    runUntil([&] { return heard.count(Msg_Return_To_Menu) > returns; }, "the menu after the lost run");
    EXPECT_EQ(heard.count(Msg_Player_Lost), 1);
}

TEST_F(PillowCapture, AMonsterThatGoesMidCaptureLetsTheHeroGoAndTheRunCanStillEnd)
{
    boot();
    const EntityId monster = monsterOnTheHero();
    ASSERT_FALSE(HasFatalFailure());
    runFor(10);
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, monster);
    sendMessage(remove);
    runFor(1);
    EXPECT_TRUE(heroFree());
    EXPECT_EQ(Entity::getIntegerProperty(scene()->getPlayerId(), Key::KillerType), 0);
    // Plays on after the release to show that no delayed loss still arrives from the broken-off
    // capture.
    runFor(FreedFrames);
    EXPECT_EQ(heard.count(Msg_Player_Lost), 0);
    endRun();
}

} // namespace
} // namespace kz2
