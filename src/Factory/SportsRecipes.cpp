/*
 * Builds the goal post, the beach ball and the tackle monsters, and registers the ones that can be
 * placed by name. The two single walkers come from one shared builder and differ in art, shapes
 * and sprite distance. The lineup is put together from still monsters: they become children of a
 * line entity, their art hangs in the line's node, and the line's behaviour component is told
 * about them. Motion and scrolling therefore belong to the line and not to its members.
 */
#include "Factory/SportsRecipes.h"

#include "Components/Monsters/FootballGoalPost.h"
#include "Components/Monsters/FootballLineup.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Platforms/FallBehavior.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

#include <cstdint>

namespace kz2 {
namespace {

constexpr eng::Size LineSize {300.0f, 128.0f}; // points
constexpr eng::Vec2 Centre {0.5f, 0.5f};
// Spaced 100 apart around the middle of the 300-point line, with 50 left at either end; a change
// to the width of LineSize calls for new values here.
constexpr float MemberX[] = {50.0f, 150.0f, 250.0f}; // points in the line's node
constexpr float LineVisibility = 2.0f; // points
constexpr float TackleToSprite = 24.0f; // points from the walker's feet to its sprite's middle
constexpr float HelmetToSprite = 26.0f;
// 1 is Box2D's default, so the ball falls with the full gravity of the world.
constexpr float BeachBallGravityScale = 1.0f;

// What differs between the walkers. It is filled by position, and the collision and visibility
// shapes are both plain 64-bit keys, so the compiler would not notice if they were swapped.
struct Walker {
    const char* frame;
    std::uint64_t body;
    std::uint64_t visibility;
    float toSprite;
};

// The entity type is TackleMonster for both walkers, so code that goes by type treats the helmeted
// one as a tackle monster too.
EntityId createWalker(const Walker& walker)
{
    Recipe monster(EntityType::TackleMonster, EntityClass::Monster, EntityLayer::Monsters);
    monster.themedSprite(walker.frame);
    monster.monsterBody(walker.body);
    standardMonsterHealth(monster);
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monster.attach<LeftRightWalkAndWobbleMotionBehaviorComponent>()->setDistToSprite(walker.toSprite);
    monsterShotDamage(monster);
    monster.scrollable();
    monster.visibilityFromShape(walker.visibility);
    return monster.id();
}

} // namespace

EntityId createFootballGoalPost()
{
    Recipe goal(EntityType::FootballGoalPost, EntityClass::SceneObject, EntityLayer::Platforms);
    goal.themedSprite("football-goal.png");
    // A kinematic body in Box2D ignores gravity and is not pushed by what hits it, so the post
    // stands still until one of the behaviours below moves it.
    goal.body(shapes::footballGoal, CollisionType::Kinematic);
    goal.attach<FootballGoalPostBehaviorComponent>();
    goal.attach<FallBehaviorComponent>();
    goal.scrollable();
    goal.visibilityFromShape(shapes::footballGoalVisibilityShape);
    return goal.id();
}

EntityId createTackleMonster()
{
    return createWalker({"monsters/tackle-monster.png", shapes::tackleMonsterCollision,
        shapes::tackleMonsterVisibility, TackleToSprite});
}

// The sprite's middle lies 26 points above the feet instead of 24, hence a distance of its own.
EntityId createBlueHelmetMonster()
{
    return createWalker({"monsters/blue-monster-helmet.png", shapes::blueMonsterHelmetCollision,
        shapes::blueMonsterHelmetVisibility, HelmetToSprite});
}

EntityId createBeachBall()
{
    Recipe ball(EntityType::BeachBall, EntityClass::SceneObject, EntityLayer::Projectiles);
    ball.themedSprite("beach-ball.png");
    PhysicsComponent* body
        = ball.body(shapes::beachBallCollisionVisibility, CollisionType::Dynamic, false, true);
    // The physics body may be absent; the ball then keeps its sprite, scrolling and visibility but
    // gets no tuning.
    if (b2Body* physics = body->getBody()) {
        physics->SetGravityScale(BeachBallGravityScale);
        // With a fixed rotation the ball would slide along the ground without turning.
        physics->SetFixedRotation(false);
    }
    ball.scrollable();
    ball.visibilityFromShape(shapes::beachBallCollisionVisibility);
    return ball.id();
}

// Repeats createWalker without the walking behaviour and without scrolling. The member's art sits
// inside the line's node, which already scrolls, so a scrollable member would be moved twice. A
// change to the health, damage or bounce of the walkers has to be made here as well.
EntityId createTackleMonsterNoMovement()
{
    Recipe monster(EntityType::TackleMonster, EntityClass::Monster, EntityLayer::Monsters);
    monster.themedSprite("monsters/tackle-monster.png");
    monster.monsterBody(shapes::tackleMonsterCollision);
    standardMonsterHealth(monster);
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monsterShotDamage(monster);
    monster.visibilityFromShape(shapes::tackleMonsterVisibility);
    return monster.id();
}

EntityId createTackleMonsterLineup()
{
    // This recipe wraps a bare entity, so the layer is written by hand and no type or class is
    // given here, unlike for the members.
    Recipe line(Entity::create());
    line.setInteger(Key::Layer, EntityLayer::Monsters);
    eng::Node* node = eng::Node::create();
    // Positions now refer to the anchor, the middle of the 300 by 128 box, while children are
    // placed from its lower left corner. The member at (150, 0) thus stands 64 points straight
    // below the line's own position.
    node->setIgnoreAnchorPointForPosition(false);
    node->setAnchorPoint(Centre);
    node->setContentSize(LineSize);
    line.holdNode(node);
    // Attached before the loop, which looks the component up to register the members.
    line.attach<FootballLineupBehaviorComponent>();
    for (const float x : MemberX) {
        const EntityId member = createTackleMonsterNoMovement();
        // The member is linked twice: here in the entity tree, and below in the node tree that
        // places and draws its art. A member without a node would still be a child of the line and
        // known to its behaviour.
        Entity::addChild(line.id(), member);
        if (eng::Node* art = Recipe(member).node()) {
            art->setPosition(x, 0.0f);
            node->addChild(art);
        }
        if (auto* walk = Entity::getComponent<FootballLineupBehaviorComponent>(line.id())) {
            walk->addTackleMonster(member);
        }
    }
    line.scrollable();
    line.visibility(LineVisibility);
    return line.id();
}

// The still tackle monster has no row, since it needs a line to carry it. "tackle" and "lineup"
// share a picture path and are told apart by name.
void addSportsRows()
{
    EntityFactory::addEntryToMap("goal", "original/football-goal.png", createFootballGoalPost);
    EntityFactory::addEntryToMap(
        "helmet", "original/monsters/blue-monster-helmet.png", createBlueHelmetMonster);
    EntityFactory::addEntryToMap("tackle", "original/monsters/tackle-monster.png", createTackleMonster);
    EntityFactory::addEntryToMap("lineup", "original/monsters/tackle-monster.png", createTackleMonsterLineup);
    EntityFactory::addEntryToMap("beach", "original/beach-ball.png", createBeachBall);
}

} // namespace kz2
