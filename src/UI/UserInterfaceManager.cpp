#include "UI/UserInterfaceManager.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/GameSceneMode.h"
#include "Game/SceneMessages.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr float RestartSeconds = 0.75f; // the menus slide away before the new run

void broadcast(std::int32_t id)
{
    Message message(id);
    sendMessage(message);
}

} // namespace

UserInterfaceManager& UserInterfaceManager::getInstance()
{
    static UserInterfaceManager manager;
    return manager;
}

void UserInterfaceManager::loadData()
{
    // The state machine installs a new centre each time it is made; registering twice is harmless.
    if (NotificationCenter* center = getGlobalNotificationCenter()) {
        center->registerHandler(this);
    }
    _paused = false;
}

void UserInterfaceManager::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Score_Changed:
        if (const auto* score = message.as<MsgWithInt>()) {
            _shownScore = score->value;
        }
        break;
    case Msg_Pause:
        _paused = true;
        break;
    case Msg_Resume:
        _paused = false;
        break;
    case Msg_Controller_Start:
        startPlaySession();
        break;
    case Msg_Start_Play_Session:
        playSessionStarted();
        break;
    default:
        break;
    }
}

void UserInterfaceManager::startPlaySession()
{
    if (!_paused) {
        broadcast(Msg_Start_Play_Session);
    }
}

void UserInterfaceManager::playSessionStarted()
{
    Globals::_properties[Key::TiltControlEnabled].setBool(true);
    if (getSceneMode() != static_cast<std::int32_t>(GameSceneMode::Gameplay)) {
        broadcast(Msg_Stop_Background_Music);
    }
    eng::Node* root = _scene ? _scene->getSceneNode() : nullptr;
    if (root == nullptr) {
        return;
    }
    root->runAction(eng::Sequence::create({eng::DelayTime::create(RestartSeconds),
        eng::CallFunc::create([] { broadcast(Msg_Restart_Game); })}));
}

} // namespace kz2
