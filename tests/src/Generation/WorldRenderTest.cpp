/*
 * Generates one screen of platforms from the built content, hangs their nodes under a scaled root
 * and renders them into a small picture. The test then looks up the pixel at each platform's
 * position and expects something other than the paper colour there. Setup needs both a working
 * renderer and the built content and skips the test without them; drawing and factory have to be
 * prepared before the generator values are loaded.
 */
#include "../../engine/RenderTestSupport.h"
#include "../BuiltContent.h"
#include "BareScene.h"
#include "OriginalWorldDrawing.h"

#include "Components/Player/JumpModel.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Files/FileUtils.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/GenerationNodes.h"
#include "Generation/GeneratorValuesManager.h"
#include "Render/SpriteFrameCache.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <cstdlib>
#include <optional>

namespace kz2 {
namespace {

// The first screen of a generated run drawn from the built content, so a person can look at
// the spacing and the test can tell that every platform is drawn where it stands.
class WorldRenderTest : public eng::test::RenderTest {
protected:
    void SetUp() override
    {
        eng::test::RenderTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, so this one has to stop as
        // well.
        if (IsSkipped()) {
            return;
        }
        expectReports();
        content.emplace();
        if (!content->found()) {
            GTEST_SKIP() << "no built content";
        }
        test::prepareOriginalWorldDrawing();
        Globals::ActiveCharacter = "original";
        Globals::_properties.clear();
        configureConstantsForJumpPhysics();
        GeneratorValuesManager::getInstance().loadData();
        GeneratorValuesManager::getInstance().setCurrentTheme("original");
    }
    void TearDown() override
    {
        // TearDown() also runs after a skipped setup. Entities and factory are cleared while the
        // content path and the renderer still exist; resetting an empty optional does nothing.
        scene.destroyAllEntities();
        Entity::clear();
        EntityFactory::clear();
        content.reset();
        eng::test::RenderTest::TearDown();
    }

    test::BareScene scene;
    std::optional<test::ContentSearchPath> content;
};

TEST_F(WorldRenderTest, TheFirstScreenOfAGeneratedRunShowsEveryPlatform)
{
    constexpr eng::Color4F Paper {0.98f, 0.95f, 0.87f, 1};
    constexpr float WorldHeight = 960.0f; // points: one screen
    // 128 / 960 shrinks a screen to the picture's height. The width of 640 becomes about 85.3
    // pixels, so the root is moved right by about 21.3 to centre it.
    constexpr float Scale = 128.0f / WorldHeight;
    Globals::Randomizer.reset(21u);
    ClassicWorldGenerator generator;
    generator.prepare();
    Globals::_properties[Key::ScenesEnabled].setFloat(0.0f);
    std::vector<eng::Vec2> platforms;
    auto* root = eng::Node::create();
    root->setScale(Scale);
    root->setPosition({(128.0f - 640.0f * Scale) / 2, 0});
    // Stops once the latest platform stands at 860 or higher, which leaves its drawing room below
    // the upper edge.
    while (platforms.empty() || platforms.back().y < WorldHeight - 100) {
        const EntityId made = generator.generate(scene);
        scene.evaluateActiveEntities();
        if (made.isSet() && Entity::getIntegerProperty(made, Key::Class) == EntityClass::Platform) {
            platforms.push_back(nodePosition(made));
            root->addChild(Entity::getTransform(made)->getNode());
        }
    }
    const eng::test::Pixels pixels = render(root, Paper);
    pixels.save("generated-world");
    // The clear colour in bytes, for example 0.98 * 255 = 249.9, rounded to 250. The comparison
    // allows a difference of 8.
    const eng::Color4B paper {250, 242, 222, 255};
    for (const eng::Vec2 at : platforms) {
        // Repeats the root's scale and offset: a platform at (320, 480) is looked up at pixel (64,
        // 64).
        const eng::Vec2 pixel = at * Scale + eng::Vec2 {(128.0f - 640.0f * Scale) / 2, 0};
        EXPECT_FALSE(
            eng::test::near(pixels.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y)), paper, 8))
            << "nothing drawn at " << at.x << ", " << at.y;
    }
    // Two kinds of report are expected in this setup; another text means that something went wrong
    // while generating or drawing.
    for (const std::string& text : reports) {
        EXPECT_TRUE(text.find("no such sprite frame") != std::string::npos
            || text.find("prebuilt scenes were not loaded") != std::string::npos)
            << text;
    }
}

} // namespace
} // namespace kz2
