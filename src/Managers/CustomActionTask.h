#pragma once

#include "Managers/GameTask.h"

namespace kz2 {

// A task that counts events of the kinds it lists, for the suits it lists, until it has seen
// "required-actions" of them while active. The count lives in the game events manager's saved
// progress under the task's id, so it outlasts the application.
class CustomActionTask : public GameTask {
public:
    void initWithData(const eng::ValueMap& entry) override;
    void onSceneEvent(const MsgGameEventMessage& event) override;
    float progress() const override;
    void setProgress(float progress) override;
    int getNumUntilCompletion() const override;
    int getReferenceNumOfActions() const override { return _requiredActions; }
    std::string getDescriptionString() const override;

    std::int32_t getRequiredActions() const { return _requiredActions; }
    std::int32_t storedCount() const;

private:
    void storeCount(std::int32_t count);

    std::int32_t _requiredActions = 0;
};

// A mission of the mission list: a banner when it is chosen and when it is done.
class CustomActionMission : public CustomActionTask {
public:
    void onTaskActivated() override;
    void onTaskCompleted() override;
};

// An achievement: a banner with its plain description when it is earned.
class AchievementTask : public CustomActionTask {
public:
    void onTaskCompleted() override;
};

// A condition: counted like an achievement, silently.
class ConditionTask : public CustomActionTask { };

} // namespace kz2
