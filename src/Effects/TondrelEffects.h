#pragma once

#include "Effects/Effects.h"

#include <array>

namespace kz2 {

// The world of music platforms: each note platform the hero first lands on plays the next note of
// a six-note melody, and the seventh starts a melody drawn afresh. It plays for any world of the
// scene that has such platforms, whichever world is in, and its key restarts the melody.
class TondrelEffects : public EffectsType<TondrelEffects, "TondrelEffects"> {
public:
    static constexpr const char* ThemeKey = "tondrel";
    static constexpr int MelodyNotes = 6;
    static constexpr int Melodies = 2;
    static constexpr std::array<std::array<const char*, MelodyNotes>, Melodies> MelodyFiles {{
        {"audio-ogg/tondrel/3/A3.ogg", "audio-ogg/tondrel/3/B3.ogg", "audio-ogg/tondrel/3/C3.ogg",
            "audio-ogg/tondrel/3/D3.ogg", "audio-ogg/tondrel/3/E3.ogg", "audio-ogg/tondrel/4/F4.ogg"},
        {"audio-ogg/tondrel/3/C3.ogg", "audio-ogg/tondrel/3/G3.ogg", "audio-ogg/tondrel/3/D3.ogg",
            "audio-ogg/tondrel/3/A3.ogg", "audio-ogg/tondrel/3/B3.ogg", "audio-ogg/tondrel/4/F4.ogg"},
    }};

    void handleMessage(Message& message) override;

    int melodyIndex() const { return _melodyIndex; }
    int noteIndex() const { return _noteIndex; }

private:
    void startMelody();
    void playNote();

    int _noteIndex = 0;
    int _melodyIndex = 0;
};

static_assert(TondrelEffects::TypeId == 0x1dec69e6u);

} // namespace kz2
