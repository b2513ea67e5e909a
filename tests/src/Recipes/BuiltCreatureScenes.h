#pragma once

// What the checks of a world's real creature scenes share: the built content searched first, the
// default theme folder, the scenes and clips under the world's names loaded afresh before and after
// each test, and no report while it runs.
#include "Base/Report.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Timeline/TimelineCache.h"

#include "../BuiltContent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kz2::test {

class BuiltCreatureScenes : public ::testing::Test {
protected:
    explicit BuiltCreatureScenes(std::vector<const char*> sceneNames)
        : _sceneNames(std::move(sceneNames))
    {
    }

    void SetUp() override
    {
        if (!path.found()) {
            GTEST_SKIP() << "needs the built content (KZ2_TEST_ASSETS)";
        }
        previousSink = eng::setReportSink([this](std::string_view text) { reports.emplace_back(text); });
        resourceHelper::clearThemeFolders();
        resourceHelper::setThemeFolder("original");
        forgetScenes();
    }

    void TearDown() override
    {
        if (!path.found()) {
            return;
        }
        forgetScenes();
        resourceHelper::clearThemeFolders();
        eng::setReportSink(previousSink);
        EXPECT_EQ(reports, std::vector<std::string> {});
    }

    static eng::RefPtr<eng::Node> scene(const char* name)
    {
        return eng::RefPtr<eng::Node>(SceneFileCache::getInstance().createNode(name));
    }

    static eng::RefPtr<eng::Timeline> timeline(const char* name)
    {
        return eng::RefPtr<eng::Timeline>(SceneFileCache::getInstance().createTimeline(name));
    }

    ContentSearchPath path;
    eng::ReportSink previousSink;
    std::vector<std::string> reports;

private:
    // Other tests of the process put small stand-ins under these names, and their timelines are kept
    // by name apart from the scenes.
    void forgetScenes() const
    {
        eng::TimelineCache::getInstance()->clear();
        for (const char* name : _sceneNames) {
            SceneFileCache::getInstance().removeCached(name);
            SceneFileCache::getInstance().remove(name);
        }
    }

    std::vector<const char*> _sceneNames;
};

} // namespace kz2::test
