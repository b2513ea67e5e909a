/*
 * Scrolls the background nodes by given amounts and checks their wrapping, then draws a tiled
 * paper with a torn strip across it and samples the result. The fixture puts small images into the
 * shared texture cache under the names the tests and nodes ask for, and takes them out again
 * afterwards. Downward offsets are negative and are multiplied by scrollDownFactor, so a test that
 * scrolls down has to set it first.
 */
#include "EngineExt/ScrollingBackgrounds.h"

#include "../../engine/RenderTestSupport.h"

#include "Render/RenderTexture.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "Scene/Director.h"

namespace kz2 {
namespace {

constexpr const char* Pattern = "res/test-pattern.png";
constexpr const char* TearImages[] = {"res/tears/paper-tear-top-b.png", "res/tears/paper-tear-bottom-b.png",
    "res/tears/paper-tear-dots-a.png", "res/tears/paper-tear-dots-b.png"};

// A 16 x 16 checker of two paper colours, and small opaque tear and dots images, in the cache.
class Backgrounds : public eng::test::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A skip in the base class ends only its own function, so without this check the set-up
        // would carry on and create textures.
        if (IsSkipped()) {
            return;
        }
        auto* director = eng::Director::getInstance();
        director->setDesignResolutionSize({128, 128});
        director->setFrameSize({128, 128});
        std::vector<std::uint8_t> checker;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Squares of 8 pixels: (0, 0) is light, (8, 0) dark and (8, 8) light again.
                bool dark = ((x / 8) + (y / 8)) % 2 == 1;
                checker.insert(checker.end(),
                    {std::uint8_t(dark ? 0x4b : 0xfb), std::uint8_t(dark ? 0x38 : 0xf1),
                        std::uint8_t(dark ? 0x62 : 0xdd), 255});
            }
        }
        auto* cache = eng::TextureCache::getInstance();
        cache->addTexture(eng::Texture2D::createWithPixels(checker.data(), 16, 16, false), Pattern);
        std::vector<std::uint8_t> edge(128 * 12 * 4, 255);
        for (const char* name : TearImages) {
            cache->addTexture(eng::Texture2D::createWithPixels(edge.data(), 128, 12, false), name);
        }
    }
    void TearDown() override
    {
        auto* cache = eng::TextureCache::getInstance();
        // The cache outlives the test, so images left under these names would be found by later
        // ones.
        cache->removeTextureForKey(Pattern);
        for (const char* name : TearImages) {
            cache->removeTextureForKey(name);
        }
        RenderTest::TearDown();
    }
};

TEST_F(Backgrounds, TextureWindowScrollsDownByItsFactorAndWrapsOnceAt512)
{
    eng::RefPtr<ScrollableTextureSprite> sprite = ScrollableTextureSprite::create(Pattern);
    ASSERT_TRUE(sprite);
    sprite->scrollBy(-100);
    EXPECT_EQ(sprite->getScrollOffset(), 0) << "no factor set: downward offsets are ignored";
    sprite->scrollBy(30);
    EXPECT_EQ(sprite->getScrollOffset(), 30);

    struct Case {
        float offset;
        float expected;
    };
    // The wrap adds 512 a single time: -512 becomes 0, while -1100 becomes -588 and stays there
    // although it is still beyond 512.
    for (Case c : {Case {-512, 0}, Case {-511.9f, -511.9f}, Case {-1100, -588}}) {
        // Offsets add up from call to call, so each case starts with a new sprite.
        eng::RefPtr<ScrollableTextureSprite> s = ScrollableTextureSprite::create(Pattern);
        s->scrollDownFactor = 1;
        s->scrollBy(c.offset);
        EXPECT_NEAR(s->getScrollOffset(), c.expected, 1e-3) << c.offset;
    }
}

TEST_F(Backgrounds, EditorChildrenWrapByTheNodeHeight)
{
    eng::RefPtr<eng::Node> source = eng::Node::create();
    eng::Node* high = eng::Node::create();
    eng::Node* low = eng::Node::create();
    source->addChild(high);
    source->addChild(low);
    eng::RefPtr<ScrollableBackgroundNode> node = ScrollableBackgroundNode::create(source, 2);
    ASSERT_TRUE(node);
    EXPECT_EQ(source->getChildrenCount(), 0u);
    EXPECT_EQ(high->getScale(), 2);
    node->setNodeSize({128, 100});
    node->scrollDownFactor = 0.5f;
    high->setPosition({5, 99});
    node->scrollBy(2);
    // The factor of 0.5 does not touch an upward offset: 99 + 2 = 101, which wraps over the height
    // of 100 to 1.
    EXPECT_EQ(high->getPosition(), (eng::Vec2 {5, 1}));
    low->setPosition({7, 0});
    node->scrollBy(-4);
    // Downward the factor applies: -4 x 0.5 = -2, and -2 + 100 = 98.
    EXPECT_EQ(low->getPosition(), (eng::Vec2 {7, 98}));

    // A null source still yields a node, one without children, and scrolling it must do no harm.
    eng::RefPtr<ScrollableBackgroundNode> empty = ScrollableBackgroundNode::create(nullptr, 1);
    ASSERT_TRUE(empty);
    empty->scrollBy(-10);
}

TEST_F(Backgrounds, TearStripReportsWhenItHasLeftBelowTheScreen)
{
    eng::RefPtr<ScrollableTearSprite> tear = ScrollableTearSprite::create(Pattern);
    ASSERT_TRUE(tear);
    tear->scrollDownFactor = 1;
    tear->setSpriteSize({128, 40});
    EXPECT_TRUE(tear->scrollBy(-50)); // top at -10
    // The first call left the top at 40 - 50 = -10, which still counted as present; half a point
    // more turns the answer to false.
    EXPECT_FALSE(tear->scrollBy(-0.5f));
    // The pattern moved against the strip, so on screen it stood still.
    EXPECT_NEAR(tear->getContentSprite()->getScrollOffset(), 50.5f, 1e-4);
}

TEST_F(Backgrounds, DrawsTheTiledPaperAndTheTornStrip)
{
    eng::RefPtr<eng::Node> root = eng::Node::create();
    ClassicBackgroundNode* back = ClassicBackgroundNode::create(Pattern);
    ASSERT_TRUE(back);
    back->setAnchorPoint({0, 0});
    root->addChild(back);
    ScrollableTearSprite* tear = ScrollableTearSprite::create(Pattern);
    ASSERT_TRUE(tear);
    tear->setSpriteSize({128, 64});
    tear->setPosition({0, 32});
    tear->setBackgroundColor({0.07f, 0.65f, 0.58f, 1});
    root->addChild(tear);
    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(128, 128);
    target->beginWithClear(0, 0, 0, 1);
    target->visitNode(root);
    target->end();
    auto folder = std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(folder);
    target->saveToFile((folder / "backgrounds.png").string());
    std::vector<std::uint8_t> pixels = target->readPixels();
    // Reads the red byte alone, which is enough here: the tint's red of 0.07 is about 18 of 255,
    // while even the darker paper colour has 75.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>((y * 128 + x) * 4)]; };
    // Paper above the strip; inside it the teal tint, and the tears cut its edges back to paper.
    EXPECT_GT(at(4, 120), 200);
    EXPECT_LT(at(4, 64), 40);
    // The strip spans 32 to 96, so these two points lie 2 and 6 points inside its edges, where the
    // tears are.
    EXPECT_GT(at(4, 34), 40);
    EXPECT_GT(at(4, 90), 40);
}

} // namespace
} // namespace kz2
