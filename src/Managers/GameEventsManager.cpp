/*
 * Keeps the game's tasks and feeds events to them. Loading puts missions in one list, and
 * achievements and conditions in another that is indexed by event code. When a scene loads,
 * `refreshTasksActiveStates` fills the active list; `handleGameEvent` then updates counts and
 * score before passing an event on. The index and the active list hold plain pointers, so an
 * owning list must not drop a task they still name. Handling can nest, as a completing task
 * announces itself, and `DeliveryScope` keeps removed arrival missions alive until the outermost
 * call ends.
 */
#include "Managers/GameEventsManager.h"

#include "Base/Random.h"
#include "Files/FileUtils.h"
#include "Files/UserDefaults.h"
#include "Managers/CharactersManager.h"
#include "Managers/GameTask.h"
#include "Managers/TaskFactory.h"
#include "Storage/SerializedData.h"
#include "UI/LiveNotifications.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <set>

namespace kz2 {
namespace {

constexpr const char* ArrivalIdPrefix = "object_arrival_in_";
constexpr const char* ArrivalDescriptions = "STRING_ID_IN";

// The reference points into `file`, or into the shared null value when the key is absent, so
// `file` must outlive its use.
const eng::ValueMap& rootDictionary(const eng::ValueMap& file, const char* key)
{
    const auto found = file.find(key);
    return found == file.end() ? eng::Value::Null.asValueMap() : found->second.asValueMap();
}

std::int32_t codeOf(GameEventCode code)
{
    return static_cast<std::int32_t>(code);
}

} // namespace

// Counts nested deliveries. If a pass at depth 1 makes a task complete, the announcement runs
// deeper; leaving it only brings the depth back to 1, and the tasks in `_retired` are destroyed
// when the outer pass takes it to 0. Copying is barred because a copy would lower the depth
// without having raised it.
class GameEventsManager::DeliveryScope {
public:
    explicit DeliveryScope(GameEventsManager& manager)
        : _manager(manager)
    {
        ++_manager._deliveryDepth;
    }
    ~DeliveryScope()
    {
        if (--_manager._deliveryDepth == 0) {
            _manager._retired.clear();
        }
    }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    GameEventsManager& _manager;
};

GameEventsManager* GameEventsManager::getInstance()
{
    static GameEventsManager instance;
    // The game hands events in before anything loads, and tests install centres of their own.
    instance._membership.join();
    return &instance;
}

GameEventsManager::GameEventsManager() = default;

GameEventsManager::~GameEventsManager() = default;

void GameEventsManager::loadData()
{
    const auto& files = eng::FileUtils::getInstance();
    auto factory = std::make_unique<TaskFactory>();
    factory->loadStringsFromFile(StringsName);
    install(std::move(factory), files.getValueMapFromFile(MissionsFile),
        files.getValueMapFromFile(AchievementsFile), files.getValueMapFromFile(ConditionsFile));
}

void GameEventsManager::loadFromData(const eng::ValueMap& strings, const eng::ValueMap& missions,
    const eng::ValueMap& achievements, const eng::ValueMap& conditions)
{
    auto factory = std::make_unique<TaskFactory>();
    factory->loadStrings(strings);
    install(std::move(factory), missions, achievements, conditions);
}

void GameEventsManager::install(std::unique_ptr<TaskFactory> factory, const eng::ValueMap& missions,
    const eng::ValueMap& achievements, const eng::ValueMap& conditions)
{
    _membership.join();
    forgetTasks();
    _factory = std::move(factory);
    // Called for its effect: the saved progress is read in before any task is created.
    getMissionsData();
    loadMissions(missions);
    // Achievements and conditions share one numbering: after three achievements the first
    // condition is number 4. Missions are numbered on their own from 1.
    std::int32_t orderNumber = 0;
    loadRegistered(rootDictionary(achievements, "achievements"), true, orderNumber);
    loadRegistered(rootDictionary(conditions, "conditions"), false, orderNumber);
}

void GameEventsManager::forgetTasks()
{
    // A second load must leave no pointer to the tasks it destroys, and must not list the
    // achievements twice.
    for (GameTask* task : std::exchange(_activeTasks, {})) {
        retireIfTemporary(task);
    }
    // The event index is cleared before `_registeredTasks`, whose tasks it points to.
    _eventTasks.clear();
    _registeredTasks.clear();
    _missions.clear();
}

void GameEventsManager::loadMissions(const eng::ValueMap& file)
{
    _missionsVersion = getValueFromValueMap(file, "missionsVersion").asInt();
    std::int32_t orderNumber = 0;
    for (const auto& [id, entry] : rootDictionary(file, "missions")) {
        if (std::unique_ptr<GameTask> task = _factory->createTaskOfType(id, entry.asValueMap())) {
            task->setOrderNumber(++orderNumber);
            _missions.push_back(std::move(task));
        }
    }
}

void GameEventsManager::loadRegistered(
    const eng::ValueMap& tasks, bool addsResetAndStreakEvents, std::int32_t& orderNumber)
{
    for (const auto& [id, entry] : tasks) {
        std::unique_ptr<GameTask> task = _factory->createTaskOfType(id, entry.asValueMap());
        if (!task) {
            continue;
        }
        task->setOrderNumber(++orderNumber);
        std::vector<std::int32_t> codes = task->getRegisteredTaskEvents();
        if (addsResetAndStreakEvents) {
            // A streak is broken by a bounce it does not count, and counts restart with each game.
            if (task->isConsecutive()) {
                codes.push_back(codeOf(GameEventCode::BouncePlatform));
            }
            codes.push_back(codeOf(GameEventCode::GameReset));
        }
        for (std::int32_t code : codes) {
            registerTask(task.get(), code);
        }
        _registeredTasks.push_back(std::move(task));
    }
}

void GameEventsManager::registerTask(GameTask* task, std::int32_t code)
{
    std::vector<GameTask*>& listeners = _eventTasks[code];
    // A task may be registered for a code it already listens to, such as a streak task that counts
    // bounces itself. Listing it twice would count each event twice.
    if (std::find(listeners.begin(), listeners.end(), task) == listeners.end()) {
        listeners.push_back(task);
    }
}

SerializedData* GameEventsManager::getMissionsData()
{
    // Read on first use and kept from then on. The manager stays the owner, and changes made
    // through the pointer reach the user defaults only with `flushMissionsData`.
    if (!_missionsData) {
        _missionsData = std::make_unique<SerializedData>();
        const std::string saved = eng::UserDefaults::getInstance().getStringForKey(ProgressKey);
        if (!saved.empty()) {
            _missionsData->setSerializedData(saved);
        }
    }
    return _missionsData.get();
}

void GameEventsManager::flushMissionsData()
{
    if (_missionsData) {
        eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
        defaults.setStringForKey(ProgressKey, _missionsData->getSerializationData());
        defaults.flush();
    }
}

void GameEventsManager::handleMessage(Message& message)
{
    // Opened before the switch, so that a task removed while the message is handled outlives the
    // calls further up that may still be using it.
    const DeliveryScope delivery(*this);
    switch (message.id) {
    case Msg_Game_Scene_Loaded:
        _currentCharacter = CharactersManager::getInstance().getCurrentCharacterName();
        refreshTasksActiveStates();
        break;
    case Msg_Player_Lost:
    case Msg_Fall_To_Menu_Started:
        removeAllActiveTasks();
        break;
    case Msg_Game_Event:
        if (const auto* event = message.as<MsgGameEventMessage>()) {
            handleGameEvent(*event);
        }
        break;
    default:
        break;
    }
}

void GameEventsManager::handleGameEvent(const MsgGameEventMessage& event)
{
    ++_counts[event.code];
    // Arrival requests end in this switch. Other events are passed on after it, so a task that
    // reads the run score meets the new value, and a completed task is off the list before the
    // pass.
    switch (static_cast<GameEventCode>(event.code)) {
    case GameEventCode::AddArrivalMission:
        addArivalMission(event);
        return;
    case GameEventCode::ScoreChanged:
        _runScore = event.first.asFloat();
        break;
    case GameEventCode::TaskCompleted: {
        const std::string id = event.first.asString();
        const auto found = std::find_if(_activeTasks.begin(), _activeTasks.end(),
            [&id](const GameTask* task) { return task->getTaskId() == id; });
        if (found != _activeTasks.end()) {
            removeActiveMission(*found);
        }
        break;
    }
    case GameEventCode::GameReset:
        _runScore = 0.0f;
        break;
    default:
        break;
    }
    passMessageToActiveTasks(event);
}

void GameEventsManager::passMessageToActiveTasks(const MsgGameEventMessage& event)
{
    const DeliveryScope delivery(*this);
    // A task that completes announces it, and the announcement takes it off the list while this
    // pass runs: each task is looked up again before it is touched.
    const std::vector<GameTask*> listed = _activeTasks;
    for (GameTask* task : listed) {
        if (!isListedActive(task) || !task->isState(GameTaskState::Active)) {
            continue;
        }
        task->onSceneEvent(event);
        if (isListedActive(task) && task->takeDescriptionChanged()) {
            updateLiveNotification(task->getDescriptionString(), task->getNotificationId());
        }
    }
    const auto found = _eventTasks.find(event.code);
    if (found != _eventTasks.end()) {
        // The registered tasks check their own state and suit, and live as long as the manager.
        const std::vector<GameTask*> listeners = found->second;
        for (GameTask* task : listeners) {
            task->onSceneEvent(event);
        }
    }
}

bool GameEventsManager::isListedActive(const GameTask* task) const
{
    return std::find(_activeTasks.begin(), _activeTasks.end(), task) != _activeTasks.end();
}

void GameEventsManager::retireIfTemporary(GameTask* task)
{
    // Ownership decides here, not the temporary flag: a task missing from `_arrivalMissions` stays
    // with its own list. During a delivery the task moves to `_retired` and the erase removes an
    // empty pointer; outside one the erase destroys the task at once.
    const auto owned = std::find_if(_arrivalMissions.begin(), _arrivalMissions.end(),
        [task](const std::unique_ptr<GameTask>& arrival) { return arrival.get() == task; });
    if (owned == _arrivalMissions.end()) {
        return;
    }
    if (_deliveryDepth > 0) {
        _retired.push_back(std::move(*owned));
    }
    _arrivalMissions.erase(owned);
}

void GameEventsManager::addArivalMission(const MsgGameEventMessage& event)
{
    // Before the data is loaded there is no factory, and the manager holds no task.
    if (!_factory) {
        return;
    }
    // The event's distance counts from the present score, and the sum makes it a total for the
    // run: 500 at a score of 120 gives 620. The id is built from that total.
    const float distance = event.second.asFloat() + _runScore;
    const eng::ValueMap entry {{"type", "object-arrival"}, {"distance", distance},
        {"icon", event.first.asString()}, {"descriptions", ArrivalDescriptions}};
    std::unique_ptr<GameTask> task
        = _factory->createTaskOfType(ArrivalIdPrefix + eng::Value(distance).asString(), entry);
    if (!task) {
        return;
    }
    task->setTaskState(GameTaskState::Active);
    task->setTemporary(true);
    GameTask* arrival = task.get();
    _arrivalMissions.push_back(std::move(task));
    // Listed without regard to `MostActiveMissions`, so arrival missions come on top of the chosen
    // ones. Both lists are filled before `onTaskActivated`, so whatever that call sets off finds
    // the task in place.
    _activeTasks.push_back(arrival);
    arrival->onTaskActivated();
}

void GameEventsManager::removeActiveMission(GameTask* task)
{
    const auto found = std::find(_activeTasks.begin(), _activeTasks.end(), task);
    if (found == _activeTasks.end()) {
        return;
    }
    // Unlisted first, since the next call may destroy the task. Outside a delivery, the caller's
    // pointer to an arrival mission is dead afterwards.
    _activeTasks.erase(found);
    retireIfTemporary(task);
}

void GameEventsManager::removeAllActiveTasks()
{
    const DeliveryScope delivery(*this);
    // The list is emptied before the first callback, so `isListedActive` is already false for
    // these tasks. Unfinished missions become Showed, which puts them first in the next scene's
    // choice; completed ones keep their state.
    for (GameTask* task : std::exchange(_activeTasks, {})) {
        if (task->isState(GameTaskState::Active)) {
            task->setTaskState(GameTaskState::Showed);
            task->onTaskDeactivated();
        }
        // An arrival mission belongs to the list and goes with it, whatever its state.
        retireIfTemporary(task);
    }
    for (GameTask* task : getAllAchievementTasks()) {
        if (task->isState(GameTaskState::Active)) {
            task->setTaskState(GameTaskState::Pending);
        }
    }
}

// Leaves `onTaskActivated` to the caller, which announces the tasks once the whole list is chosen.
void GameEventsManager::activate(GameTask* task)
{
    task->setTaskState(GameTaskState::Active);
    _activeTasks.push_back(task);
}

void GameEventsManager::refreshTasksActiveStates()
{
    const DeliveryScope delivery(*this);
    removeAllActiveTasks();
    // Missions shown before come back first, then new ones in file order, then finished ones.
    for (GameTaskState wanted : {GameTaskState::Showed, GameTaskState::Pending}) {
        for (const auto& mission : _missions) {
            // The break leaves only the inner loop, but the pass for the next state then stops at
            // once as well. With one Showed and five Pending missions usable for the character,
            // the list gets the Showed one and the first two Pending.
            if (_activeTasks.size() >= MostActiveMissions) {
                break;
            }
            if (mission->isState(wanted) && mission->isUsableForSuit(_currentCharacter)) {
                activate(mission.get());
            }
        }
    }
    // The archived list is rebuilt each round, as a picked mission becomes Active and must not be
    // drawn again. The loop ends at three missions or when none is left, so a scene may have
    // fewer.
    while (_activeTasks.size() < MostActiveMissions) {
        std::vector<GameTask*> archived;
        for (const auto& mission : _missions) {
            if (mission->isState(GameTaskState::Archived) && mission->isUsableForSuit(_currentCharacter)) {
                archived.push_back(mission.get());
            }
        }
        if (archived.empty()) {
            break;
        }
        GameTask* picked
            = archived[static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(archived.size()) - 1))];
        picked->setProgress(0.0f);
        activate(picked);
    }
    // Runs over a copy, because a callback may change the active list.
    for (GameTask* task : std::vector<GameTask*>(_activeTasks)) {
        task->onTaskActivated();
    }
    for (GameTask* task : getAllAchievementTasks()) {
        if (task->isState(GameTaskState::Pending) && task->isUsableForSuit(_currentCharacter)) {
            task->setTaskState(GameTaskState::Active);
        }
    }
}

// Gathers from the event index, so conditions are included as well as achievements, and a task
// registered for no event is left out. `seen` keeps a task listed under several codes from
// appearing more than once.
std::vector<GameTask*> GameEventsManager::getAllAchievementTasks() const
{
    std::vector<GameTask*> tasks;
    std::set<const GameTask*> seen;
    for (const auto& [code, listeners] : _eventTasks) {
        for (GameTask* task : listeners) {
            if (seen.insert(task).second) {
                tasks.push_back(task);
            }
        }
    }
    return tasks;
}

void GameEventsManager::updateActiveMission(GameTask* task)
{
    if (task != nullptr) {
        updateLiveNotification(task->getDescriptionString(), task->getNotificationId());
    }
}

int GameEventsManager::getNumberOfCompletedMissions() const
{
    return static_cast<int>(std::count_if(_activeTasks.begin(), _activeTasks.end(),
        [](const GameTask* task) { return task->isState(GameTaskState::Completed); }));
}

int GameEventsManager::getNumberOfFinishedMissions() const
{
    return static_cast<int>(std::count_if(_missions.begin(), _missions.end(), [](const auto& task) {
        return task->isState(GameTaskState::Completed) || task->isState(GameTaskState::Archived);
    }));
}

// Searches the mission list alone; achievements, conditions and arrival missions are not found
// here.
GameTask* GameEventsManager::getTaskById(const std::string& id) const
{
    const auto found = std::find_if(
        _missions.begin(), _missions.end(), [&id](const auto& task) { return task->getTaskId() == id; });
    return found == _missions.end() ? nullptr : found->get();
}

void GameEventsManager::setProgress(float progress, const std::string& id)
{
    for (const auto& mission : _missions) {
        if (mission->getTaskId() == id) {
            mission->setProgress(progress);
        }
    }
}

std::vector<GameTask*> GameEventsManager::getMissions() const
{
    std::vector<GameTask*> missions;
    for (const auto& mission : _missions) {
        missions.push_back(mission.get());
    }
    return missions;
}

std::vector<GameTask*> GameEventsManager::getTasksForEvent(GameEventCode code) const
{
    // The returned list is a copy, but its tasks still belong to the manager and end with the next
    // load.
    const auto found = _eventTasks.find(codeOf(code));
    return found == _eventTasks.end() ? std::vector<GameTask*> {} : found->second;
}

std::int64_t GameEventsManager::eventCount(GameEventCode code) const
{
    const auto found = _counts.find(codeOf(code));
    return found == _counts.end() ? 0 : found->second;
}

void reportGameEvent(GameEventCode code)
{
    // Goes straight to the manager and not through the notification centre, so the event has been
    // handled when this returns and the message can live on the stack.
    MsgGameEventMessage event(code);
    GameEventsManager::getInstance()->handleMessage(event);
}

} // namespace kz2
