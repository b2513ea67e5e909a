/*
 * Builds platforms, monsters and pick-ups through their recipes, renders them with the built
 * content and checks the pixels that come out. The fixture opens the content and loads the sheet
 * and theme before each test, and takes the entities and the content down again afterwards. Each
 * test hangs the nodes of its entities under one root, renders that root on a paper-coloured
 * ground, saves the picture and samples it where art has to stand. The first two tests also go
 * through the collected reports to decide which complaints about art are acceptable.
 */
#include "../../engine/RenderTestSupport.h"
#include "../BuiltContent.h"

#include "Components/Boosters/Balloons.h"
#include "Components/MiniCopters/MiniCopterCollectibles.h"
#include "Core/Entity.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/BoosterRecipes.h"
#include "Factory/CollectibleRecipes.h"
#include "Factory/MiniCopterRecipes.h"
#include "Factory/MonsterRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Files/FileUtils.h"
#include "Render/SpriteFrameCache.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <cstdlib>
#include <optional>

namespace kz2 {
namespace {

// The classic objects drawn from the built content, one per slot, so a person can look at the row
// and the test can tell that each platform shows its art where it stands.
class RecipeRenderTest : public eng::test::RenderTest {
protected:
    // The base fixture goes first because it may skip the test; the sheet and the theme come last
    // because they need the opened content.
    void SetUp() override
    {
        eng::test::RenderTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it loads anything.
        if (IsSkipped()) {
            return;
        }
        expectReports();
        content.emplace();
        // GTEST_SKIP returns from SetUp at once, so without content neither the sheet nor the
        // theme is set and the test body does not run.
        if (!content->found()) {
            GTEST_SKIP() << "no built content";
        }
        test::loadBuiltSheet(test::SheetTextures::Afresh);
        resourceHelper::setThemeFolder("original");
    }
    void TearDown() override
    {
        // Entities go while the content and the base fixture still exist. GoogleTest also calls
        // TearDown after a skipped SetUp; the optional may then be empty, and reset does nothing.
        Entity::clear();
        content.reset();
        eng::test::RenderTest::TearDown();
    }

    // Optional so that it can be opened after the base SetUp and closed before the base TearDown,
    // instead of living as long as the fixture object.
    std::optional<test::ContentSearchPath> content;
};

TEST_F(RecipeRenderTest, ClassicPlatformsShowTheirArtWhereTheyStand)
{
    // The same colour as the bytes compared below: 0.98 * 255 is about 250, 0.95 * 255 about 242
    // and 0.87 * 255 about 222.
    constexpr eng::Color4F Paper {0.98f, 0.95f, 0.87f, 1};
    struct Slot {
        EntityId (*create)();
        eng::Vec2 at;
        // False for the monster and the coin: they are drawn into the saved picture, but their
        // pixels are not checked.
        bool mustShow;
    };
    const Slot slots[] = {
        {createStaticPlatform, {80, 60}, true},
        {createMovingPlatformWithDefaultSpeed, {240, 60}, true},
        {createStaticPlatformWithSpring, {80, 180}, true},
        {createStaticPlatformWithTrampoline, {240, 180}, true},
        {createJetpackBonusOnStaticPlatform, {80, 300}, true},
        {createPropellerHatBonusOnStaticPlatform, {240, 300}, true},
        {createClassicBlueMonster, {160, 420}, false},
        {createSceneSingleCoin, {60, 420}, false},
    };
    // The test window is 128 pixels square: the 512-point row is drawn at a quarter.
    constexpr float Quarter = 0.25f;
    auto* root = eng::Node::create();
    // Scaling the root scales the children's positions too, so the slot at {240, 300} lands on
    // pixel (60, 75).
    root->setScale(Quarter);
    std::vector<eng::Vec2> platformCentres;
    for (const Slot& slot : slots) {
        const EntityId id = slot.create();
        eng::Node* node = Entity::getTransform(id)->getNode();
        node->setPosition(slot.at);
        root->addChild(node);
        if (slot.mustShow) {
            platformCentres.push_back(slot.at);
        }
    }
    const eng::test::Pixels pixels = render(root, Paper);
    pixels.save("classic-recipes");
    const eng::Color4B paper {250, 242, 222, 255};
    for (const eng::Vec2 at : platformCentres) {
        const eng::Vec2 pixel = at * Quarter;
        // One pixel is probed per platform: {80, 60} is read at (20, 15). A colour within 8 of the
        // paper counts as nothing drawn.
        EXPECT_FALSE(
            eng::test::near(pixels.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y)), paper, 8))
            << "nothing drawn at " << at.x << ", " << at.y;
        // Opaque black differs from the paper, so the check above would pass it; this one catches
        // a quad drawn from an empty texture.
        EXPECT_FALSE(eng::test::near(
            pixels.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y)), {0, 0, 0, 255}, 8))
            << "a texture without pixels at " << at.x << ", " << at.y;
    }
    // Only art that the content has not drawn yet may be missing, never the sheet itself.
    for (const std::string& text : reports) {
        EXPECT_TRUE(text.find("no such sprite frame") != std::string::npos
            || text.find("no such scene file") != std::string::npos)
            << text;
    }
}

// Unlike the first test, this one probes every slot and accepts no missing sprite frame.
TEST_F(RecipeRenderTest, EveryOtherPlatformKindAndWhatStandsOnItHasItsArt)
{
    constexpr eng::Color4F Paper {0.98f, 0.95f, 0.87f, 1};
    struct Slot {
        EntityId (*create)();
        eng::Vec2 at;
    };
    // The table holds plain function pointers; the lambda captures nothing, so it converts to one
    // while fixing the arguments 2 and 400.
    const Slot slots[] = {
        {createWarpPlatform, {90, 40}},
        {createDisappearingPlatform, {256, 40}},
        {createRevealedInvisiblePlatform, {420, 40}},
        {[] { return createVerticalPlatform(2, 400); }, {90, 140}},
        {createStaticPushUpPlatform, {256, 140}},
        {createStaticBoostUpPlatform, {420, 140}},
        {createStaticSpikesPlatform, {90, 240}},
        {createStaticJawsTrapPlatform, {256, 240}},
        {createStaticAirDuctPlatform, {420, 240}},
        {createStaticPlatformWithLaundryBasket, {90, 340}},
        {createStaticPlatformWithMagnetPlatforms, {256, 340}},
        {createTondrelPlatform, {420, 340}},
        {createConcreteBlockPlatform, {90, 440}},
        {createCustomSpriteObject, {256, 440}},
    };
    constexpr float Quarter = 0.25f;
    auto* root = eng::Node::create();
    root->setScale(Quarter);
    for (const Slot& slot : slots) {
        const EntityId id = slot.create();
        eng::Node* node = Entity::getTransform(id)->getNode();
        node->setPosition(slot.at);
        root->addChild(node);
    }
    const eng::test::Pixels pixels = render(root, Paper);
    pixels.save("other-platforms");
    const eng::Color4B paper {250, 242, 222, 255};
    for (const Slot& slot : slots) {
        // The casts below cut off fractions: {90, 40} becomes (22.5, 10) and is read at (22, 10).
        const eng::Vec2 pixel = slot.at * Quarter;
        EXPECT_FALSE(
            eng::test::near(pixels.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y)), paper, 8))
            << "nothing drawn at " << slot.at.x << ", " << slot.at.y;
    }
    for (const std::string& text : reports) {
        // Other reports, such as one about a scene file, do not fail the test here.
        EXPECT_EQ(text.find("no such sprite frame"), std::string::npos) << text;
    }
}

// Drawn at full size, without a scaled root, so positions are pixel coordinates and the letters
// are large enough to count their pixels.
TEST_F(RecipeRenderTest, TheBalloonTokenAndTheCopterDropsWearTheirLetter)
{
    constexpr eng::Color4F Paper {0.98f, 0.95f, 0.87f, 1};
    constexpr int PoppedInFrame = 20; // where both pick-ups stand whole after popping in
    Recipe token(EntityType::BalloonCollectible, EntityClass::Collectible, EntityLayer::Items);
    token.sceneNode("balloon_bonus");
    // Both letters are set before the components are awakened in the loop below.
    token.attach<BalloonCollectibleComponent>()->setLetter("K");
    const EntityId drop = createMiniCopterCollectible(2);
    Entity::getComponent<MiniCopterCollectibleComponent>(drop)->setLetter("K");
    auto* root = eng::Node::create();
    const std::pair<EntityId, eng::Vec2> placed[] = {{token.id(), {32, 64}}, {drop, {92, 64}}};
    for (const auto& [id, at] : placed) {
        for (const ComponentId& component : Entity::getComponentSet(id)) {
            // The components are awakened by hand before rendering; an id that no longer resolves
            // is passed over.
            if (Component* live = component.resolve()) {
                live->awake();
            }
        }
        eng::Node* node = Entity::getTransform(id)->getNode();
        // The cast gives null when the node has no action with this tag or the action is no
        // timeline; the node is then drawn as it stands.
        if (auto* timeline = dynamic_cast<eng::Timeline*>(node->getActionByTag(timelineActionTag))) {
            timeline->gotoFrameAndPause(PoppedInFrame);
        }
        node->setPosition(at);
        root->addChild(node);
    }
    const eng::test::Pixels pixels = render(root, Paper);
    pixels.save("pickup-letters");
    const eng::Color4B cream {255, 250, 240, 255};
    int letterPixels = 0;
    // A square of 20 by 20 pixels around the token's position {32, 64}; more than 12 of its 400
    // pixels have to be near cream.
    for (int y = 54; y < 74; ++y) {
        for (int x = 22; x < 42; ++x) {
            letterPixels += eng::test::near(pixels.at(x, y), cream, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(letterPixels, 12) << "the token's letter is drawn on it";
    const eng::Color4B ink {51, 32, 63, 255};
    int inkPixels = 0;
    // The drop stands at {92, 64}, but its letter is looked for at y 36 to 51, away from that
    // position; more than 8 of the 256 pixels must be near the ink colour.
    for (int y = 36; y < 52; ++y) {
        for (int x = 84; x < 100; ++x) {
            inkPixels += eng::test::near(pixels.at(x, y), ink, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(inkPixels, 8) << "the drop's letter is drawn on its coin";
}

} // namespace
} // namespace kz2
