/*
 * Assembles the aviator theme's entities from sprites, collision shapes and behaviour components:
 * propeller and flame platforms, the helicopter as a pick-up and as a falling wreck, and drifting
 * fog. The propeller variants start from one base platform and then overwrite its flight or add
 * components. Both helicopters share one way of making the body and its rotors. Fog is built in
 * layers inside a parallax node, with a front and a back entity joined under one group. At the
 * end, four of the creators are registered with the entity factory under short keys.
 */
#include "Recipes/AviatorRecipes.h"

#include "Base/Random.h"
#include "Components/Boosters/Helicopter.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/FlamesPlatform.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Platforms/PropellerPlatform.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/StreakAndParallax.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/SoundComponents.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Resources/ThemedFrames.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include <array>

namespace kz2 {
namespace {

constexpr eng::Vec2 FlameAnchor {0.025f, 0.6f}; // propeller and flames hang from the platform's corner
constexpr eng::Vec2 PlatformOrigin {0, 0};
constexpr float PropellerFrameSeconds = 0.1f;
constexpr unsigned PropellerLoops = 10000;
constexpr const char* PropellerLoop = "audio-ogg/platform/pl_propeller_loop.ogg";
constexpr float PropellerLoopVolume = 0.24f;

// The cruise of a propeller platform and its variants.
struct Flight {
    float speed; // points a reference frame
    float bobAmplitude; // points
    float bobFrequency; // radians a reference frame
    bool sway;
};
constexpr Flight CruiseFlight {1.5f, 20.0f, 0.025f, false};
constexpr Flight SteadyFlight {0.1f, 10.67f, 0.015f, true};
// The platform's own speed is zero because `createPropellerMovingPlatform` adds a moving-platform
// component that supplies the travel; what remains is a bob of a quarter point.
constexpr Flight CarriedFlight {0.0f, 0.25f, 0.025f, true};
constexpr float CarriedSpeed = 2.0f; // points a reference frame the moving platform is carried at

constexpr eng::Vec2 MainRotorAnchor {0.5f, 0};
constexpr eng::Vec2 MainRotorPlace {72.5f, 160}; // points in the helicopter's body
constexpr eng::Vec2 TailRotorAnchor {0.5f, 0.5f};
constexpr eng::Vec2 TailRotorPlace {147, 123};
constexpr eng::Vec2 HelicopterOverHost {10, 98}; // points from the host's position
constexpr float FallAcceleration = -0.25f; // points a reference frame squared
constexpr float FallDrag = -0.2f; // of the direction: the drift's acceleration
constexpr float FallSpin = 0.1f; // degrees a reference frame, of the direction

constexpr int FogTiles = 3;
constexpr float FogTileSpacing = 1.0f; // tile widths between tile centres
constexpr float FirstFogTile = 0.5f; // tile widths from the node's origin to the first tile's centre
constexpr const char* FrontFogFrame = "aviator-fog/fog-cloud-white-loop.png";
constexpr const char* BackFogFrame = "aviator-fog/fog-cloud-back.png";
constexpr float FogBase = 1200.0f; // points
constexpr eng::Vec2 FogDrift {3, 0}; // points a reference frame
constexpr eng::Vec2 FogTestAnchor {0.5f, 0};
constexpr float FogTestBelow = -88.0f; // points below the fog's origin its test starts
constexpr eng::Rect GroupTest {320, FogTestBelow, 640, 1000};
constexpr int DirectionDraws = 100; // a draw scaled to [0, 100]: below half drifts left
constexpr float LeftBelow = 50.0f;
constexpr std::uint8_t Opaque = 255;
constexpr std::uint8_t BackFogOpacity = 100;

// Speed and amplitude each live in two fields, and both are written so that a variant leaves
// nothing of the cruise flight behind. Calling it again on the same component simply replaces the
// earlier flight.
void fly(PropellerPlatformBehaviorComponent& propeller, const Flight& flight)
{
    propeller._speed = flight.speed;
    propeller._initialSpeed = flight.speed;
    propeller._bobStep = flight.bobAmplitude;
    propeller._bobAmplitude = flight.bobAmplitude;
    propeller._bobFrequency = flight.bobFrequency;
    propeller._swayMode = flight.sway;
}

// A propeller platform for its variant to change, or null when it could not be built.
PropellerPlatformBehaviorComponent* propellerOf(EntityId platform)
{
    return Entity::isValid(platform) ? Entity::getComponent<PropellerPlatformBehaviorComponent>(platform)
                                     : nullptr;
}

// A bank's layer before its direction and base are known: its drift across is the direction times
// `across`, and it stands `rise` points above the base.
struct FogBank {
    const char* frame;
    int z;
    float across; // of the bank's own movement
    float upward; // of the bank's own movement
    float shift; // points to the right
    float rise; // points above the base
    float scale;
    std::uint8_t opacity;
};
// With direction -1 and base 1200 this becomes a layer of ratio (-1.05, 1.02) at offset (0, 1650).
constexpr FogBank NearFog {FrontFogFrame, 1, 1.05f, 1.02f, 0, 450, 1, Opaque};
constexpr FogBank NearerFog {FrontFogFrame, 2, 1.1f, 1.02f, 200, 550, 1, Opaque};
constexpr FogBank FarFog {BackFogFrame, -2, 0.12f, 1.01f, 0, 400, 1.7f, BackFogOpacity};

// The direction turns the drift across but leaves the upward ratio alone, so both directions rise
// alike. The empty last field means no blend function, and `addFogLayer` then keeps the sprite's
// default one.
FogLayer fogLayer(const FogBank& bank, float direction, float base)
{
    return {bank.frame, bank.z, {direction * bank.across, bank.upward}, {bank.shift, base + bank.rise},
        bank.scale, bank.opacity, eng::Color3B::White, {}};
}

// The body with its rotors, as the pick-up shows it and the empty helicopter falls.
eng::Sprite* helicopterBody(Recipe& helicopter)
{
    helicopter.themedSprite(AviatorArt::Helicopter);
    eng::Sprite* body = helicopter.sprite();
    // The sprite may be missing; callers receive null and must check before they touch it, as
    // `addHelicopterRotors` does.
    if (body) {
        body->setAnchorPoint(AviatorArt::HelicopterAnchor);
    }
    return body;
}

} // namespace

// Hangs the two rotors on the body as child sprites, so they follow its position, rotation and
// mirroring without further work. Places are in the body's own coordinates. A null body yields a
// default result, and a rotor whose picture is missing is returned as null while the other is
// still added.
HelicopterRotors addHelicopterRotors(eng::Sprite* body)
{
    HelicopterRotors rotors;
    if (!body) {
        return rotors;
    }
    const auto add = [body](const char* frame, eng::Vec2 anchor, eng::Vec2 place) {
        eng::Sprite* rotor = resourceHelper::getSpriteForTheme(frame);
        if (rotor) {
            rotor->setAnchorPoint(anchor);
            rotor->setPosition(place);
            addNodeToLayerWithCameraMask(rotor, body, 0);
        }
        return rotor;
    };
    rotors.main = add("propeller-helicopter/1.png", MainRotorAnchor, MainRotorPlace);
    rotors.tail = add("minipropeller/1.png", TailRotorAnchor, TailRotorPlace);
    return rotors;
}

// The base of the three other propeller creators, which call it and then adjust the finished
// entity. A change to its sprite, shapes or sound therefore reaches those variants too.
EntityId createPropellerPlatform()
{
    Recipe platform(EntityType::PropellerPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite("platforms/propeller-platform.png");
    eng::Sprite* propeller = platform.themedChild("platforms/propeller/2.png", FlameAnchor, PlatformOrigin);
    // The child already shows frame 2, the first of the series, so the loop starts without a jump
    // in the picture.
    runFrameLoop(propeller, themedFrameSeries("platforms/propeller/{}.png", {2, 3, 4}), PropellerFrameSeconds,
        PropellerLoops);
    Entity::setBoolProperty(platform.id(), Key::HasOwnJumpAudio, true);
    fly(*platform.attach<PropellerPlatformBehaviorComponent>(), CruiseFlight);
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    // The propeller's looping sound is left out in the editor's scene.
    if (!isEditorScene()) {
        auto* loop = platform.attach<AudioLoopComponent>();
        loop->setAudioFile(PropellerLoop, PropellerLoopVolume);
        loop->onePerType = true;
    }
    return platform.id();
}

EntityId createPropellerPlatformWithCollision()
{
    const EntityId platform = createPropellerPlatform();
    // Without its propeller component the platform is returned as it stands, with no second body
    // to steer.
    if (!propellerOf(platform)) {
        return platform;
    }
    auto* physics = createComponent<PhysicsComponent>(platform);
    physics->configureForCollisions(
        shapes::propellerPlatformBodyShape, CollisionType::Dynamic, true, true, false);
    // A dynamic body would otherwise drop under gravity and tip over when something hits it. Zero
    // gravity scale and fixed rotation leave it upright and moved by its velocity and by
    // collisions.
    if (b2Body* body = physics->getBody()) {
        body->SetGravityScale(0);
        body->SetFixedRotation(true);
    }
    // The propeller is told which body to steer by component id, not by pointer. This physics
    // component comes on top of the static top shape that the base platform already has.
    const ComponentId steered = physics->getComponentId();
    propellerOf(platform)->_body = steered;
    return platform;
}

// Replaces the cruise with a near standstill: 0.1 points a reference frame instead of 1.5, a bob
// of 10.67 instead of 20, and sway switched on.
EntityId createPropellerSteadyPlatform()
{
    const EntityId platform = createPropellerPlatform();
    if (auto* propeller = propellerOf(platform)) {
        fly(*propeller, SteadyFlight);
    }
    return platform;
}

EntityId createPropellerMovingPlatform()
{
    const EntityId platform = createPropellerPlatform();
    auto* propeller = propellerOf(platform);
    if (!propeller) {
        return platform;
    }
    fly(*propeller, CarriedFlight);
    // The base platform was built as a PropellerPlatform, so the type property has to be
    // overwritten for this variant.
    Entity::setIntegerProperty(platform, Key::Type, EntityType::PropellerMovingPlatform);
    createComponent<MovingPlatformBehaviorComponent>(platform)->setMovingSpeed(CarriedSpeed);
    return platform;
}

EntityId createFlamesPlatform()
{
    Recipe platform(EntityType::FlamesPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite("platforms/flames-platform.png");
    // The component takes the first child as the jet and the last as the resting flame.
    platform.themedChild("platforms/flames/F-1.png", FlameAnchor, PlatformOrigin);
    platform.themedChild("platforms/flames/0.png", FlameAnchor, PlatformOrigin);
    Entity::setBoolProperty(platform.id(), Key::HasOwnJumpAudio, true);
    platform.attach<FlamesPlatformBehaviorComponent>();
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    return platform.id();
}

// Builds the pick-up above `host` and ties the two together: the host records that it carries a
// helicopter, the mirror component follows the host's position, and the helicopter becomes its
// child entity. The host must exist already, since its properties and children are changed here.
EntityId createHelicopterBonus(EntityId host)
{
    Recipe helicopter(EntityType::HelicopterBonus, EntityClass::Bonus, EntityLayer::BackOverlay);
    eng::Sprite* body = helicopterBody(helicopter);
    helicopter.body(shapes::helicopterBonusShape, CollisionType::Kinematic);
    addHelicopterRotors(body);
    Entity::setIntegerProperty(host, Key::HasBonusObject, EntityType::HelicopterBonus);
    auto* mirror = helicopter.attach<MirrorPositionBehaviorComponent>();
    // A host at (100, 200) puts the helicopter at (110, 298).
    mirror->mirrorOffset = HelicopterOverHost;
    mirror->setEntityToMirror(host);
    helicopter.scrollable();
    helicopter.attach<PlatformChildObjectBehaviorComponent>();
    helicopter.visibilityFromShape(shapes::helicopterVisibilityShape);
    helicopter.attach<HelicopterBonusComponent>();
    Entity::addChild(host, helicopter.id());
    return helicopter.id();
}

// Takes no argument, unlike `createHelicopterBonus`, which needs a host; that is what lets the
// factory row in `addAviatorRows` use it.
EntityId createHelicopterInPlatform()
{
    return onNewStaticPlatform(createHelicopterBonus);
}

EntityId createHelicopterFalling(eng::Vec2 position, eng::Vec2 speed, int direction, float rotation)
{
    Recipe helicopter(EntityType::HelicopterFalling, EntityClass::SceneObject, EntityLayer::WorldFront);
    eng::Sprite* body = helicopterBody(helicopter);
    const auto side = static_cast<float>(direction);
    if (body) {
        // Positive directions mirror the picture. Direction 0 leaves it unmirrored and, through
        // `side`, also removes the sideways acceleration and the spin.
        body->setScaleX(direction > 0 ? -1.0f : 1.0f);
        body->setRotation(rotation);
        body->setPosition(position);
    }
    addHelicopterRotors(body);
    helicopter.scrollable();
    helicopter.visibilityFromShape(shapes::helicopterVisibilityShape);
    auto* fall = helicopter.attach<FallBehaviorComponent>();
    // Direction 1 gives a sideways acceleration of -0.2 and a spin of 0.1, direction -1 gives 0.2
    // and -0.1; the downward -0.25 is the same for both. Speed and rotation are set before
    // `makeFall` so that the fall starts from them.
    fall->configure(FallAcceleration, FallDrag * side, FallSpin * side);
    fall->setInitSpeed(speed);
    fall->setInitRotation(rotation);
    fall->makeFall();
    return helicopter.id();
}

// Lays three copies of one frame side by side and centres the strip on the layer's offset. For a
// 200 by 100 frame at scale 1.7 the tile centres are at 100, 300 and 500 before scaling, and the
// strip measures 1020 by 170 once scaled, so the node starts 510 points left of the offset. The
// scaled size is returned for the caller's parallax node.
eng::Size addFogLayer(ParallaxNodeCustom* parallax, const FogLayer& layer)
{
    eng::Node* node = eng::Node::create();
    eng::Size size;
    for (int tile = 0; tile < FogTiles; ++tile) {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(layer.frame);
        // A missing frame skips its tile rather than stopping; the node is added to the parallax
        // even if it ends up empty.
        if (!sprite) {
            continue;
        }
        node->addChild(sprite);
        const float across = FirstFogTile + FogTileSpacing * static_cast<float>(tile);
        sprite->setPosition({across * sprite->getContentSize().width, 0});
        sprite->setOpacity(layer.opacity);
        sprite->setColor(layer.color);
        if (layer.blend) {
            sprite->setBlendFunc(*layer.blend);
        }
        size = {sprite->getContentSize().width * layer.scale, sprite->getContentSize().height * layer.scale};
    }
    node->setContentSize({FogTiles * size.width, size.height});
    node->setScale(layer.scale);
    const eng::Vec2 position {layer.offset.x - node->getContentSize().width / 2, layer.offset.y};
    parallax->addChild(node, layer.z, layer.ratio, position, node->getContentSize());
    return {FogTiles * size.width, size.height};
}

EntityId createCloudFogFront(float direction, float base)
{
    Recipe fog(EntityType::CloudFog, EntityClass::SceneObject, EntityLayer::WorldFront);
    auto* holder = fog.attach<SpriteComponent>();
    ParallaxNodeCustom* parallax = ParallaxNodeCustom::create();
    // The first bank's size stands for the whole node. The second uses the same frame and scale,
    // so its returned size would be no different.
    const eng::Size size = addFogLayer(parallax, fogLayer(NearFog, direction, base));
    addFogLayer(parallax, fogLayer(NearerFog, direction, base));
    holder->setNode(parallax, false);
    parallax->setContentSize(size);
    fog.attach<ContinuousMovementComponent>()->setSpeedVector(FogDrift);
    fog.attach<SetEntityPositionCentredVerticallyAtAwakeComponent>();
    return fog.id();
}

EntityId createCloudFogBack(float direction, float base)
{
    Recipe fog(EntityType::CloudFog, EntityClass::SceneObject, EntityLayer::Background);
    auto* holder = fog.attach<SpriteComponent>();
    ParallaxNodeCustom* parallax = ParallaxNodeCustom::create();
    const eng::Size size = addFogLayer(parallax, fogLayer(FarFog, direction, base));
    holder->setNode(parallax, false);
    parallax->setContentSize(size);
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    auto* visibility = fog.attach<VisibilityComponent>();
    visibility->setAnchorPoint(FogTestAnchor);
    // The test area is as wide as the view and centred on the fog: for a 640-point view it runs
    // from -320 to 320. Its height is twice the scaled strip, starting 88 points below the origin.
    visibility->setAABBRect({-width / 2, FogTestBelow, width, 2 * size.height});
    fog.attach<ContinuousMovementComponent>()->setSpeedVector(FogDrift);
    fog.attach<SetEntityPositionCentredVerticallyAtAwakeComponent>();
    return fog.id();
}

EntityId createCloudFog()
{
    const float u = eng::randomReal(0, 1);
    // A draw of 0.3 scales to 30 and drifts left; 0.5 scales to exactly 50, is not below the limit
    // and drifts right. It is drawn once so that front and back move the same way.
    const float direction = u * DirectionDraws < LeftBelow ? -1.0f : 1.0f;
    const EntityId back = createCloudFogBack(direction, FogBase);
    const EntityId front = createCloudFogFront(direction, FogBase);
    // An otherwise empty entity holds both banks and carries a visibility test for the pair. The
    // front bank has no test of its own, while the back one does.
    Recipe group(Entity::create());
    Entity::addChild(group.id(), back);
    Entity::addChild(group.id(), front);
    auto* visibility = group.attach<VisibilityComponent>();
    visibility->setAnchorPoint(FogTestAnchor);
    visibility->setAABBRect(GroupTest);
    return group.id();
}

void addAviatorRows()
{
    // A row joins a key, a picture path and a creator without parameters. The first two share a
    // picture, and the second adds the steered dynamic body.
    EntityFactory::addEntryToMap(
        "propeP", "original/platforms/propeller-platform.png", createPropellerPlatform);
    EntityFactory::addEntryToMap(
        "propeSP", "original/platforms/propeller-platform.png", createPropellerPlatformWithCollision);
    EntityFactory::addEntryToMap("flamesP", "original/platforms/flames-platform.png", createFlamesPlatform);
    EntityFactory::addEntryToMap("helicop", "original/aviator-helicopter.png", createHelicopterInPlatform);
}

} // namespace kz2
