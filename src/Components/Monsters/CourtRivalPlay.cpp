#include "Components/Monsters/CourtRivalPlay.h"

#include "Base/Random.h"
#include "Components/Player/AIBallistic.h"

#include <cmath>
#include <cstdio>

namespace kz2 {
namespace {

constexpr float Pi = 3.14159265f;
constexpr float PhysicsGravity = 10.0f; // metres per second squared
constexpr float PointsPerMetre = 32.0f;
constexpr float MaxLeanChange = Pi / 4.0f; // radians between the guess and the arc taken
constexpr float BounceAimRise = 100.0f; // points above the platform that a head bounce aims at
constexpr int SpriteVariants = 12;

// The candidate search.
constexpr float RimBelowBall = 100.0f; // a rim this far under the ball ends the search
constexpr float RimReach = 800.0f; // points
constexpr float PartnerHeadRise = 100.0f; // a partner's head above its node
constexpr float PartnerBelowBall = 300.0f; // even with passing back, no partner further below
constexpr float PartnerAboveBall = 900.0f;
// The choice.
constexpr float LowForward = 800.0f; // below this a forward without a partner keeps playing
constexpr float ThrowAwayBelow = 600.0f; // below this a forward throws balls it cannot shoot away
constexpr int Percent = 100; // draws are integers in [0, 100]
constexpr int ShotOutsidePlay = 51; // a draw under this shoots at the rim's centre
constexpr int ShotInPlay = 16; // in a run a draw under this does not shoot
constexpr int ThrowAway = 50; // a draw under this throws away
constexpr float HighRim = 500.0f; // above the forward: the shot scatters
constexpr float Scatter = 100.0f;
constexpr float RimEdgeLeft = -45.0f; // points from the rim's centre
constexpr float RimEdgeRight = 20.0f;
constexpr float MiddleX = 320.0f;
constexpr float OffLeft = -200.0f;
constexpr float OffRight = 840.0f;
constexpr eng::Vec2 PassGuess {15.0f, 30.0f};
// The sink of a stomped rival.
constexpr float SinkRate = 2.0f; // points per timer unit
constexpr float SinkEase = 0.05f; // timer units lost within the frame
constexpr float SinkDecay = 0.1f; // timer units per reference frame
constexpr int CourseStart = 1;
constexpr float ShotAimRise = 20.0f; // points above the target for shots and throws
constexpr float PassAimRise = 140.0f; // above a partner's platform: its head
constexpr float ShotArc = 130.0f;
constexpr float PassArc = 30.0f;

float ballGravity(float gravityFactor)
{
    return gravityFactor * PhysicsGravity / PointsPerMetre;
}

Vec3 toVec3(eng::Vec2 v)
{
    return {v.x, v.y, 0.0f};
}

float distance(eng::Vec2 a, eng::Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct Found {
    const PassCandidate* rim = nullptr;
    int partner = -1;
};

// Newest first; the later of two matches wins, as the search keeps looking until a stop.
Found findCandidates(const PassSituation& s)
{
    Found found;
    for (int i = static_cast<int>(s.candidates.size()) - 1; i >= 0; --i) {
        const PassCandidate& c = s.candidates[static_cast<std::size_t>(i)];
        if (c.kind == PassCandidate::Kind::Rim) {
            if (c.ballTaken) {
                continue;
            }
            if (c.position.y < s.ball.y - RimBelowBall) {
                break;
            }
            if (distance(c.position, s.ball) < RimReach) {
                found.rim = &c;
            }
            continue;
        }
        const float head = c.position.y + PartnerHeadRise;
        if ((head < s.ball.y && !s.passBack) || head < s.ball.y - PartnerBelowBall) {
            break;
        }
        if (c.sameScene && head - s.ball.y < PartnerAboveBall) {
            found.partner = i;
        }
    }
    return found;
}

// A shot at the rim: its centre or one of its edges.
eng::Vec2 rimShot(eng::Vec2 rim, CourtDraws& draws)
{
    if (draws.integer(0, Percent) < ShotOutsidePlay) {
        return rim;
    }
    return {rim.x + (draws.integer(0, Percent) > ThrowAway ? RimEdgeLeft : RimEdgeRight), rim.y};
}

} // namespace

int CourtDraws::integer(int low, int high)
{
    return eng::randomInt(low, high);
}

float CourtDraws::real(float low, float high)
{
    return eng::randomReal(low, high);
}

CourtDraws& CourtDraws::engine()
{
    static CourtDraws draws;
    return draws;
}

bool calculateBallPass(eng::Vec2 from, eng::Vec2 to, float height, float gravityFactor, eng::Vec2& velocity)
{
    const float g = ballGravity(gravityFactor);
    if (!(to.x - from.x > 0.0f)) {
        velocity.x = -velocity.x;
    }
    const float guessAngle = std::atan2(velocity.y, velocity.x);
    float speed = std::hypot(velocity.x, velocity.y);
    AIBallisticComponent::computeRequiredPower(toVec3(from), toVec3(to), g, height, speed);
    Vec3 low;
    Vec3 high;
    if (AIBallisticComponent::solveBallisticArc(toVec3(from), speed, toVec3(to), g, low, high) < 2) {
        return false;
    }
    const float arcAngle = std::atan2(high.y, high.x);
    const bool sameSide = (guessAngle > Pi / 2.0f) == (arcAngle > Pi / 2.0f);
    if (!sameSide || std::fabs(arcAngle - guessAngle) >= MaxLeanChange) {
        return false;
    }
    velocity = {high.x, high.y};
    return true;
}

float headBounceAngle(eng::Vec2 ball, const eng::Vec2* platform, float speed, float gravityFactor)
{
    if (!platform) {
        return Pi / 2.0f;
    }
    const float g = ballGravity(gravityFactor);
    const float dx = platform->x - ball.x;
    const float dy = platform->y + BounceAimRise - ball.y;
    const float square = speed * speed;
    const float discriminant = square * square - g * (g * dx * dx + 2.0f * dy * square);
    return discriminant >= 0.0f ? std::atan2(square + std::sqrt(discriminant), g * dx) : Pi / 2.0f;
}

std::string forwardSpriteFolder(int originSceneId)
{
    char folder[16];
    std::snprintf(folder, sizeof folder, "/%02d/", originSceneId % SpriteVariants + 1);
    return folder;
}

PassDecision decideBallContact(const PassSituation& s, CourtDraws& draws)
{
    PassDecision decision;
    decision.mode = s.mode;
    if (s.forwardY > s.waitHeight) {
        return decision;
    }
    const Found found = findCandidates(s);
    const bool keepsPlaying = s.forwardY < LowForward || !s.inPlay;
    bool hasTarget = found.partner >= 0;
    eng::Vec2 target
        = hasTarget ? s.candidates[static_cast<std::size_t>(found.partner)].platform : eng::Vec2 {};

    const bool choose = decision.mode != PassMode::None || (!hasTarget && keepsPlaying);
    if (decision.mode == PassMode::None && !hasTarget && keepsPlaying) {
        decision.mode = PassMode::Passing;
    }
    if (choose) {
        if (found.rim && (!s.inPlay || draws.integer(0, Percent) >= ShotInPlay)) {
            decision.mode = PassMode::Shooting;
            hasTarget = true;
            const eng::Vec2 rim = found.rim->position;
            if (s.inPlay && rim.y - s.forwardY > HighRim) {
                const float x = draws.real(-Scatter, Scatter);
                target = rim + eng::Vec2 {x, draws.real(-Scatter, 0.0f)};
            } else {
                target = rimShot(rim, draws);
            }
        }
        if (decision.mode != PassMode::Shooting
            && (draws.integer(0, Percent) < ThrowAway || s.forwardY < ThrowAwayBelow)) {
            const float r = draws.real(0.0f, static_cast<float>(Percent));
            decision.mode = PassMode::ThrowingAway;
            hasTarget = true;
            target = {s.ball.x > MiddleX ? OffLeft - r : OffRight + r, s.ball.y + r};
        }
    }
    if (!hasTarget) {
        return decision;
    }
    const bool shot = decision.mode == PassMode::Shooting || decision.mode == PassMode::ThrowingAway;
    eng::Vec2 velocity = PassGuess;
    const eng::Vec2 aim {target.x, target.y + (shot ? ShotAimRise : PassAimRise)};
    const float arc = decision.mode == PassMode::Shooting ? ShotArc : PassArc;
    if (!calculateBallPass(s.ball, aim, arc, s.gravityFactor, velocity)) {
        if (decision.mode == PassMode::None && keepsPlaying) {
            decision.mode = PassMode::Passing;
        }
        return decision;
    }
    decision.headBounce = false;
    decision.velocity = velocity;
    decision.partner = found.partner;
    return decision;
}

StompSink stompSinkStep(float timer, float fpsFactor)
{
    if (timer <= 0.0f) {
        return {0.0f, timer};
    }
    return {SinkRate * (timer * fpsFactor - SinkEase * fpsFactor * fpsFactor), timer - SinkDecay * fpsFactor};
}

int nextCoursePlatform(const std::vector<int>& courseIndices, int next)
{
    int candidate = -1;
    for (int i = static_cast<int>(courseIndices.size()) - 1; i >= 0; --i) {
        const int index = courseIndices[static_cast<std::size_t>(i)];
        if (index == CourseStart || index == next) {
            candidate = i;
        }
        if (index == next) {
            break;
        }
    }
    return candidate;
}

} // namespace kz2
