#include "Game/Application.h"

#include "Scene/Director.h"
#include "Scene/Scene.h"

namespace kz2 {
namespace {

constexpr eng::Size DesignResolution {640, 960}; // points, fixed width

// Shows an empty sheet of paper until the game's own application takes this file's place.
class StartApplication : public eng::Application {
public:
    explicit StartApplication(LaunchSettings settings)
        : _settings(std::move(settings))
    {
    }

    bool applicationDidFinishLaunching() override
    {
        auto* director = eng::Director::getInstance();
        director->setDesignResolutionSize(DesignResolution);
        director->runWithScene(eng::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }

private:
    LaunchSettings _settings;
};

} // namespace

std::unique_ptr<eng::Application> createApplication(const LaunchSettings& settings)
{
    return std::make_unique<StartApplication>(settings);
}

} // namespace kz2
