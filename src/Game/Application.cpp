/*
 * Boots the game and relays host events to it. The factory function returns an application object
 * whose launch hook prepares the platform services and resource hooks, then loads and runs the
 * loading scene and hands its ownership to the state machine. From then on, background and
 * foreground changes go to the director, the state machine and the platform extension in that
 * order.
 */
#include "Game/Application.h"

#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Factory/EntityFactory.h"
#include "Game/GameFSM.h"
#include "Game/LoadingScene.h"
#include "Platform/AudioManager.h"
#include "Platform/PlatformExtension.h"
#include "Platform/PlatformLog.h"
#include "Resources/ResourceHooks.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <thread>

namespace kz2 {
namespace {

constexpr eng::Size DesignResolution {640, 960}; // points, fixed width

// The engine's application subclass: it owns the state machine for the life of the process.
class GameApplication : public eng::Application {
public:
    explicit GameApplication(LaunchSettings settings)
        : _settings(std::move(settings))
    {
        // Published at construction, so the online settings are in place before the launch hook
        // runs.
        onlineSettings() = _settings.online;
    }

    bool applicationDidFinishLaunching() override
    {
        registerExtensions();
        AudioManager::createInstance();
        // Both hooks are installed before the loading scene loads below, so its loading can
        // already use them.
        ResourceHooks::setEntityCreator(
            [](std::string_view name) { return EntityFactory::createObject(name); });
        // The standard lets hardware_concurrency return 0 when the count is unknown, and that 0 is
        // passed on as it is.
        ResourceHooks::setCoreCountQuery(
            [] { return static_cast<int>(std::thread::hardware_concurrency()); });

        eng::Director* director = eng::Director::getInstance();
        director->setDesignResolutionSize(DesignResolution);
        auto loading = std::make_unique<LoadingScene>(_settings.loading);
        loading->load();
        // This must come before the hand-over: the move on the next line leaves `loading` null.
        director->runWithScene(static_cast<eng::Scene*>(loading->getSceneNode()));
        _machine.adoptLoadingScene(std::move(loading));
        return true;
    }
    void applicationDidEnterBackground() override
    {
        eng::Director::getInstance()->stopAnimation();
        _machine.applicationDidEnterBackground();
        PlatformExtension::s_platformExtension.onEnterBackground();
    }
    void applicationWillEnterForeground() override
    {
        eng::Director::getInstance()->startAnimation();
        _machine.applicationWillEnterForeground();
        PlatformExtension::s_platformExtension.onEnterForeground();
    }
    void applicationScreenSizeChanged(int width, int height) override
    {
        PlatformExtension::s_platformExtension.onScreenSizeChanged(width, height);
    }
    void applicationFocusChanged(bool focused) override
    {
        // Losing focus pauses, but regaining it sends nothing, so play does not resume from here.
        if (!focused) {
            Message pause(Msg_Pause);
            sendMessage(pause);
        }
    }

private:
    LaunchSettings _settings;
    GameFSM _machine;
};

} // namespace

std::unique_ptr<eng::Application> createApplication(const LaunchSettings& settings)
{
    platformLog(LogPriority::Debug, "main", "creating the game application");
    return std::make_unique<GameApplication>(settings);
}

} // namespace kz2
