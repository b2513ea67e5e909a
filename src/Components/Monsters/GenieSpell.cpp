/*
 * Flies a sparkle to the hero and turns him into a random creature for a while. awake() fixes the
 * flight time from the distance, flightToPlayer() moves and scales the sparkle, and on landing
 * castSpell() changes the suit and removes the sparkle. The way back is a tagged action on the
 * hero's node, so it outlives the sparkle, and a newer spell can replace it. The shooting flag
 * from before the first spell is shared by the whole run of them.
 */
#include "Components/Monsters/GenieSpell.h"

#include "Actions/CompositeActions.h"
#include "Actions/Easing.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Monsters/GenieLamp.h"
#include "Components/Monsters/GenieShared.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/ComponentPool.h"
#include "Core/EntityBroadcast.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Managers/CharactersManager.h"
#include "Recipes/DesertRecipes.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"
#include "Storage/EncryptedValueMap.h"

#include <algorithm>
#include <string>

namespace kz2 {
namespace {

constexpr const char* SparkleClip = "sparkle";
constexpr float MiddleScale = 0.4f;
constexpr float LandingScale = 1.2f;
constexpr float ReferenceFlight = 420.0f; // points

// The shooting flag the hero had before the first of a run of spells: a spell cast on a creature
// finds shooting already off and must not take that home.
bool shootingBeforeSpell = true;

// The hash belongs to the creature's name when a spell begins and is 0 on the return to the chosen
// character.
void changeSuit(std::string suit, std::uint32_t creatureHash)
{
    MsgChangePlayerSuit change(
        std::move(suit), creatureHash, createGenieLampMonsterSpellCharacterChangeEffect());
    sendMessage(change);
}

void showHeroSprite()
{
    Message show(Msg_Show_Player_Sprite);
    sendMessage(Globals::getPlayerEntityId(), show);
}

// Draws again until the creature differs from the last one, so two spells in a row never give the
// same. The list must hold at least two names, or the loop could not end.
std::int32_t drawCreature()
{
    const int last = static_cast<int>(spellCreatureNames.size()) - 1;
    int index = eng::randomInt(0, last);
    while (index == GenieLampMonsterSparkleComponent::spellCreatureId) {
        index = eng::randomInt(0, last);
    }
    return index;
}

// The end of the spell: back to the chosen character, unless the run is ending under it.
void returnFromSpell(bool canShoot)
{
    // Comes before the checks on the hero, so the bonuses return even when he is knocked or
    // falling and keeps his creature suit.
    if (!isGenieMonsterAhead()) {
        sendGenieBonuses(Msg_Enable_Bonuses);
    }
    const EntityId hero = Globals::getPlayerEntityId();
    if (Entity::getBoolProperty(hero, Key::PlayerIsKnocked)
        || Entity::getIntegerProperty(hero, Key::KillerType) != 0
        || Entity::getBoolProperty(hero, Key::PlayerDidFall)) {
        return;
    }
    changeSuit(UserSettings::getInstance().getStringForKey(CharactersManager::SelectedCharacterKey), 0);
    // Gives back the flag as it was before the first spell of the run, not a plain true.
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, canShoot);
    Entity::setBoolProperty(hero, Key::IsUnderSpell, false);
    Globals::JumpAudioOverride.clear();
}

} // namespace

void GenieLampMonsterSparkleComponent::awake()
{
    timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    rootNode = getEntityRootNode(_owner);
    const eng::Vec2 toHero = heroPosition() - entityWorldPosition(_owner);
    // Time grows with distance: 210 points take half of SecondsPer420. The lower bound covers a
    // hero who is very close, and keeps the division in flightToPlayer() away from zero.
    flightDuration = std::max(SecondsPer420 * toHero.length() / ReferenceFlight, ShortestFlight);
    if (rootNode) {
        rootNode->setScale(StartScale);
        if (timeline) {
            rootNode->runAction(timeline.get());
            timeline->play(SparkleClip, true);
        }
        rootNode->schedule(
            componentCallback(*this, &GenieLampMonsterSparkleComponent::flightToPlayer), FlightKey);
    }
    if (const eng::Node* node = entityNode(_owner)) {
        startPosition = node->getPosition();
    }
}

// Shrinks from StartScale to 0.4 at half time, then grows to 1.2. At t = 0.5 both formulas give
// 0.4, so the size does not jump; at t = 1 the easing is 0 and leaves 1.2.
float GenieLampMonsterSparkleComponent::flightScale(float t)
{
    if (t <= 0.5f) {
        return StartScale - (StartScale - MiddleScale) * eng::ease::sineInOut(2.0f * t);
    }
    return LandingScale - (LandingScale - MiddleScale) * eng::ease::sineOut(2.0f * (1.0f - t));
}

void GenieLampMonsterSparkleComponent::flightToPlayer(float dt)
{
    flightTime += dt;
    const bool landed = flightTime >= flightDuration;
    if (landed) {
        // Clamping makes t exactly 1, so the sparkle ends on the hero however long the last frame
        // was.
        flightTime = flightDuration;
        if (rootNode) {
            // Stops the flight before the cast, so that one sparkle casts a single time.
            rootNode->unschedule(FlightKey);
        }
    }
    const float t = flightTime / flightDuration;
    if (eng::Node* node = entityNode(_owner)) {
        // Heads for where the hero is now, not where he was at the start: at t = 0.5 the sparkle
        // is halfway between its start and his present position.
        node->setPosition(startPosition + (heroPosition() - startPosition) * t);
    }
    if (rootNode) {
        rootNode->setScale(flightScale(t));
    }
    // Last: the cast takes the sparkle out of the scene.
    if (landed) {
        castSpell();
    }
}

void GenieLampMonsterSparkleComponent::castSpell()
{
    const EntityId hero = Globals::getPlayerEntityId();
    // Read only when no spell is running; during one the flag is already off.
    if (!Entity::getBoolProperty(hero, Key::IsUnderSpell)) {
        shootingBeforeSpell = Entity::getBoolProperty(hero, Key::PlayerCanShoot);
    }
    const bool canShoot = shootingBeforeSpell;
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, false);
    Entity::setBoolProperty(hero, Key::IsUnderSpell, true);
    spellCreatureId = drawCreature();
    const auto creature = static_cast<std::size_t>(spellCreatureId);
    changeSuit(std::string(SpellSuitFolder) + spellCreatureNames[creature],
        constexpr_sdbm(spellCreatureNames[creature]));
    broadcastEntityMessage(Msg_Remove_Entity_From_Scene, _owner);
    const auto& sounds = spellCreatureJumpSounds[creature];
    Globals::JumpAudioOverride.assign(sounds.begin(), sounds.end());
    eng::Node* heroNode = getEntityRootNode(hero);
    if (!heroNode) {
        return;
    }
    // The new spell replaces the return of one that still runs.
    heroNode->stopActionByTag(spellReturnActionTag);
    // The suit changes at the start and again at the return, and each time the sprite is shown
    // SpriteShowSeconds later. canShoot is captured by value because the sparkle is gone by then.
    eng::Action* course = eng::Sequence::create({eng::DelayTime::create(SpriteShowSeconds),
        eng::CallFunc::create(showHeroSprite), eng::DelayTime::create(SpellSeconds),
        eng::CallFunc::create([canShoot] { returnFromSpell(canShoot); }),
        eng::DelayTime::create(SpriteShowSeconds), eng::CallFunc::create(showHeroSprite)});
    // The tag is what lets the next spell find and stop this course; without it the older return
    // would end the newer spell early.
    course->setTag(spellReturnActionTag);
    heroNode->runAction(course);
}

void GenieLampMonsterSparkleComponent::destruct()
{
    if (rootNode) {
        // Covers a sparkle that is taken away before it lands.
        rootNode->unschedule(FlightKey);
    }
    timeline = nullptr;
    rootNode = nullptr;
}

} // namespace kz2
