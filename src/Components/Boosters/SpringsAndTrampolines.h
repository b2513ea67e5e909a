#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Core/Component.h"
#include "Timeline/Timeline.h"

#include <functional>
#include <string>

namespace kz2 {

// A spring on a platform: springs up under the hero, or shows itself broken under the mech suit.
// The hero's landing rules decide the bounce; this keeps the spring's look and reserves the height of
// a spring jump above it in the generator.
class SpringBehaviorComponent
    : public ComponentType<SpringBehaviorComponent, "SpringBehaviorComponent", BehaviorComponent> {
public:
    void awake() override;
    void destruct() override;
    void setSpringUp();
    void setBrokenSpring();
    bool isReady() const { return ready; }

private:
    eng::RefPtr<eng::Timeline> timeline;
    bool ready = true;
};

// A trampoline on a platform: bounces its three frames, plays its sound and runs the theme's action
// on each jump-on, one at a time.
class TrampolineBehaviorComponent
    : public ComponentType<TrampolineBehaviorComponent, "TrampolineBehaviorComponent", BehaviorComponent> {
public:
    static constexpr const char* DefaultJumpSound = "audio-ogg/trampoline.ogg";

    void awake() override;
    void destruct() override;
    void playJumpOn();
    void setActionOnJump(std::function<void()> action) { actionOnJump = std::move(action); }
    bool isPlaying() const { return playing; }

    std::string jumpSoundName = DefaultJumpSound; // a full path; themes replace it, empty plays nothing

private:
    void endJumpOn() { playing = false; }

    bool playing = false;
    eng::RefPtr<eng::Animate> jumpAnimation;
    std::function<void()> actionOnJump;
};

} // namespace kz2
