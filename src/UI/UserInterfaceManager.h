#pragma once

#include "Core/MessageHandler.h"

#include <cstdint>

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

    Scene* getScene() const { return _scene; }
    std::int32_t getShownScore() const { return _shownScore; }

private:
    Scene* _scene = nullptr;
    std::int32_t _shownScore = 0;
};

} // namespace kz2
