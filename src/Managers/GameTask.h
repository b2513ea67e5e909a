#pragma once

#include "Files/Value.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kz2 {

struct MsgGameEventMessage;

enum class GameTaskState : std::int32_t {
    None = 0, // until a task kind's set-up gives one
    Pending = 1,
    Showed = 2,
    Active = 3,
    Completed = 4,
    Archived = 5,
};

// The common base of tasks, missions and achievements: identity and texts, state, the game events
// counted and the characters (suits) for which they count. The game events manager chooses, feeds
// and retires tasks; the kinds decide how they count.
//
// A task entry of the task files: "type", "icon", "descriptions" (the key of its texts),
// "available-skus", "distance" (arrival missions) and "data" with "required-actions",
// "allowed-events" (items "Suit.Event" or "Event", comma-separated), "reset-between-games",
// "consecutive" and "task-id" (completion missions).
class GameTask {
public:
    // Event names of "allowed-events", by name.
    static const std::map<std::string, std::int32_t>& availableEventIds();
    // Names that task data may give platforms, theme icons and monsters ("Theme.Monster"); no rule
    // of this game reads them yet.
    static const std::map<std::string, std::int32_t>& availablePlatformIds();
    static const std::map<std::int32_t, std::string>& availableThemeIcons();
    static const std::map<std::string, std::int32_t>& availableMonsterIds();

    GameTask() = default;
    virtual ~GameTask() = default;
    GameTask(const GameTask&) = delete;
    GameTask& operator=(const GameTask&) = delete;

    virtual void initWithData(const eng::ValueMap& entry);
    virtual void onSceneEvent(const MsgGameEventMessage& event);
    virtual float progress() const;
    virtual void setProgress(float progress);
    virtual int getNumUntilCompletion() const;
    virtual bool checkForEventPass(std::int32_t code) const;
    virtual bool isUsableForCurrentSuit() const;
    virtual bool isUsableForSuit(const std::string& suit) const;
    // Adds the suits and replaces the events of an "allowed-events" text.
    virtual void parseEventsString(const eng::Value& text);
    virtual void processDescriptionStrings() { }
    virtual int getReferenceNumOfActions() const { return 1; }
    virtual std::string getDescriptionString() const { return {}; }
    virtual void onTaskActivated() { }
    virtual void onTaskDeactivated() { }
    virtual void onTaskCompleted() { }
    virtual std::string getDebugInfo() const;

    // Shows the completion banner, marks the task completed and announces it to everyone.
    void markTaskCompleted();
    void setTaskState(GameTaskState state) { _state = state; }
    void restoreMissionState() { _state = GameTaskState::Pending; }
    std::vector<std::int32_t> getRegisteredTaskEvents() const { return _allowedEvents; }
    // Every description reads the same for one and for many: there is no plural form to pick.
    void processDescriptionPlural(int /*count*/) { }

    // Set by the factory and the manager.
    void setIdentity(const std::string& taskId);
    void setTexts(std::string description, std::string earned);
    void setOrderNumber(std::int32_t number) { _orderNumber = number; }
    void setTemporary(bool temporary) { _isTemporary = temporary; }
    // Whether the banner must show the description anew; asking clears it.
    bool takeDescriptionChanged() { return std::exchange(_descriptionChanged, false); }

    GameTaskState getState() const { return _state; }
    bool isState(GameTaskState state) const { return _state == state; }
    const std::string& getTaskId() const { return _taskId; }
    const std::string& getIcon() const { return _icon; }
    const std::string& getDescriptionKey() const { return _descriptionKey; }
    const std::string& getDescriptionText() const { return _descriptionText; }
    const std::string& getEarnedText() const { return _earnedText; }
    std::uint64_t getNotificationId() const { return _notificationId; }
    std::int32_t getOrderNumber() const { return _orderNumber; }
    bool isTemporary() const { return _isTemporary; }
    bool isConsecutive() const { return _isConsecutive; }
    bool keepsBetweenGames() const { return _keepBetweenGames; }
    const std::vector<std::string>& getAllowedSuits() const { return _allowedSuits; }
    float getSavedProgress() const { return _savedProgress; }

protected:
    // The icon as the current theme draws it.
    std::string themedIcon() const;
    // The description with the one number in place.
    std::string describeWith(std::int64_t number) const;
    // The task's banners, under its notification id: a passing one with the text, a lasting one
    // with the current description, and the dismissal of the lasting one.
    void postBanner(const std::string& text) const;
    void postLastingBanner() const;
    void dismissBanner() const;
    void addSuit(const std::string& suit) { _allowedSuits.push_back(suit); }

    std::int32_t _orderNumber = 0;
    std::string _taskId;
    std::string _icon;
    std::string _descriptionKey;
    std::string _descriptionText;
    std::string _earnedText;
    GameTaskState _state = GameTaskState::None;
    std::uint64_t _notificationId = 0;
    bool _keepBetweenGames = false;
    bool _isConsecutive = false;
    bool _descriptionChanged = false;
    bool _isTemporary = false;
    std::vector<std::string> _allowedSuits;
    std::vector<std::int32_t> _allowedEvents;
    float _savedProgress = 0.0f;
};

namespace tasks {

// The "data" dictionary of a task entry; empty when the entry has none.
const eng::ValueMap& dataOf(const eng::ValueMap& entry);
// The pieces between separators, empty ones dropped.
std::vector<std::string> splitDroppingEmpty(std::string_view text, std::string_view separator);
// Letters A to Z lowered; every other byte as it is.
std::string lowerAscii(std::string text);

} // namespace tasks

} // namespace kz2
