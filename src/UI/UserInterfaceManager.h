#pragma once

#include "Core/MessageHandler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

class Scene;

// The menus and screens around the runs. This build follows the scene it is shown over and the
// run's score, and starts a run when the controller's start asks for one; it has no rating prompt.
class UserInterfaceManager : public MessageHandler {
public:
    static UserInterfaceManager& getInstance();

    // Listens to the game's broadcasts from here on.
    void loadData();
    void rebaseToScene(Scene* scene) { _scene = scene; }
    void handleMessage(Message& message) override;
    bool isRatingPopupPending() const { return false; }
    void showRatingPopup() { }

    // A banner that slides in over the game for a moment.
    struct LiveNotification {
        std::string icon; // sprite frame name
        std::string text;
        std::string sound;
        std::uint64_t id = 0;
    };
    void postLiveNotification(LiveNotification banner) { _banners.push_back(std::move(banner)); }
    // The banners posted and not yet shown, oldest first.
    const std::vector<LiveNotification>& pendingLiveNotifications() const { return _banners; }
    void clearLiveNotifications() { _banners.clear(); }

    Scene* getScene() const { return _scene; }
    std::int32_t getShownScore() const { return _shownScore; }

private:
    // The selection screen's start of play, as far as this build has one.
    void startPlaySession();
    // Hides the menus and restarts the game a moment later.
    void playSessionStarted();

    Scene* _scene = nullptr;
    bool _paused = false;
    std::int32_t _shownScore = 0;
    std::vector<LiveNotification> _banners;
};

} // namespace kz2
