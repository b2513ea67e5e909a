#pragma once

#include "Actions/ActionManager.h"
#include "Base/Report.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <gtest/gtest.h>

namespace eng::testing {

inline constexpr float Frame = 1.0f / 60.0f;

// A running scene with one node on it; steps the action manager directly, so that frame times
// are exactly what a test asks for.
class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previousSink = setReportSink([](std::string_view text) { ADD_FAILURE() << "report: " << text; });
        director = Director::getInstance();
        actions = director->getActionManager();
        scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop(Frame);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override
    {
        director->end();
        AutoreleasePool::instance().drain();
        setReportSink(_previousSink);
    }

    void step(float dt = Frame, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            actions->update(dt);
        }
    }

    Director* director = nullptr;
    ActionManager* actions = nullptr;
    Scene* scene = nullptr;
    Node* node = nullptr;

private:
    ReportSink _previousSink;
};

} // namespace eng::testing
