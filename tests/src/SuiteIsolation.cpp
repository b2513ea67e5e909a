// Every suite starts from the caches and singletons of a fresh process, as it does when ctest runs
// it alone: a suite that loads a sheet, installs a delegate or picks a theme without undoing it would
// otherwise change what every later suite of the same process draws and finds. A sheet's textures
// belong to the drawing context of the test that loaded them, which is gone by the next suite.

#include "Core/Globals.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Files/FileUtils.h"
#include "Generation/SceneLibrary.h"
#include "Generation/SceneLookup.h"
#include "Render/SpriteFrameCache.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz2::test {
namespace {

class FreshStatePerSuite : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        _searchPaths = eng::FileUtils::getInstance().getSearchPaths();
        _frameSize = eng::Director::getInstance()->getFrameSize();
        _designSize = eng::Director::getInstance()->getWinSize();
    }

    void OnTestSuiteEnd(const ::testing::TestSuite&) override
    {
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(_frameSize);
        director->setDesignResolutionSize(_designSize);
        SceneLibrary::releaseLibrary();
        clearSceneIndexes();
        Globals::PrebuiltScenes.clear();
        physics::PhysicsShapeCache::getInstance().reset();
        // The held packages and the frames that they loaded go together.
        ResourceCache::getInstance().clear();
        ResourceLibrary::clear();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::SpriteFrameCache::getInstance()->setDelegate(nullptr);
        eng::TextureCache::getInstance()->removeAllTextures();
        resourceHelper::clearThemeFolders();
        eng::FileUtils::getInstance().setSearchPaths(_searchPaths);
    }

private:
    std::vector<std::string> _searchPaths;
    eng::Size _frameSize;
    eng::Size _designSize;
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerSuite);
    return true;
}();

} // namespace
} // namespace kz2::test
