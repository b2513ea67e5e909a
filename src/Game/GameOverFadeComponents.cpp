/*
 * Holds the three fades that clear or swap objects around the end of a run. Each does its work in
 * awake(), where it finds the owner's root node and queues a delay followed by a fade on it. The
 * first and the last end in a callback that asks for the entity's removal, while the middle one
 * leaves its object in the scene.
 */
#include "Game/GameOverFadeComponents.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/MonsterRecipes.h"
#include "Factory/PlatformRecipes.h"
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
    // With nothing to fade, the entity leaves at once and takes no slot in the cascade.
    if (node == nullptr) {
        removeEntityFromScene(_owner);
        return;
    }
    node->setCascadeOpacityEnabled(true);
    const bool drawn = fadeTime <= 0.0f;
    const float seconds = drawn ? eng::randomReal(MinFadeSeconds, MaxFadeSeconds) : fadeTime;
    // The callback captures the id by value, so it does not depend on this component still
    // existing when the fade ends.
    const EntityId entity = _owner;
    node->runAction(eng::Sequence::create({eng::DelayTime::create(sDelay), eng::FadeTo::create(seconds, 0),
        eng::CallFunc::create([entity] { removeEntityFromScene(entity); })}));
    // A drawn fade of 0.16 s makes the next object wait 0.04 s longer. A given fade time waits for
    // the current total too, but leaves it unchanged.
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
        // Children directly under the root already fade with it through cascading opacity, and a
        // second fade would darken them twice.
        if (node != nullptr && (root == nullptr || node->getParent() != root)) {
            doFadeAction(node);
        }
    }
    // Set last, because doFadeAction() skips the animation once this is true.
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
        // Hidden before the delay starts, so that the object does not show until its fade begins.
        node->setOpacity(0);
        fade = eng::FadeIn::create(fadeTime);
    } else {
        fade = eng::FadeOut::create(fadeTime);
    }
    node->runAction(eng::Sequence::create({eng::DelayTime::create(delay), fade}));
}

void ObjectThemeChangerComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    if (root == nullptr) {
        return;
    }
    opacitySeen = root->getOpacity();
    if (opacitySeen <= FaintOpacity) {
        return;
    }
    // With a delay of 0.5 s the old object fades from 0.5 to 0.7 s, and the replacement gets a
    // start delay of 0.7 s. The result is not checked: a kind without a replacement still fades
    // out and leaves.
    generateChangedObject(delay + FadeSeconds);
    const EntityId entity = _owner;
    root->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeTo::create(FadeSeconds, 0),
        eng::CallFunc::create([entity] { removeThisComponent(entity); })}));
}

EntityId ObjectThemeChangerComponent::generateChangedObject(float startDelay)
{
    const Transform* old = Entity::getTransform(_owner);
    if (old == nullptr || old->getNode() == nullptr) {
        return {};
    }
    EntityId made;
    eng::Vec2 position;
    // Platforms keep their node's place; monsters, which may ride a platform, their place in the world.
    switch (Entity::getIntegerProperty(_owner, Key::Type)) {
    case EntityType::StaticPlatform:
        made = createStaticPlatform();
        position = old->getNode()->getPosition();
        break;
    case EntityType::BrokenPlatform:
        made = createBrokenPlatform();
        position = old->getNode()->getPosition();
        break;
    case EntityType::ClassicGreenJumperMonster:
        made = createClassicGreenJumperMonster();
        position = old->getWorldPosition();
        break;
    case EntityType::ClassicWiggleMonster:
        made = createClassicWiggleMonster();
        position = old->getWorldPosition();
        break;
    default:
        return {};
    }
    if (Transform* transform = Entity::getTransform(made); transform && transform->getNode()) {
        transform->getNode()->setPosition(position);
    }
    // The fade-in and its delay are in place before the entity is announced to the scene.
    createComponent<StartupOpacityComponent>(made)->delay = startDelay;
    MsgWithEntity add(Msg_Add_Entity_To_Scene, made);
    sendMessage(add);
    return made;
}

// Takes the whole entity out of the scene, not just the component.
void ObjectThemeChangerComponent::removeThisComponent(EntityId entity)
{
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, entity);
    sendMessage(remove);
}

} // namespace kz2
