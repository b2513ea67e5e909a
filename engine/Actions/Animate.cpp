/*
 * Plays lists of sprite frames: Animate turns its interval progress into a loop and a frame index,
 * and shows the frames that lead up to it. Frame starts are worked out once in init, as fractions
 * of one loop, and looked up at each update. Showing a frame can dispatch an event whose listener
 * stops or restarts the action, so _run changes at each start and stop, and update checks it
 * before it shows another frame.
 */
#include "Actions/Animate.h"

#include "Input/EventDispatcher.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Scene/Director.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits, ValueMap userInfo)
{
    return createAutoreleased<AnimationFrame>(frame, delayUnits, std::move(userInfo));
}

bool AnimationFrame::init(SpriteFrame* frame, float delayUnits, ValueMap userInfo)
{
    if (!frame) {
        return false;
    }
    _frame = frame;
    _delayUnits = std::max(delayUnits, 0.0f);
    _userInfo = std::move(userInfo);
    return true;
}

Animation* Animation::create(
    const std::vector<AnimationFrame*>& frames, float delayPerUnit, std::uint32_t loops)
{
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

Animation* Animation::createWithSpriteFrames(
    const std::vector<SpriteFrame*>& frames, float delayPerUnit, std::uint32_t loops)
{
    auto* animation = create({}, delayPerUnit, loops);
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    return animation;
}

bool Animation::init(const std::vector<AnimationFrame*>& frames, float delayPerUnit, std::uint32_t loops)
{
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    for (AnimationFrame* frame : frames) {
        if (frame) {
            _frames.emplace_back(frame);
            // Must grow together with _frames, because Animate::init divides each frame's start by
            // this total.
            _totalDelayUnits += frame->getDelayUnits();
        }
    }
    return true;
}

Animation* Animation::clone() const
{
    std::vector<AnimationFrame*> frames;
    for (const auto& frame : _frames) {
        // The copy gets its own list but shares the frame objects.
        frames.push_back(frame.get());
    }
    auto* copy = create(frames, _delayPerUnit, _loops);
    copy->setRestoreOriginalFrame(_restoreOriginalFrame);
    return copy;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (auto* added = AnimationFrame::create(frame, 1)) {
        _frames.emplace_back(added);
        _totalDelayUnits += 1;
    }
}

Animate* Animate::create(Animation* animation)
{
    return animation ? createAutoreleased<Animate>(animation) : nullptr;
}

bool Animate::init(Animation* animation)
{
    _animation = animation;
    _splitTimes.clear();
    float total = animation->getTotalDelayUnits();
    float units = 0;
    for (const auto& frame : animation->getFrames()) {
        // Frames of 1, 2 and 1 units start at 0, 0.25 and 0.75. With no units in total every start
        // is 0. Frames added to the animation after this have no start here and are not shown.
        _splitTimes.push_back(total > 0 ? units / total : 0);
        units += frame->getDelayUnits();
    }
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ++_run;
    _sprite = dynamic_cast<Sprite*>(target);
    // Taken before any frame is shown, so that stop can put it back.
    _originalFrame = _sprite ? _sprite->getSpriteFrame() : nullptr;
    _executedLoops = 0;
    _nextFrame = 0;
}

void Animate::stop()
{
    // Changed first, so an update whose frame event led here shows nothing more: _sprite is null
    // by the time that update goes on.
    ++_run;
    if (_sprite && _animation->getRestoreOriginalFrame() && _originalFrame) {
        _sprite->setSpriteFrame(_originalFrame.get());
    }
    _sprite = nullptr;
    ActionInterval::stop();
}

std::pair<std::uint32_t, std::size_t> Animate::framePosition(
    const std::vector<float>& splitTimes, std::uint32_t loops, float t)
{
    if (splitTimes.empty() || loops == 0) {
        return {0, 0};
    }
    if (t >= 1) {
        return {loops - 1, splitTimes.size() - 1};
    }
    // In double: a float cannot count to 2^31 - 1 loops.
    double position = std::max(static_cast<double>(t), 0.0) * loops;
    double whole = std::floor(position);
    auto loop = static_cast<std::uint32_t>(std::min(whole, static_cast<double>(loops - 1)));
    // With starts 0, 0.25 and 0.75 and 2 loops, t = 0.7 gives position 1.4, which is loop 1 and
    // 0.4 into it. The first start beyond 0.4 is 0.75, so the frame before it, index 1, is the
    // current one.
    double within = position - loop;
    auto next = std::upper_bound(splitTimes.begin(), splitTimes.end(), within);
    std::size_t index
        = next == splitTimes.begin() ? 0 : static_cast<std::size_t>(next - splitTimes.begin()) - 1;
    return {loop, index};
}

void Animate::update(float t)
{
    if (!_sprite || _splitTimes.empty()) {
        return;
    }
    auto [loop, index] = framePosition(_splitTimes, _animation->getLoops(), t);
    // Frames are shown in order up to the current one, the rest of an unfinished loop first, so no
    // frame with user info goes unannounced. Whole loops that one step skips are skipped.
    unsigned run = _run;
    if (loop > _executedLoops) {
        while (_nextFrame < _splitTimes.size() && run == _run) {
            show(_nextFrame++);
        }
        _executedLoops = loop;
        _nextFrame = 0;
    }
    // Shows nothing while the current frame is already up, or when progress moves back within the
    // loop: _nextFrame is then past index.
    while (_nextFrame <= index && run == _run) {
        show(_nextFrame++);
    }
}

void Animate::show(std::size_t index)
{
    const AnimationFrame& frame = *_animation->getFrames()[index];
    _sprite->setSpriteFrame(frame.getSpriteFrame());
    if (!frame.getUserInfo().empty()) {
        // Lives on the stack, so a listener must read it before it returns.
        AnimationFrameDisplayed displayed {_sprite, &frame.getUserInfo()};
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            std::string(AnimationFrameDisplayedEvent), &displayed);
    }
}

Animate* Animate::clone() const
{
    return create(_animation->clone());
}

Animate* Animate::reverse() const
{
    std::vector<AnimationFrame*> frames;
    for (auto it = _animation->getFrames().rbegin(); it != _animation->getFrames().rend(); ++it) {
        frames.push_back(it->get());
    }
    auto* reversed = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

} // namespace eng
