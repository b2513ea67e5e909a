/*
 * Shows a shield around the hero for a limited time and keeps it in place as he turns, poses or
 * wears another booster. awake chooses offset and tint; while the shield is worn, each
 * performBehavior call picks a frame, draws it, uses up time and moves the node toward its target.
 * The frame index carries visibility as well: flicker negates it to hide the shield, and showFrame
 * draws only positive values. Running out of time or a drop message leads to dropShield, after
 * which only the falling motion runs.
 */
#include "Components/Boosters/Shield.h"

#include "Components/Boosters/BoosterRoad.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/TuningHook.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Utils/Hash.h"
#include "Utils/Random.h"

#include <fmt/format.h>

#include <array>

namespace kz2 {
namespace {

constexpr const char* FirstFrame = "shield/shield_01.png";
constexpr const char* FramePattern = "shield/shield_0{}.png";
constexpr const char* CollectSound = "audio-ogg/collect.ogg";
constexpr const char* LoopSound = "audio-ogg/powerup/shield_loop.ogg";
constexpr const char* OffSound = "audio-ogg/powerup/shield_off.ogg";
constexpr const char* DamperKey = "shieldPositionDamper";
constexpr std::int32_t ShimmerFrames = 3;
constexpr float ShimmerFrameLength = 2.0f; // reference frames
constexpr float WarningFrames = 120.0f; // reference frames of flicker before the end
constexpr float OffSoundFrames = 45.0f; // reference frames before the end at which the loop stops
constexpr int FlickerChoices = 3; // the shield hides in one of three frames
constexpr float FastRandScale = 1.0f / 2147483648.0f; // 2^-31
constexpr float PosedHeroSide = 0.5f; // share of the layer's width beside a shooting or fallen hero
constexpr float PosedHeroShift = 3.0f; // points
constexpr float DropSpin = 3.0f; // degrees per reference frame
constexpr float DropSideAcceleration = 0.05f; // half-scale points per reference frame squared
constexpr float DropLift = 2.0f; // half-scale points per reference frame
constexpr float DropGravity = -0.5f; // half-scale points per reference frame squared

const ShieldOffsets DefaultOffsets {{-9.485f, -16.994f}, {-9.485f, -7.006f}, {-2.466f, -17.064f}};

struct CharacterOffsets {
    const char* character;
    ShieldOffsets offsets;
};
// Some rows copy parts of DefaultOffsets, so that constant has to stay defined above this table. A
// character without a row gets DefaultOffsets whole.
const CharacterOffsets OffsetTable[] = {
    {"aviator", {{-9.485f, -14.423f}, {-9.485f, -3.055f}, {-2.569f, -17.131f}}},
    {"desert", {{-9.53f, -17.306f}, {-9.485f, -6.414f}, {4.456f, -16.302f}}},
    {"rainy", {{-9.485f, -17.899f}, {-8.987f, -4.21f}, {2.459f, -17.064f}}},
    {"sleepy", {{-9.595f, -14.049f}, {-9.891f, -3.044f}, {-2.282f, -17.006f}}},
    {"space", {{-9.593f, -5.979f}, {-6.452f, -2.08f}, {2.548f, -9.058f}}},
    {"stoneage", {DefaultOffsets.alone, {-9.485f, -5.757f}, DefaultOffsets.withJetpack}},
    {"headphones", {DefaultOffsets.alone, {-9.485f, -7.487f}, {2.07f, -16.899f}}},
};

struct CreatureOffset {
    const char* creature;
    eng::Vec2 offset;
};
const CreatureOffset CreatureTable[] = {
    {"cow", {-4, -11}},
    {"ballerina", {-2, -19}},
    {"carrot", {6, -14}},
    {"mouse", {-3, -28}},
};

struct CharacterTint {
    const char* character;
    std::int32_t tint;
};
const CharacterTint TintTable[]
    = {{"headphones", 1}, {"space", 2}, {"sleepy", 2}, {"stoneage", 3}, {"desert", 3}};

constexpr std::array<std::array<eng::Color3B, ShimmerFrames>, 4> TintColors {{
    {{{148, 175, 5}, {164, 177, 76}, {170, 164, 15}}},
    {{{149, 167, 188}, {166, 183, 204}, {100, 145, 200}}},
    {{{103, 119, 138}, {126, 147, 196}, {144, 155, 187}}},
    {{{205, 156, 117}, {199, 165, 129}, {217, 168, 128}}},
}};

} // namespace

ShieldOffsets shieldOffsetsForCharacter(const std::string& character)
{
    for (const CharacterOffsets& row : OffsetTable) {
        if (character == row.character) {
            return row.offsets;
        }
    }
    return DefaultOffsets;
}

// A creature has one offset whatever boosters are worn. A hash that matches no row falls back to
// the character's own offset without boosters.
eng::Vec2 shieldOffsetForCreature(std::uint64_t creatureSuitHash, const ShieldOffsets& character)
{
    for (const CreatureOffset& row : CreatureTable) {
        if (creatureSuitHash == constexpr_sdbm(row.creature)) {
            return row.offset;
        }
    }
    return character.alone;
}

// The result is a row of TintColors: "sleepy" gives 2, and a character not listed gives 0.
std::int32_t shieldTintForCharacter(const std::string& character)
{
    for (const CharacterTint& row : TintTable) {
        if (character == row.character) {
            return row.tint;
        }
    }
    return 0;
}

// Rows count from 0 and frames from 1, so tint 1 with frame 2 gives {166, 183, 204}. Values out of
// range are clamped: row 7 reads row 3, and frame 0 reads frame 1.
eng::Color3B shieldColor(std::int32_t row, std::int32_t frame)
{
    const auto r = static_cast<std::size_t>(std::clamp(row, 0, 3));
    const auto f = static_cast<std::size_t>(std::clamp(frame, 1, ShimmerFrames) - 1);
    return TintColors[r][f];
}

void ShieldComponent::awake()
{
    state = State::Worn;
    collectSoundName = CollectSound;
    hero = Globals::getPlayerEntityId();
    findNodeComponent(_owner, nodeComponent);
    auto* sprite = Entity::getComponent<SpriteComponent>(_owner);
    spriteNode = sprite ? sprite->getNode() : nullptr;
    if (sprite) {
        sprite->loadWithSpriteFrameForTheme(FirstFrame);
        MsgAttachNode attach(Msg_Attach_Back_Node, spriteNode.get());
        sendMessage(hero, attach);
    }
    if (frames.empty()) {
        for (std::int32_t n = 1; n <= ShimmerFrames; ++n) {
            // A frame that is not found still takes its slot, which keeps frame n at index n - 1;
            // showFrame tests for null.
            frames.emplace_back(resourceHelper::getSpriteFrameForTheme(fmt::format(FramePattern, n).c_str()));
        }
    }
    announceBooster(Msg_Booster_Started, EntityType::Shield);
    tintShield();
    const std::int32_t worn = Entity::getIntegerProperty(hero, Key::HasPowerUp);
    // The order sets the priority: a spell's creature offset wins over the hat's, and the hat's
    // over the jetpack's.
    if (Entity::getBoolProperty(hero, Key::IsUnderSpell)) {
        offsetShieldWithSuit(Globals::ActiveCreatureSuit);
    } else if (worn & PowerUpBit::PropellerHat) {
        offsetShieldAndPropellerHat();
    } else if (worn & PowerUpBit::Jetpack) {
        offsetShieldAndJetPack();
    } else {
        offsetShield();
    }
    // A share of 1 puts the shield straight on its target. This comes after the attach message
    // because the target is reckoned from the parent's size.
    updateSheildPosition(1.0f);
    damper = TuningHook::valueForKey(DamperKey);
}

void ShieldComponent::tintShield()
{
    tint = shieldTintForCharacter(Globals::ActiveCharacter);
}

void ShieldComponent::offsetShield()
{
    offset = shieldOffsetsForCharacter(Globals::ActiveCharacter).alone;
}

void ShieldComponent::offsetShieldAndPropellerHat()
{
    offset = shieldOffsetsForCharacter(Globals::ActiveCharacter).withPropellerHat;
}

void ShieldComponent::offsetShieldAndJetPack()
{
    offset = shieldOffsetsForCharacter(Globals::ActiveCharacter).withJetpack;
}

void ShieldComponent::offsetShieldWithSuit(std::uint64_t creatureSuitHash)
{
    offset = shieldOffsetForCreature(creatureSuitHash, shieldOffsetsForCharacter(Globals::ActiveCharacter));
}

// The offset is mirrored with the hero. In a layer 100 wide, an offset x of -9.485 gives 50 +
// 9.485 = 59.485 when he faces right and 50 - 9.485 = 40.515 when he faces left. The node then
// covers the given share of the gap, so 0.25 moves it a quarter of the way on each call. Without a
// parent nothing moves.
void ShieldComponent::updateSheildPosition(float share)
{
    eng::Node* parent = spriteNode ? spriteNode->getParent() : nullptr;
    if (!parent) {
        return;
    }
    const eng::Size layer = parent->getContentSize();
    const bool facingRight = Entity::getIntegerProperty(hero, Key::FacingDirection) == 1;
    const bool fell = Entity::getBoolProperty(hero, Key::PlayerDidFall);
    const float side = facingRight && !fell ? -PosedHeroSide : PosedHeroSide;
    eng::Vec2 target {
        facingRight ? layer.width / 2 - offset.x : layer.width / 2 + offset.x, layer.height / 2 + offset.y};
    // A pose replaces only x. With a width of 100, a hero who shoots or aims to the right gets -50
    // - 3 = -53; facing left, or fallen either way, he gets 50 - 3 = 47.
    if (fell || Entity::getBoolProperty(hero, Key::IsShooting)
        || Entity::getBoolProperty(hero, Key::IsAiming)) {
        target.x = side * layer.width - PosedHeroShift;
    }
    const eng::Vec2 current = spriteNode->getPosition();
    spriteNode->setPosition(current + (target - current) * share);
}

void ShieldComponent::performBehavior()
{
    const float f = CoreTime::averageFpsFactor;
    if (state == State::Dropped) {
        executeShieldMotionAfterDetachment();
        return;
    }
    if (state != State::Worn) {
        return;
    }
    // The test of offSound keeps the loop from starting again after flicker has ended it in the
    // last frames.
    if (loopSound == AudioManager::INVALID_SOUND_ID && offSound == AudioManager::INVALID_SOUND_ID) {
        playSoundFile(collectSoundName);
        loopSound = playSoundFile(LoopSound, true);
    }
    if (timeLeft <= 0) {
        dropShield();
    } else {
        if (timeLeft < WarningFrames) {
            flicker();
        } else {
            shimmer(f);
        }
        showFrame();
        timeLeft -= f;
    }
    updateSheildPosition(damper);
}

// The index swings 1, 2, 3, 2, 1, as the step changes sign at both ends. Each frame lasts 2
// reference frames, so at a factor of 1 a full swing takes 8.
void ShieldComponent::shimmer(float f)
{
    frameTimer -= f;
    if (frameTimer <= 0) {
        frameIndex += frameStep;
        if (frameIndex == 1 || frameIndex == ShimmerFrames) {
            frameStep = -frameStep;
        }
        frameTimer = ShimmerFrameLength;
    }
}

// The scaled random number is cut to a whole number, and 0, about one draw in three, hides the
// shield for this call. Hiding only changes the sign: frame 2 becomes -2 and returns as 2 on the
// next other draw, so the shimmer stands still during the warning.
void ShieldComponent::flicker()
{
    const auto draw
        = static_cast<int>(FlickerChoices * (static_cast<float>(fast_rand() & 0x7fffffff) * FastRandScale));
    if (draw == 0) {
        frameIndex = frameIndex > 0 ? -frameIndex : frameIndex;
    } else {
        frameIndex = frameIndex < 0 ? -frameIndex : frameIndex;
    }
    // The loop stops with less than 45 reference frames left, and the id test lets the off sound
    // start just once.
    if (timeLeft < OffSoundFrames && loopSound != AudioManager::INVALID_SOUND_ID) {
        stopSound(loopSound);
        if (offSound == AudioManager::INVALID_SOUND_ID) {
            offSound = playSoundFile(OffSound);
        }
    }
}

void ShieldComponent::showFrame()
{
    auto* sprite = dynamic_cast<eng::Sprite*>(spriteNode.get());
    if (!sprite) {
        return;
    }
    const bool shown = frameIndex > 0 && frameIndex <= static_cast<std::int32_t>(frames.size());
    sprite->setVisible(shown);
    if (shown) {
        // A missing frame keeps the last picture, but the tint is still applied.
        if (eng::SpriteFrame* frame = frames[static_cast<std::size_t>(frameIndex - 1)].get()) {
            sprite->setSpriteFrame(frame);
        }
        sprite->setColor(shieldColor(tint, frameIndex));
    }
}

// Must run only once per shield, since it adds to flight.speed; both callers make sure the state
// is Worn first.
void ShieldComponent::dropShield()
{
    state = State::Dropped;
    timeLeft = 0;
    Entity::setIntegerProperty(
        hero, Key::HasPowerUp, Entity::getIntegerProperty(hero, Key::HasPowerUp) & ~PowerUpBit::Shield);
    const bool movingRight = Entity::getIntegerProperty(hero, Key::MovingDirection) == 1;
    flight.spin = movingRight ? DropSpin : -DropSpin;
    flight.sideAcceleration = movingRight ? DropSideAcceleration : -DropSideAcceleration;
    // A drop offset of 4 gives 4 + 3 = 7 for a hero moving right and 4 - 3 = 1 otherwise.
    flight.sideSpeed
        = static_cast<float>(Entity::getIntegerProperty(hero, Key::BoosterDropOffset)) + flight.spin;
    flight.speed += DropLift;
    flight.acceleration = DropGravity;
    sendDelayedMessage(MsgWithEntity(Msg_Detach_Entity, _owner));
    if (spriteNode) {
        spriteNode->stopAllActions();
        // It stays hidden, because performBehavior no longer reaches showFrame once the state is
        // Dropped.
        spriteNode->setVisible(false);
    }
    removeBelowScreen(_owner);
}

void ShieldComponent::executeShieldMotionAfterDetachment()
{
    eng::Node* node = nodeOfComponent(nodeComponent);
    if (!node) {
        return;
    }
    flight.step(node, HalfScale, CoreTime::averageFpsFactor);
}

void ShieldComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Change_Player_Suit:
        if (const auto* suit = message.as<MsgChangePlayerSuit>()) {
            // A hash of no listed creature leads back to the character's own offset. Only the
            // target changes here; performBehavior then closes the gap by the damper's share.
            offsetShieldWithSuit(suit->creatureHash);
        }
        break;
    case Msg_Player_Lost:
        stopSound(loopSound);
        // In Idle, performBehavior returns early, so the time left stands still and the shield
        // neither moves nor drops.
        state = State::Idle;
        break;
    case Msg_Booster_Started:
    case Msg_Booster_Ended:
    case Msg_Drop_Booster:
        if (const auto* booster = message.as<MsgWithInt>()) {
            // The shield's own started message matches neither booster below and changes nothing.
            // When a hat or jetpack ends, the offset returns to the one for the shield alone.
            const bool started = message.id == Msg_Booster_Started;
            if (message.id == Msg_Drop_Booster) {
                if (booster->value == EntityType::Shield && state == State::Worn) {
                    dropShield();
                }
            } else if (booster->value == EntityType::PropellerHat) {
                started ? offsetShieldAndPropellerHat() : offsetShield();
            } else if (booster->value == EntityType::Jetpack) {
                started ? offsetShieldAndJetPack() : offsetShield();
            }
        }
        break;
    default:
        break;
    }
}

void ShieldComponent::destruct()
{
    stopSound(loopSound);
    spriteNode = nullptr;
    frames.clear();
}

} // namespace kz2
