#include "Game/GameOverFadeComponents.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/Entity.h"
#include "EngineExt/NodeHelpers.h"
#include "Game/StartupAnimationComponents.h"
#include "Scene/Node.h"

namespace kz2 {

void GameOverOpacityComponent::removeEntityFromScene(EntityId entity)
{
    broadcastRemovalWithChildren(entity);
}

void GameOverOpacityComponent::awake()
{
    eng::Node* node = getEntityRootNode(_owner);
    if (node == nullptr) {
        removeEntityFromScene(_owner);
        return;
    }
    node->setCascadeOpacityEnabled(true);
    const bool drawn = fadeTime <= 0.0f;
    const float seconds = drawn ? eng::randomReal(MinFadeSeconds, MaxFadeSeconds) : fadeTime;
    const EntityId entity = _owner;
    node->runAction(eng::Sequence::create({eng::DelayTime::create(sDelay), eng::FadeTo::create(seconds, 0),
        eng::CallFunc::create([entity] { removeEntityFromScene(entity); })}));
    if (drawn) {
        sDelay += seconds * DelayShareOfFade;
    }
}

void ObjectFaderComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    doFadeAction(root);
    for (EntityId child : Entity::getChildren(_owner)) {
        eng::Node* node = getEntityRootNode(child);
        if (node != nullptr && (root == nullptr || node->getParent() != root)) {
            doFadeAction(node);
        }
    }
    done = true;
}

void ObjectFaderComponent::doFadeAction(eng::Node* node)
{
    if (node == nullptr) {
        return;
    }
    node->setCascadeOpacityEnabled(true);
    if (done) {
        node->setOpacity(0);
        return;
    }
    eng::FiniteTimeAction* fade = nullptr;
    if (fadeIn) {
        node->setOpacity(0);
        fade = eng::FadeIn::create(fadeTime);
    } else {
        fade = eng::FadeOut::create(fadeTime);
    }
    node->runAction(eng::Sequence::create({eng::DelayTime::create(delay), fade}));
}

} // namespace kz2
