/*
 * Builds the desert's platforms, genies, lamp, scorpions and sparkles, each as a recipe that
 * gathers a picture and components and hands back an entity's id. The flying monsters find a body
 * node inside their scene and tie both the physics body and the visibility shape to it. The lamp
 * and the mini scorpion need a host platform, so each has a wrapper that first makes a sandy
 * platform and then returns that platform. Helpers hold the body, health and flight settings that
 * the genies share. The rows register creators that take no arguments.
 */
#include "Recipes/DesertRecipes.h"

#include "Base/Random.h"
#include "Base/Report.h"
#include "Components/Monsters/GenieLamp.h"
#include "Components/Monsters/GenieMonster.h"
#include "Components/Monsters/GenieSpell.h"
#include "Components/Monsters/MiniScorpion.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Platforms/SandyPlatforms.h"
#include "Components/Platforms/ThemedDecorations.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipeParts.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr const char* WarpFrameFormat = "platforms/warp-platform-{}.png";
constexpr int WarpLooks = 3;
constexpr const char* ScorpionGenieScene = "desertmonsterscorpion";
constexpr const char* GreenMonsterScene = "desertmonstergreen";
constexpr const char* BodyNode = "body";
constexpr const char* LampGenieBodyNode = "Node_genie";
constexpr const char* GenieNodeName = "genie";
constexpr const char* PuffNodeName = "puff";
constexpr const char* PuffFrame = "monster-puff/puff-01.png";
constexpr eng::Vec2 PuffPosition {0.0f, 60.0f};
constexpr const char* SparkleClip = "sparkle";
constexpr float ChangeEffectScale = 1.2f;
constexpr std::int32_t ChangeEffectPlays = 2;
constexpr const char* SpawnerEditorFrame = "monsters/scorpion/scorpion-mark.png";
constexpr const char* InvisibleFrame = "invisible.png";
constexpr const char* LandmarkFrame = "monster-puff/puff-15.png";
constexpr float LandmarkVisibilityOffset = 2.0f;
constexpr const char* MiniScorpionNodeName = "miniscorpion";
constexpr const char* ScorpionBuzz = "audio-ogg/monster/mo_scorpion_buzz_short.ogg";
constexpr const char* IdleClip = "idle";
constexpr float LampSunkInto = 6.0f; // points below the host's top edge
constexpr float EightCurveWidth = 50.0f;
constexpr std::int32_t GreenMonsterHealth = 1;

// The parts every genie shares: a stompable body on its reference node that the first hit kills.
void genieBody(Recipe& genie, eng::Node* reference, std::int32_t health)
{
    genie.monsterBody(shapes::genieBodyShape, reference);
    standardMonsterHealth(genie, health);
    monsterShotDamage(genie);
}

void eightCurve(Recipe& monster)
{
    // One width serves both genies and the green monster, so a change here alters the flight of
    // all three.
    monster.attach<EightCurveMovementComponent>()->setWidthParameter(EightCurveWidth);
}

} // namespace

EntityId createSandyDisappearingPlatformEntity()
{
    // The first frame comes from the behavior component, so the picture shown at creation is the
    // one the component itself names as first.
    Recipe platform = platformparts::startPlatform(
        EntityType::SandyDisappearingPlatform, SandyDisapperingPlatformBehaviorComponent::FirstFrame);
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    platform.body(shapes::platformShape, CollisionType::Static);
    platform.attach<SandyDisapperingPlatformBehaviorComponent>();
    Entity::setBoolProperty(platform.id(), Key::HasOwnJumpAudio, true);
    return platform.id();
}

EntityId createSandyWarpStaticPlatformEntity()
{
    // The look is picked once, at creation: a draw of 2 gives platforms/warp-platform-2.png.
    const std::string frame = fmt::format(WarpFrameFormat, eng::randomInt(1, WarpLooks));
    Recipe platform = platformparts::startPlatform(EntityType::WarpPlatform, frame.c_str());
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    platform.body(shapes::platformShape, CollisionType::Static);
    Entity::setBoolProperty(platform.id(), Key::IsStatic, true);
    return platform.id();
}

// The genie and its puff are siblings under a bare root, so either can be shown or hidden without
// touching the other. The names set on them are what tells the two apart.
EntityId createGenieMonster()
{
    Recipe genie(EntityType::GenieMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* root = eng::Node::create();
    genie.holdNode(root);
    eng::Node* scene = SceneFileCache::getInstance().createNode(ScorpionGenieScene);
    if (scene) {
        scene->setName(GenieNodeName);
        // Opacity set on the scene passes down to its parts, so the genie can fade as one picture.
        scene->setCascadeOpacityEnabled(true);
        root->addChild(scene);
    }
    // Without its picture the genie still comes and goes on its puff's time.
    if (eng::Sprite* puff = resourceHelper::getSpriteForTheme(PuffFrame)) {
        puff->setName(PuffNodeName);
        puff->setPosition(PuffPosition);
        root->addChild(puff);
    }
    eng::Node* body = findSceneNode(scene, ScorpionGenieScene, BodyNode);
    genieBody(genie, body, 0);
    // Looked up after genieBody, which gives the entity its physics body. The genie starts with
    // collisions off, unlike the lamp's genie, and cannot be hit until they are switched on.
    if (auto* physics = Entity::getComponent<PhysicsComponent>(genie.id())) {
        physics->setCollisionsEnabled(false);
    }
    genie.attach<HeadBounceBehaviorComponent>();
    genie.attach<AudioNearbyComponent>();
    visibleAround(genie.visibilityFromShape(shapes::genieVisibilityShape), body);
    genie.attach<GenieMonsterComponent>();
    genie.scrollable();
    eightCurve(genie);
    return genie.id();
}

// The lamp stands at the host's anchor in x and 6 points under its top: a host sprite of 120 by 36
// points with its anchor in the middle puts it at (60, 30). A host without a sprite gives (0, 0).
EntityId createGenieLamp(EntityId host)
{
    Recipe lamp(EntityType::GenieLamp, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* node = lamp.sceneNode(GenieLampComponent::SceneName);
    lamp.attach<AudioNearbyComponent>();
    visibleAround(lamp.visibilityFromShape(shapes::genieLampVisibilityShape), node);
    lamp.attach<GenieLampComponent>();
    lamp.attach<PlatformChildObjectBehaviorComponent>();
    // Wraps the existing host by its id to reach its sprite; no new entity is made.
    const eng::Sprite* hostSprite = Recipe(host).sprite();
    const eng::Vec2 at = hostSprite ? eng::Vec2 {hostSprite->getAnchorPointInPoints().x,
                             hostSprite->getContentSize().height - LampSunkInto}
                                    : eng::Vec2 {};
    placeOnHostSprite(host, lamp.id(), at);
    return lamp.id();
}

EntityId createGenieLampOnPlatform()
{
    const EntityId platform = createSandyDisappearingPlatformEntity();
    createGenieLamp(platform);
    return platform;
}

// Mirroring flips the whole scene about its own origin, so the body node found inside it is
// flipped too. It is done before the body is built on that node.
EntityId createGenieLampMonster(bool mirrored)
{
    Recipe genie(EntityType::GenieLampMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = genie.sceneNode(GenieLampMonsterComponent::SceneName);
    if (scene && mirrored) {
        scene->setScaleX(-1.0f);
    }
    eng::Node* body = findSceneNode(scene, GenieLampMonsterComponent::SceneName, LampGenieBodyNode);
    genieBody(genie, body, 0);
    genie.attach<HeadBounceBehaviorComponent>();
    visibleAround(genie.visibilityFromShape(shapes::genieVisibilityShape), body);
    genie.attach<GenieLampMonsterComponent>();
    genie.scrollable();
    eightCurve(genie);
    return genie.id();
}

EntityId createGenieLampMonsterSparkle()
{
    Recipe sparkle(EntityType::GenieLampMonsterSparkle, EntityClass::SceneObject, EntityLayer::WorldFront);
    eng::Node* node = sparkle.sceneNode(GenieLampMonsterSparkleComponent::SceneName);
    visibleAround(sparkle.visibilityFromShape(shapes::genieSparkleShape), node);
    sparkle.attach<GenieLampMonsterSparkleComponent>();
    sparkle.scrollable();
    return sparkle.id();
}

// Uses the sparkle's scene and type but the class Effect, so a search by type alone finds both
// kinds. In place of the sparkle component it plays the clip twice at 1.2 times the size, and it
// gets neither scrolling nor a visibility shape here.
EntityId createGenieLampMonsterSpellCharacterChangeEffect()
{
    Recipe effect(EntityType::GenieLampMonsterSparkle, EntityClass::Effect, EntityLayer::WorldFront);
    if (eng::Node* node = effect.sceneNode(GenieLampMonsterSparkleComponent::SceneName)) {
        node->setScale(ChangeEffectScale);
    }
    auto* burst = effect.attach<PlayOnceAnimationComponent>();
    burst->timelineFileName = GenieLampMonsterSparkleComponent::SceneName;
    burst->animationName = SparkleClip;
    burst->remainingPlays = ChangeEffectPlays;
    return effect.id();
}

// This is a spawning mark, not a scorpion with a body. The editor shows its picture; in play it
// still has a sprite, drawn with the invisible frame.
EntityId createDesertScorpion()
{
    Recipe mark(EntityType::DesertScorpion, EntityClass::SceneObject, EntityLayer::Monsters);
    mark.themedSprite(isEditorScene() ? SpawnerEditorFrame : InvisibleFrame);
    mark.scrollable();
    mark.attach<GenieSpawnerComponent>();
    mark.visibilityFromShape(shapes::genieLampVisibilityShape);
    return mark.id();
}

// A critter living on its host: it is given no scrolling of its own, as it is placed on the host's
// sprite and goes with it. It sets up its physics directly, not through monsterBody, and so
// chooses its own contact flags.
EntityId createDesertMiniScorpion(EntityId host)
{
    Recipe scorpion(EntityType::DesertMiniScorpion, EntityClass::PlatformCritter, EntityLayer::Monsters);
    eng::Node* node = scorpion.sceneNode(MiniScorpionComponent::SceneName);
    if (node) {
        node->setName(MiniScorpionNodeName);
    }
    // Its contacts come from the time-of-impact pass: a landing hero must not pass through it.
    auto* physics = scorpion.attach<PhysicsComponent>();
    physics->configureForCollisions(shapes::miniScorpionShape, CollisionType::Kinematic, true, false, false);
    if (node) {
        physics->setNode(node);
    }
    // Read after configureForCollisions, which gives the component its shape. The property keeps
    // the hash as a signed 32-bit integer, so a comparison has to cast the same way.
    scorpion.setInteger(Key::HeadBounceShape, static_cast<std::int32_t>(physics->getShapeHash()));
    scorpion.setFloat(Key::HeadBounceJumpOffset, Globals::JumpOffset);
    // The two flags together describe a critter that does not hurt by touch but can be crushed.
    Entity::setBoolProperty(scorpion.id(), Key::IsHarmlessOnTouch, true);
    Entity::setBoolProperty(scorpion.id(), Key::IsCrushable, true);
    standardMonsterHealth(scorpion, 0);
    monsterShotDamage(scorpion);
    scorpion.attach<MiniScorpionComponent>();
    scorpion.attach<AudioNearbyComponent>();
    scorpion.attach<PlatformChildObjectBehaviorComponent>();
    scorpion.attach<MonsterScareComponent>()->setAudioName(ScorpionBuzz);
    visibleAround(scorpion.visibilityFromShape(shapes::miniScorpionShape), node);
    // It starts at the origin of the host's sprite, with no offset for the host's height as the
    // lamp has.
    placeOnHostSprite(host, scorpion.id(), {0.0f, 0.0f});
    return scorpion.id();
}

EntityId createDesertMiniScorpionOnPlatform()
{
    const EntityId platform = createSandyDisappearingPlatformEntity();
    createDesertMiniScorpion(platform);
    return platform;
}

EntityId createGenieLandmark()
{
    Recipe landmark(EntityType::GenieLandmark, EntityClass::SceneObject, EntityLayer::Monsters);
    // The property marks the entity itself, so a search can tell landmarks from other scene
    // objects by it.
    Entity::setBoolProperty(landmark.id(), Key::IsGenieLandmark, true);
    landmark.themedSprite(LandmarkFrame);
    landmark.scrollable();
    landmark.attach<LandmarkComponent>();
    landmark.visibility(LandmarkVisibilityOffset);
    return landmark.id();
}

// Put together from shared parts, with no component of its own: an idle loop, the eight-curve
// flight and a head bounce. It is given health 1 where the genies are given 0.
EntityId createDesertGreenMonster()
{
    Recipe monster(EntityType::DesertGreenMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(GreenMonsterScene);
    eng::Node* body = findSceneNode(scene, GreenMonsterScene, BodyNode);
    monster.scrollable();
    visibleAround(monster.visibilityFromShape(shapes::genieVisibilityShape), body);
    eightCurve(monster);
    auto* idle = monster.attach<PlayLoopAnimationComponent>();
    idle->timelineFileName = GreenMonsterScene;
    idle->animationName = IdleClip;
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monsterShotDamage(monster);
    standardMonsterHealth(monster, GreenMonsterHealth);
    monster.monsterBody(shapes::genieBodyShape, body);
    return monster.id();
}

// Entries take creators without arguments, so the lamp and the mini scorpion appear through their
// OnPlatform wrappers. The icon paths begin with the theme's folder, which the themed frames used
// in the creators leave out.
void addDesertRows()
{
    EntityFactory::addEntryToMap(
        "sandy", "desert/platforms/sand-platform-1.png", createSandyDisappearingPlatformEntity);
    EntityFactory::addEntryToMap(
        "swarp-static", "desert/platforms/warp-platform-1.png", createSandyWarpStaticPlatformEntity);
    EntityFactory::addEntryToMap("scorp", "desert/monsters/scorpion/scorpion-mark.png", createDesertScorpion);
    EntityFactory::addEntryToMap(
        "miniscorp", "desert/monsters/mini-scorpion/mockup.png", createDesertMiniScorpionOnPlatform);
    EntityFactory::addEntryToMap("lmark", "desert/monster-puff/puff-15.png", createGenieLandmark);
    EntityFactory::addEntryToMap(
        "desgreen", "desert/monsters/green-desert/genie-body.png", createDesertGreenMonster);
    EntityFactory::addEntryToMap(
        "genie-static", "desert/monsters/scorpion/scorpion-mark.png", createGenieMonster);
    EntityFactory::addEntryToMap(
        "genie-lamp", "desert/monsters/genie-lamp/lamp-platform.png", createGenieLampOnPlatform);
}

} // namespace kz2
