/*
 * Builds the leaking pipes, their plain connecting pieces, the dripping pipes with their drops,
 * and the exploding water platforms, and registers the placeable ones by key. A valve pipe starts
 * from a common pipe with two static bodies, gets a ValveComponent, and then receives leaks and a
 * valve as child sprites. The parts are not handed to that component; they carry its names, and
 * the leak loops carry its tag, so these constants are the link between the two. Small functions
 * without arguments fix the choice of side, because the rows take such functions.
 */
#include "Recipes/PlumberRecipes.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Components/Platforms/ExplodingWaterPlatform.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/Valve.h"
#include "Components/Platforms/WaterSurfaces.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Render/Sprite.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr const char* PipeFrame = "platforms/pipe-platform.png";
constexpr const char* LeakFrame = "water-leak-1.png";
// A counted loop, long enough to seem endless: at half a second a round it would run for almost 14
// hours.
constexpr unsigned LeakLoops = 100000;
constexpr eng::Vec2 CentredAnchor {0.5f, 0.5f};
constexpr eng::Vec2 LeakAnchor {0, 0.5f}; // the spray leaves its frame's left edge

// Where the parts sit in the pipe's sprite, in points from its lower-left corner.
constexpr eng::Vec2 LeftLeakAt {108, 17};
// Left of the pipe's sprite, while the leak named left sits at 108, to the right of the round
// valve at 60. The names do not tell the end of the pipe.
constexpr eng::Vec2 RightLeakAt {-70, 17};
constexpr eng::Vec2 LeverAt {49, 19};
constexpr eng::Vec2 LeverAnchor {0.208f, 0.5f}; // the lever's hub
constexpr float LeverOpenRotation = -90; // degrees: standing up while the pipe leaks
constexpr eng::Vec2 RoundValveAt {60, 18};
constexpr eng::Vec2 SideValveAtLeft {-5, 17};
constexpr eng::Vec2 SideValveAtRight {125, 17};
constexpr eng::Vec2 UnderLeakAt {60, -20};
constexpr float UnderLeakRotation = 90; // degrees: spraying downwards
constexpr eng::Vec2 CrackAt {60, 15};

constexpr float ConnectingPipeVisibility = 130; // points
// The connecting and side pipes have no shape to take a visibility from, so theirs is given as a
// number.
constexpr float SidePipeVisibility = 48; // points
// From rest, ten frames of this give a speed of 3 points a frame downwards.
constexpr float DropFall = -0.3f; // points a frame a frame

// The pipe that every leaking kind stands on: art, scrolling, and the top and slab bodies.
Recipe pipePlatform(std::int32_t type)
{
    Recipe pipe(type, EntityClass::Platform, EntityLayer::Platforms);
    pipe.themedSprite(PipeFrame);
    pipe.scrollable();
    pipe.visibilityFromShape(shapes::platformShape);
    pipe.body(shapes::platformTopShape, CollisionType::Static);
    pipe.body(shapes::platformShape, CollisionType::Static);
    return pipe;
}

// Answers null when the part could not be made, so callers test the result before they turn or
// flip it.
eng::Sprite* namedPart(Recipe& pipe, const char* frame, eng::Vec2 anchor, eng::Vec2 at, const char* name)
{
    eng::Sprite* part = pipe.themedChild(frame, anchor, at);
    if (part) {
        part->setName(name);
    }
    return part;
}

// A leak that sprays round and round under the tag the valve stops it by.
void spray(eng::Sprite* leak, eng::Animate* animation)
{
    if (!leak) {
        return;
    }
    // The tag goes on the outer repeat because that is the action the leak runs; a stop by tag
    // looks at running actions, not at the animation inside one.
    eng::Action* loop = eng::Repeat::create(animation, LeakLoops);
    loop->setTag(ValveComponent::LeakLoopTag);
    leak->runAction(loop);
}

// The leaks at either end of a lever or round valve pipe; the right one sprays leftwards.
void endLeaks(Recipe& pipe, bool leftLeak, bool rightLeak)
{
    eng::Animate* animation = leakLoopAnimation();
    if (leftLeak) {
        spray(namedPart(pipe, LeakFrame, LeakAnchor, LeftLeakAt, ValveComponent::LeftLeakName), animation);
    }
    if (rightLeak) {
        eng::Sprite* leak
            = namedPart(pipe, LeakFrame, LeakAnchor, RightLeakAt, ValveComponent::RightLeakName);
        if (leak) {
            // Mirrors only the picture, so that the spray points left; the position and anchor
            // stay as they were set.
            leak->setFlippedX(true);
        }
        // An action drives one target at a time, and the left leak may already be running the
        // first copy.
        spray(leak, animation->clone());
    }
}

} // namespace

// With both flags false the pipe has its lever but no leak.
EntityId createPipeWithLeverValve(bool leftLeak, bool rightLeak)
{
    Recipe pipe = pipePlatform(EntityType::PipeWithLeverValve);
    // The lever has a body of its own, added after the pipe's top and slab. The round and side
    // valves are only pictures on the pipe.
    pipe.body(shapes::valveLeverShape, CollisionType::Static);
    pipe.attach<ValveComponent>();
    endLeaks(pipe, leftLeak, rightLeak);
    if (eng::Sprite* lever = namedPart(pipe, "valve.png", LeverAnchor, LeverAt, ValveComponent::LeverName)) {
        lever->setRotation(LeverOpenRotation);
    }
    return pipe.id();
}

EntityId createPipePlatformWithTwoLeakLeverValve()
{
    return createPipeWithLeverValve(true, true);
}

EntityId createPipePlatformWithLeftLeakLeverValve()
{
    return createPipeWithLeverValve(true, false);
}

EntityId createPipePlatformWithRightLeakLeverValve()
{
    return createPipeWithLeverValve(false, true);
}

// Like the lever pipe but without a third body, and with a valve that needs no starting rotation.
EntityId createPipeWithRoundValve(bool leftLeak, bool rightLeak)
{
    Recipe pipe = pipePlatform(EntityType::PipeWithRoundValve);
    pipe.attach<ValveComponent>();
    endLeaks(pipe, leftLeak, rightLeak);
    namedPart(pipe, "valve-round.png", CentredAnchor, RoundValveAt, ValveComponent::RoundValveName);
    return pipe.id();
}

EntityId createPipePlatformWithTwoLeakRoundValve()
{
    return createPipeWithRoundValve(true, true);
}

EntityId createPipePlatformWithLeftLeakRoundValve()
{
    return createPipeWithRoundValve(true, false);
}

EntityId createPipePlatformWithRightLeakRoundValve()
{
    return createPipeWithRoundValve(false, true);
}

// The flag chooses the end where the valve sits; the leak and the crack stay in the middle either
// way. The two valve places, -5 and 125, lie evenly around 60, the x of both the crack and the
// leak.
EntityId createPipeWithSideValve(bool valveAtLeft)
{
    Recipe pipe = pipePlatform(EntityType::PipeWithSideValve);
    pipe.attach<ValveComponent>();
    eng::Sprite* valve = namedPart(pipe, "water-valve-side/0.png", CentredAnchor,
        valveAtLeft ? SideValveAtLeft : SideValveAtRight, ValveComponent::SideValveName);
    if (valve && !valveAtLeft) {
        // The picture is drawn for the left end, so the right end shows it mirrored.
        valve->setFlippedX(true);
    }
    // Centred, unlike the end leaks, so the quarter turn below spins the spray about its own
    // middle and leaves it at the same place under the pipe.
    eng::Sprite* leak = namedPart(pipe, LeakFrame, CentredAnchor, UnderLeakAt, ValveComponent::LeakName);
    if (leak) {
        leak->setRotation(UnderLeakRotation);
    }
    spray(leak, leakLoopAnimation());
    // This name is a plain string here, not one of ValveComponent's constants.
    namedPart(pipe, "crack.png", CentredAnchor, CrackAt, "crackSprite");
    return pipe.id();
}

EntityId createPipePlatformWithSideValveInLeft()
{
    return createPipeWithSideValve(true);
}

EntityId createPipePlatformWithSideValveInRight()
{
    return createPipeWithSideValve(false);
}

// Scenery only: it has no body, so nothing can land on it or bump into it.
EntityId createConnectingPipe()
{
    Recipe pipe(EntityType::ConnectingPipe, EntityClass::SceneObject, EntityLayer::Platforms);
    pipe.themedSprite("platforms/connecting-pipe.png");
    pipe.visibility(ConnectingPipeVisibility);
    pipe.scrollable();
    return pipe.id();
}

// The picture is used as it is for the left piece and mirrored for the right one.
EntityId createSidePipe(bool flipped)
{
    Recipe pipe(EntityType::SidePipe, EntityClass::SceneObject, EntityLayer::Platforms);
    pipe.themedSprite("platforms/side-pipe.png");
    if (eng::Sprite* sprite = pipe.sprite(); sprite && flipped) {
        sprite->setFlippedX(true);
    }
    pipe.visibility(SidePipeVisibility);
    pipe.scrollable();
    return pipe.id();
}

EntityId createSidePipeLeft()
{
    return createSidePipe(false);
}

EntityId createSidePipeRight()
{
    return createSidePipe(true);
}

EntityId createWaterDropPlatform(bool dripAtLeft)
{
    Recipe pipe = pipePlatform(EntityType::WaterDropPlatform);
    // The side is kept as a number: 1 drips at the left, 0 at the right. This pipe has neither a
    // valve nor leak sprites.
    pipe.attach<DrippingWaterComponent>()->_leftSide = dripAtLeft ? 1.0f : 0.0f;
    return pipe.id();
}

EntityId createWaterDropPlatformLeft()
{
    return createWaterDropPlatform(true);
}

EntityId createWaterDropPlatformRight()
{
    return createWaterDropPlatform(false);
}

EntityId createWaterDrop()
{
    Recipe drop(EntityType::WaterDrop, EntityClass::SceneObject, EntityLayer::Items);
    drop.themedSprite("drop-1.png");
    drop.scrollable();
    auto* fall = drop.attach<FallBehaviorComponent>();
    // The fall gets its acceleration before it is started, and the drop is already falling when
    // the recipe returns it.
    fall->configure(DropFall, 0, 0);
    fall->makeFall();
    drop.visibilityFromShape(shapes::waterDropShape);
    drop.body(shapes::waterDropShape, CollisionType::Dynamic);
    return drop.id();
}

namespace {

// Both water bombs have the same art and bodies; only the component and the entity type differ.
// The two are passed separately, so each caller has to pair them correctly.
template<class Bomb> EntityId waterBomb(std::int32_t type)
{
    Recipe bomb(type, EntityClass::Platform, EntityLayer::Platforms);
    bomb.themedSprite("exploding-platform/platform-empty.png");
    bomb.scrollable();
    bomb.attach<Bomb>();
    bomb.visibilityFromShape(shapes::platformShape);
    // The thin top goes on before the slab, the same order of bodies as in pipePlatform.
    bomb.body(shapes::platformTopShape, CollisionType::Static);
    bomb.body(shapes::platformShape, CollisionType::Static);
    return bomb.id();
}

} // namespace

EntityId createExplodingWaterPlatform()
{
    return waterBomb<ExplodingWaterPlatformComponent>(EntityType::ExplodingWaterPlatform);
}

EntityId createTimerExplodingWaterPlatform()
{
    return waterBomb<TimerExplodingWaterPlatformComponent>(EntityType::TimerExplodingWaterPlatform);
}

void addPlumberRows()
{
    // The valve pipes and the dripping pipes share this one icon, so only the key tells these rows
    // apart. The falling drop has no row of its own.
    constexpr const char* PipeIcon = "original/platforms/pipe-platform.png";
    EntityFactory::addEntryToMap("pipeA", PipeIcon, createPipePlatformWithTwoLeakLeverValve);
    EntityFactory::addEntryToMap("pipeA-L", PipeIcon, createPipePlatformWithLeftLeakLeverValve);
    EntityFactory::addEntryToMap("pipeA-R", PipeIcon, createPipePlatformWithRightLeakLeverValve);
    EntityFactory::addEntryToMap("pipeB-L", PipeIcon, createPipePlatformWithSideValveInLeft);
    EntityFactory::addEntryToMap("pipeB-R", PipeIcon, createPipePlatformWithSideValveInRight);
    EntityFactory::addEntryToMap("pipeC", PipeIcon, createPipePlatformWithTwoLeakRoundValve);
    EntityFactory::addEntryToMap("pipeC-L", PipeIcon, createPipePlatformWithLeftLeakRoundValve);
    EntityFactory::addEntryToMap("pipeC-R", PipeIcon, createPipePlatformWithRightLeakRoundValve);
    EntityFactory::addEntryToMap("ConnP", "original/platforms/connecting-pipe.png", createConnectingPipe);
    constexpr const char* SidePipeIcon = "original/platforms/side-pipe.png";
    EntityFactory::addEntryToMap("SideP-L", SidePipeIcon, createSidePipeLeft);
    EntityFactory::addEntryToMap("SideP-R", SidePipeIcon, createSidePipeRight);
    EntityFactory::addEntryToMap("drop-L", PipeIcon, createWaterDropPlatformLeft);
    EntityFactory::addEntryToMap("drop-R", PipeIcon, createWaterDropPlatformRight);
    constexpr const char* BombIcon = "original/exploding-platform/platform-empty.png";
    EntityFactory::addEntryToMap("WBomb", BombIcon, createExplodingWaterPlatform);
    EntityFactory::addEntryToMap("TWBomb", BombIcon, createTimerExplodingWaterPlatform);
}

} // namespace kz2
