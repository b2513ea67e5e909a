#include "Effects/TondrelEffects.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Effects/ThemeSteps.h"

namespace kz2 {

void TondrelEffects::handleMessage(Message& message)
{
    if (message.id == Msg_Play_Note) {
        playNote();
        return;
    }
    if (readSuitCall(message, ThemeKey) == SuitCall::OwnKey) {
        startMelody();
        // Its platforms stand on the classic paper: a world before it that changed the paper would
        // otherwise leave its own under the music.
        transitBackground({}, suitChangeSeconds(message));
    }
}

void TondrelEffects::startMelody()
{
    _melodyIndex = eng::randomInt(0, Melodies - 1);
    _noteIndex = 0;
}

void TondrelEffects::playNote()
{
    if (_noteIndex == MelodyNotes) {
        startMelody();
    }
    playSoundFile(MelodyFiles[static_cast<std::size_t>(_melodyIndex)][static_cast<std::size_t>(_noteIndex)]);
    ++_noteIndex;
}

} // namespace kz2
