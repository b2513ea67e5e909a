/*
 * Exercises the texture cache, the sprite frame cache and the store of released textures against
 * real files that each test writes into a temporary folder. Sheets are built as property list text
 * beside a PNG, loaded through the caches and then checked by lookup, by rendered pixels or by
 * counts of decodings, reports and live objects. The caches are singletons, so state carries over
 * between tests unless it is cleared, which the fixture's TearDown does. Asynchronous loads answer
 * through the scheduler's queue, so a test that waits for one must run that queue itself on the
 * main thread.
 */
#include "RenderTestSupport.h"

#include "Render/ReleasedTextures.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace eng::test {
namespace {

// The size of the picture and the size that sheet() states by default. The frame rectangles in the
// tests are chosen to fit or to overstep these 16 by 8 pixels.
constexpr int SheetWidth = 16;
constexpr int SheetHeight = 8;

class RenderCacheTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("kz2-sheets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        // A delegate set by a test is a local object of that test's body, so the cache must forget
        // it before another test looks up a frame.
        SpriteFrameCache::getInstance()->setDelegate(nullptr);
        TextureCache::getInstance()->removeAllTextures();
        std::filesystem::remove_all(folder);
        RenderTest::TearDown();
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // The colour is stored as given, with straight alpha; any multiplication by alpha seen later
    // comes from the loading code.
    void writePng(const std::string& name, int width, int height, Color4B color = {255, 255, 255, 255})
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
        IMG_SavePNG(surface, path(name).c_str());
        SDL_FreeSurface(surface);
    }

    // The stream is a temporary, so the file is closed and complete when the statement ends and
    // can be loaded at once.
    void writeText(const std::string& name, const std::string& text) { std::ofstream(path(name)) << text; }

    // Overwrites the file with garbage of its size and gives it back its time: only a texture kept
    // from before can load it now.
    void spoilKeepingStamp(const std::string& name)
    {
        // Time and size are read first because the overwrite changes the time. The temporary
        // stream closes at the end of its own statement, so no later write can disturb the time
        // that the last line puts back.
        const auto written = std::filesystem::last_write_time(path(name));
        const auto size = std::filesystem::file_size(path(name));
        std::ofstream(path(name), std::ios::binary) << std::string(size, 'x');
        std::filesystem::last_write_time(path(name), written);
    }

    // One entry of the "frames" dictionary. Offset (0.5, -1) and source size 10 by 9 are the same
    // for each frame and differ from the rectangles used, so a test can tell which of the two
    // sizes it was given.
    static std::string frame(const std::string& name, int x, int y, int w, int h, bool rotated = false)
    {
        return "<key>" + name + "</key><dict><key>x</key><integer>" + std::to_string(x)
            + "</integer><key>y</key><integer>" + std::to_string(y) + "</integer><key>width</key><integer>"
            + std::to_string(w) + "</integer><key>height</key><integer>" + std::to_string(h)
            + "</integer><key>rotated</key>" + (rotated ? "<true/>" : "<false/>")
            + "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
            + "<key>sourceWidth</key><integer>10</integer><key>sourceHeight</key><integer>9</integer></dict>";
    }

    // Wraps the entries from frame() into a whole list that names sheet.png as its texture. A
    // width other than the default makes the list disagree with the picture that writePng() made.
    static std::string sheet(const std::string& frames, int width = SheetWidth)
    {
        return "<?xml version=\"1.0\"?><plist "
               "version=\"1.0\"><dict><key>texture</key><string>sheet.png</string>"
               "<key>textureWidth</key><integer>"
            + std::to_string(width) + "</integer><key>textureHeight</key><integer>"
            + std::to_string(SheetHeight) + "</integer><key>frames</key><dict>" + frames
            + "</dict></dict></plist>";
    }

    std::filesystem::path folder;
};

TEST_F(RenderCacheTest, ASheetAddsItsFramesUnderTheirNamesWithTheirGeometry)
{
    writePng("sheet.png", SheetWidth, SheetHeight);
    writeText("sheet.plist", sheet(frame("original/a.png", 0, 0, 8, 8) + frame("b.png", 8, 0, 6, 8, true)));
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(path("sheet.plist")));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(path("sheet.plist")));
    EXPECT_TRUE(cache->addSpriteFramesWithFile(path("sheet.plist"))) << "loading again is harmless";

    SpriteFrame* a = cache->findSpriteFrame("original/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getName(), "original/a.png");
    EXPECT_EQ(a->getRect(), Rect(0, 0, 8, 8));
    EXPECT_EQ(a->getOffset(), Vec2(0.5f, -1));
    EXPECT_EQ(a->getOriginalSize(), Size(10, 9));
    SpriteFrame* b = cache->findSpriteFrame("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isRotated());
    EXPECT_EQ(b->getTexture(), a->getTexture()) << "one texture per sheet";
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(path("sheet.png")), a->getTexture());

    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("b.png");
    ASSERT_TRUE(sprite);
    // The source size from the list, not the 6 by 8 rectangle that the frame covers in the sheet.
    EXPECT_EQ(sprite->getContentSize(), Size(10, 9));

    cache->removeSpriteFramesFromFile(path("sheet.plist"));
    EXPECT_EQ(cache->findSpriteFrame("b.png"), nullptr);
    EXPECT_EQ(sprite->getTexture(), b->getTexture()) << "the sprite keeps its frame and texture";
}

TEST_F(RenderCacheTest, ImagesArePremultipliedOnLoadSynchronouslyOrNot)
{
    writePng("half.png", 4, 4, {255, 128, 0, 128});
    RefPtr<Sprite> sprite = Sprite::create(path("half.png"));
    ASSERT_TRUE(sprite);
    sprite->setPosition(64, 64);
    sprite->setScale(8);
    // Colour times alpha: 255 * 128 / 255 = 128 and 128 * 128 / 255 = 64.25, so 64. Pixels left
    // unmultiplied would show 255 and 128 if blended as premultiplied ones, and pixels multiplied
    // twice would show about 64 and 32.
    EXPECT_TRUE(near(render(sprite).at(64, 64), {128, 64, 0, 255}));

    // With the texture still cached, the asynchronous request would be answered from the cache and
    // its decoding path would go untested.
    TextureCache::getInstance()->removeAllTextures();
    Texture2D* loaded = nullptr;
    TextureCache::getInstance()->addImageAsync(
        path("half.png"), [&](Texture2D* texture) { loaded = texture; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The callback runs only from this queue, so the loop has to pump it. The deadline turns a
    // lost answer into a failed assertion instead of a hang.
    while (!loaded && std::chrono::steady_clock::now() < deadline) {
        Director::getInstance()->getScheduler()->runQueuedFunctions();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(loaded, nullptr);
    sprite->setTexture(loaded);
    EXPECT_TRUE(near(render(sprite).at(64, 64), {128, 64, 0, 255}));
}

TEST_F(RenderCacheTest, DecodedPixelsArePremultipliedRoundedForEveryAlpha)
{
    // One column an alpha, one row a colour: the edges (0, 1, 254, 255) and every step between.
    const std::vector<Color4B> colours
        = {{255, 128, 1, 0}, {0, 64, 200, 0}, {17, 254, 99, 0}, {255, 255, 255, 0}};
    constexpr int Alphas = 256;
    const int rows = static_cast<int>(colours.size());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Alphas, rows, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < rows; ++y) {
        // Rows are addressed by the surface's pitch, which may be larger than 256 * 4 bytes when
        // rows are padded.
        auto* row
            = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
        for (int a = 0; a < Alphas; ++a) {
            const Color4B c = colours[static_cast<std::size_t>(y)];
            std::uint8_t* p = row + static_cast<std::size_t>(a) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = static_cast<std::uint8_t>(a);
        }
    }
    IMG_SavePNG(surface, path("alphas.png").c_str());
    SDL_FreeSurface(surface);

    const Texture2D::Image image = Texture2D::decodeFile(path("alphas.png"));
    ASSERT_EQ(image.width, Alphas);
    ASSERT_EQ(image.height, rows);
    // Integer division rounded to the nearest: 128 at alpha 1 gives (128 + 127) / 255 = 1, while
    // 127 at alpha 1 gives 254 / 255 = 0. Plain truncation would give 0 for both.
    const auto rounded = [](unsigned channel, unsigned alpha) { return (channel * alpha + 127) / 255; };
    int wrong = 0;
    for (int y = 0; y < rows; ++y) {
        for (unsigned a = 0; a < Alphas; ++a) {
            const Color4B c = colours[static_cast<std::size_t>(y)];
            // Unlike the surface above, the decoded image is read as tightly packed, with exactly
            // 256 * 4 bytes to a row.
            const std::uint8_t* p = image.pixels().data() + (static_cast<std::size_t>(y) * Alphas + a) * 4;
            if (p[0] != rounded(c.r, a) || p[1] != rounded(c.g, a) || p[2] != rounded(c.b, a) || p[3] != a) {
                ADD_FAILURE() << "row " << y << ", alpha " << a << ": " << int(p[0]) << "," << int(p[1])
                              << "," << int(p[2]) << "," << int(p[3]);
                // Gives up at the sixth wrong pixel, since a systematic error would otherwise
                // print up to 1024 failures.
                if (++wrong > 5) {
                    return;
                }
            }
        }
    }
}

TEST_F(RenderCacheTest, AFileAskedForOnTheMainThreadWhileTheWorkerHasItIsDecodedOnce)
{
    // The large picture keeps the worker busy for milliseconds, so a file asked for behind it is
    // still queued when the main thread asks for it too.
    constexpr int LargeSide = 2048;
    writePng("large.png", LargeSide, LargeSide, {10, 20, 30, 255});
    writePng("small.png", 4, 4);
    auto* cache = TextureCache::getInstance();
    // Waits until no slot is null. A load that failed would also leave null in its slot, so it
    // shows up as a wait to the deadline followed by a failed comparison.
    const auto pump = [](const std::vector<Texture2D*>& answers) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::find(answers.begin(), answers.end(), nullptr) != answers.end()
            && std::chrono::steady_clock::now() < deadline) {
            Director::getInstance()->getScheduler()->runQueuedFunctions();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    struct Case {
        const char* name;
        bool behindLarge; // else the file asked for is the large one, already with the worker
    };
    for (const Case c : {Case {"being decoded", false}, Case {"queued", true}}) {
        SCOPED_TRACE(c.name);
        // The large picture was loaded in the first case. It must be gone before the second, or it
        // would be answered without decoding and would not hold up the worker.
        cache->removeAllTextures();
        const std::string file = path(c.behindLarge ? "small.png" : "large.png");
        // The counter is a running total over the program, so only the difference across this case
        // means anything.
        const std::uint64_t before = Texture2D::decodeCount();
        // One slot for each request, sized before any callback is made because the callbacks write
        // into the slots by index. Its size is also the number of different files, which the
        // decode count is compared with below.
        std::vector<Texture2D*> answers(c.behindLarge ? 2 : 1, nullptr);
        if (c.behindLarge) {
            // Must be requested before the small file, so that the small one waits behind it.
            cache->addImageAsync(path("large.png"), [&](Texture2D* texture) { answers[1] = texture; });
        }
        cache->addImageAsync(file, [&](Texture2D* texture) { answers[0] = texture; });
        // The synchronous load comes before any pumping, so the worker's request has not been
        // answered yet. Holding the result in a RefPtr keeps the texture alive for the pointer
        // comparison.
        RefPtr<Texture2D> now(cache->addImage(file));
        ASSERT_TRUE(now);
        pump(answers);
        EXPECT_EQ(answers[0], now.get()) << "the worker's caller gets the same texture";
        EXPECT_EQ(Texture2D::decodeCount() - before, answers.size()) << "each file decoded once";
    }
}

// Runs each broken input through the sheet loader from a clean state. A fault in the list or the
// picture refuses the whole sheet, while a single frame outside the picture loses only that frame;
// either way there is one report.
TEST_F(RenderCacheTest, BadSheetsAndImagesGiveOneReportAndNothingElse)
{
    struct Case {
        std::string name;
        std::string list; // empty: no list file
        bool writeImage;
        bool loads;
        // How many of a.png and b.png can be found afterwards.
        std::size_t frames;
    };
    const std::vector<Case> cases = {
        {"missing list", "", true, false, 0},
        {"truncated list", sheet(frame("a.png", 0, 0, 8, 8)).substr(0, 120), true, false, 0},
        {"not a sheet", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", true, false, 0},
        {"missing image", sheet(frame("a.png", 0, 0, 8, 8)), false, false, 0},
        {"image of another size", sheet(frame("a.png", 0, 0, 8, 8), 32), true, false, 0},
        {"one frame outside", sheet(frame("a.png", 0, 0, 8, 8) + frame("b.png", 12, 0, 8, 8)), true, true, 1},
        {"turned frame outside", sheet(frame("a.png", 0, 0, 8, 8) + frame("b.png", 8, 0, 2, 9, true)), true,
            true, 1},
    };
    expectReports();
    for (const Case& c : cases) {
        // Files, textures and frames of the previous case must all go. A leftover sheet.png or its
        // cached texture would hide the missing image, and leftover frames would be counted as
        // found.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        TextureCache::getInstance()->removeAllTextures();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        if (c.writeImage) {
            writePng("sheet.png", SheetWidth, SheetHeight);
        }
        if (!c.list.empty()) {
            writeText("sheet.plist", c.list);
        }
        reports.clear();
        bool loaded = SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path("sheet.plist"));
        EXPECT_EQ(loaded, c.loads) << c.name;
        EXPECT_EQ(reports.size(), 1u) << c.name;
        if (!reports.empty()) {
            // "sheet." matches both sheet.plist and sheet.png, as the fault may lie in either.
            EXPECT_NE(reports.front().find("sheet."), std::string::npos) << c.name << ": names the file";
        }
        std::size_t found = (SpriteFrameCache::getInstance()->findSpriteFrame("a.png") ? 1 : 0)
            + (SpriteFrameCache::getInstance()->findSpriteFrame("b.png") ? 1 : 0);
        EXPECT_EQ(found, c.frames) << c.name;
    }

    reports.clear();
    writeText("broken.png", "not an image at all");
    EXPECT_EQ(TextureCache::getInstance()->addImage(path("broken.png")), nullptr);
    EXPECT_EQ(Sprite::create(path("broken.png")), nullptr);
    // Each of the two attempts reports once, so the first failure does not silence the second.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(path("broken.png")), nullptr);
}

TEST_F(RenderCacheTest, TheExactLookupNeverAsksTheDelegateAndAFramesNameIsNotItsKey)
{
    struct Themed : SpriteFrameDelegate {
        int asked = 0;
        SpriteFrame* getSpriteFrameByName(std::string_view name) override
        {
            ++asked;
            // Resolves "original/..." to the themed frame, as the game's delegate does.
            if (name.starts_with("original/")) {
                // "original/" is nine characters, so "original/coin.png" becomes "theme/coin.png".
                // The exact lookup is used because getSpriteFrameByName() would come back to this
                // delegate and raise the count again.
                return SpriteFrameCache::getInstance()->findSpriteFrame(
                    std::string("theme/").append(name.substr(9)));
            }
            return nullptr;
        }
    } delegate;
    RefPtr<Texture2D> texture
        = Texture2D::createWithPixels(solid(4, 4, {255, 255, 255, 255}).data(), 4, 4, false);
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFrame(SpriteFrame::createWithTexture(texture, {0, 0, 2, 2}), "original/coin.png");
    cache->addSpriteFrame(SpriteFrame::createWithTexture(texture, {2, 2, 2, 2}), "theme/coin.png");
    cache->setDelegate(&delegate);

    SpriteFrame* plain = cache->findSpriteFrame("original/coin.png");
    EXPECT_EQ(delegate.asked, 0);
    EXPECT_EQ(cache->getSpriteFrameByName("original/coin.png"), cache->findSpriteFrame("theme/coin.png"));
    EXPECT_EQ(cache->getSpriteFrameByName("theme/coin.png"), cache->findSpriteFrame("theme/coin.png"))
        << "a delegate that answers nothing falls back to the exact frame";
    // One question for each of the two lookups by name; the exact lookups used for comparison add
    // none.
    EXPECT_EQ(delegate.asked, 2);

    // Renaming changes what the frame says of itself but not the key it was stored under, so the
    // old key still finds it and the new name does not. A clone takes the current name.
    plain->setName("renamed");
    EXPECT_EQ(cache->findSpriteFrame("original/coin.png"), plain);
    EXPECT_EQ(cache->findSpriteFrame("renamed"), nullptr);
    EXPECT_EQ(plain->clone()->getName(), "renamed");
}

TEST_F(RenderCacheTest, AsynchronousLoadsAlwaysCallBackOnTheMainThread)
{
    writePng("a.png", 4, 2);
    auto* textures = TextureCache::getInstance();
    auto* scheduler = Director::getInstance()->getScheduler();
    std::vector<std::pair<std::string, Texture2D*>> answers;
    auto main = std::this_thread::get_id();
    // Makes a callback that records its answer under a label. The label is captured by value
    // because the callback runs after this function has returned; answers is shared by reference
    // and outlives the pumping below.
    auto answer = [&](const std::string& name) {
        return [&answers, main, name](Texture2D* texture) {
            EXPECT_EQ(std::this_thread::get_id(), main) << name;
            answers.emplace_back(name, texture);
        };
    };
    expectReports();
    textures->addImageAsync(path("a.png"), answer("first"));
    textures->addImageAsync(path("a.png"), answer("twice"));
    textures->addImageAsync(path("missing.png"), answer("missing"));
    writeText("broken.png", "garbage");
    textures->addImageAsync(path("broken.png"), answer("broken"));
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Four answers are due for three files, since a.png is asked for twice and each request gets
    // its own callback.
    while (answers.size() < 4 && std::chrono::steady_clock::now() < deadline) {
        scheduler->runQueuedFunctions();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(answers.size(), 4u);
    // The answers may be looked up in any order this way; the four labels differ, so no entry is
    // lost.
    std::map<std::string, Texture2D*> byName(answers.begin(), answers.end());
    ASSERT_NE(byName["first"], nullptr);
    EXPECT_EQ(byName["first"]->getPixelsWide(), 4);
    EXPECT_NE(byName["first"]->getName(), 0u) << "uploaded on the main thread";
    EXPECT_EQ(byName["twice"], byName["first"]);
    EXPECT_EQ(byName["missing"], nullptr);
    EXPECT_EQ(byName["broken"], nullptr);
    EXPECT_EQ(reports.size(), 2u) << "the missing and the broken file";

    textures->addImageAsync(path("a.png"), answer("cached"));
    EXPECT_EQ(answers.size(), 4u) << "a cached texture still answers later";
    // One run of the queue is enough here, without a wait, because a cached texture needs no work
    // from another thread.
    scheduler->runQueuedFunctions();
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers.back().second, byName["first"]);
}

TEST_F(RenderCacheTest, ARemovedImageComesBackUndecodedWhileItsFileIsUnchanged)
{
    auto* textures = TextureCache::getInstance();
    const std::string file = path("sheet.png");
    writePng("sheet.png", 4, 4, {255, 0, 0, 255});
    Texture2D* first = textures->addImage(file);
    ASSERT_NE(first, nullptr);
    const unsigned name = first->getName();
    // Changes the texture's filter on purpose, so that the later check for GL_LINEAR proves that
    // the filter was reset when the texture came back.
    sampleNearest(first);
    textures->removeTextureForKey(file);
    EXPECT_EQ(textures->getTextureForKey(file), nullptr) << "no longer in the cache";
    EXPECT_EQ(textures->getReleasedTextures().count(), 1u);

    // From here on a decoding of the file would fail, so a successful load can only come from the
    // store. The equal texture name confirms it.
    spoilKeepingStamp("sheet.png");
    RefPtr<Sprite> sprite = Sprite::create(file);
    ASSERT_TRUE(sprite) << "loaded again from the kept texture";
    EXPECT_EQ(sprite->getTexture()->getName(), name);
    EXPECT_EQ(textures->getReleasedTextures().count(), 0u) << "taken out of the store";
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR) << "filtered as a fresh load is";
    sprite->setPosition(64, 64);
    sprite->setScale(8);
    EXPECT_TRUE(near(render(sprite).at(64, 64), {255, 0, 0, 255}));

    // Asynchronous loads take it back as well.
    textures->removeTextureForKey(file);
    Texture2D* loaded = nullptr;
    textures->addImageAsync(file, [&](Texture2D* texture) { loaded = texture; });
    // A single run without waiting: the answer must already be queued, which is so only when no
    // decoding is needed.
    Director::getInstance()->getScheduler()->runQueuedFunctions();
    ASSERT_NE(loaded, nullptr) << "answered without a decoding";
    EXPECT_EQ(loaded->getName(), name);

    // A file written again is decoded again, and its old picture is let go.
    textures->removeTextureForKey(file);
    // A different width and colour, so that both the size and the rendered pixel tell the new
    // picture from the old one.
    writePng("sheet.png", 8, 4, {0, 0, 255, 255});
    Texture2D* changed = textures->addImage(file);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->getPixelsWide(), 8);
    EXPECT_EQ(textures->getReleasedTextures().count(), 0u);
    sprite->setTexture(changed);
    EXPECT_TRUE(near(render(sprite).at(64, 64), {0, 0, 255, 255}));

    // Without the context that made it, a kept texture's name means nothing.
    textures->removeTextureForKey(file);
    // Both handles are fetched while the context is current, as they are needed to make it current
    // again.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    SDL_GL_MakeCurrent(window, nullptr);
    Texture2D* headless = textures->addImage(file);
    // The context is restored before the assertion, which would otherwise leave the test on
    // failure with no current context for the clean-up.
    SDL_GL_MakeCurrent(window, context);
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(headless->getName(), 0u) << "decoded afresh without a context";
}

TEST_F(RenderCacheTest, ReleasedTexturesStayWithinTheirBoundOldestDroppedAndFreed)
{
    // Sheets of 8 MiB: three fill the store.
    constexpr int Wide = 2048;
    constexpr int High = 1024;
    // 2048 * 1024 * 4 = 8,388,608 bytes. The assertion below ties the test to the bound: if the
    // bound changes so that three sheets no longer just fill it, the build fails instead of the
    // expectations.
    constexpr std::size_t SheetBytes = std::size_t {Wide} * High * 4;
    static_assert(
        3 * SheetBytes <= ReleasedTextures::BoundBytes && 4 * SheetBytes > ReleasedTextures::BoundBytes);
    auto* textures = TextureCache::getInstance();
    const std::vector<std::string> sheets = {"a.png", "b.png", "c.png", "d.png"};
    // Objects still waiting in the pool would be freed later and upset the counts, so it is
    // emptied before the starting number is taken.
    AutoreleasePool::instance().drain();
    const std::int64_t live = Ref::liveObjects();
    for (const std::string& sheet : sheets) {
        writePng(sheet, Wide, High);
        ASSERT_NE(textures->addImage(path(sheet)), nullptr);
    }
    RefPtr<Texture2D> named
        = Texture2D::createWithPixels(solid(4, 4, {255, 255, 255, 255}).data(), 4, 4, false);
    textures->addTexture(named, "named");
    // Gives up the test's own reference, and the drain gives up the pool's, so the cache alone
    // decides how long the texture lives. Four sheets and this one make the five extra objects.
    named = nullptr;
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveObjects(), live + 5);

    for (const std::string& sheet : sheets) {
        textures->removeTextureForKey(path(sheet));
        // Spoiled as soon as it is released, so that later loads show which sheets were kept.
        // Removing d.png brings a fourth sheet to the store and pushes out a.png, the first one
        // in.
        spoilKeepingStamp(sheet);
    }
    // This texture was added under a plain key and has no file to be compared with later, so it is
    // freed and not stored.
    textures->removeTextureForKey("named");
    EXPECT_EQ(textures->getReleasedTextures().count(), 3u);
    EXPECT_EQ(textures->getReleasedTextures().bytes(), 3 * SheetBytes);
    EXPECT_EQ(Ref::liveObjects(), live + 3) << "the oldest sheet and the named texture are freed";

    expectReports();
    EXPECT_EQ(textures->addImage(path("a.png")), nullptr) << "the oldest was dropped and must be decoded";
    EXPECT_EQ(reports.size(), 1u);
    for (const char* sheet : {"b.png", "c.png", "d.png"}) {
        EXPECT_NE(textures->addImage(path(sheet)), nullptr) << sheet << " comes back";
    }
    // Loading took the three sheets out of the store, so they are released again to fill it before
    // everything is removed.
    for (const char* sheet : {"b.png", "c.png", "d.png"}) {
        textures->removeTextureForKey(path(sheet));
    }
    textures->removeAllTextures();
    EXPECT_EQ(textures->getReleasedTextures().count(), 0u);
    EXPECT_EQ(Ref::liveObjects(), live) << "nothing kept once all are removed";
}

} // namespace
} // namespace eng::test
