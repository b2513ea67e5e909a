/*
 * Runs a particle system in its custom mode from a description written to disk, then places single
 * particles by index and checks what one update, a scroll and a recycling pass do to them. The
 * first update has to come before any placing, since it is what brings the particles to life. A
 * small driver object that forwards scrolling is tried with and without a system.
 */
#include "EngineExt/ParticleSystemQuadCustom.h"

#include "Base/Report.h"
#include "support/OwnDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kz2 {
namespace {

constexpr float Frame = 1.0f / 60;

// A description of ten long-lived particles born at the emitter, falling under gravity.
std::string writeDescription()
{
    auto path = test::ownDataFolder() / "particles-custom.plist";
    std::ofstream out(path);
    // At 6000 a second one frame asks for 100 particles, so the limit of 10 is filled by the first
    // update. A life of 5 seconds outlasts the few frames of the test, so a life of 0 can only
    // come from recycling.
    out << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>10</integer>
<key>emissionRate</key><real>6000</real>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>5</real>
<key>emitterType</key><integer>0</integer>
<key>startParticleSize</key><real>4</real>
<key>finishParticleSize</key><real>4</real>
<key>startColorAlpha</key><real>1</real>
<key>finishColorAlpha</key><real>1</real>
<key>gravityx</key><real>0</real>
<key>gravityy</key><real>-30</real>
</dict></plist>
)";
    return path.string();
}

class ParticleCustom : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previous = eng::setReportSink([](std::string_view text) { ADD_FAILURE() << "report: " << text; });
    }
    void TearDown() override
    {
        // Pooled objects are released while reports still count as failures.
        eng::AutoreleasePool::instance().drain();
        eng::setReportSink(_previous);
    }

private:
    eng::ReportSink _previous;
};

TEST_F(ParticleCustom, CustomModePushesFromGravityScrollsAndRecyclesOffScreen)
{
    eng::RefPtr<ParticleSystemQuadCustom> system = ParticleSystemQuadCustom::createCustom(writeDescription());
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getEmitterMode(), eng::ParticleSystem::Mode::Custom);
    system->update(Frame);
    ASSERT_EQ(system->getParticleCount(), 10);

    // At unit distance a particle gets gravity alone; the push is set, not accumulated.
    system->placeParticle(0, {1, 0});
    system->placeParticle(1, {50, 50});
    system->update(Frame);
    EXPECT_FLOAT_EQ(system->particleX(0), 1);
    // The fall is 2 * 30 / 60 = 1. The earlier update adds nothing to it, because the push is not
    // carried over.
    EXPECT_NEAR(system->particleY(0), -2 * 30 * Frame, 1e-4);

    system->moveWithOffset(5);
    // 50 + 5 = 55, with room for the fall of up to 1 from the update before.
    EXPECT_NEAR(system->particleY(1), 55, 1e-3 + 2 * 30 * Frame);

    system->setOpacity(128);
    EXPECT_EQ(system->getOpacity(), 128);

    system->placeParticle(2, {-11, 20});
    system->placeParticle(3, {20, -11});
    system->placeParticle(4, {-10, -10});
    system->placeParticle(5, {5000, 5000});
    // Below -10 on either axis a particle is given life 0; exactly -10 stays, and so does one far
    // out on the positive side.
    system->recycleOutOfBoundsParticles({});
    EXPECT_EQ(system->particleLife(2), 0);
    EXPECT_EQ(system->particleLife(3), 0);
    EXPECT_GT(system->particleLife(4), 0);
    EXPECT_GT(system->particleLife(5), 0);

    ParticleQuadCustomSystem idle;
    idle.moveWithOffset(3); // nothing to drive
    ParticleQuadCustomSystem driver;
    driver.setParticleSystem(system);
    driver.moveWithOffset(0);
}

TEST_F(ParticleCustom, AMissingDescriptionGivesNull)
{
    std::vector<std::string> reports;
    // The fixture's sink would fail the test on the report expected here, so this one collects
    // instead. TearDown puts back the sink saved in SetUp.
    eng::setReportSink([&](std::string_view text) { reports.emplace_back(text); });
    EXPECT_EQ(ParticleSystemQuadCustom::create("no/such/particles.plist"), nullptr);
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace
} // namespace kz2
