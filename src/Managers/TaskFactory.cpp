/*
 * Turns a task entry into a ready task: the entry's "type" picks the class, then the task gets its
 * id, its data and its texts. The texts come from a table filled by loading a strings file, so
 * that load has to come before tasks are made. A task whose description key is not in the table is
 * still returned, only without texts from here.
 */
#include "Managers/TaskFactory.h"

#include "Files/FileUtils.h"
#include "Managers/CompleteTaskMission.h"
#include "Managers/CustomActionTask.h"
#include "Managers/ObjectArrivalMission.h"
#include "Utils/StringUtils.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* StringsPathFormat = "res/tasks/%s.plist";
constexpr std::size_t MostPathBytes = 255;
constexpr const char* EarnedSuffix = "_EARNED";
constexpr const char* ExcludedSku = "STORE_SKU"; // the platform on which such tasks are not made

// The match is exact, case included. Another name gives null, which createTaskOfType hands on to
// its caller.
std::unique_ptr<GameTask> taskOfType(const std::string& type)
{
    if (type == "object-arrival") {
        return std::make_unique<ObjectArrivalMission>();
    }
    if (type == "complete-task") {
        return std::make_unique<CompleteTaskMission>();
    }
    if (type == "custom-action") {
        return std::make_unique<CustomActionMission>();
    }
    if (type == "achievement") {
        return std::make_unique<AchievementTask>();
    }
    if (type == "condition") {
        return std::make_unique<ConditionTask>();
    }
    return nullptr;
}

} // namespace

void TaskFactory::loadStringsFromFile(const std::string& name)
{
    std::string path = replaceAll(StringsPathFormat, "%s", name);
    if (path.size() > MostPathBytes) {
        path.resize(MostPathBytes);
    }
    loadStrings(eng::FileUtils::getInstance().getValueMapFromFile(path));
}

void TaskFactory::loadStrings(const eng::ValueMap& strings)
{
    // Strings of an earlier load go first, so the table holds the texts of one load at a time.
    _taskStrings.clear();
    for (const auto& [key, texts] : strings) {
        const eng::ValueVector& list = texts.asValueVector();
        // An empty list gives no texts: the task's description stays empty, as for a missing key.
        if (list.empty()) {
            continue;
        }
        _taskStrings[key] = list.front().asString();
        // Only a list of exactly two has an earned text of its own; with one or three, the first
        // text serves both. The list "Run", "Ran" under "A" gives "A" = "Run" and "A_EARNED" =
        // "Ran".
        _taskStrings[key + EarnedSuffix] = (list.size() == 2 ? list[1] : list.front()).asString();
    }
}

std::unique_ptr<GameTask> TaskFactory::createTaskOfType(
    const std::string& id, const eng::ValueMap& entry) const
{
    const std::vector<std::string> skus
        = tasks::splitDroppingEmpty(getValueFromValueMap(entry, "available-skus").asString(), ",");
    if (std::find(skus.begin(), skus.end(), ExcludedSku) != skus.end()) {
        return nullptr;
    }
    std::unique_ptr<GameTask> task = taskOfType(getValueFromValueMap(entry, "type").asString());
    if (!task) {
        return nullptr;
    }
    task->setIdentity(id);
    task->initWithData(entry);
    // Comes last because it asks the task for its description key, and the task has its data only
    // from here on.
    processDescriptionStrings(task.get());
    return task;
}

void TaskFactory::processDescriptionStrings(GameTask* task) const
{
    if (task == nullptr) {
        return;
    }
    const auto description = _taskStrings.find(task->getDescriptionKey());
    if (description == _taskStrings.end()) {
        return;
    }
    const auto earned = _taskStrings.find(task->getDescriptionKey() + EarnedSuffix);
    task->setTexts(description->second.asString(),
        earned == _taskStrings.end() ? std::string() : earned->second.asString());
    task->processDescriptionStrings();
}

} // namespace kz2
