#pragma once

#include "Core/Component.h"

#include <string>
#include <vector>

namespace kz2 {

// The classic trap: it breaks in two the moment something lands on it, and its halves tumble away
// under physics while the platform itself leaves the scene.
class BrokenPlatformBehaviorComponent : public ComponentType<BrokenPlatformBehaviorComponent,
                                            "BrokenPlatformBehaviorComponent", BehaviorComponent> {
public:
    static constexpr const char* AchievementKey = "BrokenPlatformsAchievement";
    static constexpr const char* DefaultBreakSound = "audio-ogg/platform-break.ogg";

    void awake() override;
    void handleMessage(Message& message) override;
    bool isBroken() const { return _broken; }

    // Written directly: the game-over decor does not count; themes replace the sounds (full paths).
    bool _countsForAchievement = true;
    std::vector<std::string> _breakSounds;

private:
    void makePiecesFall();
    void countBreak() const;

    bool _broken = false;
};

// One more broken platform in the player's settings, which every platform that breaks shares; each
// fifth break shows a banner with the themed icon.
void countBrokenPlatform(const char* bannerIcon);

} // namespace kz2
