/*
 * Builds the pieces of a race: the lines, the checkered platforms and the rival runner. createLine
 * makes both lines, and createCheckeredPlatform turns a static platform into a start or finish
 * one, to which withText can add a caption. The rival is built on its own and then handed its
 * platform by message. addRaceRows offers the line and platform creators to EntityFactory under
 * short names.
 */
#include "Recipes/RaceRecipes.h"

#include "Base/Random.h"
#include "Components/Platforms/RaceLines.h"
#include "Components/Player/RunnerAI.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Entity.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr const char* CheckeredFrame = "platforms/race-line-platform.png";
constexpr const char* RivalSuitFormat = "runner{}";
constexpr int RivalSuits = 3;
constexpr eng::Vec2 TextPosition {15.0f, 72.0f}; // points from the platform sprite's lower left
constexpr eng::Vec2 TopLeft {0.0f, 1.0f};

// The component is a template parameter because the two lines differ only in it, their entity
// type, frame and shape. The one shape gives both the body its outline and the visibility its
// bounds.
template<class Line> EntityId createLine(std::int32_t type, const char* frame, std::uint64_t shape)
{
    Recipe line(type, EntityClass::SceneObject, EntityLayer::Background);
    if (SpriteComponent* sprite = line.themedSprite(frame)) {
        // With the lower left corner as anchor, the line's position is that corner and not the
        // middle of the picture.
        sprite->getSprite()->setAnchorPoint({0.0f, 0.0f});
    }
    line.body(shape, CollisionType::Kinematic);
    line.attach<Line>();
    line.scrollable();
    line.visibilityFromShape(shape);
    return line.id();
}

EntityId createCheckeredPlatform(std::int32_t type)
{
    Recipe platform(createStaticPlatform());
    // Replaces the type that the static platform came with. Both checkered kinds attach the same
    // component below, so this value is what tells a start from a finish.
    platform.setInteger(Key::Type, type);
    if (auto* sprite = Entity::getComponent<SpriteComponent>(platform.id())) {
        sprite->loadWithSpriteFrameForTheme(CheckeredFrame);
    }
    platform.attach<RunnerStartLinePlatformComponent>();
    return platform.id();
}

EntityId withText(EntityId platform, const char* textFrame)
{
    // This Recipe wraps the existing entity, so the caption is added to the platform itself.
    Recipe(platform).themedChild(textFrame, TopLeft, TextPosition);
    return platform;
}

} // namespace

EntityId createRunnerAI()
{
    const EntityId rival = Entity::create();
    createZibbetAI(rival);
    Recipe(rival).attach<RunnerAIBehaviorComponent>();
    if (auto* look = Entity::getComponent<ZibbetJumpAnimationComponent>(rival)) {
        // A draw from 1 to 3 fills the braces: 2 gives "runner2".
        look->setInitialSuit(fmt::format(RivalSuitFormat, eng::randomInt(1, RivalSuits)));
        look->setTransitionEnabled(false);
    }
    return rival;
}

EntityId createRunnerStartLine()
{
    return createLine<RunnerStartLineComponent>(
        EntityType::RunnerStartLine, "runner-start-line.png", shapes::runnerStartLineShape);
}

EntityId createRunnerFinishLine()
{
    return createLine<RunnerFinishLineComponent>(
        EntityType::RunnerFinishLine, "runner-finish-line.png", shapes::runnerFinishLineShape);
}

EntityId createStartCheckeredPlatform()
{
    return createCheckeredPlatform(EntityType::StartCheckeredPlatform);
}

EntityId createFinishCheckeredPlatform()
{
    return createCheckeredPlatform(EntityType::FinishCheckeredPlatform);
}

EntityId createCheckeredPlatformWithStartText()
{
    return withText(createStartCheckeredPlatform(), "start-text.png");
}

EntityId createCheckeredPlatformWithFinishText()
{
    return withText(createFinishCheckeredPlatform(), "finish-text.png");
}

EntityId createStaticPlatformWithRunnerAI()
{
    const EntityId platform = createStartCheckeredPlatform();
    const EntityId rival = createRunnerAI();
    Entity::addChild(platform, rival);
    // The message tells the rival which platform is its own. It goes out last, once createRunnerAI
    // has attached the behaviour component.
    MsgWithEntity start(Msg_AI_Set_Platform, platform);
    sendMessage(rival, start);
    return platform;
}

void addRaceRows()
{
    // These creators take no arguments, so the type and caption are bound in the small functions
    // above. The two checkered rows share an icon and differ in name and creator.
    EntityFactory::addEntryToMap("start", "runner/runner-start-line.png", createRunnerStartLine);
    EntityFactory::addEntryToMap("finish", "runner/runner-finish-line.png", createRunnerFinishLine);
    EntityFactory::addEntryToMap(
        "scheck", "runner/platforms/race-line-platform.png", createStartCheckeredPlatform);
    EntityFactory::addEntryToMap(
        "fcheck", "runner/platforms/race-line-platform.png", createFinishCheckeredPlatform);
    EntityFactory::addEntryToMap("pstart", "runner/start-text.png", createCheckeredPlatformWithStartText);
    EntityFactory::addEntryToMap("pfinish", "runner/finish-text.png", createCheckeredPlatformWithFinishText);
    EntityFactory::addEntryToMap("runner", "runner/runner1/left.png", createStaticPlatformWithRunnerAI);
}

} // namespace kz2
