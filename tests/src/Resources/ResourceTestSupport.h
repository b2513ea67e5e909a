/*
 * Gives each resource test its own temporary folder on the file search path, plus helpers that
 * fill it with images, sprite sheets, scenes and shaders. The engine's caches and search paths are
 * singletons that outlive a test, so setup adds to them and teardown takes the additions out
 * again. A derived fixture calls the base SetUp before it writes files and the base TearDown after
 * its own cleanup. Reports from the engine pass through a sink that records them and fails the
 * test unless it has announced them.
 */
#pragma once

#include "Base/Ref.h"
#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Render/SpriteFrameCache.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/ResourcePackage.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Timeline/TimelineCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace kz2::test {

// A white 16 x 8 image.
inline const std::vector<std::uint8_t> SheetImage = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00,
    0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x08, 0x08, 0x06,
    0x00, 0x00, 0x00, 0xf0, 0x76, 0x7f, 0x97, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c,
    0x63, 0xf8, 0x4f, 0x21, 0x60, 0x18, 0x35, 0x60, 0x38, 0x18, 0x00, 0x00, 0x18, 0x62, 0xfe, 0x10, 0x60,
    0xfa, 0x71, 0x79, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Builds one plist entry for an unrotated, untrimmed 8 x 8 frame whose top edge is at 0. With x 0
// and 8, two entries cover the 16 x 8 image side by side.
inline std::string frameEntry(const std::string& name, int x)
{
    return "<key>" + name + "</key><dict><key>x</key><integer>" + std::to_string(x)
        + "</integer><key>y</key><integer>0</integer><key>width</key><integer>8</integer>"
          "<key>height</key><integer>8</integer><key>rotated</key><false/><key>offsetX</key><real>0</real>"
          "<key>offsetY</key><real>0</real><key>sourceWidth</key><integer>8</integer>"
          "<key>sourceHeight</key><integer>8</integer></dict>";
}

// A folder of fixture content on the search path; every report fails the test unless it is expected.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders.
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() / ("kz2-resources-" + std::to_string(seed()));
        std::filesystem::create_directories(folder / "res");
        std::filesystem::create_directories(folder / "skeno");
        // TearDown erases this path by comparing strings, so both places must add the same
        // trailing slash.
        eng::FileUtils::getInstance().addSearchPath(folder.string() + "/", true);
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed.
        previousSink = eng::setReportSink([this](std::string_view text) {
            reports.emplace_back(text);
            if (!expectReports) {
                ADD_FAILURE() << "report: " << text;
            }
        });
    }

    void TearDown() override
    {
        // The caches are emptied while the sink is still in place, so a report raised by the
        // cleanup also fails the test.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::TimelineCache::getInstance()->clear();
        eng::AutoreleasePool::instance().drain();
        auto paths = eng::FileUtils::getInstance().getSearchPaths();
        std::erase(paths, folder.string() + "/");
        eng::FileUtils::getInstance().setSearchPaths(paths);
        eng::setReportSink(previousSink);
        std::filesystem::remove_all(folder);
    }

    // Creates parent folders as needed, so nested names such as res/shaders/basic.vsh work
    // directly. The temporary stream closes at the end of its statement, so the file is complete
    // on return.
    void write(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    // Unlike write, this makes no folders; the name must lie in one that exists, such as res from
    // SetUp.
    void writeImage(const std::string& name) const
    {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(SheetImage.data()),
            static_cast<std::streamsize>(SheetImage.size()));
    }

    // The shaders that the library loads, as small stand-ins, and the library prepared over them.
    void prepareLibraryOverStandInShaders() const
    {
        write(
            "res/shaders/basic.vsh", "attribute vec4 a_position; void main() { gl_Position = a_position; }");
        write("res/shaders/flashglow.fsh", "void main() { gl_FragColor = vec4(1.0); }");
        ResourceLibrary::prepareLibrary();
    }

    // res/<name>.plist and .png holding two frames.
    void writeSheet(const std::string& name, const std::string& first, const std::string& second) const
    {
        // The plist names its texture without the res folder, because image and plist lie next to
        // each other.
        writeImage("res/" + name + ".png");
        write("res/" + name + ".plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>texture</key><string>" + name
                + ".png</string><key>textureWidth</key><integer>16</integer><key>textureHeight</key>"
                  "<integer>8</integer><key>frames</key><dict>"
                + frameEntry(first, 0) + frameEntry(second, 8) + "</dict></dict></plist>");
    }

    // Runs the main thread's part until the package has loaded, as a frame loop would.
    static bool pollUntilLoaded(ResourcePackage& package)
    {
        // The deadline turns a load that never finishes into a false result instead of a hanging
        // test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!package.isPackageLoaded()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            eng::Director::getInstance()->getScheduler()->runQueuedFunctions();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::filesystem::path folder;
    // Holds expected and unexpected reports alike, so a test can count them.
    std::vector<std::string> reports;
    // Must be true before the call that reports, since the sink reads it as each report arrives.
    bool expectReports = false;
    eng::ReportSink previousSink;
};

} // namespace kz2::test
