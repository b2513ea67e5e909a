/*
 * Runs the ride in the mech suit from pick-up to removal. MechBonusComponent seats the hero and
 * has the suit put on. MechStateComponent then decides what a falling contact hits and, for a
 * platform, sends Msg_Jumped_On, which MechAnimationComponent answers by tying the hero to the
 * platform and playing the contact and jump clips. A launch event in the side timeline frees the
 * hero, and launches are counted until the suit comes off. PlayerCanMove links the two: it is
 * false from landing to launch, and contacts are ignored meanwhile.
 */
#include "Components/Boosters/MechSuit.h"

#include "Actions/CompositeActions.h"
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/MechRecipes.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Storage/EncryptedValueMap.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr const char* SideMechNode = "mech-left";
constexpr const char* ShootingMechNode = "mech-puca";
constexpr const char* NoseMechNode = "nose-mech";
constexpr const char* NoseFrame = "njuska.png";
constexpr const char* JumpClip = "jump";
constexpr const char* ContactClip = "contact";
constexpr const char* LandSound = "audio-ogg/mech-lands.ogg";
constexpr const char* LaunchSound = "audio-ogg/mech-jump.ogg";
constexpr const char* SpringSound = "audio-ogg/spring.ogg";

// Decides both which shape may land and which node is shown, so that what collides and what is
// drawn agree.
bool inShootingPose(EntityId hero)
{
    return Entity::getBoolProperty(hero, Key::IsShooting) || Entity::getBoolProperty(hero, Key::IsAiming);
}

eng::RefPtr<eng::Timeline> runTimelineOn(eng::Node* node, const char* sceneName)
{
    eng::RefPtr<eng::Timeline> timeline = SceneFileCache::getInstance().createTimeline(sceneName);
    if (node && timeline) {
        node->runAction(timeline.get());
    }
    return timeline;
}

} // namespace

void MechBonusComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (taken || !collision) {
        return;
    }
    const EntityId hero = collision->other;
    if (Entity::getIntegerProperty(hero, Key::Type) != EntityType::Player || collision->event.touching == 0
        || Entity::getIntegerProperty(hero, Key::HasPowerUp) != 0) {
        return;
    }
    // Stops the hero's rise or fall before it is moved to the seat, which is measured from the
    // sprite's anchor in world space.
    Entity::setFloatProperty(hero, Key::JumpOffset, 0.0f);
    const auto* sprite = Entity::getComponent<SpriteComponent>(_owner);
    eng::Node* heroNode = entityNode(hero);
    if (sprite && sprite->getNode() && heroNode) {
        const eng::Node* node = sprite->getNode();
        heroNode->setPosition(node->convertToWorldSpaceAR({}) + eng::Vec2 {SeatX, SeatY});
    }
    taken = true;
    // The removal may move this component: nothing of it is used after the broadcast.
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _owner);
    sendMessage(remove);
    // The lambda holds the hero's id and not `this`, as the pick-up may be gone when it runs; the
    // hero is checked again for the same reason.
    sendDelayedMessage(MsgWithFunction([hero] {
        if (Entity::isValid(hero)) {
            createMechPlayer(hero);
        }
    }));
}

void MechStateComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision) {
        return;
    }
    const EntityId hero = _owner;
    // The suit has a shape for each pose, and only the one in use may land; contacts of the other
    // are dropped.
    const std::uint64_t poseShape = inShootingPose(hero) ? shapes::mechShootingShape : shapes::mechSideShape;
    // PlayerCanMove is false between a landing and the launch, so repeated contacts in that time
    // don't start another landing.
    if (!getBoolProperty(Key::PlayerIsFalling) || !getBoolProperty(Key::PlayerCanMove)
        || collision->event.toiState != ToiState_Touching || collision->ownShape != poseShape) {
        return;
    }
    const EntityId other = collision->other;
    // Only the default case tells the hero of a landing. Broken platforms, trampolines and springs
    // react to the suit, but the hero gets no Msg_Jumped_On for them here.
    switch (Entity::getIntegerProperty(other, Key::Type)) {
    case EntityType::BrokenPlatform:
        smashBrokenPlatform(other);
        break;
    case EntityType::Trampoline:
        if (auto* trampoline = Entity::getComponent<TrampolineBehaviorComponent>(other)) {
            trampoline->playJumpOn();
        }
        break;
    case EntityType::Spring:
        if (auto* spring = Entity::getComponent<SpringBehaviorComponent>(other);
            spring && spring->isReady()) {
            playSoundFile(SpringSound);
            spring->setBrokenSpring();
        }
        break;
    default:
        if (collision->otherShape == shapes::platformTopShape) {
            landOnPlatform(*collision);
        }
        break;
    }
}

void MechStateComponent::smashBrokenPlatform(EntityId platform)
{
    // The platform counts its own break, banner included; the suit only adds the gold of each tenth.
    UserSettings& settings = UserSettings::getInstance();
    const int before = settings.getIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey, 0);
    MsgWithEntity jumpedOn(Msg_Jumped_On, platform);
    sendMessage(platform, jumpedOn);
    const int after = settings.getIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey, 0);
    // Comparing with the earlier count keeps a message that adds no break from paying again: going
    // from 9 to 10 pays, staying at 10 does not.
    if (after > before && after % GoldEvery == 0) {
        MsgWithInt gold(Msg_Add_Gold, GoldPerTen);
        sendMessage(gold);
    }
}

void MechStateComponent::landOnPlatform(const MsgOnCollision& collision)
{
    const EntityId hero = _owner;
    const EntityId platform = collision.other;
    eng::Node* heroNode = entityNode(hero);
    const eng::Node* platformNode = entityNode(platform);
    const CompactTransform* previous = Entity::getPreviousTransform(hero);
    // A fast fall can carry the hero past the contact within one frame, so it is put back along
    // its path. Falling from y 500 to 460 with a toiTime of 0.25, it is placed at 500 - 40 * 0.25
    // = 490. This needs a previous position at least SnapDepth above the platform's.
    if (heroNode && platformNode && previous
        && platformNode->getPositionY() <= previous->getPosition().y - SnapDepth) {
        const eng::Vec2 from = previous->getPosition();
        heroNode->setPosition(from + (heroNode->getPosition() - from) * collision.event.toiTime);
    }
    playSoundFile(LandSound);
    MsgWithEntity toPlatform(Msg_Jumped_On, platform);
    sendMessage(platform, toPlatform);
    // Goes out after the position is corrected, since the animation component measures its mirror
    // offset from where the hero stands now.
    MsgWithEntity toHero(Msg_Jumped_On, platform);
    sendMessage(hero, toHero);
}

void MechAnimationComponent::awake()
{
    const EntityId hero = _owner;
    // Kept as an id and resolved at each use, not as a pointer, because components can move in
    // memory.
    if (const auto* mirror = Entity::getComponent<MirrorPositionBehaviorComponent>(hero)) {
        mirrorComponent = mirror->getComponentId();
    }
    sideMechNode = findFirstNodeWithName(SideMechNode, hero);
    sideTimeline = runTimelineOn(sideMechNode.get(), SideScene);
    shootingMechNode = findFirstNodeWithName(ShootingMechNode, hero);
    shootingTimeline = SceneFileCache::getInstance().createTimeline(ShootingScene);
    noseNode = findFirstNodeWithName(NoseMechNode, hero);
    if (auto* nose = dynamic_cast<eng::Sprite*>(noseNode)) {
        if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(NoseFrame)) {
            nose->setSpriteFrame(frame);
        }
    }
    if (shootingMechNode && shootingTimeline) {
        shootingMechNode->runAction(shootingTimeline.get());
    }
    if (sideTimeline) {
        // Only the side timeline reports events. Both timelines are given the same clips, so
        // listening to both could count one launch twice.
        sideTimeline->setFrameEventCallFunc(
            [event = componentCallback(*this, &MechAnimationComponent::onFrameEvent)](
                const eng::FrameEvent& frameEvent, eng::Node*) { event(frameEvent.name); });
    }
    if (sideMechNode && sideTimeline) {
        sideMechNode->runAction(TimelineAction::create(sideTimeline.get(), JumpClip));
    }
    if (shootingMechNode && shootingTimeline) {
        shootingMechNode->runAction(TimelineAction::create(shootingTimeline.get(), JumpClip));
    }
    // The hero is held until the first launch event, just as after a landing.
    setBoolProperty(Key::PlayerCanMove, false);
    assignAnimationBasedOnJumpBehavior();
}

void MechAnimationComponent::destruct()
{
    // The timeline may outlive this component through the node that runs it, so its callback is
    // cleared before the reference is dropped.
    if (sideTimeline) {
        sideTimeline->clearFrameEventCallFunc();
    }
    sideTimeline = nullptr;
    shootingTimeline = nullptr;
    sideMechNode = nullptr;
    shootingMechNode = nullptr;
    noseNode = nullptr;
}

void MechAnimationComponent::handleMessage(Message& message)
{
    const auto* landing = message.id == Msg_Jumped_On ? message.as<MsgWithEntity>() : nullptr;
    if (!landing) {
        return;
    }
    const EntityId platform = landing->entity;
    auto* mirror = static_cast<MirrorPositionBehaviorComponent*>(mirrorComponent.resolve());
    const eng::Node* heroNode = entityNode(_owner);
    const eng::Node* platformNode = entityNode(platform);
    // Ties the hero to the platform while the clips play, so that it follows a moving one. The
    // offset is in the platform's own space, with StickDepth taken off its height.
    if (mirror && heroNode && platformNode) {
        mirror->setEntityToMirror(platform);
        const eng::Vec2 world = heroNode->getParent()
            ? heroNode->getParent()->convertToWorldSpace(heroNode->getPosition())
            : heroNode->getPosition();
        mirror->mirrorOffset = platformNode->convertToNodeSpace(world) - eng::Vec2 {0.0f, StickDepth};
    }
    setBoolProperty(Key::PlayerCanMove, false);
    playOnLegs(ContactClip, JumpClip);
}

// Both poses get the same clips, shown or hidden, so a change of pose in mid-clip stays in step.
void MechAnimationComponent::playOnLegs(const char* first, const char* second)
{
    if (sideMechNode && sideTimeline) {
        sideMechNode->runAction(eng::Sequence::create({TimelineAction::create(sideTimeline.get(), first),
            TimelineAction::create(sideTimeline.get(), second)}));
    }
    if (shootingMechNode && shootingTimeline) {
        shootingMechNode->runAction(
            eng::Sequence::create({TimelineAction::create(shootingTimeline.get(), first),
                TimelineAction::create(shootingTimeline.get(), second)}));
    }
}

// Lets the hero move, sets its upward speed and releases the platform. With LaunchesPerRide at 3,
// for example, two launches play the sound, and the third resets the count and ends the ride,
// still leaving the hero its launch speed. The take-off that awake() starts counts as the first.
void MechAnimationComponent::onFrameEvent(const std::string& name)
{
    if (name != LaunchEvent) {
        return;
    }
    setBoolProperty(Key::PlayerCanMove, true);
    Entity::setFloatProperty(_owner, Key::JumpOffset, LaunchOffset);
    if (auto* mirror = static_cast<MirrorPositionBehaviorComponent*>(mirrorComponent.resolve())) {
        mirror->setEntityToMirror(EntityId::invalid());
    }
    launches += 1;
    if (launches < LaunchesPerRide) {
        playSoundFile(LaunchSound);
        return;
    }
    launches = 0;
    // This runs inside the side timeline's step: the removal waits for the next update.
    scheduleMechRemoval(_owner);
}

void MechAnimationComponent::assignAnimationBasedOnJumpBehavior()
{
    const EntityId hero = _owner;
    const bool shootingPose = inShootingPose(hero);
    // Only the side pose is mirrored for the moving direction; while shooting or aiming the scale
    // stays at 1.
    const float facing
        = Entity::getIntegerProperty(hero, Key::MovingDirection) == 1 && !shootingPose ? -1.0f : 1.0f;
    if (sideMechNode) {
        sideMechNode->setScaleX(facing);
        sideMechNode->setVisible(!shootingPose);
    }
    if (shootingMechNode) {
        shootingMechNode->setVisible(shootingPose);
    }
    if (noseNode) {
        noseNode->setRotation(Entity::getFloatProperty(hero, Key::ShootingAngle));
    }
}

void scheduleMechRemoval(EntityId hero)
{
    sendDelayedMessage(MsgWithFunction([hero] {
        // Tested when the lambda runs, not when it is scheduled, as the hero may have gone or lost
        // the suit in between. The suit is taken off first, and only then is the entity that
        // removeMechPlayer() returns added to the scene.
        if (!Entity::isValid(hero)
            || !Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::MechSuit)) {
            return;
        }
        const EntityId suit = removeMechPlayer(hero);
        MsgWithEntity add(Msg_Add_Entity_To_Scene, suit);
        sendMessage(add);
    }));
}

} // namespace kz2
