#include "../../engine/RenderTestSupport.h"
#include "Audio/AudioEngine.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/ScrollPageLoopVerticalView.h"
#include "EngineExt/ScrollPageView.h"
#include "Factory/EntityFactory.h"
#include "Files/FileUtils.h"
#include "Game/LoadingScene.h"
#include "Managers/CharactersManager.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"
#include "Storage/EncryptedValueMap.h"
#include "Timeline/Timeline.h"
#include "UI/Carousel.h"
#include "UI/GameOverMenuController.h"
#include "UI/UserInterfaceManager.h"
#include "Widgets/Text.h"

#include "../Factory/RecipeFixture.h"
#include "GameTestSupport.h"
#include "WholeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using wholegame::Holdings;
using wholegame::SettleFrames;

constexpr int MenuSettleFrames = 360; // the menu slides in and the level bar fills
constexpr int Switches = 200;
// Frames to rest on an entry before the next press: shorter than the wait before the world changes,
// within the world's fade, and past it, in turn.
constexpr int HoldFrames[] = {0, 8, 20, 45, 70, 100};
constexpr std::int64_t HeapGrowthLimit = 16 * 1024; // bytes more held after the switches than before

constexpr const char* ScenesFile = "res/scenes.plist";
constexpr const char* DefaultTheme = "original";

// A world of the carousel: the category of a level whose theme this build registers.
struct World {
    std::string category;
    int level = 0;
    std::vector<std::string> suits; // ascending by name
    std::string theme; // of its suits, which need not be the category's name
    std::string sku; // of the first suit, which the level's unlock names
};

// The offered worlds in level order, from the shipped characters and the registered themes; none
// without the built content.
std::vector<World> offeredWorlds()
{
    const char* content = test::builtContentFolder();
    if (content == nullptr) {
        return {};
    }
    const eng::ValueMap records = eng::FileUtils::getInstance().getValueMapFromFile(
        std::string(content) + "/" + CharactersManager::CharactersFile);
    // The registries are empty before the first check and are left so. A category is offered
    // through its suits' theme, whose key need not be the category's name.
    EntityFactory::prepareFactory();
    ResourceLibrary::registerCharacters();
    std::map<int, World> byLevel;
    for (const auto& [name, value] : records) {
        if (value.getType() != eng::Value::Type::Map) {
            continue;
        }
        const eng::ValueMap& record = value.asValueMap();
        const auto level = record.find("level");
        const auto category = record.find("category");
        if (level == record.end() || category == record.end()
            || !CharacterSelectionScreenController::offersWorld(category->second.asString())) {
            continue;
        }
        // The records come by name, so the first suit of a level is the one that its unlock names.
        World& world = byLevel[level->second.asInt()];
        if (world.suits.empty()) {
            const auto sku = record.find("sku");
            world.sku = sku != record.end() ? sku->second.asString() : std::string();
        }
        world.category = category->second.asString();
        world.theme = ResourceLibrary::getCharacterDesc(name).theme;
        world.level = level->second.asInt();
        world.suits.push_back(name);
    }
    EntityFactory::clear();
    ResourceLibrary::clear();
    std::vector<World> worlds;
    for (auto& [level, world] : byLevel) {
        worlds.push_back(std::move(world));
    }
    return worlds;
}

// A world's scene that the start-up builds as free instances (this boot builds none) is built from
// its file when no free one is left, and the scene cache keeps the file's bytes from then on: a
// one-time cache, filled when the world first shows that object. Some come by chance, as space's
// saucer instead of its car, so that one world's count would hold the bytes and another's not; they
// are held before counting.
void holdBytesOfWorldScenes()
{
    SceneFileCache& scenes = SceneFileCache::getInstance();
    for (const std::string& name : LoadingScene::worldPooledScenes()) {
        if (!scenes.containsSceneFile(name)) {
            scenes.addSceneNodeWithFile(name);
        }
    }
}

// Every offered world but the first, which a new player starts in. With none to give (no built
// content, or content that offers no world beyond the first) one row with no category stands in,
// so that the cases show as skipped or failed instead of never being made.
std::vector<World> laterWorlds()
{
    std::vector<World> worlds = offeredWorlds();
    if (!worlds.empty()) {
        worlds.erase(worlds.begin());
    }
    if (worlds.empty()) {
        worlds.push_back(World {});
    }
    return worlds;
}

// The stand-in row skips without the built content and fails when the content offers no world.
void standInForNoWorld(const World& row)
{
    if (!row.category.empty()) {
        return;
    }
    if (test::builtContentFolder() == nullptr) {
        GTEST_SKIP() << "no built content";
    }
    ASSERT_FALSE(offeredWorlds().empty()) << "the built content offers no world at all";
    GTEST_SKIP() << "the built content offers no world beyond the first";
}

void PrintTo(const World& world, std::ostream* out)
{
    *out << world.category;
}

std::string rowName(const ::testing::TestParamInfo<World>& row)
{
    return row.param.category.empty() ? std::string("NoLaterWorld") : row.param.category;
}

// The whole game from a profile that has reached the level below the row's world.
class EveryWorld : public wholegame::WholeGame, public ::testing::WithParamInterface<World> {
protected:
    void SetUp() override
    {
        wholegame::WholeGame::SetUp();
        if (!IsSkipped()) {
            standInForNoWorld(GetParam());
        }
    }
    // A profile of a player who owns nothing beyond the levels below `level`, filled to the brim,
    // and wears the first world's first suit.
    void reachLevelBelow(int level)
    {
        const eng::ValueMap records
            = eng::FileUtils::getInstance().getValueMapFromFile(CharactersManager::CharactersFile);
        std::map<int, int> required; // points that each level must collect, by level
        for (const auto& [name, value] : records) {
            const eng::ValueMap& record = value.asValueMap();
            const auto sku = record.find("sku");
            const auto of = record.find("level");
            const auto points = record.find("points");
            if (sku != record.end()) {
                Inventory::getInstance().setProductQuantityForProductWithId(sku->second.asString(), 0);
            }
            if (of != record.end() && points != record.end()) {
                required[of->second.asInt() - 1] = points->second.asInt();
            }
        }
        eng::ValueVector points {eng::Value(0)};
        for (int below = 1; below + 1 < level; ++below) {
            points.emplace_back(required[below]);
        }
        Inventory::getInstance().synchronize();
        UserSettings& settings = UserSettings::getInstance();
        settings.setValueVectorForKey(CharactersManager::LevelsScoresKey, points);
        settings.setStringForKey(
            CharactersManager::SelectedCharacterKey, offeredWorlds().front().suits.front());
        settings.setIntegerForKey("coins", 0);
        settings.synchronize();
    }
    void own(const std::string& sku)
    {
        Inventory::getInstance().setProductQuantityForProductWithId(sku, 1);
        Inventory::getInstance().synchronize();
    }
    static CharacterDescScroll* entryOf(const std::string& category)
    {
        for (CharacterDescScroll& entry : carousel()->getEntries()) {
            if (entry.category == category) {
                return &entry;
            }
        }
        return nullptr;
    }
};

using WorldUnlock = EveryWorld;
class CarouselSwitches : public EveryWorld {
protected:
    // A press to the neighbour, as a controller gives it once the carousel is still, then a rest.
    void switchTo(int index, int hold)
    {
        runUntil([&] { return !carousel()->getCarousel()->isAnimatedActionActive(); }, "a still carousel");
        Message press(carousel()->getSelectedIndex() < index ? Msg_Controller_Right : Msg_Controller_Left);
        sendMessage(press);
        runUntil(
            [&] {
                return carousel()->getSelectedIndex() == index
                    && !carousel()->getCarousel()->isAnimatedActionActive();
            },
            "the carousel to turn");
        runFor(hold);
        ++switches;
    }

    static void expectNothingLeftBehind(const Holdings& rested, const Holdings& after)
    {
        EXPECT_EQ(after.nodes, rested.nodes) << "stray nodes in the scene";
        EXPECT_EQ(after.callbacks, rested.callbacks) << "stray timers";
        EXPECT_LE(after.sounds, rested.sounds) << "stray sounds";
        EXPECT_EQ(after.entities, rested.entities) << "stray entities";
        EXPECT_EQ(after.themes, rested.themes);
        EXPECT_LT(after.heapBytes - rested.heapBytes, HeapGrowthLimit)
            << "the heap grew from " << rested.heapBytes << " to " << after.heapBytes << " bytes, with "
            << rested.keptTextures << " and then " << after.keptTextures << " released textures kept";
    }

    int switches = 0;
};

TEST_P(WorldUnlock, CoinsFillTheBarOpenTheWorldWithItsAnimationAndItIsChosenAndPlayed)
{
    const World& world = GetParam();
    reachLevelBelow(world.level);
    boot();
    CharactersManager& characters = CharactersManager::getInstance();
    ASSERT_EQ(characters.reachedLevel, world.level - 1);
    collectCoins(characters.getNextLevelPoints(characters.reachedLevel));
    endRun();

    // The bar fills, the carousel turns to the opened world, its lock pops and shines, and the menu
    // world changes to it.
    ASSERT_NE(entryOf(world.category), nullptr) << "the carousel does not offer " << world.category;
    EXPECT_FALSE(entryOf(world.category)->unlocked);
    const std::string theme = world.theme;
    bool popped = false;
    bool shone = false;
    runUntil(
        [&] {
            const CharacterDescScroll* shown = entryOf(world.category);
            popped = popped || shown->lockNode->getActionByTag(carouselLockPopActionTag) != nullptr;
            shone = shone || shown->shineNode != nullptr;
            return shone && shown->shineNode == nullptr && heard.lastSuitTheme == theme;
        },
        "the opened world in the menu");
    EXPECT_TRUE(popped) << "the lock did not pop";
    EXPECT_EQ(characters.reachedLevel, world.level);
    EXPECT_EQ(heard.unlockedSkus, std::vector<std::string> {world.sku});
    const CharacterDescScroll* opened = entryOf(world.category);
    EXPECT_TRUE(opened->unlocked);
    EXPECT_FALSE(opened->lockNode->isVisible());
    EXPECT_EQ(carousel()->getSelectedIndex(), opened->carouselIndex);
    runFor(MenuSettleFrames);
    EXPECT_EQ(activeThemeId(), themeIdOf(theme));
    EXPECT_TRUE(test::gameOverMenuOnScreen());
    EXPECT_TRUE(carousel()->areTouchesEnabled());

    // A tap plays the world: the run wears one of its suits under its theme, and ends in its menu.
    nextRun();
    EXPECT_EQ(characters.getCurrentCharacterCategoryName(), world.category);
    EXPECT_NE(
        std::find(world.suits.begin(), world.suits.end(), Globals::ActiveCharacterSuit), world.suits.end())
        << Globals::ActiveCharacterSuit;
    EXPECT_EQ(activeThemeId(), themeIdOf(theme));
    playRun();
    runFor(MenuSettleFrames);
    EXPECT_TRUE(test::gameOverMenuOnScreen());
    EXPECT_EQ(activeThemeId(), themeIdOf(theme));
}

TEST_P(CarouselSwitches, TwoHundredQuickSwitchesToTheWorldBeforeLeaveNothingBehind)
{
    const World& world = GetParam();
    const std::vector<World> worlds = offeredWorlds();
    const auto at = std::find_if(
        worlds.begin(), worlds.end(), [&](const World& w) { return w.category == world.category; });
    ASSERT_NE(at, worlds.begin());
    const World& before = *(at - 1);
    reachLevelBelow(world.level);
    own(world.sku);
    boot();
    endRun();
    runFor(MenuSettleFrames);
    CharacterDescScroll* left = entryOf(before.category);
    CharacterDescScroll* right = entryOf(world.category);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->carouselIndex, left->carouselIndex + 1);
    const int leftIndex = left->carouselIndex;
    const int rightIndex = right->carouselIndex;

    // Both worlds once, at rest, so that their themes, packages and caches exist before counting.
    // The menu may open on another world than these two; the carousel is turned to them first.
    for (int selected = carousel()->getSelectedIndex(); selected != leftIndex && !HasFatalFailure();
         selected = carousel()->getSelectedIndex()) {
        switchTo(selected + (selected < leftIndex ? 1 : -1), SettleFrames);
    }
    ASSERT_EQ(carousel()->getSelectedIndex(), leftIndex);
    switchTo(rightIndex, SettleFrames);
    ASSERT_EQ(activeThemeId(), themeIdOf(world.theme));
    switchTo(leftIndex, SettleFrames);
    ASSERT_EQ(activeThemeId(), themeIdOf(before.theme));
    holdBytesOfWorldScenes();
    restingSounds = eng::AudioEngine::playingCount();
    const Holdings rested = settledHoldings();

    switches = 0;
    const int themeChanges = heard.suitChanges;
    for (int k = 0; k < Switches; ++k) {
        const int hold = HoldFrames[static_cast<std::size_t>(k) % std::size(HoldFrames)];
        switchTo(k % 2 == 0 ? rightIndex : leftIndex, hold);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_EQ(switches, Switches);
    // The world changes under the carousel, at times while the last change still fades.
    const int changed = heard.suitChanges - themeChanges;
    EXPECT_GT(changed, Switches / 4);
    ASSERT_EQ(carousel()->getSelectedIndex(), leftIndex);
    const Holdings after = settledHoldings();
    EXPECT_EQ(activeThemeId(), themeIdOf(before.theme));
    expectNothingLeftBehind(rested, after);
    EXPECT_TRUE(test::gameOverMenuOnScreen());
    EXPECT_TRUE(carousel()->areTouchesEnabled());
}

// The objects of the scenes that a world deals: its own and the default world's.
std::set<std::string> objectsDealtIn(const std::string& theme)
{
    std::set<std::string> names;
    const eng::ValueMap library = eng::FileUtils::getInstance().getValueMapFromFile(ScenesFile);
    const auto scenes = library.find("scenes");
    if (scenes == library.end()) {
        return names;
    }
    for (const eng::Value& value : scenes->second.asValueVector()) {
        const eng::ValueMap& scene = value.asValueMap();
        const auto of = scene.find("theme");
        const std::string sceneTheme = of != scene.end() ? of->second.asString() : std::string();
        const auto objects = scene.find("objects");
        if ((sceneTheme != theme && sceneTheme != DefaultTheme) || objects == scene.end()) {
            continue;
        }
        for (const eng::Value& object : objects->second.asValueVector()) {
            const eng::ValueMap& entry = object.asValueMap();
            if (const auto key = entry.find("factoryKey"); key != entry.end()) {
                names.insert(key->second.asString());
            }
        }
    }
    return names;
}

bool isMonster(EntityId id)
{
    const std::int32_t kind = Entity::getIntegerProperty(id, Key::Class);
    return kind == EntityClass::Monster || kind == EntityClass::Ufo;
}

void collectMonsters(EntityId id, std::vector<EntityId>& monsters)
{
    if (isMonster(id)) {
        monsters.push_back(id);
    }
    for (EntityId child : Entity::getChildren(id)) {
        collectMonsters(child, monsters);
    }
}

// What the node and those below it show now or in their timelines that is not the world's own: the
// world's pictures come from its sheet, and its timelines name its frames.
struct Pictures {
    const eng::Texture2D* sheet = nullptr;
    std::string folder;
    int shown = 0;
    std::vector<std::string> undressed;

    void collect(const eng::Node* node)
    {
        if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node); sprite && sprite->getSpriteFrame()) {
            ++shown;
            if (sprite->getTexture() != sheet) {
                undressed.push_back(sprite->getSpriteFrame()->getName());
            }
        }
        forEachFrameKey(dynamic_cast<eng::Timeline*>(node->getActionByTag(eng::TimelineActionTag)),
            [&](const eng::Keyframe& key) {
                if (key.frameName.rfind(folder, 0) != 0) {
                    undressed.push_back(key.frameName);
                }
            });
        for (const eng::Node* child : node->getChildren()) {
            collect(child);
        }
    }
};

// Loads the world's sheet and puts its folders before the default world's; answers the sheet's image.
const eng::Texture2D* wearWorld(const std::string& theme)
{
    resourceHelper::loadSpriteSheetToCache(theme);
    resourceHelper::setThemeFolder(theme);
    return eng::TextureCache::getInstance()->getTextureForKey(
        eng::FileUtils::getInstance().fullPathForFilename("res/" + theme + ".png"));
}

// Each monster that a world can deal, as it shows in that world: the registry builds it under the
// world's folders, and every picture it shows must be one of the world's own.
class WorldDress : public test::RecipeTest, public ::testing::WithParamInterface<World> {
protected:
    void SetUp() override
    {
        test::RecipeTest::SetUp();
        standInForNoWorld(GetParam());
    }
};

TEST_P(WorldDress, EveryMonsterThatTheWorldDealsWearsItsDress)
{
    const std::string& theme = GetParam().theme;
    ASSERT_NE(theme, DefaultTheme);
    const eng::Texture2D* sheet = wearWorld(theme);
    ASSERT_NE(sheet, nullptr);
    int monsters = 0;
    for (const std::string& name : objectsDealtIn(theme)) {
        std::vector<EntityId> made;
        collectMonsters(EntityFactory::createObject(name.c_str()), made);
        for (EntityId monster : made) {
            ++monsters;
            Pictures pictures {sheet, theme + "/"};
            pictures.collect(Entity::getTransform(monster)->getNode());
            EXPECT_GT(pictures.shown, 0) << name;
            EXPECT_TRUE(pictures.undressed.empty())
                << name << " shows " << ::testing::PrintToString(pictures.undressed);
        }
    }
    EXPECT_GT(monsters, 0) << "no monster in the world's scenes";
}

// The platforms that the generator deals, in the worlds that trim all of them: every picture that
// they show, the broken halves' too, is one of the world's own.
class WorldTrim : public test::RecipeTest { };

TEST_F(WorldTrim, TheGeneratedPlatformsOfTheRainyAndFlyingWorldsShowOnlyTheirArt)
{
    const std::vector<std::string> generated {"static", "moving", "broken"};
    for (const std::string& theme : std::vector<std::string> {"rainy", "aviator"}) {
        const eng::Texture2D* sheet = wearWorld(theme);
        ASSERT_NE(sheet, nullptr) << theme;
        for (const std::string& name : generated) {
            Pictures pictures {sheet, theme + "/"};
            pictures.collect(Entity::getTransform(EntityFactory::createObject(name.c_str()))->getNode());
            EXPECT_GT(pictures.shown, 0) << theme << " " << name;
            EXPECT_TRUE(pictures.undressed.empty())
                << theme << " " << name << " shows " << ::testing::PrintToString(pictures.undressed);
        }
    }
}

// Where a node and those below it draw, as a mask over the screen: one flag a pixel, bottom row first.
std::vector<bool> drawnMask(eng::Node* node)
{
    const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    const int width = static_cast<int>(screen.width);
    const int height = static_cast<int>(screen.height);
    eng::RefPtr<eng::RenderTexture> target(eng::RenderTexture::create(width, height));
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(node);
    target->end();
    const std::vector<std::uint8_t> pixels = target->readPixels();
    std::vector<bool> mask(pixels.size() / 4);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        mask[i] = pixels[i * 4 + 3] != 0;
    }
    return mask;
}

// Points between the nearest drawn pixels of two masks, up to `reach`; `reach` + 1 when farther.
int gapBetween(const std::vector<bool>& a, const std::vector<bool>& b, int width, int reach)
{
    const int height = static_cast<int>(a.size()) / width;
    int nearest = reach + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!a[static_cast<std::size_t>(y * width + x)]) {
                continue;
            }
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int bx = x + dx;
                    const int by = y + dy;
                    if (bx >= 0 && by >= 0 && bx < width && by < height
                        && b[static_cast<std::size_t>(by * width + bx)]) {
                        nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                    }
                }
            }
        }
    }
    return nearest;
}

// The carousel of the whole game, turned to each world in turn: from the moment an entry comes to
// rest until its zoom has settled, its level number keeps clear of the picture it shows (its
// costume, or the suit column with the suit it rests on).
class CarouselEntries : public wholegame::WholeGame { };

TEST_F(CarouselEntries, EveryLevelNumberStandsClearOfItsEntrysPicture)
{
    constexpr int LeastGap = 8; // points of paper between the number and the picture
    constexpr int LookEvery = 15; // frames
    // Textures made before the drawing context would draw nothing.
    if (!eng::test::GLContext::get().ok()) {
        GTEST_SKIP() << "no drawing context";
    }
    boot();
    endRun();
    runFor(MenuSettleFrames);
    const int width = static_cast<int>(eng::Director::getInstance()->getVisibleSize().width);
    CharacterSelectionScreenController* screen = carousel();
    int checked = 0;
    for (CharacterDescScroll& entry : screen->getEntries()) {
        if (entry.levelNumberText == nullptr || entry.level < 1) {
            continue; // the creature at the far left has no level
        }
        while (screen->getSelectedIndex() != entry.carouselIndex && !HasFatalFailure()) {
            Message press(screen->getSelectedIndex() < entry.carouselIndex ? Msg_Controller_Right
                                                                           : Msg_Controller_Left);
            sendMessage(press);
            runUntil([&] { return !screen->getCarousel()->isAnimatedActionActive(); }, "a still carousel");
        }
        eng::Node* picture
            = entry.suitsView != nullptr ? static_cast<eng::Node*>(entry.suitsView) : entry.costumeNode;
        ASSERT_NE(picture, nullptr) << entry.category;
        int gap = LeastGap + 1;
        for (int frame = 0; frame < SettleFrames; frame += LookEvery) {
            runFor(LookEvery);
            gap = std::min(
                gap, gapBetween(drawnMask(entry.levelNumberText), drawnMask(picture), width, LeastGap));
        }
        EXPECT_GE(gap, LeastGap) << entry.category << ": the level number comes within " << gap
                                 << " points of the picture";
        ++checked;
    }
    EXPECT_GE(checked, static_cast<int>(offeredWorlds().size()));
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldUnlock, ::testing::ValuesIn(laterWorlds()), rowName);
INSTANTIATE_TEST_SUITE_P(Worlds, CarouselSwitches, ::testing::ValuesIn(laterWorlds()), rowName);
INSTANTIATE_TEST_SUITE_P(Worlds, WorldDress, ::testing::ValuesIn(laterWorlds()), rowName);

} // namespace
} // namespace kz2
