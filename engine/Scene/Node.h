#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Action;
class Renderer;
class Scene;

// Default tag of nodes and actions. It is not 0: the game tags things 0 on purpose.
inline constexpr int InvalidTag = -1;
inline constexpr unsigned RepeatForever = 0xFFFFFFFEu;

// Camera flags. A node draws under each camera whose flag is in its mask.
enum class CameraFlag : std::uint16_t { Default = 1, User1 = 2, User2 = 4, User3 = 8 };

// The scene-graph node. y is up, rotation is in degrees clockwise, negative scale mirrors.
// Children are placed from this node's lower-left content corner.
class Node : public Ref {
public:
    // Made through `create`; the destructor is reached only by releasing.
    Node();
    static Node* create();
    virtual bool init() { return true; }

    // --- hierarchy -------------------------------------------------------------------------
    virtual void addChild(Node* child, int localZOrder = 0, int tag = InvalidTag);
    virtual void addChild(Node* child, int localZOrder, std::string_view name);
    // Cleanup stops the subtree's actions and timers; without it they pause until re-added.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren(bool cleanup = true);

    Node* getParent() const { return _parent; }
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    Scene* getScene() const;

    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Overrides tree order when drawing: commands sort by global z first.
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }
    // Sorts children stably by local z (negative ones draw behind this node).
    void sortAllChildren();

    // Inner children of widgets: drawn and transformed like children, absent from the child list.
    void addProtectedChild(Node* child, int localZOrder = 0, int tag = InvalidTag);
    void removeProtectedChild(Node* child, bool cleanup = true);
    const std::vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

    // --- geometry --------------------------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, _position.y}); }
    void setPositionY(float y) { setPosition({_position.x, y}); }
    Vec2 getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return _contentSize; }
    // Scenes and layers ignore the anchor for position.
    void setIgnoreAnchorPointForPosition(bool ignore);

    void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scale);
    void setScaleY(float scale);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // Right at once after any setter on this node or an ancestor, attached or not; cached.
    const AffineTransform& getNodeToParentTransform() const;
    const AffineTransform& getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
    // The same, measured from the anchor point.
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const
    {
        return convertToWorldSpace(nodePoint + _anchorPointInPoints);
    }
    // Content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // Union of the world boxes of this node and its visible, non-empty descendants.
    Rect getCascadeBoundingBox() const;

    // --- colour ----------------------------------------------------------------------------
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return _realOpacity; }
    std::uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(Color3B color);
    Color3B getColor() const { return _realColor; }
    Color3B getDisplayedColor() const { return _displayedColor; }
    // Off on made nodes, on for nodes loaded from a scene file; passes only through nodes that have it.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColor);

    // --- identity --------------------------------------------------------------------------
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(std::string_view name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserObject(Ref* object) { _userObject = object; }
    Ref* getUserObject() const { return _userObject.get(); }
    void* getUserData() const { return _userData; }
    // The id by which scene-file timelines find this node: unique across scene files, empty when none.
    void setTimelineId(std::string_view id) { _timelineId = id; }
    const std::string& getTimelineId() const { return _timelineId; }
    // A short text that a scene file gives the node for the game to read (a sprite's group, say).
    void setCustomProperty(std::string_view text) { _customProperty = text; }
    const std::string& getCustomProperty() const { return _customProperty; }

    // --- cameras ---------------------------------------------------------------------------
    // A node that never had a mask set takes its parent's, so late children draw in place.
    virtual void setCameraMask(std::uint16_t mask, bool applyChildren = true);
    std::uint16_t getCameraMask() const;
    bool hasOwnCameraMask() const { return _cameraMask != 0; }

    // --- life ------------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's actions and timers, and its children's.
    virtual void cleanup();
    // For owners that are not node subclasses: each runs first in its life call, before the children.
    void setOnEnterCallback(std::function<void()> callback) { _onEnterCallback = std::move(callback); }
    void setOnExitCallback(std::function<void()> callback) { _onExitCallback = std::move(callback); }
    void setOnEnterTransitionDidFinishCallback(std::function<void()> callback)
    {
        _onEnterTransitionDidFinishCallback = std::move(callback);
    }
    void setOnExitTransitionDidStartCallback(std::function<void()> callback)
    {
        _onExitTransitionDidStartCallback = std::move(callback);
    }
    bool isRunning() const { return _running; }

    // --- actions ---------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    std::size_t getNumberOfRunningActionsByTag(int tag) const;

    // Pauses and resumes this node's actions, timers and listeners.
    void pause();
    void resume();

    // --- timers ----------------------------------------------------------------------------
    // `update(dt)` every frame, lower priorities first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) { }
    // A keyed timer. `repeat` n fires n + 1 times; RepeatForever never stops.
    void schedule(std::function<void(float)> callback, std::string_view key, float interval = 0,
        unsigned repeat = RepeatForever, float delay = 0);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void unscheduleAllCallbacks();

    // --- drawing ---------------------------------------------------------------------------
    // Draws this subtree for the renderer's current camera.
    virtual void visit(Renderer& renderer);
    // Queues this node's own drawing; the world transform is the cached one.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*worldTransform*/) { }

protected:
    ~Node() override;

    // Called after this node's transform changes: subclasses with cached geometry hook it.
    virtual void onTransformChanged() { }
    void markTransformDirty();
    bool isVisitableByCamera(const Renderer& renderer) const;

private:
    void detachChild(Node* child, bool cleanup, std::vector<Node*>& list);
    void insertChild(Node* child, int localZOrder, std::vector<Node*>& list);
    void markWorldDirty();
    void sortChildren(std::vector<Node*>& list, bool& dirty);

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    std::vector<Node*> _protectedChildren;
    bool _childrenDirty = false;
    bool _protectedChildrenDirty = false;

    Vec2 _position;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    float _rotation = 0;
    float _scaleX = 1;
    float _scaleY = 1;
    float _skewX = 0;
    float _skewY = 0;
    int _localZOrder = 0;
    float _globalZOrder = 0;
    std::uint64_t _orderOfArrival = 0;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    bool _running = false;

    mutable AffineTransform _localTransform;
    mutable AffineTransform _worldTransform;
    mutable bool _localDirty = true;
    mutable bool _worldDirty = true;

    std::uint8_t _realOpacity = 255;
    std::uint8_t _displayedOpacity = 255;
    Color3B _realColor;
    Color3B _displayedColor;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    int _tag = InvalidTag;
    std::string _name;
    RefPtr<Ref> _userObject;
    void* _userData = nullptr;
    std::string _timelineId;
    std::string _customProperty;
    std::uint16_t _cameraMask = 0;

    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
    std::function<void()> _onEnterTransitionDidFinishCallback;
    std::function<void()> _onExitTransitionDidStartCallback;

    friend class Scene;
};

} // namespace eng
