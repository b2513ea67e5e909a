#include "Actions/ActionManager.h"

#include "Actions/Action.h"
#include "Scene/Node.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {
namespace {

// One target's actions. While the target is being stepped, removals only clear slots, so the
// indices of the running loop stay valid whatever the callbacks do.
struct Slot {
    RefPtr<Action> action;
    std::uint64_t addedInUpdate = 0; // the update during which it was added, 0 outside updates

    bool operator==(const Action* other) const { return action.get() == other; }
    explicit operator bool() const { return static_cast<bool>(action); }
};

struct Element {
    RefPtr<Node> target;
    std::vector<Slot> actions;
    bool paused = false;
    int locks = 0;
};

std::size_t countLive(const Element& element)
{
    return static_cast<std::size_t>(std::count_if(
        element.actions.begin(), element.actions.end(), [](const Slot& a) { return static_cast<bool>(a); }));
}

} // namespace

struct ActionManager::State {
    // Insertion order decides the stepping order of targets.
    std::vector<std::shared_ptr<Element>> elements;
    // The outermost update walks a copy of `elements` kept here, so a frame allocates no list.
    std::vector<std::shared_ptr<Element>> walk;
    std::uint64_t updateSerial = 0;
    bool updating = false;
    bool compactPending = false;
    std::unordered_map<const Node*, std::shared_ptr<Element>> byTarget;

    Element* find(const Node* target) const
    {
        auto found = byTarget.find(target);
        return found == byTarget.end() ? nullptr : found->second.get();
    }

    // Drops the target's element once it holds nothing and nobody is stepping it. The target is
    // released last, after the element has left the tables: its destructor calls back in here.
    void prune(Element* element)
    {
        if (element->locks > 0) {
            return;
        }
        std::erase_if(element->actions, [](const Slot& a) { return !a; });
        if (!element->actions.empty()) {
            return;
        }
        auto found = byTarget.find(element->target.get());
        if (found == byTarget.end() || found->second.get() != element) {
            return;
        }
        std::shared_ptr<Element> keep = found->second;
        byTarget.erase(found);
        // During an update the list is compacted once at its end: many targets may finish in one frame.
        if (updating) {
            compactPending = true;
        } else {
            std::erase(elements, keep);
        }
        RefPtr<Node> target = std::move(keep->target);
        keep.reset();
        target.reset();
    }

    // Clears one slot and stops its action; the action stays alive until its stop returns.
    void removeAt(Element* element, std::size_t index)
    {
        RefPtr<Action> action = std::move(element->actions[index].action);
        element->actions[index].action = nullptr;
        if (action) {
            action->stop();
        }
    }
};

ActionManager::ActionManager()
    : _state(std::make_unique<State>())
{
}

ActionManager::~ActionManager()
{
    // Releasing a target may run its destructor, which looks itself up here: empty the tables one
    // element at a time.
    while (!_state->elements.empty()) {
        std::shared_ptr<Element> element = _state->elements.back();
        _state->elements.pop_back();
        _state->byTarget.erase(element->target.get());
        element->actions.clear();
        element->target = nullptr;
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        return;
    }
    Element* element = _state->find(target);
    if (!element) {
        auto created = std::make_shared<Element>();
        created->target = target;
        created->paused = paused;
        _state->elements.push_back(created);
        _state->byTarget.emplace(target, created);
        element = created.get();
    } else if (paused) {
        element->paused = true;
    }
    auto& actions = element->actions;
    if (std::find(actions.begin(), actions.end(), action) != actions.end()) {
        return;
    }
    actions.push_back({action, _state->updating ? _state->updateSerial : 0});
    // Starting reads the target's current values; stepping waits for the next update.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    if (!action) {
        return;
    }
    Node* target = action->getOriginalTarget();
    Element* element = _state->find(target);
    if (!element) {
        return;
    }
    auto& actions = element->actions;
    auto found = std::find(actions.begin(), actions.end(), action);
    if (found == actions.end()) {
        return;
    }
    _state->removeAt(element, static_cast<std::size_t>(found - actions.begin()));
    _state->prune(element);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Element* element = _state->find(target);
    if (!element) {
        return;
    }
    // A stop may start new actions on this target; those stay.
    std::shared_ptr<Element> keep = _state->byTarget[target];
    keep->locks++;
    std::size_t count = keep->actions.size();
    for (std::size_t i = 0; i < count; ++i) {
        _state->removeAt(keep.get(), i);
    }
    keep->locks--;
    _state->prune(keep.get());
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Element* element = _state->find(target);
    if (!element) {
        return;
    }
    auto& actions = element->actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] && actions[i].action->getTag() == tag) {
            _state->removeAt(element, i);
            _state->prune(element);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    Element* element = _state->find(target);
    if (!element) {
        return;
    }
    std::shared_ptr<Element> keep = _state->byTarget[target];
    keep->locks++;
    for (std::size_t i = 0; i < keep->actions.size(); ++i) {
        if (keep->actions[i] && keep->actions[i].action->getTag() == tag) {
            _state->removeAt(keep.get(), i);
        }
    }
    keep->locks--;
    _state->prune(keep.get());
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (const Element* element = _state->find(target)) {
        for (const auto& slot : element->actions) {
            if (slot && slot.action->getTag() == tag) {
                return slot.action.get();
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const
{
    const Element* element = _state->find(target);
    return element ? countLive(*element) : 0;
}

std::size_t ActionManager::numberOfRunningActionsByTag(const Node* target, int tag) const
{
    const Element* element = _state->find(target);
    if (!element) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(element->actions.begin(), element->actions.end(),
        [tag](const Slot& a) { return a && a.action->getTag() == tag; }));
}

void ActionManager::pauseTarget(Node* target)
{
    if (Element* element = _state->find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* element = _state->find(target)) {
        element->paused = false;
    }
}

void ActionManager::update(float dt)
{
    // Targets and actions added during this update wait for the next one.
    bool wasUpdating = std::exchange(_state->updating, true);
    std::vector<std::shared_ptr<Element>> nested;
    std::vector<std::shared_ptr<Element>>& elements = wasUpdating ? nested : _state->walk;
    elements.assign(_state->elements.begin(), _state->elements.end());
    std::uint64_t serial = ++_state->updateSerial;
    for (const auto& element : elements) {
        if (element->paused || !element->target) {
            continue;
        }
        // Callbacks may remove or release the target: it stays alive until its step ends.
        RefPtr<Node> target = element->target;
        element->locks++;
        for (std::size_t i = 0; i < element->actions.size() && !element->paused; ++i) {
            if (element->actions[i].addedInUpdate == serial) {
                continue;
            }
            RefPtr<Action> action = element->actions[i].action;
            if (!action) {
                continue;
            }
            action->step(dt);
            // The slot is empty if the action was removed (and stopped) during its own step.
            if (element->actions[i] == action.get() && action->isDone()) {
                _state->removeAt(element.get(), i);
            }
        }
        element->locks--;
        _state->prune(element.get());
    }
    _state->updating = wasUpdating;
    if (!wasUpdating && std::exchange(_state->compactPending, false)) {
        std::erase_if(_state->elements, [](const std::shared_ptr<Element>& e) { return !e->target; });
    }
    elements.clear();
}

} // namespace eng
