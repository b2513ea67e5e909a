#include "GenerationFixture.h"

#include "Core/ScrollableComponent.h"
#include "Factory/EntityFactory.h"
#include "Generation/CollectibleDraw.h"
#include "Generation/SceneCollectibleGenerators.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::GenerationTest;

TEST(CollectibleDrawTest, ARollFallsOnTheFirstRunningSumThatReachesIt)
{
    struct Case {
        std::vector<float> weights;
        std::int32_t roll;
        std::optional<std::size_t> entry;
    };
    // With weights 30, 30 and 40 the running sums are 30, 60 and 100, and a roll equal to a sum
    // still belongs to that entry: 30 gives entry 0 and 31 gives entry 1. A roll past the last
    // sum, as 51 after 20 + 30, gives no entry, so weights that add up to less than 100 leave room
    // for drawing nothing.
    const Case cases[] = {
        {{30, 30, 40}, 0, 0},
        {{30, 30, 40}, 30, 0},
        {{30, 30, 40}, 31, 1},
        {{30, 30, 40}, 61, 2},
        {{30, 30, 40}, 100, 2},
        {{20, 30}, 51, std::nullopt},
        {{10.6f, 10.6f}, 21, std::nullopt}, // each sum is cut to whole percent: 10, then 20
        {{}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entryForRoll(c.weights, c.roll), c.entry) << c.weights.size() << " " << c.roll;
    }
}

class SceneCollectiblesTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        Globals::Randomizer.reset(7u);
        savedMakers = sceneObjectMakers();
        savedHeight = Globals::MainScreenUpOffset;
        sceneObjectMakers().sceneGem = [] { return EntityFactory::createObject("static"); };
        sceneObjectMakers().chasingStar = [this](EntityId host) {
            starHost = host;
            return EntityFactory::createObject("static");
        };
        wanted = {{"ruby", "gems/ruby.png", 50}, {"opal", "gems/opal.png", 50}};
        // Reads the member at the time of the call, so a test that changes wanted changes what
        // later draws see.
        sceneObjectMakers().wantedGems = [this] { return wanted; };
    }
    void TearDown() override
    {
        sceneObjectMakers() = savedMakers;
        Globals::MainScreenUpOffset = savedHeight;
        GenerationTest::TearDown();
    }

    EntityId platform(const char* name = "static")
    {
        const EntityId made = EntityFactory::createObject(name);
        placeNode(made, {300, 900});
        scene.addEntityToScene(made);
        scene.evaluateActiveEntities();
        return made;
    }

    SceneObjectMakers savedMakers;
    float savedHeight = 0.0f;
    std::vector<GemDef> wanted;
    EntityId starHost;
};

TEST_F(SceneCollectiblesTest, AGemRidesOnTheNewestFreePlatformPastItsMark)
{
    SceneGemsGenerator gems;
    EXPECT_FALSE(gems.disabled) << "takes part in the weighted pick";
    EntityId host = platform();
    Globals::MainScreenUpOffset = 1999;
    EXPECT_FALSE(gems.generateRandomObject(DesiredObjectType::Gem, scene, false).isSet());
    Globals::MainScreenUpOffset = 2500;
    EXPECT_FALSE(gems.generateRandomObject(DesiredObjectType::Letter, scene, false).isSet());

    const EntityId gem = gems.generateRandomObject(DesiredObjectType::Gem, scene, false);
    ASSERT_TRUE(gem.isSet());
    EXPECT_EQ(Entity::getParent(gem), host);
    // The position is relative to the host, which itself stands at (300, 900).
    EXPECT_EQ(nodePosition(gem), (eng::Vec2 {60, 70}));
    EXPECT_EQ(Entity::getComponent<ScrollableComponent>(gem), nullptr) << "its host scrolls it";
    EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), EntityType::SceneGem);
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(host, Key::OffsetHeight), 15);
    // The next mark is counted from the height at placement, not from the old mark of 2000: 2500 +
    // 200 = 2700.
    EXPECT_FLOAT_EQ(gems.nextHeight, 2700);
    EXPECT_FALSE(gems.generateRandomObject(DesiredObjectType::Gem, scene, false).isSet()) << "carries one";

    // The height now meets the mark exactly, so the refusals below come from the broken host and
    // then from the empty list.
    Globals::MainScreenUpOffset = 2700;
    host = platform("broken");
    EXPECT_FALSE(gems.generateRandomObject(DesiredObjectType::Gem, scene, false).isSet());
    platform();
    wanted.clear();
    EXPECT_FALSE(gems.generateRandomObject(DesiredObjectType::Gem, scene, false).isSet()) << "nothing wanted";
    gems.reset();
    EXPECT_FLOAT_EQ(gems.nextHeight, 2000);
}

TEST_F(SceneCollectiblesTest, TheSameGemIsNotDrawnTwiceInARowWhileAnotherCanBe)
{
    SceneGemsGenerator gems;
    std::string previous;
    for (int i = 0; i < 40; ++i) {
        const GemDef drawn = gems.randomizeGem();
        ASSERT_FALSE(drawn.name.empty());
        EXPECT_NE(drawn.name, previous) << i;
        previous = drawn.name;
    }
    // With one gem left, the avoidance of repeats has to give way after a limited number of draws,
    // or this call would not end.
    wanted = {{"ruby", "gems/ruby.png", 100}};
    EXPECT_EQ(gems.randomizeGem().name, "ruby");
    EXPECT_EQ(gems.randomizeGem().name, "ruby") << "the last gem wanted still comes, after a few draws";
    // Rolls above 10 now find no entry, so well over half of the 40 draws are expected to come out
    // nameless.
    wanted = {{"ruby", "gems/ruby.png", 10}};
    int none = 0;
    for (int i = 0; i < 40; ++i) {
        none += gems.randomizeGem().name.empty() ? 1 : 0;
    }
    EXPECT_GT(none, 20) << "rolls past the weights draw nothing";
}

TEST_F(SceneCollectiblesTest, AChasingStarTurnsAMovingHostStaticFirst)
{
    SceneChasingObjectGenerator stars;
    const EntityId moving = platform("moving");
    Globals::MainScreenUpOffset = 999;
    EXPECT_FALSE(stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false).isSet());
    Globals::MainScreenUpOffset = 1200;
    const EntityId star = stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false);
    ASSERT_TRUE(star.isSet());
    EXPECT_EQ(starHost, moving);
    EXPECT_EQ(Entity::getIntegerProperty(moving, Key::Type), EntityType::StaticPlatform);
    EXPECT_EQ(Entity::getIntegerProperty(moving, Key::HasBonusObject), EntityType::ChasingStar);
    EXPECT_FLOAT_EQ(stars.nextHeight, 2200);

    Globals::MainScreenUpOffset = 2200;
    platform("broken");
    EXPECT_FALSE(stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false).isSet());
    const EntityId untyped = platform();
    Entity::getPropertyBag(untyped).erase(Key::Type);
    EXPECT_FALSE(stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false).isSet());
    // A maker may be unset; the request then has to return an unset id and leave the mark where it
    // was.
    sceneObjectMakers().chasingStar = nullptr;
    platform();
    EXPECT_FALSE(stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false).isSet());
    EXPECT_FLOAT_EQ(stars.nextHeight, 2200) << "no star, no new mark";
}

TEST(LetterEscapesTest, HarderLettersEscapeMoreOften)
{
    // The rows stand on both sides of each step: 99 and 98, 70 and 69, 50 and 49. A chance of 98
    // thus gives 4 to 7 escapes, while 99 gives 150 to 200.
    const std::pair<std::int32_t, std::pair<std::int32_t, std::int32_t>> cases[] = {{100, {150, 200}},
        {99, {150, 200}}, {98, {4, 7}}, {70, {4, 7}}, {69, {2, 3}}, {50, {2, 3}}, {49, {1, 2}}, {0, {1, 2}}};
    for (const auto& [chance, escapes] : cases) {
        EXPECT_EQ(letterEscapes(chance), escapes) << chance;
    }
}

class SceneLettersTest : public SceneCollectiblesTest {
protected:
    void SetUp() override
    {
        // The base saves the whole maker table first, so its TearDown also undoes the letter
        // makers set below.
        SceneCollectiblesTest::SetUp();
        sceneObjectMakers().sceneLetter = [this](const std::string& letter) {
            made.push_back(letter);
            return EntityFactory::createObject("static");
        };
        sceneObjectMakers().chaseEscapes = [this](EntityId, std::int32_t fewest, std::int32_t most) {
            escapes.emplace_back(fewest, most);
        };
        letters = {{"k", 50, 100}, {"z", 50, 0}};
        sceneObjectMakers().wantedLetters = [this] { return letters; };
    }

    std::vector<WantedLetter> letters;
    std::vector<std::string> made;
    std::vector<std::pair<std::int32_t, std::int32_t>> escapes;
};

TEST_F(SceneLettersTest, ALetterComesOnlyWhileLettersArePlacedAutomatically)
{
    platform();
    Globals::MainScreenUpOffset = 3500;
    SceneLettersGenerator generator;
    EXPECT_FALSE(generator.autoLetters);
    EXPECT_FALSE(generator.generateRandomObject(DesiredObjectType::Letter, scene, false).isSet());
    EXPECT_TRUE(made.empty());

    // The generator was made before the property was set, so reset has to read it in.
    Globals::_properties[Key::AutoLettersEnabled].setInt(1);
    generator.reset();
    Globals::MainScreenUpOffset = 2999;
    EXPECT_FALSE(generator.generateRandomObject(DesiredObjectType::Letter, scene, false).isSet());
    Globals::MainScreenUpOffset = 3500;
    const EntityId host = ClassicWorldGenerator::getTopPlatform(scene);
    const EntityId letter = generator.generateRandomObject(DesiredObjectType::Letter, scene, false);
    ASSERT_TRUE(letter.isSet());
    EXPECT_EQ(Entity::getParent(letter), host);
    EXPECT_EQ(nodePosition(letter), (eng::Vec2 {60, 64}));
    EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), EntityType::SceneLetter);
    // Letters move their mark by 2000 from the height reached: 3500 + 2000 = 5500.
    EXPECT_FLOAT_EQ(generator.nextHeight, 5500);
    EXPECT_FALSE(generator.generateRandomObject(DesiredObjectType::Gem, scene, false).isSet());
    EXPECT_NE(generator.randomizeLetter().letter, generator.randomizeLetter().letter)
        << "never twice in a row";
}

TEST_F(SceneLettersTest, HideChanceAndHostDecideWhetherALetterFlees)
{
    const EntityId staticHost = platform();
    const WantedLetter collected {"z", 50, 0};
    const WantedLetter hard {"k", 50, 100};
    SceneLettersGenerator generator;
    // createLetter does not turn down a host that was used before, so one platform serves all
    // sixty tries.
    for (int i = 0; i < 60; ++i) {
        EXPECT_TRUE(generator.createLetter(&collected, staticHost).isSet());
    }
    EXPECT_TRUE(escapes.empty()) << "a collected letter is always plain";
    for (int i = 0; i < 60; ++i) {
        EXPECT_TRUE(generator.createLetter(&hard, staticHost).isSet());
    }
    // About 55 rolls in a hundred flee, some 33 of the 60 tries; the bounds of 15 and 50 lie well
    // to either side.
    EXPECT_GT(escapes.size(), 15u) << "rolls of 65 and up (and up to 19) flee";
    EXPECT_LT(escapes.size(), 50u) << "rolls of 20 to 64 blink";
    for (const auto& range : escapes) {
        EXPECT_EQ(range, (std::pair<std::int32_t, std::int32_t> {150, 200}));
    }

    const WantedLetter middling {"m", 50, 50};
    bool fled = false;
    // A roll may also give a letter that stays, so the loop runs until one flees. Each try needs a
    // new moving host, because fleeing turns the host static, and an emptied escapes list, because
    // an entry there is how fleeing is told.
    for (int i = 0; i < 40 && !fled; ++i) {
        const EntityId moving = platform("moving");
        escapes.clear();
        EXPECT_TRUE(generator.createLetter(&middling, moving).isSet());
        fled = !escapes.empty();
        if (fled) {
            EXPECT_EQ(Entity::getIntegerProperty(moving, Key::Type), EntityType::StaticPlatform)
                << "a fleeing letter's host is made static first";
            EXPECT_EQ(escapes[0], (std::pair<std::int32_t, std::int32_t> {2, 3}));
        }
    }
    EXPECT_TRUE(fled);
    // Emptied so that the check below can tell that a broken host is refused before the letter
    // maker runs.
    made.clear();
    EXPECT_FALSE(generator.createLetter(&hard, platform("broken")).isSet());
    EXPECT_TRUE(made.empty());
}

} // namespace
} // namespace kz2
