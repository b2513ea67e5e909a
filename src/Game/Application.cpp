#include "Game/Application.h"

#include "Render/LayerColor.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

namespace kz2 {
namespace {

constexpr eng::Size DesignResolution {640, 960}; // points, fixed width
constexpr eng::Color4B Paper {0xfb, 0xf1, 0xdd, 0xff};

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
        auto* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(Paper));
        director->runWithScene(scene);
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
