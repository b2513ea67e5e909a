/*
 * Hangs a layer of note particles on the hero's side view and takes it away in one of two ways.
 * detachFromEntity fades the layer and its sound, while destruct cuts both off at once. Both clear
 * _particleLayer and _soundId, so whichever runs second finds nothing to do, and a fade already
 * under way is left to finish.
 */
#include "Components/Player/MusicNotesComponent.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Entity.h"
#include "EngineExt/AudioFade.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/SpriteParticles.h"

namespace kz2 {
namespace {

constexpr int NoteCount = 2;
constexpr int NotesZOrder = 100; // over the hero's side view
// The notes leave the headphones backwards and upwards, never across the face: the side view faces
// left, so angles from the +x axis point away from it.
constexpr eng::Vec2 NoteDirections {-0.5f, 1.85f}; // radians
constexpr float SoundFadeInSeconds = 2.0f;
constexpr float FullVolume = 1.0f;

} // namespace

void MusicNotesComponent::awake()
{
    eng::Node* side = findFirstNodeWithName(heroNodes::LeftRoot, _owner);
    MusicNoteParticles* notes = MusicNoteParticles::create(NoteCount);
    // Leaves _particleLayer null, which makes a later detachFromEntity return at once.
    if (side == nullptr || notes == nullptr) {
        return;
    }
    _particleLayer = notes;
    // The vector's x and y hold the two ends of the range, about -29 and 106 degrees.
    notes->setRadiansRange(NoteDirections);
    notes->setPosition(_offset);
    side->addChild(notes, NotesZOrder);
    AudioManager* audio = AudioManager::getInstance();
    if (audio != nullptr && _soundId != AudioManager::INVALID_SOUND_ID) {
        audio->setEffectVolume(_soundId, 0.0f);
    }
    notes->runAction(AudioFade::create(SoundFadeInSeconds, FullVolume, _soundId, false));
}

void MusicNotesComponent::detachFromEntity(float seconds)
{
    if (!_particleLayer) {
        return;
    }
    if (_soundId != AudioManager::INVALID_SOUND_ID) {
        _particleLayer->runAction(AudioFade::create(seconds, 0.0f, _soundId, true));
        _soundId = AudioManager::INVALID_SOUND_ID;
    }
    // The layer stays in the hero's tree during the fade, so the removal has to be the last step
    // of the sequence.
    _particleLayer->runAction(
        eng::Sequence::create({eng::FadeOut::create(seconds), eng::RemoveSelf::create()}));
    _particleLayer = nullptr;
}

void MusicNotesComponent::destruct()
{
    AudioManager* audio = AudioManager::getInstance();
    if (audio != nullptr && _soundId != AudioManager::INVALID_SOUND_ID) {
        audio->stopEffect(_soundId);
        _soundId = AudioManager::INVALID_SOUND_ID;
    }
    if (_particleLayer) {
        _particleLayer->removeFromParent();
        _particleLayer = nullptr;
    }
}

} // namespace kz2
