#pragma once

#include "Actions/Action.h"
#include "Timeline/TimelineTrack.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The tag under which a loaded scene's root (and each nested scene's) carries its timeline.
inline constexpr int TimelineActionTag = 100000;
inline constexpr float TimelineFramesPerSecond = 60;

struct FrameEvent {
    int frame = 0;
    std::string name;
    std::string nodeId; // may be empty
};

// A named frame range that code plays by name.
struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

// A scene file's timeline as an action that never ends. It plays only when told and writes
// nothing while stopped. Its tracks find their nodes by id anywhere in the target's subtree (the
// target included) whenever it poses, so it may run on an ancestor or an inner node, beside
// another timeline, or be stepped by hand without the action manager; missing nodes are skipped.
//
// A pass from the start frame to the end frame lasts (end - start) frames at 60 a second times the
// time speed. Each frame event fires once a pass, in order, also over frames that a long step
// skips and in every loop; at the end of each pass the ending clip's callback and then the
// last-frame callback run. Going to a frame poses at once and fires nothing. A callback may play
// another clip or release the timeline.
class Timeline : public Action {
public:
    using FrameEventCallback = std::function<void(const FrameEvent& event, Node* node)>;

    static Timeline* create();
    bool init() { return true; }
    // Content and time speed only: no callbacks, no second names of frame keys, stopped at frame 0.
    Timeline* clone() const override;

    // --- content -------------------------------------------------------------------------
    void setDuration(int frames) { _duration = frames; }
    int getDuration() const { return _duration; }
    std::vector<TimelineTrack>& getTracks() { return _tracks; }
    const std::vector<TimelineTrack>& getTracks() const { return _tracks; }
    void addTrack(TimelineTrack track);
    // Kept sorted by frame; events of one frame fire in the order added.
    void addFrameEvent(FrameEvent event);
    void addAnimationInfo(AnimationInfo info);
    void removeAnimationInfo(std::string_view name);
    bool hasAnimationInfo(std::string_view name) const { return getAnimationInfo(name) != nullptr; }
    const AnimationInfo* getAnimationInfo(std::string_view name) const;
    // The file that the timeline came from, for reports.
    void setSource(std::string_view source) { _source = source; }
    const std::string& getSource() const { return _source; }

    // --- playing -------------------------------------------------------------------------
    // False (and nothing changes) for an unknown clip.
    bool play(std::string_view clip, bool loop);
    void gotoFrameAndPlay(int startFrame, bool loop) { gotoFrameAndPlay(startFrame, _duration, loop); }
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void gotoFrameAndPause(int frame);
    void pause() { _playing = false; }
    void resume() { _playing = true; }
    bool isPlaying() const { return _playing; }
    // Moves the playhead within the playing range and poses; frames passed fire at the next step.
    void setCurrentFrame(int frame);
    int getCurrentFrame() const;
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    bool isLooping() const { return _loop; }
    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    float getTimeSpeed() const { return _timeSpeed; }

    // --- callbacks -----------------------------------------------------------------------
    void setFrameEventCallFunc(FrameEventCallback callback) { _onFrameEvent = std::move(callback); }
    void clearFrameEventCallFunc() { _onFrameEvent = nullptr; }
    void setLastFrameCallFunc(std::function<void()> callback) { _onLastFrame = std::move(callback); }
    void clearLastFrameCallFunc() { _onLastFrame = nullptr; }
    // Runs at the end of every pass of that clip.
    void setAnimationEndCallFunc(std::string_view clip, std::function<void()> callback);

    // --- action --------------------------------------------------------------------------
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // The step without a time: applies the current frame, firing the frames passed since the
    // last step and, at the end frame, the end of the pass.
    void applyCurrentFrame();
    bool isDone() const override { return false; }

private:
    struct ClipEnd {
        std::string clip;
        std::function<void()> callback;
    };

    double passEnd() const;
    void startPass(double position);
    // Makes the next pose set every frame key again.
    void forgetAppliedFrames();
    // Fires what lies between the last fired frame and the playhead, wrapping loops.
    void advance();
    bool firePassEnd(unsigned generation);
    bool fireEvents(int throughFrame, unsigned generation);
    void pose(double frame);
    void poseNode(Node* node, double frame);
    void showFrameKey(std::size_t trackIndex, Node* node, float frame);
    Node* findNode(std::string_view id) const;

    std::vector<TimelineTrack> _tracks;
    std::vector<std::size_t> _tracksById; // track indices sorted by node id
    std::vector<std::size_t> _appliedKeys; // per track, the frame key last shown
    std::vector<const Node*> _appliedNodes;
    std::vector<std::string> _missingFrames; // reported once each
    mutable std::vector<Node*> _walk;
    std::vector<FrameEvent> _events;
    std::vector<AnimationInfo> _clips;
    std::vector<ClipEnd> _clipEnds;
    FrameEventCallback _onFrameEvent;
    std::function<void()> _onLastFrame;

    std::string _source;
    int _duration = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    std::string _playingClip;
    double _position = 0; // frames
    int _firedThrough = -1; // the last frame of this pass whose events have fired
    bool _passEnded = false;
    bool _loop = false;
    bool _playing = false;
    float _timeSpeed = 1;
    unsigned _generation = 0; // changes whenever something starts playing or the playhead jumps
};

} // namespace eng
