#pragma once

#include "Core/CenterMembership.h"
#include "Core/GameEvent.h"
#include "Core/MessageHandler.h"
#include "Files/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kz2 {

class GameTask;
class SerializedData;
class TaskFactory;

// The hub of tasks, missions and achievements. Game events are handed to it directly, and it hears
// the broadcasts of the game flow and of completed tasks. It chooses up to three missions for each
// scene, keeps achievements and conditions by the events they count, and routes every event to
// them. Until its data is loaded it holds no task, and an event only updates the run's score.
class GameEventsManager : public MessageHandler {
public:
    static constexpr const char* ProgressKey = "kzcTasksData";
    static constexpr const char* MissionsFile = "res/tasks/missions.plist";
    static constexpr const char* AchievementsFile = "res/tasks/achievements.plist";
    static constexpr const char* ConditionsFile = "res/tasks/conditions.plist";
    static constexpr const char* StringsName = "task_strings";
    static constexpr std::size_t MostActiveMissions = 3;

    static GameEventsManager* getInstance();
    // Tests make their own; the game has the one above, which the tasks count into.
    GameEventsManager();
    ~GameEventsManager() override;
    GameEventsManager(const GameEventsManager&) = delete;
    GameEventsManager& operator=(const GameEventsManager&) = delete;

    // Reads the task files and their texts; tasks made by an earlier load are dropped first.
    void loadData();
    // The same from the strings file and the three task files, already read.
    void loadFromData(const eng::ValueMap& strings, const eng::ValueMap& missions,
        const eng::ValueMap& achievements, const eng::ValueMap& conditions);
    void handleMessage(Message& message) override;

    TaskFactory* getFactory() const { return _factory.get(); }
    SerializedData* getMissionsData();
    void flushMissionsData();

    void passMessageToActiveTasks(const MsgGameEventMessage& event);
    void addArivalMission(const MsgGameEventMessage& event);
    void removeActiveMission(GameTask* task);
    void removeAllActiveTasks();
    void refreshTasksActiveStates();
    std::vector<GameTask*> getAllAchievementTasks() const;
    void updateActiveMission(GameTask* task);
    int getNumberOfCompletedMissions() const;
    int getNumberOfFinishedMissions() const;
    GameTask* getTaskById(const std::string& id) const;
    void setProgress(float progress, const std::string& id);
    // Missions left unfinished are not reported anywhere.
    void processUnfinishedMissionsForLogging() { }

    const std::vector<GameTask*>& getActiveTasks() const { return _activeTasks; }
    std::vector<GameTask*> getMissions() const;
    std::vector<GameTask*> getTasksForEvent(GameEventCode code) const;
    float getRunScore() const { return _runScore; }
    const std::string& getCurrentCharacter() const { return _currentCharacter; }
    std::int32_t getMissionsVersion() const { return _missionsVersion; }
    // Events handed in since start (tests).
    std::int64_t eventCount(GameEventCode code) const;

private:
    // Keeps tasks that leave the active list alive until the outermost delivery ends, so that a
    // pass over the list never meets a destroyed task.
    class DeliveryScope;

    void handleGameEvent(const MsgGameEventMessage& event);
    void install(std::unique_ptr<TaskFactory> factory, const eng::ValueMap& missions,
        const eng::ValueMap& achievements, const eng::ValueMap& conditions);
    void forgetTasks();
    void loadMissions(const eng::ValueMap& file);
    void loadRegistered(const eng::ValueMap& tasks, bool addsResetAndStreakEvents, std::int32_t& orderNumber);
    void registerTask(GameTask* task, std::int32_t code);
    void activate(GameTask* task);
    bool isListedActive(const GameTask* task) const;
    void retireIfTemporary(GameTask* task);

    CenterMembership _membership {this};
    std::vector<std::unique_ptr<GameTask>> _missions;
    std::vector<GameTask*> _activeTasks;
    std::vector<std::unique_ptr<GameTask>> _arrivalMissions; // owned here, listed in `_activeTasks`
    std::vector<std::unique_ptr<GameTask>> _registeredTasks; // achievements and conditions
    std::map<std::int32_t, std::vector<GameTask*>> _eventTasks;
    std::unique_ptr<TaskFactory> _factory;
    std::unique_ptr<SerializedData> _missionsData;
    std::vector<std::unique_ptr<GameTask>> _retired;
    int _deliveryDepth = 0;
    float _runScore = 0.0f;
    std::string _currentCharacter;
    std::int32_t _missionsVersion = 0;
    std::map<std::int32_t, std::int64_t> _counts;
};

} // namespace kz2
