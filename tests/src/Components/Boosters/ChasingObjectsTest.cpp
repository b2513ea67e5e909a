/*
 * Drives a chasing item by handing contact messages straight to its
 * ChasingObjectBehaviorComponent, with no physics step in between. The hero's power-ups and jump
 * apex decide whether a sensor contact makes the item flee and whether a collect contact takes it.
 * What the item announces is caught by the broadcast answer and sorted into lists, which the tests
 * compare with the expected entity ids. Flights only progress when the actions are stepped, so a
 * test must step them before it looks at where the item landed.
 */
#include "Components/Boosters/ChasingObjects.h"
#include "Core/CommonPayloads.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "kz2/ShapeNames.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

// An item on a host platform in the scene, the hero below it with a jump that reaches it, and a
// higher static platform to flee to.
class ChasingTest : public ObjectsTest {
protected:
    // The apex of 10000 puts every height used in these tests within the hero's jump. A test about
    // reach lowers it for itself.
    void SetUp() override
    {
        ObjectsTest::SetUp();
        hero = makeEntity({320, 100}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        Entity::setFloatProperty(hero, Key::JumpApexHeight, 10000);
        // Sorts the item's announcements by message id into taken, unlisted and listed. Duplicates
        // are kept, so the lists show how often something was said as well as about whom.
        broadcasts.answer = [this](Message& message) {
            if (const auto* about = message.as<MsgWithEntity>()) {
                if (message.id == Msg_Chased_Item_Taken) {
                    taken.push_back(about->entity);
                } else if (message.id == Msg_Remove_Chasing_Object) {
                    unlisted.push_back(about->entity);
                } else if (message.id == Msg_Add_Chasing_Object) {
                    listed.push_back(about->entity);
                }
            }
        };
    }
    // A high of 0 leaves the chase range unset, which gives a plain pick-up. The item is returned
    // before awake, so that a test can read the projection or set properties first.
    ChasingObjectBehaviorComponent* makeItem(std::int32_t low, std::int32_t high)
    {
        item = makeEntity({320, 300}, EntityClass::Bonus, EntityType::ChasingStar);
        eng::Node* node = eng::Node::create();
        node->setPosition({320, 300});
        createComponent<MonoNodeComponent>(item)->setNode(node, false);
        stage()->addChild(node);
        auto* chasing = createComponent<ChasingObjectBehaviorComponent>(item);
        if (high > 0) {
            chasing->setProjectedChasesRange(low, high);
        }
        return chasing;
    }
    ChasingObjectBehaviorComponent* chasing() const
    {
        return Entity::getComponent<ChasingObjectBehaviorComponent>(item);
    }
    // The item is entity B of the contact, so ownShape goes into shapeB and selects whether its
    // chase sensor or its collect shape was hit.
    void touch(std::uint64_t ownShape)
    {
        CollisionEvent event;
        event.entityA = hero;
        event.classA = EntityClass::Player;
        event.entityB = item;
        event.classB = EntityClass::Bonus;
        event.shapeB = ownShape;
        MsgOnCollision message(event, item);
        chasing()->handleMessage(message);
    }

    EntityId hero;
    EntityId item;
    std::vector<EntityId> taken;
    std::vector<EntityId> listed;
    std::vector<EntityId> unlisted;
};

TEST_F(ChasingTest, AGemIsTakenAtItsFirstTouchAndLeavesTheGeneratorsListOnce)
{
    makeItem(0, 0)->awake();
    EXPECT_TRUE(listed.empty()) << "a plain pick-up never joins the list";
    touch(shapes::chaseSensorShape);
    EXPECT_TRUE(taken.empty());
    touch(shapes::collectShape);
    // Both collect touches are announced as taken, but the item leaves the list on the first one
    // only. The destruct below must not announce it again either.
    touch(shapes::collectShape);
    EXPECT_EQ(taken, (std::vector<EntityId> {item, item}));
    EXPECT_EQ(unlisted, std::vector<EntityId> {item});
    chasing()->destruct();
    EXPECT_EQ(unlisted.size(), 1u);
}

TEST_F(ChasingTest, OnlyAHeroWithNothingButAShieldChasesOrTakesAndTheProjectionCountsThePath)
{
    auto* star = makeItem(5, 5);
    // With the range fixed at 5 to 5 the projection reads 6 before awake and 5 after it, when the
    // item itself has become the top of the path.
    EXPECT_EQ(star->getProjectedChases(), 6);
    star->awake();
    EXPECT_EQ(listed, std::vector<EntityId> {item});
    EXPECT_EQ(chasing()->getProjectedChases(), 5);
    EXPECT_EQ(chasing()->getTopEntityOfGeneratedPath(), item);
    std::vector<EntityId> platforms;
    // The platforms stand at 600, 900, 1200, 1500 and 1800. Each one added uses up one projected
    // chase, so the count goes from 5 to 0.
    for (int i = 0; i < 5; ++i) {
        platforms.push_back(
            makeEntity({320, 600.0f + 300.0f * i}, EntityClass::Platform, EntityType::StaticPlatform));
        chasing()->addEntityToGeneratedPath(platforms.back());
    }
    // An invalid id is ignored: it neither pushes the count below 0 nor replaces the last platform
    // as the top of the path.
    chasing()->addEntityToGeneratedPath(EntityId::invalid());
    EXPECT_EQ(chasing()->getProjectedChases(), 0);
    EXPECT_EQ(chasing()->getTopEntityOfGeneratedPath(), platforms.back());

    // The shield alone would be accepted. The jetpack beside it is what blocks both the chase and
    // the taking.
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Jetpack | PowerUpBit::Shield);
    touch(shapes::chaseSensorShape);
    touch(shapes::collectShape);
    EXPECT_EQ(chasing()->getEscapesLeft(), 5);
    EXPECT_TRUE(taken.empty());
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Shield);
    touch(shapes::collectShape);
    EXPECT_TRUE(taken.empty()) << "escapes are left";
    // The sensor contact uses one escape, 5 to 4, and starts the flight. The item stays busy until
    // the actions have run.
    touch(shapes::chaseSensorShape);
    EXPECT_EQ(chasing()->getEscapesLeft(), 4);
    EXPECT_TRUE(chasing()->isBusy());
    touch(shapes::chaseSensorShape);
    EXPECT_EQ(chasing()->getEscapesLeft(), 4) << "no contact counts while it flies";

    // It flew to the first platform of its path that stands above it.
    stepActions(3.0f);
    EXPECT_FALSE(chasing()->isBusy());
    EXPECT_EQ(nodeOf(item)->getPositionY(), 600);
    EXPECT_GE(chasing()->getSearchOffset().y, 350);
    EXPECT_LE(chasing()->getSearchOffset().y, 400);

    // A path entry that leaves the scene is dropped from it.
    MsgWithEntity gone(Msg_Entity_Removed_From_Scene, platforms[1]);
    // platforms[1] stands at 900 and would be the next stop after 600. With it gone the second
    // flight goes on to platforms[2] at 1200.
    chasing()->handleMessage(gone);
    touch(shapes::chaseSensorShape);
    stepActions(3.0f);
    EXPECT_EQ(nodeOf(item)->getPositionY(), 1200);
}

TEST_F(ChasingTest, AnItemAboveTheHerosReachStaysAndOneWithNowhereToGoWaitsToBeTaken)
{
    auto* star = makeItem(2, 2);
    // Its height less the margin reaches the hero's apex exactly: the jump cannot get there.
    Entity::setFloatProperty(item, Key::ObjectGlobalHeight, 40);
    star->awake();
    // A refused chase must cost nothing, so the item is not busy and still has both of its
    // escapes.
    Entity::setFloatProperty(hero, Key::JumpApexHeight, 0);
    touch(shapes::chaseSensorShape);
    EXPECT_FALSE(chasing()->isBusy());
    EXPECT_EQ(chasing()->getEscapesLeft(), 2);
    touch(shapes::collectShape);
    EXPECT_TRUE(taken.empty()) << "escapes are left";
    Entity::setFloatProperty(hero, Key::JumpApexHeight, 10000);
    // No platform to flee to, and a wall over the whole field leaves no free place: the search
    // starts higher next time, and it may be taken.
    const float offset = chasing()->getSearchOffset().y;
    const EntityId wall = makeEntity({0, 0}, EntityClass::SceneObject);
    // The rectangle starts left of and far below the scene and reaches past it on the other sides,
    // so a search that moves up by some hundreds still finds no gap.
    createComponent<VisibilityComponent>(wall)->setAABBRect({-40, -2000, 720, 6000});
    touch(shapes::chaseSensorShape);
    EXPECT_TRUE(chasing()->isWaiting());
    EXPECT_FLOAT_EQ(chasing()->getSearchOffset().y, offset + 50);
    // The same contact was refused above while the item was not waiting. The failed search is what
    // now lets it be taken.
    touch(shapes::collectShape);
    EXPECT_EQ(taken, std::vector<EntityId> {item});
}

} // namespace
} // namespace kz2
