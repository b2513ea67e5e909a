/*
 * Checks when SceneObjectsGenerator makes fog, balloons and copter formations, and what it queues
 * for later. The generator keeps a countdown for an object type, which moveWithOffset lowers as
 * negative offsets scroll the scene and which a successful generation sets again. Fog and
 * formation roots are returned as entities, while balloons and a formation's copters go out as
 * requests that the heard handler records. Stub functions in the global maker table let a test
 * decide what can be made and see what was asked for.
 */
#include "GenerationFixture.h"
#include "QueuedObjects.h"

#include "Core/CommonPayloads.h"
#include "Factory/EntityFactory.h"
#include "Generation/SceneObjectsGenerator.h"
#include "Resources/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

using test::GenerationTest;
using test::QueuedObjects;

class SceneObjectsTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        // The maker table is global, so it is copied before a test puts stubs in it. The handler
        // must be registered before the generator runs, or queued requests would go unrecorded.
        savedMakers = sceneObjectMakers();
        center.registerHandler(&heard);
        ResourceLibrary::registerCharacters(); // the worlds that the characters belong to
    }
    // Formation stubs hold this fixture's address, so the saved makers go back before it is
    // destroyed, and heard leaves the center while it still exists.
    void TearDown() override
    {
        ResourceLibrary::clear();
        center.unregisterHandler(&heard);
        sceneObjectMakers() = savedMakers;
        GenerationTest::TearDown();
    }

    // Type and position are set before the platform joins the scene, and the active entities are
    // evaluated at once so the generator can find it. Tests call this with rising heights, so the
    // newest platform is also the highest.
    EntityId platform(float x, float y, std::int32_t type = EntityType::StaticPlatform)
    {
        const EntityId made = EntityFactory::createObject("static");
        Entity::setIntegerProperty(made, Key::Type, type);
        placeNode(made, {x, y});
        scene.addEntityToScene(made);
        scene.evaluateActiveEntities();
        return made;
    }

    // Formation makers that say which of them was asked, at what place, and end the path 1000 above.
    void installFormationMakers(std::int32_t pattern)
    {
        // Both makers share this lambda and differ only in the name they log. They capture it by
        // copy, because the local is gone by the time they run. A request at height 1250 gets a
        // path that ends at 2250.
        auto make = [this, pattern](const char* maker, eng::Vec2 at) {
            asked.emplace_back(maker);
            askedAt = at;
            return std::optional<CopterFormation>(
                {EntityFactory::createObject("static"), pattern, at.y + 1000});
        };
        sceneObjectMakers().templateFormation = [make](eng::Vec2 at) { return make("template", at); };
        sceneObjectMakers().simpleFormation
            = [make](eng::Vec2 at, std::int32_t, float, std::int32_t) { return make("simple", at); };
    }

    QueuedObjects heard;
    SceneObjectMakers savedMakers;
    std::vector<std::string> asked;
    eng::Vec2 askedAt;
};

TEST_F(SceneObjectsTest, FogComesToEverySuitOfTheFlyingWorldAndToNoOther)
{
    sceneObjectMakers().cloudFog = [] { return EntityFactory::createObject("static"); };
    const struct {
        const char* character;
        bool fog;
    } rows[] = {{"pilot", true}, {"jetace", true}, {"original", false}, {"headphones", false},
        {"umbrella", false}, {"nobody", false}};
    for (const auto& row : rows) {
        Globals::ActiveCharacter = row.character;
        // A new generator has fog due at once. A shared one would still be waiting out its 3000
        // points after the pilot row and would refuse jetace.
        SceneObjectsGenerator objects;
        EXPECT_EQ(objects.generateRandomObject(DesiredObjectType::CloudFog, scene, false).isSet(), row.fog)
            << row.character;
    }
}

TEST_F(SceneObjectsTest, FogComesAtOnceAndThenEvery3000PointsOfScroll)
{
    sceneObjectMakers().cloudFog = [] { return EntityFactory::createObject("static"); };
    Globals::ActiveCharacter = "pilot";
    SceneObjectsGenerator objects;
    const EntityId fog = objects.generateRandomObject(DesiredObjectType::CloudFog, scene, false);
    ASSERT_TRUE(fog.isSet());
    EXPECT_EQ(nodePosition(fog), (eng::Vec2 {0, 960 + 100}));
    EXPECT_FALSE(objects.generateRandomObject(DesiredObjectType::CloudFog, scene, false).isSet());
    // This leaves 3000 - 2999 = 1 point to go, so fog is still refused; the next single point
    // brings it due.
    objects.moveWithOffset(-2999);
    EXPECT_FALSE(objects.generateRandomObject(DesiredObjectType::CloudFog, scene, false).isSet());
    objects.moveWithOffset(-1);
    EXPECT_TRUE(objects.generateRandomObject(DesiredObjectType::CloudFog, scene, false).isSet());
    EXPECT_FLOAT_EQ(objects.countdown(DesiredObjectType::CloudFog), 3000) << "set, not added";

    sceneObjectMakers().cloudFog = nullptr;
    // Reset takes the countdown from 3000 back to 0, so the missing maker is the sole reason that
    // no fog comes.
    objects.reset();
    EXPECT_FALSE(objects.generateRandomObject(DesiredObjectType::CloudFog, scene, false).isSet());
    EXPECT_FLOAT_EQ(objects.countdown(DesiredObjectType::CloudFog), 0) << "no fog made, none counted";
}

TEST_F(SceneObjectsTest, ABalloonIsQueuedOnlyOnAStaticNewestPlatform)
{
    SceneObjectsGenerator objects;
    const EntityId staticOne = platform(200, 800);
    EXPECT_FALSE(objects.generateRandomObject(DesiredObjectType::Balloon, scene, false).isSet());
    EXPECT_TRUE(heard.heard.empty()) << "500 points to scroll first";
    objects.moveWithOffset(-500);

    // An unsuitable platform doesn't use up the turn: the countdown stays at 0, and the balloon
    // waits for the next static platform.
    for (std::int32_t type : {EntityType::MovingPlatform, EntityType::BrokenPlatform}) {
        platform(300, 900, type);
        EXPECT_FALSE(objects.generateRandomObject(DesiredObjectType::Balloon, scene, false).isSet());
        EXPECT_TRUE(heard.heard.empty()) << type;
        EXPECT_FLOAT_EQ(objects.countdown(DesiredObjectType::Balloon), 0);
    }
    // Success shows in the queued request and not in the returned id, which stays unset. The host
    // is marked as carrying a balloon, while the older static platform stays unmarked.
    const EntityId host = platform(320, 1000);
    EXPECT_FALSE(objects.generateRandomObject(DesiredObjectType::Balloon, scene, false).isSet())
        << "the game scene builds it later";
    ASSERT_EQ(heard.heard.size(), 1u);
    ASSERT_EQ(heard.heard[0].requests.size(), 1u);
    const PendingEntity& balloon = heard.heard[0].requests[0];
    EXPECT_EQ(balloon.parent, host);
    EXPECT_EQ(balloon.position, (eng::Vec2 {320, 1000}));
    EXPECT_EQ(balloon.entityType, EntityType::Balloon);
    EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), EntityType::Balloon);
    EXPECT_EQ(Entity::getIntegerProperty(staticOne, Key::HasBonusObject), 0);
    EXPECT_FLOAT_EQ(objects.countdown(DesiredObjectType::Balloon), 700);
    EXPECT_FALSE(objects.generateRandomObject(DesiredObjectType::Coins, scene, false).isSet());
}

TEST_F(SceneObjectsTest, FormationsAlternateTheirMakersAndQueueTheirPatternsCopters)
{
    installFormationMakers(4);
    platform(320, 1000);
    SceneObjectsGenerator objects;
    objects.moveWithOffset(-500);
    EXPECT_FALSE(objects.generateRandomObject(DesiredObjectType::MiniCopters, scene, false).isSet())
        << "both makers switched off";
    EXPECT_TRUE(asked.empty());

    objects.templateFormationsEnabled = objects.simpleFormationsEnabled = true;
    for (int i = 0; i < 3; ++i) {
        heard.heard.clear();
        // Makes the next formation due without scrolling through the 2500 points that the round
        // before set.
        objects.countdown(DesiredObjectType::MiniCopters) = 0;
        const EntityId root = objects.generateRandomObject(DesiredObjectType::MiniCopters, scene, false);
        ASSERT_TRUE(root.isSet());
        EXPECT_EQ(objects.formationRoot, root);
        // The stub's path ends 1000 above the asked height, and 1500 is added to that length. The
        // asked height is 250 above the platform at 1000.
        EXPECT_FLOAT_EQ(objects.countdown(DesiredObjectType::MiniCopters), 1000 + 1500);
        EXPECT_EQ(askedAt.y, 1250);
        EXPECT_TRUE((askedAt.x >= 400 && askedAt.x <= 450) || (askedAt.x >= 150 && askedAt.x <= 190))
            << askedAt.x;
        ASSERT_EQ(heard.heard.size(), 1u);
        const auto& copters = heard.heard[0].requests;
        ASSERT_EQ(copters.size(), 3u);
        // Pattern 4 has three slots, one copter of kind 1 above the root and two of kind 2 below
        // it on either side. They travel in a single message, each with the root as parent.
        const eng::Vec2 offsets[] = {{0, 50}, {-50, -50}, {50, -50}};
        const std::int32_t kinds[] = {1, 2, 2};
        for (std::size_t c = 0; c < copters.size(); ++c) {
            EXPECT_EQ(copters[c].parent, root);
            EXPECT_EQ(copters[c].offset, offsets[c]);
            EXPECT_EQ(copters[c].param, kinds[c]);
            EXPECT_EQ(copters[c].entityType, EntityType::MiniCopter);
        }
    }
    // The makers take turns, starting with the simple one; the attempt with both switched off
    // asked neither.
    EXPECT_EQ(asked, (std::vector<std::string> {"simple", "template", "simple"}));
    EXPECT_FALSE(objects.generateRandomObject(DesiredObjectType::MiniCopters, scene, false).isSet())
        << "not due again yet";

    // Only the removal of the current root matters. Another entity leaves the wait at 2500, while
    // the root's removal cuts it to 300 and clears formationRoot.
    MsgWithEntity other(Msg_Remove_Entity_From_Scene, EntityFactory::createObject("static"));
    objects.handleMessage(other);
    EXPECT_FLOAT_EQ(objects.countdown(DesiredObjectType::MiniCopters), 2500);
    MsgWithEntity root(Msg_Remove_Entity_From_Scene, objects.formationRoot);
    objects.handleMessage(root);
    EXPECT_FLOAT_EQ(objects.countdown(DesiredObjectType::MiniCopters), 300);
    EXPECT_FALSE(objects.formationRoot.isSet());

    // A pattern without slots still makes the formation, with no copters queued.
    installFormationMakers(9);
    // The wait is still 300 after the root's removal, so it is zeroed to make this formation due.
    objects.countdown(DesiredObjectType::MiniCopters) = 0;
    heard.heard.clear();
    EXPECT_TRUE(objects.generateRandomObject(DesiredObjectType::MiniCopters, scene, false).isSet());
    ASSERT_EQ(heard.heard.size(), 1u);
    EXPECT_TRUE(heard.heard[0].requests.empty());
}

} // namespace
} // namespace kz2
