/*
 * Runs the falling snow and blown sand, the renderer that turns their particles into quads, and
 * the level schedule, and checks the numbers they give. A storm is prepared, then reset, then
 * stepped by moveWithOffset, once per frame; only after that do the tests read its particles
 * through updateParticles or through its renderer. Both storms move their records between an
 * active and a free list of fixed total. The tests share the global texture cache, random engine
 * and frame factor, which their set-up must fill before a storm is prepared.
 */
#include "EngineExt/WeatherParticles.h"

#include "../../engine/RenderTestSupport.h"

#include "Base/Random.h"
#include "Core/Globals.h"
#include "Render/RenderTexture.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "Scene/Director.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kz2 {
namespace {

constexpr eng::Size Visible {640, 1136};

// Answers a fixed list of particles.
class FixedWriter : public ParticleWriter {
public:
    int updateParticles(ParticleRecord* particles, int capacity, const eng::AffineTransform& /*worldToNode*/,
        float /*dt*/) override
    {
        // Clamped so that the copy stays inside the renderer's buffer when the list is longer than
        // the capacity; the count returned is what the renderer takes as written.
        int n = std::min(capacity, static_cast<int>(records.size()));
        std::copy_n(records.begin(), n, particles);
        return n;
    }
    std::vector<ParticleRecord> records;
};

// Any report raised while a test runs becomes a failure, apart from one that names the storm's
// sound. The old sink is kept and put back at the end, since the sink is global.
class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previous = eng::setReportSink([](std::string_view text) {
            // The storm's sound is content of its theme, which this test does not build.
            if (text.find("blizzard.ogg") == std::string_view::npos) {
                ADD_FAILURE() << "report: " << text;
            }
        });
        auto* director = eng::Director::getInstance();
        director->setDesignResolutionSize(Visible);
        director->setFrameSize(Visible);
        // An 8 by 8 square at 4 bytes a pixel, 256 bytes of 255, is white and opaque. It goes into
        // the cache under the key that the tests below ask for, so no image file is read.
        std::vector<std::uint8_t> white(8 * 8 * 4, 255);
        eng::TextureCache::getInstance()->addTexture(
            eng::Texture2D::createWithPixels(white.data(), 8, 8, false), "res/snow.png");
        // A fixed seed gives the same random numbers on every run, so the bounds on grain counts
        // below do not pass one time and fail the next.
        eng::seedRandomEngine(11);
        // With a factor of 1, one call of moveWithOffset stands for one frame, which the frame
        // counts below rely on.
        CoreTime::fpsFactor = 1;
    }
    void TearDown() override
    {
        // The texture is dropped and the pool drained while the test's sink is still in place, so
        // a report made during the release also fails the test.
        eng::TextureCache::getInstance()->removeTextureForKey("res/snow.png");
        eng::AutoreleasePool::instance().drain();
        eng::setReportSink(_previous);
    }

private:
    eng::ReportSink _previous;
};

TEST_F(WeatherTest, RendererBuildsCornersInStorageOrderAndDrawsOnlyWhatWasWritten)
{
    eng::RefPtr<CustomParticleSystemQuad> renderer = CustomParticleSystemQuad::createWithTotalParticles(4);
    FixedWriter writer;
    renderer->setParticleWriter(&writer);
    // The writer's list is still empty, so an update must leave the written count at 0 although
    // there is room for 4.
    renderer->update(0);
    EXPECT_EQ(renderer->getWrittenParticles(), 0);

    ParticleRecord particle;
    particle.position = {100, 200};
    particle.size = 10;
    particle.color = {1, 1, 1, 1};
    writer.records = {particle};
    renderer->update(0);
    ASSERT_EQ(renderer->getWrittenParticles(), 1);
    const eng::Quad& quad = renderer->getQuad(0);
    const eng::QuadVertex* corners[] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
    // Rows follow the order tl, bl, tr, br. Half of size 10 is 5, so a centre of (100, 200) gives
    // x of 95 and 105 and y of 195 and 205. The v coordinate is 0 at the top and 1 at the bottom.
    const float expected[4][4] = {{95, 205, 0, 0}, {95, 195, 0, 1}, {105, 205, 1, 0}, {105, 195, 1, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(corners[k]->x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(corners[k]->y, expected[k][1]) << k;
        EXPECT_FLOAT_EQ(corners[k]->u, expected[k][2]) << k;
        EXPECT_FLOAT_EQ(corners[k]->v, expected[k][3]) << k;
    }

    // Asking for fewer particles does not shrink the storage: 4 stay allocated after a request for
    // 2.
    renderer->setTotalParticles(2);
    EXPECT_EQ(renderer->getAllocatedParticles(), 4);
    renderer->setTexture(eng::TextureCache::getInstance()->getTextureForKey("res/snow.png"));
    renderer->setBlendFunc(eng::BlendFunc::Additive);
    EXPECT_TRUE(renderer->isBlendAdditive());
    EXPECT_FALSE(renderer->opacityModifiesColor());
    // Textures hold premultiplied pixels, so the premultiplied blend lets opacity scale the colour.
    renderer->setBlendFunc(eng::BlendFunc::AlphaPremultiplied);
    EXPECT_TRUE(renderer->opacityModifiesColor());
}

TEST_F(WeatherTest, BlizzardStartsAboveTheScreenAndRisesFromLevelTwo)
{
    BlizzardParticles blizzard;
    ASSERT_TRUE(blizzard.prepare(500));
    blizzard.reset();
    EXPECT_EQ(blizzard.activeCount(), 200);
    EXPECT_EQ(blizzard.freeCount(), 300);
    std::vector<ParticleRecord> out(500);
    int written = blizzard.updateParticles(out.data(), 500, eng::AffineTransform::identity(), 0);
    ASSERT_EQ(written, 200);
    for (int i = 0; i < written; ++i) {
        // Fresh flakes lie between two and three screen heights, y from 2272 up to 3408, and all
        // 200 are written although none is in view yet.
        EXPECT_GE(out[static_cast<std::size_t>(i)].position.y, 2 * Visible.height);
        EXPECT_LT(out[static_cast<std::size_t>(i)].position.y, 3 * Visible.height);
    }
    blizzard.moveWithOffset(0);
    // Level two is an intensity of 0.4. One frame adds 0.2 / 120, so a rise of 0.2 would take 120
    // frames.
    EXPECT_NEAR(blizzard.intensity(), 0.4f + 0.2f / 120, 1e-5);
    float i = blizzard.intensity();
    // The wind grows with the square of the intensity: at about 0.4017 it is 12 * 0.1613, or
    // roughly 1.94, with the sign of the wind direction.
    EXPECT_FLOAT_EQ(blizzard.getWindForce(), 2 * blizzard.windDirection() * 6 * i * i);
}

TEST_F(WeatherTest, EveryScheduleModeWalksOnlyThroughLevelsItHas)
{
    for (int mode = 0; mode <= 4; ++mode) {
        WeatherSchedule schedule;
        schedule.reset();
        // The schedule is random, so each mode is walked for many steps to reach its rarer
        // branches. An ASSERT ends the test at the first bad step, and the message names the mode
        // and step.
        for (int step = 0; step < 2000; ++step) {
            int level = schedule.next(mode);
            ASSERT_GE(level, 0) << "mode " << mode << " step " << step;
            ASSERT_LE(level, 5) << "mode " << mode << " step " << step;
            ASSERT_GE(schedule.scheduleIndex(), WeatherSchedule::CalmSchedule);
            ASSERT_LT(schedule.scheduleIndex(), WeatherSchedule::ScheduleCount);
        }
    }
}

TEST_F(WeatherTest, ADissipatedBlizzardCalmsDownAndSaysSo)
{
    BlizzardParticles blizzard;
    ASSERT_TRUE(blizzard.prepare(500));
    blizzard.reset();
    for (int frame = 0; frame < 600; ++frame) {
        blizzard.moveWithOffset(0);
    }
    EXPECT_FALSE(blizzard.isStormDissipated());
    blizzard.dissipateStorm();
    int frames = 0;
    // The cap of 2000 keeps the loop from running on if the storm fails to calm; the flag is then
    // still false and the check below fails.
    while (!blizzard.isStormDissipated() && frames < 2000) {
        blizzard.moveWithOffset(0);
        ++frames;
    }
    EXPECT_TRUE(blizzard.isStormDissipated());
    // A calm-down may take at most 451 frames, counted from the call of dissipateStorm.
    EXPECT_LE(frames, 120 + 330 + 1);
    // The pool never grows: records only change lists.
    EXPECT_EQ(blizzard.activeCount() + blizzard.freeCount(), 500);
}

TEST_F(WeatherTest, SandLeavesPastTheDownwindEdgeAndSpawnsAtMostFortyAFrame)
{
    SandStormParticles sand;
    ASSERT_TRUE(sand.prepare("res/snow.png", 2000));
    sand.alpha = 0.5f;
    sand.baseScale = 0.9f;
    sand.swayStrength = 20;
    sand.anchorY = 0;
    sand.reset();
    // A reset puts 800 of the 2000 grains in play. One frame adds at most 40, hence the limit of
    // 840, and the lower limit of 700 allows for grains that leave in that same frame.
    EXPECT_EQ(sand.activeCount(), 800);
    sand.moveWithOffset(0);
    EXPECT_LE(sand.activeCount(), 840);
    EXPECT_GT(sand.activeCount(), 700);
    for (int frame = 0; frame < 400; ++frame) {
        sand.moveWithOffset(2);
    }
    std::vector<ParticleRecord> out(2000);
    int written = sand.updateParticles(out.data(), 2000, eng::AffineTransform::identity(), 0);
    for (int i = 0; i < written; ++i) {
        const ParticleRecord& p = out[static_cast<std::size_t>(i)];
        // Sand blowing right is gone once it is past the right edge or below the bottom.
        EXPECT_LE(p.position.x, Visible.width + 20);
        // The alpha set on the storm reaches the written colour unchanged.
        EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    }
    EXPECT_EQ(sand.activeCount() + sand.freeCount(), 2000);
}

// A storm gathering far above the screen is moved only by the scroll, yet it comes into view as a
// storm that was blown all along: its grains stand across the whole width, and those in view sway and
// ride the wave again.
TEST_F(WeatherTest, SandGatheringAboveTheScreenComesIntoViewBlownAcrossIt)
{
    SandStormParticles sand;
    ASSERT_TRUE(sand.prepare("res/snow.png", 2000));
    sand.alpha = 0.5f;
    sand.baseScale = 0.9f;
    sand.swayStrength = 20;
    sand.anchorY = Visible.height + 3000;
    sand.reset();
    std::vector<ParticleRecord> out(2000);
    // Refills the same buffer on each call, so whatever a later comparison needs must be copied
    // out first, as the heights are.
    auto written
        = [&] { return sand.updateParticles(out.data(), 2000, eng::AffineTransform::identity(), 0); };
    for (int frame = 0; frame < 200; ++frame) {
        sand.moveWithOffset(0);
    }
    // Grains out of view stay active but are not written, so the count is 0 while more than 1700
    // are in play.
    EXPECT_EQ(written(), 0);
    EXPECT_GT(sand.activeCount(), 1700); // as many grains as a storm in view
    // Fast, so that the grains in view have been blown in view for a few frames only.
    constexpr float Scroll = 60; // points a frame
    // Ends only because a positive scroll lowers anchorY, from 4136 down to 568 or less.
    while (sand.anchorY > Visible.height / 2) {
        sand.moveWithOffset(Scroll);
    }
    const int seen = written();
    ASSERT_GT(seen, 300);
    std::array<int, 3> thirds {};
    std::vector<float> heights;
    for (int i = 0; i < seen; ++i) {
        const eng::Vec2 at = out[static_cast<std::size_t>(i)].position;
        // For a width of 640, x = 213 gives 0.998 and falls in third 0, while x = 214 gives 1.003
        // and falls in third 1. The clamp is needed because grains may stand a little past an
        // edge: x = 650 gives 3.05, which would index past the array.
        ++thirds[static_cast<std::size_t>(std::clamp(static_cast<int>(3 * at.x / Visible.width), 0, 2))];
        heights.push_back(at.y);
    }
    // More lie upwind, where new sand comes in, but no third holds half.
    for (int count : thirds) {
        EXPECT_GT(count, seen / 6);
        EXPECT_LT(count, seen / 2);
    }
    // Without a scroll, a grain left alone would keep its height exactly.
    sand.moveWithOffset(0);
    // binary_search needs sorted input. It counts a grain as kept only if its new height exactly
    // equals one of the old heights.
    std::sort(heights.begin(), heights.end());
    const int after = written();
    int kept = 0;
    for (int i = 0; i < after; ++i) {
        kept += std::binary_search(
            heights.begin(), heights.end(), out[static_cast<std::size_t>(i)].position.y);
    }
    EXPECT_LT(kept, after / 10);
}

class WeatherRender : public eng::test::RenderTest { };

TEST_F(WeatherRender, BlizzardDrawsSnowAcrossTheScreen)
{
    eng::setReportSink([](std::string_view) {});
    auto* director = eng::Director::getInstance();
    director->setDesignResolutionSize({128, 128});
    director->setFrameSize({128, 128});
    std::vector<std::uint8_t> dot(4 * 4 * 4, 255);
    eng::TextureCache::getInstance()->addTexture(
        eng::Texture2D::createWithPixels(dot.data(), 4, 4, false), "res/snow.png");
    eng::seedRandomEngine(3);
    CoreTime::fpsFactor = 1;
    BlizzardParticles blizzard;
    ASSERT_TRUE(blizzard.prepare(300));
    blizzard.reset();
    // Flakes start more than two screen heights up, so many frames must pass before there is snow
    // in view to draw.
    for (int frame = 0; frame < 900; ++frame) {
        blizzard.moveWithOffset(0);
    }
    // Fills the renderer's quads from the storm; without this the drawing below would have no
    // particles to show.
    blizzard.getRenderer()->update(0);
    ASSERT_GT(blizzard.getRenderer()->getWrittenParticles(), 0);
    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(128, 128);
    target->beginWithClear(0.2f, 0.25f, 0.4f, 1);
    target->visitNode(blizzard.getLayer());
    target->end();
    auto folder = std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(folder);
    target->saveToFile((folder / "blizzard.png").string());
    std::vector<std::uint8_t> pixels = target->readPixels();
    int bright = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Looks at the first byte of each 4-byte pixel. The clear colour stays far below 200, as
        // 0.2 is 51 and even its largest colour part, 0.4, is 102, so bright pixels come from the
        // snow.
        bright += pixels[i] > 200 ? 1 : 0;
    }
    EXPECT_GT(bright, 20);
    eng::TextureCache::getInstance()->removeTextureForKey("res/snow.png");
}

} // namespace
} // namespace kz2
