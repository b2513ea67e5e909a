/*
 * Tests three things the hero discovers on the way: a secret crate that opens for a reward, a
 * plush that vanishes when touched, and an egg whose running count brings banners and gold. The
 * crate gets its messages through its entity, while the plush and egg components are handed theirs
 * directly. A crate's reward comes only after its smoke has played, so those tests step the
 * actions before counting rewards. Sprite frames, settings and banners live in shared singletons,
 * which the fixture and the egg test have to put in order themselves.
 */
#include "Components/Boosters/PlushAndEgg.h"
#include "Components/Boosters/SecretCrate.h"
#include "Components/Player/HeroShapes.h"
#include "Core/CommonPayloads.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/UserInterfaceManager.h"

#include "../ObjectsFixture.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

using testing::ObjectsTest;

class DiscoveryTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        hero = makeEntity({320, 300}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        // The names are padded to four digits, from crate_0001.png to crate_0019.png. The frames
        // have no texture behind them, so the animations can be built by name without loading
        // images.
        for (int n = 1; n <= 19; ++n) {
            frame(fmt::format("discovery/crate/crate_{:04d}.png", n));
        }
        for (int n = 1; n <= 4; ++n) {
            frame(fmt::format("discovery/crate/smoke_{:04d}.png", n));
        }
        frame("discovery/invisible.png");
        frame("bunny/eggs/egg-5.png");
        // Only two outcomes are told apart here: an entity message that is not
        // Msg_Add_Entity_To_Scene is counted as a removal, whatever its id.
        broadcasts.answer = [this](Message& message) {
            if (const auto* about = message.as<MsgWithEntity>()) {
                (message.id == Msg_Add_Entity_To_Scene ? added : removed).push_back(about->entity);
            }
        };
    }
    void TearDown() override
    {
        // The frame cache outlives the fixture, so each name that frame() registered is taken out
        // again. Otherwise later tests would find these textureless frames under the real names.
        for (const std::string& name : frames) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
        // The egg's banners load their scene and its sheets without a GL context: the checks that
        // draw find them afresh.
        SceneFileCache::getInstance().remove("livenotification2");
        for (const char* sheet : {"original", "ui"}) {
            resourceHelper::unloadSpriteSheetFromCache(sheet);
            eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(
                fmt::format("res/{}.plist", sheet));
        }
        ObjectsTest::TearDown();
    }
    void frame(const std::string& name)
    {
        // The name is noted so that TearDown can remove it. Frames added to the cache without
        // going through here would stay behind.
        frames.push_back(name);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 60, 60}), name);
    }
    // A crate standing on a platform, whose reward is a plain entity that the test counts.
    SecretCrateBehaviorComponent* crateOnHost()
    {
        host = makeEntity({320, 200}, EntityClass::Platform, EntityType::StaticPlatform);
        createComponent<SpriteComponent>(host);
        stage()->addChild(nodeOf(host));
        crate = makeEntity({60, 68}, EntityClass::PlatformCritter, EntityType::SecretCrate);
        createComponent<SpriteComponent>(crate);
        // The crate hangs on the host twice, as a node and as an entity. Its node position is
        // therefore relative to the platform, which is why the reward test converts it to world
        // space.
        nodeOf(host)->addChild(nodeOf(crate));
        Entity::addChild(host, crate);
        auto* behaviour = createComponent<SecretCrateBehaviorComponent>(crate);
        // The reward is made only when the crate calls this function, so the size of rewards tells
        // how many times a crate has paid out.
        behaviour->prepare(host, [this](EntityId) {
            rewards.push_back(makeEntity({0, 500}));
            return rewards.back();
        });
        behaviour->awake();
        return behaviour;
    }
    SecretCrateBehaviorComponent* behaviour() const
    {
        return static_cast<SecretCrateBehaviorComponent*>(
            Entity::getComponent(crate, SecretCrateBehaviorComponent::TypeId));
    }
    // The crate is entity B and the toucher entity A, so otherShape is the toucher's shape. It
    // matters for the hero, whose body and feet are treated differently, and stays 0 for a shot.
    void touch(EntityId other, std::uint64_t otherShape = 0)
    {
        CollisionEvent event;
        event.entityA = other;
        event.shapeA = otherShape;
        event.entityB = crate;
        MsgOnCollision message(event, crate);
        sendMessage(crate, message);
    }
    void stomp()
    {
        Message stomped(Msg_Stomped);
        sendMessage(crate, stomped);
    }

    EntityId hero;
    EntityId host;
    EntityId crate;
    std::vector<EntityId> rewards;
    std::vector<EntityId> added;
    std::vector<EntityId> removed;
    std::vector<std::string> frames;
};

TEST_F(DiscoveryTest, AStompAndAShotInOneFrameOpenTheCrateOnceForOneReward)
{
    crateOnHost();
    EXPECT_TRUE(isSecretCrateLocked(crate));
    const EntityId shot = makeEntity({0, 0}, EntityClass::Projectile);
    // No actions run between the stomp and the shot, so both reach the crate in the same frame.
    // The lock must already be off after the first one, or the second would start another opening.
    stomp();
    touch(shot);
    EXPECT_FALSE(isSecretCrateLocked(crate));
    // The crate unlocks at once, but the reward waits for the smoke. Checked before this step,
    // rewards would still be empty.
    stepActions(0.3f);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(added, rewards);
    // The reward takes the crate's world x, not its x within the platform, and keeps the 500 it
    // was made with as its height.
    EXPECT_FLOAT_EQ(nodeOf(rewards[0])->getPositionX(), nodeOf(crate)->convertToWorldSpaceAR({0, 0}).x);
    EXPECT_FLOAT_EQ(nodeOf(rewards[0])->getPositionY(), 500) << "the reward keeps its own height";
    EXPECT_FALSE(nodeOf(crate)->isVisible());
}

TEST_F(DiscoveryTest, OnlyAFallingHeroRunningIntoTheCrateOpensIt)
{
    crateOnHost();
    Entity::setBoolProperty(hero, Key::PlayerIsFalling, false);
    // The same body contact is sent twice in this test, first with the hero not falling and then
    // falling, so the flag alone makes the difference between the two.
    touch(hero, heroShapes::PlayerBody);
    EXPECT_TRUE(isSecretCrateLocked(crate));
    Entity::setBoolProperty(hero, Key::PlayerIsFalling, true);
    touch(hero, heroShapes::PlayerFeet);
    EXPECT_TRUE(isSecretCrateLocked(crate)) << "the feet stomp it instead";
    touch(hero, heroShapes::PlayerBody);
    EXPECT_FALSE(isSecretCrateLocked(crate));
}

TEST_F(DiscoveryTest, ACrateWhosePlatformLeavesHoldsNothingMore)
{
    crateOnHost();
    MsgWithEntity gone(Msg_Remove_Entity_From_Scene, host);
    // The crate unlocks when told that its host leaves, yet the stomp that follows brings no
    // reward: unlocked does not mean paid out.
    sendMessage(crate, gone);
    EXPECT_FALSE(isSecretCrateLocked(crate));
    stomp();
    stepActions(0.3f);
    EXPECT_TRUE(rewards.empty());

    // Opened, and its platform gone while the smoke plays: no reward appears out of nothing.
    crateOnHost();
    stomp();
    // Here the host is destroyed directly, with no message to the crate, so the crate has to
    // notice at the end of the smoke that its platform no longer exists.
    Entity::destroy(host);
    stepActions(0.3f);
    EXPECT_TRUE(rewards.empty());
    EXPECT_TRUE(added.empty());

    // A crate without a platform never locks.
    const EntityId loose = makeEntity({0, 0}, EntityClass::PlatformCritter, EntityType::SecretCrate);
    createComponent<SecretCrateBehaviorComponent>(loose)->prepare(EntityId::invalid(), nullptr);
    EXPECT_FALSE(isSecretCrateLocked(loose));
}

TEST_F(DiscoveryTest, ThePlushVanishesAtTheFirstTouchOfTheHeroOnly)
{
    const EntityId plush = makeEntity({0, 0}, EntityClass::PlatformCritter, EntityType::ZombiePlush);
    auto* listener = createComponent<ZombiePlushListenerComponent>(plush);
    auto touchBy = [&](EntityId other) {
        CollisionEvent event;
        event.entityA = other;
        event.entityB = plush;
        MsgOnCollision message(event, plush);
        listener->handleMessage(message);
    };
    touchBy(makeEntity({0, 0}, EntityClass::Projectile, EntityType::Projectile));
    EXPECT_FALSE(listener->isTouched());
    touchBy(hero);
    // The second touch by the hero must add neither another broadcast nor another removal, though
    // the listener still exists and receives it.
    touchBy(hero);
    EXPECT_EQ(broadcasts.count(Msg_Zombie_Plush_Touched), 1);
    EXPECT_EQ(removed, std::vector<EntityId> {plush});
}

TEST_F(DiscoveryTest, EveryFifthEggShowsABannerAndEveryTenthAddsGoldEachEggCountedOnce)
{
    // The counter starts at 3 and the seven eggs 4 to 10 bring it to 10. It passes 5 and 10, which
    // gives two banners, and one multiple of ten, which gives gold once.
    UserSettings::getInstance().setIntegerForKey(EasterEggComponent::CounterKey, 3);
    // The queue of banners belongs to a singleton, so it is emptied before the test, to count only
    // its own, and again at the end for those that follow.
    UserInterfaceManager::getInstance().clearLiveNotifications();
    std::vector<std::string> banners;
    for (int egg = 4; egg <= 10; ++egg) {
        const EntityId id = makeEntity({0, 0});
        auto* pickUp = createComponent<EasterEggComponent>(id);
        CollisionEvent event;
        event.entityA = hero;
        event.entityB = id;
        MsgOnCollision message(event, id);
        // Two of the hero's bodies touch it in the same frame.
        pickUp->handleMessage(message);
        // If an egg counted each contact, the fourteen messages would take the counter from 3 to
        // 17 instead of 10.
        pickUp->handleMessage(message);
    }
    EXPECT_EQ(UserSettings::getInstance().getIntegerForKey(EasterEggComponent::CounterKey, 0), 10);
    const auto& posted = UserInterfaceManager::getInstance().pendingLiveNotifications();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].text, "eggs 5");
    EXPECT_EQ(posted[1].text, "eggs 10");
    EXPECT_EQ(broadcasts.count(Msg_Add_Gold), 1);
    UserInterfaceManager::getInstance().clearLiveNotifications();
}

} // namespace
} // namespace kz2
