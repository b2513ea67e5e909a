#include "../BuiltContent.h"

#include "../../engine/RenderTestSupport.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "Managers/GameEventsManager.h"
#include "Render/LayerColor.h"
#include "Render/RenderTexture.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Storage/SerializedData.h"
#include "UI/LiveNotifications.h"
#include "Widgets/Text.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kz2 {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int RestFrames = 30; // the banners have slid in and rest

// Hands the banners that tasks post to the banner layout, as the interface manager does in play.
class BannerRoute : public MessageHandler {
public:
    explicit BannerRoute(LiveNotificationsManager& banners)
        : _banners(banners)
    {
    }
    void handleMessage(Message& message) override { _banners.handleMessage(message); }

private:
    LiveNotificationsManager& _banners;
};

// The missions of the game's task files as a scene shows them, on the window shapes the game opens
// with. With KZ2_SHOTS set the pictures are kept as PNGs.
class TaskBannersFit : public eng::test::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        content.emplace();
        if (!content->found()) {
            GTEST_SKIP() << "the built content is needed";
        }
        resourceHelper::clearThemeFolders();
        test::loadBuiltSheet(test::SheetTextures::Afresh);
        SceneFileCache::getInstance().remove("livenotification2");
        setGlobalNotificationCenter(&center);
        manager().loadData();
    }
    void TearDown() override
    {
        if (content && content->found()) {
            manager().loadFromData({}, {}, {}, {});
            manager().getMissionsData()->values.clear();
            Globals::ActiveCharacter.clear();
            setGlobalNotificationCenter(nullptr);
            eng::Director::getInstance()->end();
        }
        content.reset();
        RenderTest::TearDown();
    }
    static GameEventsManager& manager() { return *GameEventsManager::getInstance(); }

    NotificationCenter center;
    std::optional<test::ContentSearchPath> content;
};

// Each banner stands whole on the screen with its text on its card; standard banners stack up from
// their place and lasting ones down from theirs, and wide ones of the two kinds meet across the screen.
void expectOnScreenAndApart(const std::vector<eng::Node*>& shown, eng::Size visible)
{
    for (eng::Node* banner : shown) {
        auto* text = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("NotificationText", banner));
        eng::Node* card = findFirstNodeWithName("card", banner);
        ASSERT_TRUE(text && card);
        SCOPED_TRACE(text->getString());
        const eng::Rect box = banner->getCascadeBoundingBox();
        EXPECT_TRUE(box.minX() >= 0.0f && box.minY() >= 0.0f && box.maxX() <= visible.width
            && box.maxY() <= visible.height)
            << "cut off at " << box.origin.x << ", " << box.origin.y;
        EXPECT_LE(text->getBoundingBox().maxX(), card->getBoundingBox().maxX())
            << "the text runs off its card";
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const eng::Rect a = shown[i]->getCascadeBoundingBox(), b = shown[j]->getCascadeBoundingBox();
            EXPECT_FALSE(
                a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY())
                << "banners " << i << " and " << j << " overlap";
        }
    }
}

TEST_F(TaskBannersFit, TheMissionsOfAClimbStandOnScreenAndApart)
{
    const struct {
        const char* name;
        float width; // pixels of the window
        float height;
    } shapes[] = {{"450x800", 450.0f, 800.0f}, {"288x512", 288.0f, 512.0f}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        auto* director = eng::Director::getInstance();
        director->setFrameSize({shape.width, shape.height});
        director->setDesignResolutionSize({640.0f, 960.0f});
        const eng::Size visible = director->getVisibleSize();
        eng::RefPtr<eng::Node> screen
            = eng::LayerColor::create({251, 241, 221, 255}, visible.width, visible.height);
        eng::RefPtr<eng::Scene> stage = eng::Scene::create();
        director->runWithScene(stage.get());
        stage->addChild(screen.get());
        LiveNotificationsManager banners;
        banners.setParentNode(screen.get());
        BannerRoute route(banners);
        center.registerHandler(&route);

        // The basketball suit gets the baskets mission, which keeps its banner, and two passing ones;
        // an arrival mission adds a second lasting banner.
        Globals::ActiveCharacter = "basketball";
        Message loaded(Msg_Game_Scene_Loaded);
        sendMessage(loaded);
        MsgGameEventMessage arrival(GameEventCode::AddArrivalMission, "star/star.png", 2500.0f);
        manager().handleMessage(arrival);
        for (int frame = 0; frame < RestFrames; ++frame) {
            director->mainLoop(FrameSeconds);
        }

        std::vector<eng::Node*> shown;
        for (const auto& holder : banners.standardHolders()) {
            shown.push_back(holder.node.get());
        }
        for (const auto& holder : banners.persistentHolders()) {
            shown.push_back(holder.node.get());
        }
        EXPECT_EQ(shown.size(), 4u);
        expectOnScreenAndApart(shown, visible);
        if (const char* shots = std::getenv("KZ2_SHOTS")) {
            eng::RenderTexture* target = eng::RenderTexture::create(
                static_cast<int>(visible.width), static_cast<int>(visible.height));
            target->beginWithClear(0, 0, 0, 0);
            target->visitNode(screen.get());
            target->end();
            target->saveToFile(std::string(shots) + "/task-banners-" + shape.name + ".png");
        }
        Message lost(Msg_Player_Lost);
        sendMessage(lost);
        center.unregisterHandler(&route);
        screen->removeFromParent();
    }
}

} // namespace
} // namespace kz2
