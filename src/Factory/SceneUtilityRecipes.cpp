#include "Factory/SceneUtilityRecipes.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"

namespace kz2 {
namespace {

constexpr float MarkerLineOffset = 7.0f; // points: the lines' art is a thin strip

EntityId createMarkerLine(std::int32_t type, const char* frameName)
{
    Recipe line(type, EntityClass::SceneObject, EntityLayer::Background);
    line.exactSprite(frameName);
    line.scrollable();
    line.visibility(MarkerLineOffset);
    return line.id();
}

} // namespace

EntityId createSpriteObject(const char* frameName)
{
    Recipe object(EntityType::SpriteObject, EntityClass::SceneObject, EntityLayer::WorldFront);
    object.themedSprite(frameName);
    object.scrollable();
    object.visibilityFromFrame();
    return object.id();
}

EntityId createCustomSpriteObject()
{
    const EntityId object = createSpriteObject("editor/custom-object.png");
    Entity::setIntegerProperty(object, Key::Layer, EntityLayer::BackOverlay);
    return object;
}

EntityId createSafeAreaEndLine()
{
    return createMarkerLine(EntityType::MarkerLine, "editor/safe-area-end.png");
}

EntityId createNoSceneLine()
{
    return createMarkerLine(EntityType::NoSceneLine, "editor/no-end-scene.png");
}

EntityId createSceneLimitEndLine()
{
    return createMarkerLine(EntityType::SceneLimitEndLine, "editor/limited-scene-end.png");
}

EntityId createEndLine()
{
    return createMarkerLine(EntityType::EndLine, "editor/end-line.png");
}

void addSceneUtilityRows()
{
    EntityFactory::addEntryToMap("csprite", "original/editor/custom-object.png", createCustomSpriteObject);
}

} // namespace kz2
