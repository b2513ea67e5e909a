/*
 * Checks the wet platforms: mud and puddle splashes on landing, raindrop splashes at random
 * moments and pipes that drip. Splashes are children of the platform's sprite, so the tests mostly
 * count children, read their places and step time past the end of each animation. Broadcast
 * answers record which entities are to be added or removed, without carrying that out. Fixtures
 * register numbered frame series first, because the components ask for their frames by name.
 * Components that tests use again later are looked up by id.
 */
#include "Components/Platforms/MuddyPlatform.h"
#include "Components/Platforms/WaterSurfaces.h"

#include "Base/Random.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Utils/Random.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

constexpr float SplashSeconds = 19 * 0.01667f; // the mud splash's nineteen frames
constexpr float SpatterSeconds = 0.6f; // six mud frames on the hero

// The frame names of a numbered series, as the components ask for them.
std::vector<std::string> series(const char* pattern, int first, int last)
{
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) {
        // The pattern arrives as an argument, so it needs fmt::runtime and is checked when it
        // runs, not when it compiles; a malformed one throws. Both ends of the range are included.
        names.push_back(fmt::format(fmt::runtime(pattern), n));
    }
    return names;
}

class WetPlatformsTest : public ObjectsTest {
protected:
    void addSeries(const char* pattern, int first, int last, eng::Size size = {60, 60})
    {
        for (const std::string& name : series(pattern, first, last)) {
            addFrames({name.c_str()}, size);
        }
    }
    // A platform drawn by a sprite, on the running stage.
    EntityId platformOnStage()
    {
        addFrames({"platforms/static-platform.png"}, {120, 36});
        const EntityId platform = makeEntity({300, 400}, EntityClass::Platform, EntityType::StaticPlatform);
        createComponent<SpriteComponent>(platform)->loadWithSpriteFrameForTheme(
            "platforms/static-platform.png");
        // Splashes are added to this sprite, so it has to be on the stage for their actions to
        // play and end.
        stage()->addChild(nodeOf(platform));
        return platform;
    }
    static eng::Sprite* spriteOf(EntityId id)
    {
        return Entity::getComponent<SpriteComponent>(id)->getSprite();
    }
    static void land(EntityId platform)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }
};

class MuddyPlatformTest : public WetPlatformsTest {
protected:
    void SetUp() override
    {
        WetPlatformsTest::SetUp();
        addSeries("platforms/mud-splash/mud_splash_{:02d}.png", 1, 19);
        // The hero's side view and shooting view each have their own mud series, numbered 0 to 5.
        addSeries("mudsuit/mud-kz_0{}.png", 0, 5);
        addSeries("mudsuit/mud-kz_puca_0{}.png", 0, 5);
    }
    // A hero whose figure has the side view's attachments and, when asked, the shooting view's.
    EntityId heroWithViews(bool shootingView)
    {
        const EntityId hero = makeEntity({300, 500}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        eng::Node* root = getRoot(hero);
        stage()->addChild(root);
        side = eng::Node::create();
        // The mud's targets are recognised by node name, so the names must be the ones in
        // heroNodes.
        side->setName(heroNodes::LeftAttachments);
        root->addChild(side);
        if (shootingView) {
            shooting = eng::Node::create();
            shooting->setName(heroNodes::PucaAttachments);
            root->addChild(shooting);
        }
        // The landing message does not say who landed, so the hero is made known as the global
        // player for the mud to find its figure.
        Globals::setPlayerEntityId(hero);
        return hero;
    }
    static eng::Node* getRoot(EntityId id) { return Entity::getComponent<MonoNodeComponent>(id)->getNode(); }

    eng::Node* side = nullptr;
    eng::Node* shooting = nullptr;
};

TEST_F(MuddyPlatformTest, EachLandingSplashesAtTheTopsMiddleAndSpattersBothViewsForItsOwnTime)
{
    heroWithViews(true);
    const EntityId platform = platformOnStage();
    createComponent<MuddyPlatformComponent>(platform);
    eng::Sprite* top = spriteOf(platform);

    // The landings happen at 0, 0.1 and 0.2 s, and the loop ends at 0.3 s. A splash lasts 19 *
    // 0.01667, about 0.317 s, so all three are still there when they are counted.
    for (int landing = 0; landing < 3; ++landing) {
        land(platform);
        stepActions(0.1f);
    }
    ASSERT_EQ(top->getChildrenCount(), 3u) << "landings overlap, each with its own splash";
    for (eng::Node* splash : top->getChildren()) {
        // The sprite is 120 by 36 points, so (60, 36) is the middle of its upper edge.
        EXPECT_EQ(splash->getPosition(), (eng::Vec2 {60, 36}));
        EXPECT_EQ(splash->getLocalZOrder(), 100);
        EXPECT_EQ(splash->getCameraMask(), top->getCameraMask());
    }
    EXPECT_EQ(side->getChildrenCount(), 3u);
    EXPECT_EQ(shooting->getChildrenCount(), 3u);
    EXPECT_EQ(side->getChildren().front()->getAnchorPoint(), (eng::Vec2 {0.5f, 0.5f}));

    // 0.3 s after the first landing: its splash is at its end, the others still play.
    stepActions(SplashSeconds - 0.3f + 0.05f);
    // The clock now stands at about 0.367 s: the first splash ended at 0.317, and the others run
    // until 0.417 and 0.517.
    EXPECT_EQ(top->getChildrenCount(), 2u);
    stepActions(0.2f);
    EXPECT_EQ(top->getChildrenCount(), 0u);
    EXPECT_EQ(side->getChildrenCount(), 3u) << "the mud stays on the hero longer than the splash";
    // This brings the clock to about 0.85 s. The last spatter began at 0.2 s and lasts 0.6 s, so
    // it ended at 0.8 s.
    stepActions(SpatterSeconds - SplashSeconds);
    EXPECT_EQ(side->getChildrenCount(), 0u);
    EXPECT_EQ(shooting->getChildrenCount(), 0u);
}

TEST_F(MuddyPlatformTest, AFigureWithoutTheShootingViewGetsTheSideViewsMudAloneAndOtherMessagesDoNothing)
{
    heroWithViews(false);
    const EntityId platform = platformOnStage();
    createComponent<MuddyPlatformComponent>(platform);
    Message other(Msg_Collision);
    sendMessage(platform, other);
    EXPECT_EQ(spriteOf(platform)->getChildrenCount(), 0u);
    land(platform);
    // The figure has no shooting view here, so the landing has to cope with the missing node and
    // still dirty the side view.
    EXPECT_EQ(side->getChildrenCount(), 1u);
    EXPECT_EQ(spriteOf(platform)->getChildrenCount(), 1u);
}

class PuddleSplashTest : public WetPlatformsTest {
protected:
    void SetUp() override
    {
        WetPlatformsTest::SetUp();
        addSeries("puddle-splash/puddle-splash-{:02d}.png", 1, 18);
        addSeries("big-splash-wave-{}.png", 1, 3);
        platform = platformOnStage();
        createComponent<PuddleSplashComponent>(platform)->awake();
        broadcasts.answer = [this](Message& message) {
            const auto* about = message.as<MsgWithEntity>();
            if (about && message.id == Msg_Remove_Entity_From_Scene) {
                // The swallowed entity is only noted here, so its id can still be compared after
                // the contact.
                removed.push_back(about->entity);
            }
        };
    }
    void touch(EntityId other, std::uint64_t otherShape, std::uint64_t ownShape)
    {
        // The shapes follow the order of the entities: first the shape of the one touching, then
        // the platform's own.
        sendContact(other, platform, otherShape, ownShape);
    }

    EntityId platform;
    std::vector<EntityId> removed;
};

TEST_F(PuddleSplashTest, LandingsSplashInThePuddleAndEachSplashLeavesWhenItsFramesAreDone)
{
    land(platform);
    stepActions(0.1f);
    land(platform);
    eng::Sprite* top = spriteOf(platform);
    ASSERT_EQ(top->getChildrenCount(), 2u);
    for (eng::Node* splash : top->getChildren()) {
        // On a sprite of 120 by 36 this is 8 points right of the middle and 2 above the upper
        // edge.
        EXPECT_EQ(splash->getPosition(), (eng::Vec2 {68, 38}));
        EXPECT_EQ(splash->getLocalZOrder(), 100);
    }
    // The clock reaches 0.33 s. The first splash has run its 0.3 s, while the second, started at
    // 0.1 s, goes on until 0.4 s and is gone at the next check at 0.43 s.
    stepActions(0.3f - 0.1f + 0.03f);
    EXPECT_EQ(top->getChildrenCount(), 1u);
    stepActions(0.1f);
    EXPECT_EQ(top->getChildrenCount(), 0u);
    EXPECT_TRUE(removed.empty()) << "a landing swallows nothing";
}

TEST_F(PuddleSplashTest, OnlyADropReachingTheSlabIsSwallowedWithASplash)
{
    const EntityId drop = makeEntity({300, 420});
    // Each of these two contacts has one of the two shapes right: a drop on the platform's top
    // shape, then a spring on the slab. Neither may count, since a drop is swallowed only when
    // both shapes fit.
    touch(drop, shapes::waterDropShape, shapes::platformTopShape);
    touch(drop, shapes::springShape, shapes::platformShape);
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(spriteOf(platform)->getChildrenCount(), 0u);

    touch(drop, shapes::waterDropShape, shapes::platformShape);
    EXPECT_EQ(removed, std::vector<EntityId> {drop});
    EXPECT_EQ(spriteOf(platform)->getChildrenCount(), 1u);
}

TEST_F(PuddleSplashTest, TheBigWaveRisesAboveTheSmallSplashBehindThePlatformsOwnChildren)
{
    Entity::getComponent<PuddleSplashComponent>(platform)->createAnimateAndRemoveBigSplashSprite();
    eng::Sprite* top = spriteOf(platform);
    ASSERT_EQ(top->getChildrenCount(), 1u);
    // The wave stands 12 points higher than the small splash at 38, and its z order is 0 instead
    // of 100.
    EXPECT_EQ(top->getChildren().front()->getPosition(), (eng::Vec2 {68, 50}));
    EXPECT_EQ(top->getChildren().front()->getLocalZOrder(), 0);
    // Three frames of 0.07 s make 0.21 s; the extra 0.03 s puts the check just after the end.
    stepActions(3 * 0.07f + 0.03f);
    EXPECT_EQ(top->getChildrenCount(), 0u);
}

// Passed to raindropSplashX in place of a random draw. Returning one end of the range makes the
// result exact, and together with lowestDraw it shows both limits the function hands to its draw.
int highestDraw(int /*low*/, int high)
{
    return high;
}
int lowestDraw(int low, int /*high*/)
{
    return low;
}

TEST(RaindropSplashX, KeepsTwentyPointsClearOfTheEndsOrStandsInTheMiddleWhenTooWide)
{
    struct Case {
        float splashWidth;
        float lowest;
        float highest;
    };
    // The strip is 120 wide. A splash of 40 may start anywhere from 20 to 120 - 40 - 20 = 60. At
    // 80 both limits meet at 20. At 80.5 the upper limit of 19.5 is cut to 19, below the lower
    // one, so the splash goes to the middle at 60 whatever the draw says.
    const Case cases[] = {
        {0, 20, 100}, // before the first splash the sprite has no size
        {40, 20, 60},
        {80, 20, 20},
        {80.5f, 60, 60}, // the room left is cut to whole points
        {81, 60, 60}, // no room to keep clear of both ends
        {150, 60, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raindropSplashX(120, c.splashWidth, lowestDraw), c.lowest) << c.splashWidth;
        EXPECT_EQ(raindropSplashX(120, c.splashWidth, highestDraw), c.highest) << c.splashWidth;
    }
}

class RaindropSplashTest : public WetPlatformsTest {
protected:
    void SetUp() override
    {
        WetPlatformsTest::SetUp();
        addSeries("splash/droplets-splash-{:02d}.png", 1, 17, {36, 24});
        platform = platformOnStage();
        // The id is kept instead of the pointer, because a pool may move its components when it
        // grows; component() looks it up afresh for each use.
        splash = createComponent<RaindropSplashBehaviorComponent>(platform)->getComponentId();
        component()->awake();
    }
    void TearDown() override
    {
        // The switch is shared by all raindrop components, so it is turned off again to give the
        // next test the starting state it expects.
        RaindropSplashBehaviorComponent::setSplashEnabled(false);
        WetPlatformsTest::TearDown();
    }
    RaindropSplashBehaviorComponent* component() const
    {
        return ComponentAllocator<RaindropSplashBehaviorComponent>::get(splash);
    }
    // Frames until a splash starts, stepping its actions as the game does; -1 when none in `limit`.
    int framesUntilSplash(int limit)
    {
        for (int frame = 0; frame < limit; ++frame) {
            component()->performBehavior();
            // The check comes straight after the behaviour and before any time is stepped, so 0
            // means the first frame started a splash. A splash still running on entry would also
            // give 0, so callers let the previous one finish first.
            if (component()->splashSprite()->getNumberOfRunningActions() > 0) {
                return frame;
            }
            stepActions(testing::ReferenceFrame);
        }
        return -1;
    }

    EntityId platform;
    ComponentId splash;
};

TEST_F(RaindropSplashTest, SplashesComeNowAndThenOnlyWhileTheSwitchIsOnAndAreHiddenTheFrameItGoesOff)
{
    // Both generators are seeded, the engine's own and the one behind fast_rand_init.
    eng::seedRandomEngine(7);
    fast_rand_init();
    eng::Sprite* drop = component()->splashSprite();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->getParent(), spriteOf(platform));
    EXPECT_FALSE(drop->isVisible());
    // Splashes come about once in a hundred frames, so 2000 frames without one would be most
    // unlikely if the switch were on.
    EXPECT_EQ(framesUntilSplash(2000), -1) << "the switch starts off";

    RaindropSplashBehaviorComponent::setSplashEnabled(true);
    const int waited = framesUntilSplash(2000);
    ASSERT_GE(waited, 0);
    EXPECT_TRUE(drop->isVisible());
    EXPECT_GE(drop->getPositionX(), 20);
    // The sprite has no size before its first frame is shown, so the limit is 120 - 0 - 20 = 100.
    // Later splashes know their width of 36 and stay at or below 64.
    EXPECT_LE(drop->getPositionX(), 100) << "the first splash has no width yet";
    EXPECT_EQ(drop->getPositionY(), 36);
    EXPECT_GE(drop->getScale(), 1);
    EXPECT_LT(drop->getScale(), 1.5f);

    // A splash under way takes no new one, and the switch hides it at once.
    const eng::Vec2 at = drop->getPosition();
    component()->performBehavior();
    EXPECT_EQ(drop->getPosition(), at);
    RaindropSplashBehaviorComponent::setSplashEnabled(false);
    // Turning the switch off does not touch the sprite by itself; the next run of the behaviour
    // hides it.
    component()->performBehavior();
    EXPECT_FALSE(drop->isVisible());

    // Over many frames splashes keep coming, about one in a hundred frames, and stay on the platform.
    RaindropSplashBehaviorComponent::setSplashEnabled(true);
    int splashes = 0;
    for (int round = 0; round < 20; ++round) {
        const int wait = framesUntilSplash(3000);
        ASSERT_GE(wait, 0);
        ++splashes;
        EXPECT_GE(drop->getPositionX(), 20);
        EXPECT_LE(drop->getPositionX(), 120 - 36 - 20);
        // Half a second lets the splash run out. Otherwise the next round would find its action
        // still running and count the same splash twice.
        stepActions(0.5f);
    }
    EXPECT_EQ(splashes, 20);
}

TEST_F(RaindropSplashTest, ASecondAwakeKeepsTheOneSplashSprite)
{
    eng::Sprite* first = component()->splashSprite();
    // A second call must reuse the sprite instead of adding another child, or the platform would
    // carry two splashes.
    component()->awake();
    EXPECT_EQ(component()->splashSprite(), first);
    EXPECT_EQ(spriteOf(platform)->getChildrenCount(), 1u);
}

TEST_F(RaindropSplashTest, ASplashWiderThanTheStripStandsInItsMiddle)
{
    for (const std::string& name : series("splash/droplets-splash-{:02d}.png", 1, 17)) {
        // The narrow frames are taken out of the cache under their themed names, so that the same
        // names can be registered again with a width of 100.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("original/" + name);
    }
    addSeries("splash/droplets-splash-{:02d}.png", 1, 17, {100, 24});
    // A platform woken after the wide frames came in.
    const EntityId wide = platformOnStage();
    auto* component = createComponent<RaindropSplashBehaviorComponent>(wide);
    component->awake();
    RaindropSplashBehaviorComponent::setSplashEnabled(true);
    const ComponentId id = component->getComponentId();
    eng::seedRandomEngine(3);
    fast_rand_init();
    int started = 0;
    for (int frame = 0; frame < 5000 && started < 2; ++frame) {
        auto* live = ComponentAllocator<RaindropSplashBehaviorComponent>::get(id);
        // The state before the behaviour runs is kept, so that a splash is counted once, when it
        // goes from idle to running, and not again in the frames that follow.
        const bool idle = live->splashSprite()->getNumberOfRunningActions() == 0;
        live->performBehavior();
        if (idle && live->splashSprite()->getNumberOfRunningActions() > 0) {
            ++started;
            if (started == 2) {
                // The first splash is placed before the sprite has a size, so its x proves
                // nothing. For the second the limit is 120 - 100 - 20 = 0, less than the 20 kept
                // clear at the other end, so it stands at 120 / 2 = 60.
                EXPECT_EQ(live->splashSprite()->getPositionX(), 60) << "the second splash knows its width";
            }
        }
        stepActions(testing::ReferenceFrame);
    }
    EXPECT_EQ(started, 2);
}

class DrippingWaterTest : public WetPlatformsTest {
protected:
    void SetUp() override
    {
        WetPlatformsTest::SetUp();
        // The drops are bodies of the built shapes in a world of their own.
        test::loadBuiltShapes();
        // The drops get bodies, so a world has to be current before a pipe can let one fall.
        world.makeCurrent();
        addFrames({"drop-0.png", "drop-1.png"}, {20, 24});
        broadcasts.answer = [this](Message& message) {
            const auto* about = message.as<MsgWithEntity>();
            if (about && message.id == Msg_Add_Entity_To_Scene) {
                // Each drop is stored with the time at which it was announced. The list is
                // therefore in order of time, with the drops of different pipes mixed.
                drops.push_back({about->entity, elapsed});
            }
        };
    }
    EntityId pipe(eng::Vec2 at, bool left)
    {
        const EntityId platform = platformOnStage();
        // The sprite has replaced the node that makeEntity placed, so the position is set here,
        // and before awake, like the side of the pipe.
        nodeOf(platform)->setPosition(at);
        auto* dripping = createComponent<DrippingWaterComponent>(platform);
        dripping->_leftSide = left ? 1.0f : 0.0f;
        dripping->awake();
        return platform;
    }
    void run(float seconds)
    {
        // The small threshold keeps a rounding remainder from adding one more frame at the end.
        for (float left = seconds; left > 1e-6f; left -= testing::ReferenceFrame) {
            stepActions(testing::ReferenceFrame);
            // The clock moves after the actions have run, so a drop carries the time at which its
            // frame began. The shift is the same for every drop and cancels out in the gaps.
            elapsed += testing::ReferenceFrame;
        }
    }
    // The times at which drops fell beside `x`.
    std::vector<float> dripTimes(float x) const
    {
        std::vector<float> times;
        for (const auto& [drop, time] : drops) {
            // Drops are told apart by the x at which they fall, within one point, so pipes in the
            // same test must stand farther apart than that.
            if (std::abs(nodeOf(drop)->getPositionX() - x) < 1) {
                times.push_back(time);
            }
        }
        return times;
    }

    void TearDown() override
    {
        WetPlatformsTest::TearDown();
        // The world and the built shapes are released after the entities' teardown. The active
        // pointer is cleared here because the world member is destroyed with the fixture.
        setActivePhysicsWorld(nullptr);
        physics::PhysicsShapeCache::getInstance().reset();
    }

    CollisionSystem world;
    std::vector<std::pair<EntityId, float>> drops;
    float elapsed = 0;
};

TEST_F(DrippingWaterTest, DropsSwellAtTheirEndOfThePipeAndFallBesideIt)
{
    const EntityId right = pipe({200, 400}, false);
    const EntityId left = pipe({400, 600}, true);
    // On a sprite 120 wide the drop swells at x 118 for a right-hand pipe and at x 0 for a
    // left-hand one.
    EXPECT_EQ(spriteOf(right)->getChildren().front()->getPosition(), (eng::Vec2 {118, 20}));
    EXPECT_EQ(spriteOf(left)->getChildren().front()->getPosition(), (eng::Vec2 {0, 20}));
    // A swell takes about 0.22 s and the shortest gap between drops is about 0.27 s, so by 0.3 s
    // each pipe has let exactly one drop fall.
    run(0.3f);
    ASSERT_EQ(drops.size(), 2u) << "one drop each after the first swell";
    for (const auto& [drop, time] : drops) {
        EXPECT_EQ(Entity::getIntegerProperty(drop, Key::Type), EntityType::WaterDrop);
        EXPECT_EQ(Entity::getIntegerProperty(drop, Key::Class), EntityClass::SceneObject);
    }
    // The right-hand pipe stands at 200 and the left-hand one at 400, giving 200 + 58 = 258 and
    // 400 - 58 = 342.
    EXPECT_EQ(dripTimes(258).size(), 1u) << "58 points right of the right-hand pipe";
    EXPECT_EQ(dripTimes(342).size(), 1u) << "58 points left of the left-hand pipe";
    // The first recorded drop belongs to the pipe made first, at height 400, and starts 6 points
    // below it.
    EXPECT_EQ(nodeOf(drops[0].first)->getPositionY(), 394);
}

TEST_F(DrippingWaterTest, EachPipeKeepsARhythmOfItsOwn)
{
    eng::seedRandomEngine(2);
    pipe({200, 400}, false);
    pipe({300, 400}, false);
    // Even with the longest gap, 0.22 + 0.55 = 0.77 s, the fourth drop falls at about 0.22 + 3 *
    // 0.77 = 2.53 s, so four seconds are enough for the comparison.
    run(4);
    std::vector<float> gaps;
    for (const float x : {258.0f, 358.0f}) {
        const std::vector<float> times = dripTimes(x);
        ASSERT_GE(times.size(), 4u) << x;
        const float gap = times[1] - times[0];
        // The gap is the swell of 0.22 s plus a pause between 0.05 and 0.55 s. The margins are
        // there because drops can fall only on whole frames.
        EXPECT_GE(gap, 0.22f + 0.05f - 0.02f) << "a swell and at least the shortest pause";
        EXPECT_LE(gap, 0.22f + 0.55f + 0.04f);
        for (std::size_t i = 2; i < times.size(); ++i) {
            // Each later gap is compared with the first one, so a pause drawn anew for each drop
            // would fail here, while one drawn once per pipe passes.
            EXPECT_NEAR(times[i] - times[i - 1], gap, 0.035f) << "a steady rhythm";
        }
        gaps.push_back(gap);
    }
    // The seed fixes both pauses, so this difference does not depend on luck from run to run.
    EXPECT_GT(std::abs(gaps[0] - gaps[1]), 0.02f) << "two pipes, two rhythms";
}

} // namespace
} // namespace kz2
