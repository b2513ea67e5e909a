/*
 * Checks the skyhook booster, from its motion formulas through the pick-up and the hook's contacts
 * to the launch. The fixture's hero is a plain entity; the tests build what they need with the
 * recipes, send collision messages by hand or wake a component, then read back properties, nodes
 * and bodies. Broadcasts pass through one answer function, which queues delayed functions in
 * delayed_ and records entities offered to the scene in added, so deferred work waits until a test
 * calls runDelayed. The table tests share one hero across their cases, so each pass must put back
 * the properties it relies on and empty the queue.
 */
#include "Components/Boosters/Skyhook.h"

#include "Components/Player/HeroShapes.h"
#include "Core/CommonPayloads.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/SkyhookRecipes.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "kz2/ShapeNames.h"

#include "../ObjectsFixture.h"
#include "../SceneObjects.h"
#include "SkyhookWearer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kz2 {
namespace {

// The key the fixture stores the rope's texture under; SetUp and TearDown must use the same one,
// or the texture stays in the shared cache after the test.
constexpr const char* RopeFile = "res/rope.png";

// Calls the three formulas directly, with no entities or fixture, so a failure here points at the
// arithmetic and not at the components that use it.
TEST(SkyhookMath, TheHookFliesOutInAFifthOfASecondAndTheReelSpeedsUp)
{
    constexpr eng::Vec2 Start {100, 100};
    constexpr eng::Vec2 Aim {300, 500};
    struct Flight {
        float seconds;
        eng::Vec2 at;
    };
    // Halfway through the flight, at 0.1 seconds, the hook is halfway along both axes: 100 + 200 /
    // 2 = 200 and 100 + 400 / 2 = 300. The row at 0.5 seconds checks that it stops at the aim and
    // does not fly past.
    for (const Flight& f :
        {Flight {0, Start}, Flight {0.1f, {200, 300}}, Flight {0.2f, Aim}, Flight {0.5f, Aim}}) {
        const eng::Vec2 at = skyhookMath::hookFlight(Start, Aim, f.seconds);
        EXPECT_NEAR(at.x, f.at.x, 1e-3f) << f.seconds;
        EXPECT_NEAR(at.y, f.at.y, 1e-3f) << f.seconds;
    }
    struct Reel {
        float seconds;
        float step;
    };
    // The rows fit a step that grows with the square of the elapsed share of 0.2 seconds: at 0.1
    // the share is a half, so 25 + 25 * 0.25 = 31.25, where a straight ramp would give 37.5. The
    // last row checks that the step stays at 50 afterwards.
    for (const Reel& r : {Reel {0, 25}, Reel {0.1f, 31.25f}, Reel {0.2f, 50}, Reel {2, 50}}) {
        EXPECT_NEAR(skyhookMath::reelStep(r.seconds), r.step, 1e-3f) << r.seconds;
    }
    struct Turn {
        eng::Vec2 rope;
        float degrees;
    };
    // Degrees run clockwise from straight up, so a rope to the right gives 90 and one to the left
    // -90. A rope of no length has no direction and must give 0.
    for (const Turn& t : {Turn {{0, 10}, 0}, Turn {{10, 0}, 90}, Turn {{-10, 0}, -90}, Turn {{5, 5}, 45},
             Turn {{0, -3}, 180}, Turn {{0, 0}, 0}}) {
        EXPECT_NEAR(skyhookMath::ropeRotation(t.rope), t.degrees, 1e-3f) << t.rope.x << ", " << t.rope.y;
    }
}

// The pick-up, the zipline and the recipes on a hero that is a plain entity, with the contacts sent
// as the collision pass sends them.
class SkyhookTest : public testing::SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        keepReports();
        test::loadBuiltShapes();
        world.makeCurrent();
        hero = makeEntity({300, 300}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        // The plain hero has no look of its own to answer Msg_Attach_Front_Node. This holder hangs
        // the attached node under the hero's node, where the tests search for the backpack and its
        // parts by name.
        createComponent<testing::FrontNodeHolder>(hero);
        // Eight by eight pixels of four bytes, 256 bytes in all, make an opaque white texture that
        // is cached under the rope's key.
        const std::vector<std::uint8_t> white(8 * 8 * 4, 255);
        eng::TextureCache::getInstance()->addTexture(
            eng::Texture2D::createWithPixels(white.data(), 8, 8, false), RopeFile);
        // A delayed message is an envelope, so the function is taken from the message inside it.
        // When there is no envelope, it is empty or it holds something else, run is null and the
        // message is tested as an entity being added to the scene.
        broadcasts.answer = [this](Message& message) {
            const auto* delayed = message.as<MsgDelayed>();
            if (const auto* run
                = delayed && delayed->message ? delayed->message->as<MsgWithFunction>() : nullptr) {
                delayed_.push_back(run->function);
            } else if (const auto* add
                = message.id == Msg_Add_Entity_To_Scene ? message.as<MsgWithEntity>() : nullptr) {
                added.push_back(add->entity);
            }
        };
    }
    void TearDown() override
    {
        // The active world is global state, so it is cleared here and does not carry over into the
        // next test.
        setActivePhysicsWorld(nullptr);
        eng::TextureCache::getInstance()->removeTextureForKey(RopeFile);
        SceneObjectsTest::TearDown();
    }
    void runDelayed()
    {
        // The queue is swapped out before it runs: a function may queue another, which must
        // neither disturb this loop nor run before the next call.
        std::vector<std::function<void()>> due;
        due.swap(delayed_);
        for (const auto& function : due) {
            function();
        }
    }
    static std::vector<std::uint64_t> bodies(EntityId id)
    {
        // Collects the shape of each physics body in the order of the component ids, skipping ids
        // that no longer resolve. Comparing the whole list therefore catches a missing, extra or
        // reordered body.
        std::vector<std::uint64_t> shapes;
        for (const ComponentId& component : Entity::getComponentIds(id, PhysicsComponent::TypeId)) {
            if (const auto* body = static_cast<PhysicsComponent*>(component.resolve())) {
                shapes.push_back(body->getShapeHash());
            }
        }
        return shapes;
    }

    EntityId hero;
    std::vector<std::function<void()>> delayed_;
    // Filled in the order of the broadcasts and not emptied within a test, so its size counts
    // everything offered to the scene since SetUp.
    std::vector<EntityId> added;
};

// Only the hero's own touch of the backpack, while it wears and rides nothing, takes it; a rock or a
// shot touching it, or anything touching the host platform, does not.
TEST_F(SkyhookTest, OnlyTheHeroWithNothingOnTakesThePickUp)
{
    struct Case {
        const char* what;
        std::int32_t worn;
        bool byHero;
        bool onHost;
        bool taken;
    };
    // The hero's own row is the one that succeeds; each other row changes a single fact of it, the
    // booster worn, who touches or what is touched, so a failure names the condition that broke.
    const Case cases[] = {
        {"the hero", 0, true, false, true},
        {"the hero in spring shoes", PowerUpBit::SpringShoes, true, false, false},
        {"the hero with a shield", PowerUpBit::Shield, true, false, false},
        {"a falling rock", 0, false, false, false},
        {"the hero on the host platform", 0, true, true, false},
    };
    for (const Case& c : cases) {
        const EntityId host = createStaticPlatform();
        const EntityId pickUp = createSkyhookBonusObject(host);
        const EntityId rock = makeEntity({300, 300}, EntityClass::SceneObject, EntityType::FallingRock);
        // Writes the whole set of booster bits, which also clears what the case before had set.
        Entity::setIntegerProperty(hero, Key::HasPowerUp, c.worn);
        broadcasts.ids.clear();
        CollisionEvent event;
        event.entityA = c.byHero ? hero : rock;
        event.entityB = c.onHost ? host : pickUp;
        event.shapeA = heroShapes::PlayerBody;
        event.shapeB = c.onHost ? shapes::platformShape : shapes::skyhookBonusShape;
        // The host's contacts reach its children too, as the collision pass sends them.
        MsgOnCollision touch(event, event.entityB);
        sendMessage(event.entityB, touch);
        auto* bonus = Entity::getComponent<SkyhookBonusComponent>(pickUp);
        EXPECT_EQ(bonus->isTaken(), c.taken) << c.what;
        EXPECT_EQ(broadcasts.count(Msg_Remove_Entity_From_Scene), c.taken ? 1 : 0) << c.what;
        // A taken pick-up leaves one function queued. It is dropped below without being run, so
        // the hero does not put the skyhook on and the next case starts with it bare.
        EXPECT_EQ(delayed_.size(), c.taken ? 1u : 0u) << c.what;
        delayed_.clear();
    }
    expectOnlyMissingArt();
}

// The hook holds only on the slab of its own platform, touched in the sweep, while it flies out, and
// never on a broken platform; holding, it takes the hero's jump and collisions.
TEST_F(SkyhookTest, TheHookHoldsOnlyOnItsTargetsSlab)
{
    struct Case {
        const char* what;
        bool onTarget;
        std::uint64_t shape;
        std::int32_t toi;
        std::int32_t targetType;
        bool holds;
    };
    // Again one row holds and the others differ from it in one field: the shape touched, the kind
    // of impact, the platform or its type.
    const Case cases[] = {
        {"its slab", true, shapes::platformShape, ToiState_Touching, EntityType::StaticPlatform, true},
        {"its top", true, shapes::platformTopShape, ToiState_Touching, EntityType::StaticPlatform, false},
        {"already inside", true, shapes::platformShape, ToiState_Overlapped, EntityType::StaticPlatform,
            false},
        {"another platform", false, shapes::platformShape, ToiState_Touching, EntityType::StaticPlatform,
            false},
        {"a broken target", true, shapes::platformShape, ToiState_Touching, EntityType::BrokenPlatform,
            false},
    };
    for (const Case& c : cases) {
        const EntityId target = makeEntity({300, 700}, EntityClass::Platform, c.targetType);
        const EntityId other = makeEntity({100, 700}, EntityClass::Platform, EntityType::StaticPlatform);
        // A hook that holds flips both of these, so they are set before each case; otherwise the
        // first row, which holds, would decide what the later ones read.
        Entity::setBoolProperty(hero, Key::CollisionsDisabled, false);
        Entity::setBoolProperty(hero, Key::PlayerCanJump, true);
        // The backpack has to be on first, since createSkyhookZipline returns an invalid entity
        // for a hero without one.
        createSkyhook(hero, target);
        const EntityId zipline = createSkyhookZipline(hero, target);
        ASSERT_TRUE(Entity::isValid(zipline)) << c.what;
        sendContact(c.onTarget ? target : other, zipline, c.shape, shapes::skyhookHookShape, c.toi);
        const auto* hook = Entity::getComponent<SkyhookZiplineComponent>(zipline);
        EXPECT_EQ(hook->getState() == SkyhookZiplineComponent::State::ReelingIn, c.holds) << c.what;
        // Both properties are compared in every case, so a refused contact must also leave the
        // hero's collisions and jump as they were.
        EXPECT_EQ(Entity::getBoolProperty(hero, Key::CollisionsDisabled), c.holds) << c.what;
        EXPECT_EQ(Entity::getBoolProperty(hero, Key::PlayerCanJump), !c.holds) << c.what;
        // Takes off the backpack and its hook body before the next case puts on another, and then
        // destroys the zipline, which is an entity of its own.
        removeSkyhook(hero);
        Entity::destroy(zipline);
        delayed_.clear();
    }
    expectOnlyMissingArt();
}

// Putting the skyhook on sets its bit beside the others and adds the hook body; taking it off clears
// the bit, leaves the others and takes that body with it, so rides do not pile bodies on the hero.
TEST_F(SkyhookTest, PuttingOnAndTakingOffKeepsTheOtherBoostersAndBodies)
{
    // Gives the hero a body of its own, so the checks below can tell removing the hook's body from
    // removing all of them.
    createComponent<PhysicsComponent>(hero)->configureForCollisions(
        heroShapes::PlayerBody, CollisionType::Dynamic, false, false, false);
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::SpringShoes);
    // One ride could hide a leftover body; with repeats, a hook body left from the first ride
    // would show up as a third entry in the second.
    for (int ride = 1; ride <= 3; ++ride) {
        // There is no platform to aim at here, and the hero must still get the bit, the body and
        // the nodes.
        createSkyhook(hero, EntityId::invalid());
        EXPECT_EQ(
            Entity::getIntegerProperty(hero, Key::HasPowerUp), PowerUpBit::SpringShoes | PowerUpBit::Skyhook);
        EXPECT_EQ(
            bodies(hero), (std::vector<std::uint64_t> {heroShapes::PlayerBody, shapes::skyhookHookShape}));
        for (const char* name : {"backpack", "hook", "rope", "ropeSheath", "smallGear", "largeWheel",
                 "ropeEndReference", "hookEndReference"}) {
            EXPECT_NE(findFirstNodeWithName(name, nodeOf(hero)), nullptr) << name;
        }
        // The call both undresses the hero and returns the entity of the falling skyhook.
        const EntityId fallen = removeSkyhook(hero);
        EXPECT_EQ(Entity::getIntegerProperty(fallen, Key::Type), EntityType::FallingSkyhook) << ride;
        EXPECT_EQ(findFirstNodeWithName("backpack", nodeOf(hero)), nullptr) << ride;
        EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp), PowerUpBit::SpringShoes) << ride;
        EXPECT_EQ(bodies(hero), (std::vector<std::uint64_t> {heroShapes::PlayerBody})) << ride;
        EXPECT_EQ(Entity::getComponent<SkyhookComponent>(hero), nullptr);
        delayed_.clear();
    }
    expectOnlyMissingArt();
}

// A hero with no backpack: the zipline is not made and nothing changes; taking the skyhook off drops
// nothing and only clears what is there.
TEST_F(SkyhookTest, NoBackpackNoZiplineAndNothingToDrop)
{
    const EntityId target = makeEntity({300, 700}, EntityClass::Platform, EntityType::StaticPlatform);
    // A bit that has nothing to do with the skyhook, set so that the check after the removal can
    // show that it survives.
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Shield);
    EXPECT_FALSE(Entity::isValid(createSkyhookZipline(hero, target)));
    EXPECT_FALSE(Entity::isValid(removeSkyhook(hero)));
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp), PowerUpBit::Shield);
    EXPECT_EQ(nodeOf(hero)->getChildrenCount(), 0u);
}

// The launch takes the hero's shot each time it wakes, keeps three screens free once, sends the hook
// at the next update and aims at the top-most safe platform when its own target is no longer there.
TEST_F(SkyhookTest, TheLaunchAimsAtTheTopMostPlatformWhenItsTargetIsGone)
{
    const EntityId low = makeEntity({300, 500}, EntityClass::Platform, EntityType::StaticPlatform);
    const EntityId top = makeEntity({200, 900}, EntityClass::Platform, EntityType::StaticPlatform);
    addToScene(low);
    addToScene(top);
    // The id is kept after its entity is destroyed, which makes it a stale target and not an
    // invalid one.
    const EntityId gone = makeEntity({500, 600}, EntityClass::Platform, EntityType::StaticPlatform);
    Entity::destroy(gone);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
    createSkyhook(hero, gone);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
    // Creating the skyhook has already woken it once, and this wakes it again. Two functions are
    // then queued, while the safe area must still have been asked for once.
    Entity::getComponent<SkyhookComponent>(hero)->awake();
    EXPECT_EQ(broadcasts.count(Msg_Add_Safe_Area), 1);
    ASSERT_EQ(delayed_.size(), 2u);
    broadcasts.ids.clear();
    // Keeps the first of the two queued launches, so that exactly one zipline is expected in
    // added.
    delayed_.resize(1);
    runDelayed();
    ASSERT_EQ(added.size(), 1u);
    const auto* hook = Entity::getComponent<SkyhookZiplineComponent>(added.front());
    ASSERT_NE(hook, nullptr);
    // The x positions tell the candidates apart: from the hero at 300, the lost target at 500 lies
    // to the right, the low platform at 300 straight above, and the top one at 200 to the left.
    EXPECT_EQ(hook->getDirection(), -1) << "aimed at the top-most platform, left of the hero";
    EXPECT_EQ(findFirstNodeWithName("hook", nodeOf(hero)), nullptr) << "the hook left the backpack";
    expectOnlyMissingArt();
}

} // namespace
} // namespace kz2
