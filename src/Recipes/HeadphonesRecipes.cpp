/*
 * Builds two objects of the music-themed scenes, a drifting note and a dance-floor platform, and
 * registers both with the entity factory. The note is put together from nothing through a Recipe,
 * while the platform is a finished static platform that gains one more component. The factory rows
 * hold the creating functions themselves, so nothing is built until a row is used.
 */
#include "Recipes/HeadphonesRecipes.h"

#include "Base/Random.h"
#include "Components/Platforms/DiscoPlatform.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/AnimationComponents.h"

namespace kz2 {
namespace {

constexpr const char* NoteScene = "musicnote";
constexpr const char* WiggleClip = "wiggle";
constexpr const char* RingClip = "ring";
constexpr eng::Rect NoteBounds {-10.0f, -10.0f, 20.0f, 20.0f}; // points about the note
constexpr float CurveWidth = 10.0f; // points; the curve is half as high
constexpr float CurveSpeed = 0.023561945f; // radians per reference frame: a loop in 267 frames
constexpr int ForwardBelow = 50; // of a draw from 0 to 100: the note flies the curve forwards

} // namespace

EntityId createMusicNote()
{
    Recipe note(EntityType::MusicNote, EntityClass::SceneObject, EntityLayer::Background);
    note.sceneNode(NoteScene);
    note.scrollable();
    // The rectangle is set by hand and reaches 10 points to each side of the note: x and y both
    // run from -10 to 10.
    note.attach<VisibilityComponent>()->setAABBRect(NoteBounds);
    auto* curve = note.attach<EightCurveMovementComponent>();
    curve->setWidthParameter(CurveWidth);
    // The sign of the speed picks the direction, so notes side by side don't all circle alike: a
    // draw of 49 gives 0.0236, a draw of 50 gives -0.0236.
    curve->setSpeedParameter(eng::randomInt(0, 100) < ForwardBelow ? CurveSpeed : -CurveSpeed);
    curve->_staticMoving = true;
    auto* wiggle = note.attach<PlayRandomLoopAnimationComponent>();
    wiggle->timelineFileName = NoteScene;
    wiggle->animationName = WiggleClip;
    wiggle->randomAnimationName = RingClip;
    return note.id();
}

EntityId createDiscoPlatform()
{
    const EntityId platform = createStaticPlatform();
    createComponent<DiscoPlatformBehaviorComponent>(platform);
    return platform;
}

void addHeadphonesRows()
{
    EntityFactory::addEntryToMap("musnote", "headphones/music-note-02.png", createMusicNote);
    EntityFactory::addEntryToMap("discopl", "headphones/platforms/disco-platform.png", createDiscoPlatform);
}

} // namespace kz2
