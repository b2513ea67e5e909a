#pragma once

#include "Managers/GameTask.h"

namespace kz2 {

// A mission that counts the completions of a named task (or the baskets scored), shown in a lasting
// banner while it is active.
class CompleteTaskMission : public GameTask {
public:
    // The name that the counted completions carry for a "task-id" text; empty when none.
    static std::string completionNameOf(const std::string& taskIdText);

    void initWithData(const eng::ValueMap& entry) override;
    void onSceneEvent(const MsgGameEventMessage& event) override;
    float progress() const override;
    void setProgress(float progress) override;
    int getNumUntilCompletion() const override { return _requiredActions - _completions; }
    int getReferenceNumOfActions() const override { return _requiredActions; }
    std::string getDescriptionString() const override;
    void onTaskActivated() override;
    void onTaskDeactivated() override;
    void onTaskCompleted() override;
    std::string getDebugInfo() const override;

    const std::string& getTargetTaskName() const { return _targetTaskName; }
    std::int32_t getCompletions() const { return _completions; }

private:
    std::int32_t _requiredActions = 0;
    std::string _targetTaskName;
    std::int32_t _completions = 0;
};

} // namespace kz2
