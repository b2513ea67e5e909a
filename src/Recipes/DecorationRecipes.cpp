#include "Recipes/DecorationRecipes.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/Recipe.h"
#include "Game/StartupAnimationComponents.h"

namespace kz2 {

EntityId createLogo()
{
    constexpr float LogoVisibility = 50; // points above its position
    Recipe logo(EntityType::Logo, EntityClass::Background, EntityLayer::Items);
    logo.sceneNode("loadinglogo_2");
    logo.scrollable();
    logo.visibility(LogoVisibility);
    logo.attach<StartupLogoOpacityComponent>();
    return logo.id();
}

} // namespace kz2
