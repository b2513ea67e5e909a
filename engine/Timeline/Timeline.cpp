/*
 * Plays keyframe tracks onto a node subtree and fires frame events and end-of-pass callbacks on
 * the way. The goto methods and play set a frame range and begin a pass with startPass; step turns
 * time into frames and hands over to advance, which fires events, closes passes, wraps loops and
 * finally poses. Posing walks the subtree and finds the tracks of a node by binary search in the
 * sorted index _tracksById. Callbacks may re-enter the timeline, so jumps raise _generation, and a
 * running advance quits once it sees a number other than its own.
 */
#include "Timeline/Timeline.h"

#include "Base/Report.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr std::size_t NoKey = static_cast<std::size_t>(-1);

// Every node of the subtree, the root first, children and inner children alike. `pending` is
// scratch space, kept by the caller so that posing every frame allocates nothing.
template<class Visit> void forEachInSubtree(Node* root, std::vector<Node*>& pending, Visit&& visit)
{
    pending.assign(1, root);
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        visit(node);
        // Pushed in reverse because the stack pops from the back: ordinary children come out
        // first, in list order, and protected ones after them. The stack holds raw pointers, so a
        // visitor must not free a waiting node or start another walk on the same vector.
        for (auto* list : {&node->getProtectedChildren(), &node->getChildren()}) {
            pending.insert(pending.end(), list->rbegin(), list->rend());
        }
    }
}

// Rounds to the nearest and clamps, as an easing may overshoot: 127.6 gives 128, 260 gives 255 and
// -4 gives 0.
std::uint8_t toByte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

Timeline* Timeline::create()
{
    return createAutoreleased<Timeline>();
}

Timeline* Timeline::clone() const
{
    auto* copy = create();
    copy->_duration = _duration;
    copy->_source = _source;
    copy->_timeSpeed = _timeSpeed;
    for (TimelineTrack track : _tracks) {
        for (Keyframe& key : track.keys) {
            key.baseName.clear();
        }
        copy->addTrack(std::move(track));
    }
    copy->_events = _events;
    copy->_clips = _clips;
    copy->_endFrame = _duration;
    return copy;
}

void Timeline::addTrack(TimelineTrack track)
{
    _tracks.push_back(std::move(track));
    _tracksById.resize(_tracks.size());
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        _tracksById[i] = i;
    }
    // Stable, so a node's tracks stay in the order added, and of two tracks for one property the
    // later one wins. The binary search in poseNode needs this order.
    std::stable_sort(_tracksById.begin(), _tracksById.end(),
        [this](std::size_t a, std::size_t b) { return _tracks[a].nodeId < _tracks[b].nodeId; });
    _appliedKeys.assign(_tracks.size(), NoKey);
    _appliedNodes.assign(_tracks.size(), nullptr);
}

void Timeline::addFrameEvent(FrameEvent event)
{
    auto after = std::upper_bound(_events.begin(), _events.end(), event.frame,
        [](int frame, const FrameEvent& e) { return frame < e.frame; });
    _events.insert(after, std::move(event));
}

void Timeline::addAnimationInfo(AnimationInfo info)
{
    removeAnimationInfo(info.name);
    _clips.push_back(std::move(info));
}

void Timeline::removeAnimationInfo(std::string_view name)
{
    std::erase_if(_clips, [name](const AnimationInfo& clip) { return clip.name == name; });
}

// The pointer leads into _clips and holds until a clip is added or removed.
const AnimationInfo* Timeline::getAnimationInfo(std::string_view name) const
{
    auto found = std::find_if(
        _clips.begin(), _clips.end(), [name](const AnimationInfo& c) { return c.name == name; });
    return found == _clips.end() ? nullptr : &*found;
}

void Timeline::setAnimationEndCallFunc(std::string_view clip, std::function<void()> callback)
{
    std::erase_if(_clipEnds, [clip](const ClipEnd& end) { return end.clip == clip; });
    if (callback) {
        _clipEnds.push_back({std::string(clip), std::move(callback)});
    }
}

bool Timeline::play(std::string_view clip, bool loop)
{
    const AnimationInfo* info = getAnimationInfo(clip);
    if (!info) {
        return false;
    }
    std::string name = info->name;
    gotoFrameAndPlay(info->startIndex, info->endIndex, loop);
    // Set last, because gotoFrameAndPlay clears the clip name, a bare range having none.
    _playingClip = std::move(name);
    return true;
}

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop)
{
    // With a duration of 60, a request for 70 to 10 becomes 60 to 60: the end never lies before
    // the start.
    _startFrame = std::clamp(startFrame, 0, std::max(_duration, 0));
    _endFrame = std::clamp(endFrame, _startFrame, std::max(_duration, _startFrame));
    _loop = loop;
    _playing = true;
    _playingClip.clear();
    startPass(_startFrame);
    forgetAppliedFrames();
    pose(_position);
}

void Timeline::gotoFrameAndPause(int frame)
{
    _playing = false;
    _playingClip.clear();
    _startFrame = 0;
    _endFrame = _duration;
    startPass(std::clamp(frame, 0, std::max(_duration, 0)));
    // Nothing fires for the frame it stands on.
    _firedThrough = static_cast<int>(_position);
    forgetAppliedFrames();
    pose(_position);
}

void Timeline::setCurrentFrame(int frame)
{
    double position = std::clamp(frame, _startFrame, _endFrame);
    // With events fired through 30, going back to 10 lowers _firedThrough to 10, so 11 to 30 fire
    // again but 10 itself does not.
    if (position < _position) {
        // Rewinding fires nothing, and the frames passed on the way back will fire again.
        _firedThrough = std::min(_firedThrough, static_cast<int>(position));
        _passEnded = false;
    }
    _position = position;
    ++_generation;
    pose(_position);
}

int Timeline::getCurrentFrame() const
{
    return static_cast<int>(std::floor(_position));
}

double Timeline::passEnd() const
{
    // A clip of one frame still takes a frame's time, so that its loops advance.
    return _startFrame + std::max(_endFrame - _startFrame, 1);
}

void Timeline::startPass(double position)
{
    _position = position;
    // One before the start, so that an event on the start frame itself fires at the next step.
    _firedThrough = _startFrame - 1;
    _passEnded = false;
    ++_generation;
}

void Timeline::forgetAppliedFrames()
{
    std::fill(_appliedKeys.begin(), _appliedKeys.end(), NoKey);
}

void Timeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    forgetAppliedFrames();
}

void Timeline::step(float dt)
{
    if (!_playing) {
        return;
    }
    // At speed 2, a step of 0.05 seconds moves the playhead 0.05 * 60 * 2 = 6 frames.
    _position += static_cast<double>(dt) * TimelineFramesPerSecond * _timeSpeed;
    advance();
}

void Timeline::applyCurrentFrame()
{
    advance();
}

void Timeline::advance()
{
    // A callback may release this timeline; it lives until the step is over.
    RefPtr<Timeline> keep(this);
    unsigned generation = _generation;
    // One round per pass. Looping 0 to 60 with the playhead at 130, the first round fires through
    // 60 and ends a pass with 70 left over, the second ends another with 10 left, and the third
    // fires through 10 and poses there.
    for (;;) {
        double end = passEnd();
        int through = static_cast<int>(std::floor(std::min(_position, static_cast<double>(_endFrame))));
        if (!fireEvents(through, generation)) {
            return;
        }
        if (_position < end) {
            break;
        }
        // The end of this pass was already announced, as when a finished clip is resumed; hold the
        // last frame and do not announce it again.
        if (_passEnded) {
            _position = _endFrame;
            break;
        }
        double overshoot = _position - end;
        // The end frame is posed before the callbacks run, so they find the nodes in their final
        // state.
        _position = _endFrame;
        pose(_position);
        _passEnded = true;
        // Cleared before the callbacks, so that a clip started by one of them is not stopped
        // afterwards.
        if (!_loop) {
            _playing = false;
        }
        if (!firePassEnd(generation)) {
            return;
        }
        if (!_loop) {
            return;
        }
        startPass(_startFrame + std::max(overshoot, 0.0));
        generation = _generation;
    }
    pose(_position);
}

bool Timeline::fireEvents(int throughFrame, unsigned generation)
{
    auto first = std::upper_bound(_events.begin(), _events.end(), _firedThrough,
        [](int frame, const FrameEvent& e) { return frame < e.frame; });
    auto firstIndex = static_cast<std::size_t>(first - _events.begin());
    // Uses an index, and copies of the event and the callback, because the callback may add events
    // or replace the handler while it runs.
    for (std::size_t i = firstIndex; i < _events.size() && _events[i].frame <= throughFrame; ++i) {
        // Recorded before the call: once the callback has jumped, this field belongs to the new
        // play and must not be overwritten.
        _firedThrough = _events[i].frame;
        if (_onFrameEvent) {
            FrameEvent event = _events[i];
            FrameEventCallback callback = _onFrameEvent;
            callback(event, findNode(event.nodeId));
            if (generation != _generation) {
                return false;
            }
        }
    }
    _firedThrough = std::max(_firedThrough, throughFrame);
    return true;
}

// Returns false when a callback has jumped or started something, which tells advance to leave the
// new state alone.
bool Timeline::firePassEnd(unsigned generation)
{
    if (!_playingClip.empty()) {
        for (const ClipEnd& end : _clipEnds) {
            if (end.clip == _playingClip) {
                // The callback is copied, and the loop is left after it, as it may change
                // _clipEnds through setAnimationEndCallFunc.
                std::function<void()> callback = end.callback;
                callback();
                if (generation != _generation) {
                    return false;
                }
                break;
            }
        }
    }
    if (_onLastFrame) {
        std::function<void()> callback = _onLastFrame;
        callback();
    }
    return generation == _generation;
}

// The first match in walk order wins. An empty id finds nothing; otherwise it would match nodes
// that have no id.
Node* Timeline::findNode(std::string_view id) const
{
    Node* found = nullptr;
    if (_target && !id.empty()) {
        forEachInSubtree(_target, _walk, [&](Node* node) {
            if (!found && node->getTimelineId() == id) {
                found = node;
            }
        });
    }
    return found;
}

void Timeline::pose(double frame)
{
    if (!_target || _tracks.empty()) {
        return;
    }
    forEachInSubtree(_target, _walk, [&](Node* node) {
        if (!node->getTimelineId().empty()) {
            poseNode(node, frame);
        }
    });
}

void Timeline::poseNode(Node* node, double frame)
{
    const std::string& id = node->getTimelineId();
    auto first = std::lower_bound(_tracksById.begin(), _tracksById.end(), id,
        [this](std::size_t index, const std::string& key) { return _tracks[index].nodeId < key; });
    auto at = static_cast<float>(frame);
    for (auto it = first; it != _tracksById.end() && _tracks[*it].nodeId == id; ++it) {
        const TimelineTrack& track = _tracks[*it];
        // Without keys the value would be all zeros, and showFrameKey would index an empty list.
        if (track.keys.empty()) {
            continue;
        }
        auto v = trackValueAt(track, at);
        switch (track.property) {
        case TrackProperty::Position:
            node->setPosition(v[0], v[1]);
            break;
        case TrackProperty::Scale:
            node->setScale(v[0], v[1]);
            break;
        case TrackProperty::Anchor:
            node->setAnchorPoint({v[0], v[1]});
            break;
        case TrackProperty::Skew:
            node->setSkewX(v[0]);
            node->setSkewY(v[1]);
            break;
        case TrackProperty::Rotation:
            node->setRotation(v[0]);
            break;
        case TrackProperty::Opacity:
            node->setOpacity(toByte(v[0]));
            break;
        case TrackProperty::Color:
            node->setColor({toByte(v[0]), toByte(v[1]), toByte(v[2])});
            break;
        case TrackProperty::Visible:
            node->setVisible(v[0] != 0);
            break;
        case TrackProperty::Z:
            node->setLocalZOrder(static_cast<int>(v[0]));
            break;
        case TrackProperty::Frame:
            showFrameKey(*it, node, at);
            break;
        }
    }
}

void Timeline::showFrameKey(std::size_t trackIndex, Node* node, float frame)
{
    // Frames change only when the key does: a lookup every frame would be wasted.
    const TimelineTrack& track = _tracks[trackIndex];
    std::size_t key = keyIndexAt(track, frame);
    // The node is compared too, since two nodes may share an id and both need the frame set.
    if (_appliedKeys[trackIndex] == key && _appliedNodes[trackIndex] == node) {
        return;
    }
    // Noted before the lookup, so that a missing name is not searched for at each pose while key
    // and node stay the same.
    _appliedKeys[trackIndex] = key;
    _appliedNodes[trackIndex] = node;
    const std::string& name = track.keys[key].frameName;
    SpriteFrame* spriteFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!spriteFrame) {
        if (std::find(_missingFrames.begin(), _missingFrames.end(), name) == _missingFrames.end()) {
            _missingFrames.push_back(name);
            reportfOnce("{}: timeline shows no sprite frame \"{}\" on node \"{}\"",
                _source.empty() ? "timeline" : _source, name, track.nodeId);
        }
    } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setSpriteFrame(spriteFrame);
    }
}

} // namespace eng
