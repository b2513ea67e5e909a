#pragma once

#include "FrameCosts.h"
#include "GameWatch.h"
#include "Meetings.h"
#include "Players.h"
#include "Sim.h"
#include "SimInput.h"
#include "SimOptions.h"
#include "SimReport.h"
#include "ThemeVisit.h"
#include "WorldView.h"

#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Application;
}

namespace kz2 {
class Scene;
}

namespace kz2::sim {

class Shots;

// Sets the game's seconds clock to the frames that sessions step, from 0 on.
void startSteppedClock();

// One run of the game under a player: each frame the player looks and acts, the game steps a frame
// of the stepped clock, and the watch, the meetings and the costs take note.
class Session {
public:
    Session(const SimOptions& options, AllocationCounter allocations, const std::string& keptWorld);

    void drawWith(Shots* shots) { _shots = shots; }
    void launched(std::chrono::nanoseconds wall, std::chrono::nanoseconds cpu) { _costs.launched(wall, cpu); }

    void frame(eng::Application& app, std::int64_t index);

    GameWatch& watch() { return _watch; }
    const std::string& stall() const { return _stall; }
    // A created object by its registered name; the first creation's frame is kept.
    void created(const std::string& name, EntityId made);

    void fillReport(SimReport& report) const;

private:
    bool keepInBackground(eng::Application& app);
    void stepGame(FrameCost& cost, std::chrono::nanoseconds cpuStart);
    void noteFrame(FrameCost& cost);
    void lookAfterFrame();
    void placeObject();
    void look();
    void lookAtEntities(const Scene& scene);
    void foldState();

    const SimOptions& _options;
    AllocationCounter _allocations;
    std::unique_ptr<Player> _player;
    ThemeVisit _themeVisit;
    Shots* _shots = nullptr; // none: nothing is drawn
    SimInput _input;
    WorldView _world;
    GameWatch _watch;
    std::map<std::string, std::int64_t> _objects; // by name, the frame of the first creation
    Meetings _meetings;
    std::int64_t _heroAboveView = 0; // run frames that ended with the hero above the screen
    std::vector<std::int32_t> _runCoins;
    FrameCosts _costs;
    std::uint64_t _hash = HashBasis;
    std::string _stall;
    float _scrolled = 0.0f; // points, as the game scene last said
    eng::Vec2 _referenceNodePosition; // the first platform's place in its layer
    std::int64_t _lastPlaced = 0;
    int _placements = 0;
    std::vector<EntityId> _placed; // the chosen object's instances that may still be in the world
    bool _background = false;
};

} // namespace kz2::sim
