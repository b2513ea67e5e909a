// The mine's real creature scenes and sheets, as the build makes them: what their code looks up by
// name is there, and the timings that the code counts on hold.
#include "Base/Report.h"
#include "Components/Monsters/MinerBat.h"
#include "Components/Monsters/MinerCentipede.h"
#include "Components/Monsters/MinerHammer.h"
#include "Components/Monsters/MinerMonsters.h"
#include "Components/Platforms/MinerCoalCart.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Timeline/TimelineCache.h"
#include "Utils/Hash.h"

#include "../BuiltContent.h"
#include "BuiltCreatureScenes.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

constexpr const char* PulleyWireScene = "miner_pulley-wire_flip";
constexpr float FrameSeconds = 1.0f / eng::TimelineFramesPerSecond;

class MinerScenesContent : public test::BuiltCreatureScenes {
protected:
    MinerScenesContent()
        : BuiltCreatureScenes({MinerBatComponent::SceneName, MinerCentipedeComponent::SceneName,
            MinerHammerMonsterComponent::SceneName, MinerRockMonsterShakeComponent::SceneName,
            MinerMonsterInWagonComponent::SceneName, MinerCoalCartComponent::SceneName, PulleyWireScene})
    {
    }

    void SetUp() override
    {
        BuiltCreatureScenes::SetUp();
        if (IsSkipped()) {
            return;
        }
        physics::PhysicsShapeCache::getInstance().reset();
        test::loadBuiltShapes();
    }
};

// Every scene loads without a report, its root stands at the host's origin, and the nodes and clips
// that its creature's code finds by name are there.
TEST_F(MinerScenesContent, EachCreatureSceneHoldsTheNodesAndClipsItsCodeLooksUp)
{
    struct Case {
        const char* scene;
        std::vector<const char*> nodes;
        std::vector<const char*> clips;
    };
    const Case cases[] = {
        {MinerBatComponent::SceneName,
            {MinerBatComponent::BatName, MinerBatComponent::BodyName, MinerBatComponent::EyesName,
                MinerBatComponent::RightWingName, MinerBatComponent::LeftWingName},
            {MinerBatComponent::IdleClip}},
        {MinerCentipedeComponent::SceneName, {MinerCentipedeComponent::NodeName},
            {"leftheadshow", "leftwalk", "leftheadhide", "rightheadshow", "rightwalk", "rightheadhide"}},
        {MinerHammerMonsterComponent::SceneName,
            {MinerHammerMonsterComponent::DrillerName, MinerHammerMonsterComponent::BodyName,
                MinerHammerMonsterComponent::HammerName},
            {MinerHammerMonsterComponent::LoopClip}},
        {MinerRockMonsterShakeComponent::SceneName, {"rock-monster"}, {}},
        {MinerMonsterInWagonComponent::SceneName,
            {MinerMonsterInWagonComponent::WireName, MinerMonsterInWagonComponent::MonsterName},
            {"idle", "swingloop"}},
        {MinerCoalCartComponent::SceneName,
            {"cart", "platform", "platform_0", MinerCoalCartComponent::PlatformsName,
                MinerCoalCartComponent::FirstLoadName, MinerCoalCartComponent::SecondLoadName},
            {MinerCoalCartComponent::TipClip}},
        {PulleyWireScene, {"miner_monsters_pulleymonster_body_4"}, {"animation0"}},
    };
    for (const Case& c : cases) {
        const eng::RefPtr<eng::Node> root = scene(c.scene);
        ASSERT_TRUE(root) << c.scene;
        EXPECT_EQ(root->getPosition(), eng::Vec2(0, 0)) << c.scene;
        for (const char* node : c.nodes) {
            EXPECT_NE(findFirstNodeWithName(node, root.get()), nullptr) << c.scene << " has " << node;
        }
        const eng::RefPtr<eng::Timeline> timeline(SceneFileCache::getInstance().createTimeline(c.scene));
        ASSERT_TRUE(timeline) << c.scene;
        for (const char* clip : c.clips) {
            EXPECT_TRUE(timeline->hasAnimationInfo(clip)) << c.scene << " plays " << clip;
        }
    }
    // The bat's eyes hide with its wings before the dive: they live in its body.
    const eng::RefPtr<eng::Node> bat = scene(MinerBatComponent::SceneName);
    EXPECT_NE(findFirstNodeWithName(
                  MinerBatComponent::EyesName, findFirstNodeWithName(MinerBatComponent::BodyName, bat.get())),
        nullptr);
}

// The rock monster's loop stamps each foot once a pass, and the driller's loop passes the frame at
// which its drilling knocks a rock loose.
TEST_F(MinerScenesContent, TheRockMonsterStampsBothFeetEachPassAndTheDrillerPassesItsKnock)
{
    const eng::RefPtr<eng::Node> rock = scene(MinerRockMonsterShakeComponent::SceneName);
    const eng::RefPtr<eng::Timeline> stamping(
        SceneFileCache::getInstance().createTimeline(MinerRockMonsterShakeComponent::SceneName));
    ASSERT_TRUE(stamping);
    std::vector<std::string> steps;
    stamping->setFrameEventCallFunc(
        [&](const eng::FrameEvent& event, eng::Node*) { steps.push_back(event.name); });
    rock->runAction(stamping.get());
    stamping->gotoFrameAndPlay(0, true);
    for (int frame = 0; frame < stamping->getDuration(); ++frame) {
        stamping->step(FrameSeconds);
    }
    EXPECT_EQ(steps, (std::vector<std::string> {"left-leg-stomp", "right-leg-stomp"}));

    const eng::RefPtr<eng::Timeline> drilling(
        SceneFileCache::getInstance().createTimeline(MinerHammerMonsterComponent::SceneName));
    const eng::AnimationInfo* loop = drilling->getAnimationInfo(MinerHammerMonsterComponent::LoopClip);
    ASSERT_NE(loop, nullptr);
    EXPECT_LE(loop->startIndex, MinerHammerMonsterComponent::HitFrame);
    EXPECT_GT(loop->endIndex, MinerHammerMonsterComponent::HitFrame);
}

// The cart's clip runs from where the code starts it past the last release of its second load, the
// cart stands upright in its waiting poses and lies tipped while its coal is made and let go, and
// every lump of coal has the body that its name asks for.
TEST_F(MinerScenesContent, TheCartTipsWhileItsCoalIsLetGoAndEveryLumpHasItsBody)
{
    using Cart = MinerCoalCartComponent;
    const eng::RefPtr<eng::Node> root = scene(Cart::SceneName);
    eng::Node* secondLoad = findFirstNodeWithName(Cart::SecondLoadName, root.get());
    ASSERT_NE(secondLoad, nullptr);
    const auto releaseFrames = [](std::size_t lumps) {
        return static_cast<int>((lumps + Cart::RocksReleasedPerFrame - 1) / Cart::RocksReleasedPerFrame);
    };
    const eng::RefPtr<eng::Timeline> timeline(SceneFileCache::getInstance().createTimeline(Cart::SceneName));
    const eng::AnimationInfo* tip = timeline->getAnimationInfo(Cart::TipClip);
    ASSERT_NE(tip, nullptr);
    EXPECT_LE(tip->startIndex, Cart::TipStartFrame);
    EXPECT_GE(tip->endIndex, Cart::SecondReleaseFrame + releaseFrames(secondLoad->getChildren().size()));
    EXPECT_GE(timeline->getDuration(), Cart::MenuFrame);

    eng::Node* cart = findFirstNodeWithName("cart", root.get());
    root->runAction(timeline.get());
    for (const int upright : {Cart::WaitingFrame, Cart::MenuFrame}) {
        timeline->gotoFrameAndPause(upright);
        EXPECT_FLOAT_EQ(cart->getRotation(), 0.0f) << "frame " << upright;
    }
    constexpr float Tipped = -45.0f; // degrees clockwise: over on its side towards the left
    for (int frame = Cart::FirstLoadFrame; frame <= Cart::SecondReleaseFrame + 1; ++frame) {
        timeline->gotoFrameAndPause(frame);
        EXPECT_LT(cart->getRotation(), Tipped) << "frame " << frame;
    }

    std::size_t lumps = 0;
    for (const char* load : {Cart::FirstLoadName, Cart::SecondLoadName}) {
        for (eng::Node* lump : findFirstNodeWithName(load, root.get())->getChildren()) {
            const std::string shape = lump->getName() + "-collision";
            EXPECT_NE(physics::PhysicsShapeCache::getInstance().find(sdbm(shape)), nullptr) << shape;
            ++lumps;
        }
    }
    EXPECT_GT(lumps, Cart::RocksReleasedPerFrame);
}

// The frames that the creatures' code asks for by name, in the default look and in the mine's.
TEST_F(MinerScenesContent, BothSheetsHoldEveryFrameTheCreaturesAskForByName)
{
    std::vector<std::string> names {"miner-monster.png", "miner-monster2.png", "basket.png",
        "basket-handle.png", "monsters/hammer/burnt-hat.png", "monsters/hammer/burnt-jackhammer.png"};
    for (int eye = 1; eye <= 3; ++eye) {
        names.push_back(fmt::format("m1_eye{}.png", eye));
        names.push_back(fmt::format("m2_eye{}.png", eye));
    }
    for (int flip = 1; flip <= 8; ++flip) {
        names.push_back(fmt::format(fmt::runtime(MinerBatComponent::FlipFrames), flip));
    }
    for (int step = 1; step <= 39; ++step) {
        names.push_back(fmt::format("monsters/hammer/dissolve/{:02d}.png", step));
    }
    auto* frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"res/miner-objects.plist", "res/miner.plist"}) {
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet)) << sheet;
    }
    for (const char* folder : {"original/", "miner/"}) {
        for (const std::string& name : names) {
            EXPECT_NE(frames->getSpriteFrameByName(folder + name), nullptr) << folder << name;
        }
    }
}

} // namespace
} // namespace kz2
