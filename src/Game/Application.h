#pragma once

#include "Base/Application.h"
#include "Game/LoadingScene.h"
#include "Managers/ConfigurationSettings.h"

#include <memory>
#include <string>

namespace kz2 {

// What the player's settings tell the game at launch.
struct LaunchSettings {
    OnlineSettings online; // the server, its secrets and the cards' pages
    LoadingSettings loading; // the boot screen's notice line and privacy page
};

// The game's application object, made once by the host before the window.
std::unique_ptr<eng::Application> createApplication(const LaunchSettings& settings);

} // namespace kz2
