/*
 * Loads the sprite sheets found in the built assets and draws their frames into one picture.
 * builtSheets() locates the lists, the test loads each through the sprite frame cache and reads
 * the same list again for the names to look up. Without built content the test skips itself.
 */
#include "RenderTestSupport.h"

#include "Files/FileUtils.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::test {
namespace {

class RenderContentTest : public RenderTest { };

// The sheets that the content builder wrote: each list beside an image of the same name.
std::vector<std::filesystem::path> builtSheets()
{
    std::vector<std::filesystem::path> sheets;
    // The build puts the assets beside the folder of the test programs.
    std::filesystem::path assets;
    if (const char* named = std::getenv("KZ2_TEST_ASSETS")) {
        assets = named;
    } else if (char* base = SDL_GetBasePath()) {
        assets = std::filesystem::path(base) / ".." / "assets";
        SDL_free(base);
    }
    std::error_code error;
    // The error_code form returns false for a folder that is absent or unreadable, where the other
    // form could throw.
    if (assets.empty() || !std::filesystem::is_directory(assets / "res", error)) {
        return sheets;
    }
    for (const auto& entry : std::filesystem::directory_iterator(assets / "res")) {
        std::filesystem::path image = entry.path();
        image.replace_extension(".png");
        if (entry.path().extension() == ".plist" && std::filesystem::exists(image)) {
            sheets.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting keeps the frames in the same cells from run
    // to run.
    std::sort(sheets.begin(), sheets.end());
    return sheets;
}

TEST_F(RenderContentTest, EveryBuiltSheetLoadsWithoutAReportAndItsFramesDraw)
{
    std::vector<std::filesystem::path> sheets = builtSheets();
    if (sheets.empty()) {
        GTEST_SKIP() << "no built content";
    }
    auto* cache = SpriteFrameCache::getInstance();
    std::vector<std::string> names;
    for (const auto& sheet : sheets) {
        ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet.string())) << sheet;
        ValueMap list = FileUtils::getInstance().getValueMapFromFile(sheet.string());
        for (const auto& [name, frame] : list["frames"].asValueMap()) {
            names.push_back(name);
        }
    }
    ASSERT_FALSE(names.empty());

    // Every frame in a cell of its own, shrunk to fit, so that a person can look them over.
    constexpr float Cell = 32; // points
    constexpr int Columns = GLContext::Width / static_cast<int>(Cell);
    RefPtr<Node> root = Node::create();
    // At most Columns rows are drawn; names beyond that are neither looked up nor drawn.
    for (std::size_t i = 0; i < names.size() && i < Columns * Columns; ++i) {
        SpriteFrame* frame = cache->findSpriteFrame(names[i]);
        ASSERT_NE(frame, nullptr) << names[i];
        EXPECT_EQ(frame->getName(), names[i]);
        EXPECT_TRUE(frame->getTexture()->hasPremultipliedAlpha());
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        Size size = sprite->getContentSize();
        // Including Cell in the maximum prevents enlargement: a 64 by 16 frame is scaled by 32 /
        // 64 = 0.5, a 20 by 10 one by 32 / 32 = 1.
        sprite->setScale(Cell / std::max({size.width, size.height, Cell}));
        std::size_t rowIndex = i / Columns;
        auto column = static_cast<float>(i % Columns);
        auto row = static_cast<float>(rowIndex);
        // Places the sprite at the middle of its cell. y grows upwards, so the row is subtracted
        // from the height to put the first names at the top.
        sprite->setPosition((column + 0.5f) * Cell, GLContext::Height - (row + 0.5f) * Cell);
        root->addChild(sprite);
    }
    render(root, {0.98f, 0.95f, 0.87f, 1}).save("built-sheets");
    // The cache is shared by the whole program and this fixture has no clean-up of its own, so the
    // frames are removed here.
    cache->removeSpriteFrames();
}

} // namespace
} // namespace eng::test
