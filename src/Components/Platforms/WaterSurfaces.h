#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"

#include <array>

namespace kz2 {

// A puddle on a platform splashes when the hero lands in it and when a falling water drop reaches
// its slab; the drop is swallowed.
class PuddleSplashComponent : public ComponentType<PuddleSplashComponent, "PuddleSplashComponent"> {
public:
    static constexpr std::array<const char*, 2> puddleSplashAudio {"puddle-1", "puddle-2"};
    static constexpr const char* SplashFirstFrame = "puddle-splash/puddle-splash-01.png";

    // The eighteen frames of a puddle's splash, played once; trampolines in the rain splash with it too.
    static eng::Animate* createSplashAnimation();

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void createAnimateAndRemoveSplashSprite();
    // The wave of a big splash; kept beside the small one for worlds that want it.
    void createAnimateAndRemoveBigSplashSprite();

private:
    eng::RefPtr<eng::Animate> _splashAnimation;
    eng::RefPtr<eng::Animate> _bigSplashAnimation;
};

// Where a raindrop splash lands along a platform's strip, given a draw of the whole numbers in
// [low, high]: 20 points clear of either end for the splash's width, or the strip's middle when the
// splash is too wide to keep clear of both.
float raindropSplashX(float areaWidth, float splashWidth, int (*drawInclusive)(int, int));

// In the rain every platform shows a small droplet splash now and then, somewhere along its top, while
// the world's splash switch is on.
class RaindropSplashBehaviorComponent : public ComponentType<RaindropSplashBehaviorComponent,
                                            "RaindropSplashBehaviorComponent", BehaviorComponent> {
public:
    // One switch for every platform at once.
    static void setSplashEnabled(bool enabled) { _splashEnabled = enabled; }
    static bool isSplashEnabled() { return _splashEnabled; }

    void awake() override;
    void destruct() override;
    void performBehavior();

    eng::Sprite* splashSprite() const { return _splashSprite.get(); }

private:
    void startSplash();

    static inline bool _splashEnabled = false;

    eng::RefPtr<eng::Sprite> _splashSprite;
    eng::RefPtr<eng::Animate> _splashAnimation;
    eng::Size _splashArea;
};

// A pipe that drips: a drop swells at one end, lets go and falls as an entity of its own, over and
// over in a rhythm of the pipe's own.
class DrippingWaterComponent
    : public ComponentType<DrippingWaterComponent, "DrippingWaterComponent", BehaviorComponent> {
public:
    void awake() override;

    float _leftSide = 0; // 0: the drop forms at the pipe's right end; anything else: its left end
    float _dripInterval = 0.25f; // seconds, the base of the pause between drops

private:
    void drip();
};

} // namespace kz2
