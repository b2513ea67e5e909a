#pragma once

#include "Math/Geometry.h"

#include <string>
#include <vector>

namespace kz2 {

// Where the court's random choices come from: the engine's shared random engine in the game,
// so that one seed repeats a run; tests script them.
class CourtDraws {
public:
    virtual ~CourtDraws() = default;
    // Uniform integer in [low, high], uniform real in [low, high).
    virtual int integer(int low, int high);
    virtual float real(float low, float high);

    static CourtDraws& engine();
};

// How a forward last sent a ball on: not yet, to a partner, at a rim, off the screen.
enum class PassMode { None = 0, Passing = 1, Shooting = 3, ThrowingAway = 4 };

// The launch velocity of a pass from `from` to `to` whose arc rises `height` above the aim: true
// with the steeper of the solver's two arcs when it leans the same way as `velocity` and within 45
// degrees of it. `velocity` comes in as a guess whose x sign is turned toward the target; on failure it
// stays that guess. The ball falls `gravityFactor` times faster than the world.
bool calculateBallPass(eng::Vec2 from, eng::Vec2 to, float height, float gravityFactor, eng::Vec2& velocity);

// The high arc of `speed` from the ball toward the point 100 above the platform, or straight up when
// there is no platform or the point is out of reach.
float headBounceAngle(eng::Vec2 ball, const eng::Vec2* platform, float speed, float gravityFactor);

// "/NN/": the numbered folder of a forward's sprite variant for its scene's id.
std::string forwardSpriteFolder(int originSceneId);

// What a forward sees of the scene when a ball reaches it: the candidates in scene order, newest last.
struct PassCandidate {
    enum class Kind { Rim, Forward };
    Kind kind = Kind::Rim;
    eng::Vec2 position; // world position
    eng::Vec2 platform; // a forward's platform node position
    bool sameScene = false; // a forward of the same designed scene
    bool ballTaken = false; // a rim that holds a ball
};

struct PassSituation {
    eng::Vec2 ball;
    float forwardY = 0.0f; // the forward's world y
    float waitHeight = 0.0f; // above this the forward only bounces balls
    PassMode mode = PassMode::None;
    bool passBack = false;
    bool inPlay = false; // a run is on, not a menu or game-over world
    float gravityFactor = 5.0f;
    std::vector<PassCandidate> candidates;
};

struct PassDecision {
    bool headBounce = true;
    PassMode mode = PassMode::None;
    eng::Vec2 velocity; // of the pass
    int partner = -1; // index in the candidates of the forward that is passed to
};

// The forward's choice for a ball it touches: pass to its partner, shoot at a rim, throw the ball
// away or bounce it off its head.
PassDecision decideBallContact(const PassSituation& situation, CourtDraws& draws);

// One frame of a stomped rival's sink: how far it drops (points) and the timer left, for a frame of
// `fpsFactor` reference frames.
struct StompSink {
    float drop = 0.0f;
    float timer = 0.0f;
};
StompSink stompSinkStep(float timer, float fpsFactor);

// The platform a runner jumps to next among the scene's entities, given by their course indices in
// scene order (0 for entities off the course): the first platform of the course, or the one numbered
// `next` when the scene holds it. -1 when there is neither.
int nextCoursePlatform(const std::vector<int>& courseIndices, int next);

} // namespace kz2
