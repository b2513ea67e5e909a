#pragma once

#include "Managers/GameTask.h"

namespace kz2 {

// A mission made during a run: reach a height, shown in a lasting banner with half the distance
// left. It belongs to the active list and goes with it.
class ObjectArrivalMission : public GameTask {
public:
    void initWithData(const eng::ValueMap& entry) override;
    void onSceneEvent(const MsgGameEventMessage& event) override;
    void setProgress(float /*progress*/) override { }
    int getNumUntilCompletion() const override;
    int getReferenceNumOfActions() const override;
    std::string getDescriptionString() const override;
    void onTaskActivated() override;
    void onTaskDeactivated() override;
    void onTaskCompleted() override;
    std::string getDebugInfo() const override;

    float getDistance() const { return _distance; }
    float getReached() const { return _reached; }

private:
    float _distance = 0.0f; // score points
    float _reached = 0.0f;
};

} // namespace kz2
