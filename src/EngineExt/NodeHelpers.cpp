/*
 * Walks node trees to find, visit, reposition and connect nodes, and adds a few timed effects on
 * single nodes. The tree functions recurse from the node they are given and include it in the
 * walk. Overloads that take an entity first fetch its root node through getEntityRootNode and then
 * use the node version, where a null root ends the call quietly. Names are compared by their text,
 * with upper and lower case kept apart.
 */
#include "EngineExt/NodeHelpers.h"

#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Scene.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Report.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scheduler.h"
#include "Widgets/Button.h"

#include <string_view>

namespace kz2 {
namespace {

constexpr const char* DisableWidgetKey = "DisableWidgetForDuration";
constexpr eng::Size DesignSize {640, 960}; // points: the layout that normalised positions assume
constexpr float BlinkDelaySeconds = 0.5f;
constexpr float BlinkSeconds = 0.5f;
constexpr int BlinkCount = 10;

// Expects non-null arguments, which the public function checks. Each listener holds the scene as a
// plain pointer, so the scene must live as long as these buttons can be clicked.
void linkButtons(Scene* scene, eng::Node* node)
{
    if (auto* button = dynamic_cast<eng::ui::Button*>(node)) {
        button->addClickEventListener([scene](eng::Ref* sender) { scene->onButtonClickEvent(sender); });
    }
    for (eng::Node* child : node->getChildren()) {
        linkButtons(scene, child);
    }
}

} // namespace

eng::Node* findFirstNodeWithName(const char* name, eng::Node* node)
{
    // The name is tested too, because building a string_view from a null pointer is undefined.
    if (node == nullptr || name == nullptr) {
        return nullptr;
    }
    if (node->getName() == std::string_view(name)) {
        return node;
    }
    for (eng::Node* child : node->getChildren()) {
        if (eng::Node* found = findFirstNodeWithName(name, child)) {
            return found;
        }
    }
    return nullptr;
}

eng::Node* findFirstNodeWithName(const char* name, EntityId entity)
{
    return findFirstNodeWithName(name, getEntityRootNode(entity));
}

eng::Node* findSceneNode(eng::Node* scene, const char* sceneName, const char* nodeName)
{
    // A missing scene returns without a report; only a node absent from an existing scene is
    // reported.
    if (!scene) {
        return nullptr;
    }
    eng::Node* node = findFirstNodeWithName(nodeName, scene);
    if (!node) {
        eng::reportfOnce("skeno/{}.scene: no node \"{}\"", sceneName, nodeName);
    }
    return node;
}

eng::Node* getEntityRootNode(EntityId entity)
{
    auto* component = Entity::getComponent<MonoNodeComponent>(entity);
    // An entity without the component gives null, which the entity overloads pass on.
    return component ? component->getNode() : nullptr;
}

// Adds up the rotations from the node through its topmost ancestor. The sum is not wrapped, so 200
// under a parent at 200 gives 400, and scale or skew plays no part.
float getWorldRotationForNode(const eng::Node* node)
{
    float degrees = 0;
    for (; node != nullptr; node = node->getParent()) {
        degrees += node->getRotation();
    }
    return degrees;
}

void disableWidgetForDuration(eng::ui::Widget* widget, float seconds)
{
    if (widget == nullptr) {
        return;
    }
    // The timer enables the widget whatever its state was before, so one that was already disabled
    // ends up enabled.
    widget->setEnabled(false);
    // The timer is the widget's: it goes when the widget goes.
    eng::Director::getInstance()->getScheduler()->schedule(
        widget, DisableWidgetKey, [widget](float) { widget->setEnabled(true); }, 0, 0, seconds);
}

void linkButtonCallbacksToScene(Scene* scene, eng::Node* node)
{
    if (scene != nullptr && node != nullptr) {
        linkButtons(scene, node);
    }
}

void linkButtonCallbacksToScene(Scene* scene, EntityId entity)
{
    linkButtonCallbacksToScene(scene, getEntityRootNode(entity));
}

void forEachNode(eng::Node* node, const std::function<void(eng::Node*)>& function)
{
    if (node == nullptr) {
        return;
    }
    // Children come before their parent, so the function sees a node after its whole subtree. It
    // runs while the loop over that node's siblings is still under way.
    for (eng::Node* child : node->getChildren()) {
        forEachNode(child, function);
    }
    function(node);
}

void forEachNodeWithName(const char* name, eng::Node* node, const std::function<void(eng::Node*)>& function)
{
    if (node == nullptr || name == nullptr) {
        return;
    }
    // The node comes before its children here, and the walk goes on below a match, so nested nodes
    // with the same name are each visited.
    if (node->getName() == std::string_view(name)) {
        function(node);
    }
    for (eng::Node* child : node->getChildren()) {
        forEachNodeWithName(name, child, function);
    }
}

void normalizePositionForNodesWithSubstringInName(const char* substring, eng::Node* node)
{
    if (node == nullptr || substring == nullptr) {
        return;
    }
    eng::Node* parent = node->getParent();
    // A node without a parent has no size to scale against and stays put, though its children are
    // still handled. An empty substring matches every name.
    if (parent != nullptr && node->getName().find(substring) != std::string::npos) {
        eng::Size room = parent->getContentSize();
        eng::Vec2 at = node->getPosition();
        // Rescales from the design layout to the parent's real size: (320, 240) in a parent of 768
        // by 1024 becomes (384, 256). The result is written over the input, so a second run would
        // scale it again, to 460.8 across.
        node->setPosition(room.width * at.x / DesignSize.width, room.height * at.y / DesignSize.height);
    }
    for (eng::Node* child : node->getChildren()) {
        normalizePositionForNodesWithSubstringInName(substring, child);
    }
}

// Waits half a second, then blinks ten times within the next half, so the callback runs about one
// second after the start. The node is not removed here; a caller that wants it gone does that in
// the callback.
void applyBlinkAwaySpriteBehavior(eng::Node* node, std::function<void()> callback)
{
    if (node == nullptr) {
        return;
    }
    auto* delay = eng::DelayTime::create(BlinkDelaySeconds);
    auto* blink = eng::Blink::create(BlinkSeconds, BlinkCount);
    // An empty function cannot be called, so the sequence is then built without the final step.
    if (callback) {
        node->runAction(eng::Sequence::create({delay, blink, eng::CallFunc::create(std::move(callback))}));
    } else {
        node->runAction(eng::Sequence::create({delay, blink}));
    }
}

} // namespace kz2
