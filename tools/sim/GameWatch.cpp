/*
 * Turns broadcasts into a small state of the run and judges its age once a frame. handleMessage()
 * stamps the start of a scene change, a fall or a catch with the frame last passed to check(), and
 * clears the stamp when that phase ends. check() compares the stamps with their limits and returns
 * the first one exceeded as text.
 */
#include "GameWatch.h"

#include "Core/CommonPayloads.h"
#include "Core/Message.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/MessageIds.h"

#include <algorithm>

namespace kz2::sim {

void GameWatch::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Transition_Started:
        _interactive = false;
        // A change that starts while another is still open keeps the first stamp, so a chain of
        // transitions cannot put off the limit.
        _sceneChangeSince = _sceneChangeSince.value_or(_frame);
        break;
    case Msg_Interactive_Scene_Started:
        _interactive = true;
        _sceneChangeSince.reset();
        break;
    case Msg_Game_Scene_Loaded:
        ++_runs;
        _score = 0;
        _runOver = false;
        _menuSince.reset();
        _fallSince.reset();
        _caughtSince.reset();
        break;
    case Msg_Fall_To_Menu_Started:
        _fallSince = _frame;
        break;
    case Msg_Player_Caught:
        _caughtSince = _frame;
        break;
    case Msg_Player_Captured:
        // A shot may free the hero even after the catch: the run goes on.
        if (const auto* captured = message.as<MsgWithFlag>(); captured != nullptr && !captured->flag) {
            _caughtSince.reset();
        }
        break;
    case Msg_Player_Lost:
        _runOver = true;
        _fallSince.reset();
        _caughtSince.reset();
        break;
    case Msg_Game_Finished:
        ++_finishedRuns;
        if (const auto* score = message.as<MsgWithInt>()) {
            showScore(score->value);
        }
        break;
    default:
        break;
    }
}

void GameWatch::showScore(std::int32_t score)
{
    _score = std::max(_score, score);
    _bestScore = std::max(_bestScore, score);
}

std::string GameWatch::check(std::int64_t frame, bool paused)
{
    _frame = frame;
    if (paused) {
        // Started at 100 and paused for frames 151 to 200, a stamp reads 150 at frame 200: still
        // 50 frames old.
        for (std::optional<std::int64_t>* since : {&_sceneChangeSince, &_fallSince, &_caughtSince}) {
            if (*since) {
                ++**since;
            }
        }
    }
    // A single frame outside the menu clears its stamp, so the wait counts unbroken menu time
    // only.
    const bool inMenu = _interactive && (_runs == 0 || _runOver);
    if (!inMenu) {
        _menuSince.reset();
    } else if (!_menuSince) {
        _menuSince = frame;
    }
    // The limit itself still passes: a change stamped 100 is reported at frame 701, not at 700.
    if (_sceneChangeSince && frame - *_sceneChangeSince > SceneChangeFrames) {
        return "a scene change never ended";
    }
    if (_fallSince && frame - *_fallSince > FallFrames) {
        return "a fall into the menu never ended";
    }
    if (_caughtSince && frame - *_caughtSince > CaptureFrames) {
        return "a capture never ended";
    }
    if (_menuSince && frame - *_menuSince > MenuFrames) {
        return "no run started from the menu";
    }
    return {};
}

} // namespace kz2::sim
