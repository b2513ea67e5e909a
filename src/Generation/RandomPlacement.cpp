/*
 * Places the random part of the world one entity at a time: a call to generateRandom yields either
 * a pick-up or the next platform above the top one. For a platform it picks kind and gap, creates
 * the entity, lets the obstacles adjust position and speed, and then places the node. Planning is
 * done in half-scale units, while nodes and scrolling use points, so values are doubled or halved
 * where the two meet. The generated height, safe areas, obstacles and chasing objects are shared
 * by these methods, and moveWithOffset shifts the stored heights as the world scrolls.
 */
#include "Base/Report.h"
#include "Components/Boosters/ChasingObjects.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/GenerationNodes.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <algorithm>
#include <random>

namespace kz2 {
namespace {

constexpr float HalfScale = 0.5f;
constexpr float ObjectsFromHeight = 800.0f; // points of scroll before pick-ups are asked for
constexpr float FirstPlatformMargin = 28.0f; // half-scale units from either side
constexpr float SideMargin = 28.5f; // half-scale; truncation makes the usable column 28..291
constexpr float RetryStartX = 480.0f; // half-scale, outside the world until a stretch is chosen
constexpr int MaxPlacementRetries = 64; // bands of obstacles above one another that a platform may climb
constexpr float SpeedScale = 2.0f; // the choice gives half-scale speeds
constexpr float ChaserPathStretch = 300.0f; // points above its path's top that a chaser gets a platform
constexpr float ChaserPlatformOffset = 35.0f; // points the item stands above an escape platform
constexpr float ChaserLeftSideFrom = 160.0f; // points: a path that ends right of this goes left
constexpr int ChaserLeftColumnFrom = 28, ChaserLeftColumnTo = 100; // half-scale
constexpr int ChaserRightColumnFrom = 220; // half-scale, up to the usable column's right end

const char* platformName(std::int32_t type)
{
    switch (type) {
    case EntityType::MovingPlatform:
        return "moving";
    case EntityType::MovingLoopPlatform:
        return "movingloop";
    case EntityType::BrokenPlatform:
        return "broken";
    case EntityType::StaticAirDuctPlatform:
        return "airduct";
    case EntityType::StaticPushUpPlatform:
        return "pushup";
    default:
        return "static";
    }
}

// Kinds that are sent Msg_Set_Moving_Speed after placement.
bool sendsSpeed(std::int32_t type)
{
    return type == EntityType::MovingPlatform || type == EntityType::MovingLoopPlatform
        || type == EntityType::BrokenPlatform;
}

int uniformInt(int low, int high)
{
    // Both ends can be drawn. Raising the upper end to at least `low` matters because the
    // distribution requires an ordered range; a reversed range then yields `low`.
    return std::uniform_int_distribution<int>(low, std::max(low, high))(Globals::Randomizer);
}

} // namespace

// An entity that is not set means that creating the platform failed; the generated height is then
// unchanged.
EntityId ClassicWorldGenerator::generateRandom(Scene& scene)
{
    const EntityId top = getTopPlatform(scene);
    // While a prebuilt scene is waiting to start, no more pick-ups are requested and platforms
    // continue.
    const bool sceneWaits = globalFloat(Key::ScenesEnabled) != 0.0f && generationState == SceneDesired;
    if (scrolledHeight > ObjectsFromHeight && !isObjectsSafeArea() && !sceneWaits
        && !Entity::getBoolProperty(top, Key::HasCollectible)) {
        // The classic bonus has first claim, and the difficulty's choice is asked for when there
        // is none. Returning the object ends this call, so the next platform waits for a later
        // one; with no object the code goes on to a platform.
        EntityId object = generators.generateRandomObject(DesiredObjectType::ClassicBonus, scene, false);
        if (!object.isSet()) {
            object
                = generators.generateRandomObject(difficulty.getDesiredObject(generatedHeight), scene, false);
        }
        if (object.isSet()) {
            return object;
        }
    }
    // With nothing to measure a gap from, the first platform goes to height 0 in a random column.
    // At a visible width of 640 the column is 28..291, doubled to points.
    if (!top.isSet()) {
        const EntityId first = createObject("static");
        const int column = uniformInt(
            static_cast<int>(FirstPlatformMargin), static_cast<int>(visibleWidth() * HalfScale - SideMargin));
        placeNode(first, {2.0f * static_cast<float>(column), 0.0f});
        return first;
    }

    const auto bonus = Entity::getIntegerProperty(top, Key::HasBonusObject);
    const auto typeBelow = Entity::getIntegerProperty(top, Key::Type);
    const float topY = nodePosition(top).y;
    const float offset = Entity::getFloatProperty(top, Key::OffsetHeight);
    const bool objectsSafe = isObjectsSafeArea();
    const EntityId chaser = processChasingObjects(top);

    const PlatformDesc choice
        = difficulty.getDesiredPlatform(generatedHeight, typeBelow, isPlatformsSafeArea());
    GenerateDesc desc;
    desc.speed = choice.speed;
    // A fleeing pick-up needs somewhere to land: a platform that holds still.
    desc.type = chaser.isSet() ? EntityType::StaticPlatform : choice.kind;

    const float jump = globalFloat(Key::MaxJumpDistance);
    const int randomPart = uniformInt(0, randomGapRange(tuning, generatedHeight));
    const int gap
        = platformGap(tuning, jump, randomPart, objectsSafe, typeBelow == EntityType::BrokenPlatform);
    const int extra = getAdditionalDistanceForPlatformWithBonus(bonus, gap);
    // The top platform's height is halved to match the gap. With topY 400, no offset, gap 60 and
    // extra 55, desc.y is 200 + 115 = 315, which is 630 points.
    desc.y = topY * HalfScale + (offset + static_cast<float>(gap + extra));

    // This has to come before createObject, because the kind selects the name of the object to
    // create.
    if (desc.type == EntityType::MovingPlatform
        && Entity::readBool(Globals::_properties, Key::MovingPlatformsDisabled)) {
        desc.type = EntityType::StaticPlatform;
    }
    const EntityId platform = createObject(platformName(desc.type));
    if (!platform.isSet()) {
        return platform;
    }
    const eng::Node* root = getEntityRootNode(platform);
    // The stretches are computed for the real width of the created node, which is why the platform
    // exists before its position is known.
    const float width
        = root != nullptr ? root->getContentSize().width * HalfScale : GenerateDesc::DefaultWidth;
    modifyPlatformAmongObstacles(desc, width, top);
    // Sent after the obstacles had their say, so a platform that they stopped does not move.
    if (sendsSpeed(Entity::getIntegerProperty(platform, Key::Type))) {
        // The kind is read from the entity, not from desc, because obstacles may have turned
        // desc.type static after a moving platform was created. Such a platform still gets the
        // message, with speed 0.
        MsgWithFloat speed(Msg_Set_Moving_Speed, desc.speed * SpeedScale);
        sendMessage(platform, speed);
    }
    // Counted after the obstacle pass, which may have raised desc.y, so the total follows the
    // height really used.
    generatedHeight += desc.y - topY * HalfScale;
    Globals::_properties[Key::AccumulatedDistance].setFloat(generatedHeight);
    if (chaser.isSet()) {
        layEscapePlatform(chaser, platform, desc);
    }
    // The extra term centres the design column on wider screens. With a DesignWidth of 640 and a
    // visible width of 720, x 100 becomes 2 * (100 + 20) = 240 points.
    placeNode(
        platform, {2.0f * (desc.x + (visibleWidth() - DesignWidth) * HalfScale * HalfScale), 2.0f * desc.y});
    return platform;
}

// Returns the first chasing object that still has a projected chase and whose path ends more than
// ChaserPathStretch below the top platform. Later candidates wait for another call.
EntityId ClassicWorldGenerator::processChasingObjects(EntityId top) const
{
    if (!Entity::isValid(top)) {
        return EntityId::invalid();
    }
    const float topY = nodePosition(top).y;
    for (const EntityId object : chasingObjects) {
        const auto* chasing = Entity::getComponent<ChasingObjectBehaviorComponent>(object);
        if (chasing != nullptr && chasing->getProjectedChases() >= 1
            && topY - nodePosition(chasing->getTopEntityOfGeneratedPath()).y > ChaserPathStretch) {
            return object;
        }
    }
    return EntityId::invalid();
}

void ClassicWorldGenerator::layEscapePlatform(EntityId chaser, EntityId platform, GenerateDesc& desc)
{
    auto* chasing = Entity::getComponent<ChasingObjectBehaviorComponent>(chaser);
    if (chasing == nullptr) {
        return;
    }
    Entity::setFloatProperty(platform, Key::OffsetHeight, ChaserPlatformOffset);
    // Marking the platform as holding a collectible keeps generateRandom from asking for a pick-up
    // on it; the offset above is added to the next platform's height.
    Entity::setBoolProperty(platform, Key::HasCollectible, true);
    // The next escape crosses the screen: a path that ends on the right goes on at the left.
    if (!desc.movedByObstacles) {
        // Overrides the x drawn earlier, so it must run before placeNode. A position chosen around
        // obstacles is kept, since a fixed column could lie inside one.
        const bool pathOnRight = nodePosition(chasing->getTopEntityOfGeneratedPath()).x > ChaserLeftSideFrom;
        desc.x
            = static_cast<float>(pathOnRight ? uniformInt(ChaserLeftColumnFrom, ChaserLeftColumnTo)
                                             : uniformInt(ChaserRightColumnFrom,
                                                 static_cast<int>(visibleWidth() * HalfScale - SideMargin)));
    }
    // Extends the path whose top processChasingObjects measures from.
    chasing->addEntityToGeneratedPath(platform);
}

// Finds an x for the platform and, where a band has no room, raises desc.y and tries again. The
// width is in half-scale units. Changes to type, speed and movedByObstacles stay in desc even when
// a later band turns out to be free.
void ClassicWorldGenerator::modifyPlatformAmongObstacles(GenerateDesc& desc, float width, EntityId below)
{
    const float half = width * HalfScale;
    for (int attempt = 0; attempt < MaxPlacementRetries; ++attempt) {
        desc.x = RetryStartX;
        bool blocked = false;
        auto intervals = freeIntervals(obstacles, desc, half, blocked);
        if (blocked) {
            if (desc.type == EntityType::MovingPlatform || desc.type == EntityType::MovingLoopPlatform) {
                desc.type = EntityType::StaticPlatform;
            }
            desc.speed = 0.0f;
            desc.movedByObstacles = true;
        }
        // Kept from before the cut, as the fallback for the last attempt.
        const auto open = intervals;
        if (below.isSet() && !intervals.empty()) {
            const float column = nodePosition(below).x * HalfScale;
            // Keeps the new centre at least half a width to either side of the centre below, so
            // platforms do not stack in one column.
            intervals = cutInterval(intervals, column - half, column + half);
        }
        const float total = totalLength(intervals);
        if (total > 0.0f) {
            // The draw runs over the joined length, so a stretch is chosen in proportion to its
            // size: 44 against 114 gives the longer one about 72 percent.
            desc.x = positionAlong(
                intervals, total * std::uniform_real_distribution<float>(0.0f, 1.0f)(Globals::Randomizer));
            return;
        }
        // A platform that cannot avoid the column below keeps out of the obstacles at least.
        if (attempt + 1 == MaxPlacementRetries) {
            eng::reportf("world generation: no free place for a platform at height {} after {} tries", desc.y,
                MaxPlacementRetries);
            desc.x = open.empty() ? half : open.front().first;
            return;
        }
        // A rise of two band heights, 60 units with the default height.
        desc.y += 2.0f * desc.height;
    }
}

// Climbing comes in as a negative offset: -20 adds 20 points to scrolledHeight and takes 10
// half-scale units off the countdowns.
void ClassicWorldGenerator::moveWithOffset(float offset)
{
    scrolledHeight -= offset;
    Globals::MainScreenUpOffset = scrolledHeight;
    propellerCountdown += offset * HalfScale;
    jetpackCountdown += offset * HalfScale;
    trampolineCountdown += offset * HalfScale;
    sceneOrigin.y += offset;
    sceneLimitHeight += offset;
    generators.moveWithOffset(offset);
    for (auto& area : safeAreas) {
        // Pushed areas have no heights to shift.
        if (area.type != SafeArea::Pushed) {
            area.startHeight += offset;
            area.endHeight += offset;
            area.releaseHeight += offset;
        }
    }
    // Runs after the shift, so an area whose end has just come down to InForceHeight goes in this
    // call.
    std::erase_if(safeAreas, [](const SafeArea& area) { return area.isPassed(); });
    // Obstacles are tested at their heights from before this offset, and dropWhenPassed plays no
    // part here.
    std::erase_if(obstacles, [](const GenerateObstacle& o) { return o.rect.maxY() < 0.0f; });
    for (auto& obstacle : obstacles) {
        // Takes points; the obstacle does its own halving.
        obstacle.moveWithOffset(offset);
    }
}

} // namespace kz2
