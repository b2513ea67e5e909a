#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/GenerationNodes.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace kz2 {
namespace {

constexpr float HalfScale = 0.5f;
constexpr int FirstColumn = 28; // half-scale units from the left
constexpr int LastColumn = 291; // half-scale units from the left
constexpr int ColumnSpan = 263; // half-scale units of the column draw
constexpr float ColumnStart = 28.5f; // half-scale, added to the column draw before truncation
constexpr int Percent = 100;

constexpr float MovingFromHeight = 2500.0f; // half-scale
constexpr float MovingChanceDivisor = 400.0f; // half-scale height per percent of chance
constexpr float MovingBaseSpeed = 0.5f; // half-scale points per frame
constexpr float MovingSpeedStep = 0.05f; // half-scale points per frame
constexpr int MovingSpeedSteps = 10;
constexpr float MovingSpeedDivisor = 30000.0f; // half-scale height per unit of speed
constexpr float MaxMovingSpeed = 2.5f; // half-scale points per frame
constexpr float SpeedScale = 2.0f; // moving platforms take full-scale speeds

constexpr int BrokenRollTop = 5; // one draw in six is a broken platform
constexpr float GapRollDivisor = 150.0f; // half-scale height per unit of random gap
constexpr int BaseGap = 25; // half-scale
constexpr float MaxGapShare = 0.52f; // of the jump height
constexpr float SafeGapShare = 0.17f; // of the jump height
constexpr float BrokenGapShare = 0.29f; // of the jump height
constexpr int ClassicMaxRoll = 65; // half-scale
constexpr int ClassicBrokenGap = 50; // half-scale
constexpr int ClassicSafeGap = 30; // half-scale

constexpr float BoosterSpacing = 10000.0f; // half-scale, and up to as much again at random
constexpr float JetpackClearance = 2000.0f; // half-scale above the next propeller hat
constexpr float PropellerClearance = 3800.0f; // half-scale above the next jetpack
constexpr int MaxJetpacksStarted = 2;
constexpr int TrampolineRollAbove = 80; // percent
constexpr float TrampolineClearance = 800.0f; // half-scale from either booster's countdown
constexpr float TrampolineMinSpacing = 1000.0f, TrampolineMaxSpacing = 2000.0f; // half-scale
constexpr int SpringRollAbove = 90; // percent
constexpr float SpringsFromScroll = 600.0f; // points
constexpr float SpareDrawFromScroll = 2000.0f; // half-scale

int uniformInt(int low, int high)
{
    return std::uniform_int_distribution<int>(low, std::max(low, high))(Globals::Randomizer);
}

float uniformFraction()
{
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Globals::Randomizer);
}

float halfOfCeil(float jump, float share)
{
    return std::ceil(jump * share) * HalfScale;
}

} // namespace

int classicModeGap(float jumpHeight, int roll, bool objectsSafe, bool topIsBroken)
{
    const int drawn = BaseGap + roll;
    const float most = halfOfCeil(jumpHeight, MaxGapShare);
    const int gap = most < static_cast<float>(drawn) ? static_cast<int>(most) : drawn;
    if (objectsSafe) {
        return std::max(gap / 2, static_cast<int>(halfOfCeil(jumpHeight, SafeGapShare)));
    }
    if (topIsBroken && halfOfCeil(jumpHeight, BrokenGapShare) < static_cast<float>(gap)) {
        return static_cast<int>(halfOfCeil(jumpHeight, BrokenGapShare));
    }
    return gap;
}

int classicGap(int roll, bool objectsSafe, bool topIsBroken)
{
    const int drawn = std::min(roll, ClassicMaxRoll);
    if (objectsSafe) {
        return std::max((drawn + BaseGap) / 2, ClassicSafeGap);
    }
    return topIsBroken && drawn > BaseGap ? ClassicBrokenGap : drawn + BaseGap;
}

int ClassicWorldGenerator::getAdditionalDistanceForPlatformWithBonus(std::int32_t bonusType, int gap)
{
    return bonusType == 0 ? 0 : extraForBonus(bonusType, gap, uniformInt(0, bonusRollRange(generatedHeight)));
}

void ClassicWorldGenerator::setStartScreenOffset(float offset)
{
    generatedHeight = offset;
    scrolledHeight = offset;
    Globals::MainScreenUpOffset = offset;
    Globals::StartScreenOffset = offset;
}

EntityId ClassicWorldGenerator::generateClassicModRandom(Scene& scene)
{
    return generateClassicPlatform(scene, ClassicRoutine::Mode);
}

EntityId ClassicWorldGenerator::generateRandomClassic(Scene& scene)
{
    return generateClassicPlatform(scene, ClassicRoutine::Plain);
}

EntityId ClassicWorldGenerator::generateClassicPlatform(Scene& scene, ClassicRoutine routine)
{
    const EntityId top = getTopPlatform(scene);
    if (!top.isSet()) {
        const EntityId first = createObject("static");
        placeNode(first, {2.0f * static_cast<float>(uniformInt(FirstColumn, LastColumn)), 0.0f});
        return first;
    }
    const float height = generatedHeight;
    float speed = 0.0f;
    if (height > MovingFromHeight && uniformInt(0, Percent) < height / MovingChanceDivisor) {
        const int step = uniformInt(0, MovingSpeedSteps);
        speed = std::min(
            MovingBaseSpeed + MovingSpeedStep * static_cast<float>(step) + height / MovingSpeedDivisor,
            MaxMovingSpeed);
    }
    if (Entity::readBool(Globals::_properties, Key::MovingPlatformsDisabled)) {
        speed = 0.0f;
    }
    const int brokenRoll = uniformInt(0, BrokenRollTop);
    const int column = uniformInt(0, ColumnSpan);

    const bool objectsSafe = isObjectsSafeArea();
    const bool topIsBroken = Entity::getIntegerProperty(top, Key::Type) == EntityType::BrokenPlatform;
    const int roll = uniformInt(0, static_cast<int>((height + GapRollDivisor) / GapRollDivisor));
    const int gap = routine == ClassicRoutine::Mode
        ? classicModeGap(globalFloat(Key::MaxJumpDistance), roll, objectsSafe, topIsBroken)
        : classicGap(roll, objectsSafe, topIsBroken);
    const int extra = getAdditionalDistanceForPlatformWithBonus(
        Entity::getIntegerProperty(top, Key::HasBonusObject), gap);
    const float rise = Entity::getFloatProperty(top, Key::OffsetHeight) + static_cast<float>(gap + extra);
    generatedHeight += rise;
    Globals::_properties[Key::AccumulatedDistance].setFloat(generatedHeight);

    const bool broken = brokenRoll == 0 && !topIsBroken && !objectsSafe;
    const EntityId platform = createObject(broken ? "broken" : speed > 0.0f ? "moving" : "static");
    if (!platform.isSet()) {
        return platform;
    }
    MsgWithFloat moving(Msg_Set_Moving_Speed, speed * SpeedScale);
    sendMessage(platform, moving);
    // The classic mode tries its boosters on every whole platform, the plain routine only where the
    // broken roll missed and nothing is kept safe.
    const bool bonusAllowed = routine == ClassicRoutine::Mode ? !broken : brokenRoll != 0 && !objectsSafe;
    const bool bonus = bonusAllowed && applyClassicBonus(platform, routine, objectsSafe);
    const bool spareDraw = routine == ClassicRoutine::Mode
        ? !broken && !bonus && scrolledHeight * HalfScale > SpareDrawFromScroll
        : !bonus && scrolledHeight * HalfScale > SpareDrawFromScroll && (brokenRoll != 0 || objectsSafe);
    if (spareDraw) {
        // Kept so that a seed deals the same world as the routine always did.
        Globals::Randomizer();
    }
    const float columnX = std::trunc(static_cast<float>(column) + ColumnStart);
    placeNode(platform, {2.0f * columnX, 2.0f * (nodePosition(top).y * HalfScale + rise)});
    return platform;
}

bool ClassicWorldGenerator::applyClassicBonus(EntityId platform, ClassicRoutine routine, bool objectsSafe)
{
    // Only a spring may stand in a stretch kept safe.
    const bool boosters = !objectsSafe;
    std::int32_t bonus = 0;
    if (boosters && jetpacksStarted <= MaxJetpacksStarted && jetpackCountdown <= 0.0f) {
        bonus = EntityType::Jetpack;
        jetpackCountdown += BoosterSpacing + BoosterSpacing * uniformFraction();
        if (jetpackCountdown >= propellerCountdown
            && jetpackCountdown - propellerCountdown < JetpackClearance) {
            jetpackCountdown += JetpackClearance;
        }
    } else if (boosters && propellerHatsAllowed && propellerCountdown <= 0.0f) {
        bonus = EntityType::PropellerHat;
        propellerCountdown += BoosterSpacing + BoosterSpacing * uniformFraction();
        if (propellerCountdown >= jetpackCountdown
            && propellerCountdown - jetpackCountdown < PropellerClearance) {
            propellerCountdown += PropellerClearance;
        }
    } else if (boosters && routine == ClassicRoutine::Mode && trampolinesAllowed
        && uniformInt(0, Percent) > TrampolineRollAbove
        && std::fabs(jetpackCountdown - scrolledHeight) > TrampolineClearance
        && std::fabs(propellerCountdown - scrolledHeight) > TrampolineClearance
        && trampolineCountdown <= 0.0f) {
        bonus = EntityType::Trampoline;
        trampolineCountdown = Globals::Randomizer.random_real(TrampolineMinSpacing, TrampolineMaxSpacing);
    } else if ((generationState != SceneDesired || globalFloat(Key::ScenesEnabled) == 0.0f)
        && (routine == ClassicRoutine::Plain || scrolledHeight > SpringsFromScroll)
        && uniformInt(0, Percent) > SpringRollAbove) {
        bonus = EntityType::Spring;
    }
    if (bonus == 0) {
        return false;
    }
    applyBonusObject(static_cast<std::uint64_t>(bonus), platform);
    return true;
}

} // namespace kz2
