/*
 * Brings entities into view and takes them out with timed actions on their nodes: fades, slides to
 * or from the nearer side, and page shifts. One component instead picks a random place clear of
 * the button areas. The work is done in awake from the node's current position, so position, delay
 * and direction must be set first. Opacity, moving and carousel entrances end with
 * Msg_Entity_Shown, and exits end by broadcasting the removal of the entity and its children.
 * These closing calls capture the entity id and not the component, which may be gone by then.
 */
#include "Game/StartupAnimationComponents.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float DesignWidth = 640.0f; // points
constexpr float Half = 0.5f;
constexpr float FadeShareOfDelay = 0.5f; // of each fade, added to the cascade's delay
constexpr float EdgeWaitIn = 0.3f; // seconds, at the screen edge
constexpr float MoveInSeconds = 0.5f;
constexpr float MoveInCentreExtra = 0.1f; // seconds, at the centre
constexpr float EdgeWaitOut = 0.3f; // seconds, at the centre
constexpr float MoveOutSeconds = 0.3f;
constexpr float MoveOutEdgeExtra = 0.1f; // seconds, at the edge
constexpr float ButtonMargin = 57.0f; // points either side of a button area
constexpr float RowStart = 57.0f; // points
constexpr float RowEnd = 583.0f; // points
constexpr float BandSlack = 16.0f; // points above and below an area that still count
constexpr float CarouselSeconds = 0.5f;
constexpr float CarouselOutRightSeconds = 0.4f; // leaving to the right is a little quicker
constexpr float CarouselEdgeShare = 0.1f; // seconds, at the edge

struct Area {
    float x, y, width, height; // design points
};
// Must stay sorted by x, as freeIntervalsAtHeight sweeps them once from left to right.
constexpr Area ButtonAreas[] = {{0, 20, 140, 180}, {115, 115, 410, 240}, {500, 20, 140, 180}};

void sendToEntity(EntityId entity, std::int32_t id)
{
    Message message(id);
    sendMessage(entity, message);
}

eng::Node* entityNode(EntityId entity)
{
    const Transform* transform = Entity::getTransform(entity);
    return transform ? transform->getNode() : nullptr;
}

// 0 for an object at the centre of the view, 1 at its edges.
float edgeShare(float x, float visibleWidth)
{
    // On a view 640 wide, x 320 gives 0, x 160 gives 0.5, and x 0 or 640 gives 1.
    return std::fabs(visibleWidth * Half - x) * 2.0f / visibleWidth;
}

} // namespace

// Moves a cursor from left to right past the areas that this height touches and collects the gaps.
// At y 50 the two side areas count: the cursor goes from 57 to 197, and the third area closes the
// gap {197, 443}. At y 110 all three count and nothing is left, so callers must expect an empty
// list.
std::vector<FreeInterval> freeIntervalsAtHeight(float y)
{
    std::vector<FreeInterval> free;
    float cursor = RowStart;
    for (const Area& area : ButtonAreas) {
        if (std::fabs(area.y + area.height * Half - y) > area.height * Half + BandSlack) {
            continue;
        }
        if (area.x - ButtonMargin >= cursor) {
            free.push_back({cursor, area.x - ButtonMargin});
        }
        // The areas overlap once widened by the margin; max keeps the cursor from moving back into
        // one already passed.
        cursor = std::max(cursor, area.x + area.width + ButtonMargin);
    }
    if (cursor <= RowEnd) {
        free.push_back({cursor, RowEnd});
    }
    return free;
}

void broadcastRemovalWithChildren(EntityId entity)
{
    // Children are announced first, so the list is read before the parent's own removal is sent.
    for (EntityId child : Entity::getChildren(entity)) {
        MsgWithEntity remove(Msg_Remove_Entity_From_Scene, child);
        sendMessage(remove);
    }
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, entity);
    sendMessage(remove);
}

// Takes the shared delay as it stands at construction. Components built and woken in turn
// therefore start one after another, while the nodes faded by one awake share a delay.
StartupOpacityComponent::StartupOpacityComponent()
    : delay(sDelay)
{
}

void StartupOpacityComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    doOpacityAction(_owner, root);
    for (EntityId child : Entity::getChildren(_owner)) {
        eng::Node* node = getEntityRootNode(child);
        // Children whose nodes hang under the root fade with it.
        if (node != nullptr && (root == nullptr || node->getParent() != root)) {
            doOpacityAction(child, node);
        }
    }
    // Set only after the children are handled, or they would skip their fade. A later awake then
    // just restores full opacity.
    done = true;
}

void StartupOpacityComponent::doOpacityAction(EntityId entity, eng::Node* node)
{
    // With no node to fade, the entity gets its final message at once.
    if (node == nullptr) {
        sendToEntity(entity, hidden ? Msg_Disable_Collisions : Msg_Entity_Shown);
        return;
    }
    node->setCascadeOpacityEnabled(true);
    if (done) {
        node->setOpacity(255);
        return;
    }
    node->setOpacity(0);
    if (hidden) {
        sendToEntity(entity, Msg_Disable_Collisions);
        return;
    }
    const float fade = eng::randomReal(MinFadeSeconds, MaxFadeSeconds);
    eng::Action* sequence = eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::FadeIn::create(fade), eng::DelayTime::create(pause),
            eng::CallFunc::create([entity] { sendToEntity(entity, Msg_Entity_Shown); })});
    sequence->setTag(ActionTag);
    node->runAction(sequence);
    // Each fade pushes back components built later by half its length: a fade of 0.4 seconds adds
    // 0.2, so the fades overlap.
    sDelay += fade * FadeShareOfDelay;
}

void StartupOpacityComponent::resetAction()
{
    if (eng::Node* root = getEntityRootNode(_owner)) {
        // Stopping the sequence also drops its closing call, so Msg_Entity_Shown is sent below in
        // its place. The tag spares other actions on the root.
        root->stopAllActionsByTag(ActionTag);
        root->setOpacity(255);
    }
    if (!hidden) {
        sendToEntity(_owner, Msg_Entity_Shown);
    }
}

void StartupMovingComponent::awake()
{
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    // Wider views need a longer slide: a width of 768 adds (768 - 640) / 2 = 64 points to the base
    // offset.
    startOffset = (width - DesignWidth) * Half + BaseStartOffset;
    eng::Node* root = getEntityRootNode(_owner);
    eng::Node* node = entityNode(_owner);
    if (root == nullptr || node == nullptr) {
        return;
    }
    const eng::Vec2 p = node->getPosition();
    // Spreads the timing by distance from the centre. Coming in, an object at the centre starts at
    // once and moves for 0.6 seconds, while one at the edge waits 0.3 and moves for 0.5. Going
    // out, the edge leaves first and the centre waits 0.3 seconds.
    const float k = edgeShare(p.x, width);
    const bool leftHalf = p.x < width * Half;
    const int tag = moveIn ? MoveInTag : MoveOutTag;
    // A slide already under way in this direction is left alone; starting over would take a
    // position in mid-slide as the resting place.
    if (root->getActionByTag(tag) != nullptr) {
        return;
    }
    // Ends the opposite slide without its closing call, so an entity called back while leaving is
    // not removed.
    root->stopAllActionsByTag(moveIn ? MoveOutTag : MoveInTag);
    const EntityId entity = _owner;
    eng::Action* sequence = nullptr;
    if (moveIn) {
        // The node jumps out to its nearer side, and p, read before the jump, is where the slide
        // ends.
        const float shift = startOffset + extraOffset;
        node->setPosition({leftHalf ? p.x - shift : p.x + shift, p.y});
        sequence = eng::Sequence::create({eng::DelayTime::create(EdgeWaitIn * k + delay),
            eng::EaseCubicOut::create(eng::MoveTo::create(MoveInSeconds + MoveInCentreExtra * (1.0f - k), p)),
            eng::DelayTime::create(arrivalPause),
            eng::CallFunc::create([entity] { sendToEntity(entity, Msg_Entity_Shown); })});
    } else {
        const eng::Vec2 away {leftHalf ? p.x - startOffset : p.x + startOffset, p.y};
        sequence = eng::Sequence::create({eng::DelayTime::create(EdgeWaitOut * (1.0f - k) + delay),
            eng::EaseCubicIn::create(eng::MoveTo::create(MoveOutSeconds + MoveOutEdgeExtra * k, away)),
            eng::CallFunc::create([entity] { removeEntityFromScene(entity); })});
    }
    sequence->setTag(tag);
    root->runAction(sequence);
}

void StartupMovingComponent::moveWithOffset(float offset)
{
    if (eng::Node* node = entityNode(_owner)) {
        node->setPositionY(node->getPositionY() - offset);
    }
}

void StartupMovingComponent::removeEntityFromScene(EntityId entity)
{
    broadcastRemovalWithChildren(entity);
}

void MovingInCarouselComponent::awake()
{
    eng::Node* node = entityNode(_owner);
    if (node == nullptr) {
        return;
    }
    const float halfWidth = eng::Director::getInstance()->getVisibleSize().width * Half;
    const eng::Vec2 p = node->getPosition();
    // Measured on half the x, as the carousel's pages are laid out.
    const float k = std::fabs(halfWidth - p.x * Half) / halfWidth;
    // Start and travel are opposite shifts of one page, so the node ends where it was placed.
    const float side = fromRight ? 1.0f : -1.0f;
    node->setPosition({p.x + side * PageShift, p.y});
    // At k = 1 a page from the right takes 0.4 seconds and one from the left 0.6; at k = 0 both
    // take 0.5.
    const float seconds = CarouselSeconds - side * CarouselEdgeShare * k;
    const EntityId entity = _owner;
    node->runAction(eng::Sequence::create({eng::DelayTime::create(delay),
        eng::EaseCubicInOut::create(eng::MoveBy::create(seconds, {-side * PageShift, 0})),
        eng::CallFunc::create([entity] { sendToEntity(entity, Msg_Entity_Shown); })}));
}

void MovingOutCarouselComponent::awake()
{
    eng::Node* node = entityNode(_owner);
    if (node == nullptr) {
        return;
    }
    const float halfWidth = DesignWidth * Half;
    const float k = std::fabs(halfWidth - node->getPositionX() * Half) / halfWidth;
    const float seconds = fromRight ? CarouselSeconds - CarouselEdgeShare * k
                                    : CarouselOutRightSeconds + CarouselEdgeShare * k;
    // fromRight names the side the new page comes from, so the old one leaves to the left, the way
    // the entering page travels.
    const float shift
        = fromRight ? -MovingInCarouselComponent::PageShift : MovingInCarouselComponent::PageShift;
    const EntityId entity = _owner;
    node->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::EaseCubicInOut::create(eng::MoveBy::create(seconds, {shift, 0})),
            eng::CallFunc::create([entity] { removeEntityFromScene(entity); })}));
}

void MovingOutCarouselComponent::removeEntityFromScene(EntityId entity)
{
    broadcastRemovalWithChildren(entity);
}

void StartupPositionComponent::awake()
{
    modifyObjectAmongObstacles();
}

void StartupPositionComponent::modifyObjectAmongObstacles()
{
    eng::Node* node = entityNode(_owner);
    if (node == nullptr) {
        return;
    }
    const float y = node->getPositionY();
    const std::vector<FreeInterval> free = freeIntervalsAtHeight(y);
    // No room at this height: the object stays in the scene, but unseen and without collisions.
    // Actions stop before the opacity is set, since a running fade would bring it back.
    if (free.empty()) {
        sendToEntity(_owner, Msg_Disable_Collisions);
        if (eng::Node* root = getEntityRootNode(_owner)) {
            root->stopAllActions();
            root->setOpacity(0);
        }
        return;
    }
    // Gaps are picked by index, whatever their width. At y 300 the choice is between {57, 58} and
    // {582, 583}.
    const FreeInterval& pick
        = free[static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(free.size()) - 1))];
    const int x = eng::randomInt(static_cast<int>(pick.from), static_cast<int>(pick.to));
    node->setPosition({static_cast<float>(x), y});
}

void StartupFadeInOutComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    if (root == nullptr) {
        return;
    }
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(0);
    // The root is already transparent here, so a repeated awake leaves it unseen instead of
    // replaying the fades.
    if (done) {
        return;
    }
    done = true;
    root->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeIn::create(FadeSeconds),
        eng::DelayTime::create(hold), eng::FadeOut::create(FadeSeconds)}));
}

// Keeps no record of having run, so each awake fades in again from zero. No message follows the
// fade.
void ObjectOpacityComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    if (root == nullptr) {
        return;
    }
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(0);
    root->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeIn::create(fadeTime)}));
}

} // namespace kz2
