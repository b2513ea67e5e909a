#pragma once

#include "../BuiltContent.h"
#include "Actions/ActionManager.h"
#include "Base/Report.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MessageHandler.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Files/FileUtils.h"
#include "Platform/AudioManager.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"

#include <gtest/gtest.h>
#include <optional>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace kz2::testing {

constexpr float ReferenceFrame = 1.0f / 60.0f; // seconds

// A scene that holds entities and lets a test answer the game scene's queries.
class ObjectsScene : public Scene {
public:
    void update() override { }
    void load() override { }
    void unload() override { }
    bool isLoaded() override { return true; }
};

// Hears every broadcast: keeps the ids, and lets a test answer queries or look at payloads.
class Broadcasts : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        ids.push_back(message.id);
        if (answer) {
            answer(message);
        }
    }
    int count(std::int32_t id) const
    {
        int n = 0;
        for (const std::int32_t seen : ids) {
            n += seen == id ? 1 : 0;
        }
        return n;
    }

    std::vector<std::int32_t> ids;
    std::function<void(Message&)> answer;
};

// The real core with one scene, a message centre that the test hears, a 640 x 960 screen and a
// steady 60 frames a second; any report fails the test.
class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previousSink
            = eng::setReportSink([](std::string_view text) { ADD_FAILURE() << "report: " << text; });
        _previousCenter = getGlobalNotificationCenter();
        setGlobalNotificationCenter(&center);
        center.registerHandler(&broadcasts);
        eng::Director::getInstance()->setFrameSize({640, 960});
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        Globals::setActiveScene(&scene);
        setFrame(1.0f);
        // Sounds are the content's; these tests listen to what the objects do, not to the files.
        if (AudioManager* audio = AudioManager::getInstance()) {
            _wasMuted = audio->muted;
            audio->muted = true;
        }
        // The built content, for the fonts that text falls back on.
        _content.emplace();
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        for (const std::string& frame : _frames) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(frame);
        }
        if (_stage) {
            eng::Director::getInstance()->end();
            _stage = nullptr;
        }
        Globals::setActiveScene(nullptr);
        Globals::setPlayerEntityId({});
        Entity::clear();
        center.unregisterHandler(&broadcasts);
        setGlobalNotificationCenter(_previousCenter);
        eng::AutoreleasePool::instance().drain();
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->muted = _wasMuted;
        }
        eng::setReportSink(_previousSink);
        _content.reset();
    }

    // Every factor of the clock as if each frame lasted f reference frames.
    static void setFrame(float f)
    {
        CoreTime::deltaTime = f * ReferenceFrame;
        CoreTime::fpsFactor = f;
        CoreTime::averageDeltaTime = f * ReferenceFrame;
        CoreTime::averageFpsFactor = f;
    }

    // An entity with a plain node at the position, in the scene.
    EntityId makeEntity(eng::Vec2 position, std::int32_t entityClass = 0, std::int32_t type = 0)
    {
        const EntityId id = Entity::create();
        Entity::getTransform(id)->getNode()->setPosition(position);
        if (entityClass) {
            Entity::setIntegerProperty(id, Key::Class, entityClass);
        }
        if (type) {
            Entity::setIntegerProperty(id, Key::Type, type);
        }
        return id;
    }
    void addToScene(EntityId id)
    {
        scene.addEntityToScene(id);
        scene.evaluateActiveEntities();
    }
    static eng::Node* nodeOf(EntityId id) { return Entity::getTransform(id)->getNode(); }

    // A running engine scene on which actions play; nodes added to it step with `stepActions`.
    eng::Node* stage()
    {
        if (!_stage) {
            auto* director = eng::Director::getInstance();
            _stage = eng::Scene::create();
            director->runWithScene(_stage.get());
            director->mainLoop(ReferenceFrame);
        }
        return _stage.get();
    }
    // From here on reports are kept in `reports` instead of failing the test: for content that a
    // test leaves out on purpose. Each such fault is reported once a process.
    void keepReports()
    {
        eng::setReportSink([this](std::string_view text) { reports.emplace_back(text); });
    }

    // Frames of the default art, as the content gives them, for the test's life.
    void addFrames(std::initializer_list<const char*> names, eng::Size size = {60, 60})
    {
        for (const char* name : names) {
            _frames.push_back(std::string("original/") + name);
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::createWithTexture(nullptr, {0, 0, size.width, size.height}),
                _frames.back());
        }
    }
    // A contact of `other`'s fixture of shape `otherShape` with `receiver`'s of shape `ownShape`, as the
    // collision pass hands it to the receiver.
    static void sendContact(EntityId other, EntityId receiver, std::uint64_t otherShape,
        std::uint64_t ownShape, std::int32_t toi = ToiState_Touching)
    {
        CollisionEvent event;
        event.entityA = other;
        event.entityB = receiver;
        event.shapeA = otherShape;
        event.shapeB = ownShape;
        event.toiState = toi;
        MsgOnCollision contact(event, receiver);
        sendMessage(receiver, contact);
    }
    static void stepActions(float seconds)
    {
        for (float left = seconds; left > 1e-6f; left -= ReferenceFrame) {
            eng::Director::getInstance()->getActionManager()->update(ReferenceFrame);
        }
    }

    NotificationCenter center;
    Broadcasts broadcasts;
    std::vector<std::string> reports;
    ObjectsScene scene;

private:
    eng::ReportSink _previousSink;
    std::optional<test::ContentSearchPath> _content;
    eng::RefPtr<eng::Scene> _stage;
    bool _wasMuted = false;
    std::vector<std::string> _frames;
    NotificationCenter* _previousCenter = nullptr;
};

} // namespace kz2::testing
