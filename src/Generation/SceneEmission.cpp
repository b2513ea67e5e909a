/*
 * Turns the object list of a prebuilt scene into live entities, one object at a time.
 * generateScene reads the entry at sceneObjectIndex and either lets sceneBonus slip a pick-up in
 * ahead of it, or creates the entry's object and hands it to placeSceneObject. That method
 * positions the object, applies its extra values and moves the index on. The first object fixes
 * sceneOrigin above the platform then on top, and later ones are laid out from that origin. Extra
 * values are matched by key hash against a table of handlers that tune the object's components.
 * When the list runs out, endScene returns generation to the random state.
 */
#include "Base/Report.h"
#include "Components/Boosters/Magnet.h"
#include "Components/MiniCopters/MiniCopterSpawner.h"
#include "Components/Monsters/BasketballForward.h"
#include "Components/Monsters/MiniScorpion.h"
#include "Components/Monsters/PlatformMonsters.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Platforms/AirDuctPlatform.h"
#include "Components/Platforms/BoostUpPlatform.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/PropellerPlatform.h"
#include "Components/Platforms/RopePulley.h"
#include "Components/Platforms/SequencedPlatform.h"
#include "Components/Platforms/SpikesPlatform.h"
#include "Components/Player/JumpModel.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/AnimationComponents.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/GenerationNodes.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/Hash.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace kz2 {
namespace {

// Converts points to the half-scale units of generatedHeight and of the speed ramp, and halves the
// spare screen width when a scene is centred.
constexpr float HalfScale = 0.5f;
constexpr float SceneBonusDistance
    = 75.0f; // scene points between placed objects that leave room for a pick-up
constexpr float SceneBaseRise = 20.0f; // points above the top platform
constexpr float ReferenceJumpSpeed = 18.0f; // points per frame the scenes were laid out for
constexpr float ReferenceGravity = -0.48f; // points per frame squared
// The draws that use SpeedSteps and MovingColumns include their upper number, so they give 11
// speeds and 264 columns.
constexpr int SpeedSteps = 10;
constexpr int MovingColumns = 263; // half-scale columns a moving platform may start in
constexpr float SideMargin = 28.5f; // half-scale
constexpr float BaseSceneSpeed = 0.5f, SceneSpeedStep = 0.05f, SceneSpeedHeight = 30000.0f,
                MaxSceneSpeed = 2.5f;
constexpr float SpeedScale = 2.0f;
constexpr float LeftBoundScale = 2.0f; // half-scale offsets to points
// Equal to 2 * trunc(0 + 28.5), the leftmost x that the random column draw in placeSceneObject can
// give. A leftSideOffset of 0 therefore puts the bound on that same x.
constexpr float MovingLeftMargin = 56.0f; // points

// Tests one bit of the player's power-up mask, so other power-ups worn at the same time make no
// difference.
bool heroWearsShield()
{
    return Entity::hasFlagIntegerProperty(Globals::getPlayerEntityId(), Key::HasPowerUp, PowerUpBit::Shield);
}

// A missing key reads as 0, so an entry may leave out a coordinate, and a scene without "monsters"
// or "shield" counts none of them.
float number(const eng::ValueMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? 0.0f : found->second.asFloat();
}

// A missing key reads as an empty string, which never matches "static" in generateScene.
std::string text(const eng::ValueMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

// Null when the object lacks the component. The handlers below test for that, because an extra
// value may sit on an object it doesn't suit.
template<class T> T* component(EntityId object)
{
    return Entity::getComponent<T>(object);
}

constexpr eng::Vec2 ShieldOnPlatform {60.0f, 28.0f}; // points in the platform's node

// Keys that scene files spell as the game's own names for settings whose first names are lost.
namespace ExtraKey {
inline constexpr const char* CopterTriggerDistance = "mcTriggerDistance";
inline constexpr const char* LoopUseAction = "loopUseAction";
inline constexpr const char* ShieldOnPlatform = "shieldOnPlatform";
inline constexpr const char* EaterTopMargin = "pmonEatTopMargin";
inline constexpr const char* PulleyRopeLength = "pulleyRopeLengthbddccpva";
inline constexpr const char* PropellerSpeed = "propellerSpeedvekapil";
inline constexpr const char* PropellerBobRate = "propellerBobRateqvydpyh";
inline constexpr const char* PropellerBobHeight = "propellerBobHeightmtixcjb";
} // namespace ExtraKey

// The settings' hashes, which stored scenes carry whatever name they were written under.
static_assert(constexpr_sdbm(ExtraKey::PulleyRopeLength) == 0xe189f856u);
// A spelling that hashes differently stops the build here instead of leaving a row that no stored
// key reaches.
static_assert(constexpr_sdbm(ExtraKey::PropellerSpeed) == 0x54fe51b6u);
static_assert(constexpr_sdbm(ExtraKey::PropellerBobRate) == 0x78aa0829u);
static_assert(constexpr_sdbm(ExtraKey::PropellerBobHeight) == 0x995fcd18u);

constexpr float FramesPerSecond = 60.0f; // a propeller's bob rate is given a second, kept a frame

using ExtraValueHandler = std::function<void(EntityId object, const eng::Value& value, eng::Vec2 p)>;

// One setting: the hash its key must have, and the handler run with the object, the value and a
// position built from the file's posX and the final height.
struct ExtraValueRow {
    std::uint32_t keyHash;
    ExtraValueHandler apply;
};

void setAirDuctHeight(EntityId object, const eng::Value& value, eng::Vec2)
{
    if (auto* duct = component<AirDuctPlatformBehaviorComponent>(object)) {
        duct->_columnHeight = value.asFloat();
    }
}

void setPulleyRopeLength(EntityId object, const eng::Value& value, eng::Vec2)
{
    if (auto* pulley = component<RopePulleyComponent>(object)) {
        pulley->setRopeLength(value.asFloat());
    }
}

// Lets the two side offset keys act on a platform's own movement or on a walking object's motion,
// without one being taken for the other.
bool isPlatform(EntityId object)
{
    return Entity::getIntegerProperty(object, Key::Class) == EntityClass::Platform;
}

// Only the blue tooth monster's walk takes its speed and wobble from a scene.
LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent* blueToothWalker(EntityId object)
{
    // The type is tested before the component, so another monster that has the same walk component
    // ignores horzSpeed and wobbleAmplitude.
    return Entity::getIntegerProperty(object, Key::Type) == EntityType::ClassicBlueToothMonster
        ? component<LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent>(object)
        : nullptr;
}

// A court forward's setting from its scene, given to the forwards standing on the scene's platform.
template<class F> ExtraValueHandler forwardsOnPlatform(F apply)
{
    // The handler runs on the platform and looks through its direct children only. It holds its
    // own copy of apply, since it stays in the static table long after this call has returned.
    return [apply](EntityId object, const eng::Value& value, eng::Vec2) {
        for (EntityId child : Entity::getChildren(object)) {
            if (auto* forward = component<BasketballForwardAIBehaviorComponent>(child)) {
                apply(*forward, value);
            }
        }
    };
}

// The extra values of prebuilt scene objects that tune the components their recipes attached. A key
// without a row, or a row whose component the object lacks, changes nothing.
const std::vector<ExtraValueRow>& extraValueRows()
{
    // Built on the first call and kept for the rest of the run. The first row with a matching hash
    // wins, so a new key that hashed like an earlier one would never be reached.
    static const std::vector<ExtraValueRow> rows = {
        {constexpr_sdbm("movePlatformSpeed"),
            [](EntityId object, const eng::Value& value, eng::Vec2 p) {
                if (auto* moving = component<MovingPlatformBehaviorComponent>(object)) {
                    moving->setMovingSpeed(value.asFloat());
                    // A platform told to stand still is put at the position passed in, whose x is
                    // the file's posX. This replaces the random column that placeSceneObject gave
                    // it, and works only because the extra values run after the object has been
                    // placed.
                    if (value.asFloat() == 0.0f) {
                        placeNode(object, p);
                    }
                }
            }},
        {constexpr_sdbm("rightSideOffset"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                auto* moving = component<MovingPlatformBehaviorComponent>(object);
                auto* propeller = component<PropellerPlatformBehaviorComponent>(object);
                // A moving platform is tried first, then a propeller that is also of the propeller
                // type, then a walker that is not a platform. At most one of them takes the
                // offset.
                if (isPlatform(object) && moving != nullptr) {
                    moving->setRightSideOffset(value.asFloat());
                } else if (isPlatform(object) && propeller != nullptr
                    && Entity::getIntegerProperty(object, Key::Type) == EntityType::PropellerPlatform) {
                    propeller->setRightSideOffset(value.asFloat());
                } else if (auto* walker = component<LeftRightWalkMotionBehaviorComponent>(object);
                           !isPlatform(object) && walker != nullptr) {
                    walker->setRightSideOffset(value.asFloat());
                }
            }},
        {constexpr_sdbm("leftSideOffset"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                auto* moving = component<MovingPlatformBehaviorComponent>(object);
                if (isPlatform(object) && moving != nullptr) {
                    // The file gives half-scale units from the margin: an offset of 10 becomes 2 *
                    // 10 + 56 = 76 points. A walker, below, takes the number unscaled.
                    moving->_leftBound = LeftBoundScale * value.asFloat() + MovingLeftMargin;
                } else if (auto* walker = component<LeftRightWalkMotionBehaviorComponent>(object);
                           !isPlatform(object) && walker != nullptr) {
                    walker->leftBound = value.asFloat();
                }
            }},
        {constexpr_sdbm("horzSpeed"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* walker = blueToothWalker(object)) {
                    walker->speed = value.asFloat();
                }
            }},
        {constexpr_sdbm("wobbleAmplitude"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* walker = blueToothWalker(object)) {
                    walker->wobbleAmplitude = value.asFloat();
                }
            }},
        {constexpr_sdbm("magnetObjects"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                // The object's own magnet takes the value if it has one, and the children are then
                // left alone.
                if (auto* own = component<MagnetBonusComponent>(object)) {
                    own->setPlatformsToPull(value.asInt());
                    return;
                }
                // The pick-up stands on the platform that the scene names.
                for (EntityId child : Entity::getChildren(object)) {
                    if (auto* magnet = component<MagnetBonusComponent>(child)) {
                        magnet->setPlatformsToPull(value.asInt());
                    }
                }
            }},
        {constexpr_sdbm("sequenceIndex"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                // The property is written on any object, even one without the sequence component,
                // so here the key has an effect without its component.
                Entity::setIntegerProperty(object, Key::SequenceIndex, value.asInt());
                if (auto* sequenced = component<SequencedPlatformComponent>(object)) {
                    sequenced->setIndex(value.asInt());
                }
            }},
        {constexpr_sdbm("spikesEnabled"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* spikes = component<SpikesPlatformBehaviorComponent>(object)) {
                    // Any number other than 0 turns the spikes on.
                    spikes->setSpikesEnabled(value.asFloat() != 0.0f);
                }
            }},
        {constexpr_sdbm("boostHeight"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* boost = component<BoostUpPlatformBehaviorComponent>(object)) {
                    boost->_boostHeight = value.asFloat();
                }
            }},
        // The air column's height goes by two names in scene files.
        {constexpr_sdbm("midAirHeight"), setAirDuctHeight},
        {constexpr_sdbm("airDuctHeight"), setAirDuctHeight},
        {constexpr_sdbm("mcPathIndex"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* spawner = component<MiniCopterSpawnerComponent>(object)) {
                    // Read as a float and cut towards zero, so 2.9 gives path 2. countMiniCopters
                    // below is cut the same way.
                    spawner->setPathIndex(static_cast<std::int32_t>(value.asFloat()));
                }
            }},
        {constexpr_sdbm("mcProbability"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* spawner = component<MiniCopterSpawnerComponent>(object)) {
                    spawner->setProbabilityToBeSpawned(value.asInt());
                }
            }},
        {constexpr_sdbm("countMiniCopters"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* spawner = component<MiniCopterSpawnerComponent>(object)) {
                    spawner->copterCount = static_cast<std::int32_t>(value.asFloat());
                }
            }},
        {constexpr_sdbm("mcSteadySpeed"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* spawner = component<MiniCopterSpawnerComponent>(object)) {
                    spawner->flightSpeed = value.asFloat();
                }
            }},
        {constexpr_sdbm(ExtraKey::CopterTriggerDistance),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* spawner = component<MiniCopterSpawnerComponent>(object)) {
                    spawner->triggerDistance = value.asFloat();
                }
            }},
        {constexpr_sdbm("customSprite"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                // Both the component and its sprite must exist before the frame can be changed, so
                // an object whose sprite isn't there yet keeps the look it has.
                if (auto* sprite = component<SpriteComponent>(object);
                    sprite != nullptr && sprite->getSprite()) {
                    sprite->getSprite()->setSpriteFrame(value.asString());
                }
            }},
        {constexpr_sdbm("objectRotation"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (Transform* transform = Entity::getTransform(object); transform && transform->getNode()) {
                    transform->getNode()->setRotation(value.asFloat());
                }
            }},
        {constexpr_sdbm("sshipMoveWidth"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* curve = component<EightCurveMovementComponent>(object)) {
                    curve->setWidthParameter(value.asFloat());
                }
            }},
        // Pulley rigs take their rope length from a scene under either name.
        {constexpr_sdbm("basketRopeLength"), setPulleyRopeLength},
        {constexpr_sdbm(ExtraKey::PulleyRopeLength), setPulleyRopeLength},
        // A propeller's bob climbs by its rate times its height a frame, whichever of the two comes
        // first.
        {constexpr_sdbm(ExtraKey::PropellerSpeed),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* propeller = component<PropellerPlatformBehaviorComponent>(object)) {
                    propeller->_speed = value.asFloat();
                    propeller->_initialSpeed = value.asFloat();
                }
            }},
        {constexpr_sdbm(ExtraKey::PropellerBobRate),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* propeller = component<PropellerPlatformBehaviorComponent>(object)) {
                    // With a rate of 6 and a height of 20, the frequency is 6 / 60 = 0.1 and the
                    // step 0.1 * 20 = 2 points a frame. Both handlers recompute the step from the
                    // stored fields, so the second one to run leaves the right product.
                    propeller->_bobFrequency = value.asFloat() / FramesPerSecond;
                    propeller->_bobStep = propeller->_bobFrequency * propeller->_bobAmplitude;
                }
            }},
        {constexpr_sdbm(ExtraKey::PropellerBobHeight),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* propeller = component<PropellerPlatformBehaviorComponent>(object)) {
                    propeller->_bobAmplitude = value.asFloat();
                    propeller->_bobStep = propeller->_bobFrequency * propeller->_bobAmplitude;
                }
            }},
        {constexpr_sdbm("pmonDelay"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* alien = component<SpacePlatformDestroyingMonsterComponent>(object)) {
                    alien->idleDelay = value.asFloat();
                }
            }},
        {constexpr_sdbm(ExtraKey::EaterTopMargin),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* eater = component<SpacePlatformEatingMonsterComponent>(object)) {
                    eater->topMarginPercent = value.asFloat();
                }
            }},
        {constexpr_sdbm(ExtraKey::LoopUseAction),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                if (auto* loop = component<PlayLoopAnimationWithActionComponent>(object)) {
                    loop->setUseAction(value.asBool());
                }
            }},
        {constexpr_sdbm(ExtraKey::ShieldOnPlatform),
            [](EntityId object, const eng::Value&, eng::Vec2) {
                // The value isn't read: having the key is enough to move every shield child to the
                // fixed spot. Other children stay where they are.
                for (EntityId child : Entity::getChildren(object)) {
                    if (Entity::getIntegerProperty(child, Key::Type) == EntityType::ShieldBonus) {
                        placeNode(child, ShieldOnPlatform);
                    }
                }
            }},
        {constexpr_sdbm("waitPlayer"),
            forwardsOnPlatform([](BasketballForwardAIBehaviorComponent& forward, const eng::Value& value) {
                forward.setWaitForPlayerHeight(value.asFloat());
            })},
        {constexpr_sdbm("passBack"),
            forwardsOnPlatform([](BasketballForwardAIBehaviorComponent& forward, const eng::Value& value) {
                forward.passBack = value.asBool();
            })},
        {constexpr_sdbm("launchBall"),
            forwardsOnPlatform([](BasketballForwardAIBehaviorComponent& forward, const eng::Value& value) {
                forward.launchesBall = value.asBool();
            })},
        // The scene files spell it with a capital L.
        {constexpr_sdbm("reLaunchBall"),
            forwardsOnPlatform([](BasketballForwardAIBehaviorComponent& forward, const eng::Value& value) {
                forward.relaunchesBall = value.asBool();
            })},
        // Set before the scorpion wakes, which is when it reads its direction.
        {constexpr_sdbm("mscorpDirection"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                // The key sits on the platform, and every scorpion among its direct children gets
                // the same direction.
                for (EntityId child : Entity::getChildren(object)) {
                    if (auto* scorpion = component<MiniScorpionComponent>(child)) {
                        scorpion->setDirection(static_cast<float>(value.asInt()));
                    }
                }
            }},
        {constexpr_sdbm("scLbWidth"),
            [](EntityId object, const eng::Value& value, eng::Vec2) {
                // Only the width changes and the height is read back from the node. scLbHeight
                // does the reverse, so the two keys can come in either order.
                if (auto* mono = component<MonoNodeComponent>(object); mono != nullptr && mono->getNode()) {
                    mono->getNode()->setContentSize(
                        {value.asFloat(), mono->getNode()->getContentSize().height});
                }
            }},
        {constexpr_sdbm("scLbHeight"),
            [](EntityId object, const eng::Value&, eng::Vec2) {
                // The value in the file isn't used. The height is worked out from the two answers
                // that the messages below bring back.
                auto* mono = component<MonoNodeComponent>(object);
                if (mono == nullptr || mono->getNode() == nullptr) {
                    return;
                }
                // A message carries its number both ways: a receiver may overwrite it. It starts
                // at the full visible height, which therefore stands if nobody answers.
                MsgWithFloat card(
                    Msg_Get_Scorecard_Height, eng::Director::getInstance()->getVisibleSize().height);
                sendMessage(card);
                // Starts at 0, so that without an answer nothing is taken off the scorecard's
                // height.
                MsgWithFloat menu(Msg_Get_Game_Over_Menu_Height, 0.0f);
                sendMessage(menu);
                mono->getNode()->setContentSize(
                    {mono->getNode()->getContentSize().width, card.value - menu.value});
            }},
    };
    return rows;
}

} // namespace

// Gives back one of three things: a bonus, with the index left alone; the entry's own object, with
// the index moved on; or an unset id when the name could not be made. plainPlacement keeps the
// file's layout: no bonus counts are read, no random speed or column is drawn, no shield is taken
// off, and the scale stays as the first object set it.
EntityId ClassicWorldGenerator::generateScene(Scene& scene, bool allowSceneBonus, bool plainPlacement)
{
    const EntityId top = getTopPlatform(scene);
    // A scene without "objects" is read as an empty list, so it ends on its first call instead of
    // failing.
    const auto objectsEntry = currentScene.find("objects");
    const auto& objects = objectsEntry == currentScene.end() ? eng::Value::Null.asValueVector()
                                                             : objectsEntry->second.asValueVector();
    // Past the last entry the scene is closed first, and the same call then goes on to random
    // generation, so the caller still gets that generator's result.
    if (static_cast<std::size_t>(std::max(sceneObjectIndex, 0)) >= objects.size()) {
        endScene(top);
        return generateRandom(scene);
    }
    const auto& object = objects[sceneObjectIndex].asValueMap();
    const std::string key = text(object, "factoryKey");
    int monsters = 0;
    int shield = 0;
    // The counts are read only ahead of the first object. For later ones monsters stays 0, so
    // sceneBonus can ask for a shield only at the start of a scene.
    if (sceneObjectIndex == 0 && !plainPlacement) {
        monsters = static_cast<int>(number(currentScene, "monsters"));
        shield = static_cast<int>(number(currentScene, "shield"));
    }
    // A bonus needs a platform already on top, and only a plain "static" entry gives way to it.
    // Since the index hasn't moved, the same entry comes up again on the next call.
    if (allowSceneBonus && top.isSet() && key == "static") {
        const EntityId bonus = sceneBonus(scene, top, object, monsters, shield);
        if (bonus.isSet()) {
            return bonus;
        }
    }
    const EntityId made = createObject(key);
    // placeSceneObject moves the index on for objects that were made. It isn't reached here, so
    // without the step below the same name would fail on every call.
    if (!made.isSet()) {
        // The registry reported the name; the scene goes on with its next object.
        ++sceneObjectIndex;
        return made;
    }
    placeSceneObject(made, top, object, plainPlacement);
    return made;
}

EntityId ClassicWorldGenerator::sceneBonus(
    Scene& scene, EntityId top, const eng::ValueMap& object, int monsters, int shield)
{
    const eng::Vec2 position {number(object, "posX"), number(object, "posY")};
    // Measured in the file's coordinates, and exactly 75 is still too close: from (100, 200) to
    // (160, 245) the distance is 75, so no bonus is made. A breaking platform on top rules it out
    // too.
    if (lastScenePosition.distance(position) <= SceneBonusDistance
        || Entity::getIntegerProperty(top, Key::Type) == EntityType::BrokenPlatform) {
        return EntityId::invalid();
    }
    // A shield is asked for only when the scene has monsters, brings no shield of its own and the
    // hero wears none, as with monsters = 2 and shield = 0. The result may still be unset, and
    // generateScene then places the entry's object as usual.
    const bool wantShield = shield == 0 && monsters >= 1 && !heroWearsShield();
    return generators.generateSceneObject(
        wantShield ? DesiredObjectType::Shield : DesiredObjectType::None, scene);
}

// The order of steps matters. Random speed and column come first, then the origin and scale, then
// the position, and the extra values last so that they can override what was drawn. The index
// moves on only at the end, because the steps before it test for the first object.
void ClassicWorldGenerator::placeSceneObject(
    EntityId object, EntityId top, const eng::ValueMap& entry, bool plainPlacement)
{
    const float posX = number(entry, "posX");
    const float posY = number(entry, "posY");
    float x = posX;
    if (!plainPlacement) {
        // A hero who already wears a shield gets no second one: it is detached from the platform
        // and then reported for removal from the scene. The loop stops there, so it never carries
        // on over a child list it has just changed.
        if (Entity::getIntegerProperty(object, Key::HasBonusObject) == EntityType::ShieldBonus
            && heroWearsShield()) {
            for (EntityId child : Entity::getChildren(object)) {
                if (Entity::getIntegerProperty(child, Key::Type) == EntityType::ShieldBonus) {
                    Entity::removeChild(object, child);
                    MsgWithEntity removal(Msg_Remove_Entity_From_Scene, child);
                    sendMessage(removal);
                    break;
                }
            }
        }
        const auto type = Entity::getIntegerProperty(object, Key::Type);
        if (type == EntityType::MovingPlatform || type == EntityType::MovingLoopPlatform) {
            // Speed is drawn before column from the shared randomizer. Swapping the two would
            // change the worlds that a given random state produces.
            const int step = std::uniform_int_distribution<int>(0, SpeedSteps)(Globals::Randomizer);
            const int column = std::uniform_int_distribution<int>(0, MovingColumns)(Globals::Randomizer);
            // At height 0 this gives 0.5 to 1.0, and at a scrolled height of 30000 it gives 1.0 to
            // 1.5. From 120000 on, every draw is held at 2.5. The message carries twice the
            // result, so at most 5.
            const float speed = std::min(BaseSceneSpeed + SceneSpeedStep * static_cast<float>(step)
                    + scrolledHeight * HalfScale / SceneSpeedHeight,
                MaxSceneSpeed);
            MsgWithFloat message(Msg_Set_Moving_Speed, SpeedScale * speed);
            sendMessage(object, message);
            // Column 0 gives 2 * trunc(28.5) = 56 and column 263 gives 2 * trunc(291.5) = 582. The
            // result is always an even number of points.
            x = 2.0f * std::trunc(static_cast<float>(column) + SideMargin);
        }
        if (sceneObjectIndex != 0) {
            const float reference = findMaxDistanceForJumpOffset(ReferenceJumpSpeed, ReferenceGravity);
            // Stretches the scene to the hero's present jump. If that reaches 1.2 times the
            // reference, an object with posY 200 stands 240 points above the origin. A reference
            // of 0 or less falls back to no scaling, which avoids dividing by it.
            sceneScale = reference > 0.0f ? globalFloat(Key::MaxJumpDistance) / reference : 1.0f;
            // Stored before scaling and centring, so that sceneBonus can compare it directly with
            // the next entry's posX and posY.
            lastScenePosition = {x, posY};
        }
    }
    const float topY = nodePosition(top).y;
    // Everything after the first object depends on this origin, which stays fixed while the top
    // platform changes. A posY of 0 lies 20 points above the top platform's y plus its offset
    // height.
    if (sceneObjectIndex == 0) {
        sceneOrigin = {0.0f, topY + Entity::getFloatProperty(top, Key::OffsetHeight) + SceneBaseRise};
        sceneScale = 1.0f;
        lastScenePosition = {x, posY};
    }
    // Half the difference from the design width centres the layout: a screen 40 points wider
    // shifts every object 20 to the right. Only heights are scaled, never columns.
    const eng::Vec2 final {
        x + (visibleWidth() - DesignWidth) * HalfScale + sceneOrigin.x, posY * sceneScale + sceneOrigin.y};
    placeNode(object, final);
    if (auto extra = entry.find("extraValues"); extra != entry.end()) {
        const eng::ValueMap values = extra->second.asValueMap();
        for (const auto& [key, value] : values) {
            // Passes the posX of the file, not the drawn or centred x, together with the final
            // height.
            processExtraValue(object, key, value, {posX, final.y});
        }
    }
    ++sceneObjectIndex;
    Entity::setIntegerProperty(object, Key::OriginSceneId, sceneSerial);
    // Adds the climb above the previous top platform in half-scale units: an object 120 points
    // higher adds 60.
    generatedHeight += (final.y - topY) * HalfScale;
}

// Notes the time and height at which the scene ended, and marks the top platform as carrying a
// collectible although none is put on it here.
void ClassicWorldGenerator::endScene(EntityId top)
{
    setSceneGenerationState(Random);
    Globals::_properties[Key::LastSceneTime].setInt64(secondsSinceEpoch());
    Globals::_properties[Key::LastSceneHeight].setFloat(scrolledHeight);
    Entity::setBoolProperty(top, Key::HasCollectible, true);
}

// Looks through the rows one by one and runs the first match. An unknown key is passed over
// without a report, and p matters only to movePlatformSpeed.
void ClassicWorldGenerator::processExtraValue(
    EntityId object, const std::string& key, const eng::Value& value, eng::Vec2 p)
{
    const auto hash = sdbm(key);
    for (const auto& row : extraValueRows()) {
        if (row.keyHash == hash) {
            row.apply(object, value, p);
            return;
        }
    }
}

} // namespace kz2
