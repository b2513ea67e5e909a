#pragma once

#include "JumpModel.h"
#include "Players.h"
#include "RunStarter.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace kz2::sim {

// Watches each bounce to learn the jump, steers for the landing that `chooseLanding` picks and
// shoots the monsters above and whatever the caller placed.
class ClimbPlayer : public Player {
public:
    explicit ClimbPlayer(std::string keptWorld);

    void act(const WorldView& world, SimInput& input) override;

private:
    void forgetRun();
    void learnFromBounce(const WorldView& world);
    bool bouncedInPlace(const WorldView::Thing& step) const;
    std::map<std::uint64_t, eng::Vec2> movedSinceLastFrame(const WorldView& world);
    void learnGravity(float vy);
    void shoot(const WorldView& world, SimInput& input);

    RunStarter _starter;
    JumpSense _sense;
    std::optional<Landing> _target;
    std::set<std::uint64_t> _spent; // boosters and one-landing platforms already used in this run
    std::set<std::uint64_t> _thrownAt; // hoops already thrown at
    std::map<std::uint64_t, eng::Vec2> _lastPlatforms; // where each platform was on the last frame
    std::uint64_t _lastStep = 0; // the platform of the last bounce
    float _lastStepHeight = 0.0f; // its height in the world, points
    float _scrolled = 0.0f; // points that the screen scrolled in this run
    int _bouncesInPlace = 0; // bounces on it since the hero came there
    float _lastStick = 0.0f;
    float _lastVy = 0.0f;
    float _previousHeroY = 0.0f;
    bool _wasRising = false;
    std::int64_t _lastShot = std::numeric_limits<std::int64_t>::min() / 2;
};

} // namespace kz2::sim
