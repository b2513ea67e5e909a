// Every object that the default world's prebuilt scenes bring is built through the real registry
// from the built content, and not one report may come of it: no unknown key, frame, scene or shape.
#include "../BuiltContent.h"
#include "../Factory/RecipeFixture.h"

#include "Files/FileUtils.h"
#include "Files/Value.h"
#include "Game/LoadingScene.h"

namespace kz2::test {
namespace {

class PrebuiltScenesContent : public RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        if (!content->found()) {
            GTEST_SKIP() << "the built content is needed";
        }
        expectReports = true;
        // Only what the start-up loads: a theme's object whose default look is in no start-up sheet
        // would read its sheet in play, or show nothing, the first time a scene deals it.
        auto* frames = eng::SpriteFrameCache::getInstance();
        for (const std::string& sheet : LoadingScene::startupSheets()) {
            if (const std::string file = "res/" + sheet + ".plist";
                !frames->isSpriteFramesWithFileLoaded(file)) {
                frames->addSpriteFramesWithFile(file);
            }
        }
        root = eng::FileUtils::getInstance().getValueMapFromFile("res/scenes.plist");
    }
    eng::ValueMap root;
};

TEST_F(PrebuiltScenesContent, EveryObjectOfEveryDefaultWorldSceneBuildsWithoutAReport)
{
    ASSERT_TRUE(root.count("scenes"));
    int built = 0;
    for (const eng::Value& scene : root.at("scenes").asValueVector()) {
        const eng::ValueMap& entry = scene.asValueMap();
        const std::string name = entry.at("name").asString();
        for (const eng::Value& object : entry.at("objects").asValueVector()) {
            const std::string key = object.asValueMap().at("factoryKey").asString();
            reports.clear();
            const EntityId id = EntityFactory::createObject(key);
            EXPECT_TRUE(Entity::isValid(id)) << name << ": " << key;
            for (const std::string& report : reports) {
                ADD_FAILURE() << name << ": " << key << ": " << report;
            }
            Entity::clear();
            ++built;
        }
    }
    EXPECT_GT(built, 0);
}

TEST_F(PrebuiltScenesContent, TheDecksThatTheWorldAsksForHoldScenes)
{
    for (const char* category : {"easy", "hard", "gameover", "scores", "tutorial"}) {
        EXPECT_TRUE(root.count(category) && !root.at(category).asValueVector().empty()) << category;
    }
}

} // namespace
} // namespace kz2::test
