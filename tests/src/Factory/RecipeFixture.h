#pragma once

#include "../BuiltContent.h"
#include "Actions/ActionManager.h"
#include "Base/Report.h"
#include "Core/Component.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Files/FileUtils.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <gtest/gtest.h>
#include <optional>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace kz2::test {

// The built content on the search path, the registry filled, and every report but missing art a
// failure: the art of many objects is drawn later, and a recipe must build its object without it.
class RecipeTest : public ::testing::Test {
protected:
    static constexpr eng::Size DesignSize {640, 960}; // points

    void SetUp() override
    {
        eng::Director::getInstance()->setFrameSize(DesignSize);
        eng::Director::getInstance()->setDesignResolutionSize(DesignSize);
        content.emplace();
        previousSink = eng::setReportSink([this](std::string_view text) {
            reports.emplace_back(text);
            if (!isMissingArt(text) && !expectReports) {
                ADD_FAILURE() << "report: " << text;
            }
        });
        physics::PhysicsShapeCache::getInstance().reset();
        loadBuiltShapes();
        loadBuiltSheet();
        resourceHelper::clearThemeFolders();
        resourceHelper::setThemeFolder("original");
        setGlobalNotificationCenter(&center);
        EntityFactory::clear();
        EntityFactory::prepareFactory();
    }

    void TearDown() override
    {
        Entity::clear();
        setGlobalNotificationCenter(nullptr);
        EntityFactory::clear();
        // Other tests find the registry as start-up leaves it.
        EntityFactory::prepareFactory();
        resourceHelper::clearThemeFolders();
        content.reset();
        eng::setReportSink(previousSink);
    }

    // Frames and editor scenes are drawn by the content; everything else must be quiet.
    static bool isMissingArt(std::string_view text)
    {
        return text.find("no such sprite frame") != std::string_view::npos
            || text.find("no such scene file") != std::string_view::npos
            || text.find("no such image") != std::string_view::npos;
    }

    // The type ids of the entity's components in attachment order.
    static std::vector<std::uint32_t> componentTypes(EntityId id)
    {
        std::vector<std::uint32_t> types;
        for (const ComponentId& component : Entity::getComponentSet(id)) {
            if (Component* live = component.resolve()) {
                types.push_back(live->getTypeId());
            }
        }
        return types;
    }

    // The shapes of the entity's bodies in attachment order.
    static std::vector<std::uint64_t> bodyShapes(EntityId id)
    {
        std::vector<std::uint64_t> shapes;
        for (const ComponentId& component : Entity::getComponentSet(id)) {
            Component* live = component.resolve();
            if (live && live->getTypeId() == PhysicsComponent::TypeId) {
                shapes.push_back(static_cast<PhysicsComponent*>(live)->getShapeHash());
            }
        }
        return shapes;
    }

    NotificationCenter center;
    std::optional<ContentSearchPath> content;
    std::vector<std::string> reports;
    bool expectReports = false;
    eng::ReportSink previousSink;
};

// Recipes' objects on a running stage, where their actions and timelines play.
class RecipeStageTest : public RecipeTest {
protected:
    void TearDown() override
    {
        eng::Director::getInstance()->end();
        Globals::setPlayerEntityId({});
        RecipeTest::TearDown();
    }
    eng::Node* stage()
    {
        if (!_stage) {
            _stage = eng::Scene::create();
            eng::Director::getInstance()->runWithScene(_stage.get());
            eng::Director::getInstance()->mainLoop(1.0f / 60);
        }
        return _stage.get();
    }
    static void play(float seconds)
    {
        for (float left = seconds; left > 1e-6f; left -= 1.0f / 60) {
            eng::Director::getInstance()->getActionManager()->update(1.0f / 60);
        }
    }

private:
    eng::RefPtr<eng::Scene> _stage;
};

} // namespace kz2::test
