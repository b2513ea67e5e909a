/*
 * Runs a forward who waits on a platform, hops, heads or passes basketballs and sinks when
 * stomped. Its idle loop feeds itself: the end of a clip sends Msg_AI_Landed to the owner, and
 * handleMessage answers by starting the next clip. A request that arrives during a hop is kept in
 * _postponed until a clip ends. Balls enter through launchBall or a pass from another forward, and
 * a contact goes through describe and decideBallContact before the ball gets its new motion. awake
 * has to come first, since it sets the node, timeline and home position the rest relies on.
 */
#include "Components/Monsters/BasketballForward.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace kz2 {
namespace {

using Self = BasketballForwardAIBehaviorComponent;

// Lets a hop be found and stopped on the root node without touching the timeline or the delayed
// calls that run on the same node.
constexpr int HopTag = 100020;
constexpr float HopDelay = 0.15f; // seconds
constexpr float HopDuration = 19.0f / 60.0f; // seconds
constexpr float HopLength = 10.0f; // points, plus up to HopSpread
constexpr float HopSpread = 5.0f;
constexpr float HopCoolDown = 3.0f; // seconds after hopping toward a pass
constexpr float StandOff = 0.01f; // points off home that count as standing off it
constexpr float BounceSpot = 56.0f; // x on the platform where a forward heads its own ball
// Compared with <=, so draws 0 to 79 hop: 80 of 101. BlinkChance gives 20 of 101 in the same way.
constexpr int HopChance = 79; // of draws in [0, 100]
constexpr int BlinkChance = 19;
constexpr float CatchReach = 100.0f; // points around the spot above the platform
constexpr float CatchRise = 150.0f;
constexpr float StompSinkTimer = 7.0f; // sinks about 490 points over about 70 frames
constexpr const char* StompSound = "audio-ogg/monster-bounce.ogg";
constexpr float ScreensOfWait = 3.0f; // the wait height by default, in visible heights
constexpr float MinWaitDrop = 0.01f;
constexpr float LaunchDelayAfterRun = 1.2f; // seconds, in the game-over world
constexpr float LaunchDelay = 0.7f;
constexpr float LaunchOffScreen = 120.0f; // points beside the screen
constexpr float LaunchBelowPlatform = 50.0f;
constexpr float LaunchAimRise = 100.0f;
constexpr float LaunchArc = 50.0f;
constexpr float BounceSpeedLow = 2.7f; // times the ball's gravity factor
constexpr float BounceSpeedHigh = 4.7f;
constexpr float ContactCoolDown = 0.5f; // seconds between two ball contacts
constexpr int PassSounds = 4;
constexpr const char* PassSound = "monster/basketball/mo_basketball_pass_%d";

eng::Size visibleSize()
{
    return eng::Director::getInstance()->getVisibleSize();
}

// Contacts on other shapes of the forward are ignored by handleMessage.
bool isForwardSensor(std::uint64_t shape)
{
    return shape == shapes::forwardCatchShape || shape == shapes::orangeForwardCatchShape;
}

eng::Vec2 worldPosition(EntityId id)
{
    // An entity without a node yields the origin, which callers cannot tell from a real position
    // there.
    const eng::Node* node = entityNode(id);
    return node ? node->convertToWorldSpaceAR({0, 0}) : eng::Vec2 {};
}

void setBallMotion(EntityId ball, eng::Vec2 velocity, float spin)
{
    const auto* physics = Entity::getComponent<PhysicsComponent>(ball);
    b2Body* body = physics ? physics->getBody() : nullptr;
    if (!body) {
        return;
    }
    body->SetLinearVelocity({velocity.x, velocity.y});
    body->SetAngularVelocity(spin);
    // A full stop does not wake a sleeping body; real motion does, or the ball would hang where it
    // sleeps.
    if (velocity.x != 0.0f || velocity.y != 0.0f || spin != 0.0f) {
        body->SetAwake(true);
    }
}

// Runs `step` on the live forward of that id, or nothing once it is gone.
template<class Step> std::function<void()> onForward(ComponentId id, Step step)
{
    // Captures the id and not a pointer: a delayed action may fire after the component is gone,
    // and the lookup then finds nothing to run.
    return [id, step] {
        if (auto* live = ComponentAllocator<Self>::get(id)) {
            step(*live);
        }
    };
}

} // namespace

void Self::setAnimName(const std::string& sceneName)
{
    // Has to be set before awake, which builds the timeline from it.
    _animName = sceneName;
}

void Self::setWaitForPlayerHeight(float height)
{
    const float screen = visibleSize().height;
    // On a screen 1000 high, a height of 300 gives 700, and 0 gives the default of 3000. A height
    // above the screen's gives a value below zero, which awake replaces with the default.
    _waitHeight = height > MinWaitDrop ? screen - height : ScreensOfWait * screen;
}

void Self::awake()
{
    if (_waitHeight <= 0.0f) {
        _waitHeight = ScreensOfWait * visibleSize().height;
    }
    _platform = Entity::getParent(_owner);
    // The platform's scene id is copied to the forward. It picks the sprite folder below, and
    // describe compares it to tell forwards of the same scene apart from others.
    const int origin
        = Entity::isValid(_platform) ? Entity::getIntegerProperty(_platform, Key::OriginSceneId) : 0;
    if (Entity::isValid(_platform)) {
        Entity::setIntegerProperty(_owner, Key::OriginSceneId, origin);
    }
    _rootNode = getEntityRootNode(_owner);
    _timeline = SceneFileCache::getInstance().createTimeline(_animName);
    if (_rootNode) {
        if (_timeline) {
            _rootNode->runAction(_timeline.get());
        }
        // Read before playWaiting can start a hop, because later hops back are measured from this
        // place.
        _home = _rootNode->getPosition();
    }
    if (_timeline) {
        const ComponentId id = getComponentId();
        // Both variants of a clip report to the same handler, so the random choice of a blink does
        // not change the flow.
        for (const char* clip : {"idle", "idleblink"}) {
            _timeline->setAnimationEndCallFunc(clip, onForward(id, [](Self& self) { self.endOfWaiting(); }));
        }
        for (const char* clip : {"jump", "jumpnoblink"}) {
            _timeline->setAnimationEndCallFunc(clip, onForward(id, [](Self& self) { self.endOfJump(); }));
        }
    }
    playWaiting();
    if (_rootNode) {
        _rootNode->setScaleX(worldX() > visibleSize().width / 2.0f ? -1.0f : 1.0f);
    }
    const std::int32_t mode = getSceneMode();
    if (mode == static_cast<std::int32_t>(GameSceneMode::GameOver)) {
        // In the game-over world the ball comes after a delay if no coins were collected.
        // Otherwise it waits for Msg_Level_Bar_Stopped.
        if (launchesBall) {
            if (Globals::CoinsCollected == 0) {
                scheduleLaunch(LaunchDelayAfterRun);
            } else {
                _launchPending = true;
            }
        }
    } else if (mode == static_cast<std::int32_t>(GameSceneMode::MenuStart) || isActive()) {
        scheduleLaunch(LaunchDelay);
    } else {
        // Set even for a forward that launches nothing; launchBall checks launchesBall itself.
        _launchPending = true;
    }
    reloadSpriteFramesOnNode(_rootNode.get(), true, forwardSpriteFolder(origin));
}

void Self::destruct()
{
    // Puts the original frames back, so it needs _rootNode and must run before the pointers are
    // cleared.
    reloadSpriteFramesOnNode(_rootNode.get(), false, {});
    if (_timeline) {
        for (const char* clip : {"idle", "idleblink", "jump", "jumpnoblink"}) {
            _timeline->setAnimationEndCallFunc(clip, nullptr);
        }
        if (_rootNode) {
            _rootNode->stopAction(_timeline.get());
        }
    }
    if (_rootNode) {
        // Only the hop carries a tag. A launch or cool-down still queued on the node is left to
        // onForward, which ignores it once the component is gone.
        _rootNode->stopActionByTag(HopTag);
    }
    _timeline = nullptr;
    _rootNode = nullptr;
    _animName.clear();
}

void Self::scheduleLaunch(float delay)
{
    if (!_rootNode) {
        return;
    }
    _rootNode->runAction(eng::Sequence::create({eng::DelayTime::create(delay),
        eng::CallFunc::create(onForward(getComponentId(), [](Self& self) { self.launchBall(); }))}));
}

// Swaps the sprite frames of a whole subtree. With rename it looks in another folder; without, it
// looks up the name each sprite's frame already carries.
void Self::reloadSpriteFramesOnNode(eng::Node* node, bool rename, const std::string& folder)
{
    if (!node) {
        return;
    }
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node); sprite && sprite->getSpriteFrame()) {
        eng::SpriteFrame* shown = sprite->getSpriteFrame();
        std::string name = shown->getName();
        if (rename) {
            if (const std::size_t cut = name.find_last_of("/\\"); cut != std::string::npos) {
                // The last separator is dropped, so the folder must bring its own: "a/b.png" with
                // "/x/" becomes "a/x/b.png". A name without a separator is looked up unchanged.
                name = name.substr(0, cut) + folder + name.substr(cut + 1);
            }
        }
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->findSpriteFrame(name)) {
            // The replacement takes over the name of the frame it replaces. That is how the call
            // from destruct, which does not rename, finds the original again. If the lookup fails,
            // the sprite keeps what it shows.
            frame->setName(shown->getName());
            sprite->setSpriteFrame(frame);
        }
    }
    for (eng::Node* child : node->getChildren()) {
        reloadSpriteFramesOnNode(child, rename, folder);
    }
}

void Self::playJumpAnimation()
{
    if (_timeline) {
        _timeline->play(draws->integer(0, 100) <= BlinkChance ? "jump" : "jumpnoblink", false);
    }
}

void Self::playIdleAnimation()
{
    if (_timeline) {
        _timeline->play(draws->integer(0, 100) <= BlinkChance ? "idleblink" : "idle", false);
    }
}

bool Self::hopRunning() const
{
    return _rootNode && _rootNode->getActionByTag(HopTag);
}

void Self::hop(float offset)
{
    if (!_rootNode) {
        return;
    }
    // A new hop replaces a running one, so two moves never add up.
    _rootNode->stopActionByTag(HopTag);
    eng::Action* move = eng::Sequence::create(
        {eng::DelayTime::create(HopDelay), eng::MoveBy::create(HopDuration, {offset, 0.0f})});
    // The tag sits on the whole sequence, so the delay before the move already counts as hopping:
    // 0.15 s plus 19/60 s, about 0.47 s in all.
    move->setTag(HopTag);
    _rootNode->runAction(move);
}

float Self::facing() const
{
    // Without a node the forward counts as facing right.
    return _rootNode && _rootNode->getScaleX() <= 0.0f ? -1.0f : 1.0f;
}

// Chooses what to do while no ball needs heading: first return from an earlier hop, then perhaps
// hop forward, otherwise stand idle. During a hop it just notes the request.
void Self::playWaiting()
{
    if (hopRunning()) {
        _postponed = Postponed::Waiting;
        return;
    }
    _postponed = Postponed::None;
    if (std::fabs(_hopOffset) > StandOff) {
        playJumpAnimation();
        if (_rootNode) {
            _rootNode->stopActionByTag(HopTag);
            if (Entity::isValid(_platform)) {
                // Measures the real distance from home, since a hop may have ended short of its
                // planned offset. With home at 40 and the forward at 52, the offset is 12 and the
                // hop back is -12.
                _hopOffset = _rootNode->getPosition().x - _home.x;
            }
        }
        hop(-_hopOffset);
        _hopOffset = 0.0f;
        return;
    }
    // The tests run from left to right, so no number is drawn while the cool-down lasts. A forward
    // juggling its own ball does not wander off.
    if (_hopCoolDown <= 0.0f && draws->integer(0, 100) <= HopChance && _ballPasser != _owner) {
        playJumpAnimation();
        // 10 to 15 points in the direction faced. _hopOffset keeps the value, which makes the next
        // playWaiting bring the forward back.
        _hopOffset = (HopLength + HopSpread * draws->real(0.0f, 1.0f)) * facing();
        hop(_hopOffset);
        return;
    }
    _hopOffset = 0.0f;
    playIdleAnimation();
}

// Hops to meet a ball. Its own ball draws it to a fixed spot on the platform, another's pass makes
// it step forward.
void Self::playHeadBounce()
{
    if (hopRunning()) {
        _postponed = Postponed::HeadBounce;
        return;
    }
    _postponed = Postponed::None;
    playJumpAnimation();
    if (_ballPasser == _owner) {
        // Zero, so playWaiting sees no distance to undo and the forward stays at the bounce spot.
        // From x 40 the hop is +16.
        _hopOffset = 0.0f;
        hop(_rootNode ? BounceSpot - _rootNode->getPosition().x : 0.0f);
        return;
    }
    // Keeps performBehavior from asking for another head bounce until the forward has landed.
    _receivingPass = true;
    _hopOffset = (HopLength + HopSpread * draws->real(0.0f, 1.0f)) * facing();
    hop(_hopOffset);
    _hopCoolDown = HopCoolDown;
}

void Self::endOfWaiting()
{
    // A postponed request goes ahead of the landing message; without one, the message starts the
    // next round through evaluateNextAction.
    if (_postponed == Postponed::HeadBounce) {
        playHeadBounce();
    } else if (_postponed == Postponed::Waiting) {
        playWaiting();
    } else {
        Message landed(Msg_AI_Landed);
        sendMessage(_owner, landed);
    }
}

void Self::endOfJump()
{
    if (_postponed == Postponed::HeadBounce) {
        // Takes precedence over the way home: a ball that needs heading does not wait for the hop
        // back.
        playHeadBounce();
    } else if (_postponed == Postponed::Waiting || std::fabs(_hopOffset) > StandOff) {
        playWaiting();
    } else {
        // Reached only at home with nothing postponed, so the pass is over and both flags can go
        // before the next action is chosen.
        _receivingPass = false;
        _headBouncePending = false;
        Message landed(Msg_AI_Landed);
        sendMessage(_owner, landed);
    }
}

void Self::evaluateNextAction()
{
    if (_headBouncePending) {
        playHeadBounce();
        // Cleared even if a running hop held the bounce back; the request then lives on in
        // _postponed.
        _headBouncePending = false;
    } else {
        playWaiting();
    }
}

float Self::worldX() const
{
    return worldPosition(_owner).x;
}

float Self::worldY() const
{
    return worldPosition(_owner).y;
}

eng::Node* Self::platformNode() const
{
    return Entity::isValid(_platform) ? entityNode(_platform) : nullptr;
}

void Self::performBehavior()
{
    const eng::Node* platform = platformNode();
    const eng::Node* ball = Entity::isValid(_expectedBall) ? entityNode(_expectedBall) : nullptr;
    if (!_receivingPass && ball && platform) {
        // Ball and platform positions are compared directly, which relies on both nodes sharing a
        // coordinate space. For a platform at (200, 500) the spot is (200, 650); a ball at (230,
        // 690) is 50 points off and within reach.
        const eng::Vec2 spot = platform->getPosition() + eng::Vec2 {0.0f, CatchRise};
        const eng::Vec2 off = ball->getPosition() - spot;
        const auto* physics = Entity::getComponent<PhysicsComponent>(_expectedBall);
        const b2Body* body = physics ? physics->getBody() : nullptr;
        // A ball still on its way up is left alone, so the jump meets it coming down.
        if (std::hypot(off.x, off.y) < CatchReach && body && body->GetLinearVelocity().y < 0.0f) {
            // A postponed bounce or one for the forward's own ball does not set _receivingPass.
            // This flag is what stops a new request on each call while the ball stays in reach.
            if (!_headBouncePending) {
                playHeadBounce();
            }
            _headBouncePending = true;
        }
    }
    stompSink();
    _hopCoolDown -= CoreTime::deltaTime;
}

void Self::stompSink()
{
    if (_stompTimer <= 0.0f) {
        return;
    }
    // The step yields both this call's drop and the remaining time; the timer must be written back
    // or the sinking would not end.
    const StompSink sink = stompSinkStep(_stompTimer, CoreTime::fpsFactor);
    if (eng::Node* node = entityNode(_owner)) {
        node->setPositionY(node->getPosition().y - sink.drop);
    }
    _stompTimer = sink.timer;
    if (_stompTimer <= 0.0f) {
        // The neutralized mark lasts exactly as long as the sinking.
        setBoolProperty(Key::IsNeutralized, false);
    }
}

void Self::launchBall()
{
    const eng::Node* platform = platformNode();
    if (!launchesBall || !platform || !ballRecipe) {
        return;
    }
    const eng::Vec2 p = platform->getPosition();
    const eng::Size screen = visibleSize();
    // The ball starts beyond the screen edge on the platform's own side. On a screen 640 wide, a
    // platform at (500, 800) gives a start of (760, 750) and an aim of (500, 900).
    const eng::Vec2 start {p.x > screen.width / 2.0f ? screen.width + LaunchOffScreen : -LaunchOffScreen,
        p.y - LaunchBelowPlatform};
    // A launch that finds no arc goes out on the guess all the same: the ball still enters the scene.
    eng::Vec2 velocity {1.0f, 1.0f};
    calculateBallPass(start, {p.x, p.y + LaunchAimRise}, LaunchArc, ballGravityFactor, velocity);
    const EntityId ball = ballRecipe();
    if (!Entity::isValid(ball)) {
        return;
    }
    // handleMessage reacts only to balls of this type.
    Entity::setIntegerProperty(ball, Key::Type, EntityType::BasketballAIBall);
    Entity::setIntegerProperty(ball, Key::Class, EntityClass::SceneObject);
    if (const auto* physics = Entity::getComponent<PhysicsComponent>(ball); physics && physics->getBody()) {
        physics->getBody()->SetFixedRotation(false);
        // The same factor went into calculateBallPass, so the flight follows the computed arc. A
        // different one would miss the aim.
        physics->getBody()->SetGravityScale(ballGravityFactor);
    }
    setBallMotion(ball, velocity, 0.0f);
    if (eng::Node* node = entityNode(ball)) {
        // Must precede setPassedBallEntity, which turns the forward toward the ball's position.
        node->setPosition(start);
    }
    if (auto* behaviour = Entity::getComponent<BasketballProjectileBehaviorComponent>(ball)) {
        behaviour->thrower = _owner;
    }
    // The empty passer marks a ball that no forward sent, so the bounce takes the stepping hop and
    // not the fixed spot.
    setPassedBallEntity(ball, {});
    MsgWithEntity add(Msg_Add_Entity_To_Scene, ball);
    sendMessage(add);
}

// Makes a ball the one to watch and drops what was noted for the previous one. The forward turns
// toward it, or toward the middle of the screen if there is no ball or it passed the ball to
// itself.
void Self::setPassedBallEntity(EntityId ball, EntityId passer)
{
    _expectedBall = ball;
    _ballPasser = passer;
    _headBouncePending = false;
    _receivingPass = false;
    if (!_rootNode) {
        return;
    }
    const float reference
        = Entity::isValid(ball) && passer != _owner ? worldPosition(ball).x : visibleSize().width / 2.0f;
    _rootNode->setScaleX(worldX() > reference ? -1.0f : 1.0f);
}

void Self::headBounce(eng::Vec2 ball, PhysicsComponent* ballPhysics)
{
    // With a gravity factor of 2 the speed lies between 5.4 and 9.4.
    const float speed = ballGravityFactor * draws->real(BounceSpeedLow, BounceSpeedHigh);
    const eng::Node* platform = platformNode();
    const eng::Vec2 home = platform ? platform->getPosition() : eng::Vec2 {};
    const float angle = headBounceAngle(ball, platform ? &home : nullptr, speed, ballGravityFactor);
    // Spin falls anywhere between -speed and +speed.
    const float spin = speed * (1.0f - 2.0f * draws->real(0.0f, 1.0f));
    if (ballPhysics) {
        setBallMotion(ballPhysics->getEntityId(), {speed * std::cos(angle), speed * std::sin(angle)}, spin);
        // Naming itself as passer is what later sends playHeadBounce to the bounce spot.
        setPassedBallEntity(ballPhysics->getEntityId(), _owner);
    }
}

// Collects what decideBallContact needs to know. `forwards` is filled in step with the candidates,
// so an index into one is valid for the other.
PassSituation Self::describe(eng::Vec2 ball, float ownY, std::vector<EntityId>& forwards) const
{
    PassSituation s;
    s.ball = ball;
    s.forwardY = ownY;
    s.waitHeight = _waitHeight;
    s.mode = _passMode;
    s.passBack = passBack;
    s.inPlay = getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay);
    s.gravityFactor = ballGravityFactor;
    // A forward above its wait height gets no candidates, and the scene is not searched.
    if (ownY > _waitHeight) {
        return s;
    }
    MsgGetSceneEntities query;
    sendMessage(query);
    const int origin = Entity::getIntegerProperty(_owner, Key::OriginSceneId);
    for (const EntityId entity : query.entities) {
        const std::int32_t type = Entity::getIntegerProperty(entity, Key::Type);
        PassCandidate c;
        if (type == EntityType::BasketballRimAndNet) {
            c.kind = PassCandidate::Kind::Rim;
            c.position = worldPosition(entity);
            c.ballTaken = Entity::getBoolProperty(entity, Key::IsBallTaken);
        } else if (type == EntityType::AIPlayer && entity != _owner
            && Entity::isValid(Entity::getParent(entity))) {
            c.kind = PassCandidate::Kind::Forward;
            c.position = worldPosition(entity);
            const eng::Node* platform = entityNode(Entity::getParent(entity));
            c.platform = platform ? platform->getPosition() : eng::Vec2 {};
            c.sameScene = Entity::getIntegerProperty(entity, Key::OriginSceneId) == origin;
        } else {
            continue;
        }
        s.candidates.push_back(c);
        // A rim adds an empty id to keep both lists aligned: with a rim at 0 and a forward at 1,
        // partner 1 still finds its entity.
        forwards.push_back(c.kind == PassCandidate::Kind::Forward ? entity : EntityId {});
    }
    return s;
}

void Self::onBallContact(EntityId ball, eng::Vec2 at)
{
    // Forgets the ball before the decision. headBounce sets it again when the forward keeps the
    // ball, so clearing it afterwards would lose it.
    if (ball == _expectedBall) {
        _expectedBall = {};
        _ballPasser = {};
    }
    std::vector<EntityId> forwards;
    const float ownY = worldY();
    const PassDecision decision = decideBallContact(describe(at, ownY, forwards), *draws);
    // Kept for two uses: describe feeds it into the next decision, and a destroyed ball is
    // replaced only while the mode is None.
    _passMode = decision.mode;
    auto* physics = Entity::getComponent<PhysicsComponent>(ball);
    if (decision.headBounce) {
        headBounce(at, physics);
    } else {
        // Spins against the sideways speed, as a rolling ball does: flying right turns it
        // clockwise.
        setBallMotion(ball, decision.velocity, -decision.velocity.x);
        // A negative partner means the ball goes to no forward, for which `forwards` must not be
        // indexed.
        if (decision.partner >= 0) {
            const EntityId partner = forwards[static_cast<std::size_t>(decision.partner)];
            if (_rootNode) {
                _rootNode->setScaleX(worldX() > worldPosition(partner).x ? -1.0f : 1.0f);
            }
            if (auto* other = Entity::getComponent<Self>(partner)) {
                // Tells the receiver what to expect; its performBehavior then watches for the ball
                // to come down.
                other->setPassedBallEntity(ball, _owner);
            }
        }
    }
    startCoolDown();
    char sound[64];
    // Draws 0 to 3 and adds 1, which gives the sound names ending in 1 to 4.
    std::snprintf(sound, sizeof sound, PassSound, draws->integer(0, PassSounds - 1) + 1);
    playSoundNamed(sound);
}

void Self::startCoolDown()
{
    // One touch can raise several collision messages. Without this pause each would be decided as
    // a new pass and change the ball's motion again.
    _collisionCoolDown = true;
    if (_rootNode) {
        _rootNode->runAction(eng::Sequence::create({eng::DelayTime::create(ContactCoolDown),
            eng::CallFunc::create(
                onForward(getComponentId(), [](Self& self) { self._collisionCoolDown = false; }))}));
    }
}

void Self::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Collision: {
        const auto* touch = message.as<MsgOnCollision>();
        // Three conditions gate a contact: the cool-down is over, the touched shape is a catch
        // sensor, and the other entity is a basketball.
        if (touch && !_collisionCoolDown && isForwardSensor(touch->ownShape)
            && Entity::getIntegerProperty(touch->other, Key::Type) == EntityType::BasketballAIBall) {
            const eng::Node* ball = entityNode(touch->other);
            onBallContact(touch->other, ball ? ball->getPosition() : eng::Vec2 {});
        }
        break;
    }
    case Msg_Stomped:
        // A second stomp while sinking is ignored, so the timer does not restart.
        if (_stompTimer <= 0.0f) {
            _stompTimer = StompSinkTimer;
            playSoundFile(StompSound);
            setBoolProperty(Key::IsNeutralized, true);
            setBoolProperty(Key::PlayerCanMove, false);
        }
        break;
    case Msg_AI_Landed:
        // Cleared before the next action is chosen, so a bounce started there can set it anew.
        _receivingPass = false;
        evaluateNextAction();
        break;
    case Msg_Ball_Destroyed:
        if (relaunchesBall && _passMode == PassMode::None) {
            if (isActive()) {
                launchBall();
            } else {
                // An inactive forward keeps the launch for Msg_Level_Bar_Stopped.
                _launchPending = true;
            }
        }
        break;
    case Msg_Level_Bar_Stopped:
        if (_launchPending) {
            // Cleared first, so one pending launch yields one ball even if the message comes
            // again.
            _launchPending = false;
            launchBall();
        }
        break;
    default:
        break;
    }
}

} // namespace kz2
