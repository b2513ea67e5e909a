/*
 * Checks which cameras a scene draws with, and how the director brings scenes on and off stage,
 * with and without a fade. Probes write their draws and life calls to the fixture's log, which the
 * tests compare by order or by count. Time moves only through frames(), in steps of 1/60 s, and
 * each replaceScene is followed by at least one frame before its effect is checked. Scenes may be
 * left running, since the fixture ends the director afterwards.
 */
#include "SceneTestSupport.h"

#include "Scene/Layer.h"
#include "Scene/Transition.h"

#include <algorithm>

namespace eng::test {
namespace {

constexpr std::uint16_t DefaultFlag = static_cast<std::uint16_t>(CameraFlag::Default);
constexpr float FadeSeconds = 0.5f;
// 0.5 s at 60 frames a second is 30 frames. The ten to spare also bound the waiting loop, so a
// fade that never ends fails a check instead of hanging the run.
constexpr int FadeFramesWithSlack = 40; // frames; the fade takes 30

TEST_F(DirectorTest, CamerasDrawTheirMasksInFlagOrderThenTheDefault)
{
    auto* scene = Scene::create();
    // Added out of flag order, so the sorted passes below can't come from the order of the
    // children.
    for (CameraFlag flag : {CameraFlag::User3, CameraFlag::User1, CameraFlag::User2}) {
        scene->addChild(Camera::create(flag));
    }
    auto* back = DrawProbe::create("back", &log);
    back->setCameraMask(static_cast<std::uint16_t>(CameraFlag::User1));
    // Added after the mask was set, with none of its own: it draws with its parent.
    back->addChild(DrawProbe::create("late child", &log));
    auto* both = DrawProbe::create("both", &log);
    // Two bits in one mask: this node is drawn twice, once in each camera's pass.
    both->setCameraMask(static_cast<std::uint16_t>(CameraFlag::User2) | DefaultFlag);
    auto* top = DrawProbe::create("top", &log);
    top->setCameraMask(static_cast<std::uint16_t>(CameraFlag::User3));
    scene->addChild(DrawProbe::create("plain", &log));
    scene->addChild(back);
    scene->addChild(both);
    scene->addChild(top);

    RecordingRenderer renderer;
    scene->render(renderer);
    // User1, User2 and User3 are 2, 4 and 8. The default flag is 1, the lowest, yet its pass comes
    // last and so draws over the others.
    EXPECT_EQ(renderer.passes, (std::vector<std::uint16_t> {2, 4, 8, 1}));
    EXPECT_EQ(
        log, (std::vector<std::string> {"back@2", "late child@2", "both@4", "top@8", "plain@1", "both@1"}));
    // Three user cameras and four probes make seven.
    EXPECT_EQ(scene->getChildrenCount(), 7u) << "the default camera is not in the child list";

    renderer.passes.clear();
    // With true, the user cameras are left out and only the default pass runs.
    scene->render(renderer, true);
    EXPECT_EQ(renderer.passes, (std::vector<std::uint16_t> {1}));
}

TEST_F(DirectorTest, CameraMovesWhatItShowsTheOtherWayAndRunsActions)
{
    auto* director = Director::getInstance();
    auto* scene = Scene::create();
    auto* camera = Camera::create(CameraFlag::User1);
    scene->addChild(camera);
    camera->setPosition({0, 100});
    // The view takes the camera's position away: 150 - 100 = 50.
    EXPECT_EQ(camera->getViewTransform().apply({5, 150}), Vec2(5, 50));

    int steps = 0;
    scene->getDefaultCamera()->runAction(ProbeAction::create([&] { ++steps; }));
    director->runWithScene(scene);
    frames(3);
    EXPECT_GT(steps, 0) << "the default camera enters with its scene";
}

TEST_F(DirectorTest, FadeEntersAtTheStartExitsAtTheEndAndSwallowsTouches)
{
    auto* director = Director::getInstance();
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    RefPtr<LifeProbe> outgoing = LifeProbe::create(&log, "out");
    RefPtr<LifeProbe> incoming = LifeProbe::create(&log, "in");
    // Gives the outgoing scene a pass other than the default, so that the check on passes during
    // the fade has something to catch.
    outgoing->addChild(Camera::create(CameraFlag::User1));
    director->runWithScene(outgoing);
    frames(1);
    log.clear();

    RefPtr<TransitionFade> fade = TransitionFade::create(FadeSeconds, incoming);
    director->replaceScene(fade);
    frames(1);
    // The incoming scene enters with the fade's first frame, while the outgoing one has not left
    // yet.
    EXPECT_EQ(log, (std::vector<std::string> {"in enter"}));
    EXPECT_FALSE(director->getEventDispatcher()->isTouchesEnabled());

    int fadeFrames = 0;
    int opaqueFrames = 0;
    renderer.passes.clear();
    // The fade hands over by itself: the incoming scene becomes the running one without another
    // replaceScene.
    while (director->getRunningScene() != incoming.get() && fadeFrames < FadeFramesWithSlack) {
        frames(1);
        ++fadeFrames;
        // Opacity peaks at 255 on frame 15 of 30 and is about 238 a frame to either side, so a
        // single frame may be all that passes 240.
        opaqueFrames += fade->getOverlay()->getOpacity() > 240 ? 1 : 0;
    }
    EXPECT_EQ(director->getRunningScene(), incoming.get());
    EXPECT_NEAR(fadeFrames, 30, 2);
    EXPECT_GE(opaqueFrames, 1) << "the colour covers the screen half way";
    EXPECT_TRUE(std::all_of(renderer.passes.begin(), renderer.passes.end(), [](std::uint16_t flag) {
        return flag == DefaultFlag;
    })) << "only default cameras draw during the fade";
    // The incoming scene is told that it is fully shown before the outgoing one exits.
    EXPECT_EQ(log, (std::vector<std::string> {"in enter", "in entered", "out exit"}));
    EXPECT_TRUE(director->getEventDispatcher()->isTouchesEnabled());
    // `fade` is still held here, so the one reference left, the test's own, shows that the fade
    // gave up its hold before being destroyed.
    EXPECT_EQ(outgoing->referenceCount(), 1u) << "the fade lets go of the scene it faded out";
}

TEST_F(DirectorTest, LifeCallbacksLetAnOwnerPollWhetherItsSceneIsOnScreen)
{
    auto* director = Director::getInstance();
    director->runWithScene(Scene::create());
    frames(1);
    bool active = false;
    RefPtr<Scene> black = Scene::create();
    black->setOnEnterTransitionDidFinishCallback([&] { active = true; });
    black->setOnExitCallback([&] { active = false; });

    director->replaceScene(TransitionFade::create(FadeSeconds, black));
    // Two frames of about thirty: the scene has entered, but its transition has not finished.
    frames(2);
    EXPECT_FALSE(active) << "not on screen while the fade runs";
    frames(FadeFramesWithSlack);
    EXPECT_TRUE(active);
    director->replaceScene(TransitionFade::create(FadeSeconds, Scene::create()));
    frames(FadeFramesWithSlack);
    EXPECT_FALSE(active);
    // The same scene object goes on stage a second time, and its callbacks must fire again.
    director->replaceScene(TransitionFade::create(FadeSeconds, black));
    frames(FadeFramesWithSlack);
    EXPECT_TRUE(active) << "shown again";
    // The scene is still running and exits only in TearDown, when `active` is gone, so the
    // callbacks that refer to it are cleared first.
    black->setOnExitCallback(nullptr);
    black->setOnEnterTransitionDidFinishCallback(nullptr);
}

TEST_F(DirectorTest, SceneReplacedMidFadeLeavesNeitherSideOnStage)
{
    auto* director = Director::getInstance();
    RefPtr<LifeProbe> first = LifeProbe::create(&log, "first");
    RefPtr<LifeProbe> second = LifeProbe::create(&log, "second");
    RefPtr<LifeProbe> third = LifeProbe::create(&log, "third");
    director->runWithScene(first);
    frames(1);
    director->replaceScene(TransitionFade::create(FadeSeconds, second));
    // Stops well short of the 30 frames, while both scenes are on stage and touches are off.
    frames(5);
    director->replaceScene(third);
    frames(1);
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
    EXPECT_TRUE(third->isRunning());
    EXPECT_TRUE(director->getEventDispatcher()->isTouchesEnabled());
    // Counts rather than compares the log: each scene must exit exactly once, in whichever order.
    EXPECT_EQ(std::count(log.begin(), log.end(), "second exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "first exit"), 1);
}

TEST_F(DirectorTest, LayersAreScreenSizedAndPlacedByTheirCorner)
{
    auto* layer = Layer::create();
    layer->setPosition({10, 20});
    EXPECT_EQ(layer->getContentSize(), Director::getInstance()->getWinSize());
    // The layer's origin lands on its position itself. Placing it by its centre would shift it by
    // half a screen.
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(10, 20));
    auto* scene = Scene::create();
    EXPECT_EQ(scene->convertToWorldSpace({0, 0}), Vec2(0, 0));
}

} // namespace
} // namespace eng::test
