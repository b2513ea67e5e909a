// The game checks its own content: every asset that the build made loads in the engine without a
// single report, and the sizes that the game's code assumes hold.
#include "../engine/RenderTestSupport.h"

#include "Files/FileUtils.h"
#include "Files/PropertyList.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/TextureCache.h"
#include "Timeline/SceneReader.h"
#include "Timeline/Timeline.h"
#include "kz2/ShapeNames.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng::test {
namespace {

constexpr std::size_t MaxPolygonPoints = 8; // more aborts the physics engine

namespace fs = std::filesystem;

// Puts the folder of built assets on the engine's search paths for one test and takes it off
// again, so tests name assets by paths relative to `root`. A non-empty `root` doubles as the sign
// that SetUp got as far as changing the paths.
class BuiltContentTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A skip in the base's SetUp returns from that function alone, so this one has to check
        // for it and leave too.
        if (IsSkipped()) {
            return;
        }
        // The environment variable wins over the folder compiled in, so one binary can check
        // another set of assets.
        const char* assets = std::getenv("KZ2_TEST_ASSETS");
        if (!assets) {
            assets = KZ2_BUILT_ASSETS;
        }
        // On failure this returns before `root` is set, and TearDown then leaves the search paths
        // alone.
        ASSERT_TRUE(fs::is_directory(assets)) << "the build makes the assets before this check";
        root = assets;
        // The paths are copied before the new one is added; in the other order TearDown would
        // restore a list that still holds the assets folder.
        _searchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().addSearchPath(root.string(), true);
    }
    void TearDown() override
    {
        if (!root.empty()) {
            FileUtils::getInstance().setSearchPaths(_searchPaths);
        }
        // Both caches are reached through shared instances, so frames left here could satisfy a
        // lookup in a later test whose own sheet failed to load.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        RenderTest::TearDown();
    }

    // Searches the folder and its subfolders; the extension includes its dot. A missing folder
    // gives an empty list, not an error, so a test that loops over the result should first assert
    // that it holds something.
    std::vector<fs::path> files(const std::string& folder, const std::string& extension) const
    {
        std::vector<fs::path> found;
        if (fs::is_directory(root / folder)) {
            for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
                if (entry.path().extension() == extension) {
                    found.push_back(entry.path());
                }
            }
        }
        // Directory iteration has no specified order; sorting keeps the order of checks and
        // reports the same on every machine.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Reads the bytes unchanged. A file that cannot be opened gives an empty string.
    static std::string text(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream out;
        out << file.rdbuf();
        return out.str();
    }

    // Property lists of one kind: sheets hold "frames", shape files "bodies".
    std::vector<std::pair<fs::path, ValueMap>> lists(const std::string& key) const
    {
        std::vector<std::pair<fs::path, ValueMap>> out;
        for (const auto& path : files("res", ".plist")) {
            ValueMap map = valueMapFromPropertyList(text(path), path.string());
            // Both kinds lie under "res" with the same extension, so the top-level key tells them
            // apart, and lists without it are left out.
            if (map.count(key)) {
                out.emplace_back(path, std::move(map));
            }
        }
        return out;
    }

    // With `root` on the search paths, the engine finds the file by this shorter form:
    // root/res/a.plist becomes res/a.plist.
    std::string relative(const fs::path& path) const { return fs::relative(path, root).string(); }

    fs::path root;

private:
    std::vector<std::string> _searchPaths;
};

TEST_F(BuiltContentTest, EverySheetLoadsEveryFrameItLists)
{
    auto sheets = lists("frames");
    // Without this, a build that made no sheets would pass, as the loop would check nothing.
    ASSERT_FALSE(sheets.empty());
    for (const auto& [path, sheet] : sheets) {
        SCOPED_TRACE(relative(path));
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(relative(path)));
        // The names come from the test's own parse of the list, not from the cache, so a frame
        // that the cache left out shows up as missing.
        for (const auto& [name, _] : sheet.at("frames").asValueMap()) {
            EXPECT_NE(SpriteFrameCache::getInstance()->findSpriteFrame(name), nullptr) << name;
        }
    }
}

TEST_F(BuiltContentTest, FramesHaveTheSizesThatTheCodeAssumes)
{
    for (const auto& [path, _] : lists("frames")) {
        // The result is not checked here: a sheet that fails to load shows below as a frame that
        // is not found.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(relative(path));
    }
    const struct {
        const char* name;
        float width;
        float height;
    } sizes[] = {
        {"original/platforms/static-platform.png", 120, 36},
        {"original/platforms/moving-platform.png", 120, 36},
        {"original/platforms/broken-left-platform.png", 60, 36},
        {"original/platforms/broken-right-platform.png", 60, 36},
        {"original/left.png", 124, 120},
        {"original/left-odskok.png", 124, 120},
        {"original/puca.png", 124, 120},
        {"original/puca-odskok.png", 124, 120},
    };
    for (const auto& size : sizes) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(size.name);
        // Stops the test, since the next lines dereference the frame.
        ASSERT_NE(frame, nullptr) << size.name;
        // Exact comparison works because whole numbers this small have exact float values.
        EXPECT_EQ(frame->getOriginalSize().width, size.width) << size.name;
        EXPECT_EQ(frame->getOriginalSize().height, size.height) << size.name;
    }
}

TEST_F(BuiltContentTest, EverySceneBuildsItsTreeAndCarriesItsTimeline)
{
    auto scenes = files("skeno", ".scene");
    ASSERT_FALSE(scenes.empty());
    for (const auto& path : scenes) {
        SCOPED_TRACE(relative(path));
        Node* node = SceneReader::createNode(relative(path));
        ASSERT_NE(node, nullptr);
        EXPECT_GT(node->getChildrenCount(), 0u);
        // Looks for the quoted key in the raw text, independently of the reader. Comparing the two
        // as booleans checks both directions: a scene with the key must carry the action, and one
        // without it must not.
        bool hasTimeline = text(path).find("\"timeline\"") != std::string::npos;
        EXPECT_EQ(node->getActionByTag(TimelineActionTag) != nullptr, hasTimeline);
    }
}

TEST_F(BuiltContentTest, EveryShapeHasFixturesThatThePhysicsEngineAccepts)
{
    auto shapeFiles = lists("bodies");
    // The count is exact, so adding a shape file under "res" means changing it here.
    ASSERT_EQ(shapeFiles.size(), 2u) << "the platforms' and the hero's shape files";
    for (const auto& [path, shapes] : shapeFiles) {
        SCOPED_TRACE(relative(path));
        EXPECT_GT(shapes.at("metadata").asValueMap().at("ptm_ratio").asFloat(), 0.0f);
        for (const auto& [name, body] : shapes.at("bodies").asValueMap()) {
            const ValueVector& fixtures = body.asValueMap().at("fixtures").asValueVector();
            EXPECT_FALSE(fixtures.empty()) << name;
            for (const Value& fixture : fixtures) {
                const ValueMap& f = fixture.asValueMap();
                const std::string type = f.at("fixture_type").asString();
                EXPECT_TRUE(type == "CIRCLE" || type == "POLYGON") << name;
                // The flag's bit must be clear: 0x0003 & 0x1000 is 0 and passes, while 0x1003 &
                // 0x1000 is 0x1000 and fails.
                EXPECT_EQ(f.at("filter_categoryBits").asInt() & 0x1000, 0) << name << ": 0x1000 is a flag";
                if (type == "POLYGON") {
                    // One fixture may hold several polygons, and the limits of 3 to 8 points apply
                    // to each of them, not to their sum.
                    for (const Value& polygon : f.at("polygons").asValueVector()) {
                        EXPECT_GE(polygon.asValueVector().size(), 3u) << name;
                        EXPECT_LE(polygon.asValueVector().size(), MaxPolygonPoints) << name;
                    }
                }
            }
        }
    }
}

// The game's name hash: from the last character to the first, each taken as a signed byte.
std::uint32_t nameHash(std::string_view text)
{
    std::uint32_t hash = 0;
    for (auto c = text.rbegin(); c != text.rend(); ++c) {
        // The inner cast keeps the sign, so a byte of 0xFF adds 0xFFFFFFFF, which is minus one
        // modulo 2^32; the unsigned arithmetic wraps by definition. For "ab" the hash is first 98,
        // then 97 + 65599 * 98 = 6428799.
        hash = static_cast<std::uint32_t>(static_cast<std::int8_t>(*c)) + 65599u * hash;
    }
    return hash;
}

TEST_F(BuiltContentTest, TheShapeHeaderNamesShapesByTheHashOfTheirNamesInTheFiles)
{
    EXPECT_EQ(kz2::shapes::platformTopShape, nameHash("platformTopShape"));
    EXPECT_EQ(kz2::shapes::playerFeetShape, nameHash("playerFeetShape"));
    // The constant's name has no hyphen, but the hashed name does, and the hash must be taken of
    // the latter.
    EXPECT_EQ(kz2::shapes::bluetoothmonsterCollision, nameHash("bluetoothmonster-collision"));
    bool found = false;
    for (const auto& [path, shapes] : lists("bodies")) {
        // The shape has to be in just one of the files, so the results are joined with "or" and
        // checked after the loop.
        found = found || shapes.at("bodies").asValueMap().count("platformTopShape") > 0;
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace eng::test
