/*
 * Checks the particle simulation without drawing: how many particles live, where they are, and how
 * a system is loaded from a description file. Tests build a system, step it with update() and
 * compare counts or positions with figures worked out from rate, life, speed and capacity. A small
 * subclass supplies the movement for custom mode. The loading tests write their own files in a
 * temporary folder and count reports, since a bad file must give a null system and one report.
 */
#include "Particles/ParticleSystem.h"

#include "Files/FileUtils.h"
#include "Files/PropertyList.h"
#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace eng {
namespace {

using test::ReportCapture;
using test::TemporaryFolder;

constexpr float Frame = 1.0f / 60.0f;

ParticleSystem* makeSystem(int total, float ratePerSecond, float lifeSeconds)
{
    auto* system = ParticleSystem::createWithTotalParticles(total);
    system->setEmissionRate(ratePerSecond);
    system->setLife(lifeSeconds);
    system->setStartSize(8);
    system->setEndSize(ParticleSystem::StartSizeEqualToEndSize);
    return system;
}

void run(ParticleSystem& system, float seconds)
{
    // Rounded to the nearest whole frame, since a division that lands just under a whole number
    // would lose a step to the cast. 0.6 seconds gives 36 steps.
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds / Frame)); ++frame) {
        system.update(Frame);
    }
}

TEST(ParticleSystem, CountsFollowRateLifeAndCapacity)
{
    struct Case {
        int total;
        float rate, life, seconds;
        int low, high;
    };
    // Rate times seconds gives 15 for the first row, and rate times life gives 30 for the second;
    // one either way allows for a birth or death at the edge.
    const Case cases[] = {
        {100, 60, 0.5f, 0.25f, 14, 16}, // still filling
        {100, 60, 0.5f, 2.0f, 29, 31}, // births and deaths balance
        {10, 60, 5.0f, 2.0f, 10, 10}, // capped by the capacity
        {100, 0, 0.5f, 2.0f, 0, 0}, // no rate, no particles
        {100, 600, 0.0f, 1.0f, 0, 0}, // a zero life dies at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.rate << " " << c.life << " " << c.seconds);
        RefPtr<ParticleSystem> system(makeSystem(c.total, c.rate, c.life));
        run(*system, c.seconds);
        EXPECT_GE(system->getParticleCount(), c.low);
        EXPECT_LE(system->getParticleCount(), c.high);
    }
}

TEST(ParticleSystem, LongFramesNeverOverfill)
{
    RefPtr<ParticleSystem> system(makeSystem(50, 1000, 60));
    // One step of ten seconds asks for 10000 births, yet 50 is the limit. The life of 60 seconds
    // keeps deaths out of the count.
    system->update(10.0f);
    EXPECT_EQ(system->getParticleCount(), 50);
    system->setTotalParticles(20);
    EXPECT_EQ(system->getParticleCount(), 20);
    system->update(Frame);
    EXPECT_EQ(system->getParticleCount(), 20);
}

TEST(ParticleSystem, StopsAfterItsDuration)
{
    RefPtr<ParticleSystem> system(makeSystem(100, 60, 0.5f));
    system->setDuration(0.5f);
    run(*system, 0.6f);
    EXPECT_FALSE(system->isActive());
    // At 0.6 seconds those born in the first tenth have died, which leaves about 24 of 30.
    EXPECT_GT(system->getParticleCount(), 20) << "particles outlive the emission";
    run(*system, 0.6f);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST(ParticleSystem, StopKeepsTheLiveParticlesAndResetClearsThem)
{
    RefPtr<ParticleSystem> system(makeSystem(100, 60, 1));
    run(*system, 0.5f);
    int live = system->getParticleCount();
    system->stopSystem();
    system->update(Frame);
    // At half a second none has reached the life of one second, so an equal count means no births
    // and no deaths.
    EXPECT_EQ(system->getParticleCount(), live);
    run(*system, 1.0f);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_FALSE(system->isActive());

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    system->update(Frame);
    EXPECT_EQ(system->getParticleCount(), 1);
}

// Moves every particle up one point a step, and counts the steps.
class RisingSystem : public ParticleSystem {
public:
    int steps = 0;

protected:
    void updateParticles(float) override
    {
        ++steps;
        // Live particles occupy the first _particleCount slots. The step ignores the frame time,
        // so a particle's height counts its steps.
        for (int i = 0; i < _particleCount; ++i) {
            _particleData.posy[i] += 1;
        }
    }
};

TEST(ParticleSystem, CustomModeLetsTheSubclassMoveParticles)
{
    RefPtr<RisingSystem> system(new RisingSystem);
    system->release();
    ASSERT_TRUE(system->initWithTotalParticles(10));
    system->setEmissionRate(60);
    system->setLife(10);
    system->setGravity({0, -1000});
    system->setSpeed(500);

    system->update(Frame);
    EXPECT_EQ(system->steps, 0) << "gravity mode moves particles itself";
    // Gravity pulls y below 0 in the very update that made the particle, so birth comes before
    // movement.
    EXPECT_LT(system->drawnPosition(0).y, 0);

    system->resetSystem();
    system->setEmitterMode(ParticleSystem::Mode::Custom);
    run(*system, 3 * Frame);
    EXPECT_EQ(system->steps, 3);
    ASSERT_EQ(system->getParticleCount(), 3);
    // The first particle took part in all three steps, hence 3. Gravity and speed are still set,
    // and x at 0 shows that custom mode ignores them.
    EXPECT_FLOAT_EQ(system->drawnPosition(0).y, 3);
    EXPECT_FLOAT_EQ(system->drawnPosition(0).x, 0);
}

TEST(ParticleSystem, GravityAndRadiusModesMove)
{
    RefPtr<ParticleSystem> flying(makeSystem(1, 60, 10));
    flying->setAngle(90);
    flying->setSpeed(100);
    // Six births fall due but the capacity is one. That particle travels for the whole tenth of a
    // second: 100 * 0.1 is 10.
    flying->update(0.1f);
    EXPECT_NEAR(flying->drawnPosition(0).x, 0, 1e-4);
    EXPECT_NEAR(flying->drawnPosition(0).y, 10, 1e-4);

    RefPtr<ParticleSystem> circling(makeSystem(1, 60, 10));
    circling->setEmitterMode(ParticleSystem::Mode::Radius);
    circling->setStartRadius(50);
    circling->setEndRadius(ParticleSystem::StartRadiusEqualToEndRadius);
    circling->setRotatePerSecond(90);
    run(*circling, 0.5f);
    Vec2 p = circling->drawnPosition(0);
    EXPECT_NEAR(p.length(), 50, 1e-3);
    EXPECT_GT(std::abs(p.y), 1) << "it has turned";
}

TEST(ParticleSystem, PositionTypesDecideWhatParticlesFollow)
{
    RefPtr<Node> parent(Node::create());
    // The scale makes parent and world distances differ, so a mix-up of the two spaces shows: 30
    // in the parent is 15 in the world.
    parent->setScale(0.5f);
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Relative,
             ParticleSystem::PositionType::Grouped}) {
        auto* system = makeSystem(1, 60, 10);
        system->setPositionType(type);
        parent->addChild(system);
        system->update(Frame);
        // Both moves come after the birth and no update follows, so drawnPosition() itself has to
        // account for them.
        system->setPosition(30, 0);
        parent->setPosition(100, 0);
        Vec2 inParent = system->getNodeToParentTransform().apply(system->drawnPosition(0));
        Vec2 inWorld = system->convertToWorldSpace(system->drawnPosition(0));
        switch (type) {
        case ParticleSystem::PositionType::Free:
            EXPECT_NEAR(inWorld.x, 0, 1e-4) << "stays where it was born in the world";
            break;
        case ParticleSystem::PositionType::Relative:
            EXPECT_NEAR(inParent.x, 0, 1e-4) << "stays where it was born in the parent";
            break;
        case ParticleSystem::PositionType::Grouped:
            EXPECT_NEAR(inParent.x, 30, 1e-4) << "moves with the emitter";
            break;
        }
        // Back to the origin, so that the next type's particle is born at 0 in the world.
        parent->setPosition(0, 0);
        parent->removeAllChildren();
    }
}

TEST(ParticleSystem, LoadsADescriptionFile)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "particles");
    std::ofstream(folder / "particles/smoke.png") << "stand-in";
    ValueMap description {
        {"maxParticles", Value(40)},
        {"duration", Value(-1.0)},
        {"emitterType", Value(2)},
        {"particleLifespan", Value(0.8)},
        {"particleLifespanVariance", Value(0.2)},
        {"gravityx", Value(0.0)},
        {"gravityy", Value(-120.0)},
        {"startColorRed", Value(1.0)},
        {"startColorAlpha", Value(0.5)},
        {"finishParticleSize", Value(-1)},
        {"sourcePositionVariancex", Value(12)},
        {"yCoordFlipped", Value(-1)},
        {"textureFileName", Value("smoke.png")},
    };
    const auto path = folder / "particles/dust.plist";
    ASSERT_TRUE(FileUtils::getInstance().writeValueMapToFile(description, path));

    ReportCapture capture;
    RefPtr<ParticleSystem> system(ParticleSystem::create(path));
    ASSERT_TRUE(system);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::Custom);
    EXPECT_EQ(system->getTextureFileName(), folder / "particles/smoke.png");
    // No rate given: the capacity over the lifespan, 50 a second.
    run(*system, 0.5f);
    // 40 / 0.8 is 50, and half a second makes 25. The shortest life is 0.8 - 0.2 = 0.6, so none
    // has died yet.
    EXPECT_NEAR(system->getParticleCount(), 25, 1);
}

TEST(ParticleSystem, BadFilesGiveNoSystemAndOneReport)
{
    TemporaryFolder folder;
    // Ends in the middle of an element, so the parser meets broken XML; the huge one is well
    // formed but asks for two billion particles, and the missing one is never written.
    std::ofstream(folder / "cut.plist") << "<plist><dict><key>maxParticles</key><integer>4";
    FileUtils::getInstance().writeValueMapToFile(
        {{"maxParticles", Value(2000000000)}}, folder / "huge.plist");
    for (const auto& name : {folder / "missing.plist", folder / "cut.plist", folder / "huge.plist"}) {
        ReportCapture capture;
        EXPECT_EQ(ParticleSystem::create(name), nullptr) << name;
        EXPECT_EQ(capture.reports.size(), 1U) << name;
    }
}

} // namespace
} // namespace eng
