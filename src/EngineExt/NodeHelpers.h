#pragma once

#include "Core/EntityId.h"

#include <functional>

namespace eng {
class Node;
namespace ui {
class Widget;
}
} // namespace eng

namespace kz2 {

class Scene;

// Walks over node trees made in the editor and in code. None of them keeps state; the visited
// function must not add or remove children of the node it is given.

// The first node named exactly `name`, the node before its children, children in stored order.
eng::Node* findFirstNodeWithName(const char* name, eng::Node* node);
// The same search from the entity's root node; null when the entity holds no node.
eng::Node* findFirstNodeWithName(const char* name, EntityId entity);
// A node that code needs from the editor scene `sceneName` (loaded as `scene`). A scene that lacks
// it is the content's slip: it is reported once and null comes back, so the steps that need the
// node are skipped. A missing scene answers null without a word: its loader has reported it.
eng::Node* findSceneNode(eng::Node* scene, const char* sceneName, const char* nodeName);
// The node of the entity's MonoNodeComponent, or null.
eng::Node* getEntityRootNode(EntityId entity);
// The node's rotation plus its ancestors', in degrees.
float getWorldRotationForNode(const eng::Node* node);
// Disables the widget now and enables it again after `seconds`.
void disableWidgetForDuration(eng::ui::Widget* widget, float seconds);
// Every button in the tree reports its clicks to the scene.
void linkButtonCallbacksToScene(Scene* scene, eng::Node* node);
void linkButtonCallbacksToScene(Scene* scene, EntityId entity);
// Children before their parent.
void forEachNode(eng::Node* node, const std::function<void(eng::Node*)>& function);
// Nodes named exactly `name`, the node before its children.
void forEachNodeWithName(const char* name, eng::Node* node, const std::function<void(eng::Node*)>& function);
// Every node whose name contains `substring` (all when it is empty) and that has a parent: its
// position, laid out on the 640 x 960 design, is scaled onto the parent's content size.
void normalizePositionForNodesWithSubstringInName(const char* substring, eng::Node* node);
// Waits, blinks, then calls back (when a callback is given).
void applyBlinkAwaySpriteBehavior(eng::Node* node, std::function<void()> callback);

} // namespace kz2
