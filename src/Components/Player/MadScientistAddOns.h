#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Render/Sprite.h"
#include "Timeline/Timeline.h"

#include <array>

namespace kz2 {

// The lab suit's own pieces on the hero, put on by its theme while the suit is worn.

// The lamps on the helmet: a bounce on a lighting platform makes them flicker in one of four ways,
// side view and shooting pose together, each with its blink. The theme hangs the two lamp scenes
// into the hero as "helmet-light" and "helmet-light-puca"; this plays them.
class MadScientistHelmetLightComponent
    : public ComponentType<MadScientistHelmetLightComponent, "MadScientistHelmetLightComponent"> {
public:
    static constexpr const char* SideScene = "madscientisthelmetlightleft";
    static constexpr const char* ShootingScene = "madscientisthelmetlightpuca";
    static constexpr const char* SideNode = "helmet-light";
    static constexpr const char* ShootingNode = "helmet-light-puca";
    static constexpr int Animations = 4;
    static constexpr std::array<const char*, Animations> animationNames
        = {"greenflicker", "colorflicker", "greenmotion", "colormotion"};
    static constexpr std::array<const char*, Animations> animationSfx
        = {"helmet-blink-1", "helmet-blink-2", "helmet-blink-1", "helmet-blink-2"};

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    int animationIndex() const { return _animationIndex; }

private:
    void flicker();

    eng::RefPtr<eng::Timeline> _sideTimeline;
    eng::RefPtr<eng::Timeline> _shootingTimeline;
    int _animationIndex = Animations - 1;
};

// A bounce on an electric platform: the suit crackles for half a second in two flashing frames over
// each pose, with the zap's sound.
class MadScientistElectrocutedComponent
    : public ComponentType<MadScientistElectrocutedComponent, "MadScientistElectrocutedComponent"> {
public:
    static constexpr int Poses = 5; // side, side bouncing, shooting, shooting bouncing, trumpet

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    struct Pair {
        eng::RefPtr<eng::Sprite> steady; // frame 0, under the blinking one
        eng::RefPtr<eng::Sprite> blinking; // frame 1
    };
    const std::array<Pair, Poses>& pairs() const { return _pairs; }

private:
    void electrocute();

    std::array<Pair, Poses> _pairs;
};

} // namespace kz2
