/*
 * Dresses the hero for the lab on the theme's own key and undresses it on any other suit key,
 * while _arrival gets the messages, scrolls and new entities passed on to it. No dressed flag is
 * kept: the lamp nodes, found by name, and the two components on the hero are themselves the
 * state, so both directions look before they act.
 */
#include "Effects/MadScientistEffects.h"

#include "Components/Player/MadScientistAddOns.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Effects/ThemeSteps.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

// The lamp scenes hang into the side view and the shooting pose.
struct LampRow {
    const char* scene;
    // Given to the node when it is made, and the only handle by which dressing and undressing find
    // the lamp again.
    const char* name;
    const char* parent;
};
constexpr LampRow LampRows[] = {
    {MadScientistHelmetLightComponent::SideScene, MadScientistHelmetLightComponent::SideNode,
        heroNodes::LeftAttachments},
    {MadScientistHelmetLightComponent::ShootingScene, MadScientistHelmetLightComponent::ShootingNode,
        heroNodes::PucaAttachments},
};

// Keeps a repeated own key from attaching and waking a second T on the hero.
template<class T> void attachOnce(EntityId hero)
{
    if (!Entity::getComponent<T>(hero)) {
        attachAndWake<T>(hero);
    }
}

template<class T> void removeIfPresent(EntityId hero)
{
    if (Entity::getComponent<T>(hero)) {
        Entity::removeComponent<T>(hero);
    }
}

} // namespace

void MadScientistEffects::awake()
{
    _arrival.awake();
}

void MadScientistEffects::handleMessage(Message& message)
{
    _arrival.handleMessage(message);
    switch (readSuitCall(message, ThemeKey)) {
    case SuitCall::OwnKey:
        dressHero();
        break;
    case SuitCall::OtherKey:
        // This also runs when the hero was never dressed, for instance on a change between two
        // other themes; each removal then finds nothing and does nothing.
        undressHero();
        break;
    case SuitCall::NotASuitChange:
        break;
    }
}

// A suit message to the lab while the hero is dressed already changes nothing: one pair of lamps.
void MadScientistEffects::dressHero()
{
    const EntityId hero = Globals::getPlayerEntityId();
    for (const LampRow& row : LampRows) {
        eng::Node* parent = findFirstNodeWithName(row.parent, hero);
        // Each row is judged alone: if the side lamp hangs already but the shooting one does not,
        // only the shooting one is made. A figure without the parent node goes without that lamp.
        if (!parent || findFirstNodeWithName(row.name, hero)) {
            continue;
        }
        eng::Node* lamp = SceneFileCache::getInstance().createNode(row.scene);
        lamp->setName(row.name);
        // The lamp is hidden before it joins the figure, so hanging it shows nothing by itself.
        lamp->setVisible(false);
        parent->addChild(lamp, 0);
    }
    attachOnce<MadScientistHelmetLightComponent>(hero);
    attachOnce<MadScientistElectrocutedComponent>(hero);
}

void MadScientistEffects::undressHero()
{
    const EntityId hero = Globals::getPlayerEntityId();
    for (const LampRow& row : LampRows) {
        if (eng::Node* lamp = findFirstNodeWithName(row.name, hero)) {
            lamp->removeFromParent();
        }
    }
    removeIfPresent<MadScientistHelmetLightComponent>(hero);
    removeIfPresent<MadScientistElectrocutedComponent>(hero);
}

void MadScientistEffects::moveWithOffset(float /*offset*/)
{
    // The arrival is told that a scroll happened, but not by how much.
    _arrival.moveWithOffset();
}

void MadScientistEffects::onEntityCreated(EntityId entity)
{
    _arrival.onEntityCreated(entity);
}

} // namespace kz2
