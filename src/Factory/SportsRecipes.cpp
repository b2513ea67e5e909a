#include "Factory/SportsRecipes.h"

#include "Components/Monsters/FootballLineup.h"
#include "Components/Monsters/StompReactions.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr eng::Size LineSize {300.0f, 128.0f}; // points
constexpr eng::Vec2 Centre {0.5f, 0.5f};
constexpr float MemberX[] = {50.0f, 150.0f, 250.0f}; // points in the line's node
constexpr float LineVisibility = 2.0f; // points

} // namespace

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
    Recipe line(Entity::create());
    line.setInteger(Key::Layer, EntityLayer::Monsters);
    eng::Node* node = eng::Node::create();
    node->setIgnoreAnchorPointForPosition(false);
    node->setAnchorPoint(Centre);
    node->setContentSize(LineSize);
    line.holdNode(node);
    line.attach<FootballLineupBehaviorComponent>();
    for (const float x : MemberX) {
        const EntityId member = createTackleMonsterNoMovement();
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

void addSportsRows()
{
    EntityFactory::addEntryToMap("lineup", "original/monsters/tackle-monster.png", createTackleMonsterLineup);
}

} // namespace kz2
