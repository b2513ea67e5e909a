/*
 * Steps the bubble emitter and the note particles by hand, frame by frame, and checks their
 * counts, positions, opacity and timing. The fixture first registers the sprite frames that the
 * particles are made from, then fixes the frame rate factor and the random seed, so that a run can
 * be repeated. Bubbles belong to a layer that keeps faded sprites hidden for reuse, which is why
 * tests tell shown children from all children. Notes are updated in place, so a test can move a
 * sprite and read the same note after the next update.
 */
#include "EngineExt/SpriteParticles.h"

#include "../Resources/ResourceTestSupport.h"
#include "Base/Random.h"
#include "Core/Globals.h"
#include "CountedAllocations.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// Faded bubbles stay in the layer as hidden children, so its plain child count would be too high.
std::size_t shownChildren(const eng::Node& layer)
{
    return static_cast<std::size_t>(std::count_if(layer.getChildren().begin(), layer.getChildren().end(),
        [](const eng::Node* child) { return child->isVisible(); }));
}

class SpriteParticlesTest : public test::ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        prepareLibraryOverStandInShaders();
        resourceHelper::setThemeResourceFolder("original");
        for (const char* name : {"original/bubble.png", "original/music-note-01.png",
                 "original/music-note-02.png", "original/zzz.png"}) {
            // The frames have no texture, which is enough for tests that read sprites and never
            // draw them.
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 4, 4}), name);
        }
        // The factor is global and one test changes it, so it is set back to 1 before each test.
        CoreTime::fpsFactor = 1;
        eng::seedRandomEngine(11);
    }
    void TearDown() override
    {
        ResourceLibrary::clear();
        ResourceTest::TearDown();
    }
};

TEST_F(SpriteParticlesTest, BubblesComeInBurstsOfTwentyFiveAndPauseBetween)
{
    expectReports = true; // the bubble sounds are not among the fixtures
    BubbleParticleSystem bubbles;
    ASSERT_TRUE(bubbles.initWithMaxParticles(70));
    int frames = 0;
    while (!bubbles.isBursting() && frames < 100) {
        bubbles.updateParticlesWithOffset(0, 100, 100);
        ++frames;
    }
    EXPECT_EQ(frames, 31) << "the first wait is 30 frames";
    int burstFrames = 0;
    while (bubbles.isBursting() && burstFrames < 200) {
        bubbles.updateParticlesWithOffset(0, 100, 100);
        ++burstFrames;
    }
    EXPECT_EQ(bubbles.getEmitted(), 25);
    EXPECT_EQ(burstFrames, 51) << "one bubble every two frames, and the check after the last";
    EXPECT_FLOAT_EQ(bubbles.getTimer(), 80);
    // The burst took 51 frames and a bubble fades for 63, so none has gone yet and the list
    // matches the shown sprites.
    EXPECT_EQ(shownChildren(*bubbles.getLayer()), bubbles.getBubbles().size());
    EXPECT_NEAR(bubbles.getBubbles().back().sprite->getPositionY(), 115, 5)
        << "rising from above the emitter";

    bubbles.updateParticlesWithOffset(-3, 100, 100);
    EXPECT_FLOAT_EQ(bubbles.getTimer(), 180) << "a sinking camera pauses longer";
    for (const std::string& report : reports) {
        EXPECT_NE(report.find("audio-ogg/bubbles-"), std::string::npos) << report;
    }
}

TEST_F(SpriteParticlesTest, ABubbleLivesSixtyThreeFramesAndTheCapacityHolds)
{
    BubbleParticleSystem bubbles;
    bubbles.initWithMaxParticles(70);
    ASSERT_TRUE(bubbles.addParticleAtPosX(0, 0, false));
    int frames = 0;
    // A camera that moves down, however little, keeps the emitter waiting.
    while (!bubbles.getBubbles().empty() && frames < 100) {
        bubbles.updateParticlesWithOffset(-1e-3f, 0, 0);
        ++frames;
    }
    EXPECT_EQ(frames, 64) << "63 frames of fading, removed on the next";
    EXPECT_EQ(shownChildren(*bubbles.getLayer()), 0u);

    // The earlier bubble has gone, so all 70 places are free and one more is refused. Index 0 was
    // added with the flag set, as 0 % 2 == 0, and starts at 153, which is 0.6 of 255.
    for (int i = 0; i < 70; ++i) {
        ASSERT_TRUE(bubbles.addParticleAtPosX(0, 0, i % 2 == 0));
    }
    EXPECT_FALSE(bubbles.addParticleAtPosX(0, 0, false));
    EXPECT_EQ(bubbles.getBubbles()[0].opacity, 153) << "jittered bubbles start fainter";
}

// A faded bubble's sprite waits hidden for the next burst: once the first bursts have made their
// sprites, the bubbles of a dive cost no heap from frame to frame (but the sound that opens a burst),
// and the layer never outgrows them.
TEST_F(SpriteParticlesTest, LaterBurstsReuseTheSpritesOfFadedBubbles)
{
    expectReports = true; // the bubble sounds are not among the fixtures
    constexpr int Capacity = 70;
    constexpr int WarmFrames = 400; // three bursts and their fading
    constexpr int MeasuredFrames = 1000;
    BubbleParticleSystem bubbles;
    bubbles.initWithMaxParticles(Capacity);
    for (int i = 0; i < WarmFrames; ++i) {
        bubbles.updateParticlesWithOffset(1, 100, 100);
    }
    const std::size_t sprites = bubbles.getLayer()->getChildrenCount();
    std::uint64_t allocations = 0;
    int emitted = 0;
    for (int i = 0; i < MeasuredFrames; ++i) {
        const int wasEmitted = bubbles.getEmitted();
        const bool wasBursting = bubbles.isBursting();
        const std::uint64_t before = countedAllocations();
        bubbles.updateParticlesWithOffset(1, 100, 100);
        // Leaves out just the frames in which a burst begins, not bursting before and bursting
        // after, because of the sound.
        if (wasBursting || !bubbles.isBursting()) {
            allocations += countedAllocations() - before;
        }
        // The emitted count starts again with a new burst, so the difference can be negative, as
        // from 25 down to 1. Such a frame adds 0, which can make the total too low but never too
        // high.
        emitted += std::max(0, bubbles.getEmitted() - wasEmitted);
    }
    ASSERT_GT(emitted, 2 * Capacity) << "more bubbles than the layer could hold at once";
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(bubbles.getLayer()->getChildrenCount(), sprites);
    EXPECT_LE(sprites, static_cast<std::size_t>(Capacity));
    const eng::Node* newest = bubbles.getBubbles().back().sprite.get();
    // The child list has to be sorted before its last entry can be taken as the one drawn on top.
    bubbles.getLayer()->sortAllChildren();
    EXPECT_EQ(bubbles.getLayer()->getChildren().back(), newest) << "the newest bubble draws on top";
}

// The camera's offset of a frame is already the frame's share of the climb: a bubble keeps its place in
// the world at 30 frames a second as at 60.
TEST_F(SpriteParticlesTest, BubblesScrollWithTheCameraAtAnyFrameRate)
{
    constexpr float Climb = 18; // points over a tenth of a second
    constexpr float SixtiethsPerTenth = 6;
    for (const float fpsFactor : {1.0f, 2.0f}) {
        SCOPED_TRACE(fpsFactor);
        CoreTime::fpsFactor = fpsFactor;
        BubbleParticleSystem bubbles;
        bubbles.initWithMaxParticles(70);
        ASSERT_TRUE(bubbles.addParticleAtPosX(0, 0, false));
        // Factor 1 gives 6 steps of 3 points and factor 2 gives 3 steps of 6, 18 in both cases.
        // Scaled by the factor again, the second run would scroll 36.
        const float frames = SixtiethsPerTenth / fpsFactor;
        for (int i = 0; i < static_cast<int>(frames); ++i) {
            bubbles.updateParticlesWithOffset(Climb / frames, 0, 0);
        }
        const BubbleParticleSystem::Bubble& bubble = bubbles.getBubbles().front();
        EXPECT_NEAR(bubble.y, bubble.riseSpeed * SixtiethsPerTenth - Climb, 1e-3f);
    }
}

TEST_F(SpriteParticlesTest, NotesFadeWithDistanceTimesTheLayersOpacityFactor)
{
    eng::RefPtr<MusicNoteParticles> notes = MusicNoteParticles::create(2);
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->getNotes().size(), 2u);
    EXPECT_EQ(notes->getChildrenCount(), 2u);
    const auto& note = notes->getNotes()[0];
    EXPECT_NE(note.sprite->getSpriteFrame(), nullptr);
    // At 20 points out half the life is left, and 0.5 * 255 = 127.5 is cut to 127.
    note.sprite->setPosition({20, 0});
    notes->update(Frame);
    EXPECT_FLOAT_EQ(note.life, 0.5f);
    EXPECT_EQ(note.sprite->getOpacity(), 127);

    const std::uint8_t own = notes->getOpacity();
    // Here setOpacity stores 128 / 255 = 0.502 as a factor and leaves the node's own opacity as it
    // was. The note is put back at 20 afterwards, since an update can move it.
    notes->setOpacity(128);
    EXPECT_NEAR(notes->getOpacityFactor(), 0.502f, 1e-3);
    EXPECT_EQ(notes->getOpacity(), own);
    note.sprite->setPosition({20, 0});
    notes->update(Frame);
    EXPECT_EQ(note.sprite->getOpacity(), static_cast<int>(0.5f * 255 * (128 / 255.0f)));

    // A note past its distance starts again from the origin.
    note.sprite->setPosition({50, 0});
    notes->update(Frame);
    notes->update(Frame);
    EXPECT_EQ(note.life, 1);
    EXPECT_EQ(note.sprite->getPosition(), (eng::Vec2 {0, 0}));

    // A range of no width leaves one possible direction, and the notes already there have to take
    // it at once.
    notes->setRadiansRange({1.0f, 1.0f});
    EXPECT_NEAR(std::atan2(note.velocity.y, note.velocity.x), 1.0f, 1e-5);
}

TEST_F(SpriteParticlesTest, TrampolineNotesBurstOnceAndZsShrinkAndComeBack)
{
    eng::RefPtr<TrampolineMusicNoteParticles> burst = TrampolineMusicNoteParticles::create(4);
    ASSERT_TRUE(burst);
    for (const auto& note : burst->getNotes()) {
        EXPECT_EQ(note.sprite->getOpacity(), 0);
        EXPECT_GT(note.velocity.y, 0) << "the fan opens upwards";
    }
    burst->update(Frame);
    EXPECT_EQ(burst->getNotes()[0].sprite->getPosition().y, 0) << "still waiting";
    // Ten seconds at 60 frames a second, long enough for the notes to end. A burst that started
    // over would have notes with life left.
    for (int frame = 0; frame < 600; ++frame) {
        burst->update(Frame);
    }
    for (const auto& note : burst->getNotes()) {
        EXPECT_EQ(note.life, 0);
        EXPECT_EQ(note.sprite->getOpacity(), 0);
        EXPECT_GT(note.sprite->getPosition().length(), 200);
    }

    eng::RefPtr<SleepyZParticles> zs = SleepyZParticles::create(3);
    ASSERT_TRUE(zs);
    // Read before the update, as the scale after one frame is 0.985 of it.
    const float start = zs->getNotes()[0].sprite->getScale();
    zs->update(Frame);
    EXPECT_NEAR(zs->getNotes()[0].sprite->getScale(), start * 0.985f, 1e-5);
    bool restarted = false;
    // Life back at 1 marks the restart. The limit of 1000 frames makes a missing restart fail
    // instead of hang.
    for (int frame = 0; frame < 1000 && !restarted; ++frame) {
        zs->update(Frame);
        restarted = zs->getNotes()[0].life == 1;
    }
    EXPECT_TRUE(restarted);
}

} // namespace
} // namespace kz2
