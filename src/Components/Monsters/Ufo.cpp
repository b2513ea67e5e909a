#include "Components/Monsters/Ufo.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SpriteComponent.h"
#include "Utils/NodeFunctions.h"
#include "kz2/ShapeNames.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr const char* BounceSound = "audio-ogg/ufobounce.ogg";
constexpr const char* AbductionSound = "audio-ogg/ufoabduction.ogg";
constexpr float FullScale = 2.0f; // points per half-scale point
constexpr float StompPush = 7.0f; // half-scale points per reference frame
constexpr float SinkDecay = -0.1f; // half-scale points per reference frame squared
constexpr float CaughtAt = 20.0f; // pull frames left when the catch is reported
constexpr float HeldFrames = 20.0f; // reference frames inside the saucer before the hero is taken
constexpr eng::Vec2 PullShrink {0.0175f, 0.0137f}; // scale lost per reference frame of the pull
constexpr float HeldShrink = 0.95f; // scale kept each frame inside the saucer
constexpr int BeamDraws = 3; // a draw from [0, 3]: the beam shows unless it is 0
constexpr int CapturedZOrder = -1000; // behind every monster of the layer
// The hover: a slow figure of 40 points to each side and 20 up and down.
constexpr eng::Vec2 WobbleAmplitude {20.0f, 10.0f}; // half-scale points
constexpr eng::Vec2 WobbleRate {0.02f, 0.04f}; // radians per reference frame
constexpr eng::Vec2 WobblePeriod {315.0f, 158.0f}; // reference frames, about one turn each

void setHeroControl(EntityId hero, bool free)
{
    Entity::setBoolProperty(hero, Key::PlayerCanMove, free);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, free);
    Entity::setBoolProperty(hero, Key::CollisionsDisabled, !free);
}

void announceCapture(bool captured)
{
    MsgWithFlag message(Msg_Player_Captured, captured);
    sendMessage(message);
}

} // namespace

void UfoBehaviorComponent::awake()
{
    beamNode = findFirstNodeWithName("beam", getEntityRootNode(_owner));
}

void UfoBehaviorComponent::destruct()
{
    // A UFO that goes while it holds the hero lets the hero go, or the run could never end.
    if (isAbducting && !isShotDown && capturedNode) {
        releaseHero();
    }
    // The scene instance is pooled: its next UFO starts with the beam shown.
    if (beamNode) {
        beamNode->setVisible(true);
    }
    beamNode = nullptr;
    capturedNode = nullptr;
    capturedNodeParent = nullptr;
}

void UfoBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Stomped) {
        if (!isAbducting && !isShotDown && bounceSpeed <= 0) {
            bounceSpeed = StompPush;
            playSoundFile(BounceSound);
            setBoolProperty(Key::IsNeutralized, true);
        }
        return;
    }
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision) {
        return;
    }
    if (canCapture(*collision)) {
        capture(collision->other);
    } else {
        takeShot(collision->other);
    }
}

bool UfoBehaviorComponent::canCapture(const MsgOnCollision& collision) const
{
    const EntityId other = collision.other;
    return !isAbducting && !getBoolProperty(Key::IsNeutralized)
        && !Entity::hasFlagIntegerProperty(
            Entity::getParent(other), Key::HasPowerUp, PowerUpBit::PropellerHat)
        && Entity::getIntegerProperty(other, Key::Type) == EntityType::Player && !isShotDown
        && collision.ownShape == shapes::ufoBeamShape;
}

void UfoBehaviorComponent::capture(EntityId hero)
{
    eng::Node* ufo = entityNode(_owner);
    const auto* sprite = Entity::getComponent<SpriteComponent>(hero);
    eng::Node* figure = sprite ? sprite->getNode() : entityNode(hero);
    if (!ufo || !figure) {
        return;
    }
    setHeroControl(hero, false);
    Entity::setIntegerProperty(hero, Key::KillerType, EntityType::Ufo);
    playSoundFile(AbductionSound);
    isAbducting = true;
    capturedEntity = hero;
    capturedNode = figure;
    pullStepsLeft = PullFrames;
    const eng::Vec2 target = ufo->getPosition() + eng::Vec2 {0.0f, AbductionDepth};
    pullStep = (target - figure->getPosition()) * (1.0f / PullFrames);
    capturedScale = {figure->getScaleX(), figure->getScaleY()};
    if (eng::Node* layer = getSceneLayerNode(SceneLayerIndex::Monsters)) {
        capturedNodeParent = figure->getParent();
        figure->removeFromParentAndCleanup(false);
        addNodeToLayerWithCameraMask(figure, layer, CapturedZOrder);
    }
    announceCapture(true);
}

void UfoBehaviorComponent::takeShot(EntityId other)
{
    if (isShotDown || Entity::getIntegerProperty(other, Key::Class) != EntityClass::Projectile) {
        return;
    }
    isShotDown = true;
    if (isAbducting && capturedNode) {
        releaseHero();
    }
}

void UfoBehaviorComponent::releaseHero()
{
    eng::RefPtr<eng::Node> figure = std::move(capturedNode);
    eng::RefPtr<eng::Node> parent = std::move(capturedNodeParent);
    figure->setScale(capturedScale.x, capturedScale.y);
    if (parent) {
        figure->removeFromParentAndCleanup(false);
        parent->addChild(figure.get());
        figure->setCameraMask(parent->getCameraMask(), true);
    }
    if (Entity::isValid(capturedEntity)) {
        setHeroControl(capturedEntity, true);
        // A hero set free was not killed by the UFO; a later fall ends the run as any fall does.
        Entity::setIntegerProperty(capturedEntity, Key::KillerType, 0);
    }
    announceCapture(false);
}

void UfoBehaviorComponent::performBehavior()
{
    if (isAbducting && !isShotDown) {
        pull();
    }
    if (bounceSpeed > 0) {
        sink();
    } else {
        hover();
    }
}

void UfoBehaviorComponent::pull()
{
    const eng::Node* ufo = entityNode(_owner);
    if (!ufo || !capturedNode) {
        return;
    }
    const float s = pullStepsLeft;
    const float f = CoreTime::fpsFactor;
    pullStepsLeft = s - f;
    // Halfway up the scene learns who took the hero.
    const bool reportCatch = s <= CaughtAt && !caughtReported;
    caughtReported = caughtReported || reportCatch;
    const eng::Vec2 target = ufo->getPosition() + eng::Vec2 {0.0f, AbductionDepth};
    bool taken = false;
    if (s > 0) {
        capturedNode->setPosition(target - pullStep * s);
        capturedNode->setScale(
            capturedNode->getScaleX() - PullShrink.x * f, capturedNode->getScaleY() - PullShrink.y * f);
    } else if (s < 0 && s >= -HeldFrames) {
        capturedNode->setPosition(target);
        capturedNode->setScale(HeldShrink * capturedNode->getScaleX());
    } else if (s < -HeldFrames) {
        isAbducting = false;
        capturedNode->setVisible(false);
        taken = true;
    }
    // Nothing of the component is touched after these: a broadcast may release it.
    if (reportCatch) {
        MsgWithEntity caught(Msg_Player_Caught, _owner);
        sendMessage(caught);
    }
    if (taken) {
        sendDelayedMessage(Message(Msg_Player_Lost));
    }
}

void UfoBehaviorComponent::sink()
{
    const float f = CoreTime::fpsFactor;
    if (eng::Node* ufo = entityNode(_owner)) {
        const eng::Vec2 position = ufo->getPosition();
        ufo->setPosition(
            position.x, position.y - FullScale * uniformlyAcceleratedStep(bounceSpeed, SinkDecay, f));
    }
    bounceSpeed += SinkDecay * f;
    if (bounceSpeed <= 0) {
        setBoolProperty(Key::IsNeutralized, false);
    }
}

void UfoBehaviorComponent::hover()
{
    // Until the first stomp the beam flickers; after it the beam keeps how it looked then.
    if (bounceSpeed == 0 && beamNode) {
        beamNode->setVisible(eng::randomInt(0, BeamDraws) != 0);
    }
    eng::Node* ufo = entityNode(_owner);
    if (!ufo) {
        return;
    }
    const eng::Vec2 offset {WobbleAmplitude.x * std::sin(WobbleRate.x * wobblePhase.x),
        WobbleAmplitude.y * std::sin(WobbleRate.y * wobblePhase.y)};
    ufo->setPosition(ufo->getPosition() + (offset - wobbleOffset) * FullScale);
    wobbleOffset = offset;
    const float f = CoreTime::fpsFactor;
    wobblePhase += eng::Vec2 {f, f};
    if (wobblePhase.x >= WobblePeriod.x) {
        wobblePhase.x = 0;
    }
    if (wobblePhase.y >= WobblePeriod.y) {
        wobblePhase.y = 0;
    }
}

} // namespace kz2
