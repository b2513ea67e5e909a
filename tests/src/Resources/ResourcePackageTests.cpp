/*
 * Exercises how a resource package gathers loads and lets them go again, against small files
 * written into the test's own resource tree. Adding a resource starts its load or, when the name
 * is already cached, records it straight away. Worker loads end up in the package only when
 * isPackageLoaded is polled, and sheets, textures and scenes also need the main thread's queue to
 * run before they are registered. Most tests therefore add, poll until loaded, look into the
 * shared caches, and unload. Those caches outlive a package, so what one test leaves behind would
 * be visible to the next.
 */
#include "ResourceTestSupport.h"

#include "Core/Entity.h"
#include "Core/EntityCache.h"
#include "Core/NotificationCenter.h"
#include "Render/SpriteFrame.h"
#include "Resources/ResourceHooks.h"

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace kz2 {
namespace {

using test::ResourceTest;

// One node whose opacity runs from 200 at frame 0 down to 0 at frame 10. The last test writes this
// same text under six scene names, so the file name and not the node's name tells those scenes
// apart.
const char* const PuffScene = R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "id": "puff", "name": "puff"},
  "timeline": {"duration": 10, "tracks": [{"node": "puff", "property": "opacity",
    "keys": [{"frame": 0, "value": 200}, {"frame": 10, "value": 0}]}]}})";

// A short, silent 8-bit mono sound.
std::string silentWave()
{
    // At one byte a sample and one channel, this is both the number of samples and the byte size
    // of the data.
    constexpr std::uint32_t Samples = 64;
    constexpr std::uint32_t Rate = 22050;
    std::string wave = "RIFF";
    // RIFF numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // 100 becomes 64 00 00 00 in hex.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wave.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto put16 = [&](std::uint16_t v) {
        wave.push_back(static_cast<char>(v & 0xff));
        wave.push_back(static_cast<char>(v >> 8));
    };
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, and 64 samples bring it to 100.
    put32(36 + Samples);
    wave += "WAVEfmt ";
    put32(16);
    // Format 1 is plain PCM; the 1 after it is the channel count.
    put16(1);
    put16(1);
    put32(Rate);
    // Bytes per second: the same as the sample rate, since a frame is one channel of one byte. The
    // block size of 1 and the 8 bits per sample below must agree with it.
    put32(Rate);
    put16(1);
    put16(8);
    wave += "data";
    put32(Samples);
    // Unsigned 8-bit samples rest at 0x80; zeros would be full negative deflection, not silence.
    wave.append(Samples, static_cast<char>(0x80));
    return wave;
}

// Gives each test the same starting files: a two-frame sheet "hero", a loose texture, the scene
// "puff" and a sound.
class ResourcePackageTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        writeSheet("hero", "hero/a.png", "hero/b.png");
        writeImage("res/back.png");
        write("skeno/puff.scene", PuffScene);
        write("audio/tick.wav", silentWave());
    }
    void TearDown() override
    {
        // A scene file and its ready-made instances are held separately under one name, so both
        // are dropped here, even if a test stopped before its own unload.
        SceneFileCache::getInstance().remove("puff");
        SceneFileCache::getInstance().removeCached("puff");
        ResourceTest::TearDown();
    }

    // Reduces a package to the kinds it has recorded, in recorded order, so that one comparison
    // checks both content and order.
    static std::vector<ResourceKind> kinds(const ResourcePackage& package)
    {
        std::vector<ResourceKind> out;
        for (const auto& resource : package.getResources()) {
            out.push_back(resource.kind);
        }
        return out;
    }
};

TEST_F(ResourcePackageTest, LoadsOnWorkersRegistersOnTheMainThreadAndUnloadsWhatItRecorded)
{
    ResourcePackage package("hero");
    package.addSpriteSheet("hero");
    package.addTexture("back.png");
    package.addSceneFile("puff");
    package.addCachedSceneFile("puff", 2);
    package.addAudio("audio/tick.wav", false);
    EXPECT_EQ(kinds(package), std::vector {ResourceKind::Audio}) << "sounds are recorded inside the call";
    EXPECT_FALSE(package.isPackageLoaded()) << "nothing registers before the main thread runs its queue";

    ASSERT_TRUE(pollUntilLoaded(package));
    EXPECT_EQ(package.getResources().size(), 5u);
    auto* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_NE(frames->findSpriteFrame("hero/a.png"), nullptr);
    // The frame must point at the very texture cached under the image's key, not at a second copy
    // of it.
    EXPECT_EQ(frames->findSpriteFrame("hero/a.png")->getTexture(),
        eng::TextureCache::getInstance()->getTextureForKey("res/hero.png"));
    EXPECT_NE(eng::TextureCache::getInstance()->getTextureForKey("res/back.png"), nullptr);
    EXPECT_TRUE(SceneFileCache::getInstance().containsSceneFile("puff"));
    EXPECT_EQ(SceneFileCache::getInstance().freeCount("puff"), 2u);

    package.unload();
    EXPECT_EQ(frames->findSpriteFrame("hero/a.png"), nullptr);
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey("res/hero.png"), nullptr);
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey("res/back.png"), nullptr);
    EXPECT_FALSE(SceneFileCache::getInstance().containsSceneFile("puff"));
    EXPECT_FALSE(SceneFileCache::getInstance().containsCachedSceneFile("puff"));
    package.unload(); // twice is harmless
}

// The first package stays loaded while the second asks for the same four names in another order.
// The second is complete without waiting, and its list follows its own calls.
TEST_F(ResourcePackageTest, WhatIsCachedAlreadyIsRecordedAtOnceInTheOrderAdded)
{
    ResourcePackage first;
    first.addSpriteSheet("hero");
    first.addSceneFile("puff");
    first.addCachedSceneFile("puff", 1);
    first.addTexture("back.png");
    ASSERT_TRUE(pollUntilLoaded(first));

    ResourcePackage second;
    second.addTexture("back.png");
    second.addCachedSceneFile("puff", 3);
    second.addSceneFile("puff");
    second.addSpriteSheet("hero");
    EXPECT_TRUE(second.isPackageLoaded());
    EXPECT_EQ(kinds(second),
        (std::vector {ResourceKind::Texture, ResourceKind::CachedSceneFile, ResourceKind::SceneFile,
            ResourceKind::SpriteSheet}));
    // The second package asked for 3 instances, yet the count stays at the 1 made for the first.
    EXPECT_EQ(SceneFileCache::getInstance().freeCount("puff"), 1u) << "no more instances for a held name";
    first.unload();
}

// Only the image of "bare" is written, with no plist beside it. The one recorded resource comes
// from that image.
TEST_F(ResourcePackageTest, AMissingSheetIsReportedOnceAndItsImageStillLoads)
{
    writeImage("res/bare.png");
    expectReports = true;
    ResourcePackage package;
    package.addSpriteSheet("bare");
    ASSERT_TRUE(pollUntilLoaded(package));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("res/bare.plist"), std::string::npos) << reports[0];
    ASSERT_EQ(package.getResources().size(), 1u);
    EXPECT_NE(eng::TextureCache::getInstance()->getTextureForKey("res/bare.png"), nullptr);
    package.unload();
}

// The slow loader is added first but spins until released, so the quick one has to finish ahead of
// it.
TEST_F(ResourcePackageTest, LoadsAreCollectedAsTheyFinishAndAWorkersExceptionReachesThePoller)
{
    std::atomic<bool> release {false};
    ResourcePackage package;
    package.addUnmangedResource([&] {
        while (!release) {
            std::this_thread::yield();
        }
        return ResourcePackage::Resource {ResourceKind::Unmanaged, "slow", {}};
    });
    package.addUnmangedResource([] {
        return ResourcePackage::Resource {ResourceKind::Unmanaged, "quick", {}};
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Nothing but isPackageLoaded is called here, so it is the poll that moves the finished load
    // into the list while the package as a whole is still unfinished. The deadline keeps a lost
    // load from hanging the run.
    while (package.getResources().empty() && std::chrono::steady_clock::now() < deadline) {
        EXPECT_FALSE(package.isPackageLoaded());
    }
    release = true;
    ASSERT_TRUE(pollUntilLoaded(package));
    ASSERT_EQ(package.getResources().size(), 2u);
    // Completion order, not the order added: "quick" was added second and comes first.
    EXPECT_EQ(package.getResources()[0].name, "quick");
    EXPECT_EQ(package.getResources()[1].name, "slow");

    ResourcePackage failing;
    failing.addUnmangedResource(
        []() -> ResourcePackage::Resource { throw std::runtime_error("loader failed"); });
    // The exception is thrown on a worker and has to surface from the poll on this thread; a
    // package that simply reported itself loaded would end the loop and fail the check.
    EXPECT_THROW(
        {
            while (!failing.isPackageLoaded()) {
                std::this_thread::yield();
            }
        },
        std::runtime_error);
}

// Of three entries, only the sheet "res/a.plist" goes, although its image keys "one" and "two"
// differ. The texture of the same name stays because its kind differs, and "res/b.plist" because
// its name does.
TEST_F(ResourcePackageTest, DifferenceComparesKindAndNameButNotTheImageKey)
{
    ResourcePackage mine;
    mine.addUnmangedResource([] {
        return ResourcePackage::Resource {ResourceKind::SpriteSheet, "res/a.plist", "one"};
    });
    mine.addUnmangedResource([] {
        return ResourcePackage::Resource {ResourceKind::Texture, "res/a.plist", {}};
    });
    mine.addUnmangedResource([] {
        return ResourcePackage::Resource {ResourceKind::SpriteSheet, "res/b.plist", {}};
    });
    ResourcePackage theirs;
    theirs.addUnmangedResource([] {
        return ResourcePackage::Resource {ResourceKind::SpriteSheet, "res/a.plist", "two"};
    });
    // Both packages are polled to the end first, because difference works on recorded resources.
    ASSERT_TRUE(pollUntilLoaded(mine));
    ASSERT_TRUE(pollUntilLoaded(theirs));
    mine.difference(theirs);
    ASSERT_EQ(mine.getResources().size(), 2u);
    for (const auto& left : mine.getResources()) {
        EXPECT_FALSE(left.kind == ResourceKind::SpriteSheet && left.name == "res/a.plist");
    }
}

// Keeps the id and entity of messages that carry an entity, in order of arrival, and ignores the
// rest.
class Listener : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (const auto* withEntity = message.as<MsgWithEntity>()) {
            heard.push_back({message.id, withEntity->entity});
        }
    }
    std::vector<std::pair<std::int32_t, EntityId>> heard;
};

TEST_F(ResourcePackageTest, QueuedEntitiesAreMadeAtCompletionAndUnknownNamesLeaveNoEntry)
{
    NotificationCenter center;
    Listener listener;
    center.registerHandler(&listener);
    setGlobalNotificationCenter(&center);
    // Stands in for the game's entity factory: "lamp" yields a real entity, and other names yield
    // the invalid id.
    ResourceHooks::setEntityCreator(
        [](std::string_view name) { return name == "lamp" ? Entity::create() : EntityId::invalid(); });

    ResourcePackage package;
    package.addEntity("lamp");
    package.addEntity("nobody");
    // A single poll is enough, with no waiting for workers.
    ASSERT_TRUE(package.isPackageLoaded());
    ASSERT_EQ(package.getResources().size(), 1u);
    EXPECT_EQ(package.getResources()[0].kind, ResourceKind::Entity);
    const EntityId lamp = EntityCache::getInstance().getEntity("lamp");
    EXPECT_TRUE(Entity::isValid(lamp));
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0], std::make_pair(std::int32_t {Msg_Add_Entity_To_Scene}, lamp));

    package.unload();
    EXPECT_FALSE(EntityCache::getInstance().containsEntity("lamp"));
    ASSERT_EQ(listener.heard.size(), 2u);
    // Unloading announces the removal with the same id that was announced as added.
    EXPECT_EQ(listener.heard[1], std::make_pair(std::int32_t {Msg_Remove_Entity_From_Scene}, lamp));

    // The creator, the center and the entities are global state. The center is a local of this
    // test, so the global pointer must be cleared before it goes out of scope.
    ResourceHooks::setEntityCreator({});
    setGlobalNotificationCenter(nullptr);
    Entity::clear();
}

// A stepped clock's frame begins only once every load has ended, however slow the machine: a frame
// that began while a loader still worked would see it end at a moment of the wall clock's choosing.
TEST_F(ResourcePackageTest, FinishingTheLoadsWaitsForSlowLoadersAndTheirMainThreadShare)
{
    constexpr auto SlowLoad = std::chrono::milliseconds(300);
    constexpr auto Patience = std::chrono::seconds(20);
    ResourcePackage package("hero");
    package.addSpriteSheet("hero");
    package.addSceneFile("puff");
    package.addUnmangedResource([&] {
        std::this_thread::sleep_for(SlowLoad);
        return ResourcePackage::Resource {ResourceKind::Unmanaged, "slow", {}};
    });
    // The call is static and names no package: it waits for the loads in progress, including the
    // 300 ms sleeper, well within its 20 seconds.
    ASSERT_TRUE(ResourcePackage::finishLoads(Patience));
    EXPECT_TRUE(package.isPackageLoaded()) << "the next frame's poll finds every load ended";
    EXPECT_EQ(package.getResources().size(), 3u);
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->findSpriteFrame("hero/b.png"), nullptr);

    std::atomic<bool> release {false};
    ResourcePackage stuck;
    stuck.addUnmangedResource([&] {
        while (!release) {
            std::this_thread::yield();
        }
        return ResourcePackage::Resource {ResourceKind::Unmanaged, "stuck", {}};
    });
    // This loader cannot end before release is set, so the 50 ms run out and the call answers
    // false; once released, the same call succeeds.
    EXPECT_FALSE(ResourcePackage::finishLoads(std::chrono::milliseconds(50)))
        << "a loader that outlasts the patience is told of, not stepped past";
    EXPECT_FALSE(stuck.isPackageLoaded());
    release = true;
    EXPECT_TRUE(ResourcePackage::finishLoads(Patience));
    EXPECT_TRUE(stuck.isPackageLoaded());
    package.unload();
}

// 4 cores give 6 workers. A count of 0 or below is taken as none, so -1 gives 2 and not 1.
TEST(ResourcePoolTest, HasTwoWorkersMoreThanTheCoresThePlatformReports)
{
    EXPECT_EQ(poolWorkersForCores(4), 6u);
    EXPECT_EQ(poolWorkersForCores(0), 2u);
    EXPECT_EQ(poolWorkersForCores(-1), 2u);
}

// Run under ThreadSanitizer: several packages of sheets, scenes and sounds loading at once while the
// main thread polls them all, then unloading.
TEST_F(ResourcePackageTest, SeveralPackagesLoadTogetherWhileTheMainThreadPolls)
{
    // Each package has its own sheet and scene names, while all six share one sound file, with the
    // flag alternating between them.
    constexpr int Packages = 6;
    std::vector<std::unique_ptr<ResourcePackage>> packages;
    for (int i = 0; i < Packages; ++i) {
        const std::string name = "sheet" + std::to_string(i);
        writeSheet(name, name + "/a.png", name + "/b.png");
        write("skeno/scene" + std::to_string(i) + ".scene", PuffScene);
        auto package = std::make_unique<ResourcePackage>(name);
        package->addSpriteSheet(name);
        package->addSceneFile("scene" + std::to_string(i));
        package->addCachedSceneFile("scene" + std::to_string(i), 2);
        package->addAudio("audio/tick.wav", i % 2 == 0);
        packages.push_back(std::move(package));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto allLoaded = [&] {
        bool loaded = true;
        for (auto& package : packages) {
            // The poll stands on the left of && on purpose: with the operands swapped, one
            // unfinished package would keep those after it from being polled in that round.
            loaded = package->isPackageLoaded() && loaded;
        }
        return loaded;
    };
    while (!allLoaded() && std::chrono::steady_clock::now() < deadline) {
        // Finished loads wait in this queue to be registered on the main thread; without running
        // it here the loop would last until the deadline.
        eng::Director::getInstance()->getScheduler()->runQueuedFunctions();
        std::this_thread::yield();
    }
    for (int i = 0; i < Packages; ++i) {
        EXPECT_EQ(packages[i]->getResources().size(), 4u);
        EXPECT_NE(
            eng::SpriteFrameCache::getInstance()->findSpriteFrame("sheet" + std::to_string(i) + "/b.png"),
            nullptr);
        EXPECT_EQ(SceneFileCache::getInstance().freeCount("scene" + std::to_string(i)), 2u);
        // Unloading goes one package at a time, so the checks of the next round also show that the
        // later packages kept their frames and instances.
        packages[i]->unload();
        EXPECT_FALSE(SceneFileCache::getInstance().containsSceneFile("scene" + std::to_string(i)));
    }
}

} // namespace
} // namespace kz2
