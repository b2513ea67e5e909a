#pragma once

#include "../../engine/RenderTestSupport.h"
#include "CardsTestSupport.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Effects/Effects.h"
#include "Factory/EntityFactory.h"
#include "Generation/GeneratorValuesManager.h"
#include "Input/EventDispatcher.h"
#include "Managers/CharactersManager.h"
#include "Render/Sprite.h"
#include "Resources/ResourceLibrary.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/Carousel.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kz2::carouseltests {

// Stands in for the game scene: its layers, the score card's coins label, and a record of broadcasts.
class SceneStandIn : public MessageHandler {
public:
    explicit SceneStandIn(eng::Node* stage)
    {
        for (auto& layer : layers) {
            layer = eng::Node::create();
            stage->addChild(layer.get());
        }
        coins = eng::Node::create();
        layers[8]->addChild(coins.get());
        coins->setPosition({560.0f, 1080.0f});
        label = eng::Node::create();
        coins->addChild(label.get());
    }
    void handleMessage(Message& message) override
    {
        ids.push_back(message.id);
        if (auto* query = message.as<MsgGetNode>()) {
            if (message.id == Msg_Get_Layer_Node && query->index >= 0 && query->index < 9) {
                query->node = layers[static_cast<std::size_t>(query->index)].get();
            } else if (message.id == Msg_Get_Coins_Label) {
                query->node = label.get();
            }
        }
        if (message.id == Msg_Set_Coins_Label) {
            coinsShown = message.as<MsgWithInt>()->value;
        }
    }
    int count(std::int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }

    std::array<eng::RefPtr<eng::Node>, 9> layers;
    eng::RefPtr<eng::Node> coins;
    eng::RefPtr<eng::Node> label;
    std::vector<std::int32_t> ids;
    int coinsShown = -1;
};

// The records dress every level in the default world, which is the one that the checks' content
// holds in full; the screen keys its entries by level all the same.
inline eng::ValueMap character(
    int level, int points, const std::string& name, const std::string& world = "original")
{
    return {{"level", level}, {"points", points}, {"sku", "sku." + name}, {"category", world}};
}

// Four levels that need 100, 200 and 300 points.
inline eng::ValueMap fourLevels()
{
    return {{"a1", character(1, 0, "a1")}, {"b2", character(2, 100, "b2")}, {"c3", character(3, 200, "c3")},
        {"d4", character(4, 300, "d4")}};
}

// The screen writes settings; a folder for each run of the checks keeps runs that go at once apart.
// The stores keep the folder that they first met, so it lasts as long as the process.
struct SettingsFolder {
    SettingsFolder()
    {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() / ("kz2-carousel-" + std::to_string(seed()));
        std::filesystem::create_directories(path);
    }
    ~SettingsFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

inline const SettingsFolder& settingsFolder()
{
    static const SettingsFolder folder;
    return folder;
}

class Carousel : public cardtests::CardsTest {
protected:
    void SetUp() override
    {
        // Textures made before the drawing context would draw nothing in the pictures.
        eng::test::GLContext::get();
        savedWritable = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(settingsFolder().path.string() + "/");
        cardtests::CardsTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        eng::Director* director = eng::Director::getInstance();
        savedFrame = director->getFrameSize();
        director->setDesignResolutionSize({640.0f, screenHeight});
        director->setFrameSize({640.0f, screenHeight});
        Globals::DeviceScreenCoefficient = screenCoefficient;
        CoreTime::averageFpsFactor = 1.0f; // the scroll passes step by the frame rate the game measures
        Globals::CoinsCollected = 0;
        Globals::ActiveCharacter.clear();
        center = std::make_unique<NotificationCenter>();
        previous = getGlobalNotificationCenter();
        setGlobalNotificationCenter(center.get());
        standIn = std::make_unique<SceneStandIn>(stage.get());
        center->registerHandler(standIn.get());
        GeneratorValuesManager::getInstance().loadData();
        // The carousel offers the worlds whose theme is registered; the checks' default world is.
        EntityFactory::clear();
        EntityFactory::addEffectsToMap("original", createEffect<Effects>);
        for (const char* sku : {"sku.a1", "sku.b2", "sku.c3", "sku.d4"}) {
            Inventory::getInstance().setProductQuantityForProductWithId(sku, 0);
        }
        UserSettings& settings = UserSettings::getInstance();
        settings.setValueVectorForKey(CharactersManager::LevelsScoresKey, {});
        settings.setStringForKey(CharactersManager::SelectedCharacterKey, "a1");
        settings.setStringForKey(CharactersManager::SelectedThemeKey, "original");
        settings.setIntegerForKey("coins", 0);
    }
    void TearDown() override
    {
        screen.reset();
        EntityFactory::clear();
        if (center) {
            center->unregisterHandler(standIn.get());
            setGlobalNotificationCenter(previous);
            eng::Director::getInstance()->setDesignResolutionSize(savedFrame);
            eng::Director::getInstance()->setFrameSize(savedFrame);
        }
        cardtests::CardsTest::TearDown();
        eng::FileUtils::getInstance().setWritablePath(savedWritable);
    }

    // A screen over `records` with `points` stored for the levels, shown and come to rest.
    void show(eng::ValueMap records = fourLevels(), const eng::ValueVector& points = {})
    {
        UserSettings::getInstance().setValueVectorForKey(CharactersManager::LevelsScoresKey, points);
        CharactersManager::getInstance().loadFromRecords(std::move(records), "carousel test");
        screen = std::make_unique<CharacterSelectionScreenController>();
        screen->loadAssets();
        center->registerHandler(screen.get());
        // The stand-in scene draws with its default camera only.
        screen->addToParentWithDelay(layer(4), 0.1f, 1);
        step(120);
    }
    eng::Node* layer(int index) const { return standIn->layers[static_cast<std::size_t>(index)].get(); }
    void send(std::int32_t id)
    {
        Message message(id);
        sendMessage(message);
    }
    void tapScreen(eng::Vec2 at = {320.0f, 800.0f})
    {
        auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouches(eng::TouchPhase::Began, {{0, at}});
        dispatcher->dispatchTouches(eng::TouchPhase::Ended, {{0, at}});
    }
    // The run's coins come back to the screen as a finished run does.
    void finishRun(int coins)
    {
        Globals::CoinsCollected = coins;
        MsgWithInt finished(Msg_Game_Finished, 1000);
        sendMessage(finished);
    }
    std::string leftNumber() { return screen->getLevelBar().getLeftNumber()->getString(); }

    std::unique_ptr<NotificationCenter> center;
    NotificationCenter* previous = nullptr;
    std::unique_ptr<SceneStandIn> standIn;
    std::unique_ptr<CharacterSelectionScreenController> screen;
    std::string savedWritable;
    eng::Size savedFrame;
    float screenHeight = 1138.0f; // points: the shortest screen the layout is made for
    float screenCoefficient = 0.0f;
};

// The world box of a node's drawn content.
inline eng::Rect worldBox(eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace({0.0f, 0.0f});
    const eng::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The screen at the tallest height the layout is made for, too.
class TallCarousel : public Carousel {
protected:
    void SetUp() override
    {
        screenHeight = 1387.0f;
        screenCoefficient = 1.0f;
        Carousel::SetUp();
    }
};

} // namespace kz2::carouseltests
