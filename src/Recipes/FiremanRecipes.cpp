/*
 * Builds the fireman theme's entities: wooden and burnable platforms, the ladder, the kitty on its
 * fuse, the fire monster, the water shot with its splash, and the smoke. Most functions assemble a
 * new entity through a Recipe and return its id, and addFiremanRows registers those that can be
 * placed by key. convertToBurningPlatform differs: it changes an existing platform in place,
 * adding components that it must wake itself. Burnable platforms carry the Key::IsBurnable flag,
 * which that conversion clears. Entities made of several parts, such as the ladder and the kitty,
 * hang the extra nodes and child entities on one host.
 */
#include "Recipes/FiremanRecipes.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Report.h"
#include "Components/Monsters/FireMonster.h"
#include "Components/Monsters/Health.h"
#include "Components/Platforms/BurningPlatform.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/FiremanPlatforms.h"
#include "Components/Platforms/FiremansKitty.h"
#include "Components/Platforms/SplashSprites.h"
#include "Components/Player/FiremanShoot.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipeParts.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "Render/LayerColor.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Resources/ThemedFrames.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include <vector>

namespace kz2 {
namespace {

// A large finite count: five frames of 0.08 s make a 0.4 s pass, so the loop runs for about 11
// hours.
constexpr unsigned EndlessLoops = 100000; // "for ever" for a frame loop
constexpr float FlameFrameSeconds = 0.08f;
constexpr const char* InvisibleFrame = "invisible.png";

constexpr const char* LadderFrame = "ladder/front-ladder.png";
constexpr const char* HingeFrame = "ladder/ladder-hinge.png";
constexpr const char* HingeName = "hinge";
constexpr eng::Vec2 HingePosition {84.0f, 280.0f}; // in the front ladder's sprite
constexpr eng::Vec2 BackLadderPosition {84.0f, 155.0f};
constexpr int BehindFront = -1;

constexpr const char* KittyBodyNode = "fireman_kitty_body_1";
constexpr eng::Vec2 KittyPosition {56.0f, 32.0f}; // in the host platform's node
constexpr const char* StringFrame = "kitty/string-platform.png";
constexpr eng::Vec2 StringPosition {94.0f, 18.0f};
constexpr const char* FuseImage = "res/string-loop.png";
constexpr const char* FuseName = "fuseWireSprite";
constexpr eng::Vec2 FuseAnchor {0.5f, 1.0f}; // it hangs from its top
constexpr eng::Vec2 FusePosition {15.0f, 15.0f};
constexpr float FuseLength = 100.0f; // points at the start: 1000 frames of burning
constexpr const char* AshesFrame = "kitty/ash-1.png";
constexpr const char* AshesFormat = "kitty/ash-{}.png";
constexpr const char* AshesName = "ashes";
constexpr eng::Vec2 AshesPosition {8.0f, -12.0f};
constexpr const char* KittenFireFrame = "kitty/kitten-fire-1.png";
constexpr const char* KittenFireFormat = "kitty/kitten-fire-{}.png";
constexpr eng::Vec2 KittenFirePosition {8.0f, 20.0f};

constexpr const char* FlameFrame = "fire-monster/flame-0.png";
constexpr const char* FlameFormat = "fire-monster/flame-{}.png";
constexpr const char* EyesFrame = "fire-monster/face-blink/eyes-1.png";
constexpr const char* EyesFormat = "fire-monster/face-blink/eyes-{}.png";
constexpr eng::Vec2 EyesPosition {-1.0f, -17.0f};
constexpr float BlinkPauseSeconds = 2.0f;
constexpr float FireMonsterCurveWidth = 14.0f;

constexpr const char* WoodFrame = "platforms/wood-platform.png";
constexpr const char* EditorWoodFrame = "platforms/burnable-wood-platform.png";

constexpr const char* ShotFrame = "projectile/projectile_1.png";
constexpr const char* SplashFrame = "projectile/projectile_2.png";
constexpr const char* SplashFormat = "projectile/projectile_{}.png";
constexpr int SplashFirst = 2;
constexpr int SplashLast = 6;
constexpr float SplashFrameSeconds = 0.055f;
constexpr eng::Vec2 BottomCentre {0.5f, 0.0f};

constexpr const char* SmokeScene = "firesmoke";
constexpr const char* SmokeClip = "smokeloop";
constexpr eng::Size SmokeTop {640.0f, 88.0f}; // points of the animated edge
constexpr float SmokeBodyHeight = 1000.0f; // points of each layer under and over the edge
constexpr float SmokeBodyBottom = 44.0f;
constexpr eng::Color4B SmokeColour {200, 202, 203, 153};
constexpr eng::Color4B ClearSmoke {255, 255, 255, 0};
// 88 + 2 * 1000 = 2088 points: the edge, the solid layer and the fading layer together.
constexpr float SmokeVisibleHeight = SmokeTop.height + 2.0f * SmokeBodyHeight;

// A sprite of the themed frame; a blank one where the frame is missing, so what hangs on it stays.
eng::Sprite* themedOrBlank(const char* frameName)
{
    eng::Sprite* sprite = resourceHelper::getSpriteForTheme(frameName);
    return sprite ? sprite : eng::Sprite::create();
}

void loopFrames(eng::Node* sprite, std::initializer_list<int> indices, const char* format)
{
    runFrameLoop(sprite, themedFrameSeries(format, indices), FlameFrameSeconds, EndlessLoops);
}

// The fuse strip repeats down its length and is cut to a texture rectangle that the fire shortens.
eng::Sprite* makeFuse()
{
    // Repeat wrapping tiles a whole texture, so the strip comes from an image file of its own and
    // not from a themed frame. A missing file gives a blank sprite, which still gets the name,
    // anchor and rectangle below, so the ashes and flame have a parent.
    eng::Sprite* fuse = eng::Sprite::create(FuseImage);
    if (!fuse) {
        fuse = eng::Sprite::create();
    } else if (eng::Texture2D* texture = fuse->getTexture()) {
        eng::Texture2D::TexParams params;
        params.wrapS = eng::Texture2D::Wrap::ClampToEdge;
        params.wrapT = eng::Texture2D::Wrap::Repeat;
        texture->setTexParameters(params);
    }
    // With the anchor at the top, shortening the fuse lifts its lower end, and children placed
    // from that end go up with it. At length 100 the end lies at 15 - 100 = -85 in the string's
    // space and the ashes, 12 lower, at -97; at length 60 they are at -45 and -57.
    fuse->setAnchorPoint(FuseAnchor);
    fuse->setPosition(FusePosition);
    fuse->setName(FuseName);
    fuse->setTextureRect({0.0f, 0.0f, PlatformFuseFireBehaviorComponent::FuseWidth, FuseLength});
    return fuse;
}

// The fire is an entity of its own under the host, while its flame sprite hangs on the fuse and so
// follows the burning end. Its component receives the kitty, the ashes and the fuse, which must
// therefore exist before this call. A missing flame frame costs the picture but not the fire: the
// component, health and body are still attached.
void makeFuseFire(EntityId host, EntityId kitty, eng::Sprite* fuse, eng::Sprite* ashes)
{
    Recipe fire(Entity::create());
    fire.setInteger(Key::Type, EntityType::FiremansKittyPart);
    fire.setInteger(Key::Class, EntityClass::SceneObject);
    fire.themedSprite(KittenFireFrame);
    if (eng::Sprite* flame = fire.sprite()) {
        flame->setPosition(KittenFirePosition);
        loopFrames(flame, {1, 2, 3, 4, 5}, KittenFireFormat);
        fuse->addChild(flame);
    }
    fire.attach<PlatformFuseFireBehaviorComponent>()->configure(kitty, ashes, fuse);
    monsterShotDamage(fire);
    fire.attach<HealthComponent>()->setDestroySelfOnZeroHealth(true);
    fire.attach<PhysicsComponent>()->configureForCollisions(
        shapes::kittyFuseFireShape, CollisionType::Dynamic, true, false, false);
    fire.visibilityFromShape(shapes::kittyFuseFireVisibilityShape);
    Entity::addChild(host, fire.id());
}

// Plays four frames in 0.32 s, then waits 2 s, giving a cycle of 2.32 s. The series ends on frame
// 1 again so that the eyes rest on it during the pause. Without frames nothing runs and the eyes
// keep their first picture.
void blinkNowAndThen(eng::Sprite* eyes)
{
    const std::vector<eng::SpriteFrame*> frames = themedFrameSeries(EyesFormat, {1, 2, 3, 1});
    if (frames.empty()) {
        return;
    }
    eyes->runAction(eng::RepeatForeverAction::create(eng::Sequence::create(
        {eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FlameFrameSeconds)),
            eng::DelayTime::create(BlinkPauseSeconds)})));
}

// The sprite of the platform's node, or null when the platform holds no node or one of another kind.
eng::Sprite* platformSprite(EntityId platform)
{
    // The lookup goes by type id, so the static_cast relies on whatever is stored under that id
    // being a MonoNodeComponent. The kind of node is checked at run time by the dynamic_cast.
    const auto* holder
        = static_cast<const MonoNodeComponent*>(Entity::getComponent(platform, MonoNodeComponent::TypeId));
    return holder ? dynamic_cast<eng::Sprite*>(holder->getNode()) : nullptr;
}

// The burning scene's platform art. A scene without it is reported, and the fire burns on its own.
eng::Sprite* burningScenePlatform(eng::Node* scene)
{
    return dynamic_cast<eng::Sprite*>(findSceneNode(
        scene, BurningPlatformComponent::SceneName, BurningPlatformComponent::PlatformNodeName));
}

// For an entity that already exists, as in convertToBurningPlatform: the component is woken by
// hand here, whereas the recipes in this file just attach theirs. T must need no setup before
// awake(). Returns null when the component could not be created.
template<class T> T* attachAndWakeInScene(EntityId entity)
{
    T* component = createComponent<T>(entity);
    if (component) {
        component->awake();
    }
    return component;
}

} // namespace

EntityId createDisappearingWoodPlatform()
{
    Recipe platform = platformparts::startPlatform(
        EntityType::DisappearingWoodPlatform, DisappearingWoodPlatformComponent::FirstFrame);
    platform.attach<DisappearingWoodPlatformComponent>();
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    platform.body(shapes::platformShape, CollisionType::Static);
    return platform.id();
}

// Two entities with the same art and shapes make up the ladder. The front one scrolls and is the
// one returned; the back one is placed on the front's sprite and carries the behaviour component,
// so code holding the returned id must go through the front to reach it.
EntityId createFiremansLadderEntity()
{
    Recipe front(EntityType::FiremansLadder, EntityClass::SceneObject, EntityLayer::Items);
    front.themedSprite(LadderFrame);
    if (eng::Sprite* hinge = front.themedChild(HingeFrame, platformparts::CentredAnchor, HingePosition)) {
        hinge->setName(HingeName);
    }
    front.scrollable();
    front.visibilityFromShape(shapes::firemansLadderVisibilityShape);
    front.body(shapes::firemansLadderShape, CollisionType::Static);

    Recipe back(EntityType::FiremansLadder, EntityClass::SceneObject, EntityLayer::Items);
    back.themedSprite(LadderFrame);
    back.attach<FiremansBackLadderBehaviorComponent>();
    back.visibilityFromShape(shapes::firemansLadderVisibilityShape);
    back.body(shapes::firemansLadderShape, CollisionType::Static);
    // It moves with the front ladder, behind it.
    placeOnHostSprite(front.id(), back.id(), BackLadderPosition);
    // A negative order draws a child before its parent's own picture, which puts this half behind
    // the front ladder.
    back.node()->setLocalZOrder(BehindFront);
    return front.id();
}

// Hangs the kitty's scene and the string side by side on the host's node, with the fuse under the
// string and the ashes and flame under the fuse. The kitty and the fire both become child entities
// of the host. If the host has no root node, the scene and string stay unattached but the entities
// are still made. Returns the kitty, not the host.
EntityId createFiremansKitty(EntityId host)
{
    Recipe kitty(EntityType::FiremansKitty, EntityClass::SceneObject, EntityLayer::Platforms);
    eng::Node* scene = kitty.sceneNode(FiremansKittyBehaviorComponent::SceneName);
    VisibilityComponent* visibility = kitty.visibilityFromShape(shapes::firemansKittyVisibilityShape);
    if (eng::Node* body = findSceneNode(scene, FiremansKittyBehaviorComponent::SceneName, KittyBodyNode)) {
        visibility->setReferenceNode(body, false);
    }
    eng::Node* hostNode = getEntityRootNode(host);
    if (scene && hostNode) {
        scene->setPosition(KittyPosition);
        hostNode->addChild(scene);
    }
    eng::Sprite* string = themedOrBlank(StringFrame);
    string->setPosition(StringPosition);
    if (hostNode) {
        hostNode->addChild(string);
    }
    eng::Sprite* fuse = makeFuse();
    string->addChild(fuse);
    eng::Sprite* ashes = themedOrBlank(AshesFrame);
    loopFrames(ashes, {1, 2, 3, 4}, AshesFormat);
    ashes->setPosition(AshesPosition);
    ashes->setName(AshesName);
    fuse->addChild(ashes);
    makeFuseFire(host, kitty.id(), fuse, ashes);

    // Attached after the scene, fuse, ashes and fire have been built; keep it behind them when
    // adding parts.
    kitty.attach<FiremansKittyBehaviorComponent>();
    Entity::addChild(host, kitty.id());
    return kitty.id();
}

EntityId createFiremansKittyOnStaticPlatform()
{
    const EntityId platform = createStaticPlatform();
    createFiremansKitty(platform);
    return platform;
}

// The root is an empty node holding the flame and the eyes as siblings, so each runs its own
// animation. The flame's seven frames take 0.56 s a pass, independent of the blink. Blank sprites
// stand in for missing frames, which keeps both children valid.
EntityId createFireMonster()
{
    Recipe monster(EntityType::FireMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* root = eng::Node::create();
    monster.holdNode(root);
    eng::Sprite* flame = themedOrBlank(FlameFrame);
    loopFrames(flame, {0, 1, 2, 3, 4, 5, 6}, FlameFormat);
    eng::Sprite* eyes = themedOrBlank(EyesFrame);
    eyes->setPosition(EyesPosition);
    blinkNowAndThen(eyes);
    root->addChild(flame);
    root->addChild(eyes);

    monster.attach<FireMonsterBehaviorComponent>();
    monster.scrollable();
    monster.attach<AudioNearbyComponent>();
    monsterShotDamage(monster);
    standardMonsterHealth(monster);
    monster.visibilityFromShape(shapes::fireMonsterVisibilityShape);
    // Not stompable: the body records no head-bounce shape.
    monster.body(shapes::fireMonsterShape, CollisionType::Static);
    monster.attach<EightCurveMovementComponent>()->setWidthParameter(FireMonsterCurveWidth);
    return monster.id();
}

// An ordinary static platform plus the flag; its look and shapes are unchanged.
EntityId createBurnableStaticPlatform()
{
    const EntityId platform = createStaticPlatform();
    Entity::setBoolProperty(platform, Key::IsBurnable, true);
    return platform;
}

// Swaps just the picture of a burnable static platform, with a separate one in the editor scene.
// Bodies and visibility stay as createStaticPlatform made them.
EntityId createBurnableWoodPlatform()
{
    const EntityId platform = createBurnableStaticPlatform();
    if (auto* sprite = Entity::getComponent<SpriteComponent>(platform)) {
        sprite->loadWithSpriteFrameForTheme(isEditorScene() ? EditorWoodFrame : WoodFrame);
    }
    return platform;
}

// Sets an existing platform alight in place, keeping its id and its present components.
// Key::IsBurnable is cleared but not tested here, so deciding whether the platform may burn is up
// to the caller. A platform without a sprite is left untouched, flag included.
void convertToBurningPlatform(EntityId platform)
{
    eng::Sprite* sprite = platformSprite(platform);
    // A platform burns once: a second fire monster reaching it finds it alight.
    if (!sprite || Entity::getComponent<BurningPlatformComponent>(platform)) {
        return;
    }
    Entity::setBoolProperty(platform, Key::IsBurnable, false);
    eng::Node* scene = SceneFileCache::getInstance().createNode(BurningPlatformComponent::SceneName);
    if (scene) {
        if (eng::Sprite* look = burningScenePlatform(scene)) {
            // The burning art takes over the platform's current frame, so the fire works with
            // whatever look the platform had.
            look->setSpriteFrame(sprite->getSpriteFrame());
        }
        // Child positions count from the sprite's lower left corner, so this puts the scene's
        // origin on the sprite's anchor: (100, 20) for a 200 by 40 sprite anchored at its middle.
        scene->setPosition(sprite->getAnchorPointInPoints());
        sprite->addChild(scene);
    }
    // The platform's own art gives way to the burning scene's, which stays fully visible over it.
    sprite->setCascadeOpacityEnabled(false);
    sprite->setOpacity(0);
    attachAndWakeInScene<BurningPlatformComponent>(platform);
    // Not done through attachAndWakeInScene, which wakes at once: the shape and collision settings
    // have to be in place before awake().
    if (auto* body = createComponent<PhysicsComponent>(platform)) {
        body->configureForCollisions(
            shapes::burningPlatformBodyShape, CollisionType::Dynamic, true, false, false);
        body->awake();
    }
}

// Starts out alight, so the burning scene is the platform's root node here instead of a child of a
// hidden sprite as in convertToBurningPlatform. The component is told so through
// initAsAlreadyBurning, and it is not woken here. If the scene can't be made, an empty node takes
// its place and the platform keeps its bodies.
EntityId createBurningWoodPlatform()
{
    Recipe platform(EntityType::BurningWoodPlatform, EntityClass::Platform, EntityLayer::Platforms);
    eng::Node* scene = SceneFileCache::getInstance().createNode(BurningPlatformComponent::SceneName);
    if (eng::Sprite* look = burningScenePlatform(scene)) {
        if (eng::SpriteFrame* wood = resourceHelper::getSpriteFrameForTheme(WoodFrame)) {
            look->setSpriteFrame(wood);
        }
    }
    platform.holdNode(scene ? scene : eng::Node::create());
    platform.scrollable();
    platform.attach<BurningPlatformComponent>()->initAsAlreadyBurning();
    platform.visibilityFromShape(shapes::platformShape);
    for (const std::uint64_t shape :
        {std::uint64_t {shapes::platformTopShape}, std::uint64_t {shapes::platformShape}}) {
        platform.body(shape, CollisionType::Static)->setNode(platform.node());
    }
    // A dynamic body beside the two static ones, with the same shape and settings that
    // convertToBurningPlatform uses; change both together.
    platform.attach<PhysicsComponent>()->configureForCollisions(
        shapes::burningPlatformBodyShape, CollisionType::Dynamic, true, false, false);
    return platform.id();
}

// The bottom centre anchor makes the shot's position the middle of its lower edge, and the splash
// uses the same anchor, so both can be set at one point without a shift. No direction or speed is
// given here; whoever fires the shot has to supply them.
EntityId createFiremanProjectile()
{
    Recipe shot(EntityType::Projectile, EntityClass::Projectile, EntityLayer::Projectiles);
    shot.themedSprite(ShotFrame);
    if (eng::Sprite* sprite = shot.sprite()) {
        sprite->setAnchorPoint(BottomCentre);
    }
    shot.body(shapes::firemanProjectileShape, CollisionType::Dynamic);
    shot.attach<FiremanProjectileContactBehaviorComponent>();
    shot.attach<ConstantTrajectoryProjectileBehaviorComponent>();
    shot.scrollable();
    shot.visibilityFromShape(shapes::firemanProjectileShape)->useAABBRect = true;
    return shot.id();
}

EntityId createFiremanProjectileSplashEntity()
{
    Recipe splash(EntityType::FiremanProjectileSplash, EntityClass::SceneObject, EntityLayer::Projectiles);
    splash.themedSprite(SplashFrame);
    if (eng::Sprite* sprite = splash.sprite()) {
        sprite->setAnchorPoint(BottomCentre);
        // The splash ends on the empty frame: a splash nobody removes shows nothing.
        std::vector<eng::SpriteFrame*> frames = themedFrameSeries(SplashFormat, SplashFirst, SplashLast);
        // Frames 2 to 6 and the empty one make six, or 6 * 0.055 = 0.33 s, played once. Frame 1 is
        // left out because it is the shot itself.
        if (eng::SpriteFrame* gone = resourceHelper::getSpriteFrameForTheme(InvisibleFrame)) {
            frames.push_back(gone);
        }
        if (!frames.empty()) {
            sprite->runAction(
                eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, SplashFrameSeconds)));
        }
    }
    splash.scrollable();
    splash.visibilityFromShape(shapes::firemanSplashVisibilityShape)->useAABBRect = true;
    return splash.id();
}

// The sprite has no picture of its own and serves as the parent of three stacked parts: the
// animated edge, a solid layer and a fading layer. The layers are as wide as the visible screen at
// the time of creation; a later change of that size does not reach them.
EntityId createFiremanSmoke()
{
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    Recipe smoke(EntityType::FiremanSmoke, EntityClass::PlatformCritter, EntityLayer::WorldFront);
    smoke.attach<SpriteComponent>();
    eng::Sprite* sprite = smoke.sprite();
    // Without a picture the sprite has no size, and its anchor is worked out from the size, so it
    // is set by hand.
    sprite->setContentSize(SmokeTop);
    if (eng::Node* edge = SceneFileCache::getInstance().createNode(SmokeScene)) {
        edge->setPosition({width * 0.5f, 0.0f});
        sprite->addChild(edge);
        if (eng::Timeline* timeline = SceneFileCache::getInstance().createTimeline(SmokeScene)) {
            // The timeline has to run as an action on the edge to be advanced; play() then selects
            // the looping clip. Without a timeline the edge stays still.
            edge->runAction(timeline);
            timeline->play(SmokeClip, true);
        }
    }
    // The solid layer covers 44 to 1044 and the gradient 1044 to 2044. They share SmokeColour, so
    // no seam shows where they meet; alter the height or bottom in the constants, not in one
    // layer.
    eng::LayerColor* body = eng::LayerColor::create(SmokeColour, width, SmokeBodyHeight);
    body->setPosition({0.0f, SmokeBodyBottom});
    sprite->addChild(body);
    eng::LayerGradient* fade = eng::LayerGradient::create(ClearSmoke, SmokeColour);
    fade->setContentSize({width, SmokeBodyHeight});
    fade->setPosition({0.0f, SmokeBodyBottom + SmokeBodyHeight});
    sprite->addChild(fade);
    auto* visibility = smoke.attach<VisibilityComponent>();
    visibility->setAnchorPoint(BottomCentre);
    // Reaches from -88 to 2000 vertically and half the screen width to either side. The rectangle
    // is written out because it must take in the tall layers, not just the 88 points of the
    // sprite's own size.
    visibility->setAABBRect({-width * 0.5f, -SmokeTop.height, width, SmokeVisibleHeight});
    visibility->useAABBRect = true;
    smoke.scrollable();
    smoke.attach<SetEntityPositionCentredVerticallyAtAwakeComponent>();
    return smoke.id();
}

// Ties a short key and a picture path to a function without arguments, which is why the kitty is
// registered with its platform. The shot, its splash and the in-place conversion have no row, as
// they come about during play.
void addFiremanRows()
{
    EntityFactory::addEntryToMap(
        "dwood", "fireman/disappearing-wood-platform/wood-1.png", createDisappearingWoodPlatform);
    EntityFactory::addEntryToMap("fkit", "fireman/kitty/body.png", createFiremansKittyOnStaticPlatform);
    EntityFactory::addEntryToMap("laddr", "fireman/ladder/front-ladder.png", createFiremansLadderEntity);
    EntityFactory::addEntryToMap("fmon", "fireman/fire-monster/flame-0.png", createFireMonster);
    EntityFactory::addEntryToMap(
        "fstat", "fireman/platforms/burnable-static-platform.png", createBurnableStaticPlatform);
    EntityFactory::addEntryToMap(
        "fwood", "fireman/platforms/burnable-wood-platform.png", createBurnableWoodPlatform);
    EntityFactory::addEntryToMap("burn", "fireman/burning-platform/fire-6.png", createBurningWoodPlatform);
    EntityFactory::addEntryToMap("fsmoke", "fireman/smoke/smoke-10.png", createFiremanSmoke);
}

} // namespace kz2
