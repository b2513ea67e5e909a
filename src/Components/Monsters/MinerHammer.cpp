/*
 * Loops the drilling clip and uses an event on one of its frames as the chance to throw a rock. A
 * blast of the parent entity silences the miner and, if it is flagged as blown up, starts a timed
 * chain of four steps on the root node. The first step swaps the animated scene for still parts
 * named under the root; the later ones find those parts by name, so they depend on it having run,
 * and quietly do nothing when a part is absent. Rocks and debris are entities of their own, given
 * their place and motion before they are announced to the scene.
 */
#include "Components/Monsters/MinerHammer.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/SplashSprites.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/RockRecipes.h"
#include "Recipes/SharedSteps.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

namespace kz2 {
namespace {

constexpr float KnockChance = 50.0f; // percent of the passes that knock a rock loose
constexpr float RockLeastSideways = 40.0f; // points a second, either way
constexpr float RockSidewaysSpread = 40.0f;
constexpr float RockLeastRise = 80.0f;
constexpr float RockRiseSpread = 70.0f;

// The coming apart, timed from the blast: burnt parts, the hat flies, the body dissolves, the
// jackhammer drops.
constexpr float BurnDelay = 0.0668f; // seconds
constexpr float HatDelay = 0.0167f;
constexpr float DissolveDelay = 0.5511f;
constexpr float HammerDelay = 0.3507f;
constexpr float DissolveStart = 0.3333f; // seconds after its step
constexpr float DissolveSecondsPerFrame = 0.0167f;
constexpr int DissolveFrames = 39;

constexpr const char* DissolveFramePattern = "monsters/hammer/dissolve/{:02d}.png";
constexpr const char* DissolveFirstFrame = "monsters/hammer/dissolve/01.png";
constexpr const char* BurntHatFrame = "monsters/hammer/burnt-hat.png";
constexpr const char* BurntHammerFrame = "monsters/hammer/burnt-jackhammer.png";
constexpr const char* InvisibleFrame = "invisible.png";
constexpr const char* BodyPart = "dissBody";
constexpr const char* HatPart = "dissHat";
constexpr const char* HammerPart = "dissHammer";
constexpr int BodyZ = -7;
constexpr int HatZ = -5;
constexpr int HammerZ = -10;
constexpr eng::Vec2 BodyPartOffset {-3.0f, 11.0f}; // points, in the body's scale
constexpr eng::Vec2 HatOverBody {5.0f, 62.0f};
constexpr eng::Vec2 HammerPartOffset {0.0f, 34.0f};
constexpr float HammerDrop = 3.0f; // points below where it hung

constexpr float HalfPi = 1.5707964f;
constexpr float HatAngleSpread = 0.9817477f; // radians: from -pi/16 to pi/4 off straight up
constexpr float HatAngleLeast = -0.19634954f;
constexpr eng::Vec2 HatSpeed {20.0f, 30.0f}; // metres a second, across and up
constexpr float HammerGravityScale = 4.0f;

float randomSign()
{
    return eng::randomInt(0, 1) == 0 ? -1.0f : 1.0f;
}

float randomUnit()
{
    return eng::randomReal(0.0f, 1.0f);
}

void announce(EntityId id)
{
    MsgWithEntity add(Msg_Add_Entity_To_Scene, id);
    sendMessage(add);
}

b2Body* bodyOf(EntityId id)
{
    const auto* physics = Entity::getComponent<PhysicsComponent>(id);
    return physics ? physics->getBody() : nullptr;
}

// The part leaves the miner and tumbles on as loose debris from where it was; null without the part.
EntityId loosen(eng::Node* part, const char* shapeName, eng::Vec2 shift)
{
    // The cast gives null for a missing part as well as for a node that is no sprite, and both end
    // here.
    auto* sprite = dynamic_cast<eng::Sprite*>(part);
    if (!sprite) {
        return EntityId::invalid();
    }
    // Read while the part still hangs in the miner, since its world place depends on the nodes
    // above it.
    const eng::Vec2 at = part->convertToWorldSpaceAR({0, 0}) + shift;
    // Keeps the sprite alive once its old parent lets go of it, until the new piece has been made
    // from it.
    eng::RefPtr<eng::Sprite> held(sprite);
    sprite->removeFromParent();
    // The piece's node carries the place from here on, so the offset the sprite had inside the
    // miner is cleared.
    sprite->setPosition({0, 0});
    const EntityId piece = createScenePhysicsPiece(sprite, shapeName);
    if (eng::Node* node = entityNode(piece)) {
        node->setPosition(at);
    }
    return piece;
}

eng::Sprite* addPart(
    eng::Node* root, const char* frame, const char* name, int z, eng::Vec2 scale, eng::Vec2 at)
{
    // Missing art is reported by the look-up; the part still comes away, unseen.
    eng::Sprite* part = resourceHelper::getSpriteForTheme(frame);
    if (!part) {
        part = eng::Sprite::create();
    }
    part->setName(name);
    // Gives the part the same cameras as the root it joins; with another mask it could go undrawn.
    part->setCameraMask(root->getCameraMask());
    part->setScale(scale.x, scale.y);
    part->setPosition(at);
    root->addChild(part, z);
    return part;
}

} // namespace

void MinerHammerMonsterComponent::awake()
{
    rootNode = getEntityRootNode(_owner);
    hammerMonsterNode = rootNode ? findFirstNodeWithName(DrillerName, rootNode.get()) : nullptr;
    timeline = hammerMonsterNode ? SceneFileCache::getInstance().createTimeline(SceneName) : nullptr;
    if (!timeline) {
        return;
    }
    hammerMonsterNode->runAction(timeline.get());
    // In the editor the clip loops without the hit event, so no rocks are thrown there.
    if (!isEditorScene()) {
        timeline->addFrameEvent({HitFrame, HitEvent, ""});
        timeline->setFrameEventCallFunc(componentCallback(*this, &MinerHammerMonsterComponent::onFrameEvent));
    }
    timeline->play(LoopClip, true);
}

void MinerHammerMonsterComponent::destruct()
{
    if (timeline) {
        // The node may still hold the timeline as a running action, so the callback is cut before
        // this reference goes.
        timeline->clearFrameEventCallFunc();
    }
    timeline = nullptr;
    rootNode = nullptr;
    hammerMonsterNode = nullptr;
}

void MinerHammerMonsterComponent::handleMessage(Message& message)
{
    const auto* blast = message.id == Msg_Explosion ? message.as<MsgWithEntity>() : nullptr;
    // Only the blast of the miner's own parent counts. The check for a set id keeps a blast
    // without an entity from matching a miner without a parent.
    if (!blast || !blast->entity.isSet() || blast->entity != Entity::getParent(_owner)) {
        return;
    }
    Message silence(Msg_Sound_Off);
    sendMessage(_owner, silence);
    // The flag is read just once, here, so it has to be set before the explosion message arrives;
    // otherwise the miner only falls silent.
    if (getBoolProperty(Key::IsBlownUp)) {
        comeApart();
    }
}

void MinerHammerMonsterComponent::onFrameEvent(const eng::FrameEvent& event, eng::Node* /*node*/)
{
    if (event.name == HitEvent) {
        knockRockLoose();
    }
}

void MinerHammerMonsterComponent::knockRockLoose()
{
    // All four draws come before the test, so a pass uses up the same number of random values
    // whether or not a rock falls.
    const float r0 = randomUnit();
    const float r1 = randomUnit();
    const float sign = randomSign();
    const float r2 = randomUnit();
    const eng::Node* own = entityNode(_owner);
    if (r0 * 100.0f >= KnockChance || !own) {
        return;
    }
    // With r1 and r2 at 0.5 and a sign of -1, the rock leaves at -(40 + 40 * 0.5) = -60 sideways
    // and 80 + 70 * 0.5 = 115 upwards.
    const EntityId rock = createFallingRock(
        {sign * (RockLeastSideways + RockSidewaysSpread * r1), RockLeastRise + RockRiseSpread * r2});
    if (eng::Node* node = entityNode(rock)) {
        node->setPosition(own->convertToWorldSpaceAR({0, 0}));
    }
    announce(rock);
}

void MinerHammerMonsterComponent::comeApart()
{
    if (!rootNode) {
        return;
    }
    auto step = [this](void (MinerHammerMonsterComponent::*method)()) {
        return eng::CallFunc::create(componentCallback(*this, method));
    };
    // Each delay counts from the step before it, so the steps fall about 0.067, 0.084, 0.635 and
    // 0.985 seconds after the start. The chain runs on the root because the first step stops the
    // instance's actions and removes it.
    rootNode->runAction(eng::Sequence::create(
        {eng::DelayTime::create(BurnDelay), step(&MinerHammerMonsterComponent::burnParts),
            eng::DelayTime::create(HatDelay), step(&MinerHammerMonsterComponent::throwHat),
            eng::DelayTime::create(DissolveDelay), step(&MinerHammerMonsterComponent::dissolveBody),
            eng::DelayTime::create(HammerDelay), step(&MinerHammerMonsterComponent::dropHammer)}));
}

void MinerHammerMonsterComponent::burnParts()
{
    // Neither the hero nor shots meet what is left of the miner.
    Entity::removeComponent<PhysicsComponent>(_owner);
    eng::Node* instance = rootNode ? findFirstNodeWithName(InstanceName, rootNode.get()) : nullptr;
    if (!instance) {
        return;
    }
    // The body and hammer nodes are still read below, after the instance has left the tree, so
    // this reference must last to the end of the method.
    eng::RefPtr<eng::Node> held(instance);
    instance->stopAllActions();
    instance->removeFromParent();
    // A bare pointer does not keep its node alive, so it is cleared as the scene is let go.
    hammerMonsterNode = nullptr;
    if (const eng::Node* body = findFirstNodeWithName(BodyName, instance)) {
        // The offsets follow the body's scale, so a mirrored body gets mirrored offsets. At scale
        // 0.5 the dissolving body sits at (-1.5, 5.5) from the old one, and the hat a further
        // (2.5, 31) from there.
        const eng::Vec2 scale {body->getScaleX(), body->getScaleY()};
        const eng::Vec2 at
            = body->getPosition() + eng::Vec2 {BodyPartOffset.x * scale.x, BodyPartOffset.y * scale.y};
        addPart(rootNode.get(), DissolveFirstFrame, BodyPart, BodyZ, scale, at);
        addPart(rootNode.get(), BurntHatFrame, HatPart, HatZ, scale,
            at + eng::Vec2 {HatOverBody.x * scale.x, HatOverBody.y * scale.y});
    }
    if (const eng::Node* hammer = findFirstNodeWithName(HammerName, instance)) {
        addPart(rootNode.get(), BurntHammerFrame, HammerPart, HammerZ, {1, 1},
            hammer->getPosition() + HammerPartOffset);
    }
}

void MinerHammerMonsterComponent::throwHat()
{
    eng::Node* hat = rootNode ? rootNode->getChildByName(HatPart) : nullptr;
    const float halfWidth = eng::Director::getInstance()->getVisibleSize().width * 0.5f;
    // Worked out before loosen, which takes the hat out of the miner and resets its position.
    const bool onRight = hat && hat->convertToWorldSpaceAR({0, 0}).x > halfWidth;
    const EntityId piece = loosen(hat, HatShape, {0, 0});
    if (!piece.isSet()) {
        return;
    }
    // Up, and mostly towards the middle of the screen.
    const float turn = randomUnit() * HatAngleSpread + HatAngleLeast;
    // On the right half the angle runs from about 79 to 135 degrees, and on the left it is
    // mirrored. A turn of pi/4 on the right gives 135 degrees, and so a velocity of about (-14.1,
    // 21.2).
    const float angle = onRight ? HalfPi + turn : HalfPi - turn;
    if (b2Body* body = bodyOf(piece)) {
        body->SetLinearVelocity({HatSpeed.x * std::cos(angle), HatSpeed.y * std::sin(angle)});
        body->SetAwake(true);
    }
    announce(piece);
}

void MinerHammerMonsterComponent::dissolveBody()
{
    eng::Node* body = rootNode ? rootNode->getChildByName(BodyPart) : nullptr;
    if (!body) {
        return;
    }
    std::vector<eng::SpriteFrame*> frames = themedFrameSeries(DissolveFramePattern, 1, DissolveFrames);
    // The closing blank frame leaves nothing of the body on show; without it the last dissolve
    // picture would stay.
    if (eng::SpriteFrame* invisible = resourceHelper::getSpriteFrameForTheme(InvisibleFrame)) {
        frames.push_back(invisible);
    }
    // The frames start about 0.97 seconds into the chain, just before the hammer drops. With the
    // blank one, 40 frames at 0.0167 seconds take about 0.67 seconds.
    body->runAction(eng::Sequence::create({eng::DelayTime::create(DissolveStart),
        eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, DissolveSecondsPerFrame))}));
}

void MinerHammerMonsterComponent::dropHammer()
{
    eng::Node* hammer = rootNode ? rootNode->getChildByName(HammerPart) : nullptr;
    const EntityId piece = loosen(hammer, HammerShape, {0, -HammerDrop});
    if (!piece.isSet()) {
        return;
    }
    // Between 1 and 2 radians a second, in either direction.
    const float spin = randomSign() * (1.0f + randomUnit());
    if (b2Body* body = bodyOf(piece)) {
        body->SetAngularVelocity(spin);
        body->SetAwake(true);
        body->SetGravityScale(HammerGravityScale);
    }
    announce(piece);
}

} // namespace kz2
