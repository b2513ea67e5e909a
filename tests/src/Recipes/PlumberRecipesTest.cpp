/*
 * Tests the pipes with valves, the pipework to pass, the dripping pipes, the water drop and the
 * water bombs. Most pipe tests follow one path: pipe() builds an entity from the registry, puts it
 * on the stage and wakes its valve, touch() sends it a hand-made collision message, and the test
 * then reads the valve, its leak nodes or the recorded broadcasts. The tally of shut valves is
 * shared by the whole process, so tests compare it with a value read beforehand. The sound tests
 * add an audio manager and step the fade themselves through reduceVolume().
 */
#include "Recipes/PlumberRecipes.h"

#include "Audio/AudioEngine.h"
#include "Components/Platforms/ExplodingWaterPlatform.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/Valve.h"
#include "Components/Platforms/WaterSurfaces.h"
#include "Core/MessageHandler.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Platform/AudioManager.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "UI/LiveNotifications.h"
#include "Widgets/Text.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kz2 {
namespace {

constexpr float Frame = 1.0f / 60; // seconds

// Records the id of each message it is handed, plus the text of each live notification that
// carries a banner, so that a test can look afterwards at what was broadcast and in which order.
class HeardBroadcasts : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        ids.push_back(message.id);
        // The pointer is null for messages of another kind, and a notification may come without a
        // banner; both cases leave only the id behind.
        if (const auto* post = message.as<MsgPostLiveNotification>(); post && post->banner) {
            const auto* text
                = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("NotificationText", post->banner.get()));
            // A banner without a text node of that name still adds an entry, an empty one, so the
            // list keeps one entry per banner and a missing text shows up as a mismatch.
            bannerTexts.push_back(text ? text->getString() : std::string());
        }
    }
    int count(std::int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }

    std::vector<std::int32_t> ids;
    std::vector<std::string> bannerTexts;
};

// Puts the plumber sprite frames, a listener for broadcasts and a fixed frame step in place around
// each test, and holds the helpers that the pipe tests share.
class PlumberTest : public test::RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no pipe is
        // built without its frames.
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/plumber.plist"));
        center.registerHandler(&broadcasts);
        // CoreTime is static and the sound tests change its step, so it is set afresh before each
        // test.
        CoreTime::deltaTime = Frame;
        CoreTime::fpsFactor = 1;
    }
    void TearDown() override
    {
        // The listener is a member registered by its address, so it has to be taken out before the
        // fixture is destroyed. It goes before the base class tears down, the reverse of the order
        // in SetUp.
        center.unregisterHandler(&broadcasts);
        RecipeStageTest::TearDown();
    }
    // A pipe from the registry on the running stage, its valve awake.
    EntityId pipe(const char* name)
    {
        const EntityId id = EntityFactory::createObject(std::string_view(name));
        stage()->addChild(Entity::getTransform(id)->getNode());
        valveOf(id).awake();
        return id;
    }
    static eng::Sprite* spriteOf(EntityId id)
    {
        return Entity::getComponent<SpriteComponent>(id)->getSprite();
    }
    // Gives null when the sprite has no child of that name, which the tests use to tell an absent
    // leak from a present one.
    static eng::Node* part(EntityId id, const char* name) { return spriteOf(id)->getChildByName(name); }
    // Dereferences without a check, so it is meant for entities known to carry a valve.
    static ValveComponent& valveOf(EntityId id) { return *Entity::getComponent<ValveComponent>(id); }
    // A contact of something with the pipe's fixture of shape `ownShape`, as the collision pass hands
    // it to the pipe.
    static void touch(EntityId pipe, std::uint64_t ownShape)
    {
        CollisionEvent event;
        // The other party is a bare new entity and its shape is the same in each call, so any
        // difference in the outcome comes from the pipe and from ownShape. No physics step is
        // involved.
        event.entityA = Entity::create();
        event.entityB = pipe;
        event.shapeA = shapes::platformShape;
        event.shapeB = ownShape;
        MsgOnCollision contact(event, pipe);
        sendMessage(pipe, contact);
    }

    HeardBroadcasts broadcasts;
};

// What one registry name is expected to build. The leaks list is complete: a leak name left out of
// it must be absent from the pipe.
struct PipeRow {
    const char* name;
    std::int32_t type;
    std::vector<const char*> leaks;
    const char* valve;
    std::vector<std::uint64_t> bodies;
};

// The order matters, as bodyShapes() is compared element by element. Both lists have to stay above
// PipeRows, which copies them while globals are initialised, and that runs from top to bottom
// within a source file.
const std::vector<std::uint64_t> PipeBodies {shapes::platformTopShape, shapes::platformShape};
const std::vector<std::uint64_t> LeverPipeBodies {
    shapes::platformTopShape, shapes::platformShape, shapes::valveLeverShape};

// For pipeA and pipeC the suffix drops one of the two leaks. The rows of pipeB-L and pipeB-R are
// alike apart from the name; the place of the valve, which tells them apart, has a test of its
// own.
const PipeRow PipeRows[] = {
    {"pipeA", EntityType::PipeWithLeverValve, {ValveComponent::LeftLeakName, ValveComponent::RightLeakName},
        ValveComponent::LeverName, LeverPipeBodies},
    {"pipeA-L", EntityType::PipeWithLeverValve, {ValveComponent::LeftLeakName}, ValveComponent::LeverName,
        LeverPipeBodies},
    {"pipeA-R", EntityType::PipeWithLeverValve, {ValveComponent::RightLeakName}, ValveComponent::LeverName,
        LeverPipeBodies},
    {"pipeB-L", EntityType::PipeWithSideValve, {ValveComponent::LeakName}, ValveComponent::SideValveName,
        PipeBodies},
    {"pipeB-R", EntityType::PipeWithSideValve, {ValveComponent::LeakName}, ValveComponent::SideValveName,
        PipeBodies},
    {"pipeC", EntityType::PipeWithRoundValve, {ValveComponent::LeftLeakName, ValveComponent::RightLeakName},
        ValveComponent::RoundValveName, PipeBodies},
    {"pipeC-L", EntityType::PipeWithRoundValve, {ValveComponent::LeftLeakName},
        ValveComponent::RoundValveName, PipeBodies},
    {"pipeC-R", EntityType::PipeWithRoundValve, {ValveComponent::RightLeakName},
        ValveComponent::RoundValveName, PipeBodies},
};

TEST_F(PlumberTest, EachPipeCarriesItsValveItsLeaksSprayingAndItsBodies)
{
    const char* allLeaks[]
        = {ValveComponent::LeftLeakName, ValveComponent::RightLeakName, ValveComponent::LeakName};
    for (const PipeRow& row : PipeRows) {
        SCOPED_TRACE(row.name);
        const EntityId id = pipe(row.name);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Type), row.type);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Class), EntityClass::Platform);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Layer), EntityLayer::Platforms);
        EXPECT_EQ(bodyShapes(id), row.bodies);
        EXPECT_NE(part(id, row.valve), nullptr);
        for (const char* leak : allLeaks) {
            // Going through the three names, not just the row's own, also catches a leak too many:
            // for pipeA-L the left one is wanted, and the other two must be null.
            const bool wanted = std::find(row.leaks.begin(), row.leaks.end(), leak) != row.leaks.end();
            eng::Node* node = part(id, leak);
            ASSERT_EQ(node != nullptr, wanted) << leak;
            if (node) {
                EXPECT_NE(node->getActionByTag(ValveComponent::LeakLoopTag), nullptr) << leak;
            }
        }
    }
    // Two leaks spray apart: each runs its own loop.
    const EntityId both = pipe("pipeC");
    EXPECT_NE(part(both, ValveComponent::LeftLeakName)->getActionByTag(ValveComponent::LeakLoopTag),
        part(both, ValveComponent::RightLeakName)->getActionByTag(ValveComponent::LeakLoopTag));
}

TEST_F(PlumberTest, TheSideValveSitsOutsideTheEndItWasMadeFor)
{
    const eng::Sprite* left = static_cast<eng::Sprite*>(part(pipe("pipeB-L"), ValveComponent::SideValveName));
    const eng::Sprite* right
        = static_cast<eng::Sprite*>(part(pipe("pipeB-R"), ValveComponent::SideValveName));
    // The two places mirror each other about x = 60, since (-5 + 125) / 2 = 60, at the same
    // height; one end shows the picture flipped.
    EXPECT_EQ(left->getPosition(), (eng::Vec2 {-5, 17}));
    EXPECT_FALSE(left->isFlippedX());
    EXPECT_EQ(right->getPosition(), (eng::Vec2 {125, 17}));
    EXPECT_TRUE(right->isFlippedX());
}

struct CloseRow {
    const char* name;
    std::uint64_t closingShape; // the pipe's own fixture that the contact touches
    std::uint64_t ignoredShape; // 0: every fixture closes it
    const char* valve;
    float turnedRotation; // degrees once shut
};

TEST_F(PlumberTest, ATouchShutsTheValveTheLeaksDribbleOutAndHide)
{
    const CloseRow rows[] = {
        {"pipeA", shapes::valveLeverShape, shapes::platformTopShape, ValveComponent::LeverName, 0},
        {"pipeB-L", shapes::platformTopShape, 0, ValveComponent::SideValveName, 0},
        {"pipeC", shapes::platformShape, 0, ValveComponent::RoundValveName, 90},
    };
    for (const CloseRow& row : rows) {
        SCOPED_TRACE(row.name);
        const EntityId id = pipe(row.name);
        if (row.ignoredShape) {
            // The ignored fixture has to be tried first, while the valve is still open; after the
            // closing touch it could no longer show anything.
            touch(id, row.ignoredShape);
            EXPECT_FALSE(valveOf(id).closed()) << "only the lever shuts it";
        }
        touch(id, row.closingShape);
        ASSERT_TRUE(valveOf(id).closed());
        std::vector<eng::Node*> leaks;
        for (const char* name :
            {ValveComponent::LeftLeakName, ValveComponent::RightLeakName, ValveComponent::LeakName}) {
            // Missing leaks come back as null and are skipped, so the list holds just the ones
            // this pipe has.
            if (eng::Node* leak = part(id, name)) {
                leaks.push_back(leak);
            }
        }
        // With an empty list the loops below would pass without checking anything.
        ASSERT_FALSE(leaks.empty());
        // One frame is enough for the loop to be gone, yet the leak must still be visible then:
        // the spray gives way to a dribble and does not vanish at once.
        play(Frame);
        for (const eng::Node* leak : leaks) {
            EXPECT_EQ(leak->getActionByTag(ValveComponent::LeakLoopTag), nullptr) << "the spray stops";
            EXPECT_TRUE(leak->isVisible());
        }
        // By now a frame and 0.3 seconds have passed since the touch, by which time both the
        // turning of the valve and the dribble have to be over.
        play(0.3f);
        EXPECT_FLOAT_EQ(part(id, row.valve)->getRotation(), row.turnedRotation);
        for (const eng::Node* leak : leaks) {
            EXPECT_FALSE(leak->isVisible());
        }
    }
}

TEST_F(PlumberTest, AShutValveIgnoresLaterTouchesAndAPipeOfNoKnownKindNeverShuts)
{
    const EntityId id = pipe("pipeC");
    // Earlier tests in the same process may have shut valves already, so only the growth of the
    // tally can be checked.
    const int before = ValveComponent::valvesClosed();
    touch(id, shapes::platformShape);
    touch(id, shapes::platformShape);
    // Two touches on one pipe add one to the tally, not two.
    EXPECT_EQ(ValveComponent::valvesClosed(), before + 1);

    const EntityId odd = pipe("pipeC");
    // The type is overwritten after pipe() has woken the valve, so the test demands that the kind
    // is looked up when the contact arrives and not remembered from awake().
    Entity::setIntegerProperty(odd, Key::Type, EntityType::StaticPlatform);
    touch(odd, shapes::platformTopShape);
    EXPECT_FALSE(valveOf(odd).closed());
    EXPECT_EQ(ValveComponent::valvesClosed(), before + 1);
}

TEST_F(PlumberTest, EveryFifthValveShutInTheProcessPaysOneGoldWithABanner)
{
    // The count lives as long as the process, so ten more valves cross exactly two fives.
    const int before = ValveComponent::valvesClosed();
    std::vector<std::string> wanted;
    for (int i = 0; i < 10; ++i) {
        touch(pipe("pipeB-R"), shapes::platformTopShape);
        const int closed = before + i + 1;
        // Whole-number division counts the fives crossed since the start. With before = 3, the
        // second valve makes closed = 5 and 5 / 5 - 3 / 5 = 1; at closed = 10 the difference is 2
        // and stays there up to 13. The listener belongs to this test alone, so its own count
        // starts from zero.
        EXPECT_EQ(broadcasts.count(Msg_Add_Gold), closed / 5 - before / 5) << closed;
        if (closed % 5 == 0) {
            wanted.push_back("closed " + std::to_string(closed));
        }
    }
    // Comparing whole lists also rules out a banner too many or one in the wrong order. With
    // before = 3 the texts are "closed 5" and "closed 10".
    EXPECT_EQ(broadcasts.bannerTexts, wanted);
}

} // namespace
} // namespace kz2

namespace kz2 {
namespace {

// Adds a running audio manager to the pipe tests. Effects are stopped after each test so that no
// looping spray carries over to the next, while the audio engine itself is ended once, after the
// last test of the suite.
class PlumberSoundTest : public PlumberTest {
protected:
    void SetUp() override
    {
        PlumberTest::SetUp();
        audio = AudioManager::createInstance();
    }
    void TearDown() override
    {
        audio->stopAllEffects();
        PlumberTest::TearDown();
    }
    static void TearDownTestSuite() { eng::AudioEngine::end(); }
    // Frames of `seconds` each until the spray of the shut valve is stopped.
    int framesUntilSilent(EntityId id, float seconds)
    {
        CoreTime::deltaTime = seconds;
        for (int frame = 1; frame <= 100; ++frame) {
            valveOf(id).reduceVolume();
            if (valveOf(id).leakSound() == AudioManager::INVALID_SOUND_ID) {
                return frame;
            }
        }
        return -1;
    }

    AudioManager* audio = nullptr;
};

TEST_F(PlumberSoundTest, TheSprayLoopsUntilTheValveShutsThenFadesOutInAThirdOfASecond)
{
    const EntityId id = pipe("pipeC-L");
    // Kept in a local because the valve drops its id once the spray is silent, and the volume is
    // asked for by this id after that.
    const AudioManager::SoundId spray = valveOf(id).leakSound();
    ASSERT_NE(spray, AudioManager::INVALID_SOUND_ID);
    valveOf(id).reduceVolume();
    EXPECT_FLOAT_EQ(audio->getEffectVolume(spray), 1) << "an open valve's spray keeps its volume";

    touch(id, shapes::platformShape);
    CoreTime::deltaTime = Frame;
    // Nine frames of 1/60 second are 0.15 seconds and bring the volume from 1 to 0.5, so the full
    // fade takes 0.3 seconds.
    for (int frame = 0; frame < 9; ++frame) {
        valveOf(id).reduceVolume();
    }
    EXPECT_NEAR(audio->getEffectVolume(spray), 0.5f, 1e-4f);
    // Nine frames more make 18 in all, which is 18 / 60 = 0.3 seconds.
    EXPECT_EQ(framesUntilSilent(id, Frame), 9);
    EXPECT_EQ(audio->getEffectVolume(spray), 0) << "stopped";

    const EntityId slow = pipe("pipeB-L");
    touch(slow, shapes::platformTopShape);
    // Steps twice as long need half as many frames: 9 * 2 / 60 is again 0.3 seconds. The fade
    // therefore goes by elapsed time and not by the number of calls.
    EXPECT_EQ(framesUntilSilent(slow, 2 * Frame), 9);
}

TEST_F(PlumberSoundTest, APipeThatLeavesTheSceneStopsItsSpray)
{
    const EntityId id = pipe("pipeA");
    // Read before the entity is destroyed, as the valve cannot be asked for it afterwards. The
    // valve is still open here, so the silence comes from the destruction and not from a fade.
    const AudioManager::SoundId spray = valveOf(id).leakSound();
    ASSERT_NE(spray, AudioManager::INVALID_SOUND_ID);
    Entity::destroy(id);
    EXPECT_EQ(audio->getEffectVolume(spray), 0);
}

TEST_F(PlumberTest, PipeworkToPassHasNoBodyAndTheSidePipeFacesTheWallItComesFrom)
{
    for (const char* name : {"ConnP", "SideP-L", "SideP-R"}) {
        SCOPED_TRACE(name);
        // Built straight from the registry, because pipe() counts on a valve component being there
        // to wake.
        const EntityId id = EntityFactory::createObject(std::string_view(name));
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Class), EntityClass::SceneObject);
        EXPECT_TRUE(bodyShapes(id).empty());
        EXPECT_NE(Entity::getComponent<ScrollableComponent>(id), nullptr);
    }
    EXPECT_FALSE(spriteOf(EntityFactory::createObject(std::string_view("SideP-L")))->isFlippedX());
    EXPECT_TRUE(spriteOf(EntityFactory::createObject(std::string_view("SideP-R")))->isFlippedX());
}

TEST_F(PlumberTest, ADrippingPipeDripsFromTheEndItWasMadeFor)
{
    // The side is kept as a float in the component, 1 for the left end and 0 for the right, so the
    // expected values are floats too.
    for (const auto& [name, side] : {std::pair {"drop-L", 1.0f}, std::pair {"drop-R", 0.0f}}) {
        SCOPED_TRACE(name);
        const EntityId id = EntityFactory::createObject(std::string_view(name));
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Type), EntityType::WaterDropPlatform);
        EXPECT_EQ(bodyShapes(id), PipeBodies);
        EXPECT_EQ(Entity::getComponent<DrippingWaterComponent>(id)->_leftSide, side);
    }
}

TEST_F(PlumberTest, ADropFallsAtOnceWithTheBodyThatPuddlesKnow)
{
    const EntityId drop = createWaterDrop();
    EXPECT_EQ(Entity::getIntegerProperty(drop, Key::Type), EntityType::WaterDrop);
    // An ordered comparison: the physics component has to come last.
    EXPECT_EQ(componentTypes(drop),
        (std::vector<std::uint32_t> {SpriteComponent::TypeId, ScrollableComponent::TypeId,
            FallBehaviorComponent::TypeId, VisibilityComponent::TypeId, PhysicsComponent::TypeId}));
    EXPECT_EQ(bodyShapes(drop), std::vector<std::uint64_t> {shapes::waterDropShape});
    EXPECT_EQ(Entity::getComponent<PhysicsComponent>(drop)->getCollisionType(), CollisionType::Dynamic);
    auto* fall = Entity::getComponent<FallBehaviorComponent>(drop);
    const float y = Entity::getTransform(drop)->getNode()->getPositionY();
    // The fall is stepped without waking the component or sending it a message first, which is
    // what "at once" means here. The height is compared after two steps, so nothing is claimed
    // about the first one alone.
    fall->performBehavior();
    fall->performBehavior();
    EXPECT_LT(Entity::getTransform(drop)->getNode()->getPositionY(), y);
}

TEST_F(PlumberTest, WaterBombsAreBuiltInTheirOrderWithTheStandardBodies)
{
    const struct {
        const char* name;
        std::int32_t type;
        std::uint32_t bomb;
    } rows[] = {
        {"WBomb", EntityType::ExplodingWaterPlatform, ExplodingWaterPlatformComponent::TypeId},
        {"TWBomb", EntityType::TimerExplodingWaterPlatform, TimerExplodingWaterPlatformComponent::TypeId},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const EntityId id = EntityFactory::createObject(std::string_view(row.name));
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Type), row.type);
        // The bomb's own component must sit between scrolling and visibility. The two physics
        // entries at the end go with the two shapes of PipeBodies checked next.
        EXPECT_EQ(componentTypes(id),
            (std::vector<std::uint32_t> {SpriteComponent::TypeId, ScrollableComponent::TypeId, row.bomb,
                VisibilityComponent::TypeId, PhysicsComponent::TypeId, PhysicsComponent::TypeId}));
        EXPECT_EQ(bodyShapes(id), PipeBodies);
    }
}

} // namespace
} // namespace kz2
