/*
 * Builds the logo, two invisible height guides and a gray platform. The guides share one builder
 * and differ in type and reach, while the platform is an ordinary static one with its frame
 * swapped. The rows register the guides and the platform; the logo is left out of them.
 */
#include "Recipes/DecorationRecipes.h"

#include "Core/Entity.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/StartupAnimationComponents.h"
#include "Resources/SpriteComponent.h"

namespace kz2 {
namespace {

constexpr float JumpReach = 174; // points of a plain jump's climb, which the guide stays visible for
constexpr float SpringReach = 508; // points of a spring's climb

// A guide has no sprite to take a size from, so its reach is passed in as the visibility offset.
EntityId ruler(std::int32_t type, float reach)
{
    Recipe guide(type, EntityClass::SceneObject, EntityLayer::Items);
    guide.scrollable();
    guide.visibility(reach);
    return guide.id();
}

} // namespace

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

EntityId createJumpRulerGuide()
{
    return ruler(EntityType::JumpRulerGuide, JumpReach);
}

EntityId createSpringJumpRulerGuide()
{
    return ruler(EntityType::SpringJumpRulerGuide, SpringReach);
}

EntityId createGrayPlatform()
{
    const EntityId platform = createStaticPlatform();
    // Just the picture changes here: shapes and behavior stay those of createStaticPlatform, and
    // without a sprite component the platform is returned as it was built.
    if (auto* sprite = Entity::getComponent<SpriteComponent>(platform)) {
        updateSpriteWithFrameForTheme(sprite->getSprite(), "platforms/gray-platform.png");
    }
    return platform;
}

void addDecorationRows()
{
    EntityFactory::addEntryToMap("jruler", "editor/jump-max-line-preview.png", createJumpRulerGuide);
    EntityFactory::addEntryToMap("sruler", "editor/spring-max-line-preview.png", createSpringJumpRulerGuide);
    EntityFactory::addEntryToMap("gray", "plumber/platforms/gray-platform.png", createGrayPlatform);
}

} // namespace kz2
