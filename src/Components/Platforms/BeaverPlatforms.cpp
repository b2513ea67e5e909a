#include "Components/Platforms/BeaverPlatforms.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/LumberRecipes.h"
#include "Resources/SceneFileCache.h"
#include "Utils/NodeFunctions.h"
#include "kz2/ShapeNames.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr const char* WalkToKnockClip = "walkToKnock";
constexpr const char* WalkFromKnockClip = "walkFromKnock";
constexpr const char* IdleClip = "idle";
constexpr const char* WalkAndDropClip = "walkAndDrop";
constexpr int WalkLeft = 1; // what the right-to-left recipes pass

void walk(eng::Node* node, float direction)
{
    if (node) {
        node->setPositionX(node->getPositionX() + BeaverWalkSpeed * direction * CoreTime::fpsFactor);
    }
}

// A beaver's node lives under its platform's sprite; it goes back as it came, with no actions left
// that could call into a component that is gone.
void letGo(eng::RefPtr<eng::Node>& node, eng::RefPtr<eng::Timeline>& timeline)
{
    if (node) {
        node->stopAllActions();
    }
    if (timeline) {
        timeline->clearFrameEventCallFunc();
    }
    node = nullptr;
    timeline = nullptr;
}

} // namespace

float beaverWalkingDirection(int direction)
{
    return direction == WalkLeft ? -1.0f : 1.0f;
}

void BeaverKnockPlatformBehaviorComponent::awake()
{
    _timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    _node = entityNode(_owner);
    _platform = Entity::getParent(_owner);
    if (!_node || !_timeline) {
        return; // without its scene the beaver stands where the recipe put it
    }
    _node->setScaleX(_walkingDirection);
    evaluateNextAction();
}

void BeaverKnockPlatformBehaviorComponent::destruct()
{
    letGo(_node, _timeline);
}

void BeaverKnockPlatformBehaviorComponent::performBehavior()
{
    if (_state == State::Walking) {
        walk(_node.get(), _walkingDirection);
    }
}

void BeaverKnockPlatformBehaviorComponent::evaluateNextAction()
{
    // A platform that is gone has nothing ahead of it: the beaver idles and looks again.
    eng::Node* platform = entityNode(_platform);
    _targetPlatform = platform ? findPlatformAhead() : EntityId {};
    eng::Node* target = entityNode(_targetPlatform);
    if (!target) {
        _state = State::Waiting;
        playThen(IdleClip, &BeaverKnockPlatformBehaviorComponent::evaluateNextAction);
        return;
    }
    // The platform it leaves is drawn over the one it walks onto, so the walk never passes behind.
    if (target->getGlobalZOrder() >= platform->getGlobalZOrder()) {
        platform->setGlobalZOrder(target->getGlobalZOrder() + 1.0f);
    }
    _state = State::Walking;
    playThen(WalkToKnockClip, &BeaverKnockPlatformBehaviorComponent::executeKnockAction);
}

EntityId BeaverKnockPlatformBehaviorComponent::findPlatformAhead() const
{
    const eng::Node* platform = entityNode(_platform);
    Scene* scene = Globals::getActiveScene();
    if (!platform || !scene) {
        return {};
    }
    const eng::Vec2 at = platform->getPosition();
    const float spot = at.x + StepAhead * _walkingDirection;
    EntityId found;
    for (const EntityId id : scene->getActiveEntities()) {
        const eng::Node* node
            = Entity::getIntegerProperty(id, Key::Class) == EntityClass::Platform ? entityNode(id) : nullptr;
        if (node && std::fabs(spot - node->getPositionX()) <= AheadTolerance
            && std::fabs(at.y - node->getPositionY()) <= AheadTolerance) {
            found = id; // the last one of the list wins
        }
    }
    return found;
}

void BeaverKnockPlatformBehaviorComponent::executeKnockAction()
{
    const EntityId target = _targetPlatform;
    const EntityId left = _platform;
    if (!entityNode(target) || !entityNode(left) || !_node) {
        playThen(WalkFromKnockClip, &BeaverKnockPlatformBehaviorComponent::evaluateNextAction);
        return;
    }
    hopOnto(target);
    // The knock-down may create or remove components: this one is found again by its id.
    const ComponentId self = getComponentId();
    Message knock(Msg_Knock_Down);
    sendMessage(left, knock);
    auto* live = ComponentAllocator<BeaverKnockPlatformBehaviorComponent>::get(self);
    if (!live) {
        return;
    }
    live->_platform = target;
    live->_targetPlatform = {};
    playSoundFile(SlapSound);
    live->playThen(WalkFromKnockClip, &BeaverKnockPlatformBehaviorComponent::evaluateNextAction);
}

// The beaver's node moves under the target's node where it stands now, and the beaver becomes the
// target's child entity, so that it rides the platform it walked onto.
void BeaverKnockPlatformBehaviorComponent::hopOnto(EntityId target)
{
    eng::Node* targetNode = entityNode(target);
    const eng::Node* parent = _node->getParent();
    const eng::Vec2 world = parent ? parent->convertToWorldSpace(_node->getPosition()) : _node->getPosition();
    _node->setPosition(targetNode->convertToNodeSpace(world));
    // Without clean-up: the sequence that called here finishes as it would have.
    _node->removeFromParentAndCleanup(false);
    addNodeToLayerWithCameraMask(_node.get(), targetNode, 0);
    Entity::removeChild(_platform, _owner);
    Entity::addChild(target, _owner);
}

void BeaverKnockPlatformBehaviorComponent::playThen(
    const char* clip, void (BeaverKnockPlatformBehaviorComponent::*then)())
{
    if (_node) {
        _node->runAction(eng::Sequence::create({clipOnce(_timeline.get(), SceneName, clip),
            eng::CallFunc::create(componentCallback(*this, then))}));
    }
}

void BeaverDropPlatformBehaviorComponent::awake()
{
    _timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    _node = entityNode(_owner);
    if (!_node || !_timeline) {
        return;
    }
    _node->setScaleX(_walkingDirection);
    _timeline->setFrameEventCallFunc(
        componentCallback(*this, &BeaverDropPlatformBehaviorComponent::onFrameEvent));
    evaluateNextAction();
}

void BeaverDropPlatformBehaviorComponent::destruct()
{
    letGo(_node, _timeline);
}

void BeaverDropPlatformBehaviorComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (collision && collision->ownShape == shapes::beaverPlaceholderShape && _state == State::Idle) {
        MsgKnockOutPlayer knockOut;
        sendMessage(collision->other, knockOut);
    }
}

void BeaverDropPlatformBehaviorComponent::performBehavior()
{
    if (_state == State::WalkingAndDropping) {
        walk(_node.get(), _walkingDirection);
    }
}

void BeaverDropPlatformBehaviorComponent::evaluateNextAction()
{
    if (!_node) {
        return;
    }
    _state = State::WalkingAndDropping;
    _node->runAction(eng::Sequence::create({clipOnce(_timeline.get(), SceneName, WalkAndDropClip),
        eng::CallFunc::create(componentCallback(*this, &BeaverDropPlatformBehaviorComponent::settle))}));
}

void BeaverDropPlatformBehaviorComponent::settle()
{
    if (_node && _timeline) {
        _node->runAction(_timeline.get());
        _timeline->play(IdleClip, true);
    }
    _state = State::Idle;
}

void BeaverDropPlatformBehaviorComponent::onFrameEvent(const eng::FrameEvent& event, eng::Node* /*node*/)
{
    if (event.name == DropEvent) {
        dropPlatform();
    }
}

void BeaverDropPlatformBehaviorComponent::dropPlatform()
{
    // The broadcasts may move this component: only the node is used after them.
    const eng::RefPtr<eng::Node> beaver = _node;
    if (!beaver) {
        return;
    }
    if (const eng::Node* spot = findFirstNodeWithName(DropNode, beaver.get())) {
        const eng::Vec2 at = spot->convertToWorldSpaceAR({0.0f, 0.0f});
        const EntityId saw = createChainsawPlatform();
        if (eng::Node* node = entityNode(saw)) {
            node->setPosition(at);
        }
        MsgWithEntity add(Msg_Add_Entity_To_Scene, saw);
        sendMessage(add);
    }
    if (eng::Node* carried = findFirstNodeWithName(CarriedNode, beaver.get())) {
        MsgWithFunction hide([held = eng::RefPtr<eng::Node>(carried)]() mutable {
            if (held) {
                held->setVisible(false);
                held = nullptr;
            }
        });
        sendMessage(hide);
    }
}

} // namespace kz2
