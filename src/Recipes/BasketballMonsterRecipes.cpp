/*
 * Builds a flying block, jumpers and side walkers from editor scenes, with the collision body tied
 * to the scene's "body" node. The jumpers start from createBasketballPurpleJumpingMonster and the
 * side walkers from createBasketballWobbleMonster; greenJumper and sideWalker then add the motion
 * and animation settings. A green jumper with a valid host hops through actions on its root node,
 * set off by the start of its animation clip, while the block and the side walkers leave their
 * movement to components. The recipes that put a jumper on platforms return the platform pair, not
 * the monster.
 */
#include "Recipes/BasketballMonsterRecipes.h"

#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/Entity.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "kz2/ShapeNames.h"

#include <string>
#include <vector>

namespace kz2 {
namespace {

constexpr const char* BodyNodeName = "body";
constexpr int OneHit = 1;
// The block.
constexpr const char* BlockScene = "basketballballmonster";
constexpr float BobHeight = 35.0f; // points
constexpr float SwayWidth = 30.0f;
constexpr float CurveSpeed = 0.08f;
constexpr float PhaseStagger = 1.5707964f; // a quarter turn per block already in the scene

// The hop across a pair of platforms: half a hop up and half down each way, the second way higher.
constexpr float HalfHopAcross = 48.0f; // points
constexpr float HopStartHeight = 13.0f; // points above the root's place
constexpr float LeftHopRise = 18.0f; // points
constexpr float RightHopRise = 22.0f;
constexpr float HopDrop = 20.0f;
constexpr float HopFirstWait = 0.1875f; // seconds
constexpr float HopTurnWait = 0.25f;
constexpr float LeftHalfHopSeconds = 0.14583334f;
constexpr float RightHalfHopSeconds = 0.16666667f;
// The jumpers.
constexpr const char* ReboundSound = "monster/basketball/mo_basketball_rebound";
constexpr int ReboundChance = 50; // of draws in [0, 100]
constexpr eng::Vec2 OnHost {0.0f, 10.0f};
// The two places are 120 points apart, and a hop of two halves covers 96 of them.
constexpr eng::Vec2 PairLeft {-65.0f, 0.0f};
constexpr eng::Vec2 PairRight {55.0f, 0.0f};
constexpr const char* GreenJumper = "basketballgreenmonster";
constexpr const char* LightGreenJumper = "basketballgreenmonster2";
constexpr const char* JumpClip = "fulljump";
constexpr float JumpTimeSpeed = 0.8f;
// The walkers.
constexpr float WalkerMargin = 22.0f;
constexpr float WalkSpeed = 1.75f;
constexpr float WobbleStart = -15.0f; // degrees
constexpr float WalkerTimeSpeed = 1.1f;
constexpr std::int32_t WobblesPerClip = 3;
constexpr float GreenWobbleSpeed = 0.35f;

eng::Node* bodyOf(eng::Node* scene)
{
    return scene ? findFirstNodeWithName(BodyNodeName, scene) : nullptr;
}

// The block and the walkers share this set: a bounce on the head, damage from shots and health for
// a single hit. The jumpers attach theirs one by one, since their shot damage has rebound settings
// of its own.
void stompedShotAndKilled(Recipe& monster)
{
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monsterShotDamage(monster);
    standardMonsterHealth(monster, OneHit);
}

// The flight is returned so that the caller can set a start phase on it; a width or height of zero
// leaves the curve to a single axis.
EightCurveMovementComponent* curve(Recipe& monster, float width, float height)
{
    auto* flight = monster.attach<EightCurveMovementComponent>();
    flight->setCurveType(EightCurveMovementComponent::CurveType::GeronoCosine);
    flight->setCurveDimensions(width, height);
    flight->setSpeedParameter(CurveSpeed);
    flight->_staticMoving = true;
    return flight;
}

// From the right platform onto the left one and back, ending where it began.
void hopAcrossThePair(EntityId monster)
{
    eng::Node* root = getEntityRootNode(monster);
    if (!root) {
        return;
    }
    // Setting the start place outright on each clip keeps small errors of one hop from adding up
    // over the next ones.
    root->setPosition({HalfHopAcross, HopStartHeight});
    // Traced from (48, 13), the root passes (0, 31), lands at (-48, 11), passes (0, 33) and is
    // back at (48, 13). The moves sum to zero and take 1.0625 seconds with both waits, so a change
    // to one rise needs a matching change in another move.
    root->runAction(eng::Sequence::create({eng::DelayTime::create(HopFirstWait),
        eng::MoveBy::create(LeftHalfHopSeconds, {-HalfHopAcross, LeftHopRise}),
        eng::MoveBy::create(LeftHalfHopSeconds, {-HalfHopAcross, -HopDrop}),
        eng::DelayTime::create(HopTurnWait),
        eng::MoveBy::create(RightHalfHopSeconds, {HalfHopAcross, RightHopRise}),
        eng::MoveBy::create(RightHalfHopSeconds, {HalfHopAcross, -HopDrop})}));
}

EntityId greenJumper(EntityId host, const char* scene)
{
    const EntityId monster = createBasketballPurpleJumpingMonster(host, scene);
    auto* loop = Recipe(monster).attach<PlayLoopAnimationWithActionComponent>();
    loop->timelineFileName = scene;
    loop->animationName = JumpClip;
    loop->timeSpeedFactor = JumpTimeSpeed;
    loop->setUseAction(false);
    if (Entity::isValid(host)) {
        // The hop is set only with a host, since its distances are measured for a pair of
        // platforms. The lambda holds the entity's id and looks the root up afresh each time, so a
        // missing root just skips the hop.
        loop->setOnStartAnimationAction([monster] { hopAcrossThePair(monster); });
    }
    return monster;
}

EntityId jumperOnPair(const char* scene)
{
    // The pair has to exist first, since the jumper is hung on it while being built.
    const EntityId pair = createStaticPlatformPair(PairLeft, PairRight);
    greenJumper(pair, scene);
    return pair;
}

// Answers the component and not the entity, so that callers can still set facing, clips and speed
// before they take the id from it.
LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent* sideWalker(const char* scene)
{
    const EntityId monster = createBasketballWobbleMonster(scene);
    auto* walker
        = Recipe(monster).attach<LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent>();
    walker->setDistToSprite(WalkerMargin);
    walker->speed = WalkSpeed;
    walker->startAngle = WobbleStart;
    walker->timeSpeedFactor = WalkerTimeSpeed;
    walker->wobbleCountPerClip = WobblesPerClip;
    walker->staticMoveEnabled = true;
    return walker;
}

} // namespace

EntityId createBasketballBlockFlyingMonster()
{
    Recipe monster(EntityType::BasketballBlockFlyingMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(BlockScene);
    if (scene) {
        scene->setAnchorPoint({0.5f, 0.0f});
    }
    eng::Node* body = bodyOf(scene);
    monster.scrollable();
    visibleAround(monster.visibilityFromShape(shapes::flyingangryredVisibility), body);
    // One curve works only in height and the other only in width, and the phase is set on the
    // first alone. At a quarter turn per block, the fifth block is back in step with the first.
    curve(monster, 0.0f, BobHeight)->setStartTimeSynchronously(PhaseStagger);
    curve(monster, SwayWidth, 0.0f);
    monster.attach<PlayLoopAnimationComponent>()->timelineFileName = BlockScene;
    stompedShotAndKilled(monster);
    monster.monsterBody(shapes::flyingangryredCollision, body);
    return monster.id();
}

EntityId createBasketballPurpleJumpingMonster(EntityId host, const char* sceneName)
{
    Recipe monster(EntityType::BasketballPurpleJumpingMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* body = bodyOf(monster.sceneNode(sceneName));
    monster.monsterBody(shapes::biggreenmonsterCollision, body);
    standardMonsterHealth(monster, OneHit);
    auto* damage = monster.attach<ProjectileDamageComponent>();
    damage->setDamageAudioFilename("monster-damage");
    damage->setReboundAudioFilename(ReboundSound);
    damage->reboundProjectileType = EntityType::BasketballProjectile;
    damage->reboundChance = ReboundChance;
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    visibleAround(monster.visibilityFromShape(shapes::biggreenmonsterVisibility), body);
    // A hosted monster gets two links: its node moves with the host's node, and its entity becomes
    // the host's child. If the host has no node, only the entity link is made. Scrolling is left
    // to the monster without a host, as a hosted one already moves with its parent node.
    if (Entity::isValid(host)) {
        monster.attach<PlatformChildObjectBehaviorComponent>();
        if (eng::Node* hostNode
            = Entity::getTransform(host) ? Entity::getTransform(host)->getNode() : nullptr) {
            monster.node()->setPosition(OnHost);
            hostNode->addChild(monster.node());
        }
        Entity::addChild(host, monster.id());
    } else {
        monster.scrollable();
    }
    return monster.id();
}

EntityId createBasketballGreenJumpingMonsterOnStaticPlatforms()
{
    return jumperOnPair(GreenJumper);
}

EntityId createBasketballLightGreenJumpingMonster()
{
    return greenJumper({}, LightGreenJumper);
}

EntityId createBasketballLightGreenJumpingMonsterOnStaticPlatforms()
{
    return jumperOnPair(LightGreenJumper);
}

EntityId createBasketballWobbleMonster(const char* sceneName)
{
    Recipe monster(EntityType::ClassicBlueToothMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* body = bodyOf(monster.sceneNode(sceneName));
    monster.scrollable();
    visibleAround(monster.visibilityFromShape(shapes::courtWalkerShape), body);
    stompedShotAndKilled(monster);
    monster.monsterBody(shapes::courtWalkerShape, body);
    return monster.id();
}

EntityId createBasketballOrangeSideWobbleMonster()
{
    constexpr const char* Scene = "basketballorangeside2monster";
    auto* walker = sideWalker(Scene);
    walker->setIsSourceArtFacingLeft(true);
    walker->setAnimationFileNameAndIds(Scene, {"idleblink", "idlenoblink"});
    return walker->getEntityId();
}

EntityId createBasketballGreenSideWobbleMonster()
{
    constexpr const char* Scene = "basketballgreensidemonster";
    auto* walker = sideWalker(Scene);
    walker->setIsSourceArtFacingLeft(false);
    // Set for this walker alone; the orange one keeps the component's own value.
    walker->wobbleSpeedFactor = GreenWobbleSpeed;
    walker->setAnimationFileNameAndIds(Scene, {"idleblink", "idle"});
    return walker->getEntityId();
}

} // namespace kz2
