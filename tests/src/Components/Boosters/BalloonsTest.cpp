/*
 * Checks a balloon's wind, its single burst and dropped bonus, and the rules for taking that
 * bonus. The fixture makes a hero and sorts the entities named in broadcasts into added and
 * removed, while the balloon's recipe calls makeCollectible, so drops land in collectibles.
 * Contacts are sent as collision messages straight to the receiver. Time runs on two separate
 * paths: performBehavior advances a component by one frame, and stepActions advances the actions
 * of nodes, such as clips and platform dips.
 */
#include "Components/Boosters/Balloons.h"
#include "Core/CommonPayloads.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Widgets/Text.h"

#include "../ObjectsFixture.h"

#include <cmath>

namespace kz2 {
namespace {

using testing::ObjectsTest;
using testing::ReferenceFrame;

// A node that plays the named clips of a timeline of `frames`, as the balloon scenes' do.
eng::Node* nodeWithClips(std::initializer_list<eng::AnimationInfo> clips, int frames)
{
    eng::Node* node = eng::Node::create();
    eng::Timeline* timeline = eng::Timeline::create();
    timeline->setDuration(frames);
    for (const eng::AnimationInfo& clip : clips) {
        timeline->addAnimationInfo(clip);
    }
    // Code that looks up an action by this tag on the node finds the timeline, so the tag must be
    // set for its clips to be reachable that way.
    timeline->setTag(timelineActionTag);
    node->runAction(timeline);
    return node;
}

class BalloonsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        hero = makeEntity({320, 100}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        // Any entity message other than Msg_Add_Entity_To_Scene is counted as a removal, so a test
        // that triggers another kind of entity message would find it in removed.
        broadcasts.answer = [this](Message& message) {
            if (const auto* about = message.as<MsgWithEntity>()) {
                (message.id == Msg_Add_Entity_To_Scene ? added : removed).push_back(about->entity);
            }
            // Lets a test act in the middle of a component's own handling, at the moment the
            // active entities are evaluated.
            if (message.id == Msg_Evaluate_Active_Entities && onEvaluate) {
                onEvaluate();
            }
        };
    }
    BalloonComponent* makeBalloon()
    {
        balloon = makeEntity({200, 400}, EntityClass::SceneObject, EntityType::Balloon);
        eng::Node* node = nodeWithClips({{"idle", 0, 80}, {"burst", 81, 96}}, 96);
        createComponent<MonoNodeComponent>(balloon)->setNode(node, false);
        node->setPosition({200, 400});
        stage()->addChild(node);
        auto* component = createComponent<BalloonComponent>(balloon);
        // The recipe and the letter source are in place before awake, so the component never runs
        // without them.
        component->setCollectibleRecipe([this] { return makeCollectible(); });
        component->setLetterSource([] { return std::string("Q"); });
        component->awake();
        return component;
    }
    // Leaves awake to the caller, so that a test can set the letter first.
    EntityId makeCollectible()
    {
        const EntityId id = makeEntity({0, 0}, EntityClass::Collectible, EntityType::BalloonCollectible);
        eng::Node* node = nodeWithClips({{"appear", 0, 20}, {"rotate", 20, 100}}, 100);
        auto* letter = eng::ui::Text::create();
        letter->setName("letter");
        node->addChild(letter);
        createComponent<MonoNodeComponent>(id)->setNode(node, false);
        stage()->addChild(node);
        createComponent<BalloonCollectibleComponent>(id);
        collectibles.push_back(id);
        return id;
    }
    BalloonComponent* balloonComponent() const { return Entity::getComponent<BalloonComponent>(balloon); }
    // Only the receiver gets the message, as entityB; the event's types and classes keep their
    // defaults.
    void touch(EntityId receiver, EntityId other)
    {
        CollisionEvent event;
        event.entityA = other;
        event.entityB = receiver;
        MsgOnCollision message(event, receiver);
        sendMessage(receiver, message);
    }

    EntityId hero;
    EntityId balloon;
    std::vector<EntityId> collectibles;
    std::vector<EntityId> added;
    std::vector<EntityId> removed;
    std::function<void()> onEvaluate;
};

TEST_F(BalloonsTest, TheWindRestsHalfASecondThenBlowsAndRestsInTurn)
{
    auto* wind = makeBalloon();
    int frames = 0;
    while (wind->isCalm() && frames < 100) {
        wind->performBehavior();
        ++frames;
    }
    // Half a second at 60 frames a second is 30 frames, with one frame of slack for rounding.
    EXPECT_NEAR(frames, 30, 1);
    const float target = wind->getGustTarget().x;
    // The wind may blow either way, so the range from 1 up to 1.5 is checked on the size alone.
    EXPECT_GE(std::abs(target), 1.0f);
    EXPECT_LT(std::abs(target), 1.5f);
    EXPECT_EQ(wind->getGustForce(), eng::Vec2 {});
    wind->performBehavior();
    // With a target of 1.2 the first blowing frame gives a force of 0.02.
    EXPECT_NEAR(wind->getGustForce().x, target / 60.0f, 1e-6) << "a fraction dt of the way each frame";
    // Counting starts at 1 because the call above already used the first blowing frame.
    for (frames = 1; !wind->isCalm() && frames < 100; ++frames) {
        wind->performBehavior();
    }
    EXPECT_NEAR(frames, 45, 1);
    for (frames = 0; wind->isCalm() && frames < 400; ++frames) {
        wind->performBehavior();
    }
    // The later rest is 180 frames, three seconds, and so six times the first one.
    EXPECT_NEAR(frames, 180, 1);
}

TEST_F(BalloonsTest, AStompAndAShotInOneFrameDropOneBonusAndTheBurstRemovesTheBalloon)
{
    makeBalloon();
    const EntityId shot = makeEntity({0, 0}, EntityClass::Projectile, EntityType::Projectile);
    // No frame is stepped between the stomp and the shot, so the balloon is already caught when
    // the shot arrives.
    Message stomped(Msg_Stomped);
    sendMessage(balloon, stomped);
    touch(balloon, shot);
    EXPECT_TRUE(balloonComponent()->isCaught());
    ASSERT_EQ(collectibles.size(), 1u);
    EXPECT_EQ(added, collectibles);
    EXPECT_EQ(nodeOf(collectibles[0])->getPosition(), (eng::Vec2 {200, 400}));
    EXPECT_EQ(Entity::getComponent<BalloonCollectibleComponent>(collectibles[0])->getLetter(), "q");
    EXPECT_TRUE(removed.empty()) << "the shot that came late is not taken";
    // The burst clip spans 15 frames, a quarter of a second at 60 a second, so 0.3 seconds carries
    // it past its end.
    stepActions(0.3f);
    EXPECT_EQ(removed, std::vector<EntityId> {balloon});
}

TEST_F(BalloonsTest, ABalloonThatTheScenesRemovalsReleaseDropsItsBonusAndNothingMore)
{
    makeBalloon();
    // The balloon may thus be destroyed while it is still handling the shot. The shot must still
    // be removed, but no removal may be sent for a balloon that is already gone.
    onEvaluate = [this] { Entity::destroy(balloon); };
    const EntityId shot = makeEntity({0, 0}, EntityClass::Projectile, EntityType::Projectile);
    touch(balloon, shot);
    EXPECT_EQ(collectibles.size(), 1u);
    EXPECT_EQ(removed, std::vector<EntityId> {shot});
}

TEST_F(BalloonsTest, TheBonusIsTakenOnlyAfterItsDelayAndDipsEachPlatformOnce)
{
    const EntityId bonus = makeCollectible();
    auto* token = Entity::getComponent<BalloonCollectibleComponent>(bonus);
    token->setLetter("AbZ");
    token->awake();
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(nodeOf(bonus)->getChildByName("letter"))->getString(), "abz");
    const EntityId first = makeEntity({100, 100}, EntityClass::Platform, EntityType::StaticPlatform);
    const EntityId second = makeEntity({300, 100}, EntityClass::Platform, EntityType::StaticPlatform);
    stage()->addChild(nodeOf(first));
    stage()->addChild(nodeOf(second));
    touch(bonus, first);
    touch(bonus, first);
    touch(bonus, second);
    // Both start at the platforms' own height, so the minimum changes only if a platform really
    // dips.
    float lowestFirst = 100, lowestSecond = 100;
    for (int frame = 0; frame < 100; ++frame) {
        stepActions(ReferenceFrame);
        lowestFirst = std::min(lowestFirst, nodeOf(first)->getPositionY());
        lowestSecond = std::min(lowestSecond, nodeOf(second)->getPositionY());
    }
    EXPECT_LT(lowestFirst, 100);
    EXPECT_FLOAT_EQ(lowestFirst, lowestSecond) << "each dipped once";
    EXPECT_NEAR(nodeOf(first)->getPositionY(), 100, 1e-3) << "and came back";

    // The 100 frames above moved only actions; the delay is counted by performBehavior, which has
    // not run yet.
    touch(bonus, hero);
    EXPECT_FALSE(token->isCollected()) << "still in its first half second";
    for (int frame = 0; frame < 30; ++frame) {
        Entity::getComponent<BalloonCollectibleComponent>(bonus)->performBehavior();
    }
    touch(bonus, hero);
    EXPECT_TRUE(Entity::getComponent<BalloonCollectibleComponent>(bonus)->isCollected());
    stepActions(0.25f);
    EXPECT_EQ(removed, std::vector<EntityId> {bonus});
}

} // namespace
} // namespace kz2
