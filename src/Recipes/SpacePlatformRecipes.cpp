#include "Recipes/SpacePlatformRecipes.h"

#include "Components/Platforms/FallBehavior.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/Recipe.h"
#include "kz2/ShapeNames.h"

namespace kz2 {

EntityId createSpaceCrumblingPlatformRockPieceEntity()
{
    Recipe piece(EntityType::SpaceCrumblingPlatformRockPiece, EntityClass::SceneObject, EntityLayer::Platforms);
    piece.themedSprite("crumbling-platform/crumbling-platform.png");
    piece.scrollable();
    piece.attach<FallBehaviorComponent>();
    piece.visibilityFromShape(shapes::platformShape);
    return piece.id();
}

} // namespace kz2
