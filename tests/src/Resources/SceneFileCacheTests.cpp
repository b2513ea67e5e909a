/*
 * Tests the cache that builds scenes from files, pools their instances and swaps their frames when
 * the theme changes. The fixture writes one scene and two sheets, one with default art and one
 * with partly themed art. Tests then fill the pool, take nodes from it and look at the sprite and
 * the timeline that each node carries. The cache is a singleton, so every name a test adds must be
 * removed again before the next one runs.
 */
#include "ResourceTestSupport.h"

#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

namespace kz2 {
namespace {

using test::ResourceTest;

// The timeline shows the trampoline from frame 0 and the spring from frame 5. Its track finds the
// sprite by the id badge.face, while the tests find the same sprite by its name, face.
const char* const BadgeScene = R"({"format": "kz2-scene", "version": 1, "sheets": ["res/art.plist"],
  "root": {"type": "node", "id": "badge", "name": "badge", "children": [
    {"type": "sprite", "id": "badge.face", "name": "face", "frame": "original/bonus/trampoline.png"}]},
  "timeline": {"duration": 10, "tracks": [
    {"node": "badge.face", "property": "frame",
     "keys": [{"frame": 0, "value": "original/bonus/trampoline.png"}, {"frame": 5, "value": "original/bonus/spring.png"}]}]}})";

class SceneFileCacheTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        writeSheet("art", "original/bonus/trampoline.png", "original/bonus/spring.png");
        // The rainy sheet has a trampoline but no spring, so a reload meets both a frame with
        // themed art and one without.
        writeSheet("rainy", "rainy/bonus/trampoline.png", "rainy/bonus/other.png");
        write("skeno/badge.scene", BadgeScene);
    }
    // Pooled instances and file content are dropped by separate calls, so both are needed to
    // forget the badge.
    void TearDown() override
    {
        cache.removeCached("badge");
        cache.remove("badge");
        ResourceTest::TearDown();
    }

    // Returns null when the root has no child of that name or the child is not a sprite.
    static eng::Sprite* face(eng::Node* root)
    {
        return dynamic_cast<eng::Sprite*>(root->getChildByName("face"));
    }
    // The timeline is an action on the scene's root, found by its tag; the result is null when
    // none is attached.
    static eng::Timeline* timelineOf(eng::Node* root)
    {
        return dynamic_cast<eng::Timeline*>(root->getActionByTag(eng::TimelineActionTag));
    }

    SceneFileCache& cache = SceneFileCache::getInstance();
};

TEST_F(SceneFileCacheTest, PooledInstancesComeBackOnlyWhenTheCacheAloneHoldsThem)
{
    cache.addCachedSceneNodes("badge", 3, false);
    // Newly created objects are still referenced by the autorelease pool; draining it leaves the
    // scene cache as the only holder.
    eng::AutoreleasePool::instance().drain(); // as at the end of a frame
    auto parent = eng::RefPtr<eng::Node>(eng::Node::create());
    std::vector<eng::Node*> handed;
    for (int i = 0; i < 3; ++i) {
        eng::Node* node = cache.createNode("badge");
        ASSERT_NE(timelineOf(node), nullptr) << "a pooled node carries its timeline under the tag";
        EXPECT_EQ(timelineOf(node)->getCurrentFrame(), 0);
        EXPECT_FALSE(timelineOf(node)->isPlaying());
        // The parent's reference marks the instance as in use, so the next createNode must give
        // out another one.
        parent->addChild(node);
        handed.push_back(node);
    }
    // All three pooled instances are taken, so this fourth node is built on demand and must not
    // join the pool.
    eng::Node* fresh = cache.createNode("badge");
    EXPECT_NE(timelineOf(fresh), nullptr) << "an unpooled node carries its timeline too";
    {
        // The copied vector holds a reference to each instance. The inner scope releases them,
        // otherwise the later update would never find an instance held by the cache alone.
        const std::vector<eng::RefPtr<eng::Node>> pooled = cache.getCachedSceneNodes("badge");
        EXPECT_EQ(pooled.size(), 3u);
        EXPECT_EQ(std::count(pooled.begin(), pooled.end(), fresh), 0);
    }
    EXPECT_TRUE(cache.containsCachedSceneFile("badge")) << "while every instance is in use";

    // Changes every property that is checked after the return, and starts the timeline, so that
    // leftovers from this use would show.
    eng::Node* last = handed.back();
    timelineOf(last)->gotoFrameAndPlay(0, true);
    last->setScale(3.0f);
    last->setPosition(40.0f, 50.0f);
    last->setOpacity(10);
    last->setRotation(90.0f);
    cache.update();
    EXPECT_EQ(cache.freeCount("badge"), 0u) << "still held";

    // Leaving the parent drops the last outside reference, so this update can take the node back.
    // It also restores the defaults: scale 1, position (0, 0), opacity 255 and rotation 0.
    last->stopAllActions();
    last->removeFromParent();
    cache.update();
    ASSERT_EQ(cache.freeCount("badge"), 1u);
    EXPECT_EQ(last->getScale(), 1.0f);
    EXPECT_EQ(last->getPosition(), (eng::Vec2 {0.0f, 0.0f}));
    EXPECT_EQ(last->getOpacity(), 255);
    EXPECT_EQ(last->getRotation(), 0.0f);

    // The only free instance comes back, with its timeline attached, rewound and stopped, although
    // stopAllActions ran on it and it had been playing.
    eng::Node* again = cache.createNode("badge");
    EXPECT_EQ(again, last);
    ASSERT_NE(timelineOf(again), nullptr);
    EXPECT_EQ(timelineOf(again)->getCurrentFrame(), 0);
    EXPECT_FALSE(timelineOf(again)->isPlaying());

    cache.removeCached("badge");
    EXPECT_FALSE(cache.containsCachedSceneFile("badge"));
}

TEST_F(SceneFileCacheTest, CachedScenesNameTheirFramesWithoutTheDefaultFolderAndTakeTheThemesArt)
{
    resourceHelper::setThemeFolder("original");
    cache.addCachedSceneNodes("badge", 1, true);
    eng::Node* node = cache.createNode("badge");
    ASSERT_NE(face(node), nullptr);
    // With the last argument true, the name original/bonus/trampoline.png has lost its first
    // folder.
    EXPECT_EQ(face(node)->getSpriteFrame()->getName(), "bonus/trampoline.png");

    // The themed art arrives only after the scene was built, so the reload alone can bring it in,
    // even to a node already handed out.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/rainy.plist");
    resourceHelper::setThemeFolder("rainy");
    cache.reloadCachedSceneNodes(true);
    eng::SpriteFrame* themed
        = eng::SpriteFrameCache::getInstance()->findSpriteFrame("rainy/bonus/trampoline.png");
    EXPECT_EQ(face(node)->getSpriteFrame(), themed);
    // The frame's own name loses the theme folder, while the frame cache still finds it under the
    // full rainy name.
    EXPECT_EQ(themed->getName(), "bonus/trampoline.png");
    // Timeline keys keep full names. Key 0 moves to rainy, and key 1 stays on original because the
    // rainy sheet has no spring.
    const auto& keys = timelineOf(node)->getTracks()[0].keys;
    EXPECT_EQ(keys[0].frameName, "rainy/bonus/trampoline.png");
    EXPECT_EQ(keys[1].frameName, "original/bonus/spring.png") << "no themed spring: the default stays";
}

TEST_F(SceneFileCacheTest, AThemeOnlyReloadSkipsInstancesNotBuiltForTheTheme)
{
    resourceHelper::setThemeFolder("original");
    // The same content under a second name leaves the last argument of addCachedSceneNodes as the
    // only difference between the two pools.
    write("skeno/plain.scene", BadgeScene);
    cache.addCachedSceneNodes("badge", 1, true);
    cache.addCachedSceneNodes("plain", 1, false);
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/rainy.plist");
    resourceHelper::setThemeFolder("rainy");
    auto* frames = eng::SpriteFrameCache::getInstance();

    cache.reloadCachedSceneNodes(true);
    EXPECT_EQ(face(cache.getCachedSceneNodes("badge")[0].get())->getSpriteFrame(),
        frames->findSpriteFrame("rainy/bonus/trampoline.png"));
    EXPECT_EQ(face(cache.getCachedSceneNodes("plain")[0].get())->getSpriteFrame(),
        frames->findSpriteFrame("original/bonus/trampoline.png"));
    // With false, the reload also reaches the instances that were not built for the theme.
    cache.reloadCachedSceneNodes(false);
    EXPECT_EQ(face(cache.getCachedSceneNodes("plain")[0].get())->getSpriteFrame(),
        frames->findSpriteFrame("rainy/bonus/trampoline.png"));
    // The fixture's TearDown knows only the badge, so this test removes its own extra name.
    cache.removeCached("plain");
    cache.remove("plain");
}

TEST_F(SceneFileCacheTest, OnlyTheFirstDefaultFolderOfAFrameNameGoes)
{
    struct Case {
        const char* name;
        const char* processed;
    } cases[] = {
        {"original/bonus/a.png", "bonus/a.png"},
        {"original/original/a.png", "original/a.png"},
        {"themed/a.png", "themed/a.png"},
    };
    for (const Case& c : cases) {
        auto* frame = eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 1, 1});
        // Processing renames the frame object that the sprite shows, so the result can be read
        // from the frame itself. For original/original/a.png only the first folder goes, leaving
        // original/a.png.
        frame->setName(c.name);
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frame);
        SceneFileCache::processSpriteFramesOnNode(sprite);
        EXPECT_EQ(frame->getName(), c.processed) << c.name;
    }
}

TEST_F(SceneFileCacheTest, BytesAreKeptOnceAndAMissingFileIsReportedOnce)
{
    cache.addSceneNodeWithFileContent("badge", BadgeScene);
    // Had this text replaced the first content, the node created next would have no timeline.
    cache.addSceneNodeWithFileContent("badge", "not a scene");
    EXPECT_NE(timelineOf(cache.createNode("badge")), nullptr) << "the first bytes stay";

    expectReports = true;
    // A missing file still yields an empty node, so callers get something to attach, whereas
    // createTimeline answers null. Three requests for the name leave a single report.
    eng::Node* missing = cache.createNode("nowhere");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(cache.createTimeline("nowhere"), nullptr);
    EXPECT_EQ(cache.createNode("nowhere")->getChildrenCount(), 0u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("skeno/nowhere.scene"), std::string::npos) << reports[0];
    cache.remove("nowhere");
}

} // namespace
} // namespace kz2
