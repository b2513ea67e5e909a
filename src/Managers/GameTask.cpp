/*
 * Gives tasks their shared behaviour: parsing which events and suits count, answering whether one
 * of them fits, completing, and posting banners. `initWithData`, `setIdentity` and `setTexts` fill
 * the fields that the banner and description methods draw on. The counting methods here treat a
 * task as one action that is either done or not, and kinds that count further override them.
 * Completion has two ways: `setProgress` just changes the state, while `markTaskCompleted` also
 * runs the hook and sends a message.
 */
#include "Managers/GameTask.h"

#include "Core/GameEvent.h"
#include "Core/NotificationCenter.h"
#include "Managers/CharactersManager.h"
#include "Resources/ResourceHelper.h"
#include "UI/LiveNotifications.h"
#include "Utils/Hash.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

// Lower case because `parseEventsString` lowers suits before storing them, so "Any.JumpSpring" is
// kept as "any".
constexpr const char* AnySuit = "any";
constexpr const char* NoSound = ""; // the banners' own sound
constexpr float Percent = 100.0f;

// Names match by exact case; an unknown one yields the None code and is not reported.
std::int32_t eventCodeOf(const std::string& name)
{
    const auto& table = GameTask::availableEventIds();
    const auto found = table.find(name);
    return found == table.end() ? static_cast<std::int32_t>(GameEventCode::None) : found->second;
}

const char* stateText(GameTaskState state)
{
    switch (state) {
    case GameTaskState::Pending:
        return "Status=Pending  ";
    case GameTaskState::Showed:
        return "Status=Showed  ";
    case GameTaskState::Active:
        return "Status=Active  ";
    case GameTaskState::Completed:
        return "Status=Completed  ";
    case GameTaskState::Archived:
        return "Status=Archived  ";
    case GameTaskState::None:
        break;
    }
    return "";
}

} // namespace

namespace tasks {

std::vector<std::string> splitDroppingEmpty(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces = splitStringToStringVector(text, separator);
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    return pieces;
}

// The result refers into `entry` when the key is there, so it must not outlive that map.
const eng::ValueMap& dataOf(const eng::ValueMap& entry)
{
    const auto found = entry.find("data");
    return found == entry.end() ? eng::Value::Null.asValueMap() : found->second.asValueMap();
}

// Compares ranges instead of calling `tolower`, so the locale has no say and the bytes of UTF-8
// sequences pass unchanged.
std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace tasks

const std::map<std::string, std::int32_t>& GameTask::availableEventIds()
{
    static const std::map<std::string, std::int32_t> table {
        {"Any", static_cast<std::int32_t>(GameEventCode::Any)},
        {"JumpSpring", static_cast<std::int32_t>(GameEventCode::JumpSpring)},
        {"BreakPlatform", static_cast<std::int32_t>(GameEventCode::BreakPlatform)},
        {"BouncePlatform", static_cast<std::int32_t>(GameEventCode::BouncePlatform)},
    };
    return table;
}

void GameTask::initWithData(const eng::ValueMap& entry)
{
    _descriptionKey = getValueFromValueMap(entry, "descriptions").asString();
    _icon = getValueFromValueMap(entry, "icon").asString();
    _state = GameTaskState::None;
    _keepBetweenGames = false;
}

void GameTask::onSceneEvent(const MsgGameEventMessage& /*event*/) { }

float GameTask::progress() const
{
    return isState(GameTaskState::Completed) ? 1.0f : 0.0f;
}

// Values below 1 are ignored here, and reaching 1 neither runs `onTaskCompleted` nor sends a
// message.
void GameTask::setProgress(float progress)
{
    if (progress >= 1.0f) {
        _state = GameTaskState::Completed;
    }
}

int GameTask::getNumUntilCompletion() const
{
    return isState(GameTaskState::Completed) ? 0 : 1;
}

bool GameTask::checkForEventPass(std::int32_t code) const
{
    return std::find(_allowedEvents.begin(), _allowedEvents.end(), code) != _allowedEvents.end();
}

bool GameTask::isUsableForCurrentSuit() const
{
    return isUsableForSuit(CharactersManager::getInstance().getCurrentCharacterName());
}

// `suit` is compared as given, so it has to be in lower case to match a parsed one. With no suits
// stored the task fits nobody.
bool GameTask::isUsableForSuit(const std::string& suit) const
{
    const auto holds = [this](const std::string& name) {
        return std::find(_allowedSuits.begin(), _allowedSuits.end(), name) != _allowedSuits.end();
    };
    return holds(AnySuit) || holds(suit);
}

// A value that is not text leaves the task with no events. Suits are not cleared, so a second call
// adds to those of the first.
void GameTask::parseEventsString(const eng::Value& text)
{
    _allowedEvents.clear();
    if (text.getType() != eng::Value::Type::String) {
        return;
    }
    // The suits and the events of the items form two lists that hold for each other as a whole.
    for (const std::string& item : tasks::splitDroppingEmpty(text.asString(), ",")) {
        // "Ninja.JumpSpring,Pirate.BreakPlatform" gives the suits ninja and pirate and both
        // events, so a ninja's BreakPlatform counts too. An item without exactly two parts adds no
        // suit, and its first part is taken as the event.
        const std::vector<std::string> parts = splitStringToStringVector(item, ".");
        if (parts.size() == 2) {
            addSuit(tasks::lowerAscii(parts[0]));
            _allowedEvents.push_back(eventCodeOf(parts[1]));
        } else {
            _allowedEvents.push_back(eventCodeOf(parts.front()));
        }
    }
}

std::string GameTask::getDebugInfo() const
{
    std::string info = stateText(_state);
    if (isState(GameTaskState::Active)) {
        info += "Progress=" + intToString(static_cast<std::int32_t>(std::lround(progress() * Percent))) + "%";
    }
    return info;
}

void GameTask::markTaskCompleted()
{
    // The hook runs before the state changes, so an override still sees the earlier state. The
    // state is set before the message goes out, so listeners find the task Completed.
    onTaskCompleted();
    _state = GameTaskState::Completed;
    // The manager drops the task from its active list on hearing this, and may destroy it: nothing
    // of the task is touched afterwards.
    MsgGameEventMessage completed(GameEventCode::TaskCompleted, _taskId);
    sendMessage(completed);
}

// The banner id is computed from the task id, so this must run before a banner is posted or
// dismissed.
void GameTask::setIdentity(const std::string& taskId)
{
    _taskId = taskId;
    _notificationId = sdbm(taskId, 0);
}

void GameTask::setTexts(std::string description, std::string earned)
{
    _descriptionText = std::move(description);
    _earnedText = std::move(earned);
}

std::string GameTask::themedIcon() const
{
    return resourceHelper::getSpriteNameForTheme(_icon.c_str());
}

void GameTask::postBanner(const std::string& text) const
{
    postLiveNotification(themedIcon(), text, NoSound, _notificationId);
}

// `getDescriptionString` is virtual and empty in the base, so the text has to come from the task's
// kind.
void GameTask::postLastingBanner() const
{
    postPersistentLiveNotification(themedIcon(), getDescriptionString(), _notificationId, NoSound);
}

void GameTask::dismissBanner() const
{
    dismissLiveNotification(_notificationId);
}

std::string GameTask::describeWith(std::int64_t number) const
{
    return substituteNumber(_descriptionText, number);
}

} // namespace kz2
