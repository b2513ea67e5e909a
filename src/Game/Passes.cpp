/*
 * Defines which component methods run in play, in menus and when the scene shifts, as three
 * compile-time tables of component type and method. Each System method at the end runs one table,
 * and only the shift table takes an argument, the offset. A table's order is part of its behavior,
 * because later rows work on what earlier ones left in the same pass. Shooters in the play table
 * go through a row type of their own that skips inactive ones. A component type may stand in
 * several tables, or twice in one with different methods, and gets nothing from a table that
 * doesn't name it.
 */
#include "Components/Boosters/Balloons.h"
#include "Components/Boosters/Helicopter.h"
#include "Components/Boosters/Jetpack.h"
#include "Components/Boosters/Magnet.h"
#include "Components/Boosters/MechSuit.h"
#include "Components/Boosters/MinerBasketRide.h"
#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Components/Boosters/Shield.h"
#include "Components/Boosters/Skyhook.h"
#include "Components/Boosters/SpringShoes.h"
#include "Components/MiniCopters/MiniCopterCollectibles.h"
#include "Components/MiniCopters/MiniCopterRoot.h"
#include "Components/MiniCopters/MiniCopterSpawner.h"
#include "Components/Monsters/BasketballForward.h"
#include "Components/Monsters/BasketballRunner.h"
#include "Components/Monsters/BlackHole.h"
#include "Components/Monsters/FireMonster.h"
#include "Components/Monsters/FootballLineup.h"
#include "Components/Monsters/GenieLamp.h"
#include "Components/Monsters/GenieMonster.h"
#include "Components/Monsters/MinerBat.h"
#include "Components/Monsters/MinerMonsters.h"
#include "Components/Monsters/MotionPatterns.h"
#include "Components/Monsters/PillowMonster.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/StompingRock.h"
#include "Components/Monsters/Ufo.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Platforms/AttachedPlatforms.h"
#include "Components/Platforms/BeaverPlatforms.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/ExplodingPlatform.h"
#include "Components/Platforms/ExplodingWaterPlatform.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/FiremansKitty.h"
#include "Components/Platforms/FlamesPlatform.h"
#include "Components/Platforms/FusePlatforms.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/MinerCoalCart.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Platforms/PropellerPlatform.h"
#include "Components/Platforms/PulleyBaskets.h"
#include "Components/Platforms/PulleyFollower.h"
#include "Components/Platforms/RopeCut.h"
#include "Components/Platforms/ShootingPlatform.h"
#include "Components/Platforms/SwingMotions.h"
#include "Components/Platforms/Valve.h"
#include "Components/Platforms/WarpPlatform.h"
#include "Components/Platforms/WaterSurfaces.h"
#include "Components/Platforms/ZeroGravityPlatform.h"
#include "Components/Player/BasketballShoot.h"
#include "Components/Player/FiremanShoot.h"
#include "Components/Player/JumpBehaviorComponent.h"
#include "Components/Player/LaserShoot.h"
#include "Components/Player/MinerAddOns.h"
#include "Components/Player/MinerShoot.h"
#include "Components/Player/ParabolaShoot.h"
#include "Components/Player/PlayerInputComponents.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Components/Player/PlayerStateComponent.h"
#include "Components/Player/PlayerTrailComponent.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Components/Player/RivalJump.h"
#include "Components/Player/RotationJumpComponent.h"
#include "Components/Player/SouthBeachShoot.h"
#include "Components/Player/SportsNumberComponent.h"
#include "Components/Player/TrampolineJumpClassicComponent.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/System.h"
#include "Game/SceneCameraThresholdComponent.h"
#include "Game/SoundComponents.h"
#include "Game/StartupAnimationComponents.h"

// Rows join these tables as their component types arrive, each at the place its dependencies give:
// input before jumps, the hero's state before rivals, projectiles, boosters, monsters and platforms,
// collectibles and the distance checks (the tutorial camera keeper's among them) last.
namespace kz2 {
namespace {

// A shooter set aside under a ride's waits: it neither shoots nor writes the shooting pose.
template<class T, auto Method> struct ShooterRow {
    // Offers a static run so that it can stand in a Pass beside the PassRow entries. T picks the
    // allocator whose instances are visited and Method is the member called on them, both fixed at
    // compile time, so each shooter type needs its own row. The argument types are deduced from
    // the call: the play pass runs without arguments, so evaluateTouches is called with none. A
    // type used here must offer isActive as well as the method.
    template<class... Args> static void run(Args... args)
    {
        // The lambda takes each shooter by reference, so the method works on the allocator's own
        // instance. The arguments are captured by reference and passed on without being moved
        // from, because the same values must serve each active shooter in turn and not just the
        // first one.
        ComponentAllocator<T>::getInstances().forEach([&](T& shooter) {
            // The check is made as each shooter is reached, so a shooter switched off by an
            // earlier row, or by a shooter before it in this loop, is already skipped in the same
            // pass. Skipping doesn't end the loop: with two shooters of which the first is
            // inactive, the first gets no call and the second still gets its own. An inactive
            // shooter stays in the allocator, so once it is active again the next pass calls it
            // without any registration.
            if (shooter.isActive()) {
                (shooter.*Method)(args...);
            }
        });
    }
};

using PlayPass = Pass<
    PassRow<PlayerAccelerometerInputComponent, &PlayerAccelerometerInputComponent::modifyPositionFromInput>,
    PassRow<HorizontalForceComponent, &HorizontalForceComponent::applyAdditionalHorizontalForce>,
    PassRow<JumpBehaviorComponent, &JumpBehaviorComponent::tickJump>,
    PassRow<ZibbetAIJumpBehaviorComponent, &ZibbetAIJumpBehaviorComponent::tickJump>,
    PassRow<BasketballRunnerAIJumpBehaviorComponent, &BasketballRunnerAIJumpBehaviorComponent::tickJump>,
    ShooterRow<PlayerShootComponent, &PlayerShootComponent::evaluateTouches>,
    ShooterRow<ParabolaShootComponent, &ParabolaShootComponent::evaluateTouches>,
    ShooterRow<BasketballShootComponent, &BasketballShootComponent::evaluateTouches>,
    ShooterRow<SouthBeachShootComponent, &SouthBeachShootComponent::evaluateTouches>,
    ShooterRow<MinerShootComponent, &MinerShootComponent::evaluateTouches>,
    ShooterRow<LaserShootComponent, &LaserShootComponent::evaluateTouches>,
    ShooterRow<FiremanShootComponent, &FiremanShootComponent::evaluateTouches>,
    PassRow<PlayerStateComponent, &PlayerStateComponent::evaluteState>,
    PassRow<ZibbetJumpAnimationComponent, &ZibbetJumpAnimationComponent::assignSpritesBasedOnJumpBehavior>,
    PassRow<SportsNumberComponent, &SportsNumberComponent::alignNumberToPlayerJersey>,
    PassRow<ZibbetAIJumpBehaviorComponent, &ZibbetAIJumpBehaviorComponent::evaluateState>,
    PassRow<BasketballRunnerAIJumpBehaviorComponent, &ZibbetAIJumpBehaviorComponent::evaluateState>,
    PassRow<ConstantTrajectoryProjectileBehaviorComponent,
        &ConstantTrajectoryProjectileBehaviorComponent::performBehavior>,
    PassRow<AppliedGravityProjectileBehaviorComponent,
        &AppliedGravityProjectileBehaviorComponent::performBehavior>,
    PassRow<BasketballProjectileBehaviorComponent, &BasketballProjectileBehaviorComponent::performBehavior>,
    PassRow<PropellerHatComponent, &PropellerHatComponent::performBehavior>,
    PassRow<ShieldComponent, &ShieldComponent::performBehavior>,
    PassRow<JetpackComponent, &JetpackComponent::performBehavior>,
    PassRow<HelicopterFlyingComponent, &HelicopterFlyingComponent::performBehavior>,
    PassRow<MinerBasketLiftingComponent, &MinerBasketLiftingComponent::performBehavior>,
    PassRow<MagnetComponent, &MagnetComponent::performBehavior>,
    PassRow<HeadBounceBehaviorComponent, &HeadBounceBehaviorComponent::performBehavior>,
    PassRow<BounceMotionBehaviorComponent, &BounceMotionBehaviorComponent::performBehavior>,
    PassRow<LeftRightWalkAndWobbleMotionBehaviorComponent,
        &LeftRightWalkAndWobbleMotionBehaviorComponent::performBehavior>,
    PassRow<LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent,
        &LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::performBehavior>,
    PassRow<BlackHoleBehaviorComponent, &BlackHoleBehaviorComponent::performBehavior>,
    PassRow<BlackHolePlumberComponent, &BlackHoleBehaviorComponent::performBehavior>,
    PassRow<UfoBehaviorComponent, &UfoBehaviorComponent::performBehavior>,
    PassRow<PillowMonsterBehaviorComponent, &PillowMonsterBehaviorComponent::performBehavior>,
    PassRow<StompingRockMonsterBehavior, &StompingRockMonsterBehavior::startBlinkAndStomp>,
    PassRow<GenieMonsterComponent, &GenieMonsterComponent::evaluate>,
    PassRow<GenieLampComponent, &GenieLampComponent::evaluate>,
    PassRow<GenieSpawnerComponent, &GenieSpawnerComponent::spawnGenie>,
    PassRow<MinerCoalCartComponent, &MinerCoalCartComponent::performBehavior>,
    PassRow<MinerBatComponent, &MinerBatComponent::performBehavior>,
    PassRow<MinerMonsterBlinkEyeComponent, &MinerMonsterBlinkEyeComponent::startBlink>,
    PassRow<MinerMonsterHeadBounceComponent, &MinerMonsterHeadBounceComponent::performBehavior>,
    PassRow<FootballLineupBehaviorComponent, &FootballLineupBehaviorComponent::performBehavior>,
    PassRow<BasketballForwardAIBehaviorComponent, &BasketballForwardAIBehaviorComponent::performBehavior>,
    PassRow<BasketballRunnerAIBehaviorComponent, &BasketballRunnerAIBehaviorComponent::performBehavior>,
    PassRow<EightCurveMovementComponent, &EightCurveMovementComponent::move>,
    PassRow<FireMonsterBehaviorComponent, &FireMonsterBehaviorComponent::inspectPlayerProximity>,
    PassRow<ShootingPlatformBehaviorComponent, &ShootingPlatformBehaviorComponent::evaluate>,
    PassRow<BeaverKnockPlatformBehaviorComponent, &BeaverKnockPlatformBehaviorComponent::performBehavior>,
    PassRow<BeaverDropPlatformBehaviorComponent, &BeaverDropPlatformBehaviorComponent::performBehavior>,
    PassRow<WarpPlatformBehaviorComponent, &WarpPlatformBehaviorComponent::performBehavior>,
    PassRow<MovingPlatformBehaviorComponent, &MovingPlatformBehaviorComponent::performBehavior>,
    PassRow<VerticalPlatformComponent, &VerticalPlatformComponent::performBehavior>,
    PassRow<ExplodingPlatformComponent, &ExplodingPlatformComponent::performBehavior>,
    PassRow<TimerExplodingPlatformComponent, &TimerExplodingPlatformComponent::performBehavior>,
    PassRow<FuseExplodingPlatformComponent, &FuseExplodingPlatformComponent::performBehavior>,
    PassRow<TimerFuseExplodingPlatformComponent, &TimerFuseExplodingPlatformComponent::performBehavior>,
    PassRow<PropellerPlatformBehaviorComponent, &PropellerPlatformBehaviorComponent::performBehavior>,
    PassRow<FlamesPlatformBehaviorComponent, &FlamesPlatformBehaviorComponent::performBehavior>,
    PassRow<PlatformChildObjectBehaviorComponent, &PlatformChildObjectBehaviorComponent::performBehavior>,
    PassRow<ExplodingWaterPlatformComponent, &ExplodingWaterPlatformComponent::performBehavior>,
    PassRow<TimerExplodingWaterPlatformComponent, &TimerExplodingWaterPlatformComponent::performBehavior>,
    PassRow<AttachedPlatformsBehaviorComponent, &AttachedPlatformsBehaviorComponent::performBehavior>,
    PassRow<ValveComponent, &ValveComponent::reduceVolume>,
    PassRow<RaindropSplashBehaviorComponent, &RaindropSplashBehaviorComponent::performBehavior>,
    PassRow<FaceToPlayerBehaviorComponent, &FaceToPlayerBehaviorComponent::performBehavior>,
    PassRow<MirrorPositionBehaviorComponent, &MirrorPositionBehaviorComponent::performBehavior>,
    PassRow<FallBehaviorComponent, &FallBehaviorComponent::performBehavior>,
    PassRow<MiniCopterSpawnerComponent, &MiniCopterSpawnerComponent::spawnMiniCopter>,
    PassRow<MiniCopterRootComponent, &MiniCopterRootComponent::performBehavior>,
    PassRow<MiniCopterStarCollectibleComponent, &MiniCopterStarCollectibleComponent::performBehavior>,
    PassRow<MiniCopterCollectibleComponent, &MiniCopterCollectibleComponent::performBehavior>,
    PassRow<SceneLetterBehaviorComponent, &SceneLetterBehaviorComponent::performBehavior>,
    PassRow<SceneGemBehaviorComponent, &SceneGemBehaviorComponent::performBehavior>,
    PassRow<BalloonCollectibleComponent, &BalloonCollectibleComponent::performBehavior>,
    PassRow<BalloonComponent, &BalloonComponent::performBehavior>,
    PassRow<SpringShoesJumpBehaviorComponent, &SpringShoesJumpBehaviorComponent::tickJump>,
    PassRow<SpringShoesAnimationComponent, &SpringShoesAnimationComponent::assignSpritesBasedOnJumpBehavior>,
    PassRow<SkyhookZiplineComponent, &SkyhookZiplineComponent::performBehavior>,
    PassRow<RotationJumpComponent, &RotationJumpComponent::performBehavior>,
    PassRow<TrampolineJumpClassicComponent, &TrampolineJumpClassicComponent::performBehavior>,
    PassRow<MinerFlashlightComponent, &MinerFlashlightComponent::applyLightForFacingState>,
    PassRow<RockAttachedToRope, &RockAttachedToRope::startBlink>,
    PassRow<MechAnimationComponent, &MechAnimationComponent::assignAnimationBasedOnJumpBehavior>,
    PassRow<PendulumMotionComponent, &PendulumMotionComponent::oscillate>,
    PassRow<PlatformFuseFireBehaviorComponent, &PlatformFuseFireBehaviorComponent::burnFuse>,
    PassRow<RestrictAngleComponent, &RestrictAngleComponent::updateAngle>,
    PassRow<PlayerJumpContactDustComponent, &PlayerJumpContactDustComponent::updatePosition>,
    PassRow<ZeroGravityPlatformBehaviorComponent,
        &ZeroGravityPlatformBehaviorComponent::updateSceneVisibility>,
    PassRow<AudioDistanceComponent, &AudioDistanceComponent::performDistanceCheck>,
    PassRow<AudioLoopDistanceComponent, &AudioLoopDistanceComponent::performDistanceCheck>,
    PassRow<SceneCameraThresholdComponent, &SceneCameraThresholdComponent::performDistanceCheck>,
    PassRow<MiniCopterStarAutoCollectComponent, &MiniCopterStarAutoCollectComponent::performDistanceCheck>,
    PassRow<ContinuousMovementComponent, &ContinuousMovementComponent::performMove>>;

using MenuPass = Pass<PassRow<EightCurveMovementComponent, &EightCurveMovementComponent::staticMove>,
    PassRow<LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent,
        &LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::staticMove>,
    PassRow<WarpPlatformBehaviorComponent, &WarpPlatformBehaviorComponent::performBehavior>,
    PassRow<RopePulleyBasketStaticComponent, &RopePulleyBasketStaticComponent::performStaticBehavior>,
    PassRow<MirrorPositionBehaviorComponent, &MirrorPositionBehaviorComponent::performBehavior>>;

using ScrollPass
    = Pass<PassRow<SpringShoesAnimationComponent, &SpringShoesAnimationComponent::moveWithOffset>,
        PassRow<JetpackComponent, &JetpackComponent::moveWithOffset>,
        PassRow<MagnetComponent, &MagnetComponent::moveWithOffset>,
        PassRow<MinerBatComponent, &MinerBatComponent::moveWithOffset>,
        PassRow<ZibbetJumpAnimationComponent, &ZibbetJumpAnimationComponent::moveWithOffset>,
        PassRow<ZibbetAIJumpBehaviorComponent, &ZibbetAIJumpBehaviorComponent::moveWithOffset>,
        PassRow<BasketballRunnerAIJumpBehaviorComponent, &ZibbetAIJumpBehaviorComponent::moveWithOffset>,
        PassRow<PlayerTrailComponent, &PlayerTrailComponent::moveWithOffset>,
        PassRow<MiniCopterRootComponent, &MiniCopterRootComponent::moveWithOffset>,
        PassRow<MinerShootComponent, &MinerShootComponent::moveWithOffset>,
        PassRow<ContinuousMovementComponent, &ContinuousMovementComponent::moveWithOffset>,
        PassRow<RopePulleyBasketComponent, &RopePulleyBasketComponent::moveWithOffset>,
        PassRow<RopePulleyFollowerComponent, &RopePulleyFollowerComponent::moveWithOffset>,
        PassRow<RopeCutComponent, &RopeCutComponent::moveWithOffset>,
        PassRow<MinerBasketLiftingComponent, &MinerBasketLiftingComponent::moveWithOffset>,
        PassRow<StartupMovingComponent, &StartupMovingComponent::moveWithOffset>>;

} // namespace

// Runs the play table. Input and horizontal force come first, then the jumps of the hero and the
// AI runners, then the seven shooter rows, and only then the hero's evaluateState, so that the
// state is worked out after this pass's jump and touches. The sprites and the jersey number follow
// the state they depend on. The AI jumpers appear twice, tickJump before the hero's state and
// evaluateState after it, so merging their two rows would move one of the steps across the hero's
// update.
void System::performComponentBehaviors()
{
    // The rows that name a method of another class, such as
    // BasketballRunnerAIJumpBehaviorComponent with ZibbetAIJumpBehaviorComponent::evaluateState or
    // BlackHolePlumberComponent with BlackHoleBehaviorComponent::performBehavior, use a method
    // inherited from that base. The derived type still has its own row, since a row is tied to one
    // component type; a new derived type needs one too. The spring shoes' tickJump stands far
    // below the hero's, with their sprite row right after it, so their sprites are chosen from the
    // jump just ticked. The distance checks come near the end, after the movement rows above them.
    PlayPass::run();
}

// Runs the short menu table, which has no input, jump, shooter or distance-check rows.
// EightCurveMovementComponent and the synced walk-and-wobble component are called through
// staticMove here, where the play table uses move and performBehavior. The warp platform and the
// mirrored position use the same performBehavior in both tables, so a change to either method
// shows in play and in menus alike.
void System::performComponentStaticBehaviors()
{
    // RopePulleyBasketStaticComponent has a row in this table alone. Another component that should
    // move in menus must be added here, as a row in the play table has no effect on this pass. The
    // mirror row stays last, so that it runs after the other four rows have done their moving.
    MenuPass::run();
}

// Hands one offset to the moveWithOffset of sixteen component types. An offset of 12 reaches each
// row as 12: it is neither scaled, clamped nor tested here, so zero still runs the whole table.
// Nothing records that an offset was handed out, so two calls with 12 deliver it twice, and a
// caller must pass each shift once and as a difference, not as a total position.
void System::performMoveWithOffsetForAllComponents(float offset)
{
    // Five of these types, among them PlayerTrailComponent, RopeCutComponent and
    // StartupMovingComponent, have no row in the play table, so this is the only one of the three
    // passes that reaches them. MinerShootComponent is listed with a plain PassRow, so the active
    // check that ShooterRow makes in play isn't applied by its row here. A component that keeps
    // positions of its own across a shift needs a row in this table, or those positions stay
    // behind by the offset.
    ScrollPass::run(offset);
}

} // namespace kz2
