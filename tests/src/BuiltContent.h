#pragma once

#include "Core/Physics/PhysicsShapeCache.h"
#include "Files/FileUtils.h"
#include "Render/SpriteFrameCache.h"
#include "Render/TextureCache.h"
#include "Resources/ResourcePackage.h"
#include "Resources/ThreadPool.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace kz2::test {

// The folder of the built content that the test run names, or null when the run has none.
inline const char* builtContentFolder()
{
    return std::getenv("KZ2_TEST_ASSETS");
}

// The built content searched first while this lives; the search paths are as before once it goes.
class ContentSearchPath {
public:
    ContentSearchPath()
        : _previous(eng::FileUtils::getInstance().getSearchPaths())
        , _found(builtContentFolder() != nullptr)
    {
        if (_found) {
            eng::FileUtils::getInstance().addSearchPath(std::string(builtContentFolder()) + "/", true);
        }
    }
    ~ContentSearchPath() { eng::FileUtils::getInstance().setSearchPaths(_previous); }
    ContentSearchPath(const ContentSearchPath&) = delete;
    ContentSearchPath& operator=(const ContentSearchPath&) = delete;

    bool found() const { return _found; }

private:
    std::vector<std::string> _previous;
    bool _found;
};

enum class SheetTextures { Cached, Afresh };

// The hero's and the platforms' sheet. Textures loaded before there was a GL context draw black,
// so a check that draws asks for them afresh.
inline bool loadBuiltSheet(SheetTextures textures = SheetTextures::Cached)
{
    if (textures == SheetTextures::Afresh) {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
    }
    return eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/original.plist");
}

// The bodies of the tiles and of the hero.
inline void loadBuiltShapes()
{
    for (const char* file : {"res/duzud-tiles-physics.plist", "res/zibbet-physics.plist"}) {
        physics::PhysicsShapeCache::getInstance().addShapesWithFile(file);
    }
}

// The loaders read on worker threads and hand each registration to the main thread; this waits for
// them, running what they hand over, so that a load that began ends before the next frame.
inline void finishLoads()
{
    constexpr auto Patience = std::chrono::seconds(10);
    EXPECT_TRUE(ResourcePackage::finishLoads(Patience)) << "the loaders were still busy";
}

} // namespace kz2::test
