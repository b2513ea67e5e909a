#pragma once

#include "../../engine/RenderTestSupport.h"
#include "../BuiltContent.h"
#include "../Core/Physics/PhysicsTestShapes.h"
#include "Files/FileUtils.h"
#include "Render/LayerColor.h"
#include "Render/RenderTexture.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <gtest/gtest.h>
#include <optional>

#include <cstdlib>
#include <string>
#include <vector>

namespace kz2::cardtests {

constexpr float Frame = 1.0f / 60.0f; // seconds
constexpr eng::Color4B Paper {251, 241, 221, 255}; // what the screens are drawn over
constexpr float ScreenWidth = 640.0f; // points

// The stage drawn over paper, as the screen shows it, into a picture `height` points tall.
inline eng::RenderTexture* drawOverPaper(eng::Node* stage, float height)
{
    eng::RefPtr<eng::Node> paper = eng::LayerColor::create(Paper, ScreenWidth, height);
    stage->addChild(paper.get(), -1);
    eng::RenderTexture* target
        = eng::RenderTexture::create(static_cast<int>(ScreenWidth), static_cast<int>(height));
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(stage);
    target->end();
    paper->removeFromParent();
    return target;
}

inline eng::test::Pixels pixelsOverPaper(eng::Node* stage, float height)
{
    return {
        static_cast<int>(ScreenWidth), static_cast<int>(height), drawOverPaper(stage, height)->readPixels()};
}

// The cards read their scenes from the built content, so these checks see the scenes that the game
// ships: holders with the names the code looks for, buttons of the right kind.
class CardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        content.emplace();
        if (!content->found()) {
            GTEST_SKIP() << "the built content is needed";
        }
        forgetCardScenes();
        stage = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(stage.get());
        step(1);
    }
    void TearDown() override
    {
        if (stage) {
            stage->removeAllChildren();
        }
        forgetCardScenes();
        content.reset();
        EXPECT_TRUE(reports.lines.empty()) << reports.lines.front();
    }
    // Other checks may have cached a stand-in or an empty scene under the cards' names.
    static void forgetCardScenes()
    {
        for (const char* name : {"consentcard_agree", "agegatecard_horz"}) {
            SceneFileCache::getInstance().remove(name);
        }
    }
    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->mainLoop(Frame);
        }
    }

    eng::RefPtr<eng::Scene> stage;
    testing::ReportLog reports;
    std::optional<test::ContentSearchPath> content;
};

} // namespace kz2::cardtests
