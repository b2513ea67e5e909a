/*
 * Shared steps from which the themes build their entering, leaving and reskinning. A suit message
 * is first read into a call, then together with the theme's state into a step to take. The steps
 * reach the scene, its layers and the background by sending query messages whose answer comes back
 * in the message itself, so a missing answer has to be handled at each use. ThemeOverlay owns the
 * nodes a theme lays over the world and fades them as one, and ThemeBackdrop builds a scrolling
 * picture on top of it. The rest restyles single entities and leaves alone those without the
 * component concerned.
 */
#include "Effects/ThemeSteps.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Components/Boosters/Shield.h"
#include "Components/MiniCopters/MiniCopterCollectibles.h"
#include "Components/Platforms/JawsTrapPlatform.h"
#include "Components/Platforms/SpikesPlatform.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Game/BackgroundScroller.h"
#include "Game/SoundComponents.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr std::uint8_t FullOpacity = 255;
constexpr int BackdropZOrder = 0; // over the paper, which came first, and under the world

// Keys must match the themes' ThemeKey exactly. An empty last entry, as for rainy and headphones,
// means that the theme leaves the shield's collect sound as it is.
constexpr ThemedBoosterSounds BoosterSoundRows[] = {
    {"aviator", "audio-ogg/powerup/propellerhat_aviator_collect.ogg",
        "audio-ogg/powerup/propellerhat_aviator_loop.ogg", "audio-ogg/powerup/propellerhat_aviator_off.ogg",
        "audio-ogg/powerup/shield_aviator_collect.ogg"},
    {"stoneage", "audio-ogg/powerup/propellerhat_caveman_collect.ogg",
        "audio-ogg/powerup/propellerhat_caveman_loop.ogg", "audio-ogg/powerup/propellerhat_caveman_off.ogg",
        "audio-ogg/powerup/shield_caveman_collect.ogg"},
    {"desert", "audio-ogg/powerup/propellerhat_desert_collect.ogg",
        "audio-ogg/powerup/propellerhat_desert_loop.ogg", "audio-ogg/powerup/propellerhat_desert_off.ogg",
        "audio-ogg/powerup/shield_desert_collect.ogg"},
    {"rainy", "audio-ogg/powerup/propellerhat_rainy_collect.ogg",
        "audio-ogg/powerup/propellerhat_rainy_loop.ogg", "audio-ogg/powerup/propellerhat_rainy_off.ogg", ""},
    {"sleepy", "audio-ogg/powerup/propellerhat_sleepy_collect.ogg",
        "audio-ogg/powerup/propellerhat_sleepy_loop.ogg", "audio-ogg/powerup/propellerhat_sleepy_off.ogg",
        "audio-ogg/powerup/shield_sleepy_collect.ogg"},
    {"space", "audio-ogg/powerup/propellerhat_space_collect.ogg",
        "audio-ogg/powerup/propellerhat_space_loop.ogg", "audio-ogg/powerup/propellerhat_space_off.ogg",
        "audio-ogg/powerup/shield_space_collect.ogg"},
    {"headphones", "audio-ogg/powerup/propellerhat_headphones_collect.ogg",
        "audio-ogg/powerup/propellerhat_headphones_loop.ogg",
        "audio-ogg/powerup/propellerhat_headphones_off.ogg", ""},
};

} // namespace

// A suit message without its payload counts as no suit change, so a theme neither enters nor
// leaves on it.
SuitCall readSuitCall(const Message& message, std::string_view ownKey)
{
    if (message.id != Msg_Transition_Suit) {
        return SuitCall::NotASuitChange;
    }
    const auto* suit = message.as<MsgTranstionSuit>();
    if (suit == nullptr) {
        return SuitCall::NotASuitChange;
    }
    return std::string_view(suit->suit.theme) == ownKey ? SuitCall::OwnKey : SuitCall::OtherKey;
}

// Only Entering and Active count as being on. From Idle the own key gives Enter and another
// theme's key gives None; from Active another key gives Leave, while the own key again gives Leave
// or None as the caller chose in `again`.
SuitStep usualSuitStep(const Message& message, std::string_view ownKey, ThemeState state, OwnKeyAgain again)
{
    const bool on = state == ThemeState::Entering || state == ThemeState::Active;
    switch (readSuitCall(message, ownKey)) {
    case SuitCall::OwnKey:
        if (!on) {
            return SuitStep::Enter;
        }
        return again == OwnKeyAgain::Leaves ? SuitStep::Leave : SuitStep::None;
    case SuitCall::OtherKey:
        return on ? SuitStep::Leave : SuitStep::None;
    case SuitCall::NotASuitChange:
        break;
    }
    return SuitStep::None;
}

// Zero seconds when the suit is changed without animation; a message without the payload gets the
// usual time.
float suitChangeSeconds(const Message& message)
{
    const auto* suit = message.as<MsgTranstionSuit>();
    return suit != nullptr && !suit->animated ? 0.0f : Globals::SuitTransitionTime;
}

// The result may be empty, for instance when AskScene finds no active scene to fill in the query,
// so callers check it before use. The RefPtr keeps the layer alive while the caller holds it.
eng::RefPtr<eng::Node> fetchLayer(SceneLayerIndex index, LayerQuery how)
{
    MsgGetNode query(Msg_Get_Layer_Node, static_cast<std::int32_t>(index));
    if (how == LayerQuery::AskScene) {
        if (Scene* scene = Globals::getActiveScene()) {
            scene->handleMessage(query);
        }
    } else {
        sendMessage(query);
    }
    return eng::RefPtr<eng::Node>(query.node);
}

// On false nothing has started and `done` will not be called, so a caller that waits for it to
// finish entering or leaving must do so itself.
bool transitBackground(const BackgroundLook& look, float seconds, std::function<void()> done)
{
    MsgGetComponent scroller(Msg_Get_Background_Scroller);
    sendMessage(scroller);
    auto* background = ComponentAllocator<BackgroundScrollerComponent>::get(scroller.component);
    if (background == nullptr) {
        return false;
    }
    background->transiteTo(look.state, seconds, look.colour, look.gridThreshold, std::move(done));
    return true;
}

EntityId startThemeMusic(const char* soundName, float volume)
{
    const EntityId music = createBackgroundMusicEntity(soundName, volume);
    // An invalid entity is not sent to the scene, yet its id is still returned for the caller to
    // test.
    if (Entity::isValid(music)) {
        MsgWithEntity add(Msg_Add_Entity_To_Scene, music);
        sendMessage(add);
    }
    return music;
}

void stopThemeMusic()
{
    Message stop(Msg_Stop_Background_Music);
    sendMessage(stop);
}

// The function runs after this call has returned, so whatever it captures must still be alive by
// then.
void runOnNextUpdate(std::function<void()> function)
{
    sendDelayedMessage(MsgWithFunction(std::move(function)));
}

ThemeOverlay::~ThemeOverlay()
{
    release();
}

// Only records the piece; it joins its layer at fadeIn. A null node is skipped, so a failed
// creation can be passed straight in. The order of adding matters in one way: the first piece
// carries the ending of the fade.
void ThemeOverlay::add(
    eng::Node* node, eng::Node* layer, int zOrder, std::uint8_t opacity, AfterFadeOut after)
{
    if (node != nullptr) {
        _pieces.push_back(
            {eng::RefPtr<eng::Node>(node), eng::RefPtr<eng::Node>(layer), zOrder, opacity, after});
    }
}

// Covers both ways a piece can have been put away: taken off its layer (no parent) or hidden in
// place. Either starts again from opacity 0, while a piece still on show keeps its present opacity
// and fades on from there.
void ThemeOverlay::fadeIn(float seconds, std::function<void()> done)
{
    for (Piece& piece : _pieces) {
        // A node still fading out turns back from where it is.
        if (piece.node->getParent() == nullptr || !piece.node->isVisible()) {
            piece.node->setOpacity(0);
            piece.node->setVisible(true);
            addNodeToLayerWithCameraMask(piece.node.get(), piece.layer.get(), piece.zOrder);
        }
    }
    fade(seconds, true, std::move(done));
}

void ThemeOverlay::fadeOut(float seconds, std::function<void()> done)
{
    fade(seconds, false, std::move(done));
}

// With pieces, the ending runs from the first one's action; with none, it runs before this call
// returns, so callers must be ready for `done` at once.
void ThemeOverlay::fade(float seconds, bool in, std::function<void()> done)
{
    // Every piece fades alike; the first one's fade ends it for all of them.
    auto end = [this, in, done = std::move(done)] {
        // Settling can take the node whose action runs this, and the action with it.
        const std::function<void()> finish = done;
        if (!in) {
            settleFadedOut();
        }
        if (finish) {
            finish();
        }
    };
    if (_pieces.empty()) {
        end();
        return;
    }
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        eng::Node* node = _pieces[i].node.get();
        // Stops an opposite fade that is still running, which would otherwise pull at the same
        // opacity. On the first piece this also drops the earlier fade's ending, so an interrupted
        // fade never calls its `done`, and a fade-out turned back does not hide the pieces.
        node->stopActionByTag(FadeActionTag);
        eng::FiniteTimeAction* tween = eng::FadeTo::create(seconds, in ? _pieces[i].opacity : 0);
        // The tag goes on the whole sequence for the first piece, so stopping by tag takes both
        // the tween and the ending.
        eng::Action* action = i == 0 ? eng::Sequence::create({tween, eng::CallFunc::create(end)}) : tween;
        action->setTag(FadeActionTag);
        node->runAction(action);
    }
}

// The pieces stay in the list whichever way they are put away, and their references keep the nodes
// alive for the next fadeIn.
void ThemeOverlay::settleFadedOut()
{
    for (Piece& piece : _pieces) {
        if (piece.after == AfterFadeOut::LeaveLayer) {
            piece.node->removeFromParent();
        } else {
            piece.node->setVisible(false);
        }
    }
}

// Fades are stopped first because their ending holds a plain pointer to this overlay and must not
// run once it is gone. Here the pieces leave their layers whatever their AfterFadeOut says, and
// any pending `done` is dropped.
void ThemeOverlay::release()
{
    for (Piece& piece : _pieces) {
        piece.node->stopActionByTag(FadeActionTag);
        piece.node->removeFromParent();
    }
    _pieces.clear();
}

void ThemeBackdrop::show(float seconds)
{
    // The sprite is made at the first show and reused afterwards. If the layer or the sprite is
    // not to be had, nothing is kept and the next show tries again.
    if (!_sprite) {
        const eng::RefPtr<eng::Node> backLayer = fetchLayer(SceneLayerIndex::Background);
        ScrollableTextureSprite* sprite = backLayer ? ScrollableTextureSprite::create(_row.texture) : nullptr;
        if (sprite == nullptr) {
            return;
        }
        sprite->setAnchorPoint({0.0f, 0.0f});
        sprite->setSpriteSize(eng::Director::getInstance()->getVisibleSize());
        _sprite = sprite;
        _overlay.add(
            sprite, backLayer.get(), BackdropZOrder, FullOpacity, ThemeOverlay::AfterFadeOut::StayHidden);
    }
    _overlay.fadeIn(seconds, {});
}

void ThemeBackdrop::hide()
{
    _overlay.fadeOut(Globals::SuitTransitionTime, {});
}

void ThemeBackdrop::moveWithOffset(float offset)
{
    // A hidden backdrop does not scroll, so it comes back where it was left. The window moves
    // against the offset: with a parallax of 0.5, an offset of 10 scrolls it by -5.
    if (_sprite && _sprite->isVisible()) {
        _sprite->scrollWindowBy(-offset * _row.parallax);
    }
}

void ThemeBackdrop::release()
{
    _overlay.release();
    // Cleared along with the overlay, so that a later show builds and adds a new sprite instead of
    // fading an empty overlay.
    _sprite = nullptr;
}

// A null shooter leaves the hero with the present one. Pass the same component to handBackShooter,
// which takes off the one it is given.
void swapInShooter(EntityId hero, Component* shooter)
{
    if (shooter != nullptr) {
        PlayerShootComponent::setPlayerShootComponent(hero, shooter);
    }
}

void handBackShooter(EntityId hero, Component* shooter)
{
    if (shooter != nullptr) {
        PlayerShootComponent::removeShootComponent(hero, shooter);
    }
}

// The pointer leads into the constant table, so it stays valid and is not to be freed; null means
// the theme has no row.
const ThemedBoosterSounds* themedBoosterSounds(std::string_view themeKey)
{
    const auto* found = std::find_if(std::begin(BoosterSoundRows), std::end(BoosterSoundRows),
        [&](const ThemedBoosterSounds& row) { return row.themeKey == themeKey; });
    return found == std::end(BoosterSoundRows) ? nullptr : found;
}

// True only if sounds were really handed to a component. For "rainy" a propeller hat gives true,
// but a shield gives false because that row has no shield sound.
bool applyThemedBoosterSounds(EntityId entity, std::string_view themeKey)
{
    const ThemedBoosterSounds* sounds = themedBoosterSounds(themeKey);
    if (sounds == nullptr) {
        return false;
    }
    const std::int32_t type = kindOf(entity).type;
    if (type == EntityType::PropellerHat) {
        if (auto* hat = Entity::getComponent<PropellerHatComponent>(entity)) {
            hat->setAudioNames(
                std::string(sounds->hatCollect), std::string(sounds->hatLoop), std::string(sounds->hatOff));
            return true;
        }
    } else if (type == EntityType::Shield && !sounds->shieldCollect.empty()) {
        if (auto* shield = Entity::getComponent<ShieldComponent>(entity)) {
            shield->setCollectAudioName(std::string(sounds->shieldCollect));
            return true;
        }
    }
    return false;
}

EntityKind kindOf(EntityId entity)
{
    return {Entity::getIntegerProperty(entity, Key::Class), Entity::getIntegerProperty(entity, Key::Type)};
}

// The type must agree whatever the class test. A row of type 7 with IsNot class 2 takes class 3 of
// type 7, but neither class 2 of type 7 nor class 3 of type 8.
bool ReskinRow::matches(const EntityKind& kind) const
{
    if (kind.type != type) {
        return false;
    }
    switch (classTest) {
    case ClassTest::Any:
        return true;
    case ClassTest::Is:
        return kind.entityClass == entityClass;
    case ClassTest::IsNot:
        return kind.entityClass != entityClass;
    }
    return false;
}

// The first matching row wins, so a narrow row must stand before a wider one of the same type.
bool applyReskinRows(EntityId entity, std::span<const ReskinRow> rows)
{
    const EntityKind kind = kindOf(entity);
    for (const ReskinRow& row : rows) {
        if (row.matches(kind)) {
            // A row without a function still ends the search and returns true, which lets it
            // shield an entity from the rows after it.
            if (row.apply) {
                row.apply(entity);
            }
            return true;
        }
    }
    return false;
}

void tintSpikes(EntityId platform, eng::Color3B colour)
{
    if (auto* spikes = Entity::getComponent<SpikesPlatformBehaviorComponent>(platform)) {
        spikes->setPlatformColor(colour);
    }
}

// A coin may carry either of two components; the scene coin's is tried first and the star's only
// in its absence.
void hideCoinShine(EntityId coin)
{
    if (auto* scene = Entity::getComponent<SceneCoinBehaviorComponent>(coin)) {
        scene->setShineHidden();
    } else if (auto* star = Entity::getComponent<MiniCopterStarCollectibleComponent>(coin)) {
        star->setShineHidden();
    }
}

void setJawsSnapSound(EntityId platform, std::string soundPath)
{
    if (auto* jaws = Entity::getComponent<JawsTrapPlatformBehaviorComponent>(platform)) {
        jaws->_snapSound = std::move(soundPath);
    }
}

void showThemedFrame(EntityId entity, const char* frameName)
{
    if (auto* sprite = Entity::getComponent<SpriteComponent>(entity)) {
        updateSpriteWithFrameForTheme(sprite->getSprite(), frameName);
    }
}

void giveLandingSounds(EntityId entity, const std::vector<std::string>& sounds)
{
    if (auto* landing = createComponent<AudioOnJumpContactComponent>(entity)) {
        // Set only once the component exists, so an entity that did not get one is not marked as
        // having its own landing sounds.
        Entity::setBoolProperty(entity, Key::HasOwnJumpAudio, true);
        landing->audioFiles = sounds;
    }
}

// Goes from the scroller to its entity's transform, then to the node, and searches from there. A
// break anywhere in that chain gives null, the same answer as for a name that is not found.
eng::Node* backgroundNodeNamed(const char* name)
{
    MsgGetComponent query(Msg_Get_Background_Scroller);
    sendMessage(query);
    const auto* scroller = ComponentAllocator<BackgroundScrollerComponent>::get(query.component);
    const Transform* transform = scroller ? Entity::getTransform(scroller->getEntityId()) : nullptr;
    eng::Node* background = transform ? transform->getNode() : nullptr;
    return background ? findFirstNodeWithName(name, background) : nullptr;
}

} // namespace kz2
