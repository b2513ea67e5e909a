#pragma once

#include "Actions/Action.h"
#include "Base/Ref.h"
#include "Base/Report.h"
#include "Input/EventDispatcher.h"
#include "Render/Renderer.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace eng::test {

// Leaves the director as it found it, and fails on any report and on objects left alive.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previousSink = setReportSink([](std::string_view text) { ADD_FAILURE() << "report: " << text; });
        AutoreleasePool::instance().drain();
        _liveAtStart = Ref::liveObjects();
    }

    void TearDown() override
    {
        auto* director = Director::getInstance();
        director->end();
        director->resume();
        director->startAnimation();
        director->setRenderer(nullptr);
        director->setDesignResolutionSize({640, 960});
        director->setFrameSize({640, 960});
        director->getEventDispatcher()->setTouchesEnabled(true);
        AutoreleasePool::instance().drain();
        EXPECT_EQ(Ref::liveObjects(), _liveAtStart) << "objects leaked";
        setReportSink(std::move(_previousSink));
    }

    // Whole frames of exactly 1/60 s.
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Director::getInstance()->mainLoop(FrameSeconds);
        }
    }

    // Outlives the test body: the scenes that write to it end in TearDown.
    std::vector<std::string> log;

private:
    ReportSink _previousSink;
    std::int64_t _liveAtStart = 0;
};

// Calls back on each step; does not end within a test.
class ProbeAction : public ActionInterval {
public:
    static constexpr float LongSeconds = 1000;

    static ProbeAction* create(std::function<void()> onStep)
    {
        auto* action = new ProbeAction();
        action->initWithDuration(LongSeconds);
        action->_onStep = std::move(onStep);
        action->autorelease();
        return action;
    }
    ProbeAction* clone() const override { return create(_onStep); }
    void update(float /*t*/) override
    {
        if (_onStep) {
            _onStep();
        }
    }

private:
    std::function<void()> _onStep;
};

// Records the camera passes.
class RecordingRenderer : public Renderer {
public:
    void beginCameraPass(std::uint16_t cameraFlag, const AffineTransform& view) override
    {
        Renderer::beginCameraPass(cameraFlag, view);
        passes.push_back(cameraFlag);
    }
    std::vector<std::uint16_t> passes;
};

// Writes "name@camera" into a log when drawn.
class DrawProbe : public Node {
public:
    static DrawProbe* create(const std::string& name, std::vector<std::string>* log)
    {
        auto* node = createAutoreleased<DrawProbe>();
        node->setName(name);
        node->_log = log;
        return node;
    }
    void draw(Renderer& renderer, const AffineTransform& /*world*/) override
    {
        _log->push_back(getName() + "@" + std::to_string(renderer.visitingCameraFlag()));
    }

private:
    std::vector<std::string>* _log = nullptr;
};

// Records the life calls that the game polls for.
class LifeProbe : public Scene {
public:
    static LifeProbe* create(std::vector<std::string>* log, std::string name)
    {
        auto* scene = createAutoreleased<LifeProbe>();
        scene->_log = log;
        scene->_name = std::move(name);
        return scene;
    }
    void onEnter() override
    {
        Scene::onEnter();
        _log->push_back(_name + " enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        _log->push_back(_name + " entered");
    }
    void onExit() override
    {
        Scene::onExit();
        _log->push_back(_name + " exit");
    }

private:
    std::vector<std::string>* _log = nullptr;
    std::string _name;
};

} // namespace eng::test
