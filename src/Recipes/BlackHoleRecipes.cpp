/*
 * Builds two holes, one plain and one with a hinged lid, and registers a creator for each. Both
 * take the same route: themed picture, static shape, behavior, scrolling, then a visibility shape.
 * They carry the class BlackHole but separate types, so code that looks at the class meets both.
 */
#include "Recipes/BlackHoleRecipes.h"

#include "Components/Monsters/BlackHole.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr const char* LidFrame = "blackhole-lid-plumber.png";
// The lid hangs open from its hinge at the left of the hole's mouth; closing turns it over the mouth.
constexpr eng::Vec2 LidHinge {0.155f, 0.5f}; // fraction of the lid's frame
constexpr float LidOpenRotation = 90.0f; // degrees
constexpr eng::Vec2 LidPosition {12.0f, 72.0f}; // points in the hole's sprite

// Needs the hole's sprite, so it runs after themedSprite. If either sprite is missing, the hole is
// left without a lid and the rest of it is still built.
void hangLid(Recipe& hole)
{
    eng::Sprite* body = hole.sprite();
    eng::Sprite* lid = resourceHelper::getSpriteForTheme(LidFrame);
    if (!body || !lid) {
        return;
    }
    // The name is the component's own constant, so the child can be looked up by it.
    lid->setName(BlackHolePlumberComponent::LidName);
    lid->setAnchorPoint(LidHinge);
    lid->setRotation(LidOpenRotation);
    lid->setPosition(LidPosition);
    body->addChild(lid);
}

} // namespace

EntityId createBlackHole()
{
    Recipe hole(EntityType::BlackHole, EntityClass::BlackHole, EntityLayer::Platforms);
    hole.themedSprite("blackhole.png");
    hole.body(shapes::blackHoleShape, CollisionType::Static);
    // A second shape beside the first, kept as a sensor; the plumber's hole has just the one
    // static body.
    hole.body(shapes::blackHoleSensorShape, CollisionType::Static)->setSensor(true);
    hole.attach<BlackHoleBehaviorComponent>();
    hole.scrollable();
    hole.visibilityFromShape(shapes::blackHoleVisibilityShape);
    return hole.id();
}

EntityId createBlackHolePlumber()
{
    Recipe hole(EntityType::BlackHolePlumber, EntityClass::BlackHole, EntityLayer::Platforms);
    hole.themedSprite("blackhole-plumber.png");
    hangLid(hole);
    hole.body(shapes::blackHolePlumberShape, CollisionType::Static);
    hole.attach<BlackHolePlumberComponent>();
    hole.scrollable();
    hole.visibilityFromShape(shapes::blackHolePlumberVisibilityShape);
    return hole.id();
}

void addBlackHoleRows()
{
    EntityFactory::addEntryToMap("hole", "original/blackhole.png", createBlackHole);
    EntityFactory::addEntryToMap("blackHP", "original/blackhole-plumber.png", createBlackHolePlumber);
}

} // namespace kz2
