#include "Managers/ScoresManager.h"

#include "Game/SceneMessages.h"
#include "Storage/EncryptedValueMap.h"

namespace kz2 {
namespace {

constexpr const char* HighScoreKey = "highscore";

} // namespace

ScoresManager& ScoresManager::getInstance()
{
    static ScoresManager manager;
    return manager;
}

void ScoresManager::loadData()
{
    _highScore = UserSettings::getInstance().getIntegerForKey(HighScoreKey, 0);
}

void ScoresManager::handleMessage(Message& message)
{
    const auto* score = message.as<MsgWithInt>();
    if (score == nullptr) {
        return;
    }
    if (message.id == Msg_Score_Changed) {
        _runScore = score->value;
    } else if (message.id == Msg_Game_Finished && score->value > _highScore) {
        _highScore = score->value;
        UserSettings::getInstance().setIntegerForKey(HighScoreKey, _highScore);
    }
}

} // namespace kz2
