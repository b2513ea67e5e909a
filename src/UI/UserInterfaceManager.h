#pragma once

#include "Core/MessageHandler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

class Scene;

// The menus and screens around the runs. This build follows the scene it is shown over and the
// run's score; it has no rating prompt.
class UserInterfaceManager : public MessageHandler {
public:
    static UserInterfaceManager& getInstance();

    void loadData() { }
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
    Scene* _scene = nullptr;
    std::int32_t _shownScore = 0;
    std::vector<LiveNotification> _banners;
};

} // namespace kz2
