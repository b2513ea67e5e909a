/*
 * Runs two kinds of sprite particle. The bubble system is stepped by its owner: each call first
 * advances a timer that switches between waiting and bursting, then moves the live bubbles, and
 * faded ones hand their sprites to a spare list that the next bubbles draw from. The note layers
 * schedule their own update and keep a fixed set of notes, each of which waits, flies out and
 * fades with its distance from the origin. A style given at init sets how the three note classes
 * differ. Movement in both is scaled by CoreTime::fpsFactor.
 */
#include "EngineExt/SpriteParticles.h"

#include "Base/Random.h"
#include "Core/Globals.h"
#include "Platform/AudioManager.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Resources/ResourceHelper.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kz2 {
namespace {

constexpr const char* BubbleFrame = "bubble.png";
constexpr std::array BubbleSounds {"audio-ogg/bubbles-1.ogg", "audio-ogg/bubbles-2.ogg"};
constexpr float BubbleSoundPick = 1.95f; // draws under 1 pick the first sound
constexpr float SmallestBubble = 0.02f;
constexpr float LargestBubble = 1.0f;
constexpr float FirstWait = 30; // frames before the first burst
constexpr float PauseAfterBurst = 80; // frames
constexpr float PauseWhileSinking = 180; // frames, when the camera moves down
constexpr int BubblesABurst = 24; // a burst ends once more than this many have risen
constexpr float FramesABubble = 2;
constexpr float EmitterRise = 15; // points above the emitter where bubbles appear
constexpr std::uint8_t FadedBubble = 5;
constexpr std::uint8_t BubbleFadePerFrame = 4;
constexpr float FullCircle = 360; // degrees
constexpr float WobbleAmplitude = 0.25f; // points a frame
// A bubble wobbles at 3 to 4 degrees of phase a frame, drawn in tenths.
constexpr int WobbleRateTenthsLow = 10;
constexpr int WobbleRateTenthsHigh = 20;
constexpr float WobbleRateBase = 2; // degrees a frame
constexpr float Tenths = 10;
constexpr std::uint8_t SharpBubbleOpacity = 255;
constexpr std::uint8_t JitteredBubbleOpacity = 153;
constexpr int JitterPoints = 2;

constexpr float NoteSpeedMinimum = 0.2f; // points a frame
constexpr float NoteSpeedRange = 0.3f;
constexpr float NoteScaleRange = 0.5f; // above 1
constexpr float TrampolineSpread = 30; // points either side of the origin
constexpr float TrampolineFanHeight = 80; // points above the origin that the fan aims through
constexpr float TrampolineSpeedMinimum = 3; // points a frame
constexpr float TrampolineSpeedRange = 2.5f;
constexpr float FullTurn = 6.2831855f; // radians

float unit()
{
    return eng::randomReal(0, 1);
}

eng::RefPtr<eng::Sprite> spriteOf(eng::SpriteFrame* frame)
{
    // A missing frame still yields a sprite, so callers can place and scale the result without a
    // check.
    return frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
}

} // namespace

BubbleParticleSystem::~BubbleParticleSystem()
{
    for (Bubble& bubble : _bubbles) {
        bubble.sprite->removeFromParent();
    }
    for (eng::RefPtr<eng::Sprite>& sprite : _spareSprites) {
        sprite->removeFromParent();
    }
    // The layer is null if initWithMaxParticles never ran; both sprite lists are empty then too.
    if (_layer) {
        _layer->removeFromParent();
    }
}

bool BubbleParticleSystem::initWithMaxParticles(int capacity)
{
    _capacity = capacity;
    _minimumScale = SmallestBubble;
    _maximumScale = LargestBubble;
    _layer = eng::Layer::create();
    // Lets an opacity set on the layer reach the bubbles, on top of the fade each sprite has of
    // its own.
    _layer->setCascadeOpacityEnabled(true);
    _frame = resourceHelper::getSpriteFrameForTheme(BubbleFrame);
    // A negative capacity would turn into a huge std::size_t here, so it reserves nothing;
    // addParticleAtPosX then refuses every bubble.
    _bubbles.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    _spareSprites.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    resetParticles();
    return true;
}

void BubbleParticleSystem::resetParticles()
{
    _bursting = 0;
    _emitted = 0;
    _timer = FirstWait;
}

const char* BubbleParticleSystem::selectRandomBubbleSound()
{
    // A draw of 0.5 gives 0.975, cut to 0 for the first sound; 0.6 gives 1.17, cut to 1 for the
    // second. The first is thus slightly more likely.
    return BubbleSounds[static_cast<int>(unit() * BubbleSoundPick) == 0 ? 0 : 1];
}

bool BubbleParticleSystem::addParticleAtPosX(float x, float y, bool jitter)
{
    // Before init the capacity is 0, so this also returns before takeSprite could use the null
    // layer.
    if (static_cast<int>(_bubbles.size()) >= _capacity) {
        return false;
    }
    Bubble bubble;
    bubble.sprite = takeSprite();
    bubble.phase = static_cast<float>(eng::randomInt(0, static_cast<int>(FullCircle) - 1));
    bubble.scale = _minimumScale + unit() * (_maximumScale - _minimumScale);
    bubble.rate = static_cast<float>(eng::randomInt(WobbleRateTenthsLow, WobbleRateTenthsHigh)) / Tenths
        + WobbleRateBase;
    if (jitter) {
        // Draws 0 to 4 and takes off 2, which moves the bubble by -2 to 2 whole points on each
        // axis.
        x += static_cast<float>(eng::randomInt(0, 2 * JitterPoints) - JitterPoints);
        y += static_cast<float>(eng::randomInt(0, 2 * JitterPoints) - JitterPoints);
        bubble.opacity = JitteredBubbleOpacity;
        bubble.riseSpeed = (bubble.scale - 3) / 7 + 2;
    } else {
        bubble.opacity = SharpBubbleOpacity;
        // Larger bubbles rise faster: scale 0.02 gives about 1.50 points a frame and scale 1 about
        // 1.67. The jittered kind above is a little quicker, from about 1.57 to 1.71.
        bubble.riseSpeed = (bubble.scale - 3) / 6 + 2;
    }
    bubble.x = x;
    bubble.y = y;
    bubble.sprite->setScale(bubble.scale);
    bubble.sprite->setOpacity(bubble.opacity);
    bubble.sprite->setPosition({x, y});
    _bubbles.push_back(std::move(bubble));
    return true;
}

eng::RefPtr<eng::Sprite> BubbleParticleSystem::takeSprite()
{
    // A new sprite is made only when no spare is left. As live bubbles stay within the capacity,
    // live and spare sprites together do too.
    if (_spareSprites.empty()) {
        eng::RefPtr<eng::Sprite> sprite = spriteOf(_frame);
        addNodeToLayerWithCameraMask(sprite.get(), _layer.get(), 0);
        return sprite;
    }
    eng::RefPtr<eng::Sprite> sprite = std::move(_spareSprites.back());
    _spareSprites.pop_back();
    // A reused sprite still has its last bubble's scale, opacity and position; addParticleAtPosX
    // sets all three before it returns.
    sprite->setVisible(true);
    // Drawn over the older bubbles, as a newly added sprite would be.
    _layer->reorderChild(sprite.get(), 0);
    return sprite;
}

void BubbleParticleSystem::updateParticlesWithOffset(float dy, float emitterX, float emitterY)
{
    const float fps = CoreTime::fpsFactor;
    // Each sinking frame sets the full wait again, so the 180 frames count from the last one. A
    // burst under way is dropped, but its bubbles go on moving below.
    if (dy < 0) {
        _bursting = 0;
        _timer = PauseWhileSinking;
    } else if (_bursting) {
        // The test comes before the count goes up, so a burst makes 25 bubbles: it still emits at
        // 24 and stops at 25.
        if (_emitted > BubblesABurst) {
            _bursting = 0;
            _timer = PauseAfterBurst;
        } else {
            _timer += fps;
            if (_timer >= FramesABubble) {
                addParticleAtPosX(emitterX, emitterY + EmitterRise, false);
                // Counts the attempt even if the system was full and added nothing, so a burst
                // ends in any case.
                ++_emitted;
                // Keeps the remainder, so the pace holds when fpsFactor is not whole: steps of 1.5
                // reach 3, emit one bubble and leave 1. A call emits at most one.
                _timer -= FramesABubble;
            }
        }
    } else if (_timer <= 0) {
        _bursting = 1;
        _emitted = 0;
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->playEffect(selectRandomBubbleSound());
        }
    } else {
        _timer -= fps;
    }
    // Runs in every state, after the emission, so a new bubble makes its first move and fade in
    // the call that added it.
    moveBubbles(dy);
}

void BubbleParticleSystem::moveBubbles(float dy)
{
    const float fps = CoreTime::fpsFactor;
    for (auto it = _bubbles.begin(); it != _bubbles.end();) {
        if (it->opacity < FadedBubble) {
            it->sprite->setVisible(false);
            // The sprite must be moved out before the erase destroys its bubble. Erasing returns
            // the next element, hence no increment on this path.
            _spareSprites.push_back(std::move(it->sprite));
            it = _bubbles.erase(it);
            continue;
        }
        it->phase += it->rate * fps;
        if (it->phase >= FullCircle) {
            it->phase -= FullCircle;
        }
        it->x += std::cos(it->phase) * WobbleAmplitude * fps;
        // The camera's offset is already the frame's share of the climb.
        it->y += it->riseSpeed * fps - dy;
        // The fade goes by calls, not by fpsFactor. A bubble starting at 255 is down to 3 after 63
        // moves, and one starting at 153 is down to 1 after 38; the next call retires it.
        it->opacity = static_cast<std::uint8_t>(std::max(0, it->opacity - BubbleFadePerFrame));
        it->sprite->setScale(it->scale);
        it->sprite->setOpacity(it->opacity);
        it->sprite->setPosition({it->x, it->y});
        ++it;
    }
}

bool NoteParticleLayer::initWithStyle(int count, Style style)
{
    if (!Layer::init()) {
        return false;
    }
    _style = std::move(style);
    _minimumDirection = 0;
    _maximumDirection = FullTurn;
    for (const char* name : _style.frames) {
        _frames.emplace_back(resourceHelper::getSpriteFrameForTheme(name));
    }
    for (int i = 0; i < count; ++i) {
        Note note;
        note.sprite
            = spriteOf(_frames.empty() ? nullptr : _frames[unit() < 0.5f ? 0 : _frames.size() - 1].get());
        addNodeToLayerWithCameraMask(note.sprite.get(), this, 0);
        _notes.push_back(std::move(note));
    }
    for (Note& note : _notes) {
        resetParticle(note);
    }
    scheduleUpdate();
    return true;
}

NoteParticleLayer::~NoteParticleLayer()
{
    unscheduleUpdate();
    for (Note& note : _notes) {
        note.sprite->removeFromParent();
    }
}

void NoteParticleLayer::setOpacity(std::uint8_t opacity)
{
    // The layer's own opacity is left alone. The factor shows when update next moves a note;
    // waiting and faded notes keep the opacity they have.
    _opacityFactor = std::clamp(static_cast<float>(opacity) / 255.0f, 0.0f, 1.0f);
}

void NoteParticleLayer::setRadiansRange(eng::Vec2 range)
{
    _minimumDirection = range.x;
    _maximumDirection = range.y;
    for (Note& note : _notes) {
        // Turns notes already in flight, from where they are now. In the trampoline style the
        // range has no effect, as drawVelocity takes the direction from the position.
        note.velocity = drawVelocity(note.sprite->getPosition());
    }
}

eng::Vec2 NoteParticleLayer::drawVelocity(eng::Vec2 start) const
{
    if (_style.fromTrampoline) {
        // A start at x = 30 aims along (30, 80), about (0.35, 0.94) once normalized, so outer
        // notes lean outwards while one from the middle goes straight up.
        eng::Vec2 aim = (start + eng::Vec2 {0, TrampolineFanHeight}).normalized();
        return aim * (TrampolineSpeedMinimum + unit() * TrampolineSpeedRange);
    }
    float angle = _minimumDirection + unit() * (_maximumDirection - _minimumDirection);
    float speed = NoteSpeedMinimum + unit() * NoteSpeedRange;
    return eng::Vec2 {std::cos(angle), std::sin(angle)} * speed;
}

void NoteParticleLayer::resetParticle(Note& note)
{
    eng::Vec2 start;
    if (_style.fromTrampoline) {
        start = {eng::randomReal(-TrampolineSpread, TrampolineSpread), 0};
    }
    note.velocity = drawVelocity(start);
    note.scale = 1 + unit() * NoteScaleRange;
    // Update passes over notes with no life left, so this is what sets a faded note moving again.
    note.life = 1;
    note.delay = _style.startDelay;
    note.sprite->setScale(note.scale);
    note.sprite->setOpacity(_style.startOpacity);
    note.sprite->setPosition(start);
    if (!_frames.empty()) {
        // A frame that was not found leaves the sprite with the picture it had.
        if (eng::SpriteFrame* frame = _frames[unit() < 0.5f ? 0 : _frames.size() - 1].get()) {
            note.sprite->setSpriteFrame(frame);
        }
    }
}

void NoteParticleLayer::update(float dt)
{
    const float fps = CoreTime::fpsFactor;
    for (Note& note : _notes) {
        // The delay runs in seconds, unlike the movement, which is counted in frames. The call
        // that uses it up does not yet move the note.
        if (note.delay > 0) {
            note.delay -= dt;
            continue;
        }
        if (note.life <= 0) {
            // Without restarts a faded note stays in place at opacity 0 until resetParticle is
            // called for it.
            if (_style.restarts) {
                resetParticle(note);
            }
            continue;
        }
        eng::Vec2 position = note.sprite->getPosition();
        // Life comes from the distance before this step. With a lifeDistance of 40, a note 10
        // points out has life 0.75 and opacity 191, or 95 at a factor of 0.5. Beyond 40 points it
        // is 0, and the next call sees the note as faded.
        note.life = std::max(0.0f, 1 - position.length() / _style.lifeDistance);
        note.sprite->setPosition(position + note.velocity * fps);
        note.sprite->setOpacity(static_cast<std::uint8_t>(note.life * 255 * _opacityFactor));
        if (_style.shrinkPerFrame != 1) {
            // Multiplies the sprite's current scale, so the shrinking adds up from call to call;
            // note.scale keeps the starting size.
            note.sprite->setScale(note.sprite->getScale() * _style.shrinkPerFrame);
        }
    }
}

MusicNoteParticles* MusicNoteParticles::create(int count)
{
    return eng::createAutoreleased<MusicNoteParticles>(count);
}

bool MusicNoteParticles::init(int count)
{
    return initWithStyle(count,
        {.frames = {"music-note-01.png", "music-note-02.png"},
            .lifeDistance = 40,
            .startDelay = 0,
            .startOpacity = 255,
            .shrinkPerFrame = 1,
            .restarts = true,
            .fromTrampoline = false});
}

TrampolineMusicNoteParticles* TrampolineMusicNoteParticles::create(int count)
{
    return eng::createAutoreleased<TrampolineMusicNoteParticles>(count);
}

bool TrampolineMusicNoteParticles::init(int count)
{
    // Opacity 0 hides the notes during the 0.1 s wait. A note starting 30 points to the side then
    // appears at 1 - 30 / 210 of full opacity, about 218.
    return initWithStyle(count,
        {.frames = {"music-note-01.png", "music-note-02.png"},
            .lifeDistance = 210,
            .startDelay = 0.1f,
            .startOpacity = 0,
            .shrinkPerFrame = 1,
            .restarts = false,
            .fromTrampoline = true});
}

SleepyZParticles* SleepyZParticles::create(int count)
{
    return eng::createAutoreleased<SleepyZParticles>(count);
}

bool SleepyZParticles::init(int count)
{
    // At 0.985 a frame a sprite is down to half its size after about 46 frames. At fpsFactor 1 the
    // 40 points take some 80 to 200 frames, so it is small by the time it has faded.
    return initWithStyle(count,
        {.frames = {"zzz.png"},
            .lifeDistance = 40,
            .startDelay = 0,
            .startOpacity = 255,
            .shrinkPerFrame = 0.985f,
            .restarts = true,
            .fromTrampoline = false});
}

} // namespace kz2
