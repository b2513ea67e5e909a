#pragma once

#include "../BuiltContent.h"
#include "../Core/Physics/PhysicsTestShapes.h"
#include "Files/FileUtils.h"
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
