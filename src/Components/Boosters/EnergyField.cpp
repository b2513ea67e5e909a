/*
 * Runs a short burst around the hero that strikes the monsters and UFOs it touches. On awake the
 * field hangs itself on the hero, moves the layer it sits in behind, and plays its clip once.
 * Collisions strike while the state is bursting, and the end of the clip calls removeEnergyField,
 * which takes back the power-up bit and the layer order before asking for the entity's removal.
 */
#include "Components/Boosters/EnergyField.h"

#include "Components/Boosters/BoosterRoad.h"
#include "Components/Monsters/Health.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"
#include "Utils/Hash.h"

#include <algorithm>
#include <array>

namespace kz2 {
namespace {

constexpr const char* BurstClip = "animation0";
constexpr const char* StrikeSound = "monster-damage";
constexpr int BehindTheHero = -10; // local z of the hero's front layer while the field plays
constexpr std::int32_t Strike = -10000; // health points: enough for any monster

struct CharacterPlace {
    std::uint32_t character;
    eng::Vec2 position; // points from the hero's front layer
};
constexpr std::array CharacterPlaces {
    CharacterPlace {constexpr_sdbm("aviator"), {-9.485f, -14.423f}},
    CharacterPlace {constexpr_sdbm("desert"), {-9.53f, -17.306f}},
    CharacterPlace {constexpr_sdbm("rainy"), {-9.485f, -17.899f}},
    CharacterPlace {constexpr_sdbm("sleepy"), {-9.595f, -14.049f}},
    CharacterPlace {constexpr_sdbm("space"), {-9.593f, -5.979f}},
};
constexpr eng::Vec2 UsualPlace {-9.485f, -16.994f};

} // namespace

// Compares the hash of the active character's name with hashes built at compile time, so both
// functions must hash alike. A name outside the table gets the usual place.
eng::Vec2 EnergyFieldComponent::getThemeSpecificPosition()
{
    const std::uint32_t character = sdbm(Globals::ActiveCharacter);
    for (const CharacterPlace& place : CharacterPlaces) {
        if (place.character == character) {
            return place.position;
        }
    }
    return UsualPlace;
}

// Looks the node up by component id at each use, so a node component that is gone gives null
// instead of a stale pointer.
eng::Node* EnergyFieldComponent::fieldNode() const
{
    const auto* held = static_cast<MonoNodeComponent*>(nodeComponent.resolve());
    return held ? held->getNode() : nullptr;
}

void EnergyFieldComponent::awake()
{
    hitMonsters.clear();
    state = State::Bursting;
    hero = Globals::getPlayerEntityId();
    if (auto* held = Entity::getComponent<MonoNodeComponent>(_owner)) {
        nodeComponent = held->getComponentId();
    }
    eng::Node* node = fieldNode();
    if (node) {
        MsgAttachNode attach(Msg_Attach_Front_Node, node);
        sendMessage(hero, attach);
        // The parent is read after the attach message, because the layer whose order changes is
        // the one the field now hangs in. Its old order is kept for removeEnergyField.
        if (eng::Node* layer = node->getParent()) {
            savedZOrder = layer->getLocalZOrder();
            layer->setLocalZOrder(BehindTheHero);
        }
    }
    announceBooster(Msg_Booster_Started, EntityType::TrampolineEnergyField);
    if (!node) {
        return;
    }
    node->setPosition(getThemeSpecificPosition());
    if (auto* running = static_cast<eng::Timeline*>(node->getActionByTag(timelineActionTag))) {
        // The field runs its own copy of the timeline, and keeping the reference lets destruct
        // stop exactly that one.
        timeline = running->clone();
        node->runAction(timeline.get());
        // This callback is what ends the burst, so the clip is played without looping.
        timeline->setAnimationEndCallFunc(
            BurstClip, componentCallback(*this, &EnergyFieldComponent::removeEnergyField));
        timeline->play(BurstClip, false);
    }
}

void EnergyFieldComponent::handleMessage(Message& message)
{
    const auto* touch = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    // The entity that carries the field must still have its power-up bit, and the field must be
    // the first party of the contact, since the second is taken as the target.
    const EntityId wearer = Entity::getParent(_owner);
    if (!touch || state != State::Bursting
        || (Entity::getIntegerProperty(wearer, Key::HasPowerUp) & PowerUpBit::EnergyField) == 0
        || touch->event.typeA != EntityType::TrampolineEnergyField
        || (touch->event.classB != EntityClass::Monster && touch->event.classB != EntityClass::Ufo)) {
        return;
    }
    const EntityId monster = touch->event.entityB;
    // A monster that stays in contact reports further collisions; the list limits it to one strike
    // per burst.
    if (std::find(hitMonsters.begin(), hitMonsters.end(), monster) != hitMonsters.end()) {
        return;
    }
    hitMonsters.push_back(monster);
    playSoundNamed(StrikeSound);
    MsgChangeHealth strike(Strike);
    sendMessage(monster, strike);
}

void EnergyFieldComponent::removeEnergyField()
{
    if (state != State::Bursting) {
        return;
    }
    const std::int32_t worn = Entity::getIntegerProperty(hero, Key::HasPowerUp);
    // Clears this one bit, so other power-ups the hero wears stay on.
    Entity::setIntegerProperty(hero, Key::HasPowerUp, worn & ~PowerUpBit::EnergyField);
    // Once ended the field strikes nothing more, also before the scene lets it go, and ends once.
    state = State::Waiting;
    if (eng::Node* node = fieldNode(); node && node->getParent()) {
        node->getParent()->setLocalZOrder(savedZOrder);
        savedZOrder = 0;
    }
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _owner);
    sendMessage(remove);
}

// Covers a field destroyed in the middle of its burst: stopping the timeline keeps its end
// callback from reaching a component that is gone.
void EnergyFieldComponent::destruct()
{
    if (timeline) {
        if (eng::Node* node = fieldNode()) {
            node->stopAction(timeline.get());
        }
        timeline = nullptr;
    }
    hitMonsters.clear();
}

} // namespace kz2
