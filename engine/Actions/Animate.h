#pragma once

#include "Actions/Action.h"
#include "Files/Value.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

class Sprite;

// One frame of a frame animation: shown for `delayUnits` units of the animation's delay.
// Frames whose user info is not empty are announced when they are shown.
class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits, ValueMap userInfo = {});
    bool init(SpriteFrame* frame, float delayUnits, ValueMap userInfo);

    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    float getDelayUnits() const { return _delayUnits; }
    const ValueMap& getUserInfo() const { return _userInfo; }

private:
    RefPtr<SpriteFrame> _frame;
    float _delayUnits = 1;
    ValueMap _userInfo;
};

// A list of frames, the seconds per delay unit, and how many times it plays (a whole count).
class Animation : public Ref {
public:
    static Animation* create(
        const std::vector<AnimationFrame*>& frames, float delayPerUnit, std::uint32_t loops = 1);
    // One unit per frame.
    static Animation* createWithSpriteFrames(
        const std::vector<SpriteFrame*>& frames, float delayPerUnit, std::uint32_t loops = 1);
    bool init(const std::vector<AnimationFrame*>& frames, float delayPerUnit, std::uint32_t loops);
    Animation* clone() const;

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    std::uint32_t getLoops() const { return _loops; }
    // Puts back the frame that the sprite showed before, when the animation stops.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    // Seconds of one loop.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }

private:
    std::vector<RefPtr<AnimationFrame>> _frames;
    float _delayPerUnit = 0;
    float _totalDelayUnits = 0;
    std::uint32_t _loops = 1;
    bool _restoreOriginalFrame = false;
};

// Sent through the event dispatcher as a custom event when a frame with user info is shown;
// the event's user data points to an `AnimationFrameDisplayed`.
inline constexpr std::string_view AnimationFrameDisplayedEvent = "eng.animation.frameDisplayed";
struct AnimationFrameDisplayed {
    Node* target;
    const ValueMap* userInfo;
};

// Plays an animation on a sprite. It keeps the last frame shown unless the animation restores
// the original, counts its loops in whole numbers, and can be run again.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    Animate* reverse() const override;

    // The loop and the frame index that progress t shows (t beyond [0, 1] is held at the ends).
    static std::pair<std::uint32_t, std::size_t> framePosition(
        const std::vector<float>& splitTimes, std::uint32_t loops, float t);

private:
    void show(std::size_t index);

    RefPtr<Animation> _animation;
    std::vector<float> _splitTimes; // the start of each frame as a fraction of one loop
    Sprite* _sprite = nullptr;
    RefPtr<SpriteFrame> _originalFrame;
    std::uint32_t _executedLoops = 0;
    std::size_t _nextFrame = 0;
    unsigned _run = 0;
};

} // namespace eng
