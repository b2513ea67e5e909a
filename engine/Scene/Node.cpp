/*
 * Keeps a tree of retained children and derives where, in what order and with what colour and
 * opacity each node draws. Transforms are only marked dirty by the setters and recomputed when
 * asked for, while displayed opacity and colour are pushed down the tree at once. Ordinary and
 * protected children live in two lists that share the insert, detach and sort code. Adding or
 * reordering a child only flags a list, and `visit` sorts it before drawing.
 */
#include "Scene/Node.h"

#include "Actions/ActionManager.h"
#include "Input/EventDispatcher.h"
#include "Render/Renderer.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr std::uint16_t DefaultCameraMask = static_cast<std::uint16_t>(CameraFlag::Default);

// Ties in local z keep the order in which children arrived.
std::uint64_t nextOrderOfArrival()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

} // namespace

Node* Node::create()
{
    return createAutoreleased<Node>();
}

Node::Node()
    : _orderOfArrival(nextOrderOfArrival())
{
}

Node::~Node()
{
    // Timers, actions and listeners must not outlive their target.
    auto* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    // Children held elsewhere survive this node, so their parent pointer is cleared before the
    // reference taken in `insertChild` is given back.
    for (auto* list : {&_children, &_protectedChildren}) {
        for (Node* child : *list) {
            child->_parent = nullptr;
            child->release();
        }
    }
}

// Expects a non-null child without a parent, which both callers check. The enter calls come last,
// so their handlers see a fully linked child.
void Node::insertChild(Node* child, int localZOrder, std::vector<Node*>& list)
{
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    // A world transform cached under no parent, or an earlier one, would be wrong here.
    child->markWorldDirty();
    list.push_back(child);
    (&list == &_children ? _childrenDirty : _protectedChildrenDirty) = true;
    if (_cascadeOpacityEnabled) {
        child->updateDisplayedOpacity(_displayedOpacity);
    }
    if (_cascadeColorEnabled) {
        child->updateDisplayedColor(_displayedColor);
    }
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Null, the node itself and a child that still has a parent are ignored without a report.
void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child || child->_parent || child == this) {
        return;
    }
    child->_tag = tag == InvalidTag ? child->_tag : tag;
    insertChild(child, localZOrder, _children);
}

void Node::addChild(Node* child, int localZOrder, std::string_view name)
{
    // Checked here as well as in the call below, so that a refused child is not renamed.
    if (!child || child->_parent || child == this) {
        return;
    }
    child->setName(name);
    addChild(child, localZOrder, child->_tag);
}

void Node::addProtectedChild(Node* child, int localZOrder, int tag)
{
    if (!child || child->_parent || child == this) {
        return;
    }
    child->_tag = tag == InvalidTag ? child->_tag : tag;
    insertChild(child, localZOrder, _protectedChildren);
}

// Exit and cleanup run while the child is still linked, so its handlers can still reach the
// parent. A child that is not in `list` is left alone.
void Node::detachChild(Node* child, bool cleanup, std::vector<Node*>& list)
{
    auto found = std::find(list.begin(), list.end(), child);
    if (found == list.end()) {
        return;
    }
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    list.erase(found);
    child->_parent = nullptr;
    child->markWorldDirty();
    // Last, since this may be the final reference and delete the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup)
{
    detachChild(child, cleanup, _children);
}

void Node::removeProtectedChild(Node* child, bool cleanup)
{
    detachChild(child, cleanup, _protectedChildren);
}

// The node does not record which list holds it, so the parent's ordinary list is searched first.
// The node may be gone when this returns.
void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (!_parent) {
        return;
    }
    auto& siblings = _parent->_children;
    if (std::find(siblings.begin(), siblings.end(), this) != siblings.end()) {
        _parent->removeChild(this, cleanup);
    } else {
        _parent->removeProtectedChild(this, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup)
{
    // Detach from a copy: exit handlers may change the list.
    auto children = _children;
    for (Node* child : children) {
        removeChild(child, cleanup);
    }
}

// When tags repeat, the first in list order wins, and sorting can change that order.
Node* Node::getChildByTag(int tag) const
{
    auto found = std::find_if(_children.begin(), _children.end(), [tag](Node* n) { return n->_tag == tag; });
    return found == _children.end() ? nullptr : *found;
}

Node* Node::getChildByName(std::string_view name) const
{
    auto found
        = std::find_if(_children.begin(), _children.end(), [name](Node* n) { return n->_name == name; });
    return found == _children.end() ? nullptr : *found;
}

// Climbs to the root: null when the root is not a scene, as in a detached subtree; a root scene
// answers with itself.
Scene* Node::getScene() const
{
    const Node* node = this;
    while (node->_parent) {
        node = node->_parent;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// A new arrival number puts the child after its equals: with A and B both at z 0, reordering A to
// 0 draws it after B.
void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->_parent != this) {
        return;
    }
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    // Which list holds the child is not looked up, so both are sorted again.
    _childrenDirty = true;
    _protectedChildrenDirty = true;
}

// Goes through the parent when there is one, since a changed z must also flag the parent's lists
// for sorting.
void Node::setLocalZOrder(int z)
{
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::sortChildren(std::vector<Node*>& list, bool& dirty)
{
    if (!dirty) {
        return;
    }
    std::stable_sort(list.begin(), list.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder
                                                  : a->_orderOfArrival < b->_orderOfArrival;
    });
    dirty = false;
}

void Node::sortAllChildren()
{
    sortChildren(_children, _childrenDirty);
    sortChildren(_protectedChildren, _protectedChildrenDirty);
}

void Node::markTransformDirty()
{
    _localDirty = true;
    markWorldDirty();
    onTransformChanged();
}

void Node::markWorldDirty()
{
    // A dirty node's descendants are all dirty already: a clean child implies clean ancestors.
    if (_worldDirty) {
        return;
    }
    _worldDirty = true;
    for (auto* list : {&_children, &_protectedChildren}) {
        for (Node* child : *list) {
            child->markWorldDirty();
        }
    }
}

void Node::setPosition(Vec2 position)
{
    if (position == _position) {
        return;
    }
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor)
{
    _anchorPoint = anchor;
    // Kept in points beside the fraction, so `setContentSize` must redo it too. Anchor 0.5 on a
    // width of 640 gives 320.
    _anchorPointInPoints = {anchor.x * _contentSize.width, anchor.y * _contentSize.height};
    markTransformDirty();
}

void Node::setContentSize(Size size)
{
    _contentSize = size;
    _anchorPointInPoints = {_anchorPoint.x * size.width, _anchorPoint.y * size.height};
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    _rotation = degrees;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scale)
{
    setScale(scale, _scaleY);
}

void Node::setScaleY(float scale)
{
    setScale(_scaleX, scale);
}

void Node::setSkewX(float degrees)
{
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees)
{
    _skewY = degrees;
    markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const
{
    if (!_localDirty) {
        return _localTransform;
    }
    // Rotation is clockwise with y up, so the angle enters negated.
    float radians = -degreesToRadians(_rotation);
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    // At 90 degrees and scale 1 the cosine is 0 and the sine -1, so the x axis maps to (0, -1): a
    // clockwise quarter turn.
    AffineTransform t {cosine * _scaleX, sine * _scaleX, -sine * _scaleY, cosine * _scaleY, 0, 0};
    if (_skewX != 0 || _skewY != 0) {
        t = t
            * AffineTransform {
                1, std::tan(degreesToRadians(_skewY)), std::tan(degreesToRadians(_skewX)), 1, 0, 0};
    }
    // The anchor is the pivot. When it is ignored for position, the position places the lower-left corner.
    Vec2 pivot = _anchorPointInPoints;
    // Size 100 by 50, anchor (0.5, 0.5), position (200, 100), scale 1, no rotation: the shift is
    // (-50, -25), so the translation is (150, 75), or (200, 100) with the anchor ignored. At scale
    // 2 the ignored case gives (150, 75), as the node still grows about its pivot.
    Vec2 origin = _ignoreAnchorPointForPosition ? _position + pivot : _position;
    Vec2 shift = t.applyToVector(-pivot);
    t.tx = origin.x + shift.x;
    t.ty = origin.y + shift.y;
    _localTransform = t;
    _localDirty = false;
    return _localTransform;
}

// Asking the parent first makes every ancestor clean before this node is, which is the rule that
// lets `markWorldDirty` stop at a dirty node.
const AffineTransform& Node::getNodeToWorldTransform() const
{
    if (_worldDirty) {
        _worldTransform = _parent ? _parent->getNodeToWorldTransform() * getNodeToParentTransform()
                                  : getNodeToParentTransform();
        _worldDirty = false;
    }
    return _worldTransform;
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().applyToRect({0, 0, _contentSize.width, _contentSize.height});
}

// In world coordinates. Hidden children are left out with their subtrees, and protected children
// are not counted; this node's own visibility is not tested.
Rect Node::getCascadeBoundingBox() const
{
    Rect box;
    if (!_contentSize.empty()) {
        box = getNodeToWorldTransform().applyToRect({0, 0, _contentSize.width, _contentSize.height});
    }
    for (const Node* child : _children) {
        if (child->_visible) {
            box = box.unite(child->getCascadeBoundingBox());
        }
    }
    return box;
}

void Node::setOpacity(std::uint8_t opacity)
{
    _realOpacity = opacity;
    std::uint8_t parentOpacity = 255;
    if (_parent && _parent->_cascadeOpacityEnabled) {
        parentOpacity = _parent->_displayedOpacity;
    }
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    // The product is formed as int, so 255 * 255 does not overflow, and the division truncates:
    // 128 under a parent at 128 shows as 64.
    _displayedOpacity = static_cast<std::uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled) {
        for (auto* list : {&_children, &_protectedChildren}) {
            for (Node* child : *list) {
                child->updateDisplayedOpacity(_displayedOpacity);
            }
        }
    }
}

void Node::setColor(Color3B color)
{
    _realColor = color;
    Color3B parentColor = Color3B::White;
    if (_parent && _parent->_cascadeColorEnabled) {
        parentColor = _parent->_displayedColor;
    }
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(Color3B parentColor)
{
    auto mix = [](unsigned char own, unsigned char parent) {
        return static_cast<unsigned char>(own * parent / 255);
    };
    _displayedColor = {
        mix(_realColor.r, parentColor.r), mix(_realColor.g, parentColor.g), mix(_realColor.b, parentColor.b)};
    if (_cascadeColorEnabled) {
        for (auto* list : {&_children, &_protectedChildren}) {
            for (Node* child : *list) {
                child->updateDisplayedColor(_displayedColor);
            }
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    _cascadeOpacityEnabled = enabled;
    // Re-derive the subtree from this node's own parent.
    setOpacity(_realOpacity);
    // With cascading off, `setOpacity` no longer reaches the children, so they would keep this
    // node's old dimming; 255 puts them back to their own values.
    if (!enabled) {
        for (auto* list : {&_children, &_protectedChildren}) {
            for (Node* child : *list) {
                child->updateDisplayedOpacity(255);
            }
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled)
{
    _cascadeColorEnabled = enabled;
    setColor(_realColor);
    // White is neutral in the mix, so the children return to their own colours.
    if (!enabled) {
        for (auto* list : {&_children, &_protectedChildren}) {
            for (Node* child : *list) {
                child->updateDisplayedColor(Color3B::White);
            }
        }
    }
}

// A mask of 0 makes the node inherit from its nearest ancestor with a mask. `applyChildren` writes
// to the present descendants only.
void Node::setCameraMask(std::uint16_t mask, bool applyChildren)
{
    _cameraMask = mask;
    if (applyChildren) {
        for (auto* list : {&_children, &_protectedChildren}) {
            for (Node* child : *list) {
                child->setCameraMask(mask, true);
            }
        }
    }
}

std::uint16_t Node::getCameraMask() const
{
    for (const Node* node = this; node; node = node->_parent) {
        if (node->_cameraMask != 0) {
            return node->_cameraMask;
        }
    }
    return DefaultCameraMask;
}

bool Node::isVisitableByCamera(const Renderer& renderer) const
{
    return (getCameraMask() & renderer.visitingCameraFlag()) != 0;
}

// A hidden node hides its whole subtree. The order is protected children below z 0, ordinary ones
// below 0, the node itself, the other protected ones, then the other ordinary ones. A protected
// child at -1 thus draws before an ordinary one at -2.
void Node::visit(Renderer& renderer)
{
    if (!_visible) {
        return;
    }
    sortAllChildren();
    const AffineTransform& world = getNodeToWorldTransform();
    // Only this node's own drawing depends on the camera; the children are visited regardless, as
    // each may carry its own mask.
    bool drawSelf = isVisitableByCamera(renderer);
    // Negative local z draws behind this node; inner widget children sit with the others by z.
    auto visitBelow = [&](std::vector<Node*>& list, std::size_t& index) {
        // Stops at the first z of 0 or more, so it relies on the lists being sorted above.
        while (index < list.size() && list[index]->_localZOrder < 0) {
            list[index++]->visit(renderer);
        }
    };
    std::size_t child = 0;
    std::size_t inner = 0;
    visitBelow(_protectedChildren, inner);
    visitBelow(_children, child);
    if (drawSelf) {
        draw(renderer, world);
    }
    for (; inner < _protectedChildren.size(); ++inner) {
        _protectedChildren[inner]->visit(renderer);
    }
    for (; child < _children.size(); ++child) {
        _children[child]->visit(renderer);
    }
}

} // namespace eng
