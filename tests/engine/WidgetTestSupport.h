#pragma once

#include "Base/Ref.h"
#include "Base/Report.h"
#include "Input/EventDispatcher.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Text/FontLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng::test {

// A running scene to put widgets on, touches in design points, and a failure on any report.
class WidgetTest : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;
    static constexpr Size DesignSize {640, 960};
    static constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    void SetUp() override
    {
        _previousSink = setReportSink([](std::string_view text) { ADD_FAILURE() << "report: " << text; });
        // The game's fonts are assets; tests draw text with the system's.
        FontLibrary::getInstance().setFallbackFonts({SystemFont});
        director = Director::getInstance();
        dispatcher = director->getEventDispatcher();
        // One design point a pixel: drag thresholds are measured on the screen.
        director->setDesignResolutionSize(DesignSize);
        director->setFrameSize(DesignSize);
        scene = Scene::create();
        director->runWithScene(scene);
        frames(1);
    }

    void TearDown() override
    {
        dispatcher->removeAllEventListeners();
        director->end();
        AutoreleasePool::instance().drain();
        setReportSink(std::move(_previousSink));
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            director->mainLoop(Frame);
        }
    }

    void touch(TouchPhase phase, Vec2 at, int id = 0) { dispatcher->dispatchTouches(phase, {{id, at}}); }
    void tap(Vec2 at, int id = 0)
    {
        touch(TouchPhase::Began, at, id);
        touch(TouchPhase::Ended, at, id);
    }
    // A drag in `steps` moves, one a frame, ending with the finger lifted.
    void drag(Vec2 from, Vec2 to, int steps = 10, bool lift = true)
    {
        touch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            touch(TouchPhase::Moved, Vec2::lerp(from, to, static_cast<float>(i) / steps));
            frames(1);
        }
        if (lift) {
            touch(TouchPhase::Ended, to);
        }
    }

    Director* director = nullptr;
    EventDispatcher* dispatcher = nullptr;
    RefPtr<Scene> scene;
    std::vector<std::string> log;

private:
    ReportSink _previousSink;
};

} // namespace eng::test
