#include "Components/Monsters/Buffalo.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/ComponentPool.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"

namespace kz2 {
namespace {

constexpr const char* IdleClip = "idle";
constexpr const char* BeginWalkClip = "beginwalk";
constexpr const char* WalkClip = "animation0";
constexpr const char* EndWalkClip = "endwalk";

} // namespace

void BuffaloWalkComponent::awake()
{
    _node = findFirstNodeWithName(NodeName, _owner);
    if (!_node) {
        return;
    }
    _placedAt = _node->getPosition();
    _timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    if (_timeline) {
        _node->runAction(_timeline.get());
    }
    const float halfWidth = eng::Director::getInstance()->getVisibleSize().width * 0.5f;
    const float direction = _node->convertToWorldSpaceAR({0, 0}).x <= halfWidth ? 1.0f : -1.0f;
    _node->setScaleX(direction);
    _node->setPosition(_placedAt + eng::Vec2 {WakeShift.x - WakeFacingShift * direction, WakeShift.y});
    // Each clip starts at once; the walk's loop and its move run together between the two ends, and
    // the easing takes the whole walk, so the buffalo leans back before it sets off.
    auto clip = [id = getComponentId()](const char* name, bool loop) {
        return eng::CallFunc::create([id, name, loop] {
            if (const auto* live = ComponentAllocator<BuffaloWalkComponent>::get(id)) {
                live->play(name, loop);
            }
        });
    };
    auto* walk = eng::Sequence::create({clip(IdleClip, true), clip(BeginWalkClip, false),
        eng::Spawn::create(
            {clip(WalkClip, true), eng::MoveBy::create(WalkSeconds, {WalkDistance * direction, 0.0f})}),
        clip(EndWalkClip, false)});
    _node->runAction(eng::Sequence::create({eng::EaseBackIn::create(walk), clip(IdleClip, true)}));
}

void BuffaloWalkComponent::destruct()
{
    // The scene instance goes back as it was drawn: no actions, facing right, where it was placed.
    if (_node) {
        _node->stopAllActions();
        _node->setScaleX(1.0f);
        _node->setPosition(_placedAt);
    }
    _node = nullptr;
    _timeline = nullptr;
}

void BuffaloWalkComponent::play(const char* clip, bool loop) const
{
    if (_timeline) {
        _timeline->play(clip, loop);
    }
}

} // namespace kz2
