#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"
#include "Scene/Layer.h"

#include <cstdint>
#include <vector>

namespace eng {
class Sprite;
class SpriteFrame;
} // namespace eng

namespace kz2 {

// Bursts of rising, wobbling, fading bubbles with a bubble sound, emitted at a moving point and
// scrolled with the camera. Its owner adds the layer to the scene and drives it every frame. The
// layer also holds hidden sprites of faded bubbles, at most the capacity in all.
class BubbleParticleSystem {
public:
    struct Bubble {
        float x = 0;
        float y = 0;
        float scale = 0;
        std::uint8_t opacity = 0;
        float riseSpeed = 0; // points a frame
        float phase = 0; // degrees, read by the wobble as radians
        float rate = 0; // phase a frame
        eng::RefPtr<eng::Sprite> sprite;
    };

    BubbleParticleSystem() = default;
    BubbleParticleSystem(const BubbleParticleSystem&) = delete;
    BubbleParticleSystem& operator=(const BubbleParticleSystem&) = delete;
    ~BubbleParticleSystem();

    bool initWithMaxParticles(int capacity);
    eng::Layer* getLayer() const { return _layer.get(); }
    // Waits between bursts again; live bubbles go on.
    void resetParticles();
    static const char* selectRandomBubbleSound();
    // False when the system already holds its capacity.
    bool addParticleAtPosX(float x, float y, bool jitter);
    // One frame: the camera moved by dy; bubbles rise from the emitter while a burst lasts.
    void updateParticlesWithOffset(float dy, float emitterX, float emitterY);

    const std::vector<Bubble>& getBubbles() const { return _bubbles; }
    bool isBursting() const { return _bursting != 0; }
    float getTimer() const { return _timer; }
    int getEmitted() const { return _emitted; }

private:
    void emit(float emitterX, float emitterY);
    void moveBubbles(float dy);
    eng::RefPtr<eng::Sprite> takeSprite();

    int _capacity = 0;
    std::int32_t _bursting = 0;
    float _timer = 0; // frames
    int _emitted = 0;
    float _minimumScale = 0;
    float _maximumScale = 0;
    eng::RefPtr<eng::SpriteFrame> _frame;
    eng::RefPtr<eng::Layer> _layer;
    std::vector<Bubble> _bubbles;
    // Sprites of faded bubbles, hidden in the layer for the next ones: a burst then makes and
    // unlinks no node.
    std::vector<eng::RefPtr<eng::Sprite>> _spareSprites;
};

// A layer of sprites that fly out from its origin and fade with distance: what the music notes,
// the trampoline's notes and the sleepy Z share. The layer's opacity is a factor on each sprite's
// own fade, so setting it does not fade the layer itself.
class NoteParticleLayer : public eng::Layer {
public:
    struct Style {
        std::vector<const char*> frames; // themed frame names, one drawn at random for each note
        float lifeDistance; // points from the origin at which a note has faded out
        float startDelay; // seconds before a new note moves
        std::uint8_t startOpacity;
        float shrinkPerFrame; // scale factor a frame; 1 keeps the size
        bool restarts; // a faded note starts again
        bool fromTrampoline; // notes start along a line and fly up and out in a fan
    };

    struct Note {
        float life = 0; // 1 at the start, 0 once faded
        float delay = 0; // seconds
        float scale = 1;
        eng::Vec2 velocity; // points a frame
        eng::RefPtr<eng::Sprite> sprite;
    };

    void setOpacity(std::uint8_t opacity) override;
    float getOpacityFactor() const { return _opacityFactor; }
    void setRadiansRange(eng::Vec2 range);
    void resetParticle(Note& note);
    void update(float dt) override;

    const std::vector<Note>& getNotes() const { return _notes; }

protected:
    bool initWithStyle(int count, Style style);
    ~NoteParticleLayer() override;

private:
    eng::Vec2 drawVelocity(eng::Vec2 start) const;

    Style _style {};
    float _opacityFactor = 1;
    float _minimumDirection = 0; // radians
    float _maximumDirection = 0;
    std::vector<eng::RefPtr<eng::SpriteFrame>> _frames;
    std::vector<Note> _notes;
};

// Two kinds of music note flying out from the origin for ever.
class MusicNoteParticles : public NoteParticleLayer {
public:
    static MusicNoteParticles* create(int count);
    using NoteParticleLayer::init;
    bool init(int count);
};

// One burst of music notes fanning up from a trampoline.
class TrampolineMusicNoteParticles : public NoteParticleLayer {
public:
    static TrampolineMusicNoteParticles* create(int count);
    using NoteParticleLayer::init;
    bool init(int count);
};

// "Z"s drifting out, fading and shrinking, for ever.
class SleepyZParticles : public NoteParticleLayer {
public:
    static SleepyZParticles* create(int count);
    using NoteParticleLayer::init;
    bool init(int count);
};

} // namespace kz2
