/*
 * Supplies a table that pairs object names with an entity type, a class, a layer, a list of
 * component kinds and a list of physics shapes. Short constants stand for the components' TypeId
 * values, so that a row reads as a list of parts. registryRows() first assembles the lists that
 * several rows share, then copies them into one static table and hands it out by reference. Two
 * rules hold throughout the table: a kind is listed as often as the entity carries it, and the
 * number of Body entries equals the number of shapes.
 */
#include "RegistryRows.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Components/MiniCopters/MiniCopterSpawner.h"
#include "Components/Monsters/BlackHole.h"
#include "Components/Monsters/FireMonster.h"
#include "Components/Monsters/FootballGoalPost.h"
#include "Components/Monsters/FootballLineup.h"
#include "Components/Monsters/GenieMonster.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/MinerBat.h"
#include "Components/Monsters/MinerPulleyWire.h"
#include "Components/Monsters/PillowMonster.h"
#include "Components/Monsters/PlatformMonsters.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/StoneageCreatures.h"
#include "Components/Monsters/ThreeHeadedMonster.h"
#include "Components/Monsters/Ufo.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Platforms/AirDuctPlatform.h"
#include "Components/Platforms/BoostUpPlatform.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/BunnyLeavesPlatform.h"
#include "Components/Platforms/BurningPlatform.h"
#include "Components/Platforms/ConcreteBlockPlatform.h"
#include "Components/Platforms/CrumblingPlatforms.h"
#include "Components/Platforms/DetonatorPlatforms.h"
#include "Components/Platforms/DiscoPlatform.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/ExplodingPlatform.h"
#include "Components/Platforms/ExplodingWaterPlatform.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/FiremanPlatforms.h"
#include "Components/Platforms/FlamesPlatform.h"
#include "Components/Platforms/FusePlatforms.h"
#include "Components/Platforms/GoldPlatform.h"
#include "Components/Platforms/JawsTrapPlatform.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/LandingMessagePlatforms.h"
#include "Components/Platforms/LightPlatform.h"
#include "Components/Platforms/LogTrunk.h"
#include "Components/Platforms/MinerCoalCart.h"
#include "Components/Platforms/MountainPlatforms.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/MuddyPlatform.h"
#include "Components/Platforms/PillowPlatform.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Platforms/PropellerPlatform.h"
#include "Components/Platforms/PulleyBaskets.h"
#include "Components/Platforms/PulleyFollower.h"
#include "Components/Platforms/PushUpPlatform.h"
#include "Components/Platforms/RaceLines.h"
#include "Components/Platforms/SandyPlatforms.h"
#include "Components/Platforms/SequencedPlatform.h"
#include "Components/Platforms/ShootingPlatform.h"
#include "Components/Platforms/SpikesPlatform.h"
#include "Components/Platforms/SwingMotions.h"
#include "Components/Platforms/Teleporter.h"
#include "Components/Platforms/ThemedDecorations.h"
#include "Components/Platforms/Valve.h"
#include "Components/Platforms/VanishingPlatforms.h"
#include "Components/Platforms/WarpPlatform.h"
#include "Components/Platforms/WaterSurfaces.h"
#include "Core/MonoNodeComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Game/StartupAnimationComponents.h"
#include "Render/GLProgram.h"
#include "Resources/SpriteComponent.h"
#include "UI/SceneScoreMarkComponent.h"
#include "UI/SceneScoreNameEditComponent.h"
#include "kz2/ShapeNames.h"

#include "ComponentKinds.h"

namespace kz2::test {
namespace {

using namespace kinds;

// The aliases are constexpr, so each TypeId has to be a constant expression. Loop goes with Node
// in every row but airduct, which is the one Sprite entity that lists it.
constexpr std::uint32_t Loop = PlayLoopAnimationComponent::TypeId;
// Mark and NameEntry occur together in the scoremark row and nowhere else; scorel and leaderb, on
// the same layer, have neither.
constexpr std::uint32_t Mark = SceneScoreMarkComponent::TypeId;
constexpr std::uint32_t NameEntry = SceneScoreNameEditComponent::TypeId;
// Wherever a row lists Dust it lists Dip as well. The reverse does not hold: the pillow, cheese,
// puddle and mud platforms keep Dip without Dust.
constexpr std::uint32_t Dust = PlayerJumpContactDustComponent::TypeId;
// Stays in the list when wetParts takes Dust out, so a puddle platform still has it.
constexpr std::uint32_t Dip = PlayerJumpContactBounceComponent::TypeId;
// Used by animstatic, boostup and airduct. The other platforms do without it, including those that
// share staticParts.
constexpr std::uint32_t Wiggle = PlatformWiggleComponent::TypeId;
// Besides the rows built on movingParts, broken and mpillow list it directly. A broken platform
// therefore has it although its entity type is not MovingPlatform.
constexpr std::uint32_t Moving = MovingPlatformBehaviorComponent::TypeId;
// The four vertical rows have identical parts and shapes; nothing but the name tells them apart in
// this table.
constexpr std::uint32_t Vertical = VerticalPlatformComponent::TypeId;
// Belongs to the broken row alone. The crumble row has the same entity type, BrokenPlatform, but
// carries Rock in its place, so the type does not settle the behaviour.
constexpr std::uint32_t Broken = BrokenPlatformBehaviorComponent::TypeId;
// Shared by monsters, both propeller platforms and the coal cart, so it says nothing about the
// class of an entity.
constexpr std::uint32_t Sound = AudioLoopComponent::TypeId;
// Separate from Loop: the musnote row carries this kind, and no row carries both.
constexpr std::uint32_t RandomLoop = PlayRandomLoopAnimationComponent::TypeId;
// The discopl row is staticParts with this added at the end, and its entity type stays
// StaticPlatform.
constexpr std::uint32_t Disco = DiscoPlatformBehaviorComponent::TypeId;
// The egg row has it in place of Dust and Dip, under an entity type of its own.
constexpr std::uint32_t Leaves = BunnyLeavesPlatformBehaviorComponent::TypeId;
// Only the scoin row has it: an Items entity with a single Body, whose shape is sceneCoinShape.
constexpr std::uint32_t Coin = SceneCoinBehaviorComponent::TypeId;
// Found in animstatic only, a StaticPlatform without any Body and so with an empty shape list. Do
// not take the entity type as proof that a platform can be stood on.
constexpr std::uint32_t Blink = StartupFadeInOutComponent::TypeId;
// Listed for tutortilt, which has no Body and sits in the Background layer.
constexpr std::uint32_t Opacity = ObjectOpacityComponent::TypeId;
// One of three behaviours under the entity type DisappearingPlatform: fade has Fading, cheez has
// Cheese and fall has Fall.
constexpr std::uint32_t Fading = DisappearingPlatformComponent::TypeId;
// Reaches the table through invisibleParts, so the revealed and the invisible row both expect it;
// being revealed does not take the component away.
constexpr std::uint32_t Invisible = InvisiblePlatformComponent::TypeId;
// The gold row is staticParts plus this kind. Without it the row would equal the static one, since
// type, class, layer and shapes are the same.
constexpr std::uint32_t Gold = GoldPlatformBehaviorComponent::TypeId;
// The alias differs from the component's name: it stands for the Tondrel platform behaviour, and
// the row that uses it is called bPlatf.
constexpr std::uint32_t Music = TondrelPlatformBehaviorComponent::TypeId;
// The elecT row puts it ahead of Sprite, while most platform rows start with Sprite.
constexpr std::uint32_t Shock = ElectricPlatformComponent::TypeId;
// Not to be confused with Bulb: this one belongs to lightP, a LightingPlatform that keeps Dust and
// Dip, while Bulb belongs to mlightpl, which has neither.
constexpr std::uint32_t HelmetLight = HelmetLightingPlatformComponent::TypeId;
// The warp row has it, swarp-static does not, although both have the entity type WarpPlatform and
// the standard shapes.
constexpr std::uint32_t Warp = WarpPlatformBehaviorComponent::TypeId;
// The pushup row has neither Dust nor Dip, while boostup has both; the two lists cannot be swapped
// for each other.
constexpr std::uint32_t PushUp = PushUpPlatformBehaviorComponent::TypeId;
// A boostup platform has one Body with a shape of its own instead of the standard pair.
constexpr std::uint32_t BoostUp = BoostUpPlatformBehaviorComponent::TypeId;
// For airduct, airDuctShape takes the place of platformCollision as the second shape, while
// platformTopShape stays first.
constexpr std::uint32_t AirDuct = AirDuctPlatformBehaviorComponent::TypeId;
// Spikes and Jaws follow one pattern: the top shape comes first and the trap's own shape replaces
// platformCollision.
constexpr std::uint32_t Spikes = SpikesPlatformBehaviorComponent::TypeId;
constexpr std::uint32_t Jaws = JawsTrapPlatformBehaviorComponent::TypeId;
// The block row has a single Body, concreteBlockShape, and so no separate top shape.
constexpr std::uint32_t ConcreteBlock = ConcreteBlockPlatformComponent::TypeId;
// Added at the end of staticParts by sequencedParts, which serves seqpl and brunner.
constexpr std::uint32_t Sequenced = SequencedPlatformComponent::TypeId;
// The entity type ExplodingPlatform covers four rows with four different kinds: boom has
// Exploding, timer TimedExploding, mfusepl Fuse and mhammexpl TimedFuse. A change to one of them
// leaves the others as they are.
constexpr std::uint32_t Exploding = ExplodingPlatformComponent::TypeId;
constexpr std::uint32_t TimedExploding = TimerExplodingPlatformComponent::TypeId;
// The mc-silly and mc-smart rows list it with neither Node nor Sprite, and both expect the same
// parts.
constexpr std::uint32_t Spawner = MiniCopterSpawnerComponent::TypeId;
// Carried by the Sprite monsters of the ghost list and of the blue row, and by kdraggerm, which
// pairs it with Loop on a Node.
constexpr std::uint32_t Walker = LeftRightWalkAndWobbleMotionBehaviorComponent::TypeId;
// Replaces both Walker and Loop: the three rows with this kind, bluetoothm, borangewlk and
// bgreenwlk, list neither of the other two.
constexpr std::uint32_t SyncedWalker
    = LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent::TypeId;
// Belongs to theadm-static, the monster by itself. The row named threeheadm is a platform and
// expects nothing more than staticParts.
constexpr std::uint32_t ThreeHeads = ClassicThreeHeadedMonsterComponent::TypeId;
// The ufo row only. UFO-P and SSHIP are Monster entities that list Curve instead, while ufo has
// the class Ufo and no Stomp.
constexpr std::uint32_t Saucer = UfoBehaviorComponent::TypeId;
// Goes with two bodies, the hole and its sensor; the plumber's variant has one Body. Both rows
// have the class BlackHole.
constexpr std::uint32_t Hole = BlackHoleBehaviorComponent::TypeId;
constexpr std::uint32_t PlumberHole = BlackHolePlumberComponent::TypeId;
// The lineup row that uses it has type 0 and class 0 but still names the Monsters layer, so code
// that reads the table has to cope with an entity without a type.
constexpr std::uint32_t Line = FootballLineupBehaviorComponent::TypeId;
// The goal row is the one that pairs this kind with Fall.
constexpr std::uint32_t GoalPost = FootballGoalPostBehaviorComponent::TypeId;
// Shared by the goal post, the fall platform and the five BeaverPlatform rows, so it does not
// identify one entity type.
constexpr std::uint32_t Fall = FallBehaviorComponent::TypeId;
// Present in the eight pipe rows that have a valve. ConnP and the two SideP rows are plain
// SceneObject entities without Valve or Body.
constexpr std::uint32_t Valve = ValveComponent::TypeId;
// Unlike boom and timer, which share one entity type, the plain and the timed water bomb each have
// their own type as well as their own kind.
constexpr std::uint32_t WaterBomb = ExplodingWaterPlatformComponent::TypeId;
constexpr std::uint32_t TimedWaterBomb = TimerExplodingWaterPlatformComponent::TypeId;
// Gets into a row through wetParts, for static and moving platforms alike. The Rain rows expect
// exactly the same parts as their counterparts without rain.
constexpr std::uint32_t Puddle = PuddleSplashComponent::TypeId;
// The drop-L and drop-R rows name it directly, not through wetParts, since WaterDropPlatform has
// its own list without Dust and Dip.
constexpr std::uint32_t Dripping = DrippingWaterComponent::TypeId;
// Added by wetParts for MudRain and MMudRain. MudRainSpl, despite its name, is expected as a plain
// static platform with Dust and without Mud.
constexpr std::uint32_t Mud = MuddyPlatformComponent::TypeId;
// Both propeller rows also list Sound. They differ in the second Body of propeSP, which brings
// propellerPlatformBodyShape with it.
constexpr std::uint32_t Propeller = PropellerPlatformBehaviorComponent::TypeId;
// Stands for the flames platform's behaviour. Its row flamesP has the top shape alone and, unlike
// the propeller platforms, no Sound.
constexpr std::uint32_t Rocket = FlamesPlatformBehaviorComponent::TypeId;
// The platform's kind, as opposed to Swallow, which is the pillow monster's. Pillow platforms have
// Dip but no Dust.
constexpr std::uint32_t Pillow = PillowPlatformComponent::TypeId;
// The difference between shpyel-dyn and shpyel-static: the dynamic sheep adds this kind and a
// second Body, sheepYellowDropBody, ahead of its head shape.
constexpr std::uint32_t Upright = RestrictAngleComponent::TypeId;
// Its row, pillowmon, has two bodies, the monster's own and its mouth, in that order.
constexpr std::uint32_t Swallow = PillowMonsterBehaviorComponent::TypeId;
// Used for trex-static. The t-rex row is the platform that goes by a similar name and expects no
// more than staticParts.
constexpr std::uint32_t TRexShake = TRexShakeComponent::TypeId;
// The stone row has Damage and Health although its class is SceneObject, and so do the three log
// rows.
constexpr std::uint32_t Wheel = StoneWheelComponent::TypeId;
// Two unrelated rows use it, bfield in the Background and fsmoke in the WorldFront layer; neither
// has a Body.
constexpr std::uint32_t Centred = SetEntityPositionCentredVerticallyAtAwakeComponent::TypeId;
// The monster's side of a pair of rows: pmon has this kind, and pmon-plat is the platform with
// Damage, Health and the extra shape destroyablePlatformTarget.
constexpr std::uint32_t Alien = SpacePlatformDestroyingMonsterComponent::TypeId;
// The pmon-eat row has the same parts as pmon except for this kind, and a different collision
// shape.
constexpr std::uint32_t Eater = SpacePlatformEatingMonsterComponent::TypeId;
// The cheez row keeps Dip but drops Dust, though it is no wetParts row.
constexpr std::uint32_t Cheese = CheesePlatformBehaviorComponent::TypeId;
// The behaviour of the crumble row. The row named rocks does not have it: that one carries
// ShakeOff.
constexpr std::uint32_t Rock = CrumblingPlatformBehaviorComponent::TypeId;
// Teleporter platforms are static platforms with a third Body, teleporterPadShape, listed after
// the standard pair.
constexpr std::uint32_t Teleporter = TeleporterComponent::TypeId;
constexpr std::uint32_t Bulb = LightPlatformBehaviorComponent::TypeId;
// Used by mtntmined and mhammtnt. The mtnt row lacks it: that is a StaticPlatform with a third
// Body, tntShape.
constexpr std::uint32_t Mined = MinedExplodingPlatformComponent::TypeId;
// Fuse and TimedFuse both need three bodies, so their rows use fuseBodies where boom and timer use
// the standard pair.
constexpr std::uint32_t Fuse = FuseExplodingPlatformComponent::TypeId;
constexpr std::uint32_t TimedFuse = TimerFuseExplodingPlatformComponent::TypeId;
// The mbat row has Sound and Stomp but neither Curve nor Loop, unlike the flying cyclops rows.
constexpr std::uint32_t Bat = MinerBatComponent::TypeId;
// The coalcart row has five bodies: the cart's own shape, then the top and collision pair twice.
// Repeated shapes are meant, so the list must not be reduced to distinct values.
constexpr std::uint32_t Cart = MinerCoalCartComponent::TypeId;
// Goes with two wheel shapes in monropem, while Lift goes with the big wheel alone in mbasket.
// Both rows are SceneObject entities in the Monsters layer.
constexpr std::uint32_t Follower = RopePulleyFollowerComponent::TypeId;
constexpr std::uint32_t Lift = RopePulleyBasketComponent::TypeId;
// The mpulleym monster has Nearby but no Stomp, and its wire is a Body of its own, listed before
// the monster's.
constexpr std::uint32_t WireMiner = MinerPulleyWireMonsterComponent::TypeId;
// Comes in through sandParts only, for sandy, miniscorp and genie-lamp.
constexpr std::uint32_t Sand = SandyDisapperingPlatformBehaviorComponent::TypeId;
// Carried by scorp, which has no Body; Genie belongs to the monster in genie-static.
constexpr std::uint32_t GenieSpawner = GenieSpawnerComponent::TypeId;
// The burn row is built on Node rather than Sprite and adds burningPlatformBodyShape to the
// standard pair.
constexpr std::uint32_t Burning = BurningPlatformComponent::TypeId;
// Its row, dwood, has an entity type of its own, so unlike fade, cheez and fall it does not count
// as a DisappearingPlatform.
constexpr std::uint32_t Ashwood = DisappearingWoodPlatformComponent::TypeId;
// The fmon row has Nearby, Damage and Health but no Stomp, which most of the other Monster rows
// list.
constexpr std::uint32_t FireMonster = FireMonsterBehaviorComponent::TypeId;
// The genie-static row shares genieBodyShape with desgreen, but desgreen takes its parts from
// flyingMonster and has no Genie.
constexpr std::uint32_t Genie = GenieMonsterComponent::TypeId;
// The lmark row has no Body, so its shape list is empty although it stands in the Monsters layer.
constexpr std::uint32_t Landmark = LandmarkComponent::TypeId;
// The lines themselves are Background objects with one Body each. The platforms that go with them
// use Checkered instead.
constexpr std::uint32_t StartLine = RunnerStartLineComponent::TypeId;
constexpr std::uint32_t FinishLine = RunnerFinishLineComponent::TypeId;
// One kind serves start and finish platforms alike. The entity type makes the difference: scheck,
// pstart and runner are start platforms, fcheck and pfinish finish platforms.
constexpr std::uint32_t Checkered = RunnerStartLinePlatformComponent::TypeId;
// Shared by log, logV and logH. The last two use the logTrunk shapes, log its own pair, and in all
// three the body shape precedes the contact shape.
constexpr std::uint32_t LogRoll = LogTrunkComponent::TypeId;
// The shoot row is a platform on a Node instead of a Sprite, with the standard shapes but neither
// Dust nor Dip.
constexpr std::uint32_t Turret = ShootingPlatformBehaviorComponent::TypeId;
// Appended to the static parts of stones, rocks and monstR. The last two also give a seventh
// value, 1, which the other rows leave at its default.
constexpr std::uint32_t ShakeOff = MakeChildrenFallOnContactComponent::TypeId;

} // namespace

// The table is a function-local static, filled on the first call, which also avoids any dependence
// on the order in which globals are initialised. The lists above it are ordinary locals: they are
// rebuilt on every call, but the table copied them the first time and no longer refers to them.
const std::vector<RegistryRow>& registryRows()
{
    using namespace shapes;
    using Types = std::vector<std::uint32_t>;
    // The singular names are classes and the plural ones layers. Rows mix them freely: mbasket is
    // a SceneObject in the Monsters layer, and UFO-P is a Monster although its entity type is
    // UFOPlatform.
    constexpr auto Platform = EntityClass::Platform;
    constexpr auto Platforms = EntityLayer::Platforms;
    constexpr auto Monster = EntityClass::Monster;
    constexpr auto Monsters = EntityLayer::Monsters;
    // Top first, then collision. Rows with further shapes spell out this pair again, since a
    // braced list cannot be extended by naming it.
    const std::vector<std::uint64_t> standard = {platformTopShape, platformCollision};
    // Seven entries with Body twice, one for each shape in standard. Many rows use this list
    // although something rides on the platform: what is attached as a child entity has its own
    // components and does not show here.
    const Types staticParts = {Sprite, Scroll, Dust, Dip, Visibility, Body, Body};
    // The static list with one more entry at the end. A part added to static platforms has to be
    // added here by hand as well, and likewise in movingParts and checkeredParts.
    const Types sequencedParts = {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, Sequenced};
    // The static parts with Moving right after Sprite, eight entries in all.
    const Types movingParts = {Sprite, Moving, Scroll, Dust, Dip, Visibility, Body, Body};
    // Leaves out Dust and Dip, so it is not just the static list with Invisible added.
    const Types invisibleParts = {Sprite, Invisible, Scroll, Visibility, Body, Body};
    // Used as it is by angry and desgreen, which differ in entity type and shape. The flying
    // cyclops rows add Sound and bblockm lists Curve twice, so those are written out in full.
    const Types flyingMonster = {Node, Scroll, Visibility, Curve, Loop, Stomp, Nearby, Damage, Health, Body};
    // Serves the three ghosts and the tackle and helmet monsters. The blue row spells out the same
    // nine entries, so a change to this common make-up has to be made in both places.
    const Types ghost = {Sprite, Body, Health, Stomp, Nearby, Walker, Damage, Scroll, Visibility};
    // For side and round valves: two bodies, matching standard.
    const Types pipe = {Sprite, Scroll, Visibility, Body, Body, Valve};
    // One Body more than pipe, because the lever has a shape of its own. It has to be used
    // together with leverBodies; with standard, a row would have three bodies and two shapes.
    const Types leverPipe = {Sprite, Scroll, Visibility, Body, Body, Body, Valve};
    // The lever's valveCollision comes third, after the platform's own pair.
    const std::vector<std::uint64_t> leverBodies = {platformTopShape, platformCollision, valveCollision};
    // Matches the three Body entries of the fuse rows; the charge is the third shape.
    const std::vector<std::uint64_t> fuseBodies = {platformTopShape, platformCollision, fuseChargeShape};
    // A sand platform, also under the lamp and the mini scorpion: they are its children, not its parts.
    const Types sandParts = {Sprite, Scroll, Visibility, Body, Body, Sand};
    // Static parts plus Checkered, used by five rows for start and finish platforms.
    const Types checkeredParts = {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, Checkered};
    // A wet platform trades its landing dust for its puddle or its mud.
    const auto wetParts = [](Types parts, std::uint32_t wet) {
        // Works on the by-value copy, so the list passed in keeps its Dust and can be used again.
        // std::erase removes every match and would leave a list without Dust as it was.
        std::erase(parts, Dust);
        // The wet part goes to the end, not into the gap. staticParts with Puddle becomes Sprite,
        // Scroll, Dip, Visibility, Body, Body, Puddle: seven entries, as before.
        parts.push_back(wet);
        return parts;
    };
    // The columns are name, entity type, class, layer, component kinds and shapes, with an
    // optional number at the end. Names are unique, but types are not: StaticPlatform covers many
    // rows. An empty shape list goes with a row without Body, and the four ed_ rows leave the
    // component list empty too. The StaticPlatformPair rows list a Node and no Body. When adding a
    // row, give one shape for each Body entry, in order, and leave out what rides along as a child
    // entity.
    static const std::vector<RegistryRow> rows = {
        {"static", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"moving", EntityType::MovingPlatform, Platform, Platforms, movingParts, standard},
        {"movingloop", EntityType::MovingLoopPlatform, Platform, Platforms, movingParts, standard},
        {"broken", EntityType::BrokenPlatform, Platform, Platforms,
            {Sprite, Visibility, Scroll, Broken, Moving, Body, Body}, standard},
        {"warp", EntityType::WarpPlatform, Platform, Platforms,
            {Sprite, Scroll, Warp, Visibility, Body, Body}, standard},
        {"fade", EntityType::DisappearingPlatform, Platform, Platforms,
            {Sprite, Fading, Scroll, Dust, Dip, Visibility, Body, Body}, standard},
        {"gold", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, Gold}, standard},
        {"revealed", EntityType::InvisiblePlatform, Platform, Platforms, invisibleParts, standard},
        {"invisible", EntityType::InvisiblePlatform, Platform, Platforms, invisibleParts, standard},
        {"animstatic", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Blink, Wiggle, Scroll, Visibility}, {}},
        {"pushup", EntityType::StaticPushUpPlatform, Platform, Platforms,
            {Sprite, Scroll, PushUp, Visibility, Body, Body}, standard},
        {"boostup", EntityType::StaticBoostUpPlatform, Platform, Platforms,
            {Sprite, BoostUp, Scroll, Dust, Dip, Wiggle, Visibility, Body}, {boostUpPlatformShape}},
        {"airduct", EntityType::StaticAirDuctPlatform, Platform, Platforms,
            {Sprite, Loop, Scroll, AirDuct, Wiggle, Visibility, Body, Body},
            {platformTopShape, airDuctShape}},
        {"spikespl", EntityType::StaticSpikesPlatform, Platform, Platforms,
            {Sprite, Scroll, Spikes, Visibility, Body, Body}, {platformTopShape, spikesShape}},
        {"jawstrappl", EntityType::StaticJawsTrapPlatform, Platform, Platforms,
            {Sprite, Scroll, Jaws, Visibility, Body, Body}, {platformTopShape, jawsTrapShape}},
        {"boom", EntityType::ExplodingPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Exploding}, standard},
        {"timer", EntityType::ExplodingPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, TimedExploding}, standard},
        {"block", EntityType::ConcreteBlockPlatform, Platform, Platforms,
            {Sprite, Scroll, ConcreteBlock, Visibility, Body}, {concreteBlockShape}},
        {"bPlatf", EntityType::TondrelPlatform, Platform, Platforms,
            {Sprite, Scroll, Music, Visibility, Body, Body}, standard},
        {"palm", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"twopalm", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"seqpl", EntityType::StaticPlatform, Platform, Platforms, sequencedParts, standard},
        // The court's: forwards, runners and jumpers ride their platforms as child entities.
        {"hoop", EntityType::BasketballHoop, EntityClass::SceneObject, Platforms, {Node, Scroll, Visibility},
            {}},
        {"hoopm", EntityType::MovingPlatform, Platform, Platforms, movingParts, standard},
        {"bfield", EntityType::SceneBasketballField, EntityClass::SceneObject, EntityLayer::Background,
            {Node, Scroll, Visibility, Centred}, {}},
        {"bforward", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"boforward", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"brunner", EntityType::StaticPlatform, Platform, Platforms, sequencedParts, standard},
        {"bblockm", EntityType::BasketballBlockFlyingMonster, Monster, Monsters,
            {Node, Scroll, Visibility, Curve, Curve, Loop, Stomp, Nearby, Damage, Health, Body},
            {flyingangryredCollision}},
        {"bbgreenjm", EntityType::StaticPlatformPair, Platform, Platforms, {Node, Scroll, Visibility}, {}},
        {"bblgreenjm", EntityType::StaticPlatformPair, Platform, Platforms, {Node, Scroll, Visibility}, {}},
        {"borangewlk", EntityType::ClassicBlueToothMonster, Monster, Monsters,
            {Node, Scroll, Visibility, Stomp, Nearby, Damage, Health, Body, SyncedWalker},
            {courtWalkerShape}},
        {"bgreenwlk", EntityType::ClassicBlueToothMonster, Monster, Monsters,
            {Node, Scroll, Visibility, Stomp, Nearby, Damage, Health, Body, SyncedWalker},
            {courtWalkerShape}},
        {"vertical1", EntityType::VerticalPlatform, Platform, Platforms,
            {Sprite, Vertical, Scroll, Visibility, Body, Body}, standard},
        {"vertical2", EntityType::VerticalPlatform, Platform, Platforms,
            {Sprite, Vertical, Scroll, Visibility, Body, Body}, standard},
        {"vertical3", EntityType::VerticalPlatform, Platform, Platforms,
            {Sprite, Vertical, Scroll, Visibility, Body, Body}, standard},
        {"vertical4", EntityType::VerticalPlatform, Platform, Platforms,
            {Sprite, Vertical, Scroll, Visibility, Body, Body}, standard},
        {"elecT", EntityType::ElectricPlatform, Platform, Platforms,
            {Shock, Sprite, Scroll, Visibility, Body, Body}, standard},
        {"lightP", EntityType::LightingPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, HelmetLight}, standard},
        {"spring", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"tramp", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"basket", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"magnetpl", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"blue", EntityType::ClassicBlueMonster, Monster, Monsters,
            {Sprite, Body, Health, Stomp, Nearby, Walker, Damage, Scroll, Visibility},
            {blueMonsterCollision}},
        {"bluetoothm", EntityType::ClassicBlueToothMonster, Monster, Monsters,
            {Node, Scroll, Visibility, Stomp, Nearby, SyncedWalker, Damage, Health, Body},
            {bluetoothmonsterCollision}},
        {"greenjumpm", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"wigglearmm", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"threeheadm", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"flycyclopm", EntityType::ClassicFlyingCyclopMonster, Monster, Monsters,
            {Node, Scroll, Visibility, Curve, Loop, Stomp, Nearby, Damage, Health, Body, Sound},
            {flyingcyclopsCollision}},
        {"angry", EntityType::ClassicFlyingAngryRedMonster, Monster, Monsters, flyingMonster,
            {flyingangryredCollision}},
        {"kdraggerm", EntityType::ClassicKnuckleDraggerMonster, Monster, Monsters,
            {Node, Scroll, Visibility, Loop, Stomp, Nearby, Walker, Damage, Health, Body},
            {knuckledraggerCollision}},
        {"theadm-static", EntityType::ClassicThreeHeadedMonster, Monster, Monsters,
            {Node, Visibility, ThreeHeads, Stomp, Nearby, Damage, Health, Body, Scroll},
            {threeHeadedMonsterShape}},
        {"ufo", EntityType::Ufo, EntityClass::Ufo, Monsters,
            {Node, Scroll, Visibility, Saucer, Nearby, Damage, Health, Body, Body},
            {ufoCollision, ufoBeamCollision}},
        {"kidmon", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"lineup", 0, 0, Monsters, {Node, Line, Scroll, Visibility}, {}},
        {"tackle", EntityType::TackleMonster, Monster, Monsters, ghost, {tackleMonsterCollision}},
        {"helmet", EntityType::TackleMonster, Monster, Monsters, ghost, {blueMonsterHelmetCollision}},
        {"goal", EntityType::FootballGoalPost, EntityClass::SceneObject, Platforms,
            {Sprite, Body, GoalPost, Fall, Scroll, Visibility}, {footballGoal}},
        {"beach", EntityType::BeachBall, EntityClass::SceneObject, EntityLayer::Projectiles,
            {Sprite, Body, Scroll, Visibility}, {beachBallCollisionVisibility}},
        {"hole", EntityType::BlackHole, EntityClass::BlackHole, Platforms,
            {Sprite, Body, Body, Hole, Scroll, Visibility}, {blackHoleShape, blackHoleSensorShape}},
        {"blackHP", EntityType::BlackHolePlumber, EntityClass::BlackHole, Platforms,
            {Sprite, Body, PlumberHole, Scroll, Visibility}, {blackHolePlumberShape}},
        {"pipeA", EntityType::PipeWithLeverValve, Platform, Platforms, leverPipe, leverBodies},
        {"pipeA-L", EntityType::PipeWithLeverValve, Platform, Platforms, leverPipe, leverBodies},
        {"pipeA-R", EntityType::PipeWithLeverValve, Platform, Platforms, leverPipe, leverBodies},
        {"pipeB-L", EntityType::PipeWithSideValve, Platform, Platforms, pipe, standard},
        {"pipeB-R", EntityType::PipeWithSideValve, Platform, Platforms, pipe, standard},
        {"pipeC", EntityType::PipeWithRoundValve, Platform, Platforms, pipe, standard},
        {"pipeC-L", EntityType::PipeWithRoundValve, Platform, Platforms, pipe, standard},
        {"pipeC-R", EntityType::PipeWithRoundValve, Platform, Platforms, pipe, standard},
        {"ConnP", EntityType::ConnectingPipe, EntityClass::SceneObject, Platforms,
            {Sprite, Visibility, Scroll}, {}},
        {"SideP-L", EntityType::SidePipe, EntityClass::SceneObject, Platforms, {Sprite, Visibility, Scroll},
            {}},
        {"SideP-R", EntityType::SidePipe, EntityClass::SceneObject, Platforms, {Sprite, Visibility, Scroll},
            {}},
        {"WBomb", EntityType::ExplodingWaterPlatform, Platform, Platforms,
            {Sprite, Scroll, WaterBomb, Visibility, Body, Body}, standard},
        {"TWBomb", EntityType::TimerExplodingWaterPlatform, Platform, Platforms,
            {Sprite, Scroll, TimedWaterBomb, Visibility, Body, Body}, standard},
        {"drop-L", EntityType::WaterDropPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Dripping}, standard},
        {"drop-R", EntityType::WaterDropPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Dripping}, standard},
        {"propeP", EntityType::PropellerPlatform, Platform, Platforms,
            {Sprite, Propeller, Scroll, Visibility, Body, Sound}, {platformTopShape}},
        {"propeSP", EntityType::PropellerPlatform, Platform, Platforms,
            {Sprite, Propeller, Scroll, Visibility, Body, Sound, Body},
            {platformTopShape, propellerPlatformBodyShape}},
        {"flamesP", EntityType::FlamesPlatform, Platform, Platforms,
            {Sprite, Rocket, Scroll, Visibility, Body}, {platformTopShape}},
        {"helicop", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"ghostG", EntityType::ClassicBlueMonster, Monster, Monsters, ghost, {ghostGreenShape}},
        {"ghostC", EntityType::ClassicBlueMonster, Monster, Monsters, ghost, {ghostCyanShape}},
        {"ghostT", EntityType::ClassicBlueMonster, Monster, Monsters, ghost, {ghostTransparentShape}},
        {"capt1", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"skel1", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"capt2", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"skel2", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"phat-static", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"jetp-static", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"shld-static", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"shoes", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"egg", EntityType::BunnyLeavesPlatform, Platform, Platforms,
            {Sprite, Visibility, Leaves, Scroll, Body, Body}, standard},
        {"zplush", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"chasestar", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"sletter", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"scoin", EntityType::SceneCoin, EntityClass::SceneObject, EntityLayer::Items,
            {Sprite, Scroll, Coin, Visibility, Body}, {sceneCoinShape}},
        {"tutortilt", EntityType::TutorialTiltAnimation, EntityClass::UserInterface, EntityLayer::Background,
            {Node, Loop, Scroll, Opacity, Visibility}, {}},
        {"ed_classicgen", EntityType::EditorClassicGenerator, EntityClass::UserInterface,
            EntityLayer::WorldFront, {}, {}},
        {"ed_hoopscene", EntityType::EditorBasketballSceneGenerator, EntityClass::UserInterface,
            EntityLayer::WorldFront, {}, {}},
        {"ed_above", EntityType::EditorMover, EntityClass::SceneObject, EntityLayer::WorldFront, {}, {}},
        {"ed_under", EntityType::EditorMover, EntityClass::SceneObject, EntityLayer::WorldFront, {}, {}},
        {"scorel", EntityType::HighScoreLabel, EntityClass::UserInterface, EntityLayer::BackOverlay,
            {Node, Scroll, Visibility}, {}},
        {"leaderb", EntityType::SceneLeaderboard, EntityClass::UserInterface, EntityLayer::BackOverlay,
            {Node, Scroll}, {}},
        {"scoremark", EntityType::ScoreMark, EntityClass::UserInterface, EntityLayer::BackOverlay,
            {Node, Visibility, Scroll, Mark, NameEntry}, {}},
        {"csprite", EntityType::SpriteObject, EntityClass::SceneObject, EntityLayer::BackOverlay,
            {Sprite, Scroll, Visibility}, {}},
        {"mc-silly", EntityType::MiniCoptersSpawn, EntityClass::SceneObject, EntityLayer::Background,
            {Spawner, Scroll, Visibility}, {}},
        {"mc-smart", EntityType::MiniCoptersSpawn, EntityClass::SceneObject, EntityLayer::Background,
            {Spawner, Scroll, Visibility}, {}},
        {"Puddle", EntityType::StaticPlatform, Platform, Platforms, wetParts(staticParts, Puddle), standard},
        {"PuddleRain", EntityType::StaticPlatform, Platform, Platforms, wetParts(staticParts, Puddle),
            standard},
        {"MPuddle", EntityType::MovingPlatform, Platform, Platforms, wetParts(movingParts, Puddle), standard},
        {"MPuddleRain", EntityType::MovingPlatform, Platform, Platforms, wetParts(movingParts, Puddle),
            standard},
        {"MudRain", EntityType::StaticPlatform, Platform, Platforms, wetParts(staticParts, Mud), standard},
        {"MMudRain", EntityType::MovingPlatform, Platform, Platforms, wetParts(movingParts, Mud), standard},
        {"MudRainSpl", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"musnote", EntityType::MusicNote, EntityClass::SceneObject, EntityLayer::Background,
            {Node, Scroll, Visibility, Curve, RandomLoop}, {}},
        {"discopl", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, Disco}, standard},
        {"pillow", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Scroll, Dip, Visibility, Body, Body, Pillow}, standard},
        {"mpillow", EntityType::MovingPlatform, Platform, Platforms,
            {Sprite, Moving, Scroll, Dip, Visibility, Body, Body, Pillow}, standard},
        {"sheepyel", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"sheepcap", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"shpyel-static", EntityType::SleepySheepYellowEyes, Monster, Monsters,
            {Node, Damage, Health, Visibility, Body, Stomp, Nearby, Scroll}, {sheepYellowHead}},
        {"shpyel-dyn", EntityType::SleepySheepYellowEyes, Monster, Monsters,
            {Node, Damage, Health, Visibility, Body, Upright, Body, Stomp, Nearby, Scroll},
            {sheepYellowDropBody, sheepYellowHead}},
        {"shpcap-static", EntityType::SleepySheepNightCap, Monster, Monsters,
            {Node, Damage, Health, Visibility, Loop, Body, Stomp, Nearby, Scroll}, {sheepNightCapHead}},
        {"sheepgr", EntityType::SleepyFlyingSheepGreenEyes, Monster, Monsters,
            {Node, Damage, Health, Visibility, Scroll, Curve, Body, Stomp, Nearby}, {sheepGreenHead}},
        {"pillowmon", EntityType::SleepyPillowMonster, Monster, Monsters,
            {Node, Damage, Health, Visibility, Scroll, Swallow, Nearby, Stomp, Curve, Body, Body},
            {pillowMonsterBody, pillowMouthShape}},
        {"teleP", EntityType::TeleporterPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, Body, Teleporter},
            {platformTopShape, platformCollision, teleporterPadShape}},
        {"teleSP", EntityType::TeleporterPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, Body, Teleporter},
            {platformTopShape, platformCollision, teleporterPadShape}},
        {"trice", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"t-rex", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"turtle", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"trex-static", EntityType::TRexMonster, Monster, Monsters,
            {Node, Body, Health, Damage, Stomp, Nearby, Visibility, TRexShake, Scroll}, {trexHeadShape}},
        {"stone", EntityType::StoneWheel, EntityClass::SceneObject, EntityLayer::Projectiles,
            {Sprite, Body, Body, Damage, Health, Wheel, Scroll, Visibility},
            {stoneCollisionVisibility, stoneSensor}},
        {"pmon", EntityType::SpacePlatformDestroyingMonster, Monster, Monsters,
            {Node, Scroll, Visibility, Alien, Stomp, Nearby, Damage, Health, Body}, {alienConsoleCollision}},
        {"pmon-plat", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, Body, Damage, Health},
            {platformTopShape, platformCollision, destroyablePlatformTarget}},
        {"pmon-eat", EntityType::SpacePlatformEatingMonster, Monster, Monsters,
            {Node, Scroll, Visibility, Eater, Stomp, Nearby, Damage, Health, Body}, {platformEaterCollision}},
        {"cheez", EntityType::DisappearingPlatform, Platform, Platforms,
            {Sprite, Scroll, Dip, Visibility, Body, Body, Cheese}, standard},
        {"crumble", EntityType::BrokenPlatform, Platform, Platforms,
            {Sprite, Scroll, Rock, Visibility, Body, Body}, standard},
        {"thrustercm", EntityType::SpaceThrustersFlyingCyclopMonster, Monster, Monsters,
            {Node, Scroll, Visibility, Curve, Loop, Stomp, Nearby, Damage, Health, Body, Sound},
            {flyingcyclopsCollision}},
        {"UFO-P", EntityType::UFOPlatform, Monster, Monsters,
            {Node, Body, Stomp, Nearby, Health, Damage, Body, Body, Curve, Scroll, Visibility, Sound},
            {ufoSaucerCollision, platformTopShape, platformCollision}},
        {"SSHIP", EntityType::SpaceShipAlien, Monster, Monsters,
            {Curve, Sprite, Scroll, Visibility, Sound, Body, Stomp, Nearby, Health, Damage},
            {spaceshipAlienCollision}},
        {"sandy", EntityType::SandyDisappearingPlatform, Platform, Platforms, sandParts, standard},
        {"swarp-static", EntityType::WarpPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"scorp", EntityType::DesertScorpion, EntityClass::SceneObject, Monsters,
            {Sprite, Scroll, GenieSpawner, Visibility}, {}},
        {"miniscorp", EntityType::SandyDisappearingPlatform, Platform, Platforms, sandParts, standard},
        {"lmark", EntityType::GenieLandmark, EntityClass::SceneObject, Monsters,
            {Sprite, Scroll, Landmark, Visibility}, {}},
        {"desgreen", EntityType::DesertGreenMonster, Monster, Monsters, flyingMonster, {genieBodyShape}},
        {"genie-static", EntityType::GenieMonster, Monster, Monsters,
            {Node, Body, Health, Damage, Stomp, Nearby, Visibility, Genie, Scroll, Curve}, {genieBodyShape}},
        {"genie-lamp", EntityType::SandyDisappearingPlatform, Platform, Platforms, sandParts, standard},
        {"mlightpl", EntityType::MinerLightPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Bulb}, standard},
        {"mtnt", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, Body},
            {platformTopShape, platformCollision, tntShape}},
        {"mtntmined", EntityType::MinerTNTMinedPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Mined}, standard},
        {"mfusepl", EntityType::ExplodingPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Body, Fuse}, fuseBodies},
        {"mchainm", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"monropem", EntityType::MinerMonsterAttachedToPulley, EntityClass::SceneObject, Monsters,
            {Scroll, Node, Visibility, Body, Body, Follower}, {minerBigWheelShape, minerMediumWheelShape}},
        {"hammerm", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"mpulleym", EntityType::MinerPulleyWireMonster, Monster, Monsters,
            {Node, Body, Body, Health, Damage, Nearby, Visibility, Scroll, WireMiner},
            {minerPulleyWireShape, pulleyWireMonsterShape}},
        {"mrockm", EntityType::StaticPlatformPair, Platform, Platforms, {Node, Scroll, Visibility}, {}},
        {"mcentip", EntityType::StaticPlatformPair, Platform, Platforms, {Node, Scroll, Visibility, Rider},
            {}},
        {"mbat", EntityType::MinerBatMonster, Monster, Monsters,
            {Node, Scroll, Visibility, Stomp, Nearby, Damage, Health, Body, Sound, Bat}, {minerBatShape}},
        {"mswingm", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"coalcart", EntityType::MinerCoalCart, EntityClass::SceneObject, Monsters,
            {Node, Body, Body, Body, Body, Body, Cart, Scroll, Visibility, Sound},
            {minerCoalCartShape, platformTopShape, platformCollision, platformTopShape, platformCollision}},
        {"mbasket", EntityType::MinerBasketAttachedToPulley, EntityClass::SceneObject, Monsters,
            {Node, Scroll, Visibility, Body, Lift}, {minerBigWheelShape}},
        {"mhammexpl", EntityType::ExplodingPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Body, TimedFuse}, fuseBodies},
        {"mhammtnt", EntityType::MinerTNTMinedPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Mined}, standard},
        {"start", EntityType::RunnerStartLine, EntityClass::SceneObject, EntityLayer::Background,
            {Sprite, Body, StartLine, Scroll, Visibility}, {runnerStartLineShape}},
        {"finish", EntityType::RunnerFinishLine, EntityClass::SceneObject, EntityLayer::Background,
            {Sprite, Body, FinishLine, Scroll, Visibility}, {runnerFinishLineShape}},
        {"scheck", EntityType::StartCheckeredPlatform, Platform, Platforms, checkeredParts, standard},
        {"fcheck", EntityType::FinishCheckeredPlatform, Platform, Platforms, checkeredParts, standard},
        {"pstart", EntityType::StartCheckeredPlatform, Platform, Platforms, checkeredParts, standard},
        {"pfinish", EntityType::FinishCheckeredPlatform, Platform, Platforms, checkeredParts, standard},
        // The rival on it is an entity of its own, the platform's child.
        {"runner", EntityType::StartCheckeredPlatform, Platform, Platforms, checkeredParts, standard},
        {"urblue", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"urpeach", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"urred", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        // The woodland's: its beavers, the buffalo and the acorns ride their platforms as child
        // entities; the sawing beaver's second plank is another child.
        {"fall", EntityType::DisappearingPlatform, Platform, Platforms,
            {Sprite, Scroll, Fall, Visibility, Body, Body}, standard},
        {"pbeav", EntityType::BeaverPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Fall}, standard},
        {"nuts", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"tail(l)", EntityType::BeaverPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Fall}, standard},
        {"tail(r)", EntityType::BeaverPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Fall}, standard},
        {"dbeav(l)", EntityType::BeaverPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Fall}, standard},
        {"dbeav(r)", EntityType::BeaverPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body, Fall}, standard},
        {"buff", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"log", EntityType::LogTrunk, EntityClass::SceneObject, EntityLayer::Projectiles,
            {Sprite, Body, Body, Damage, Health, LogRoll, Scroll, Visibility},
            {logBodyShape, logContactShape}},
        {"logV", EntityType::LogTrunk, EntityClass::SceneObject, EntityLayer::Projectiles,
            {Sprite, Body, Body, Damage, Health, LogRoll, Scroll, Visibility},
            {logTrunkBodyShape, logTrunkContactShape}},
        {"logH", EntityType::LogTrunk, EntityClass::SceneObject, EntityLayer::Projectiles,
            {Sprite, Body, Body, Damage, Health, LogRoll, Scroll, Visibility},
            {logTrunkBodyShape, logTrunkContactShape}},
        // The fireman's: the kitty and its fuse fire ride their platform, the back ladder its front.
        {"dwood", EntityType::DisappearingWoodPlatform, Platform, Platforms,
            {Sprite, Ashwood, Scroll, Visibility, Body, Body}, standard},
        {"fkit", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"laddr", EntityType::FiremansLadder, EntityClass::SceneObject, EntityLayer::Items,
            {Sprite, Scroll, Visibility, Body}, {firemansLadderShape}},
        {"fmon", EntityType::FireMonster, Monster, Monsters,
            {Node, FireMonster, Scroll, Nearby, Damage, Health, Visibility, Body, Curve}, {fireMonsterShape}},
        {"fstat", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"fwood", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"burn", EntityType::BurningWoodPlatform, Platform, Platforms,
            {Node, Scroll, Burning, Visibility, Body, Body, Body},
            {platformTopShape, platformCollision, burningPlatformBodyShape}},
        {"fsmoke", EntityType::FiremanSmoke, EntityClass::PlatformCritter, EntityLayer::WorldFront,
            {Sprite, Visibility, Scroll, Centred}, {}},
        {"mech", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"shoot", EntityType::ShootingPlatform, Platform, Platforms,
            {Node, Turret, Scroll, Visibility, Body, Body}, standard},
        {"tplat", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, Damage, Health}, standard},
        {"mgraym", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"mgreenm", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"stones", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, ShakeOff}, standard},
        // The seed gives these two crumbling platforms one rock each, so neither crumbles.
        {"rocks", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, ShakeOff}, standard, 1},
        {"skyhook", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"stompR", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
        {"monstR", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Scroll, Dust, Dip, Visibility, Body, Body, ShakeOff}, standard, 1},
        {"jruler", EntityType::JumpRulerGuide, EntityClass::SceneObject, EntityLayer::Items,
            {Scroll, Visibility}, {}},
        {"sruler", EntityType::SpringJumpRulerGuide, EntityClass::SceneObject, EntityLayer::Items,
            {Scroll, Visibility}, {}},
        {"gray", EntityType::StaticPlatform, Platform, Platforms, staticParts, standard},
    };
    // The reference stays valid until the program's statics are destroyed, so callers can keep
    // references to single rows; the table is const and does not grow after the first call.
    return rows;
}

} // namespace kz2::test
