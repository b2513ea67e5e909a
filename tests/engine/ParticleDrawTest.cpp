/*
 * Checks how particles and motion streaks turn into quads, strips and pixels. The first two tests
 * need no drawing: they step a system or streak by hand and read its quads or point count. The
 * drawing tests step a node with update(), render its root once, then check the number of draw
 * calls and sample pixels where the geometry should and should not be.
 */
#include "RenderTestSupport.h"

#include "Particles/MotionStreak.h"
#include "Particles/ParticleSystemQuad.h"
#include "Render/Texture2D.h"

#include <cmath>

namespace eng::test {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// One particle that stays put: what the quad of a particle looks like.
ParticleSystemQuad* stillParticle(Vec2 at, float size, float rotation, Color4F colour)
{
    auto* system = ParticleSystemQuad::createWithTotalParticles(1);
    // At 60 a second, one update of a sixtieth gives birth to one particle. The equal start and
    // end values below and the life of 10 seconds keep its look constant.
    system->setEmissionRate(60);
    system->setLife(10);
    system->setSourcePosition(at);
    system->setStartSize(size);
    system->setEndSize(ParticleSystem::StartSizeEqualToEndSize);
    system->setStartSpin(rotation);
    system->setEndSpin(rotation);
    system->setStartColor(colour);
    system->setEndColor(colour);
    system->update(Frame);
    return system;
}

TEST(ParticleQuads, CornersUvsAndColoursOfAParticle)
{
    RefPtr<ParticleSystemQuad> system(stillParticle({100, 200}, 10, 0, {1, 0.5f, 0, 0.5f}));
    const Quad& quad = system->getQuads()[0];
    const QuadVertex* corners[] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
    // Half of size 10 lies on each side of 100, 200. The columns are x, y, u and v, with v 0 at
    // the top edge.
    const float expected[4][4] = {{95, 205, 0, 0}, {95, 195, 0, 1}, {105, 205, 1, 0}, {105, 195, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(corners[i]->x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(corners[i]->y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(corners[i]->u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(corners[i]->v, expected[i][3]) << i;
    }
    // Premultiplied: the colour is scaled by its alpha.
    EXPECT_EQ(quad.tl.color, (Color4B {127, 63, 0, 127}));

    // A quarter turn clockwise brings the top-left corner to the top-right.
    RefPtr<ParticleSystemQuad> turned(stillParticle({100, 200}, 10, 90, {1, 1, 1, 1}));
    EXPECT_NEAR(turned->getQuads()[0].tl.x, 105, 1e-4);
    EXPECT_NEAR(turned->getQuads()[0].tl.y, 205, 1e-4);
    EXPECT_NEAR(turned->getQuads()[0].br.x, 95, 1e-4);
}

TEST(MotionStreakPoints, KeepsSegmentsApartAndFadesThem)
{
    RefPtr<MotionStreak> streak(
        MotionStreak::create(0.5f, 4, 10, Color3B::White, static_cast<Texture2D*>(nullptr)));
    ASSERT_TRUE(streak);
    EXPECT_EQ(streak->getMaxPoints(), 32);
    for (int step = 0; step < 10; ++step) {
        streak->setPosition(static_cast<float>(step) * 2, 0);
        streak->update(Frame);
    }
    // Points 2 apart are below the minimum segment of 4: every other position is kept.
    EXPECT_EQ(streak->getPointCount(), 5);
    for (int step = 0; step < 40; ++step) {
        streak->update(Frame);
    }
    EXPECT_EQ(streak->getPointCount(), 1) << "the old points fade; only the resting place stays";

    EXPECT_EQ(MotionStreak::create(0, 4, 10, Color3B::White, static_cast<Texture2D*>(nullptr)), nullptr);
}

class ParticleDrawTest : public RenderTest { };

TEST_F(ParticleDrawTest, ParticlesOfOneSystemAreOneDrawCall)
{
    auto pixels = solid(8, 8, {255, 255, 255, 255});
    RefPtr<Texture2D> texture(Texture2D::createWithPixels(pixels.data(), 8, 8, false));
    RefPtr<Node> root(Node::create());
    auto* system = ParticleSystemQuad::createWithTotalParticles(200);
    system->setTexture(texture);
    system->setEmissionRate(2000);
    system->setLife(10);
    system->setSourcePosition({64, 64});
    system->setPosVar({40, 40});
    system->setStartSize(6);
    system->setEndSize(ParticleSystem::StartSizeEqualToEndSize);
    system->setStartColor({1, 0.5f, 0.1f, 1});
    system->setEndColor({1, 0.5f, 0.1f, 1});
    root->addChild(system);
    // 0.2 seconds at 2000 a second asks for 400 births; the capacity stops them at 200.
    system->update(0.2f);
    system->setPosition(0, 0);
    ASSERT_EQ(system->getParticleCount(), 200);

    Pixels shot = render(root);
    shot.save("particles-one-draw");
    EXPECT_EQ(renderer().drawCallCount(), 1U);
    int lit = 0;
    for (int i = 0; i < system->getParticleCount(); ++i) {
        Vec2 p = system->drawnPosition(static_cast<std::size_t>(i));
        // Samples the pixel at each particle's centre. Overlaps do no harm, as the particles share
        // one opaque colour: 0.5 * 255 and 0.1 * 255 give the 127 and 25.
        lit += near(shot.at(static_cast<int>(p.x), static_cast<int>(p.y)), {255, 127, 25, 255}, 4) ? 1 : 0;
    }
    EXPECT_EQ(lit, 200);
    EXPECT_TRUE(near(shot.at(2, 2), {0, 0, 0, 255})) << "nothing outside the spread";
}

TEST_F(ParticleDrawTest, AStreakIsDrawnAlongItsPath)
{
    RefPtr<Node> root(Node::create());
    auto* streak = MotionStreak::create(1.0f, 2, 12, {40, 200, 160}, static_cast<Texture2D*>(nullptr));
    root->addChild(streak);
    for (int step = 0; step <= 30; ++step) {
        // A quarter circle from the left edge up to the top.
        float angle = static_cast<float>(step) / 30 * 1.5707963f;
        // The path runs from 20, 20 to 100, 100 around the centre 100, 20 with radius 80; that
        // centre is the pixel expected to stay black below.
        streak->setPosition(20 + 80 * (1 - std::cos(angle)), 20 + 80 * std::sin(angle));
        streak->update(Frame);
    }
    Pixels shot = render(root);
    shot.save("motion-streak");
    EXPECT_EQ(renderer().drawCallCount(), 1U);
    // The newest points are near opaque, the oldest have faded the most.
    Color4B newest = shot.at(87, 99);
    // Near the start of the path. About half of the one-second fade has passed by then, so it is
    // dimmer but still visible.
    Color4B oldest = shot.at(21, 32);
    EXPECT_GT(newest.g, 150);
    EXPECT_GT(oldest.g, 60);
    EXPECT_LT(oldest.g, newest.g);
    EXPECT_TRUE(near(shot.at(100, 20), {0, 0, 0, 255})) << "nothing off the path";
}

// Draws a second copy of its strip shifted sideways, as a ribbon across a screen edge needs.
class ShiftedCopyStreak : public MotionStreak {
public:
    static constexpr float Shift = 50;

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override
    {
        // The callback may run after draw() has returned, so it owns a copy of the transform; the
        // renderer is held by reference.
        renderer.addCustomCommand(
            {getGlobalZOrder(), [this, &renderer, world = stripTransform(worldTransform)] {
                 drawStrip(renderer, world);
                 shift(Shift);
                 drawStrip(renderer, world);
                 // The vertices are the streak's own state, so they must be moved back, or the
                 // shift would still be in them at their next use.
                 shift(-Shift);
             }});
    }

private:
    void shift(float dx)
    {
        for (int i = 0; i < _nuPoints * 2; ++i) {
            _vertices[static_cast<std::size_t>(i)].x += dx;
        }
    }
};

TEST_F(ParticleDrawTest, ASubclassCanDrawTheStripTwice)
{
    RefPtr<Node> root(Node::create());
    RefPtr<ShiftedCopyStreak> streak(new ShiftedCopyStreak);
    // The new object already counts one reference and RefPtr adds its own; dropping the first
    // leaves the RefPtr as the owner.
    streak->release();
    ASSERT_TRUE(streak->initWithFade(1.0f, 2, 8, {230, 70, 120}, nullptr));
    root->addChild(streak);
    for (int step = 0; step <= 20; ++step) {
        streak->setPosition(20, 20 + 4 * static_cast<float>(step));
        streak->update(Frame);
    }
    Pixels shot = render(root);
    shot.save("motion-streak-shifted-copy");
    EXPECT_EQ(renderer().drawCallCount(), 2U);
    EXPECT_GT(shot.at(20, 90).r, 150);
    EXPECT_GT(shot.at(20 + static_cast<int>(ShiftedCopyStreak::Shift), 90).r, 150);
    // The strip of width 8 covers x 16 to 24 and the copy 66 to 74, so 45 is clear of both.
    EXPECT_TRUE(near(shot.at(45, 90), {0, 0, 0, 255})) << "nothing between the copies";
    EXPECT_FLOAT_EQ(streak->getPosition().x, 20);
}

} // namespace
} // namespace eng::test
