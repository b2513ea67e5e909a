#pragma once

#include "Core/MessageHandler.h"

#include <cstdint>

namespace kz2 {

// The player's scores. This build keeps the run's score as the scene reports it and the best score
// in the settings file.
class ScoresManager : public MessageHandler {
public:
    static ScoresManager& getInstance();

    void loadData();
    // `Msg_Score_Changed` is handed in directly every frame; `Msg_Game_Finished` stores a new best.
    void handleMessage(Message& message) override;
    std::int32_t getHighScoreForCurrentPlayerLevel() const { return _highScore; }
    std::int32_t getRunScore() const { return _runScore; }

private:
    std::int32_t _highScore = 0;
    std::int32_t _runScore = 0;
};

} // namespace kz2
