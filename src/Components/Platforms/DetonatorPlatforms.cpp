/*
 * Carries an explosion from a detonator to the mined platforms of its scene. A hero landing on the
 * detonator makes TNTBehaviorComponent broadcast Msg_Detonate; a waiting mined platform with the
 * same OriginSceneId works out a delay and queues a sequence on its sprite that draws the blast,
 * announces it and then blows the platform up. The shared DetonatorExplodingPlatformComponent code
 * does the drawing and the blowing up, which either throws pieces at once or leaves a wreck. A
 * later landing on that wreck turns it into falling physics rocks.
 */
#include "Components/Platforms/DetonatorPlatforms.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/HeroContact.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/SplashSprites.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityBroadcast.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Recipes/SpacePlatformRecipes.h"
#include "Resources/ResourceHelper.h"
#include "Utils/NodeFunctions.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>
#include <fmt/format.h>

#include <algorithm>

namespace kz2 {
namespace {

constexpr float NearHeight = 700; // points above the detonator that go off at once
constexpr float DelayPerPoint = 1.0f / 2000; // seconds a point above that
constexpr float LongestDelay = 0.8f; // seconds
constexpr float FrameSeconds = 0.0167f; // of the drawn explosion and smoke
constexpr float BlastStepSeconds = 0.08f; // from the drawn blast to its announcement
constexpr float ProcessStepSeconds = 0.0366667f; // from the announcement to the blast itself
constexpr eng::Vec2 ChargeBlastPlace {48, 24}; // where a mined platform's charge sprite goes off
constexpr eng::Vec2 ExplosionPlace {0, -18}; // on the holder
constexpr eng::Vec2 SmokePlace {0, 78}; // over the monster
constexpr const char* Invisible = "invisible.png";
constexpr const char* ExplosionFrames = "platforms/exploding/tntfuse/expl/{:02d}.png";
constexpr int ExplosionFrameCount = 36;
constexpr const char* SmokeFrames = "monsters/explosive-smoke/{:02d}.png";
constexpr int SmokeFrameCount = 62;
constexpr const char* WreckFrame = "platforms/exploding/exploded-platform.png";
constexpr const char* explodedCrumblingPlatformAudio[] = {"platform-break"};

// The falling rocks of a wreck.
constexpr float RockGravityScale = 6;
constexpr float RockFriction = 100;
constexpr float RockPush = 10; // physics units, downward
constexpr float RockSpin = 10; // angular impulse, either way
constexpr std::uint64_t RockShapes[]
    = {shapes::rockPieceShape1, shapes::rockPieceShape2, shapes::rockPieceShape3};

eng::Vec2 positionOf(EntityId id)
{
    const eng::Node* node = entityNode(id);
    return node ? node->getPosition() : eng::Vec2 {};
}

// A detonator stands on its host's sprite; heights compare across the world.
float worldHeightOf(EntityId id)
{
    // The empty vector is the node's own anchor point, so this gives the anchor's height in world
    // space whatever the node's parent is.
    const eng::Node* node = entityNode(id);
    return node ? node->convertToWorldSpaceAR({}).y : 0.0f;
}

} // namespace

float minedExplosionDelay(float platformY, float detonatorY, int heroFrames)
{
    // A hero due to reach the platform in one frame or more sets it off at once. Otherwise height
    // decides: a platform 600 points above the detonator waits 0, one 1500 above waits (1500 -
    // 700) / 2000 = 0.4 seconds, and one 3000 above would wait 1.15 but is held to 0.8.
    if (heroFrames >= 1) {
        return 0;
    }
    return std::clamp((platformY - detonatorY - NearHeight) * DelayPerPoint, 0.0f, LongestDelay);
}

eng::Animate* seriesThenInvisible(std::string_view pattern, int first, int last)
{
    std::vector<eng::SpriteFrame*> frames = themedFrameSeries(pattern, first, last);
    // The blank frame comes last so that the sprite ends up showing nothing instead of holding the
    // final picture of the series.
    if (eng::SpriteFrame* blank = resourceHelper::getSpriteFrameForTheme(Invisible)) {
        frames.push_back(blank);
    }
    return eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FrameSeconds));
}

void DetonatorExplodingPlatformComponent::playExplodeAnimation()
{
    if (_chargeSprite) {
        _chargeSprite->setSpriteFrame(resourceHelper::getSpriteFrameForTheme(Invisible));
    }
    // The blast is drawn on an entity of its own, so that hiding the platform, or removing it from
    // the scene, does not take the explosion with it.
    const EntityId holder = createSpriteObject(Invisible);
    eng::Node* holderNode = entityNode(holder);
    if (!holderNode) {
        return;
    }
    if (eng::Sprite* explosion = resourceHelper::getSpriteForTheme(Invisible)) {
        explosion->setPosition(ExplosionPlace);
        holderNode->addChild(explosion);
        explosion->runAction(seriesThenInvisible(ExplosionFrames, 1, ExplosionFrameCount));
    }
    // The explosion and smoke are placed relative to the holder, so moving the holder afterwards
    // brings both to the platform.
    blowUpFirstMonster(holderNode);
    holderNode->setPosition(positionOf(_owner));
    broadcastEntityMessage(Msg_Add_Entity_To_Scene, holder);
}

void DetonatorExplodingPlatformComponent::blowUpFirstMonster(eng::Node* holder) const
{
    for (const EntityId child : Entity::getChildren(_owner)) {
        const bool monster = Entity::getIntegerProperty(child, Key::Class) == EntityClass::Monster;
        // A neutralized monster still counts if it is crushable; one that is neutralized and not
        // crushable is passed over. The flags written below make the chosen monster fail this test
        // from then on.
        const bool eligible = !Entity::getBoolProperty(child, Key::IsNeutralized)
            || Entity::getBoolProperty(child, Key::IsCrushable);
        if (!monster || !eligible) {
            continue;
        }
        Entity::setBoolProperty(child, Key::IsNeutralized, true);
        Entity::setBoolProperty(child, Key::IsCrushable, false);
        Entity::setBoolProperty(child, Key::IsBlownUp, true);
        if (eng::Sprite* smoke = resourceHelper::getSpriteForTheme(Invisible)) {
            smoke->setPosition(SmokePlace);
            holder->addChild(smoke);
            smoke->runAction(seriesThenInvisible(SmokeFrames, 1, SmokeFrameCount));
        }
        // Returning here limits the effect to the first eligible monster, even if the platform
        // carries several.
        return;
    }
}

void DetonatorExplodingPlatformComponent::startExplosionProcess()
{
    playExplodingPlatformSound();
    // Sent before the loop below, while the children still belong to the platform.
    broadcastEntityMessage(Msg_Rebase_Children, _owner);
    // Whatever stood on the platform stays in the world on its own.
    for (const EntityId child : Entity::getChildren(_owner)) {
        Entity::removeFromParent(child);
    }
    // With _throwPieces the platform is done: invisible and without collisions. Otherwise it stays
    // as a wreck that can still be landed on, which is what makePiecesFall waits for.
    if (_throwPieces) {
        throwBrokenPieces(positionOf(_owner));
        if (_node) {
            _node->setOpacity(0);
        }
        Message passThrough(Msg_Disable_Collisions);
        sendMessage(_owner, passThrough);
    } else {
        eng::Sprite* sprite = entitySprite(_owner);
        if (sprite && resourceHelper::containsSpriteFrameForTheme(WreckFrame, false)) {
            sprite->setSpriteFrame(resourceHelper::getSpriteFrameForTheme(WreckFrame));
        }
        // The type changes even when the wreck picture is missing, so other code sees a broken
        // platform either way.
        Entity::setIntegerProperty(_owner, Key::Type, EntityType::BrokenPlatform);
    }
    if (eng::Node* charge = _chargeSprite ? _chargeSprite->getParent() : nullptr) {
        charge->setOpacity(0);
    }
}

void DetonatorExplodingPlatformComponent::makePiecesFall()
{
    // The first rock frame stands for the whole set. Without it the wreck stays, and _crumbled
    // stays false.
    if (_crumbled || !resourceHelper::containsSpriteFrameForTheme(RockFrames[0], true)) {
        return;
    }
    _crumbled = true;
    const eng::Vec2 at = positionOf(_owner);
    for (std::size_t i = 0; i < std::size(RockFrames); ++i) {
        // Pictures and collision shapes are paired by index, so RockFrames and RockShapes must
        // keep the same length and order.
        createFallingPiece(resourceHelper::getSpriteForTheme(RockFrames[i]), RockShapes[i], at);
    }
    broadcastEntityMessage(Msg_Remove_Entity_From_Scene, _owner);
    playSoundNamed(explodedCrumblingPlatformAudio[0]);
}

void DetonatorExplodingPlatformComponent::createFallingPiece(
    eng::Sprite* sprite, std::uint64_t shapeHash, eng::Vec2 at)
{
    const EntityId rock = createSpaceCrumblingPlatformRockPieceEntity();
    if (auto* holder = Entity::getComponent<MonoNodeComponent>(rock); holder && sprite) {
        holder->setNode(sprite, false);
    }
    if (eng::Node* node = entityNode(rock)) {
        node->setPosition(at);
    }
    const float draw = eng::randomReal(0, 1);
    auto* physics = createComponent<PhysicsComponent>(rock);
    physics->configureForCollisions(shapeHash, CollisionType::Dynamic, false, true, false);
    if (b2Body* body = physics->getBody()) {
        body->SetGravityScale(RockGravityScale);
        // Box2D ignores angular impulses on a body with fixed rotation, so this must be off before
        // the spin is applied below.
        body->SetFixedRotation(false);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            // Box2D keeps friction on the fixture, not on the body, hence the walk through the
            // list.
            fixture->SetFriction(RockFriction);
        }
        body->ApplyLinearImpulseToCenter({0, -RockPush}, true);
        // Picks the direction of the spin with even odds: a draw of 0.3 gives 2 * 0.3 - 1 = -0.4
        // and so +RockSpin, while 0.5 or more gives -RockSpin.
        body->ApplyAngularImpulse(2 * draw - 1 < 0 ? RockSpin : -RockSpin, true);
    }
    broadcastEntityMessage(Msg_Add_Entity_To_Scene, rock);
}

void MinedExplodingPlatformComponent::awake()
{
    const auto* holder = Entity::getComponent<MonoNodeComponent>(_owner);
    // Kept for startExplosionProcess, which fades this node out when pieces are thrown and skips
    // that step if it is null.
    _node = holder ? holder->getNode() : nullptr;
    _player = Globals::getPlayerEntityId();
}

void MinedExplodingPlatformComponent::destruct()
{
    _chargeSprite = nullptr;
    _node = nullptr;
}

void MinedExplodingPlatformComponent::handleMessage(Message& message)
{
    // The Waiting test lets a platform go off once: detonate moves it to Exploded as soon as the
    // sequence is queued, so a second detonator of the same scene no longer affects it.
    if (message.id == Msg_Detonate && _state == State::Waiting) {
        if (const auto* detonation = message.as<MsgWithEntity>()) {
            detonate(detonation->entity);
        }
    } else if (message.id == Msg_Jumped_On && _state == State::Exploded && !_throwPieces) {
        makePiecesFall();
    }
}

void MinedExplodingPlatformComponent::detonate(EntityId detonator)
{
    // Scene ids keep each designed scene's charges to its own detonators; objects of no scene share 0.
    if (Entity::getIntegerProperty(detonator, Key::OriginSceneId)
        != Entity::getIntegerProperty(_owner, Key::OriginSceneId)) {
        return;
    }
    const eng::Vec2 at = positionOf(_owner);
    // With no hero node the count stays at -1, which minedExplosionDelay treats as no hero on the
    // way, leaving the height to decide.
    int heroFrames = -1;
    if (const eng::Node* hero = entityNode(_player)) {
        // Measured to the hero's feet, not to the node's position, since it is the feet that land
        // on the platform.
        heroFrames = framesToReachTarget(
            at.y, Entity::getFloatProperty(_player, Key::JumpOffset), hero->getPositionY() - HeroFeetBelow);
    }
    executeExplosion(minedExplosionDelay(worldHeightOf(_owner), worldHeightOf(detonator), heroFrames));
    _state = State::Exploded;
}

void MinedExplodingPlatformComponent::executeExplosion(float delay)
{
    eng::Sprite* sprite = entitySprite(_owner);
    if (!sprite) {
        return;
    }
    // For a delay of 0.4 seconds the blast is drawn at 0.4, announced at 0.48 and carried out at
    // about 0.517. The order matters: the drawing looks for a monster among the platform's
    // children, and startExplosionProcess detaches them.
    sprite->runAction(eng::Sequence::create({eng::DelayTime::create(delay),
        eng::CallFunc::create(componentCallback(*this, &MinedExplodingPlatformComponent::explodeStep)),
        eng::DelayTime::create(BlastStepSeconds),
        eng::CallFunc::create(componentCallback(*this, &MinedExplodingPlatformComponent::announceStep)),
        eng::DelayTime::create(ProcessStepSeconds),
        eng::CallFunc::create(
            componentCallback(*this, &MinedExplodingPlatformComponent::startExplosionProcess))}));
}

void MinedExplodingPlatformComponent::startDetonatorExplosion()
{
    if (!_chargeSprite) {
        return;
    }
    _chargeSprite->setPosition(ChargeBlastPlace);
    if (eng::Node* charge = _chargeSprite->getParent()) {
        charge->setOpacity(0);
    }
}

void MinedExplodingPlatformComponent::explodeStep()
{
    startDetonatorExplosion();
    playExplodeAnimation();
}

void MinedExplodingPlatformComponent::announceStep()
{
    // Goes out before startExplosionProcess, so the platform still has its children and its old
    // type when the explosion is announced.
    broadcastEntityMessage(Msg_Explosion, _owner);
}

void TNTBehaviorComponent::awake()
{
    // The detonator takes over its host's scene id, because detonate compares that id with each
    // platform's own. Without a valid host its id is left as it was.
    const EntityId host = Entity::getParent(_owner);
    if (Entity::isValid(host)) {
        Entity::setIntegerProperty(
            _owner, Key::OriginSceneId, Entity::getIntegerProperty(host, Key::OriginSceneId));
    }
}

void TNTBehaviorComponent::handleMessage(Message& message)
{
    const auto* contact = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    // Needs a hero on the way down and a contact with the feet, so brushing the detonator from the
    // side or from below does not fire it. _fired then keeps later landings from broadcasting
    // again.
    if (_fired || !contact || !heroIsComingDown(contact->other) || !isFeetContact(*contact)) {
        return;
    }
    _fired = true;
    if (eng::Sprite* sprite = entitySprite(_owner)) {
        sprite->setSpriteFrame(resourceHelper::getSpriteFrameForTheme(OnFrame));
    }
    playSoundFile(SwitchSound);
    // The broadcast carries the detonator itself, from which the platforms read the scene id and
    // the height for their delay.
    broadcastEntityMessage(Msg_Detonate, _owner);
}

} // namespace kz2
