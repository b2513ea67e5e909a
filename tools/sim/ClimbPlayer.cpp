#include "ClimbPlayer.h"

#include "ShotAim.h"

#include "Core/Vocabulary/EntityKinds.h"

#include <cmath>
#include <utility>

namespace kz2::sim {
namespace {

using Key = eng::ControllerKey;

constexpr float SameStepHeight = 12.0f; // points between two steps at one height
constexpr int GiveUpBounces = 8; // bounces in a row on one step, about 10 s without a way up
constexpr float GiveUpStride = 3.0f * PlatformHalfWidth; // points aside, off the step
constexpr float MaxPlatformStep = 30.0f; // points a frame; more is a jump, not a slide
constexpr float MaxGravity = 3.0f; // points a frame squared; more is a landing, not gravity
constexpr float GravityBlend = 0.9f;
constexpr float MaxContactOffset = 150.0f; // points; higher is no landing on that platform
constexpr float ContactBlend = 0.5f;
constexpr float UsedBoosterReach = 80.0f; // points up or down from a bounce
constexpr float ShotReach = 700.0f; // points from the hero within which monsters are shot
constexpr float ShotTapHeight = 400.0f; // points up the screen, clear of the buttons at its top
constexpr std::int64_t ShotRepeatFrames = 12;
// Bounces in place after which the climber passes a monster beside the step: the way up has
// stayed shut by one that the shots do not clear (the court's ball passes through fliers).
constexpr int PatientBounces = 3;

const WorldView::Thing* platformUnder(const WorldView& world, eng::Vec2 contact)
{
    const WorldView::Thing* under = nullptr;
    for (const WorldView::Thing& platform : world.platforms) {
        const float above = contact.y - platform.position.y;
        if (wrappedDistance(contact.x, platform.position.x, world.worldWidth) < PlatformHalfWidth
            && above > 0.0f && above < MaxContactOffset
            && (under == nullptr || platform.position.y > under->position.y)) {
            under = &platform;
        }
    }
    return under;
}

bool isNear(const WorldView& world, eng::Vec2 stand, eng::Vec2 contact)
{
    return wrappedDistance(stand.x, contact.x, world.worldWidth) < PlatformHalfWidth + EdgeMargin
        && std::fabs(stand.y - contact.y) < UsedBoosterReach;
}

std::optional<float> aimAt(const WorldView& world, eng::Vec2 target)
{
    if (world.lobRise > 0.0f) {
        return touchToLob(world.hero, world.lobRise, target, world.worldWidth);
    }
    return world.throwsBalls ? touchToThrow(world.hero, world.heroVelocity.y, target)
                             : touchToShoot(world.hero, target);
}

} // namespace

ClimbPlayer::ClimbPlayer(std::string keptWorld)
    : _starter(RunStarter::Carousel::Leave, std::move(keptWorld))
{
}

void ClimbPlayer::act(const WorldView& world, SimInput& input)
{
    _starter.act(world, input);
    if (!world.inRun || !world.hasHero) {
        forgetRun();
        return;
    }
    learnGravity(world.heroVelocity.y);
    // The scroll carries every step down the screen; the hero's own move shows how far.
    _scrolled += world.heroVelocity.y - (world.hero.y - _previousHeroY);
    learnFromBounce(world);
    _target = chooseLanding(ledView(world, _sense, movedSinceLastFrame(world)), _sense, _spent, _target,
        _bouncesInPlace >= PatientBounces);
    if (_bouncesInPlace >= GiveUpBounces) {
        // Stuck under steps that no jump reaches: a player steps off beside the step, not round
        // the world and back onto it, and starts again.
        _target = Landing {0, {std::fmod(world.hero.x + GiveUpStride, world.worldWidth), world.hero.y}, 0.0f};
    }
    const float value
        = _target ? steerToward(world.hero.x, world.heroVelocity.x, _target->aim.x, world.worldWidth) : 0.0f;
    if (value != _lastStick) {
        input.stick(Key::JoystickLeftX, value);
        _lastStick = value;
    }
    shoot(world, input);
    _previousHeroY = world.hero.y;
}

// Between runs nothing of the last one holds: its steps, boosters and hoops are gone.
void ClimbPlayer::forgetRun()
{
    _target.reset();
    _spent.clear();
    _thrownAt.clear();
    _lastPlatforms.clear();
    _bouncesInPlace = 0;
    _lastStep = 0;
    _scrolled = 0.0f;
    _wasRising = false;
}

// At each bounce the player sees where the hero touched the platform, one frame before it rose,
// and counts the boosters there as used: each works once, and one already used only looks
// like the others.
void ClimbPlayer::learnFromBounce(const WorldView& world)
{
    const bool rising = world.heroVelocity.y > 0.0f;
    if (rising && !_wasRising) {
        const eng::Vec2 contact {world.hero.x, _previousHeroY};
        const WorldView::Thing* under = platformUnder(world, contact);
        if (under != nullptr) {
            _sense.contactOffset = ContactBlend * _sense.contactOffset
                + (1.0f - ContactBlend) * (contact.y - under->position.y);
        }
        // A bounce on a step that the view cannot place, as on its very edge, does not end a stay.
        if (under != nullptr) {
            _bouncesInPlace = bouncedInPlace(*under) ? _bouncesInPlace + 1 : 0;
            _lastStep = under->id;
            _lastStepHeight = under->position.y + _scrolled;
            if (spentByALanding(under->type)) {
                _spent.insert(under->id);
            }
        }
        for (const WorldView::Thing& booster : world.boosters) {
            if (isNear(world, standOn(world, booster, _sense, BoosterAbovePlatform), contact)) {
                _spent.insert(booster.id);
            }
        }
    }
    // A boost-up platform launches the hero once, from a bounce or on the way up through it, and
    // then lets it fall through: a climber that aimed at a used one bounced below it for the
    // rest of the run.
    if (rising) {
        const eng::Vec2 feet {world.hero.x, world.hero.y};
        if (const WorldView::Thing* under = platformUnder(world, feet);
            under != nullptr && under->type == EntityType::StaticBoostUpPlatform) {
            _spent.insert(under->id);
        }
    }
    _wasRising = rising;
}

// A bounce on the last bounce's step, or on another at its height in the world, gained nothing: a climber
// that hopped between two steps side by side with nothing above within a jump never counted itself stuck,
// and bounced there for minutes.
bool ClimbPlayer::bouncedInPlace(const WorldView::Thing& step) const
{
    return step.id == _lastStep
        || (_lastStep != 0 && std::fabs(step.position.y + _scrolled - _lastStepHeight) < SameStepHeight);
}

// How far each platform moved since the last frame, against the world: on the screen the scroll
// carries everything down, and the hero's own move shows how far.
std::map<std::uint64_t, eng::Vec2> ClimbPlayer::movedSinceLastFrame(const WorldView& world)
{
    const float scroll = world.heroVelocity.y - (world.hero.y - _previousHeroY);
    std::map<std::uint64_t, eng::Vec2> moved;
    for (const WorldView::Thing& platform : world.platforms) {
        if (const auto last = _lastPlatforms.find(platform.id); last != _lastPlatforms.end()) {
            eng::Vec2 step = platform.position - last->second + eng::Vec2 {0.0f, scroll};
            if (std::fabs(step.x) > world.worldWidth * 0.5f) {
                step.x -= std::copysign(world.worldWidth, step.x); // across a side
            }
            if (std::hypot(step.x, step.y) < MaxPlatformStep && std::hypot(step.x, step.y) > 0.0f) {
                moved.emplace(platform.id, step);
            }
        }
    }
    _lastPlatforms.clear();
    for (const WorldView::Thing& platform : world.platforms) {
        _lastPlatforms.emplace(platform.id, platform.position);
    }
    return moved;
}

// The hero's rise shrinks by the gravity each frame; the player reads it off the screen.
void ClimbPlayer::learnGravity(float vy)
{
    const float drop = _lastVy - vy;
    if (drop > 0.0f && drop < MaxGravity) {
        _sense.gravity = GravityBlend * _sense.gravity + (1.0f - GravityBlend) * drop;
    }
    _lastVy = vy;
}

// The nearest monster, or placed object, that a shot can reach, aimed at through the touch's
// angle.
void ClimbPlayer::shoot(const WorldView& world, SimInput& input)
{
    if (world.frame - _lastShot < ShotRepeatFrames) {
        return;
    }
    std::optional<float> touch;
    float nearest = ShotReach;
    for (const auto* targets : {&world.monsters, &world.placed}) {
        for (const WorldView::Thing& target : *targets) {
            const float distance
                = std::hypot(target.position.x - world.hero.x, target.position.y - world.hero.y);
            if (distance >= nearest) {
                continue;
            }
            const std::optional<float> x = aimAt(world, target.position);
            if (x && (!world.throwsBalls || throwIsClear(world, *x, target.position))) {
                touch = x;
                nearest = distance;
            }
        }
    }
    if (!touch) {
        if (const std::optional<HoopThrow> basket = throwAtHoop(world, _thrownAt)) {
            touch = basket->touchX;
            _thrownAt.insert(basket->hoop);
        }
    }
    if (touch) {
        input.tap({*touch, ShotTapHeight});
        _lastShot = world.frame;
    }
}

} // namespace kz2::sim
