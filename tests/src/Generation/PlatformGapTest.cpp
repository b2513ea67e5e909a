// Every world that the character screen offers, generated high by the real generator with its
// prebuilt scenes and its theme's own objects: from the first platform on, the hero must always
// find a platform it can stand on within a jump, or a booster within a jump that carries it to one.
// KZ2_GAP_HEIGHT (points a world) climbs higher than the default.
#include "GenerationFixture.h"

#include "Components/Boosters/Helicopter.h"
#include "Components/Boosters/LiftReach.h"
#include "Components/Platforms/BoostUpPlatform.h"
#include "Components/Platforms/TeleportLight.h"
#include "Components/Player/PlayerInputComponents.h"
#include "Effects/Effects.h"
#include "Effects/EffectsSystem.h"
#include "Files/FileUtils.h"
#include "Generation/EntityFactoryInterface.h"
#include "Generation/SceneLookup.h"
#include "Managers/CharactersManager.h"
#include "Resources/ResourceLibrary.h"
#include "UI/Carousel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using test::GenerationTest;

constexpr float DefaultClimb = 20000.0f; // points a world and seed in the default run
constexpr std::uint64_t Seeds[] = {1, 2};
constexpr float FullTilt = 1.0f; // the strongest steering any control gives
constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr float HalfScale = 0.5f;

// A place the hero can stand on, or a booster that lifts it `lift` points above where it stands.
struct Step {
    float height = 0.0f; // points above the world's start
    float x = 0.0f; // points
    float lift = 0.0f; // points; 0 for a platform
    std::int32_t type = 0;
};

// What the hero's own jump reaches: straight up, and sideways across the wrapping world.
struct JumpReach {
    float height = 0.0f; // points
    float gravity = 0.0f; // points a frame squared
    float speed = 0.0f; // points a frame at the jump's start
    float sideways = 0.0f; // points a frame at full steering
    float worldWidth = 0.0f; // points

    // Frames from the take-off until the falling hero passes `rise` points up; the hero lands on a
    // platform only coming down onto it.
    float framesToFallOnto(float rise) const
    {
        const float b = speed + gravity * HalfScale;
        const float discriminant = b * b - 2.0f * gravity * rise;
        return discriminant < 0.0f ? -1.0f : (b + std::sqrt(discriminant)) / gravity;
    }
    bool reaches(const Step& from, const Step& to) const
    {
        const float rise = to.height - from.height;
        const float dx = std::fabs(to.x - from.x);
        const float across = std::min(dx, worldWidth - dx);
        return rise <= height && (rise <= 0.0f || across <= sideways * framesToFallOnto(rise));
    }
};

// A stretch that the hero cannot climb: the highest place it reached, and the next step above.
struct Gap {
    Step from;
    Step to;
};

// Walks the steps from the lowest: a step is reached from a reached one below within a jump, or
// under the flight of a reached booster. Where none above is reached, the climb has a gap; the walk
// goes on from the step above it, so that one climb lists all its gaps.
std::vector<Gap> findGaps(std::vector<Step> steps, const JumpReach& jump)
{
    std::stable_sort(
        steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.height < b.height; });
    std::vector<Gap> gaps;
    std::deque<Step> reached; // platforms within a jump below the step being looked at
    Step highest;
    float lifted = -1.0f; // points: the top of the highest flight reached
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        while (!reached.empty() && step.height - reached.front().height > jump.height) {
            reached.pop_front();
        }
        const bool reachable = i == 0 || step.height <= lifted
            || std::any_of(
                reached.begin(), reached.end(), [&](const Step& below) { return jump.reaches(below, step); });
        if (!reachable) {
            if (step.height - highest.height <= jump.height) {
                continue; // out of sideways reach only: a later step may be
            }
            gaps.push_back({highest, step});
        }
        if (step.lift > 0.0f) {
            lifted = std::max(lifted, step.height + step.lift);
        } else {
            reached.push_back(step);
        }
        highest = step;
    }
    return gaps;
}

// The hero cannot bounce on these: they break, are not there, or hurt. A platform that takes one
// bounce before it crumbles, vanishes or blows up is a step: the climb needs it only once.
bool usable(std::int32_t type)
{
    switch (type) {
    case EntityType::BrokenPlatform:
    case EntityType::BrokenPlatformPiece1:
    case EntityType::BrokenPlatformPiece2:
    case EntityType::InvisiblePlatform:
    case EntityType::StaticSpikesPlatform:
    case EntityType::StaticJawsTrapPlatform:
        return false;
    default:
        return true;
    }
}

// The worn flying boosters' lifts, as their components start them; the coast after is left out.
constexpr int JetpackFuelFrames = 180; // reference frames
constexpr float JetpackStartSpeed = 18.0f, JetpackTopSpeed = 35.0f; // points a reference frame
constexpr float JetpackAcceleration = 0.34f; // points a reference frame squared
constexpr int PropellerHatFuelFrames = 200; // reference frames
// The hat's own speeds; the hero rises at half of them.
constexpr float PropellerHatStartSpeed = 2.0f, PropellerHatAcceleration = 0.09f;

constexpr int HelicopterFlightFrames = 300; // reference frames

float climbOf(const std::vector<float>& speeds)
{
    return std::accumulate(speeds.begin(), speeds.end(), 0.0f);
}

float helicopterClimb()
{
    std::vector<float> speeds;
    for (int frame = 0; frame < HelicopterFlightFrames; ++frame) {
        speeds.push_back(helicopterRideSpeed(static_cast<float>(frame) * FrameSeconds));
    }
    return climbOf(speeds);
}

// Points above its platform that a booster carries the hero; 0 for none.
float liftOf(std::int32_t type)
{
    switch (type) {
    case EntityType::Spring:
        return findMaxDistanceForJumpOffset(Globals::SpringJumpOffset);
    case EntityType::Trampoline:
        return findMaxDistanceForJumpOffset(Globals::TrampolineJumpOffset);
    case EntityType::JetpackBonus:
        return climbOf(
            jetpackLiftSpeeds(JetpackFuelFrames, JetpackStartSpeed, JetpackAcceleration, JetpackTopSpeed));
    case EntityType::PropellerHatBonus:
        return HalfScale
            * climbOf(propellerLiftSpeeds(
                PropellerHatFuelFrames, PropellerHatStartSpeed, PropellerHatAcceleration));
    case EntityType::HelicopterBonus:
        return helicopterClimb();
    // The pad launches the hero once it lands on it.
    case EntityType::TeleporterPlatform:
        return findMaxDistanceForJumpOffset(teleport::LaunchJump);
    default:
        return 0.0f;
    }
}

// What the game scene offers the generator: the active theme's objects first.
class ThemeFirst : public EntityFactoryInterface {
public:
    explicit ThemeFirst(const EffectsSystem& themes)
        : _themes(themes)
    {
    }
    EntityId createObject(std::uint64_t nameHash) override
    {
        Effects* theme = _themes.getActiveEffect();
        return theme ? theme->createObject(nameHash) : EntityId::invalid();
    }
    EntityId applyBonusObject(std::uint64_t bonusType, EntityId host) override
    {
        Effects* theme = _themes.getActiveEffect();
        return theme ? theme->applyBonusObject(bonusType, host) : EntityId::invalid();
    }

private:
    const EffectsSystem& _themes;
};

// The first character of each offered world, in the order of the worlds' levels.
std::vector<std::string> firstCharactersOfOfferedWorlds()
{
    const eng::ValueMap characters
        = eng::FileUtils::getInstance().getValueMapFromFile(CharactersManager::CharactersFile);
    std::map<std::string, std::pair<int, std::string>> first; // by world: level and character
    for (const auto& [name, value] : characters) {
        if (value.getType() != eng::Value::Type::Map) {
            continue;
        }
        const eng::ValueMap& record = value.asValueMap();
        const auto category = record.find("category");
        const auto level = record.find("level");
        if (category == record.end() || level == record.end()
            || !CharacterSelectionScreenController::offersWorld(category->second.asString())) {
            continue;
        }
        const auto [place, added]
            = first.emplace(category->second.asString(), std::pair {level->second.asInt(), name});
        place->second = std::min(place->second, std::pair {level->second.asInt(), name});
    }
    std::vector<std::pair<int, std::string>> byLevel;
    for (const auto& [world, character] : first) {
        byLevel.push_back(character);
    }
    std::sort(byLevel.begin(), byLevel.end());
    std::vector<std::string> names;
    for (const auto& [level, name] : byLevel) {
        names.push_back(name);
    }
    return names;
}

float climbHeight()
{
    const char* asked = std::getenv("KZ2_GAP_HEIGHT");
    const float height = asked != nullptr ? std::strtof(asked, nullptr) : 0.0f;
    return height > 0.0f ? height : DefaultClimb;
}

class PlatformGapTest : public GenerationTest {
protected:
    static constexpr float GenerationLead = 500.0f; // points above the view that the game generates
    static constexpr float KeptBelow = 960.0f; // points under the view that objects are kept
    static constexpr int MaxBarrenSteps = 1000;

    void SetUp() override
    {
        GenerationTest::SetUp();
        if (!content->found()) {
            GTEST_SKIP() << "the built content is needed";
        }
        expectReports = true;
        ResourceLibrary::prepareLibrary();
        clearSceneIndexes();
        loadPrebuiltScenes();
        center.registerHandler(&themes);
        jump.height = findMaxDistanceForJumpOffset(Globals::JumpOffset);
        jump.gravity = Globals::GravityOffset;
        jump.speed = Globals::JumpOffset;
        jump.sideways = filterTilt(FullTilt, FullTilt, FrameSeconds).dx / HalfScale;
        jump.worldWidth = eng::Director::getInstance()->getVisibleSize().width;
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            center.unregisterHandler(&themes);
            for (const auto& text : reports) {
                const bool expected = isMissingArt(text) || text.find("no free place") != std::string::npos;
                EXPECT_TRUE(expected) << "report: " << text;
            }
        }
        SceneLibrary::releaseLibrary();
        clearSceneIndexes();
        GenerationTest::TearDown();
    }

    // Wears the character, starts a run of its world as the game scene does and generates until the
    // world stands `height` points high, scrolling the view up behind the newest platform.
    std::vector<Step> climb(const std::string& character, std::uint64_t seed, float height)
    {
        scene.destroyAllEntities();
        Globals::ActiveCharacter = character;
        GeneratorValuesManager::getInstance().setCurrentTheme(
            ResourceLibrary::getCharacterDesc(character).theme);
        Globals::Randomizer.reset(seed);
        // A generator of its own for each run, as each run has a game scene of its own.
        world = std::make_unique<ClassicWorldGenerator>();
        world->setEntityFactoryInterface(&creator);
        center.registerHandler(world.get());
        world->prepare();
        MsgTranstionSuit suit;
        suit.setCharacterSuit(character);
        suit.animated = false;
        suit.sceneLoading = true;
        sendMessage(suit);
        std::vector<Step> steps;
        world->fillWorld(scene);
        scene.evaluateActiveEntities();
        collect(scene.getActiveEntities(), steps);
        const float screen = eng::Director::getInstance()->getVisibleSize().height;
        int barren = 0; // generation steps since the last object
        while (world->getScrolledHeight() < height) {
            if (barren > MaxBarrenSteps) {
                ADD_FAILURE() << character << " seed " << seed << ": nothing made at "
                              << world->getScrolledHeight();
                break;
            }
            const EntityId top = ClassicWorldGenerator::getTopPlatform(scene);
            const float above = top.isSet() ? nodePosition(top).y - screen : 0.0f;
            if (above > GenerationLead) {
                scrollWorld(above);
                continue;
            }
            const EntityId made = world->generate(scene);
            scene.evaluateActiveEntities();
            barren = made.isSet() ? 0 : barren + 1;
            if (made.isSet()) {
                collect({made}, steps);
            }
        }
        scene.destroyAllEntities();
        center.unregisterHandler(world.get());
        world.reset();
        return steps;
    }

    // The camera's climb: everything moves down, and what the view left far behind goes, as the
    // game's visibility pass removes it.
    void scrollWorld(float distance)
    {
        for (EntityId id : scene.getActiveEntities()) {
            if (Entity::isValid(Entity::getParent(id))) {
                continue;
            }
            const eng::Vec2 at = nodePosition(id) - eng::Vec2 {0.0f, distance};
            placeNode(id, at);
            if (at.y < -KeptBelow) {
                for (EntityId child : Entity::getChildren(id)) {
                    scene.removeEntityFromScene(child);
                }
                scene.removeEntityFromScene(id);
            }
        }
        world->moveWithOffset(-distance);
        scene.evaluateActiveEntities();
    }

    // The platforms and boosters among `made`, and the boosters on them. A booster that the
    // generator puts on the newest platform a step later is made with its platform as parent, and
    // counts at its platform's place.
    void collect(const std::vector<EntityId>& made, std::vector<Step>& steps)
    {
        for (EntityId id : made) {
            const EntityId parent = Entity::getParent(id);
            if (Entity::isValid(parent)) {
                collectBooster(id, parent, steps);
                continue;
            }
            if (!counted.insert(id.value()).second) {
                continue;
            }
            ++seen[typeOf(id)];
            // A launching platform is both a step and a lift.
            if (isPlatform(id) && usable(typeOf(id))) {
                steps.push_back({heightOf(id), nodePosition(id).x, 0.0f, typeOf(id)});
            }
            if (const float lift = liftOfObject(id); lift > 0.0f) {
                steps.push_back({heightOf(id), nodePosition(id).x, lift, typeOf(id)});
            }
            for (EntityId child : Entity::getChildren(id)) {
                collectBooster(child, id, steps);
            }
        }
    }

    void collectBooster(EntityId booster, EntityId platform, std::vector<Step>& steps)
    {
        if (!counted.insert(booster.value()).second) {
            return;
        }
        ++seen[typeOf(booster)];
        if (liftOf(typeOf(booster)) > 0.0f) {
            steps.push_back(
                {heightOf(platform), nodePosition(platform).x, liftOf(typeOf(booster)), typeOf(booster)});
        }
    }

    // The boost-up platform lifts the hero as high as its scene set it once the hero passes up
    // through it.
    static float liftOfObject(EntityId id)
    {
        const auto* boostUp = Entity::getComponent<BoostUpPlatformBehaviorComponent>(id);
        return boostUp != nullptr ? boostUp->_boostHeight : liftOf(typeOf(id));
    }

    float heightOf(EntityId id) const { return world->getScrolledHeight() + nodePosition(id).y; }

    EffectsSystem themes;
    ThemeFirst creator {themes};
    std::unique_ptr<ClassicWorldGenerator> world;
    JumpReach jump;
    std::set<std::uint64_t> counted; // entities already listed
    std::map<std::int32_t, int> seen; // objects made, by type
};

TEST(PlatformGaps, AStepOutOfReachIsAGapUnlessABoosterCoversIt)
{
    const JumpReach jump {
        .height = 300.0f, .gravity = 0.6f, .speed = 19.0f, .sideways = 40.0f, .worldWidth = 640.0f};
    const Step floor {0.0f, 320.0f};
    const Step high {450.0f, 320.0f};
    EXPECT_TRUE(findGaps({floor, {250.0f, 100.0f}, {500.0f, 600.0f}}, jump).empty())
        << "within a jump, across the side";
    const auto gaps = findGaps({floor, high}, jump);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].from.height, 0.0f);
    EXPECT_EQ(gaps[0].to.height, 450.0f);
    EXPECT_TRUE(findGaps({floor, {30.0f, 320.0f, 600.0f}, high}, jump).empty()) << "a spring on the way";
    EXPECT_EQ(
        findGaps({floor, {30.0f, 320.0f, 300.0f}, high, {700.0f, 0.0f}, {1100.0f, 0.0f}}, jump).size(), 2u)
        << "a spring that falls short, and the walk goes on above the gap to find the next";
    // Sideways: a jump barely rising to a step has no time to steer across to it.
    const JumpReach slow {
        .height = 300.0f, .gravity = 0.6f, .speed = 19.0f, .sideways = 1.0f, .worldWidth = 640.0f};
    EXPECT_EQ(findGaps({floor, {290.0f, 0.0f}, {400.0f, 0.0f}}, slow).size(), 1u);
}

TEST_F(PlatformGapTest, EveryOfferedWorldClimbsWithinAJumpOrABooster)
{
    ASSERT_GT(jump.height, 100.0f);
    const float height = climbHeight();
    const auto characters = firstCharactersOfOfferedWorlds();
    ASSERT_FALSE(characters.empty());
    for (const std::string& character : characters) {
        for (std::uint64_t seed : Seeds) {
            seen.clear();
            const std::vector<Step> steps = climb(character, seed, height);
            ASSERT_GT(steps.size(), 10u) << character;
            for (const Gap& gap : findGaps(steps, jump)) {
                ADD_FAILURE() << character << " seed " << seed << ": " << gap.to.height - gap.from.height
                              << " points from type " << gap.from.type << " at " << gap.from.height
                              << " to type " << gap.to.type << " at " << gap.to.height;
            }
            std::string types;
            for (const auto& [type, count] : seen) {
                types += " " + std::to_string(type) + "x" + std::to_string(count);
            }
            std::printf("%s seed %llu: %zu steps;%s\n", character.c_str(),
                static_cast<unsigned long long>(seed), steps.size(), types.c_str());
        }
    }
}

// Climbs where a booster covers a step that is more than a jump: in the first, a spring put on a
// moving platform after the platform itself; in the second, a propeller hat.
TEST_F(PlatformGapTest, BoostersPutOnAPlatformLaterOrFlyingCoverTheStepsAboveIt)
{
    struct Climb {
        const char* character;
        std::uint64_t seed;
        float height; // points, a little above the step
    };
    for (const Climb& climbed : {Climb {"disco", 1, 141200.0f}, Climb {"original", 1, 190000.0f}}) {
        const std::vector<Step> steps = climb(climbed.character, climbed.seed, climbed.height);
        EXPECT_TRUE(findGaps(steps, jump).empty()) << climbed.character;
    }
}

} // namespace
} // namespace kz2
