/*
 * Lets gems, letters and coins in a scene be picked up once and broadcasts what was taken. Gems
 * and letters share a base: their awake finds a node and hands it to startWithItemNode, after
 * which a self-renewing timer blinks the node and performBehavior may hide it from a hero who
 * comes near. The flags these two keep also decide whether a taken message counts. Coins take a
 * shorter path and answer the collision itself.
 */
#include "Components/Boosters/SceneCollectibles.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Base/Report.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Timeline/Timeline.h"
#include "Widgets/Text.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr const char* CollectSound = "audio-ogg/collect.ogg";
constexpr float BlinkSeconds = 0.8f;
constexpr float HidingPercentPerSecond = 200.0f;
constexpr float DodgeDistance = 120.0f; // points
constexpr float TakenFadeSeconds = 0.2f;
constexpr float TakenGrowSeconds = 0.3f;
constexpr float TakenScale = 2.0f;
constexpr const char* GemNodeName = "NodeGem";
constexpr const char* GemSpriteName = "Gem";
constexpr const char* LetterNodeName = "Letter";

void playTaken(EntityId item)
{
    // The fade and the growth run side by side, so the item is fully faded at 0.2 seconds, before
    // it reaches double size at 0.3. Without a root node only the sound plays.
    playSoundFile(CollectSound);
    if (eng::Node* root = getEntityRootNode(item)) {
        root->runAction(eng::FadeOut::create(TakenFadeSeconds));
        root->runAction(eng::ScaleTo::create(TakenGrowSeconds, TakenScale));
    }
}

} // namespace

// A chance of 40 gives 0.6 seconds for shown and 1.0 for hidden; the two add up to 1.6 whatever
// the chance.
float blinkPhaseSeconds(float hidingChance, bool shown)
{
    return shown ? BlinkSeconds - hidingChance / HidingPercentPerSecond
                 : BlinkSeconds + hidingChance / HidingPercentPerSecond;
}

// Call this before awake, because startWithItemNode starts the blink timer only for an item that
// is not visible at that moment. Without this call the chance stays 0 and the item neither blinks
// nor dodges.
void ChasedCollectible::startHiding(std::int32_t percent)
{
    hidingChance = static_cast<float>(percent);
    visible = false;
}

void ChasedCollectible::startWithItemNode(eng::Node* node, const char* nodeName)
{
    itemNode = node;
    if (itemNode) {
        itemNode->setVisible(true);
    } else {
        // Nothing could ever show the item again, so it stays takeable instead of hiding for good.
        eng::reportOnce(fmt::format(
            "collectible: its scene has no node named \"{}\"; it neither blinks nor dodges", nodeName));
        visible = true;
        hidingChance = 0;
    }
    if (!visible) {
        updateVisibility();
    }
    hero = Globals::getPlayerEntityId();
}

void ChasedCollectible::updateVisibility()
{
    // The delay is read before the flip below: at a chance of 40 an item that turns from hidden to
    // shown waits 1.0 seconds for its next turn, and one that turns to hidden waits 0.6.
    const float delay = blinkPhaseSeconds(hidingChance, visible);
    if (!itemNode) {
        return;
    }
    // A dodged item stays hidden while the timer keeps running; the first turn after the hero has
    // left shows it again.
    if (!dodged) {
        visible = !visible;
        itemNode->setVisible(visible);
    }
    // The callback keeps the component's id and resolves it when the delay ends, as the component
    // may be gone by then.
    itemNode->runAction(
        eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([id = getComponentId()] {
                                   if (auto* live = static_cast<ChasedCollectible*>(id.resolve())) {
                                       live->updateVisibility();
                                   }
                               })}));
}

void ChasedCollectible::performBehavior()
{
    const Transform* heroTransform = Entity::getTransform(hero);
    const Transform* own = Entity::getTransform(_owner);
    if (!heroTransform || !own || !heroTransform->getNode()) {
        return;
    }
    const float distance = own->getWorldPosition().distance(heroTransform->getNode()->getPosition());
    if (distance >= DodgeDistance) {
        dodged = false;
        rolledThisApproach = false;
        return;
    }
    // Only the first draw inside 120 points counts; the rest are ignored until the distance is 120
    // or more again. A chance of 40 hides the item on a draw below 40.
    const int draw = eng::randomInt(0, 100);
    if (!rolledThisApproach && hidingChance > static_cast<float>(draw)) {
        visible = false;
        if (itemNode) {
            itemNode->setVisible(false);
        }
        dodged = true;
    }
    rolledThisApproach = true;
}

void ChasedCollectible::handleMessage(Message& message)
{
    const auto* taken = message.id == Msg_Chased_Item_Taken ? message.as<MsgWithEntity>() : nullptr;
    if (!taken || taken->entity != _owner || collected || !visible || dodged) {
        return;
    }
    playTaken(_owner);
    MsgItemCollected collectedItem = report();
    sendMessage(collectedItem);
    collected = true;
}

void ChasedCollectible::destruct()
{
    if (itemNode) {
        itemNode->setVisible(true);
    }
    // Without a node the next updateVisibility returns before it sets another timer, which ends
    // the blinking.
    itemNode = nullptr;
}

// Works before and after awake: a face set early is kept until awake has found the sprite. An
// unknown frame name leaves the sprite's picture as it is.
void SceneGemBehaviorComponent::setFace(const std::string& frameName)
{
    face = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (face && gemSprite) {
        gemSprite->setSpriteFrame(face.get());
    }
}

void SceneGemBehaviorComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    eng::Node* gem = findFirstNodeWithName(GemNodeName, root);
    if (gem) {
        gem->setVisible(true);
        gemSprite = dynamic_cast<eng::Sprite*>(findFirstNodeWithName(GemSpriteName, gem));
        if (gemSprite && face) {
            gemSprite->setSpriteFrame(face.get());
        }
        if (auto* timeline = dynamic_cast<eng::Timeline*>(root->getActionByTag(timelineActionTag))) {
            timeline->gotoFrameAndPlay(0, true);
        }
    }
    startWithItemNode(gem, GemNodeName);
}

void SceneGemBehaviorComponent::destruct()
{
    ChasedCollectible::destruct();
    gemSprite = nullptr;
}

MsgItemCollected SceneGemBehaviorComponent::report() const
{
    return {EntityType::SceneGem, name};
}

void SceneLetterBehaviorComponent::awake()
{
    // A node of another type counts as missing too, since the cast gives null and
    // startWithItemNode then reports it.
    auto* text = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName(LetterNodeName, _owner));
    if (text) {
        text->setString(letter);
    }
    startWithItemNode(text, LetterNodeName);
}

void SceneLetterBehaviorComponent::evaluateCustomAction()
{
    // Puts a letter changed since awake onto the node.
    if (auto* text = dynamic_cast<eng::ui::Text*>(itemNode.get())) {
        text->setString(letter);
    }
}

MsgItemCollected SceneLetterBehaviorComponent::report() const
{
    return {EntityType::SceneLetter, letter};
}

void SceneCoinBehaviorComponent::awake()
{
    rootNode = getEntityRootNode(_owner);
}

void SceneCoinBehaviorComponent::destruct()
{
    rootNode = nullptr;
}

void SceneCoinBehaviorComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision || collected) {
        return;
    }
    const std::int32_t type = Entity::getIntegerProperty(collision->other, Key::Type);
    if (type != EntityType::Player && type != EntityType::PropellerHat && type != EntityType::Jetpack) {
        return;
    }
    playTaken(_owner);
    // Set before the broadcast, so a collision that arrives during it cannot count the coin twice.
    collected = true;
    MsgItemCollected coin(EntityType::SceneCoin, {});
    sendMessage(coin);
}

} // namespace kz2
