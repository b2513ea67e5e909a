#pragma once

#include "Files/Value.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace kz2 {

class GameTask;

// Makes the task kind that a task entry names and gives it its texts.
class TaskFactory {
public:
    // The strings file "res/tasks/NAME.plist": description key to one or two texts, the second
    // shown when the task is earned.
    void loadStringsFromFile(const std::string& name);
    // The same from a map already read.
    void loadStrings(const eng::ValueMap& strings);
    // Null for an unknown "type" or an entry that "available-skus" keeps off this platform.
    std::unique_ptr<GameTask> createTaskOfType(const std::string& id, const eng::ValueMap& entry) const;
    void processDescriptionStrings(GameTask* task) const;
    // Task icons are frames of the interface sheets, loaded with them: none waits for a task.
    void processLoadingNeededIcons(GameTask* /*task*/) const { }

    const std::unordered_map<std::string, eng::Value>& getTaskStrings() const { return _taskStrings; }

private:
    std::unordered_map<std::string, eng::Value> _taskStrings;
};

} // namespace kz2
