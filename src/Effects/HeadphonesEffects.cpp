/*
 * Runs the music theme as a switch held in _state: Idle, or Entering for as long as the theme is
 * on. Entering puts a notes component on the hero, starts the loop and shows the backdrop, and
 * leaving takes these three back. While it is on, each entity reported to onEntityCreated goes
 * through the Reskins table.
 */
#include "Effects/HeadphonesEffects.h"

#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Player/MusicNotesComponent.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/SpriteParticles.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Utils/NodeFunctions.h"

namespace kz2 {
namespace {

constexpr eng::Vec2 NotesOffset {15.0f, 5.0f}; // points from the hero's side view
constexpr eng::Color3B SpikesColour {62, 137, 112};
constexpr int BurstNotes = 4;
constexpr eng::Vec2 BurstPosition {39.0f, 29.0f}; // points in the trampoline's sprite
constexpr int BurstZOrder = 100;

// Each jump on the trampoline throws a handful of notes out of it; the trampoline is found again by
// its id every time.
void burstNotesOnJump(EntityId trampoline)
{
    auto* behaviour = Entity::getComponent<TrampolineBehaviorComponent>(trampoline);
    if (behaviour == nullptr) {
        return;
    }
    // The callback keeps the id alone, so a jump that finds no sprite node throws no notes instead
    // of touching a stale pointer.
    behaviour->setActionOnJump([trampoline] {
        auto* sprite = Entity::getComponent<SpriteComponent>(trampoline);
        eng::Sprite* node = sprite ? sprite->getSprite() : nullptr;
        if (node == nullptr) {
            return;
        }
        TrampolineMusicNoteParticles* burst = TrampolineMusicNoteParticles::create(BurstNotes);
        if (burst != nullptr) {
            burst->setPosition(BurstPosition);
            addNodeToLayerWithCameraMask(burst, node, BurstZOrder);
        }
    });
}

const ReskinRow Reskins[] = {
    {ClassTest::Is, EntityClass::Platform, EntityType::StaticSpikesPlatform,
        [](EntityId platform) { tintSpikes(platform, SpikesColour); }},
    {ClassTest::Is, EntityClass::Platform, EntityType::StaticJawsTrapPlatform,
        [](EntityId platform) { setJawsSnapSound(platform, HeadphonesEffects::SnapSound); }},
    {ClassTest::IsNot, EntityClass::Platform, EntityType::Trampoline, burstNotesOnJump},
    {ClassTest::IsNot, EntityClass::Platform, EntityType::PropellerHat,
        [](EntityId hat) { applyThemedBoosterSounds(hat, HeadphonesEffects::ThemeKey); }},
};

} // namespace

void HeadphonesEffects::awake()
{
    // Enter and leave both use this stored id, so the notes are taken off the same entity they
    // were put on.
    _heroId = Globals::getPlayerEntityId();
}

void HeadphonesEffects::handleMessage(Message& message)
{
    switch (readSuitCall(message, ThemeKey)) {
    case SuitCall::OwnKey:
        // A repeated own key stops here; otherwise the hero would be given notes and the music
        // started a second time.
        if (_state == ThemeState::Idle) {
            enter(suitChangeSeconds(message));
        }
        break;
    case SuitCall::OtherKey:
        if (_state != ThemeState::Idle) {
            leave();
        }
        break;
    case SuitCall::NotASuitChange:
        break;
    }
}

void HeadphonesEffects::enter(float seconds)
{
    // No later step moves the state on to Active, so the other methods test against Idle to learn
    // whether the theme is on.
    _state = ThemeState::Entering;
    if (auto* notes = createComponent<MusicNotesComponent>(_heroId)) {
        notes->setOffsetPosition(NotesOffset);
        notes->awake();
    }
    transitBackground({}, seconds);
    startThemeMusic(MusicLoop, 1.0f);
    _backdrop.show(seconds);
}

void HeadphonesEffects::leave()
{
    _state = ThemeState::Idle;
    if (auto* notes = Entity::getComponent<MusicNotesComponent>(_heroId)) {
        notes->startDetachingFromEntity();
        // Detaching starts now, but the component stays until the next update. The lambda carries
        // the hero's and the component's ids, not the pointer, so it holds nothing that could
        // dangle by then.
        runOnNextUpdate(
            [hero = _heroId, id = notes->getComponentId()] { Entity::removeComponent(hero, id); });
    }
    stopThemeMusic();
    _backdrop.hide();
}

void HeadphonesEffects::destruct()
{
    _backdrop.release();
}

void HeadphonesEffects::moveWithOffset(float offset)
{
    _backdrop.moveWithOffset(offset);
}

void HeadphonesEffects::onEntityCreated(EntityId entity)
{
    // Entities are tested as they enter, so those already in the scene when the key arrives keep
    // their usual look and sounds.
    if (_state != ThemeState::Idle) {
        applyReskinRows(entity, Reskins);
    }
}

} // namespace kz2
