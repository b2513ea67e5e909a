/*
 * Puts three tackle monsters on one line entity and walks it into both margins, checking that the
 * speed changes sign, that the members' sprites flip with it, and that losing a member does not
 * upset the rest.
 */
#include "Components/Monsters/FootballLineup.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

TEST_F(ObjectsTest, AFootballLineTurnsAtItsMarginWithEveryMemberAndWalksOnWhenOneIsGone)
{
    const EntityId line = makeEntity({495, 600}, 0, 0);
    auto* walk = createComponent<FootballLineupBehaviorComponent>(line);
    std::vector<EntityId> members;
    for (int i = 0; i < 3; ++i) {
        const EntityId tackle = makeEntity({0, 0}, EntityClass::Monster, EntityType::TackleMonster);
        createComponent<SpriteComponent>(tackle);
        // Looked up again after each round of creating components, so no pointer from before is
        // used.
        walk = Entity::getComponent<FootballLineupBehaviorComponent>(line);
        walk->addTackleMonster(tackle);
        members.push_back(tackle);
    }
    addToScene(line);
    const auto art
        = [](EntityId tackle) { return Entity::getComponent<SpriteComponent>(tackle)->getSprite(); };

    // 247.5 + 2 passes the bound 248 and is mirrored back to 246.5.
    walk->performBehavior();
    // The bounds are in half points: 495 counts as 247.5, and the mirrored 246.5 is 493 here.
    EXPECT_FLOAT_EQ(nodeOf(line)->getPositionX(), 493);
    EXPECT_FLOAT_EQ(nodeOf(line)->getPositionY(), 600);
    EXPECT_LT(walk->getSpeed(), 0);
    for (const EntityId tackle : members) {
        EXPECT_TRUE(art(tackle)->isFlippedX());
    }

    // The line still heads left from the first turn, so it meets the other margin with one member
    // already destroyed.
    Entity::destroy(members[1]);
    nodeOf(line)->setPositionX(146);
    walk->performBehavior();
    EXPECT_GT(walk->getSpeed(), 0);
    EXPECT_FALSE(art(members[0])->isFlippedX());
    EXPECT_FALSE(art(members[2])->isFlippedX());
}

} // namespace
} // namespace kz2
