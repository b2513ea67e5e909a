/*
 * Turns each property name into a 32-bit number at compile time, so that code can file and look up
 * a property without carrying its text at run time. The same keys serve two kinds of store: the
 * integer properties of one entity, written with `Entity::setIntegerProperty`, and the game-wide
 * values in `Globals::_properties`. A key says nothing about its store or its value's type, so
 * writer and reader have to agree on both. The constants are `inline`, so each is one object
 * shared by the source files that include them.
 */
#pragma once

#include "Utils/Hash.h"

#include <cstdint>

namespace kz2 {

// Property keys: the name hash of each property's lowerCamelCase name, written once here. Each constant
// is the property name with its first letter raised, so `collisionsDisabled` is Key::CollisionsDisabled.
namespace Key {

// The list is kept in alphabetical order of the constants, capitals before small letters, which
// makes a second entry for the same name easy to spot. The quoted text alone decides the number:
// renaming a constant leaves its key as it was, while changing one letter of the text gives a
// different key.
inline constexpr std::uint32_t AccumulatedDistance = constexpr_sdbm("accumulatedDistance");
inline constexpr std::uint32_t AutoLettersEnabled = constexpr_sdbm("autoLettersEnabled");
inline constexpr std::uint32_t BallPassed = constexpr_sdbm("ballPassed");
inline constexpr std::uint32_t BallScored = constexpr_sdbm("ballScored");
inline constexpr std::uint32_t BoosterDropOffset = constexpr_sdbm("boosterDropOffset");
inline constexpr std::uint32_t BounceOffset = constexpr_sdbm("bounceOffset");
// The closing capital belongs to the hashed text: "camerak" would be another key.
inline constexpr std::uint32_t CameraK = constexpr_sdbm("cameraK");
// Holds an `EntityClass` value as an integer; the lines drawn under a basketball hoop are given
// `EntityClass::FieldDecor` here. The raised first letter also keeps the constant clear of the C++
// keyword `class`, which could not be used as a name.
inline constexpr std::uint32_t Class = constexpr_sdbm("class");
inline constexpr std::uint32_t CollisionsDisabled = constexpr_sdbm("collisionsDisabled");
inline constexpr std::uint32_t CrateBounceShape = constexpr_sdbm("crateBounceShape");
inline constexpr std::uint32_t DidContact = constexpr_sdbm("didContact");
inline constexpr std::uint32_t FacingDirection = constexpr_sdbm("facingDirection");
inline constexpr std::uint32_t HasBonusObject = constexpr_sdbm("hasBonusObject");
inline constexpr std::uint32_t HasCollectible = constexpr_sdbm("hasCollectible");
inline constexpr std::uint32_t HasOwnJumpAudio = constexpr_sdbm("hasOwnJumpAudio");
inline constexpr std::uint32_t HasPowerUp = constexpr_sdbm("hasPowerUp");
inline constexpr std::uint32_t HeadBounceJumpOffset = constexpr_sdbm("headBounceJumpOffset");
inline constexpr std::uint32_t HeadBounceShape = constexpr_sdbm("headBounceShape");
// The short spelling is part of the key. Writing the word out in the text would give a number that
// no longer matches values stored under this one.
inline constexpr std::uint32_t HorzForce = constexpr_sdbm("horzForce");
// Holds a name hash cast to a signed 32-bit integer, such as that of "borangewlk" for the
// basketball world's walker. A hash with its top bit set is stored as a negative number, so a
// comparison has to cast its own hash in the same way.
inline constexpr std::uint32_t Ident = constexpr_sdbm("ident");
inline constexpr std::uint32_t IsAiming = constexpr_sdbm("isAiming");
// Read by rivals that aim at a hoop; nothing in the game marks a rim as holding a ball yet.
inline constexpr std::uint32_t IsBallTaken = constexpr_sdbm("isBallTaken");
inline constexpr std::uint32_t IsBlownUp = constexpr_sdbm("isBlownUp");
inline constexpr std::uint32_t IsBurnable = constexpr_sdbm("isBurnable");
inline constexpr std::uint32_t IsClassicMode = constexpr_sdbm("isClassicMode");
inline constexpr std::uint32_t IsContactDisabled = constexpr_sdbm("isContactDisabled");
inline constexpr std::uint32_t IsCrushable = constexpr_sdbm("isCrushable");
inline constexpr std::uint32_t IsDisabled = constexpr_sdbm("isDisabled");
inline constexpr std::uint32_t IsGenieLandmark = constexpr_sdbm("isGenieLandmark");
inline constexpr std::uint32_t IsGoldPlatform = constexpr_sdbm("isGoldPlatform");
inline constexpr std::uint32_t IsHarmlessOnTouch = constexpr_sdbm("isHarmlessOnTouch");
inline constexpr std::uint32_t IsMonsterDestroyablePlatform = constexpr_sdbm("isMonsterDestroyablePlatform");
inline constexpr std::uint32_t IsNeutralized = constexpr_sdbm("isNeutralized");
inline constexpr std::uint32_t IsRevealed = constexpr_sdbm("isRevealed");
inline constexpr std::uint32_t IsRotationJump = constexpr_sdbm("isRotationJump");
inline constexpr std::uint32_t IsShootDestroyablePlatform = constexpr_sdbm("isShootDestroyablePlatform");
inline constexpr std::uint32_t IsShooting = constexpr_sdbm("isShooting");
inline constexpr std::uint32_t IsShotDown = constexpr_sdbm("isShotDown");
inline constexpr std::uint32_t IsStatic = constexpr_sdbm("isStatic");
inline constexpr std::uint32_t IsTrampolineJump = constexpr_sdbm("isTrampolineJump");
inline constexpr std::uint32_t IsUnderSpell = constexpr_sdbm("isUnderSpell");
inline constexpr std::uint32_t JumpApexHeight = constexpr_sdbm("jumpApexHeight");
inline constexpr std::uint32_t JumpOffset = constexpr_sdbm("jumpOffset");
inline constexpr std::uint32_t JumpPhysicsConstant = constexpr_sdbm("jumpPhysicsConstant");
inline constexpr std::uint32_t KillerType = constexpr_sdbm("killerType");
inline constexpr std::uint32_t LastSceneHeight = constexpr_sdbm("lastSceneHeight");
inline constexpr std::uint32_t LastSceneTime = constexpr_sdbm("lastSceneTime");
// Holds an `EntityLayer` value as an integer. It is set before the entity is sent to the scene, as
// with the hoop's lines, which ask for `EntityLayer::BackOverlay`.
inline constexpr std::uint32_t Layer = constexpr_sdbm("layer");
inline constexpr std::uint32_t LogoX = constexpr_sdbm("logoX");
inline constexpr std::uint32_t LogoY = constexpr_sdbm("logoY");
inline constexpr std::uint32_t MaxJumpDistance = constexpr_sdbm("maxJumpDistance");
inline constexpr std::uint32_t MinicoptersEnabled = constexpr_sdbm("minicoptersEnabled");
inline constexpr std::uint32_t MovingDirection = constexpr_sdbm("movingDirection");
// A game-wide value in `Globals::_properties`, not one of a single entity, and written as a bool.
// It is phrased as a prohibition: true turns moving platforms off, and false allows them.
inline constexpr std::uint32_t MovingPlatformsDisabled = constexpr_sdbm("movingPlatformsDisabled");
inline constexpr std::uint32_t NonClassicFeatureEnabled = constexpr_sdbm("nonClassicFeatureEnabled");
inline constexpr std::uint32_t ObjectGlobalHeight = constexpr_sdbm("objectGlobalHeight");
inline constexpr std::uint32_t OffsetHeight = constexpr_sdbm("offsetHeight");
inline constexpr std::uint32_t OriginSceneId = constexpr_sdbm("originSceneId");
inline constexpr std::uint32_t PlayerAction = constexpr_sdbm("playerAction");
inline constexpr std::uint32_t PlayerCanJump = constexpr_sdbm("playerCanJump");
inline constexpr std::uint32_t PlayerCanMove = constexpr_sdbm("playerCanMove");
inline constexpr std::uint32_t PlayerCanShoot = constexpr_sdbm("playerCanShoot");
inline constexpr std::uint32_t PlayerDidFall = constexpr_sdbm("playerDidFall");
inline constexpr std::uint32_t PlayerFallingOffset = constexpr_sdbm("playerFallingOffset");
inline constexpr std::uint32_t PlayerGlobalHeight = constexpr_sdbm("playerGlobalHeight");
inline constexpr std::uint32_t PlayerIsFalling = constexpr_sdbm("playerIsFalling");
inline constexpr std::uint32_t PlayerIsKnocked = constexpr_sdbm("playerIsKnocked");
inline constexpr std::uint32_t PropellerType = constexpr_sdbm("propellerType");
inline constexpr std::uint32_t ProxyForClass = constexpr_sdbm("proxyForClass");
inline constexpr std::uint32_t ProxyForType = constexpr_sdbm("proxyForType");
// Game-wide like `MovingPlatformsDisabled`, but written as a float, 1.0, although its name reads
// like a plain switch. Code that touches it has to keep to the float.
inline constexpr std::uint32_t ScenesEnabled = constexpr_sdbm("scenesEnabled");
inline constexpr std::uint32_t SequenceIndex = constexpr_sdbm("sequenceIndex");
inline constexpr std::uint32_t ShootingAngle = constexpr_sdbm("shootingAngle");
inline constexpr std::uint32_t SideSwitchDistance = constexpr_sdbm("sideSwitchDistance");
inline constexpr std::uint32_t Threshold = constexpr_sdbm("threshold");
inline constexpr std::uint32_t TiltControlEnabled = constexpr_sdbm("tiltControlEnabled");
inline constexpr std::uint32_t Type = constexpr_sdbm("type");
// Even a one-letter first word follows the naming rule: the constant begins with a capital X, the
// hashed text with a small x.
inline constexpr std::uint32_t XOffset = constexpr_sdbm("xOffset");

} // namespace Key
} // namespace kz2
