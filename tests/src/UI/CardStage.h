#pragma once

#include "CardsTestSupport.h"

#include "../../engine/RenderTestSupport.h"
#include "Core/CommonPayloads.h"
#include "Core/MessageHandler.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Render/LayerColor.h"
#include "Render/RenderTexture.h"
#include "Scene/Node.h"

#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace kz2::cardtests {

// Answers the layer queries as a game scene does, with plain nodes on the stage.
class LayerStandIn : public MessageHandler {
public:
    explicit LayerStandIn(eng::Node* stage)
    {
        for (auto& layer : layers) {
            layer = eng::Node::create();
            stage->addChild(layer.get());
        }
    }
    void handleMessage(Message& message) override
    {
        if (auto* query = message.as<MsgGetNode>();
            query != nullptr && message.id == Msg_Get_Layer_Node && query->index >= 0 && query->index < 9) {
            query->node = layers[static_cast<std::size_t>(query->index)].get();
        }
    }
    eng::Node* layer(int index) const { return layers[static_cast<std::size_t>(index)].get(); }

    std::array<eng::RefPtr<eng::Node>, 9> layers;
};

// Cards on a 9 by 16 screen of 640 x 1138 points, whose layer queries the stand-in answers.
class StagedCardsTest : public CardsTest {
protected:
    static constexpr float ScreenHeight = 1138.0f;

    void SetUp() override
    {
        eng::test::GLContext::get(); // textures made before the context would draw nothing
        CardsTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        eng::Director* director = eng::Director::getInstance();
        director->setDesignResolutionSize({640.0f, ScreenHeight});
        director->setFrameSize({640.0f, ScreenHeight});
        setGlobalNotificationCenter(&center);
        layers = std::make_unique<LayerStandIn>(stage.get());
        center.registerHandler(layers.get());
    }
    void TearDown() override
    {
        if (layers) {
            center.unregisterHandler(layers.get());
            setGlobalNotificationCenter(nullptr);
        }
        CardsTest::TearDown();
    }

    NotificationCenter center;
    std::unique_ptr<LayerStandIn> layers;
};

// Draws what `root` holds over paper, as windows of 450 x 800 and 396 x 704 pixels show the
// 640-point-wide screen, and keeps the pictures (in KZ2_SHOTS when set) as NAME-WxH.png.
inline void drawAtPhoneSizes(eng::Node* root, const std::string& name, float screenHeight = 1138.0f)
{
    if (!eng::test::GLContext::get().ok()) {
        return;
    }
    eng::RefPtr<eng::Node> paper = eng::LayerColor::create({251, 241, 221, 255}, 640.0f, screenHeight);
    root->addChild(paper.get(), -1);
    const char* folder = std::getenv("KZ2_SHOTS");
    const std::filesystem::path dir = folder ? std::filesystem::path(folder)
                                             : std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(dir);
    // Shrunk from its lower-left corner, as the screen maps onto the phone's pixels.
    const float scale = root->getScale();
    const eng::Vec2 anchor = root->getAnchorPoint();
    const eng::Vec2 position = root->getPosition();
    root->setAnchorPoint({0.0f, 0.0f});
    root->setPosition({0.0f, 0.0f});
    for (const auto& [width, height] : {std::pair {450, 800}, std::pair {396, 704}}) {
        root->setScale(static_cast<float>(width) / 640.0f);
        eng::RenderTexture* target = eng::RenderTexture::create(width, height);
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(root);
        target->end();
        EXPECT_TRUE(target->saveToFile((dir / fmt::format("{}-{}x{}.png", name, width, height)).string()));
    }
    root->setScale(scale);
    root->setAnchorPoint(anchor);
    root->setPosition(position);
    paper->removeFromParent();
}

} // namespace kz2::cardtests
