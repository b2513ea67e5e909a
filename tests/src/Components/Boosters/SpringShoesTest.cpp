/*
 * Checks the spring shoes in three steps: the decision made on a contact, the shoes worn in a
 * stepped world, and the pick-up that hands them out. The decision is tested as a plain function
 * of facts. The other tests use a fixture that loads the shoes' shape once for the suite and, for
 * each test, registers a handler that collects delayed messages and entities bound for the scene.
 * Each step runs the collected functions first, then the actions and the world's frame, so work
 * queued in one frame takes effect in the next.
 */
#include "Components/Boosters/SpringShoes.h"
#include "Components/Player/JumpBehaviorComponent.h"
#include "Components/Player/PlayerStateComponent.h"
#include "Core/MonoNodeComponent.h"
#include "Core/SceneMessages.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/BoosterRecipes.h"
#include "Resources/ResourceHelper.h"
#include "kz2/ShapeNames.h"

#include "../../BuiltContent.h"
#include "../Player/HeroTestSupport.h"

#include <memory>
#include <optional>

namespace kz2 {
namespace {

using testing::HeroWorld;

// Feeds decideShoesContact facts made by hand, so the rules are checked without a hero, bodies or
// a world.
TEST(SpringShoesRules, WhatTheShoesAndTheBodyDoOnContact)
{
    struct Case {
        const char* what;
        ContactFacts facts;
        ShoesDecision decision;
    };
    // The starting point is a falling hero whose shoes touch something. The cases below change
    // this a little at a time, which shows which fact turns the decision.
    auto shoes = [](std::int32_t type, std::int32_t entityClass, std::int32_t toi = ToiState_Touching) {
        ContactFacts facts;
        facts.falling = true;
        facts.ownShape = shapes::springShoesBodyShape;
        facts.otherType = type;
        facts.otherClass = entityClass;
        facts.toiState = toi;
        return facts;
    };
    // The same spring without this flag is the "used spring" row, which must decide nothing.
    ContactFacts readySpring = shoes(EntityType::Spring, EntityClass::Bonus);
    readySpring.springReady = true;
    ContactFacts rising = shoes(EntityType::StaticPlatform, EntityClass::Platform);
    rising.falling = false;
    // There is no impact state here, and yet the stomp is expected; a platform with the same state
    // gives no landing. A hit on the head does not depend on the impact.
    ContactFacts head = shoes(0, EntityClass::Monster, ToiState_None);
    head.headShapeHit = true;
    ContactFacts crate = shoes(EntityType::SecretCrate, EntityClass::PlatformCritter);
    crate.lockedCrateHit = true;
    // The contact is made by the hero's body and not by the shoes, and the hero is not falling:
    // the crash must come without a fall.
    ContactFacts body = shoes(0, EntityClass::Monster);
    body.ownShape = heroShapes::PlayerBody;
    body.falling = false;
    // Copied from the case above, so the harmless flag alone turns the crash into nothing.
    ContactFacts harmless = body;
    harmless.harmless = true;
    ContactFacts feet = shoes(EntityType::StaticPlatform, EntityClass::Platform);
    feet.ownShape = heroShapes::PlayerFeet;

    // An effect left out, or an empty pair of braces, expects the default values of ShoesDecision.
    const Case cases[] = {
        {"broken platform", shoes(EntityType::BrokenPlatform, EntityClass::Platform),
            {ShoesLanding::BreakPlatform, ShoesEffect::None}},
        {"trampoline", shoes(EntityType::Trampoline, EntityClass::Bonus), {ShoesLanding::Trampoline}},
        {"used spring", shoes(EntityType::Spring, EntityClass::Bonus), {}},
        {"ready spring", readySpring, {ShoesLanding::Spring}},
        {"platform", shoes(EntityType::StaticPlatform, EntityClass::Platform, ToiState_Overlapped),
            {ShoesLanding::Platform}},
        {"platform, no impact", shoes(EntityType::StaticPlatform, EntityClass::Platform, ToiState_None), {}},
        {"rising", rising, {}},
        {"head, any impact", head, {ShoesLanding::None, ShoesEffect::Stomp}},
        {"locked crate", crate, {ShoesLanding::None, ShoesEffect::StompCrate}},
        {"body on a monster", body, {ShoesLanding::None, ShoesEffect::Crash}},
        {"body on a harmless monster", harmless, {}},
        {"the hero's own feet", feet, {}},
    };
    for (const Case& c : cases) {
        const ShoesDecision decision = decideShoesContact(c.facts);
        EXPECT_EQ(decision.landing, c.decision.landing) << c.what;
        EXPECT_EQ(decision.effect, c.decision.effect) << c.what;
    }
}

// The hero in a stepped world with the shoes' body shape, the shoes' art, the editor scenes of the
// built content, and the game scene's delayed functions run at the start of each frame.
class SpringShoesWorld : public HeroWorld {
protected:
    static void SetUpTestSuite()
    {
        HeroWorld::SetUpTestSuite();
        // The shoes' body is a strip 30 wide and 6 high, from 55 to 49 below the hero's origin, so
        // it meets a platform before the origin comes near it.
        shoesShapes = std::make_unique<testing::ShapeFile>("shoes",
            eng::ValueMap {{"springShoesBodyShape",
                testing::body({testing::polygonFixture(
                    {{{-15, -55}, {15, -55}, {15, -49}, {-15, -49}}}, 0x2, 0x8 | 0x10, 1)})}});
        // The shape cache is shared by the whole process, so the file is added once here and not
        // for each test.
        physics::PhysicsShapeCache::getInstance().addShapesWithFile(shoesShapes->path());
    }
    static void TearDownTestSuite()
    {
        shoesShapes.reset();
        HeroWorld::TearDownTestSuite();
    }
    void SetUp() override
    {
        HeroWorld::SetUp();
        // Puts the built content on the search path for the length of one test; TearDown takes it
        // off again.
        content.emplace();
        // Registers frames of 60 by 30 with no texture, enough for a sprite to be made by name.
        // TearDown removes the same names from the shared cache.
        for (const char* name : ShoesFrames) {
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 60, 30}), name);
        }
        centre.registerHandler(&delayed);
    }
    void TearDown() override
    {
        // The handler is a member of the fixture, so it must leave the message centre before the
        // fixture is destroyed. The functions still waiting are dropped too, before the world they
        // act on is torn down.
        centre.unregisterHandler(&delayed);
        delayed.pending.clear();
        HeroWorld::TearDown();
        for (const char* name : ShoesFrames) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
        // The shoes' scenes load the sheet they show; without a GL context its texture would stay
        // black for the checks that draw.
        resourceHelper::unloadSpriteSheetFromCache("original");
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("res/original.plist");
        content.reset();
    }
    void step()
    {
        // Running the queue first means that a function queued during frame() waits for the next
        // step.
        delayed.run();
        stepActions();
        frame();
    }
    EntityId platformAt(eng::Vec2 at, std::int32_t type = EntityType::StaticPlatform)
    {
        return addBody(heroShapes::PlatformTop, at, type, EntityClass::Platform);
    }
    template<class T> bool has() const { return Entity::getComponent<T>(hero) != nullptr; }
    int bounces() const
    {
        // The component is looked up on each call because it goes away with the shoes. The result
        // is then -1, which tells a hero without shoes from one that wears them and has not
        // bounced yet.
        const auto* jump = Entity::getComponent<SpringShoesJumpBehaviorComponent>(hero);
        return jump ? jump->getBounces() : -1;
    }

    // Keeps what the game scene would open at its next update.
    struct DelayedMessages : MessageHandler {
        void handleMessage(Message& message) override
        {
            if (const auto* envelope = message.as<MsgDelayed>()) {
                // The envelope's message is kept by shared pointer, so it outlives the broadcast
                // that brought it.
                pending.push_back(envelope->message);
            }
            if (const auto* about = message.as<MsgWithEntity>();
                about && message.id == Msg_Add_Entity_To_Scene) {
                added.push_back(about->entity);
            }
        }
        void run()
        {
            // The list is moved out first, so that a function which queues another does not change
            // the list being walked. The clear() puts the moved-from vector into a known empty
            // state.
            const auto now = std::move(pending);
            pending.clear();
            for (const auto& message : now) {
                // A delayed message that carries no function is dropped without effect.
                if (const auto* function = message->as<MsgWithFunction>(); function && function->function) {
                    function->function();
                }
            }
        }
        std::vector<std::shared_ptr<Message>> pending;
        std::vector<EntityId> added;
    };

    static constexpr const char* ShoesFrames[] = {"original/springshoes/coils.png",
        "original/springshoes/shoes-side.png", "original/springshoes/shoes-front.png"};
    static inline std::unique_ptr<testing::ShapeFile> shoesShapes;
    std::optional<test::ContentSearchPath> content;
    DelayedMessages delayed;
};

// Follows one pair from putting on to falling off, recording the extreme speeds on the way, since
// the moments that matter fall somewhere inside the loop.
TEST_F(SpringShoesWorld, TheShoesBounceSevenTimesAndComeOffAtTheNextApex)
{
    addHero({320, 400});
    stage(node(hero));
    platformAt({320, 200});
    createSpringShoes(hero);
    EXPECT_FALSE(has<PlayerStateComponent>());
    EXPECT_FALSE(has<JumpBehaviorComponent>());
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp), PowerUpBit::SpringShoes);
    EXPECT_FLOAT_EQ(jumpOffset(), Globals::SpringJumpOffset) << "the shoes go on with a spring's leap";

    float fastest = 0.0f;
    float fastestFall = 0.0f;
    float fastestAfterSeventh = 0.0f;
    int frames = 0;
    // The limit on frames turns shoes that do not come off into a failed assertion instead of an
    // endless loop.
    while (has<SpringShoesJumpBehaviorComponent>() && frames < 3000) {
        step();
        ++frames;
        // The leap on putting the shoes on is already as fast as a spring's, so speeds count from
        // the first bounce on; otherwise that leap alone would satisfy the check.
        if (bounces() >= 1) {
            fastest = std::max(fastest, jumpOffset());
        }
        fastestFall = std::min(fastestFall, jumpOffset());
        // Once the shoes are off bounces() is -1, so this records speeds just while they are still
        // worn after the last bounce.
        if (bounces() == SpringShoesJumpBehaviorComponent::Bounces) {
            fastestAfterSeventh = std::max(fastestAfterSeventh, jumpOffset());
        }
    }
    ASSERT_FALSE(has<SpringShoesJumpBehaviorComponent>()) << "never came off";
    // The speed is read after a whole step, so a difference of up to one frame's gravity is
    // allowed.
    EXPECT_NEAR(fastest, Globals::SpringJumpOffset, Globals::GravityOffset) << "the last launch event";
    EXPECT_GE(fastestFall, SpringShoesJumpBehaviorComponent::FastestFall);
    EXPECT_GT(fastestAfterSeventh, 0.0f) << "the seventh bounce leaves the shoes on until the apex";
    EXPECT_LE(jumpOffset(), 0.0f);

    // The hero has its own jump and landing back, and the shoes fall away as an object of their own.
    EXPECT_TRUE(has<PlayerStateComponent>());
    EXPECT_TRUE(has<JumpBehaviorComponent>());
    EXPECT_FALSE(has<SpringShoesAnimationComponent>());
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp), 0);
    for (const ComponentId& id : Entity::getComponentIds(hero, PhysicsComponent::TypeId)) {
        EXPECT_NE(static_cast<PhysicsComponent*>(id.resolve())->getShapeHash(), shapes::springShoesBodyShape);
    }
    // One entity was offered to the scene during the whole run: the pair that fell off.
    ASSERT_EQ(delayed.added.size(), 1u);
    const EntityId fallen = delayed.added.front();
    EXPECT_EQ(Entity::getIntegerProperty(fallen, Key::Type), EntityType::FallingSpringShoes);
    const auto* held = Entity::getComponent<MonoNodeComponent>(fallen);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getNode()->getName(), "springshoesleft");
    EXPECT_EQ(findFirstNodeWithName("springshoesup", hero), nullptr) << "no pair stays behind on the hero";

    // Taking off shoes that are not worn changes nothing.
    const std::size_t components = Entity::getComponentSet(hero).size();
    // The count of components and the list of added entities must both stay the same: no second
    // pair falls, and the hero's own jump and landing are not added again.
    removeSpringShoes(hero);
    EXPECT_EQ(Entity::getComponentSet(hero).size(), components);
    EXPECT_EQ(delayed.added.size(), 1u);
}

// Covers the one landing that must not throw the hero back up.
TEST_F(SpringShoesWorld, ABrokenPlatformBreaksOnceUnderTheShoesAndTheHeroFallsThrough)
{
    addHero({320, 320});
    stage(node(hero));
    const EntityId broken = platformAt({320, 250}, EntityType::BrokenPlatform);
    createSpringShoes(hero);
    // Putting the shoes on has just given the hero an upward leap, so the fall is set afterwards;
    // set earlier, it would be overwritten.
    Entity::setFloatProperty(hero, Key::JumpOffset, -6.0f);
    Entity::setBoolProperty(hero, Key::PlayerIsFalling, true);
    for (int frame = 0; frame < 30; ++frame) {
        step();
    }
    EXPECT_TRUE(Entity::getBoolProperty(broken, Key::DidContact));
    // Zero also shows that the shoes are still on, as bounces() would otherwise return -1.
    EXPECT_EQ(bounces(), 0);
    // The hero started at 320 and must end below 250 - 54 = 196, well under the platform and not
    // resting on it.
    EXPECT_LT(node(hero).getPositionY(), 250 - 54) << "the hero fell through";
}

TEST_F(SpringShoesWorld, ThePickUpGoesToAFallingHeroOnItsFeetWithoutShoes)
{
    addHero({320, 400});
    const EntityId bonus = Entity::create();
    Entity::setIntegerProperty(bonus, Key::Type, EntityType::SpringShoesBonus);
    auto* pickUp = createComponent<SpringShoesBonusComponent>(bonus);
    int worn = 0;
    // Counts instead of dressing the hero, so HasPowerUp holds just what the test writes and the
    // later touches are not affected by shoes put on earlier.
    pickUp->setWearRecipe([&](EntityId) { ++worn; });
    auto touch = [&](std::uint64_t heroShape, bool falling) {
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, falling);
        CollisionEvent event;
        event.entityA = hero;
        event.typeA = EntityType::Player;
        event.shapeA = heroShape;
        event.entityB = bonus;
        event.typeB = EntityType::SpringShoesBonus;
        MsgOnCollision message(event, bonus);
        Entity::getComponent<SpringShoesBonusComponent>(bonus)->handleMessage(message);
        // Runs what the touch has queued at once, so a recipe that was put off is counted before
        // the next check.
        delayed.run();
    };
    // Each of the three refused touches has one thing wrong: the hero is rising, its body touches
    // instead of its feet, or it already wears the shoes.
    touch(heroShapes::PlayerFeet, false);
    touch(heroShapes::PlayerBody, true);
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::SpringShoes | PowerUpBit::Shield);
    touch(heroShapes::PlayerFeet, true);
    EXPECT_EQ(worn, 0);
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Jetpack);
    touch(heroShapes::PlayerFeet, true);
    // Nothing about the hero has changed since the touch before, so it is the pick-up itself that
    // must remember it was taken.
    touch(heroShapes::PlayerFeet, true);
    EXPECT_EQ(worn, 1) << "no other booster stops it, and it is taken once";
    EXPECT_EQ(broadcasts.count(Msg_Remove_Entity_From_Scene), 1u);
}

} // namespace
} // namespace kz2
