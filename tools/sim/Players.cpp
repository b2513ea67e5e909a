#include "Players.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kz2::sim {
namespace {

using Key = eng::ControllerKey;

constexpr std::int64_t RepeatAskFrames = 120; // frames between two asks for a run
constexpr float FullSteerDistance = 60.0f; // points off the target at which the stick is full over
constexpr float SteerDeadZone = 3.0f; // points off the target that need no steering
constexpr float SteerLeadFrames = 6.0f; // how far ahead the steering looks
// A touch steers the shot by its x alone: the middle of the screen shoots straight up and each
// point off it turns the shot a little further, up to the screen's sides.
constexpr float ShotCentre = 320.0f; // points
constexpr float ShotDegreesPerPoint = 1.9f * 0.125f * 0.5f;
constexpr float MaxShotDegrees = 36.0f; // a little inside the widest shot
constexpr float DegreesPerRadian = 57.2957795f;
constexpr float QuarterTurn = 1.57079633f; // straight up

constexpr std::int32_t Gameplay = static_cast<std::int32_t>(GameSceneMode::Gameplay);

constexpr float TopSpeed = 18.0f; // points a frame the hero makes sideways at full stick, with margin
constexpr float SteerLagFrames = 5.0f; // frames that the hero takes to answer the stick
constexpr float LandingTolerance = 30.0f; // points off the aim at which the feet still land
constexpr float LandingMargin = 5.0f; // points under the apex that a landing must lie
constexpr float PlatformHalfWidth = 60.0f; // points
constexpr float EdgeMargin = 30.0f; // points inside the world's sides that the hero lands at
constexpr float BoosterAbovePlatform = 27.0f; // points from its platform's middle up to a booster's
constexpr float MonsterClearance = 110.0f; // points around a monster that the hero keeps clear of
constexpr float PathStepFrames = 3.0f;
constexpr float LeadFrames = 90.0f; // a slide is foreseen this far at most: it may turn
constexpr float SwitchMargin = 60.0f; // points of worth that a new landing must add to win
constexpr float SpringWorth = 600.0f; // points
constexpr float TrampolineWorth = 900.0f; // points
constexpr float FlightWorth = 1500.0f; // points
// A teleporter pad shoots the hero far up, out of reach of anything on the screen, and sets it down
// on a step there.
constexpr float TeleportWorth = 1500.0f; // points
// The court's throw: at least this fast, faster by what the hero climbs, from beside the hero along
// its way, under the ball's own gravity in the points the positions are in.
constexpr float PointsPerMetre = 32.0f;
constexpr float FramesPerSecond = 60.0f;
constexpr float LeastThrow = 50.0f; // metres per second
constexpr float RisingBoost = 20.0f;
constexpr float FallingBase = 25.0f;
constexpr float ThrowGravity = 2.5f; // the ball's fall per (point-scaled time) squared
constexpr float ThrowSpawnAcross = 90.0f; // points from the hero along the throw
constexpr float ThrowSpawnUp = 70.0f;
constexpr float ThrowSideReach = 40.0f; // how much a touch beside the hero adds to the throw
constexpr int ThrowAimPasses = 6;
// The ball bounces off platforms: their solid box about their middle, and the ball's round.
constexpr float PlatformBodyHalfWidth = 58.0f; // points
constexpr float PlatformBodyHalfHeight = 15.0f;
constexpr float PlatformBodyRaise = -3.0f; // points from a platform's middle up to its box's
constexpr float BallRadius = 16.0f;
constexpr float BallStep = 8.0f; // points along the arc between two looks, under the ball's radius
constexpr int MaxBallSteps = 200;
constexpr float TargetReach = 40.0f; // points from a target's middle at which the ball meets it
// A rim is worth a throw from this far below it: nearer, the ball is still rising as it passes; further,
// the throw falls short.
constexpr float HoopThrowLow = 120.0f; // points
constexpr float HoopThrowHigh = 520.0f;
// A lobbed shot: it leaves this far above the hero, moves four points a frame per unit of its speed,
// loses the throw gravity of speed each frame, and the touch's distance from the middle of the screen
// sets its sideways speed.
constexpr float LobSpawnUp = 20.0f; // points
constexpr float LobPointsPerUnit = 4.0f;
constexpr float LobGravity = 0.34f; // speed units a frame
constexpr float LobTouchPerUnit = 64.0f; // points of touch off the middle per unit of sideways speed
constexpr float LobSlowestFall = -6.0f; // speed units
constexpr int LobMostFrames = 120; // a target that the throw reaches later has moved on

float wrappedDistance(float a, float b, float width)
{
    const float dx = std::fabs(a - b);
    return width > 0.0f ? std::min(dx, width - dx) : dx;
}

bool landable(std::int32_t type)
{
    return type != EntityType::BrokenPlatform && type != EntityType::StaticSpikesPlatform
        && type != EntityType::StaticJawsTrapPlatform && type != EntityType::InvisiblePlatform;
}

// Points of height that landing on a booster adds, about what it carries the hero past a bounce.
float boost(std::int32_t type)
{
    switch (type) {
    case EntityType::Spring:
        return SpringWorth;
    case EntityType::Trampoline:
        return TrampolineWorth;
    case EntityType::JetpackBonus:
    case EntityType::PropellerHatBonus:
        return FlightWorth;
    default:
        return 0.0f;
    }
}

// Points of height that landing on a platform adds beyond the bounce itself.
float lift(std::int32_t type)
{
    return type == EntityType::TeleporterPlatform ? TeleportWorth : 0.0f;
}

// The desert's sand takes one bounce and crumbles away, with a lamp or a mini scorpion on it too.
bool crumblesUnderALanding(std::int32_t type)
{
    return type == EntityType::SandyDisappearingPlatform;
}

// Platforms that take one landing and are no landing after it: a pad fires once and a platform that
// gives way lets the hero through while it still shows. A climber that aimed at one again fell
// through it.
bool spentByALanding(std::int32_t type)
{
    return type == EntityType::TeleporterPlatform || type == EntityType::DisappearingPlatform
        || crumblesUnderALanding(type);
}

// Where the hero is when its feet touch a platform, or a booster standing `raised` points up from
// its platform's middle. Platforms reach past the sides of the world, where the hero cannot follow:
// it lands on their part on the screen.
eng::Vec2 standOn(const WorldView& world, const WorldView::Thing& thing, const JumpSense& sense, float raised)
{
    return {std::clamp(thing.position.x, EdgeMargin, world.worldWidth - EdgeMargin),
        thing.position.y + sense.contactOffset - raised};
}

// Frames until a hero `height` above a place, rising `vy`, comes down onto it; -1 when it never
// gets that high.
float framesToLand(float height, float vy, float gravity)
{
    // height + vy t - g t^2 / 2 = 0, the later root.
    const float discriminant = vy * vy + 2.0f * gravity * height;
    return discriminant < 0.0f || gravity <= 0.0f ? -1.0f : (vy + std::sqrt(discriminant)) / gravity;
}

// Frames until the jump under way comes down on `aim`, when it can.
std::optional<float> reach(const WorldView& world, const JumpSense& sense, eng::Vec2 aim)
{
    const float vy = world.heroVelocity.y;
    const float apex = world.hero.y + riseLeft(vy, sense.gravity);
    // Above the apex, or passed on the way down. Coming down, a landing a few points under the feet
    // is still ahead: a climber that let it go there steered off a step that it was about to land
    // on, fell to the one below and came back to the same apex for the rest of the run.
    if (vy > 0.0f ? aim.y > apex - LandingMargin : aim.y > world.hero.y) {
        return std::nullopt;
    }
    const float frames = framesToLand(world.hero.y - aim.y, vy, sense.gravity);
    const float dx = wrappedDistance(world.hero.x, aim.x, world.worldWidth);
    if (frames < 0.0f || dx > std::max(frames - SteerLagFrames, 0.0f) * TopSpeed + LandingTolerance) {
        return std::nullopt;
    }
    return frames;
}

// The way to the landing keeps away from every monster: the hero's body meets them on its way.
bool pathIsClear(const WorldView& world, const JumpSense& sense, eng::Vec2 aim, float frames)
{
    const float vy = world.heroVelocity.y;
    float dx = aim.x - world.hero.x;
    if (std::fabs(dx) > world.worldWidth * 0.5f) {
        dx -= std::copysign(world.worldWidth, dx);
    }
    for (float t = 0.0f; t <= frames; t += PathStepFrames) {
        const float share = frames > 0.0f ? t / frames : 1.0f;
        const eng::Vec2 at {world.hero.x + dx * share, world.hero.y + vy * t - 0.5f * sense.gravity * t * t};
        for (const WorldView::Thing& monster : world.monsters) {
            if (wrappedDistance(at.x, monster.position.x, world.worldWidth) < MonsterClearance
                && std::fabs(at.y - monster.position.y) < MonsterClearance) {
                return false;
            }
        }
    }
    return true;
}

std::vector<Landing> landingsIn(
    const WorldView& world, const JumpSense& sense, const std::set<std::uint64_t>& spent)
{
    std::vector<Landing> landings;
    for (const WorldView::Thing& platform : world.platforms) {
        if (landable(platform.type) && !spent.contains(platform.id)) {
            const eng::Vec2 aim = standOn(world, platform, sense, 0.0f);
            landings.push_back({platform.id, aim, aim.y + lift(platform.type)});
        }
    }
    for (const WorldView::Thing& booster : world.boosters) {
        if (boost(booster.type) > 0.0f && !spent.contains(booster.id)) {
            const eng::Vec2 aim = standOn(world, booster, sense, BoosterAbovePlatform);
            landings.push_back({booster.id, aim, aim.y + boost(booster.type)});
        }
    }
    return landings;
}

// Asks for a run from any shown menu, a while after it appeared, and again until one starts. A
// player who leaves the character carousel on a locked character can be made to step it back
// toward the first one, which is always open, between two asks. A player who keeps to a world
// steps the carousel back in place of an ask while it shows a later world: an unlock turns it to
// the world that the new level opened, which lies after the ones already open.
class RunStarter {
public:
    enum class Carousel { Leave, StepBack };

    explicit RunStarter(Carousel carousel = Carousel::Leave, std::string keptWorld = {})
        : _carousel(carousel)
        , _keptWorld(std::move(keptWorld))
    {
    }

    // True in the frame in which it steps the carousel back.
    bool act(const WorldView& world, SimInput& input)
    {
        if (world.cardButton) {
            answerCard(world, *world.cardButton, input);
            return false;
        }
        _cardSince.reset();
        if (!world.interactive || world.sceneMode == Gameplay) {
            _menuSince.reset();
            return false;
        }
        if (!_menuSince) {
            _menuSince = world.frame;
        }
        const std::int64_t shown = world.frame - *_menuSince;
        if (shown < MenuLookFrames) {
            return false;
        }
        const std::int64_t sinceAsk = (shown - MenuLookFrames) % RepeatAskFrames;
        if (sinceAsk == 0) {
            input.press(showsAnotherWorld(world) ? Key::DpadLeft : Key::ButtonStart);
            return showsAnotherWorld(world);
        }
        if (_carousel == Carousel::StepBack && sinceAsk == RepeatAskFrames / 2) {
            input.press(Key::DpadLeft);
            return true;
        }
        return false;
    }

private:
    bool showsAnotherWorld(const WorldView& world) const
    {
        return !_keptWorld.empty() && !world.shownWorld.empty() && world.shownWorld != _keptWorld;
    }

    // A card waits for its answer: a look at it first, as it slides in, then a tap on its button,
    // and another while it stays.
    void answerCard(const WorldView& world, eng::Vec2 button, SimInput& input)
    {
        _menuSince.reset();
        if (!_cardSince) {
            _cardSince = world.frame;
        }
        const std::int64_t shown = world.frame - *_cardSince;
        if (shown >= CardLookFrames && (shown - CardLookFrames) % CardRetapFrames == 0) {
            input.tap(button);
        }
    }

    static constexpr std::int64_t CardLookFrames = 60;
    static constexpr std::int64_t CardRetapFrames = 45;

    Carousel _carousel;
    std::string _keptWorld; // empty: whichever world the carousel shows
    std::optional<std::int64_t> _menuSince;
    std::optional<std::int64_t> _cardSince;
};

class IdlePlayer : public Player {
public:
    explicit IdlePlayer(std::string keptWorld)
        : _starter(RunStarter::Carousel::Leave, std::move(keptWorld))
    {
    }

    void act(const WorldView& world, SimInput& input) override { _starter.act(world, input); }

private:
    RunStarter _starter;
};

// Watches each bounce to learn the jump, steers for the landing that `chooseLanding` picks and
// shoots the monsters above and whatever the caller placed.
class ClimbPlayer : public Player {
public:
    explicit ClimbPlayer(std::string keptWorld)
        : _starter(RunStarter::Carousel::Leave, std::move(keptWorld))
    {
    }

    void act(const WorldView& world, SimInput& input) override
    {
        _starter.act(world, input);
        if (!world.inRun || !world.hasHero) {
            _target.reset();
            _spent.clear();
            _thrownAt.clear();
            _lastPlatforms.clear();
            _bouncesInPlace = 0;
            _lastStep = 0;
            _scrolled = 0.0f;
            _wasRising = false;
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
            _target
                = Landing {0, {std::fmod(world.hero.x + GiveUpStride, world.worldWidth), world.hero.y}, 0.0f};
        }
        const float value = _target
            ? steerToward(world.hero.x, world.heroVelocity.x, _target->aim.x, world.worldWidth)
            : 0.0f;
        if (value != _lastStick) {
            input.stick(Key::JoystickLeftX, value);
            _lastStick = value;
        }
        shoot(world, input);
        _previousHeroY = world.hero.y;
    }

private:
    // At each bounce the player sees where the hero touched the platform, one frame before it rose,
    // and counts the boosters there as used: each works once, and one already used only looks
    // like the others.
    void learnFromBounce(const WorldView& world)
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
    bool bouncedInPlace(const WorldView::Thing& step) const
    {
        return step.id == _lastStep
            || (_lastStep != 0 && std::fabs(step.position.y + _scrolled - _lastStepHeight) < SameStepHeight);
    }

    static const WorldView::Thing* platformUnder(const WorldView& world, eng::Vec2 contact)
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

    static bool isNear(const WorldView& world, eng::Vec2 stand, eng::Vec2 contact)
    {
        return wrappedDistance(stand.x, contact.x, world.worldWidth) < PlatformHalfWidth + EdgeMargin
            && std::fabs(stand.y - contact.y) < UsedBoosterReach;
    }

    // How far each platform moved since the last frame, against the world: on the screen the scroll
    // carries everything down, and the hero's own move shows how far.
    std::map<std::uint64_t, eng::Vec2> movedSinceLastFrame(const WorldView& world)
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
    void learnGravity(float vy)
    {
        const float drop = _lastVy - vy;
        if (drop > 0.0f && drop < MaxGravity) {
            _sense.gravity = GravityBlend * _sense.gravity + (1.0f - GravityBlend) * drop;
        }
        _lastVy = vy;
    }

    // The nearest monster, or placed object, that a shot can reach, aimed at through the touch's
    // angle.
    void shoot(const WorldView& world, SimInput& input)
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

    static std::optional<float> aimAt(const WorldView& world, eng::Vec2 target)
    {
        if (world.lobRise > 0.0f) {
            return touchToLob(world.hero, world.lobRise, target, world.worldWidth);
        }
        return world.throwsBalls ? touchToThrow(world.hero, world.heroVelocity.y, target)
                                 : touchToShoot(world.hero, target);
    }

    static constexpr float SameStepHeight = 12.0f; // points between two steps at one height
    static constexpr int GiveUpBounces = 8; // bounces in a row on one step, about 10 s without a way up
    static constexpr float GiveUpStride = 3.0f * PlatformHalfWidth; // points aside, off the step
    static constexpr float MaxPlatformStep = 30.0f; // points a frame; more is a jump, not a slide
    static constexpr float MaxGravity = 3.0f; // points a frame squared; more is a landing, not gravity
    static constexpr float GravityBlend = 0.9f;
    static constexpr float MaxContactOffset = 150.0f; // points; higher is no landing on that platform
    static constexpr float ContactBlend = 0.5f;
    static constexpr float UsedBoosterReach = 80.0f; // points up or down from a bounce
    static constexpr float ShotReach = 700.0f; // points from the hero within which monsters are shot
    static constexpr float ShotTapHeight = 400.0f; // points up the screen, clear of the buttons at its top
    static constexpr std::int64_t ShotRepeatFrames = 12;
    // Bounces in place after which the climber passes a monster beside the step: the way up has
    // stayed shut by one that the shots do not clear (the court's ball passes through fliers).
    static constexpr int PatientBounces = 3;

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

// Random hands everywhere: taps, buttons, sticks, pauses and trips to the background.
class MonkeyPlayer : public Player {
public:
    explicit MonkeyPlayer(std::uint32_t seed)
        : _random(seed)
        , _starter(RunStarter::Carousel::StepBack)
    {
    }

    void act(const WorldView& world, SimInput& input) override
    {
        // A touch catches the gliding carousel and lets it settle back where it was, so the hands stay
        // off while a step back glides; otherwise its taps can hold it on a locked entry for minutes.
        if (_starter.act(world, input)) {
            _handsOffFrames = StepBackGlideFrames;
            _backgroundFrames = 0;
            return;
        }
        if (_handsOffFrames > 0) {
            --_handsOffFrames;
            return;
        }
        if (_backgroundFrames > 0) {
            --_backgroundFrames;
            return;
        }
        std::uniform_int_distribution<int> roll(0, ChoiceCount - 1);
        switch (roll(_random)) {
        case 0:
            input.tap({coordinate(world.worldWidth), coordinate(960.0f)});
            break;
        case 1:
            input.press(pick({Key::ButtonA, Key::ButtonB, Key::ButtonX, Key::ButtonStart, Key::ButtonPause,
                Key::DpadLeft, Key::DpadRight, Key::DpadUp, Key::DpadDown, Key::ButtonLeftShoulder}));
            break;
        case 2:
            input.stick(
                pick({Key::JoystickLeftX, Key::JoystickLeftY, Key::JoystickRightX, Key::JoystickRightY}),
                std::uniform_real_distribution<float>(-1.0f, 1.0f)(_random));
            break;
        case 3:
            _backgroundFrames = std::uniform_int_distribution<int>(1, MaxBackgroundFrames)(_random);
            break;
        default:
            break;
        }
    }

    bool wantsBackground() const override { return _backgroundFrames > 0; }

private:
    static constexpr int ChoiceCount = 40; // most frames pass with nothing done
    static constexpr int MaxBackgroundFrames = 30;
    // One entry of 140 points at the controller's 280 points a second takes 30 frames, with a margin.
    static constexpr int StepBackGlideFrames = 45;

    float coordinate(float extent) { return std::uniform_real_distribution<float>(0.0f, extent)(_random); }
    Key pick(std::initializer_list<Key> keys)
    {
        std::uniform_int_distribution<std::size_t> index(0, keys.size() - 1);
        return *(keys.begin() + static_cast<std::ptrdiff_t>(index(_random)));
    }

    std::mt19937 _random;
    RunStarter _starter;
    int _backgroundFrames = 0;
    int _handsOffFrames = 0;
};

} // namespace

std::optional<Landing> chooseLanding(const WorldView& world, const JumpSense& sense,
    const std::set<std::uint64_t>& spent, const std::optional<Landing>& current, bool bold)
{
    std::optional<Landing> best;
    std::optional<Landing> kept;
    bool bestSafe = false;
    for (const Landing& landing : landingsIn(world, sense, spent)) {
        const std::optional<float> frames = reach(world, sense, landing.aim);
        if (!frames) {
            continue;
        }
        const bool safe = bold || pathIsClear(world, sense, landing.aim, *frames);
        if (current && landing.thing == current->thing && safe) {
            kept = landing;
        }
        if (!best || (safe && !bestSafe) || (safe == bestSafe && landing.worth > best->worth)) {
            best = landing;
            bestSafe = safe;
        }
    }
    // The aim of this bounce stays unless something clearly better came into reach.
    if (kept && (!best || best->worth < kept->worth + SwitchMargin)) {
        return kept;
    }
    return best ? best : current;
}

WorldView ledView(
    const WorldView& world, const JumpSense& sense, const std::map<std::uint64_t, eng::Vec2>& moved)
{
    WorldView led = world;
    for (WorldView::Thing& platform : led.platforms) {
        const auto step = moved.find(platform.id);
        if (step == moved.end()) {
            continue;
        }
        // Against the step, the hero rises by its own speed less the step's: a step that rises
        // toward the hero is met sooner.
        const float frames = framesToLand(world.hero.y - (platform.position.y + sense.contactOffset),
            world.heroVelocity.y - step->second.y, sense.gravity);
        if (frames < 0.0f) {
            continue;
        }
        eng::Vec2 at = platform.position + step->second * std::min(frames, LeadFrames);
        if (world.worldWidth > 0.0f) {
            at.x = std::clamp(at.x, 0.0f, world.worldWidth); // a sliding step turns at the sides
        }
        platform.position = at;
    }
    return led;
}

float steerToward(float heroX, float velocityX, float targetX, float worldWidth)
{
    float dx = targetX - (heroX + velocityX * SteerLeadFrames);
    // Across a side is shorter when the target lies more than half the world away.
    if (worldWidth > 0.0f && std::fabs(dx) > worldWidth * 0.5f) {
        dx -= std::copysign(worldWidth, dx);
    }
    if (std::fabs(dx) < SteerDeadZone) {
        return 0.0f;
    }
    return std::clamp(dx / FullSteerDistance, -1.0f, 1.0f);
}

std::optional<float> touchToShoot(eng::Vec2 hero, eng::Vec2 target)
{
    const eng::Vec2 way = target - hero;
    if (way.y <= 0.0f) {
        return std::nullopt;
    }
    const float degrees = std::atan2(way.x, way.y) * DegreesPerRadian;
    if (std::fabs(degrees) > MaxShotDegrees) {
        return std::nullopt;
    }
    return ShotCentre + degrees / ShotDegreesPerPoint;
}

std::optional<float> touchToThrow(eng::Vec2 hero, float heroVelocityY, eng::Vec2 target)
{
    // The ball leaves from a point that depends on the lean, a little faster the further the touch is
    // from the hero: each pass aims again from where the last one would throw.
    float lean = 0.0f; // radians from straight up, positive to the right
    for (int pass = 0; pass < ThrowAimPasses; ++pass) {
        const BallArc arc
            = ballArc(hero, heroVelocityY, ShotCentre + lean * DegreesPerRadian / ShotDegreesPerPoint);
        const float dx = target.x - arc.spawn.x;
        const float dy = target.y - arc.spawn.y;
        const float square = arc.velocity.x * arc.velocity.x + arc.velocity.y * arc.velocity.y;
        const float root = square * square - ThrowGravity * (ThrowGravity * dx * dx + 2.0f * dy * square);
        if (root < 0.0f) {
            return std::nullopt;
        }
        // The lower of the two arcs, as an elevation over the horizontal toward the target.
        const float elevation = std::atan2(square - std::sqrt(root), ThrowGravity * std::fabs(dx));
        lean = std::copysign(QuarterTurn - elevation, dx);
    }
    const float degrees = lean * DegreesPerRadian;
    if (std::fabs(degrees) > MaxShotDegrees) {
        return std::nullopt;
    }
    return ShotCentre + degrees / ShotDegreesPerPoint;
}

std::optional<float> touchToLob(eng::Vec2 hero, float rise, eng::Vec2 target, float worldWidth)
{
    // The throw steps as the game steps it: by its speed, then the gravity off the speed, down to the
    // slowest fall. The first frame at which it crosses the target's height is the aim: on the way
    // up for a target above where it leaves, on the way down for one below.
    const float height = target.y - hero.y - LobSpawnUp;
    float y = 0.0f;
    float vy = rise;
    std::optional<float> frames;
    for (int frame = 0; frame < LobMostFrames && rise > 0.0f && !frames; ++frame) {
        const float next = y + LobPointsPerUnit * vy;
        vy = std::max(vy - LobGravity, LobSlowestFall);
        if ((y - height) * (next - height) <= 0.0f && next != y) {
            frames = static_cast<float>(frame) + (height - y) / (next - y);
        }
        y = next;
    }
    if (!frames || *frames <= 0.0f) {
        return std::nullopt;
    }
    const float across = (target.x - hero.x) / (LobPointsPerUnit * *frames);
    const float touchX = worldWidth * 0.5f + across * LobTouchPerUnit;
    if (touchX < 0.0f || touchX > worldWidth) {
        return std::nullopt;
    }
    return touchX;
}

BallArc ballArc(eng::Vec2 hero, float heroVelocityY, float touchX)
{
    const float climb = heroVelocityY * FramesPerSecond / PointsPerMetre;
    const float base = std::max(climb > 0.0f ? climb + RisingBoost : FallingBase - climb, LeastThrow);
    const float side = (touchX - hero.x) / PointsPerMetre * ThrowSideReach / base;
    const float speed = std::hypot(side, base);
    const float lean = (touchX - ShotCentre) * ShotDegreesPerPoint / DegreesPerRadian;
    return {{hero.x + ThrowSpawnAcross * std::sin(lean), hero.y + ThrowSpawnUp * std::cos(lean)},
        {speed * std::sin(lean), speed * std::cos(lean)}};
}

bool throwIsClear(const WorldView& world, float touchX, eng::Vec2 target)
{
    const BallArc arc = ballArc(world.hero, world.heroVelocity.y, touchX);
    const float step = BallStep / std::max(std::hypot(arc.velocity.x, arc.velocity.y), 1.0f);
    for (int i = 0; i < MaxBallSteps; ++i) {
        const float t = static_cast<float>(i) * step;
        const eng::Vec2 at {
            arc.spawn.x + arc.velocity.x * t, arc.spawn.y + arc.velocity.y * t - 0.5f * ThrowGravity * t * t};
        if (std::hypot(at.x - target.x, at.y - target.y) < TargetReach) {
            return true;
        }
        for (const WorldView::Thing& platform : world.platforms) {
            if (std::fabs(at.x - platform.position.x) < PlatformBodyHalfWidth + BallRadius
                && std::fabs(at.y - platform.position.y - PlatformBodyRaise)
                    < PlatformBodyHalfHeight + BallRadius) {
                return false;
            }
        }
    }
    return true;
}

std::optional<HoopThrow> throwAtHoop(const WorldView& world, const std::set<std::uint64_t>& thrownAt)
{
    std::optional<HoopThrow> best;
    float nearest = HoopThrowHigh;
    for (const WorldView::Thing& hoop : world.hoops) {
        const float above = hoop.position.y - world.hero.y;
        if (above < HoopThrowLow || above >= nearest || thrownAt.contains(hoop.id)) {
            continue;
        }
        if (const std::optional<float> touch = touchToShoot(world.hero, hoop.position)) {
            best = HoopThrow {hoop.id, *touch};
            nearest = above;
        }
    }
    return best;
}

float riseLeft(float vy, float gravity)
{
    // Each frame takes the gravity off the speed before the hero moves by it, so the rise falls
    // short of the smooth curve's by half a frame's speed. Aiming at the smooth apex, the climber
    // chose platforms just out of reach, found it out at the top and fell back, for ever.
    return vy > 0.0f && gravity > 0.0f ? std::max(vy * vy / (2.0f * gravity) - 0.5f * vy, 0.0f) : 0.0f;
}

std::unique_ptr<Player> makePlayer(PlayerKind kind, std::uint32_t seed, const std::string& keptWorld)
{
    switch (kind) {
    case PlayerKind::Climb:
        return std::make_unique<ClimbPlayer>(keptWorld);
    case PlayerKind::Monkey:
        return std::make_unique<MonkeyPlayer>(seed);
    case PlayerKind::Idle:
        break;
    }
    return std::make_unique<IdlePlayer>(keptWorld);
}

} // namespace kz2::sim
