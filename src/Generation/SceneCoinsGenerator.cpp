/*
 * Places groups of coins near the newest platforms and asks for the height they cover to be kept
 * free. generateRandomObject takes the free static platforms at the end of the scene's list, sorts
 * them by x and tries a trail across them; if none fits, a line or a template goes above the top
 * platform. Either way the positions become PendingEntity records, one MsgQueueSceneObjects
 * carries them, and a safe-area message follows. No coin entity is made here.
 */
#include "Generation/SceneCoinsGenerator.h"

#include "Base/Random.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Generation/GenerationNodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace kz2 {
namespace {

constexpr std::size_t RunLength = 3; // newest entries looked at for a trail
constexpr float TrailRise = 50.0f; // points above a platform's position where its trail anchor sits
constexpr float MinTwoLeap = 100.0f, MaxTwoLeap = 400.0f; // points across for a trail
constexpr float LongGap = 150.0f; // points: a gap at least this wide takes a trail leg
constexpr float MinShortGap = 80.0f, MaxLongGap = 400.0f; // points
constexpr float MiddleStep = 15.0f; // points the second leg starts right of the middle platform
constexpr float ShapeRise = 80.0f; // points above the newest platform
constexpr int MinLineCoins = 3, MaxLineCoins = 7;

struct Arc {
    float start, end; // radians
    std::int32_t count;
    float width, height; // points
};
constexpr float Pi = std::numbers::pi_v<float>;
// Stops an eighth of a turn short of a full circle: 8 coins spread from end to end are then pi/4
// apart, and a range up to 2 pi would put the last on the first.
constexpr Arc CircleArc {0.0f, 7.0f * Pi / 4.0f, 8, 250.0f, 250.0f};
// The four half arcs are centred on 3 pi/2, pi/2, 0 and pi for left, right, top and bottom, so
// zero points up and angles grow clockwise.
constexpr Arc LeftArc {Pi, 2.0f * Pi, 5, 150.0f, 250.0f};
constexpr Arc RightArc {0.0f, Pi, 5, 150.0f, 250.0f};
constexpr Arc TopArc {-Pi / 2.0f, Pi / 2.0f, 5, 250.0f, 150.0f};
constexpr Arc BottomArc {Pi / 2.0f, 3.0f * Pi / 2.0f, 5, 250.0f, 150.0f};

bool isFreeStaticPlatform(EntityId id)
{
    return Entity::getIntegerProperty(id, Key::Type) == EntityType::StaticPlatform
        && Entity::getIntegerProperty(id, Key::HasBonusObject) == 0
        && !Entity::getBoolProperty(id, Key::HasCollectible);
}

eng::Vec2 anchorAbove(eng::Vec2 platform)
{
    return {platform.x, platform.y + TrailRise};
}

// The id stays invalid because no coin exists yet; each record carries its position and its index,
// counted from 0.
std::vector<PendingEntity> coinRecords(const std::vector<eng::Vec2>& coins)
{
    std::vector<PendingEntity> records;
    for (std::size_t i = 0; i < coins.size(); ++i) {
        records.push_back(
            {EntityId::invalid(), coins[i], {}, static_cast<std::int32_t>(i), EntityType::SceneCoin});
    }
    return records;
}

void queueCoins(std::vector<PendingEntity> records)
{
    MsgQueueSceneObjects queued;
    queued.requests = std::move(records);
    sendMessage(queued);
}

} // namespace

SceneCoinsGenerator::SceneCoinsGenerator()
    : templates(coinTemplates())
{
}

// An entry that isn't a free static platform empties the run, so only platforms after the last
// such entry are left. Free, taken, free gives one position; taken, free, free gives two; a taken
// newest entry gives none.
std::vector<eng::Vec2> SceneCoinsGenerator::freePlatformRun(const Scene& scene)
{
    // A list shorter than the run is looked at whole.
    const auto& entities = scene.getActiveEntities();
    const std::size_t first = entities.size() > RunLength ? entities.size() - RunLength : 0;
    std::vector<eng::Vec2> run;
    for (std::size_t i = first; i < entities.size(); ++i) {
        if (isFreeStaticPlatform(entities[i])) {
            run.push_back(nodePosition(entities[i]));
        } else {
            run.clear();
        }
    }
    return run;
}

EntityId SceneCoinsGenerator::generateRandomObject(std::int32_t type, Scene& scene, bool /*springsOnly*/)
{
    if (type != DesiredObjectType::Coins) {
        return EntityId::invalid();
    }
    const EntityId top = getTopPlatform(scene);
    if (!top.isSet()) {
        return EntityId::invalid();
    }
    std::vector<eng::Vec2> run = freePlatformRun(scene);
    // The three-platform trail measures its gaps from left to right, while the list has an order
    // of its own.
    std::sort(run.begin(), run.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x; });
    const bool trail = (run.size() == RunLength && createCoinsOnThreePlatforms(run))
        || (run.size() == 2 && createCoinsOnTwoPlatforms(run[0], run[1]));
    if (!trail) {
        fallBackAbove(top);
    }
    return EntityId::invalid();
}

void SceneCoinsGenerator::fallBackAbove(EntityId platform)
{
    // Drawn before the bonus test, so randomHelper advances even when nothing is placed; moving
    // this line would change the later draws. The result lifts the group by 0 or 2 points.
    const int lift = std::uniform_int_distribution<int>(0, 1)(randomHelper);
    if (Entity::getIntegerProperty(platform, Key::HasBonusObject) != 0) {
        return;
    }
    const bool shaped = std::uniform_int_distribution<int>(0, 1)(randomHelper) == 1;
    const eng::Vec2 at = nodePosition(platform);
    const eng::Vec2 origin {at.x, at.y + ShapeRise + 2.0f * static_cast<float>(lift)};
    if (!shaped) {
        createCoinsLine(origin);
        return;
    }
    const int pick = eng::randomInt(0, static_cast<int>(templates.size()) - 1);
    createCoinsByTemplate(std::next(templates.begin(), pick)->second, origin);
}

bool SceneCoinsGenerator::createCoinsOnTwoPlatforms(eng::Vec2 a, eng::Vec2 b)
{
    // The absolute value lets the platforms come in either order; leaps of exactly 100 and 400 are
    // accepted. Nothing has been queued when this returns false, so the caller can still place
    // something else.
    const float leap = std::abs(b.x - a.x);
    if (leap < MinTwoLeap || leap > MaxTwoLeap) {
        return false;
    }
    const eng::Vec2 from = anchorAbove(a), to = anchorAbove(b);
    std::vector<PendingEntity> records;
    eng::Rect bounds;
    generateCoinsBetweenEntities(from, to, records, bounds, false);
    queueCoins(std::move(records));
    generateSafeAreaForDistance(bounds.size.height, bounds.minY() + std::abs(from.y - to.y));
    return true;
}

bool SceneCoinsGenerator::createCoinsOnThreePlatforms(const std::vector<eng::Vec2>& points)
{
    if (points.size() != RunLength) {
        return false;
    }
    // Needs the points in ascending x, or a gap turns negative and counts as short. Gaps of 100
    // and 200 get a trail over the second only, 60 and 200 get none because the short gap must
    // exceed 80, 100 and 120 get none, and 200 and 300 get both legs.
    const float first = points[1].x - points[0].x, second = points[2].x - points[1].x;
    if (first < LongGap && second > LongGap) {
        return first > MinShortGap && second < MaxLongGap && createCoinsOnTwoPlatforms(points[1], points[2]);
    }
    if (first > LongGap && second < LongGap) {
        return second > MinShortGap && first < MaxLongGap && createCoinsOnTwoPlatforms(points[0], points[1]);
    }
    if (first < LongGap && second < LongGap) {
        return false;
    }
    const eng::Vec2 anchors[] = {anchorAbove(points[0]), anchorAbove(points[1]), anchorAbove(points[2])};
    std::vector<PendingEntity> records;
    eng::Rect bounds;
    generateCoinsBetweenEntities(anchors[0], anchors[1], records, bounds, false);
    // The second leg adds to the same records and bounds, so the whole trail goes out as one
    // message with one safe area.
    generateCoinsBetweenEntities(
        anchors[1] + eng::Vec2 {MiddleStep, 0.0f}, anchors[2], records, bounds, true);
    queueCoins(std::move(records));
    // The initializer-list form of std::minmax returns values, so nothing here refers to the
    // temporary list.
    const auto [lowest, highest] = std::minmax({anchors[0].y, anchors[1].y, anchors[2].y});
    generateSafeAreaForDistance(bounds.size.height, bounds.minY() + (highest - lowest));
    return true;
}

void SceneCoinsGenerator::generateCoinsBetweenEntities(
    eng::Vec2 from, eng::Vec2 to, std::vector<PendingEntity>& records, eng::Rect& bounds, bool skipFirst)
{
    // Hands the trail the extent of any earlier leg; starting from an empty rectangle would lose
    // it, and the caller's safe area would cover the last leg alone.
    CoinGroup leg {{}, bounds};
    addCoinTrail(from, to, leg, skipFirst);
    // Sequence numbers count within the leg, as each leg makes its own coins.
    for (PendingEntity& record : coinRecords(leg.coins)) {
        records.push_back(record);
    }
    bounds = leg.bounds;
}

// Lines, templates and arcs all pass through here, so each shape reserves the height of its own
// bounds, counted from origin.y.
void SceneCoinsGenerator::queueShape(const std::vector<eng::Vec2>& points, eng::Vec2 origin)
{
    const CoinGroup group = placeCoinShape(points, origin);
    queueCoins(coinRecords(group.coins));
    generateSafeAreaForDistance(group.bounds.size.height, origin.y);
}

void SceneCoinsGenerator::createCoinsLine(eng::Vec2 origin)
{
    const int count = eng::randomInt(MinLineCoins, MaxLineCoins);
    queueShape(coinLinePoints(count), origin);
}

void SceneCoinsGenerator::createCoinsByTemplate(const std::vector<eng::Vec2>& points, eng::Vec2 origin)
{
    queueShape(points, origin);
}

void SceneCoinsGenerator::createCoinsArc(
    float startAngle, float endAngle, std::int32_t count, float width, float height, eng::Vec2 origin)
{
    queueShape(coinArcPoints(startAngle, endAngle, count, width, height), origin);
}

void SceneCoinsGenerator::createCoinsCircle(eng::Vec2 origin)
{
    createCoinsArc(
        CircleArc.start, CircleArc.end, CircleArc.count, CircleArc.width, CircleArc.height, origin);
}

void SceneCoinsGenerator::createCoinsLeftArc(eng::Vec2 origin)
{
    createCoinsArc(LeftArc.start, LeftArc.end, LeftArc.count, LeftArc.width, LeftArc.height, origin);
}

void SceneCoinsGenerator::createCoinsRightArc(eng::Vec2 origin)
{
    createCoinsArc(RightArc.start, RightArc.end, RightArc.count, RightArc.width, RightArc.height, origin);
}

void SceneCoinsGenerator::createCoinsTopArc(eng::Vec2 origin)
{
    createCoinsArc(TopArc.start, TopArc.end, TopArc.count, TopArc.width, TopArc.height, origin);
}

void SceneCoinsGenerator::createCoinsBottomArc(eng::Vec2 origin)
{
    createCoinsArc(
        BottomArc.start, BottomArc.end, BottomArc.count, BottomArc.width, BottomArc.height, origin);
}

// Each caller sends this right after queueing its coins, with the height of the group's bounds as
// `length`.
void SceneCoinsGenerator::generateSafeAreaForDistance(float length, float base)
{
    MsgSafeArea area(Msg_Add_Safe_Area, length, base);
    sendMessage(area);
}

} // namespace kz2
