#include "UI/UserInterfaceManager.h"

#include "Game/SceneMessages.h"

namespace kz2 {

UserInterfaceManager& UserInterfaceManager::getInstance()
{
    static UserInterfaceManager manager;
    return manager;
}

void UserInterfaceManager::handleMessage(Message& message)
{
    if (message.id != Msg_Score_Changed) {
        return;
    }
    if (const auto* score = message.as<MsgWithInt>()) {
        _shownScore = score->value;
    }
}

} // namespace kz2
