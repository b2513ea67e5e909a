// The desert's real creature scenes and sheets, as the build makes them: what their code looks up by
// name is there, every clip that the code waits to end has a length, and the frames the code asks for
// by name are in the desert's sheet.
#include "Base/Report.h"
#include "Components/Monsters/GenieLamp.h"
#include "Components/Monsters/GenieMonster.h"
#include "Components/Monsters/GenieSpell.h"
#include "Components/Monsters/MiniScorpion.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Timeline/TimelineCache.h"

#include "../BuiltContent.h"
#include "BuiltCreatureScenes.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

constexpr const char* GreenMonsterScene = "desertmonstergreen";
constexpr int SpellFallLoopStart = 13; // the spell's falling frames loop from this one
const char* const SpellCreatures[] = {"ballerina", "carrot", "cow", "mouse"};

class DesertScenesContent : public test::BuiltCreatureScenes {
protected:
    DesertScenesContent()
        : BuiltCreatureScenes({GenieMonsterComponent::SceneName, GenieLampComponent::SceneName,
            GenieLampMonsterComponent::SceneName, GenieLampMonsterSparkleComponent::SceneName,
            MiniScorpionComponent::SceneName, GreenMonsterScene})
    {
    }
};

// Every scene loads without a report, its root stands at the host's origin, and the nodes and clips
// that its creature's code finds by name are there. Each clip has a length: the lamp, the genie and
// the sparkle go on only when a clip ends, and an empty one would leave a genie that never casts.
TEST_F(DesertScenesContent, EachCreatureSceneHoldsTheNodesAndClipsItsCodeLooksUp)
{
    struct Case {
        const char* scene;
        std::vector<const char*> nodes;
        std::vector<const char*> clips;
    };
    const Case cases[] = {
        {GenieMonsterComponent::SceneName, {"body"}, {"idle"}},
        {GenieLampComponent::SceneName, {}, {"lampwiggle", "smoke", "smokepop"}},
        {GenieLampMonsterComponent::SceneName, {"Node_genie", GenieLampMonsterComponent::HandNode},
            {"geniepop", "genieloop", "sparklespell", "handsdown"}},
        {GenieLampMonsterSparkleComponent::SceneName, {}, {"sparkle"}},
        {MiniScorpionComponent::SceneName, {}, {"walk", "idle", "crush1", "crush2", "crush3", "crush4"}},
        {GreenMonsterScene, {"body"}, {"idle"}},
    };
    for (const Case& c : cases) {
        const eng::RefPtr<eng::Node> root = scene(c.scene);
        ASSERT_TRUE(root) << c.scene;
        EXPECT_EQ(root->getPosition(), eng::Vec2(0, 0)) << c.scene;
        for (const char* node : c.nodes) {
            EXPECT_NE(findFirstNodeWithName(node, root.get()), nullptr) << c.scene << " has " << node;
        }
        const eng::RefPtr<eng::Timeline> clips = timeline(c.scene);
        ASSERT_TRUE(clips) << c.scene;
        for (const char* clip : c.clips) {
            const eng::AnimationInfo* info = clips->getAnimationInfo(clip);
            ASSERT_NE(info, nullptr) << c.scene << " plays " << clip;
            EXPECT_GT(info->endIndex, info->startIndex) << c.scene << " " << clip;
        }
    }
}

// The sparkle leaves from a point given in the hand node's own space: the hand is drawn on a canvas
// that holds that point, and it is raised (the point above the genie's middle) when the cast ends.
TEST_F(DesertScenesContent, TheGeniesHandHoldsThePointTheSparkleLeavesFrom)
{
    using Genie = GenieLampMonsterComponent;
    const eng::RefPtr<eng::Node> root = scene(Genie::SceneName);
    eng::Node* hand = findFirstNodeWithName(Genie::HandNode, root.get());
    eng::Node* body = findFirstNodeWithName("Node_genie", root.get());
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(body, nullptr);
    const eng::Size canvas = hand->getContentSize();
    EXPECT_GT(canvas.width, Genie::SparkleInHand.x);
    EXPECT_GT(canvas.height, Genie::SparkleInHand.y);

    const eng::RefPtr<eng::Timeline> clips = timeline(Genie::SceneName);
    root->runAction(clips.get());
    const eng::AnimationInfo* cast = clips->getAnimationInfo("sparklespell");
    ASSERT_NE(cast, nullptr);
    constexpr float GenieMiddle = 45.0f; // points above the body node: the middle of its shape
    clips->gotoFrameAndPause(cast->endIndex);
    const eng::Vec2 atCast = root->convertToNodeSpace(hand->convertToWorldSpace(Genie::SparkleInHand));
    EXPECT_GT(atCast.y, body->getPosition().y + GenieMiddle);
}

// A landing flattens the mini scorpion for good: from the middle of each crush clip on, only its
// flattened picture shows, while walking and idling it stands whole.
TEST_F(DesertScenesContent, TheMiniScorpionStaysFlatAfterEveryCrush)
{
    const eng::RefPtr<eng::Node> root = scene(MiniScorpionComponent::SceneName);
    eng::Node* standing = findFirstNodeWithName("scorp", root.get());
    eng::Node* flat = findFirstNodeWithName("flat", root.get());
    ASSERT_NE(standing, nullptr);
    ASSERT_NE(flat, nullptr);
    const eng::RefPtr<eng::Timeline> clips = timeline(MiniScorpionComponent::SceneName);
    root->runAction(clips.get());
    struct Case {
        const char* clip;
        bool crushed;
    };
    const Case cases[] = {{"walk", false}, {"idle", false}, {"crush1", true}, {"crush2", true},
        {"crush3", true}, {"crush4", true}};
    for (const Case& c : cases) {
        const eng::AnimationInfo* info = clips->getAnimationInfo(c.clip);
        ASSERT_NE(info, nullptr) << c.clip;
        for (const int frame : {(info->startIndex + info->endIndex) / 2, info->endIndex}) {
            clips->gotoFrameAndPause(frame);
            EXPECT_EQ(standing->isVisible(), !c.crushed) << c.clip << " frame " << frame;
            EXPECT_EQ(flat->isVisible(), c.crushed) << c.clip << " frame " << frame;
        }
    }
}

// The frames that the desert's code asks for by name: the sand puff in both of the genie's number
// formats (and the default look's second half of it), the spawner's mark, the empty frame, and the
// spell creatures in every pose the hero takes under the spell, at the hero's size, with falling
// frames that reach the spell's loop.
TEST_F(DesertScenesContent, TheDesertSheetHoldsEveryFrameTheCodeAsksForByName)
{
    auto* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("res/desert.plist"));
    std::vector<std::string> names {"invisible.png", "monsters/scorpion/scorpion-mark.png"};
    for (int step = 1; step <= 14; ++step) {
        names.push_back(fmt::format("monster-puff/puff-{:02d}.png", step));
    }
    for (int step = 15; step <= 29; ++step) {
        names.push_back(fmt::format("monster-puff/puff-{}.png", step));
    }
    for (const std::string& name : names) {
        EXPECT_NE(frames->getSpriteFrameByName("desert/" + name), nullptr) << name;
    }
    // Outside the desert a scorpion genie takes its cloud from the default look, whose own puff ends
    // at frame 15: the objects sheet carries the rest.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("res/desert-objects.plist"));
    for (int step = 16; step <= 29; ++step) {
        const std::string name = fmt::format("original/monster-puff/puff-{}.png", step);
        EXPECT_NE(frames->getSpriteFrameByName(name), nullptr) << name;
    }
    const eng::Size hero {124.0f, 120.0f};
    for (const char* creature : SpellCreatures) {
        const std::string folder = fmt::format("desert/spell-creatures/{}/", creature);
        for (const char* pose : {"left.png", "left-odskok.png"}) {
            const eng::SpriteFrame* frame = frames->getSpriteFrameByName(folder + pose);
            ASSERT_NE(frame, nullptr) << folder << pose;
            EXPECT_EQ(frame->getOriginalSize(), hero) << folder << pose;
        }
        int falling = 0;
        while (frames->getSpriteFrameByName(fmt::format("{}falling/fall_{:04d}.png", folder, falling + 1))) {
            ++falling;
        }
        EXPECT_GT(falling, SpellFallLoopStart) << folder;
    }
}

} // namespace
} // namespace kz2
