/*
 * Runs the spring shoes from pick-up through a limited number of bounces to their removal. The
 * jump component moves the hero by its JumpOffset property each frame and turns contacts into
 * landings, stomps or a crash through the pure function decideShoesContact. A landing sends
 * Msg_Jumped_On to the hero, which the jump component counts as a bounce and the animation
 * component answers by playing the squeeze of the springs. Frame events in that animation send
 * Msg_Spring_Shoes_Jump back, and the jump component takes its speed from it. Putting on and
 * taking off are posted as delayed messages, so the hero's components do not change while a
 * message is being handled.
 */
#include "Components/Boosters/SpringShoes.h"

#include "Actions/Animate.h"
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/HeroShapes.h"
#include "Components/Player/PlayerMessages.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Utils/NodeFunctions.h"
#include "kz2/ShapeNames.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kz2 {
namespace {

constexpr const char* ShoesSound = "audio-ogg/springshoes.ogg";
constexpr const char* SpringSound = "audio-ogg/spring.ogg";
constexpr const char* CrashSound = "audio-ogg/monster-crash.ogg";
constexpr const char* SideScene = "springshoesleft";
constexpr const char* ShootingScene = "springshoesup";
constexpr const char* GuideName = "SpringShoesGuide";
constexpr const char* ReferenceName = "SpringShoesReference";
constexpr eng::Vec2 SidePlace {-6.0f, -45.0f}; // points in the side view's attachments
constexpr eng::Vec2 ShootingPlace {-4.0f, -45.0f}; // points in the shooting view's attachments
constexpr eng::Vec2 StarsPlace {0.0f, 20.0f}; // points above the hero's centre
constexpr float StompJump = 26.0f; // points per reference frame off a head
constexpr float CrateJump = 10.0f; // points per reference frame off a locked crate
// The frame's own bend of the jump, as the shoes' integration has always had it.
constexpr float FrameBend = 0.24f; // points per reference frame squared
constexpr float LandingReach = 88.0f; // points a platform lies below where the hero was

// The launch events of the side shoes and the share of a spring jump each gives.
struct Launch {
    std::string_view name;
    float share;
};
constexpr std::array Launches {
    Launch {"launch01", 1.0f / 6.0f}, Launch {"launch02", 1.0f / 3.0f}, Launch {"launch03", 1.0f}};

// Sent to the hero, this counts a bounce and starts the squeeze of the shoes; sent to a platform,
// it only tells the platform.
void sendJumpedOn(EntityId to)
{
    Message jumpedOn(Msg_Jumped_On);
    sendMessage(to, jumpedOn);
}

void sendStomped(EntityId to)
{
    Message stomped(Msg_Stomped);
    sendMessage(to, stomped);
}

bool isPreciseContact(std::int32_t toiState)
{
    return toiState == ToiState_Overlapped || toiState == ToiState_Touching;
}

// The shoes' editor scene with a timeline of its own that rests on its last frame.
eng::RefPtr<eng::Timeline> restingTimeline(eng::Node* node, const char* sceneName)
{
    eng::RefPtr<eng::Timeline> timeline = SceneFileCache::getInstance().createTimeline(sceneName);
    if (!node || !timeline) {
        return nullptr;
    }
    timeline->gotoFrameAndPause(timeline->getDuration());
    node->runAction(timeline.get());
    return timeline;
}

void hangUnder(EntityId hero, const char* parentName, eng::Node* shoes, eng::Vec2 at)
{
    eng::Node* parent = findFirstNodeWithName(parentName, hero);
    if (!shoes || !parent) {
        return;
    }
    // A pooled instance may come back from a pair that fell away turned and mirrored.
    shoes->setPosition(at);
    shoes->setRotation(0.0f);
    shoes->setScale(1.0f);
    addNodeToLayerWithCameraMask(shoes, parent, 0);
}

} // namespace

// Only the feet of a falling hero take the shoes. Other power-ups do not stand in the way, just a
// pair already worn.
void SpringShoesBonusComponent::handleMessage(Message& message)
{
    const auto* touch = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!touch || taken) {
        return;
    }
    const EntityId hero = touch->other;
    if (Entity::getIntegerProperty(hero, Key::Type) != EntityType::Player
        || touch->otherShape != heroShapes::PlayerFeet || !Entity::getBoolProperty(hero, Key::PlayerIsFalling)
        || Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::SpringShoes)) {
        return;
    }
    // The removal happens later, so this flag keeps further contacts from putting on a second
    // pair.
    taken = true;
    sendDelayedMessage(MsgWithFunction([hero, pickUp = _owner, wear = _wear] {
        if (wear && Entity::isValid(hero)) {
            wear(hero);
        }
        // The pick-up leaves even if the hero has become invalid in the meantime.
        MsgWithEntity remove(Msg_Remove_Entity_From_Scene, pickUp);
        sendMessage(remove);
    }));
}

// Landing and effect are decided separately, so one contact may yield both. A landing needs a
// precise contact, while a stomp or a crate hit does not. Body contact with a monster that is not
// harmless crashes the hero whether it rises or falls.
ShoesDecision decideShoesContact(const ContactFacts& facts)
{
    ShoesDecision decision;
    if (facts.falling && facts.ownShape == shapes::springShoesBodyShape) {
        if (isPreciseContact(facts.toiState)) {
            // Special types are tested before the general platform class, so that they do not end
            // up as a plain bounce.
            if (facts.otherType == EntityType::BrokenPlatform) {
                decision.landing = ShoesLanding::BreakPlatform;
            } else if (facts.otherType == EntityType::Trampoline) {
                decision.landing = ShoesLanding::Trampoline;
            } else if (facts.otherType == EntityType::Spring) {
                // A spring that is not ready gives no landing at all; it does not fall through to
                // the platform case.
                decision.landing = facts.springReady ? ShoesLanding::Spring : ShoesLanding::None;
            } else if (facts.otherClass == EntityClass::Platform) {
                decision.landing = ShoesLanding::Platform;
            }
        }
        const bool stompable = facts.otherClass == EntityClass::PlatformCritter
            || facts.otherClass == EntityClass::Monster || facts.otherClass == EntityClass::Ufo;
        if (stompable && facts.headShapeHit) {
            decision.effect = ShoesEffect::Stomp;
        } else if (facts.lockedCrateHit) {
            decision.effect = ShoesEffect::StompCrate;
        }
    } else if (facts.ownShape == heroShapes::PlayerBody && facts.otherClass == EntityClass::Monster
        && !facts.harmless) {
        decision.effect = ShoesEffect::Crash;
    }
    return decision;
}

// Counting starts from zero here, and since no Msg_Jumped_On is sent, this first leap does not use
// up a bounce.
void SpringShoesJumpBehaviorComponent::awake()
{
    setBoolProperty(Key::PlayerCanJump, true);
    setBoolProperty(Key::PlayerCanMove, true);
    // The shoes go on with a spring's leap.
    setJumpOffset(Globals::SpringJumpOffset);
    playSoundFile(ShoesSound);
    bounces = 0;
    removalRequested = false;
}

// Keeps PlayerIsFalling in step with the speed, which decideShoesContact relies on to tell a
// landing from passing upward. FastestFall is the lower limit, and a speed of exactly 0 does not
// count as falling.
void SpringShoesJumpBehaviorComponent::setJumpOffset(float v)
{
    const float speed = std::max(v, FastestFall);
    Entity::setFloatProperty(_owner, Key::JumpOffset, speed);
    setBoolProperty(Key::PlayerIsFalling, speed < 0.0f);
}

void SpringShoesJumpBehaviorComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Spring_Shoes_Jump:
        if (const auto* jump = message.as<MsgWithFloat>()) {
            setJumpOffset(jump->value);
        }
        break;
    case Msg_Jumped_On:
        ++bounces;
        break;
    case Msg_Collision:
        if (const auto* collision = message.as<MsgOnCollision>()) {
            evaluatePlayerCollisions(*collision);
        }
        break;
    default:
        break;
    }
}

// Moves the hero with the old speed first and applies gravity afterwards. Nothing moves, and no
// removal is asked for, while the hero may not move or jump.
void SpringShoesJumpBehaviorComponent::tickJump()
{
    if (!getBoolProperty(Key::PlayerCanMove) || !getBoolProperty(Key::PlayerCanJump)) {
        return;
    }
    const float f = CoreTime::fpsFactor;
    float v = Entity::getFloatProperty(_owner, Key::JumpOffset);
    if (eng::Node* node = entityNode(_owner)) {
        // The second term makes a long frame match several short ones. At f = 1 it is 0; at f = 2
        // it is 0.24, so the move is 2v - 0.24, the same as v followed by v - 0.24.
        node->setPositionY(node->getPositionY() + v * f - 0.5f * f * (f - 1.0f) * FrameBend);
    }
    v = std::max(v - Globals::GravityOffset * f, FastestFall);
    setJumpOffset(v);
    // Asked once: the shoes come off at the start of the next update, before this runs again.
    if (v <= 0.0f && bounces >= Bounces && !removalRequested) {
        removalRequested = true;
        sendDelayedMessage(MsgWithFunction([hero = _owner, remove = _remove] {
            if (remove && Entity::isValid(hero)) {
                remove(hero);
            }
        }));
    }
}

// The landing goes first, so when a contact yields both, the speed set by the effect is the one
// that stays.
void SpringShoesJumpBehaviorComponent::evaluatePlayerCollisions(const MsgOnCollision& collision)
{
    const ShoesDecision decision = decideShoesContact(readContactFacts(_owner, collision));
    land(collision, decision.landing);
    switch (decision.effect) {
    case ShoesEffect::Stomp:
        sendStomped(collision.other);
        sendStomped(_owner);
        // Written directly, so the falling flag has to be cleared by hand on the next line.
        Entity::setFloatProperty(_owner, Key::JumpOffset, StompJump);
        setBoolProperty(Key::PlayerIsFalling, false);
        break;
    case ShoesEffect::StompCrate:
        sendStomped(collision.other);
        sendStomped(_owner);
        setJumpOffset(CrateJump);
        break;
    case ShoesEffect::Crash:
        crash();
        break;
    case ShoesEffect::None:
        break;
    }
}

void SpringShoesJumpBehaviorComponent::land(const MsgOnCollision& collision, ShoesLanding landing)
{
    const EntityId other = collision.other;
    switch (landing) {
    case ShoesLanding::BreakPlatform:
        breakPlatform(other);
        break;
    // No speed is set here: the hero is told of the contact and its facing direction by message.
    // The rotation is straightened before that.
    case ShoesLanding::Trampoline: {
        if (auto* trampoline = Entity::getComponent<TrampolineBehaviorComponent>(other)) {
            trampoline->playJumpOn();
        }
        if (eng::Node* node = entityNode(_owner)) {
            node->setRotation(0.0f);
        }
        MsgTrampolineContact contact(Entity::getIntegerProperty(_owner, Key::FacingDirection), other);
        sendMessage(_owner, contact);
        sendJumpedOn(_owner);
        break;
    }
    case ShoesLanding::Spring:
        playSoundFile(SpringSound);
        setJumpOffset(Globals::SpringJumpOffset);
        if (auto* spring = Entity::getComponent<SpringBehaviorComponent>(other)) {
            spring->setSpringUp();
        }
        sendJumpedOn(_owner);
        break;
    case ShoesLanding::Platform:
        bounceOnPlatform(collision);
        break;
    case ShoesLanding::None:
        break;
    }
}

// The hero gets neither a new speed nor Msg_Jumped_On, so it falls on through and no bounce is
// used up. DidContact makes the platform hear of it once, however many contacts follow.
void SpringShoesJumpBehaviorComponent::breakPlatform(EntityId platform)
{
    if (Entity::getBoolProperty(platform, Key::DidContact)) {
        return;
    }
    Entity::setBoolProperty(platform, Key::DidContact, true);
    // The platform counts its own break toward the achievement, banner included.
    sendJumpedOn(platform);
}

// Puts the hero back to the moment of touch, then bounces it. This has to precede the
// Msg_Jumped_On to the hero, because the animation component takes the hero's position at that
// message as its landing place.
void SpringShoesJumpBehaviorComponent::bounceOnPlatform(const MsgOnCollision& collision)
{
    const CompactTransform* previous = Entity::getPreviousTransform(_owner);
    eng::Node* node = entityNode(_owner);
    const eng::Node* platform = entityNode(collision.other);
    // The rewind is only for a hero that came from well above: over a platform at 200 it must have
    // been at 288 or higher. An overlapping contact skips it and still bounces.
    if (collision.event.toiState == ToiState_Touching && previous && node && platform
        && previous->getPosition().y - platform->getPositionY() >= LandingReach) {
        const eng::Vec2 from = previous->getPosition();
        // With the hero at 300 before, at 260 now and a toiTime of 0.25, it is put at 290.
        node->setPosition(from + (node->getPosition() - from) * collision.event.toiTime);
    }
    playSoundFile(ShoesSound);
    // An ordinary jump speed for now; the launch events of the shoes overwrite it as the springs
    // open.
    setJumpOffset(Globals::JumpOffset);
    sendJumpedOn(collision.other);
    sendJumpedOn(_owner);
}

// Ends the hero's upward motion and its contacts. PlayerCanMove and PlayerCanJump are left alone,
// so tickJump goes on and gravity draws the hero down from a speed of 0. The state is changed
// before the stars are tried, so a missing sprite or animation costs only the stars.
void SpringShoesJumpBehaviorComponent::crash()
{
    setBoolProperty(Key::CollisionsDisabled, true);
    setBoolProperty(Key::PlayerCanShoot, false);
    playSoundFile(CrashSound);
    Entity::setFloatProperty(_owner, Key::JumpOffset, 0.0f);
    setBoolProperty(Key::PlayerIsFalling, false);
    auto* sprite = Entity::getComponent<SpriteComponent>(_owner);
    eng::Animation* animation = knockOutStarsAnimation();
    if (!sprite || !sprite->getNode() || !animation) {
        return;
    }
    eng::Sprite* stars = eng::Sprite::create();
    stars->setAnchorPoint({0.5f, 0.5f});
    stars->setPosition(StarsPlace);
    addNodeToLayerWithCameraMask(stars, sprite->getNode(), 0);
    stars->runAction(eng::Animate::create(animation));
}

void SpringShoesAnimationComponent::awake()
{
    SceneFileCache& scenes = SceneFileCache::getInstance();
    sideShoes = scenes.createNode(SideScene);
    shootingShoes = scenes.createNode(ShootingScene);
    sideTimeline = restingTimeline(sideShoes.get(), SideScene);
    shootingTimeline = restingTimeline(shootingShoes.get(), ShootingScene);
    // Only the side timeline reports events. Both timelines play on a landing, so listening to
    // both could launch the hero twice.
    if (sideTimeline) {
        sideTimeline->setFrameEventCallFunc(
            [id = getComponentId()](const eng::FrameEvent& event, eng::Node*) {
                if (auto* live = ComponentAllocator<SpringShoesAnimationComponent>::get(id)) {
                    live->onFrameEvent(event);
                }
            });
    }
    if (sideShoes) {
        guideNode = findFirstNodeWithName(GuideName, sideShoes.get());
        referenceNode = findFirstNodeWithName(ReferenceName, sideShoes.get());
    }
    hangUnder(_owner, heroNodes::LeftAttachments, sideShoes.get(), SidePlace);
    hangUnder(_owner, heroNodes::PucaAttachments, shootingShoes.get(), ShootingPlace);
    // Picks the visible view at once; otherwise both pairs would show until the next call.
    assignSpritesBasedOnJumpBehavior();
}

// Stops the timelines while their nodes are still held and clears the callback before the
// references are dropped.
void SpringShoesAnimationComponent::destruct()
{
    for (auto [node, timeline] :
        {std::pair {&sideShoes, &sideTimeline}, {&shootingShoes, &shootingTimeline}}) {
        if (*node && *timeline) {
            (*node)->stopAction(timeline->get());
        }
        if (*timeline) {
            (*timeline)->clearFrameEventCallFunc();
        }
        // The pair that falls away has already left the hero; the other one leaves it here.
        if (*node && (*node)->getParent()) {
            (*node)->removeFromParent();
        }
        *timeline = nullptr;
        *node = nullptr;
    }
    guideNode = nullptr;
    referenceNode = nullptr;
}

// A landing during a squeeze does not restart it, though the jump component still counts the
// bounce.
void SpringShoesAnimationComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On || compressing) {
        return;
    }
    compressing = true;
    if (const eng::Node* hero = entityNode(_owner)) {
        landingPosition = hero->getPosition();
    }
    // Both views are rewound together, so switching between them in the middle of a squeeze shows
    // the same phase.
    for (eng::Timeline* timeline : {sideTimeline.get(), shootingTimeline.get()}) {
        if (timeline) {
            timeline->gotoFrameAndPlay(0, false);
        }
    }
}

// Shows the pair that fits the hero's pose and, during a squeeze, lets the springs carry the hero.
// It sets the height outright, so it overrides what tickJump did to it before, while x stays free.
void SpringShoesAnimationComponent::assignSpritesBasedOnJumpBehavior()
{
    const bool aiming = getBoolProperty(Key::IsShooting) || getBoolProperty(Key::IsAiming);
    if (sideShoes) {
        sideShoes->setVisible(!aiming);
    }
    if (shootingShoes) {
        shootingShoes->setVisible(aiming);
    }
    if (compressing && guideNode && referenceNode) {
        // The gap between the two nodes is how far the springs have given way: landed at 400, with
        // the reference at 0 and the guide at 12, d is -12 and the hero sits at 388.
        const float d = referenceNode->getPositionY() - guideNode->getPositionY();
        if (eng::Node* hero = entityNode(_owner)) {
            hero->setPositionY(landingPosition.y + d);
        }
        // The hold ends when the two nodes line up exactly, or earlier at the first launch event.
        compressing = d != 0.0f;
    } else if (compressing) {
        // Shoes without their guides hold nobody.
        compressing = false;
    }
    Entity::setIntegerProperty(_owner, Key::PlayerAction, 0);
}

// Names not in the table are ignored. The first launch event already frees the hero from the
// springs, and the later ones only raise its speed.
void SpringShoesAnimationComponent::onFrameEvent(const eng::FrameEvent& event)
{
    for (const Launch& launch : Launches) {
        if (event.name == launch.name) {
            MsgWithFloat jump(Msg_Spring_Shoes_Jump, Globals::SpringJumpOffset * launch.share);
            sendMessage(_owner, jump);
            compressing = false;
            return;
        }
    }
}

// Gives -1 only for a MovingDirection of 1 while the hero neither shoots nor aims; every other
// case gives 1.
int SpringShoesAnimationComponent::getFacingDirection() const
{
    const bool aiming = getBoolProperty(Key::IsShooting) || getBoolProperty(Key::IsAiming);
    return Entity::getIntegerProperty(_owner, Key::MovingDirection) == 1 && !aiming ? -1 : 1;
}

// Falls back to the shooting pair when the side pair is hidden or missing, so the result may be
// null.
eng::Node* SpringShoesAnimationComponent::getVisibleShoesNode() const
{
    return sideShoes && sideShoes->isVisible() ? sideShoes.get() : shootingShoes.get();
}

} // namespace kz2
