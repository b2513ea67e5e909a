#include "Recipes/BuilderRecipes.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "Recipes/SharedSteps.h"

namespace kz2 {

// The halves share the tumbling shapes of the broken platform's halves: both are 60 x 36 pieces.
EntityId createBrokenBlockLeft()
{
    return createScenePhysicsPiece(
        "platforms/blocks/brick-left.png", "brokenLeftPieceShape", EntityType::BrokenBlock);
}

EntityId createBrokenBlockRight()
{
    return createScenePhysicsPiece(
        "platforms/blocks/brick-right.png", "brokenRightPieceShape", EntityType::BrokenBlock);
}

} // namespace kz2
