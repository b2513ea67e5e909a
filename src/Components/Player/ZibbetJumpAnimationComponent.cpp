/*
 * Draws the hero: picks the side or front view, the bounce sprites, stretch, anchor and falling
 * series from the hero's properties, and swaps frames when the suit changes. The per-frame step
 * first writes PlayerAction and FacingDirection, then applySpritesBasedOnProperties reads them
 * back, so a message can ask for a redraw without choosing them anew. Suit changes, attachments,
 * anchors and booster pick-ups arrive through handleMessage. _root doubles as the ready flag: it
 * stays set only if awake found every named node, and the drawing methods return early without it.
 * The falling series helpers also serve SportsNumberComponent.
 */
#include "Components/Player/ZibbetJumpAnimationComponent.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Report.h"
#include "Components/Player/PlayerMessages.h"
#include "Components/Player/PlayerTrailComponent.h"
#include "Components/Player/SportsNumberComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Input/Event.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>
#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr float BounceSpritesSpeed = 5.9f; // points per frame above which the bounce sprites show
constexpr float FastFallSpeed = -5.9f; // points per frame below which the body stretches
constexpr eng::Vec2 FallStretch {0.975f, 1.075f};
constexpr float StretchEasing = 0.1f; // share of the gap closed per reference frame
constexpr float AnchorEasing = 0.2f;
constexpr eng::Size HeroFrameSize {124.0f, 120.0f}; // points
constexpr float TrailFadeShare = 2.5f; // the fade spans threshold / this below the threshold
constexpr float PickUpFadeSeconds = 0.5f;
constexpr float PickUpFadeStartSpans
    = 1.5f; // fade spans above 0 at which a picked-up booster's trail is gone
constexpr float SpringTrailThreshold = 25.0f; // points per frame
constexpr float TrampolineTrailThreshold = 15.0f;
constexpr int SpringEmitterOffset = -40; // points
constexpr int TrampolineEmitterOffset = -20;
constexpr float FallTilt = -20.0f; // degrees the side view turns while it falls
constexpr float FallTiltSeconds = 1.489f;
constexpr float TransitionFrameSeconds = 0.1f;
constexpr int TransitionFrames = 6;
constexpr int ListenerPriority = -1;

// holdCopies counts the extra showings of holdFrame after its first; loopRepeats counts the extra
// passes from loopStart to the last frame after the first run.
struct FallingTiming {
    int holdFrame;
    int holdCopies;
    int loopStart;
    int loopRepeats;
    float frameSeconds;
};
constexpr FallingTiming SuitFalling {23, 6, 41, 15, 1.0f / 60.0f};
constexpr FallingTiming SpellFalling {9, 3, 13, 15, 1.0f / 30.0f};

// Marks the last suit-change frame in its user info; awake writes it and the shared listener looks
// for it.
const char* const FinalFrameKey = "finalFrame";

eng::Node* findNode(eng::Node* root, const char* name)
{
    return root ? findFirstNodeWithName(name, root) : nullptr;
}

// The side view frame stands for the whole set: a suit without its own left.png is drawn from the
// unprefixed frames.
bool hasOwnFrames(const std::string& suit)
{
    return !suit.empty() && resourceHelper::containsSpriteFrameForTheme((suit + "/left.png").c_str(), true);
}

std::string framePrefix(const std::string& suit)
{
    return hasOwnFrames(suit) ? suit + "/" : std::string();
}

// A missing frame, or a node that is not a sprite, leaves the node with the picture it has.
void setFrame(eng::Node* node, const std::string& name)
{
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(name.c_str());
    if (sprite && frame) {
        sprite->setSpriteFrame(frame);
    }
}

// The six suit-change frames, filled once for the process.
std::vector<eng::RefPtr<eng::SpriteFrame>>& transitionFrames()
{
    static std::vector<eng::RefPtr<eng::SpriteFrame>> frames;
    return frames;
}

// The suit change shows the body again at its last frame, whichever hero it played on.
void listenForFinalTransitionFrame()
{
    static bool listening = false;
    if (listening) {
        return;
    }
    // Set before registering and never cleared: a second listener would send the show message
    // twice for each change.
    listening = true;
    auto* listener = eng::EventListenerCustom::create(
        std::string(eng::AnimationFrameDisplayedEvent), [](eng::EventCustom* event) {
            // The event comes for any animation with user info, so the key is checked before the
            // target is used.
            const auto* shown = static_cast<const eng::AnimationFrameDisplayed*>(event->getUserData());
            if (!shown || !shown->userInfo || !shown->userInfo->count(FinalFrameKey) || !shown->target) {
                return;
            }
            // The hero is found through the user object that awake puts on its transition sprite.
            // The listener captures nothing, so it does not depend on the component that
            // registered it.
            if (auto* ref = dynamic_cast<EntityRef*>(shown->target->getUserObject())) {
                Message show(Msg_Show_Player_Sprite);
                sendMessage(ref->getEntityId(), show);
            }
        });
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener, ListenerPriority);
}

} // namespace

// A speed of exactly 5.9 already counts as bouncing.
int playerActionForSpeed(float jumpOffset)
{
    return jumpOffset >= BounceSpritesSpeed ? 1 : 0;
}

eng::Vec2 stretchTargetForSpeed(float jumpOffset)
{
    return jumpOffset < FastFallSpeed ? FallStretch : eng::Vec2 {1.0f, 1.0f};
}

// -1 tells the caller that the trail is over, as distinct from 0, which is only transparent. For
// threshold 25 the span is 10: up to 10 gives -1, above 10 to 15 gives 0, 20 gives 127.5, and 25
// or more gives 255.
float trailOpacityForSpeed(float jumpOffset, float threshold)
{
    const float span = threshold / TrailFadeShare;
    if (jumpOffset <= span) {
        return -1.0f;
    }
    return std::clamp((jumpOffset - (threshold - span)) / span, 0.0f, 1.0f) * 255.0f;
}

// Frame numbers start at 1. For 5 found frames, hold frame 2 with 2 copies and 1 repeat from frame
// 4, the order is 1 2 2 2 3 4 5 4 5. A hold frame beyond the found ones is not held, and a loop
// start beyond them adds no loop. With 50 frames the suit timing gives 50 + 6 + 15 * 10 = 206
// entries, about 3.4 seconds.
std::vector<int> fallingFrameOrder(
    int foundFrames, int holdFrame, int holdCopies, int loopStart, int loopRepeats)
{
    std::vector<int> order;
    for (int number = 1; number <= foundFrames; ++number) {
        order.push_back(number);
        if (number == holdFrame) {
            order.insert(order.end(), static_cast<std::size_t>(holdCopies), number);
        }
    }
    for (int repeat = 0; foundFrames >= loopStart && repeat < loopRepeats; ++repeat) {
        for (int number = loopStart; number <= foundFrames; ++number) {
            order.push_back(number);
        }
    }
    return order;
}

// A suit that has its own left.png is given its own folder even if that folder holds no falling
// frames; createFallingAnimation then returns null rather than trying the common one.
std::string suitFallingFolder(const std::string& suit)
{
    return hasOwnFrames(suit) ? suit + "/falling/" : std::string("falling/");
}

eng::Animate* createFallingAnimation(const std::string& folder, bool spell, eng::SpriteFrame** firstFrame)
{
    const FallingTiming timing = spell ? SpellFalling : SuitFalling;
    std::vector<eng::SpriteFrame*> found;
    // The series ends at the first number without a frame, so frames after a gap in the numbering
    // are not used.
    for (int number = 1;; ++number) {
        const std::string name = fmt::format("{}fall_{:04d}.png", folder, number);
        if (!resourceHelper::containsSpriteFrameForTheme(name.c_str(), false)) {
            break;
        }
        found.push_back(resourceHelper::getSpriteFrameForTheme(name.c_str()));
    }
    // Written before the early return, so the caller gets null here too when the series is empty.
    if (firstFrame) {
        *firstFrame = found.empty() ? nullptr : found.front();
    }
    if (found.empty()) {
        return nullptr;
    }
    std::vector<eng::SpriteFrame*> frames;
    for (int number : fallingFrameOrder(static_cast<int>(found.size()), timing.holdFrame, timing.holdCopies,
             timing.loopStart, timing.loopRepeats)) {
        // The order holds frame numbers from 1, the vector counts from 0.
        frames.push_back(found[static_cast<std::size_t>(number - 1)]);
    }
    return eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, timing.frameSeconds));
}

// Every node has to be there, since the drawing code uses them without testing each one.
bool ZibbetJumpAnimationComponent::findNodes()
{
    Transform* transform = Entity::getTransform(_owner);
    _root = transform ? transform->getNode() : nullptr;
    eng::Node* root = _root.get();
    _nose = findNode(root, heroNodes::Nose);
    _bodyRoot = findNode(root, heroNodes::BodyRoot);
    _leftRoot = findNode(root, heroNodes::LeftRoot);
    _pucaRoot = findNode(root, heroNodes::PucaRoot);
    _left = findNode(root, heroNodes::Left);
    _leftBounce = findNode(root, heroNodes::LeftBounce);
    _puca = findNode(root, heroNodes::Puca);
    _pucaBounce = findNode(root, heroNodes::PucaBounce);
    _bodyAttachments = findNode(root, heroNodes::BodyAttachments);
    _leftAttachments = findNode(root, heroNodes::LeftAttachments);
    _pucaAttachments = findNode(root, heroNodes::PucaAttachments);
    const bool complete = _nose && _bodyRoot && _leftRoot && _pucaRoot && _left && _leftBounce && _puca
        && _pucaBounce && _bodyAttachments && _leftAttachments && _pucaAttachments;
    if (!complete) {
        eng::report("hero: its node tree lacks a named node; the sprites stay as they are");
    }
    return complete;
}

void ZibbetJumpAnimationComponent::awake()
{
    // Clearing _root turns the guarded methods into no-ops; this also covers _transitionSprite,
    // which is not created on this path.
    if (!findNodes()) {
        _root = nullptr;
        return;
    }
    loadSpriteFrames(_initialSuit.empty() ? std::string("original") : _initialSuit);
    _leftRoot->setCascadeOpacityEnabled(true);
    _pucaRoot->setCascadeOpacityEnabled(true);
    _leftRoot->setVisible(true);
    _pucaRoot->setVisible(true);

    // The first hero fills the list and later ones share it. Frames the theme lacks are skipped,
    // so there may be fewer than six.
    auto& frames = transitionFrames();
    if (frames.empty()) {
        for (int number = 1; number <= TransitionFrames; ++number) {
            const std::string name = fmt::format("transition/change-suit-trans-{:02d}.png", number);
            if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(name.c_str())) {
                frames.emplace_back(frame);
            }
        }
    }
    _transitionSprite = eng::Sprite::create();
    _transitionSprite->setAnchorPoint({0.5f, 0.5f});
    _transitionSprite->setVisible(false);
    // The final-frame listener gets from the sprite back to this hero through this reference.
    _transitionSprite->setUserObject(EntityRef::create(_owner));
    addNodeToLayerWithCameraMask(_transitionSprite.get(), _root.get(), 0);
    if (!frames.empty()) {
        std::vector<eng::AnimationFrame*> shown;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            eng::ValueMap info;
            // The mark goes on the last frame actually found, so a shortened series still brings
            // the body back.
            if (i + 1 == frames.size()) {
                info.emplace(FinalFrameKey, 1);
            }
            shown.push_back(eng::AnimationFrame::create(frames[i].get(), 1.0f, std::move(info)));
        }
        _transitionAction = eng::Animate::create(eng::Animation::create(shown, TransitionFrameSeconds));
        listenForFinalTransitionFrame();
    }
    Entity::setIntegerProperty(_owner, Key::PlayerAction, 0);
    // The hero starts facing left, then the call below works the facing out from the properties.
    Entity::setIntegerProperty(_owner, Key::FacingDirection, -1);
    assignSpritesBasedOnJumpBehavior();
}

void ZibbetJumpAnimationComponent::destruct()
{
    _transitionSprite = nullptr;
    _transitionAction = nullptr;
    _fallingAction = nullptr;
    // With _root gone, a late message or frame step finds nothing to draw and returns.
    _root = _nose = _bodyRoot = _leftRoot = _pucaRoot = nullptr;
    _left = _leftBounce = _puca = _pucaBounce = nullptr;
    _bodyAttachments = _leftAttachments = _pucaAttachments = nullptr;
}

// The per-frame step. It settles action and facing, draws them, and only then lets the trail fade
// with the climb.
void ZibbetJumpAnimationComponent::assignSpritesBasedOnJumpBehavior()
{
    if (!_root) {
        return;
    }
    const bool shooting = Entity::getBoolProperty(_owner, Key::IsShooting);
    const bool aiming = Entity::getBoolProperty(_owner, Key::IsAiming);
    const float jumpOffset = Entity::getFloatProperty(_owner, Key::JumpOffset);
    const int moving = Entity::getIntegerProperty(_owner, Key::MovingDirection);
    Entity::setIntegerProperty(_owner, Key::PlayerAction, playerActionForSpeed(jumpOffset));
    // During a trampoline jump TrampolineJumpClassicComponent owns the facing. Otherwise shooting
    // or aiming shows the front, 0, and a MovingDirection other than 1 counts as left.
    if (!Entity::getBoolProperty(_owner, Key::IsTrampolineJump)) {
        const int facing = (shooting || aiming) ? 0 : (moving == 1 ? 1 : -1);
        Entity::setIntegerProperty(_owner, Key::FacingDirection, facing);
    }
    applySpritesBasedOnProperties();
    // Above the threshold the opacity is left alone; the fade begins once the climb has slowed to
    // it.
    if (_trailEffectRunning && jumpOffset <= _trailFadeThreshold) {
        fadeTrail(jumpOffset);
    }
}

void ZibbetJumpAnimationComponent::fadeTrail(float jumpOffset)
{
    auto* trail = Entity::getComponent<PlayerTrailComponent>(_owner);
    if (!trail) {
        return;
    }
    const float opacity = trailOpacityForSpeed(jumpOffset, _trailFadeThreshold);
    if (opacity >= 0.0f) {
        trail->updateOpacity(opacity);
    } else {
        // The trail is switched off once, and the cleared flag keeps later frames from coming back
        // here until a new effect starts.
        trail->setActive(false);
        _trailEffectRunning = false;
    }
}

void ZibbetJumpAnimationComponent::applySpritesBasedOnProperties()
{
    if (!_root) {
        return;
    }
    const int facing = Entity::getIntegerProperty(_owner, Key::FacingDirection);
    const int action = Entity::getIntegerProperty(_owner, Key::PlayerAction);
    // The side view is drawn facing left, so facing right is a mirror image.
    const float mirror = facing == 1 ? -1.0f : 1.0f;
    // Without a falling series a fallen hero goes on through the ordinary poses below, and the
    // jersey number is not told of the fall.
    if (Entity::getBoolProperty(_owner, Key::PlayerDidFall) && _fallingAction) {
        // The actions started below run by themselves; going on would start them again each frame
        // and put the standing pose over them.
        if (_fallingStarted) {
            return;
        }
        _leftRoot->setScaleX(mirror);
        _nose->setVisible(false);
        // The fall is shown in the side view even if the hero was facing the front.
        selectBodySprite(false, action);
        // The tilt has one sign for both sides, because the mirrored parent turns it the other way
        // for a hero facing right.
        _left->runAction(eng::Spawn::create({static_cast<eng::FiniteTimeAction*>(_fallingAction.get()),
            eng::RotateTo::create(FallTiltSeconds, FallTilt)}));
        _fallingStarted = true;
        if (auto* number = Entity::getComponent<SportsNumberComponent>(_owner)) {
            number->playFallingAnimation(facing == 1);
        }
        return;
    }
    _leftRoot->setScaleX(mirror);
    // The suit change, and a creature hung under its sprite, have to face the same way as the
    // body.
    _transitionSprite->setScaleX(mirror);
    _nose->setVisible(facing == 0);
    _nose->setRotation(Entity::getFloatProperty(_owner, Key::ShootingAngle));
    selectBodySprite(facing == 0, action);
}

void ZibbetJumpAnimationComponent::selectBodySprite(bool shootingPose, int action)
{
    if (!_root) {
        return;
    }
    _leftRoot->setVisible(!shootingPose);
    _pucaRoot->setVisible(shootingPose);

    const eng::Vec2 target = stretchTargetForSpeed(Entity::getFloatProperty(_owner, Key::JumpOffset));
    const float stretchStep = StretchEasing * CoreTime::fpsFactor;
    const eng::Vec2 scale {_root->getScaleX() + (target.x - _root->getScaleX()) * stretchStep,
        _root->getScaleY() + (target.y - _root->getScaleY()) * stretchStep};
    // The easing starts from the side sprite's present anchor, so it carries on from frame to
    // frame. From 0.5 toward 0.35, at one reference frame per call, it goes to 0.47 and then to
    // 0.446.
    const eng::Vec2 anchor = _left->getAnchorPoint()
        + (_targetAnchor - _left->getAnchorPoint()) * (AnchorEasing * CoreTime::fpsFactor);

    // The hidden sprites get the same scale and anchor as the shown ones, so a change of view or
    // action does not make the body jump.
    eng::Node* body[] = {_left.get(), _leftBounce.get(), _puca.get(), _pucaBounce.get(), _nose.get()};
    const bool canMove = Entity::getBoolProperty(_owner, Key::PlayerCanMove);
    for (eng::Node* node : body) {
        // While the hero cannot move the sprites keep their scale, but the anchor still eases and
        // the attachments are still resized.
        if (canMove) {
            node->setScale(scale.x, scale.y);
        }
        node->setAnchorPoint(anchor);
    }
    // The attachment node follows the body's size and anchor, so what hangs there stays in place
    // as the body stretches.
    _bodyAttachments->setAnchorPoint(anchor);
    _bodyAttachments->setContentSize({HeroFrameSize.width * scale.x, HeroFrameSize.height * scale.y});
    // For another action value the choice between standing and bouncing sprites stays as it was.
    if (action == 0 || action == 1) {
        const bool bounce = action == 1;
        _left->setVisible(!bounce);
        _puca->setVisible(!bounce);
        _leftBounce->setVisible(bounce);
        _pucaBounce->setVisible(bounce);
    }
}

void ZibbetJumpAnimationComponent::loadSpriteFrames(const std::string& suit)
{
    if (!_root) {
        return;
    }
    const std::string prefix = framePrefix(suit);
    setFrame(_left.get(), prefix + "left.png");
    setFrame(_leftBounce.get(), prefix + "left-odskok.png");
    setFrame(_puca.get(), prefix + "puca.png");
    setFrame(_pucaBounce.get(), prefix + "puca-odskok.png");
    const std::string ownNose = prefix + "njuska.png";
    // A suit may have its own body frames but no nose; the common nose is used then.
    const bool suitNose
        = !prefix.empty() && resourceHelper::containsSpriteFrameForTheme(ownNose.c_str(), true);
    setFrame(_nose.get(), suitNose ? ownNose : std::string("njuska.png"));
    loadFallingAnimationForCharacter(suit);
}

// Only the side view changes here: the front sprites and the nose keep the frames of the suit
// before.
void ZibbetJumpAnimationComponent::loadSpriteFramesForCharacter(const std::string& suit)
{
    if (!_root) {
        return;
    }
    const std::string prefix = framePrefix(suit);
    setFrame(_left.get(), prefix + "left.png");
    setFrame(_leftBounce.get(), prefix + "left-odskok.png");
    loadFallingAnimationForCharacter(suit);
}

void ZibbetJumpAnimationComponent::loadFallingAnimationForCharacter(const std::string& suit)
{
    // The spell timing is chosen when the series is built, so IsUnderSpell has to be up to date
    // before the suit change arrives; changing it later has no effect on the series.
    _fallingAction
        = createFallingAnimation(suitFallingFolder(suit), Entity::getBoolProperty(_owner, Key::IsUnderSpell));
}

void ZibbetJumpAnimationComponent::playTransitionAnimation()
{
    // Without the action there would be no final frame to bring the body back, so the body must
    // not be hidden. A change already under way is not started again.
    if (!_root || !_transitionAction || !_bodyRoot->isVisible()
        || _transitionSprite->getNumberOfRunningActions() > 0) {
        return;
    }
    _bodyRoot->setVisible(false);
    _transitionSprite->setVisible(true);
    // A copy runs, which leaves _transitionAction free to be cloned for the next change.
    _transitionSprite->runAction(static_cast<eng::Action*>(_transitionAction->clone()));
}

// The threshold is remembered with the start, as both fadeTrail and the pick-up fade work out
// their span from it.
void ZibbetJumpAnimationComponent::startTrailEffect(int emitterOffsetY, float fadeThreshold)
{
    auto* trail = Entity::getComponent<PlayerTrailComponent>(_owner);
    if (!trail) {
        return;
    }
    trail->setActive(true);
    _trailEffectRunning = true;
    trail->emitterOffsetY = emitterOffsetY;
    _trailFadeThreshold = fadeThreshold;
}

void ZibbetJumpAnimationComponent::doSpringJumpEffect(Transform*)
{
    startTrailEffect(SpringEmitterOffset, SpringTrailThreshold);
}

void ZibbetJumpAnimationComponent::doTrampolineJumpEffect(Transform*)
{
    startTrailEffect(TrampolineEmitterOffset, TrampolineTrailThreshold);
}

void ZibbetJumpAnimationComponent::endTrailOnPickUp()
{
    if (!_trailEffectRunning || !_root) {
        return;
    }
    // Cleared first, so that the per-frame fade does not set the opacity against the action
    // started below.
    _trailEffectRunning = false;
    if (!Entity::getComponent<PlayerTrailComponent>(_owner)) {
        return;
    }
    const float span = _trailFadeThreshold / TrailFadeShare;
    // The callbacks hold the entity id instead of this component and look the trail up on each
    // call, so a trail that has gone is simply skipped.
    const EntityId hero = _owner;
    // The value runs from the present climb to 0, and the trail is transparent from 1.5 spans
    // down, the same point as in trailOpacityForSpeed. After a spring the span is 10: picked up at
    // 30, the trail starts to fade at 25 and is invisible at 15, halfway through the half second.
    auto* fade = eng::ActionFloat::create(
        PickUpFadeSeconds, Entity::getFloatProperty(_owner, Key::JumpOffset), 0.0f, [hero, span](float v) {
            if (auto* trail = Entity::getComponent<PlayerTrailComponent>(hero)) {
                trail->updateOpacity(
                    std::clamp((v - PickUpFadeStartSpans * span) / span, 0.0f, 1.0f) * 255.0f);
            }
        });
    // The sequence switches the emitter off only after the fade, so the trail does not vanish at
    // once.
    _root->runAction(
        eng::Sequence::create({fade, eng::CallFunc::create([hero] {
                                   if (auto* trail = Entity::getComponent<PlayerTrailComponent>(hero)) {
                                       trail->setActive(false);
                                   }
                               })}));
}

// The creature is drawn as a child of the transition sprite, so it turns with the hero and is
// hidden when Msg_Show_Player_Sprite hides that sprite. A message without a creature changes only
// the frames.
void ZibbetJumpAnimationComponent::changeToCreature(Message& message)
{
    const auto* change = message.as<MsgChangePlayerSuit>();
    if (!change || !_root) {
        return;
    }
    if (change->creature.isSet()) {
        _transitionSprite->setVisible(true);
        Entity::addChild(_owner, change->creature);
        Transform* creature = Entity::getTransform(change->creature);
        if (eng::Node* node = creature ? creature->getNode() : nullptr) {
            // The node may already have a parent and has to leave it before it can be added here;
            // passing false keeps its running actions.
            node->removeFromParentAndCleanup(false);
            _transitionSprite->addChild(node);
            node->setPosition(0.0f, 0.0f);
        }
        MsgWithEntity add(Msg_Add_Entity_To_Scene, change->creature);
        sendMessage(add);
    }
    // Only the low 32 bits of the hash are kept.
    Globals::ActiveCreatureSuit = static_cast<std::uint32_t>(change->creatureHash);
    loadSpriteFramesForCharacter(change->suitName);
}

// This does not ask for _root: in an incomplete tree an attachment node that was found still takes
// its node, and a null on either side is ignored.
void ZibbetJumpAnimationComponent::attachNode(eng::Node* node, eng::Node* parent)
{
    if (node && parent) {
        addNodeToLayerWithCameraMask(node, parent, 0);
    }
}

void ZibbetJumpAnimationComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Show_Player_Sprite:
        if (_root) {
            _transitionSprite->setVisible(false);
            _bodyRoot->setVisible(true);
        }
        break;
    case Msg_Transition_Suit:
        if (const auto* suit = message.as<MsgTranstionSuit>(); suit && _transitionEnabled) {
            // The body is hidden before its frames are replaced, so with the animation running the
            // new suit first shows at the final frame.
            if (suit->animated) {
                playTransitionAnimation();
            }
            loadSpriteFrames(suit->suit.name);
        }
        break;
    case Msg_Change_Player_Suit:
        if (_transitionEnabled) {
            changeToCreature(message);
        }
        break;
    case Msg_Attach_Front_Node:
        if (const auto* attach = message.as<MsgAttachNode>()) {
            attachNode(attach->node, _leftAttachments.get());
        }
        break;
    case Msg_Attach_Back_Node:
        if (const auto* attach = message.as<MsgAttachNode>()) {
            attachNode(attach->node, _bodyAttachments.get());
        }
        break;
    case Msg_Booster_Picked_Up:
        endTrailOnPickUp();
        break;
    case Msg_Trampoline_Jump:
        if (const auto* jump = message.as<MsgTrampolineJump>()) {
            // Only the target is stored; selectBodySprite moves the anchor there over the next
            // frames.
            _targetAnchor = jump->anchor;
        }
        break;
    case Msg_Apply_Player_Sprites:
        // Redraws from the properties as they stand, so a FacingDirection set by the sender is
        // used and not worked out again.
        applySpritesBasedOnProperties();
        break;
    default:
        break;
    }
}

} // namespace kz2
