/*
 * Checks the searches that pick a platform or a free spot in a scene, using a handful of entities
 * at hand-picked coordinates. Each entity is made and then added to the scene, and the order of
 * adding matters because one search goes by activation and not by height. The spot search draws at
 * random, so it is called many times and the set of x values it gave is compared as a whole.
 */
#include "Utils/SafePlatformSearch.h"

#include "Base/Random.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"

#include "../Components/ObjectsFixture.h"

#include <set>

namespace kz2 {
namespace {

using testing::ObjectsTest;

class SafeSearchTest : public ObjectsTest {
protected:
    EntityId put(std::int32_t type, eng::Vec2 at, std::int32_t entityClass = EntityClass::Platform)
    {
        const EntityId id = makeEntity(at, entityClass, type);
        addToScene(id);
        return id;
    }
    std::set<float> placesAt(eng::Vec2 position)
    {
        // Gathers the distinct x values of 400 draws, enough that a handful of free places should
        // all turn up; 30 is the step between places and 180 the least distance to the side.
        std::set<float> xs;
        for (int i = 0; i < 400; ++i) {
            xs.insert(findNearestSafePlaceAbovePositionWithRadius(scene, position, 30, 180).x);
        }
        return xs;
    }
};

TEST_F(SafeSearchTest, TheTopMostIsTheLastActivatedSafePlatformAndNearestAboveSkipsTheSameHeight)
{
    EXPECT_FALSE(findTopMostSafePlatform(scene).isSet());
    const EntityId low = put(EntityType::StaticPlatform, {100, 100});
    const EntityId level = put(EntityType::StaticPlatform, {300, 200});
    const EntityId above = put(EntityType::MovingLoopPlatform, {300, 300});
    const EntityId moving = put(EntityType::MovingPlatform, {300, 50}); // lower, but activated later
    // Neither this broken platform nor the monster after it may be chosen, though both are higher
    // and activated later than the safe ones.
    put(EntityType::BrokenPlatform, {300, 700});
    put(EntityType::ClassicBlueMonster, {300, 800}, EntityClass::Monster);
    EXPECT_EQ(findTopMostSafePlatform(scene), moving);
    // From height 200 the platform at 200 itself is skipped and the one at 300 is found.
    EXPECT_EQ(findNearestSafePlatformAbovePosition(scene, {0, 200}), above);
    EXPECT_EQ(findNearestSafePlatformAbovePosition(scene, {0, 50}), low);
    EXPECT_EQ(findNearestSafePlatformAbovePosition(scene, {0, 100}), level);
    EXPECT_FALSE(findNearestSafePlatformAbovePosition(scene, {0, 300}).isSet());
}

TEST_F(SafeSearchTest, TheChaseGoesToAFreeStaticPlatformFarEnoughToTheSide)
{
    const EntityId spring = put(EntityType::StaticPlatform, {400, 300});
    Entity::setIntegerProperty(spring, Key::HasBonusObject, EntityType::Spring);
    const EntityId carrier = put(EntityType::StaticPlatform, {420, 320});
    Entity::addChild(carrier, Entity::create());
    put(EntityType::MovingPlatform, {440, 340});
    put(EntityType::StaticPlatform, {279, 360}); // 179 points to the side: too close
    // Exactly 180 points from x 100, so the least distance is inclusive; the lower candidates fail
    // for a bonus object, a child, a moving type or 179 points.
    const EntityId farEnough = put(EntityType::StaticPlatform, {280, 380});
    EXPECT_EQ(
        findNearestSafePlatformAbovePositionWithOffsetAndDistance(scene, {100, 200}, 50, 180), farEnough);

    // Something activated after it sits on its point: the search goes on past it.
    const EntityId sitter = put(0, {280, 430}, EntityClass::SceneObject);
    // The size makes the sitter cover (280, 430), which is the platform's height of 380 plus the
    // offset of 50.
    nodeOf(sitter)->setContentSize({20, 20});
    EXPECT_FALSE(
        findNearestSafePlatformAbovePositionWithOffsetAndDistance(scene, {100, 200}, 50, 180).isSet());
}

TEST_F(SafeSearchTest, APlaceIsOneOfTheStepsAwayFromThePositionThatNoTestRectangleCovers)
{
    eng::seedRandomEngine(5);
    // Multiples of 30 at least 180 from x 320: 120 is 200 away and 510 is 190 away, while 150 and
    // 480 are too near.
    EXPECT_EQ(placesAt({320, 500}), (std::set<float> {60, 90, 120, 510, 540, 570}));

    // A rectangle across the band over x 40 to 130 takes 60, 90 and 120.
    const EntityId wall = put(0, {40, 480}, EntityClass::SceneObject);
    createComponent<VisibilityComponent>(wall)->setAABBRect({0, 0, 90, 40});
    EXPECT_EQ(placesAt({320, 500}), (std::set<float> {510, 540, 570}));
    // Out of the band it takes nothing.
    EXPECT_EQ(placesAt({320, 700}), (std::set<float> {60, 90, 120, 510, 540, 570}));

    // A pool walk may move its components: the wall's is found again.
    Entity::getComponent<VisibilityComponent>(wall)->setAABBRect({-40, 0, 640, 40});
    // The rectangle now spans x 0 to 640 and covers every place, so all draws give the zero
    // vector, whose x is the lone 0.
    EXPECT_EQ(placesAt({320, 500}), (std::set<float> {0}));
    EXPECT_EQ(findNearestSafePlaceAbovePositionWithRadius(scene, {320, 500}, 0, 180), eng::Vec2 {});
}

} // namespace
} // namespace kz2
