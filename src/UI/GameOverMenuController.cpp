/*
 * Runs the game-over button column: loads it, lays it out, brings it into view and acts on clicks.
 * `loadAssets` fills `_buttons`, `prepare` sets the layer and the hero, and the animations then
 * put the root on that layer through `attachRoot`. Three movements add up on the screen: the
 * layout moves buttons and shadows inside their containers, the slides move the containers, and
 * following the hero moves the root. `Msg_Show_End_Game` goes out either from the slide or when
 * the hero arrives.
 */
#include "UI/GameOverMenuController.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/Broadcast.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "EngineExt/ButtonEnh.h"
#include "EngineExt/NodeHelpers.h"
#include "Managers/CharactersManager.h"
#include "Platform/AudioManager.h"
#include "Render/Sprite.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/Hash.h"
#include "Utils/NodeFunctions.h"
#include "Utils/SceneQueries.h"
#include "Widgets/Button.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* MenuScene = "gameoverbuttons_vert_3b2";
constexpr float RendererScale = 0.95f;
constexpr float ColumnBaseY = 295.0f; // points
constexpr float ColumnSpacing = 110.0f; // points
constexpr float RestStep = 34.0f; // points of rest height per unit of screen coefficient
constexpr float WaitingOffset = 160.0f; // points right of the rest place
constexpr float SlidOutX = 480.0f;
constexpr float SlideInSeconds = 0.4f;
constexpr float SlideOutSeconds = 0.5f;
constexpr float SoundLag = 0.1f; // seconds the sound button follows the scores button
constexpr float BaseMenuHeight = 590.0f;
constexpr float MenuHeightStep = 67.0f;
constexpr float RecolorSeconds = 0.5f;
constexpr std::uint8_t ShadowOpacity = 153;
constexpr float FollowDepth = -2.0f; // points the column sinks per point of the hero's height
constexpr float FollowLead = 20.0f; // points added to the hero's height before the column follows it

struct MenuColours {
    eng::Color3B first;
    eng::Color3B second;
    eng::Color4B overlay;
    eng::Color3B shadow;
};

// A `switch` cannot take strings, so `sdbm` at run time must agree with `constexpr_sdbm` in the
// labels; two themes with equal hashes would not compile. An unknown theme gets the default
// colours, which differ from those of sleepy, desert and space in the shadow only.
MenuColours coloursForTheme(const std::string& theme)
{
    constexpr eng::Color3B Amber {255, 201, 67};
    constexpr eng::Color3B Orange {255, 158, 62};
    constexpr eng::Color4B Cream {255, 242, 202, 255};
    switch (sdbm(theme)) {
    case constexpr_sdbm("sleepy"):
        return {Amber, Orange, Cream, {102, 140, 159}};
    case constexpr_sdbm("miner"):
        return {{216, 158, 26}, {211, 120, 22}, {255, 242, 202, 179}, {107, 94, 87}};
    case constexpr_sdbm("desert"):
        return {Amber, Orange, Cream, {217, 207, 186}};
    case constexpr_sdbm("space"):
        return {Amber, Orange, Cream, {75, 116, 136}};
    default:
        return {Amber, Orange, Cream, {218, 226, 229}};
    }
}

struct ButtonNames {
    int index;
    const char* container;
    const char* shadow;
    const char* button;
    const char* normal;
    const char* pressed;
};

constexpr ButtonNames MenuButtons[] = {
    {GameOverMenuController::OptionsIndex, "OptionsButtonNode", "ui_buttons_shadow_options", "OptionsButton",
        "ui/wbuttons/options.png", "ui/wbuttons/options.png"},
    {GameOverMenuController::SoundIndex, "SoundButtonNode", "ui_buttons_shadow_sound", "SoundButton",
        "ui/wbuttons/sound.png", "ui/wbuttons/sound-on.png"},
    {GameOverMenuController::ScoresIndex, "ScoresButtonNode", "ui_buttons_shadow_scores", "ScoresButton",
        "ui/wbuttons/highscores.png", "ui/wbuttons/highscores.png"},
};

bool soundOn()
{
    return UserSettings::getInstance().getBoolForKey("soundOn", true);
}

// Sounds already playing are stopped before the flag goes up; unmuting starts none of them again.
void muteAll(bool muted)
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        if (muted) {
            audio->stopAllEffects();
        }
        audio->muted = muted;
    }
}

} // namespace

// A coefficient of 1 rests at 0, one of 1.5 at 34 * 1.5 - 34 = 17 points.
float GameOverMenuController::restingY(float coefficient)
{
    return RestStep * coefficient - RestStep;
}

// Gives 590 points at a coefficient of 1, and 590 + 67 * 0.5 = 623.5 at 1.5.
float GameOverMenuController::menuHeight(float coefficient)
{
    return BaseMenuHeight + MenuHeightStep * (coefficient - 1.0f);
}

// Null means that the button was never loaded, as when the menu scene is missing. An entry that
// exists may still lack its button, container or shadow, so the members need their own check.
const GameOverMenuController::uiButtonDef* GameOverMenuController::getButton(ButtonIndex index) const
{
    auto found = _buttons.find(index);
    return found == _buttons.end() ? nullptr : &found->second;
}

void GameOverMenuController::loadAssets()
{
    _root = SceneFileCache::getInstance().createNode(MenuScene);
    if (!_root) {
        return;
    }
    for (const ButtonNames& names : MenuButtons) {
        uiButtonDef def;
        def.buttonNode = findFirstNodeWithName(names.container, _root.get());
        def.shadow = findFirstNodeWithName(names.shadow, _root.get());
        auto* source = dynamic_cast<eng::ui::Button*>(findFirstNodeWithName(names.button, _root.get()));
        if (source != nullptr) {
            def.button = ButtonEnh::createWithButton(source, true, 0);
            def.button->setRendererScale(RendererScale);
            def.button->setButtonOverlays(eng::Sprite::createWithSpriteFrameName(names.normal),
                eng::Sprite::createWithSpriteFrameName(names.pressed));
        }
        // The options button is hidden but must stay loaded: its x, render scale and clickable
        // height are the starting values for laying out the whole column, and without it
        // `setButtonsScale` and `moveButtonsToPosition` do nothing.
        if (names.index == OptionsIndex && def.buttonNode != nullptr) {
            if (def.button) {
                def.button->setOpacity(255);
                def.button->setEnabled(false);
                def.button->setOverlayOpacityDisabled(true);
            }
            def.buttonNode->setVisible(false);
            def.buttonNode->setCascadeOpacityEnabled(true);
        }
        _buttons[names.index] = def;
    }
    updateSoundButton();
    updateSoundStatus();
    applyLayout(0.0f);
    colorifyUIComponentsForTheme(CharactersManager::getInstance().getCurrentCharacterCategoryName());
    // The same handler serves all buttons in the scene, also those that `MenuButtons` does not
    // list, and tells them apart by name. It holds a bare `this`, so the controller must live as
    // long as its buttons can be clicked.
    forEachNode(_root.get(), [this](eng::Node* node) {
        if (auto* button = dynamic_cast<eng::ui::Button*>(node)) {
            button->addClickEventListener([this, button](eng::Ref*) { onButtonClickEvent(button); });
        }
    });
}

void GameOverMenuController::prepare(eng::Node* layer, EntityId hero)
{
    // `_root` holds the menu beyond the old scene. It has to leave the old layer here, because
    // `attachRoot` only adds a root that has no parent.
    if (_root && _root->getParent() != nullptr) {
        _root->removeFromParent();
    }
    _layer = layer;
    _hero = hero;
}

void GameOverMenuController::handleMessage(Message& message)
{
    if (message.id == Msg_Get_Game_Over_Menu_Height) {
        if (auto* reply = message.as<MsgWithFloat>()) {
            reply->value = menuHeight(Globals::DeviceScreenCoefficient);
        }
    }
}

void GameOverMenuController::applyLayout(float seconds)
{
    setButtonsScale(1.0f, seconds);
    const uiButtonDef* options = getButton(OptionsIndex);
    // Options is row 0, so taking its own x as the base keeps the column in place and repeated
    // calls do not drift. The heights become 295 for options, 405 for scores and 515 for sound.
    const float x = options && options->button ? options->button->getPositionX() : 0.0f;
    moveButtonsToPosition({x, ColumnBaseY}, ColumnSpacing, seconds);
}

void GameOverMenuController::setButtonsScale(float scale, float seconds)
{
    const uiButtonDef* options = getButton(OptionsIndex);
    if (!_root || options == nullptr || !options->button) {
        return;
    }
    auto apply = [this](float value) {
        for (const auto& [index, def] : _buttons) {
            setButtonDefScale(def, value);
        }
    };
    if (seconds <= 0.0f) {
        apply(scale);
        return;
    }
    _root->runAction(eng::EaseCubicInOut::create(
        eng::ActionFloat::create(seconds, options->button->getRenderScale(), scale, apply)));
}

void GameOverMenuController::moveButtonsToPosition(eng::Vec2 base, float spacing, float seconds)
{
    const uiButtonDef* options = getButton(OptionsIndex);
    if (!_root || options == nullptr || !options->button) {
        return;
    }
    struct Move {
        uiButtonDef def;
        eng::Vec2 start;
        eng::Vec2 target;
    };
    // The definitions and start places are copied now, because an animated move reads them on
    // later frames, when the buttons have already left those places.
    std::vector<Move> moves;
    const std::pair<int, float> rows[] = {{OptionsIndex, 0.0f}, {ScoresIndex, 1.0f}, {SoundIndex, 2.0f}};
    for (const auto& [index, row] : rows) {
        const uiButtonDef* def = getButton(static_cast<ButtonIndex>(index));
        if (def != nullptr && def->button) {
            moves.push_back({*def, def->button->getPosition(), base + eng::Vec2 {0.0f, spacing * row}});
        }
    }
    const float startHeight = options->button->getClickableArea().height;
    auto apply = [moves, startHeight, spacing](float t) {
        for (const Move& move : moves) {
            setButtonDefPosition(move.def, move.start + (move.target - move.start) * t);
            // The touch height goes from the options button's height to the row spacing: from 90
            // to 110 it is 100 at half way. At the end each row's touch area is as high as the
            // rows are apart.
            move.def.button->setClickableAreaHeight(startHeight + t * (spacing - startHeight));
        }
    };
    if (seconds <= 0.0f) {
        apply(1.0f);
        return;
    }
    _root->runAction(eng::EaseCubicInOut::create(eng::ActionFloat::create(seconds, 0.0f, 1.0f, apply)));
}

// Null only when no menu scene is loaded; without a layer the root comes back unattached.
eng::Node* GameOverMenuController::attachRoot()
{
    if (_root && _root->getParent() == nullptr && _layer) {
        addNodeToLayerWithCameraMask(_root.get(), _layer.get(), 0);
    }
    return _root.get();
}

void GameOverMenuController::slideContainer(
    eng::Node* container, float delay, eng::Vec2 target, float seconds, int tag)
{
    if (container == nullptr) {
        return;
    }
    eng::Action* slide = eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::EaseBackOut::create(eng::MoveTo::create(seconds, target))});
    // The tag sits on the whole sequence, so the delay counts as moving too, and
    // `isMovingBottomActionActive` holds back clicks on sound and scores from the start.
    slide->setTag(tag);
    container->runAction(slide);
}

void GameOverMenuController::animateIntoViewWithDelay(float delay, bool signalEndGame)
{
    if (attachRoot() == nullptr) {
        return;
    }
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    const eng::Vec2 rest {width / 2.0f, restingY(Globals::DeviceScreenCoefficient)};
    // The containers' rest place is already on the screen's middle; the root stays at the layer's
    // origin so that the column is not shifted by it a second time.
    _root->setPosition({0.0f, 0.0f});
    // Each container starts 160 points right of its rest place: at a width of 640 and a
    // coefficient of 1 that is x 480 against 320. The options container gets no slide and stays
    // there, hidden.
    for (auto& [index, def] : _buttons) {
        if (def.buttonNode != nullptr) {
            def.buttonNode->setPosition(rest + eng::Vec2 {WaitingOffset, 0.0f});
        }
    }
    const int mode = getSceneMode();
    const bool menuMode = mode == static_cast<int>(GameSceneMode::GameOver)
        || mode == static_cast<int>(GameSceneMode::MenuStart);
    if (const uiButtonDef* scores = getButton(ScoresIndex); scores && scores->button) {
        scores->button->setEnabled(true);
        scores->button->setTouchEnabled(true);
        scores->buttonNode->setVisible(true);
        scores->buttonNode->setOpacity(255);
    }
    const uiButtonDef* sound = getButton(SoundIndex);
    if (sound && sound->button) {
        sound->button->setEnabled(menuMode);
        sound->buttonNode->setVisible(menuMode);
        sound->button->setTouchEnabled(true);
        sound->buttonNode->setOpacity(255);
    }
    updateSoundButton();
    applyLayout(0.0f);
    if (const uiButtonDef* scores = getButton(ScoresIndex)) {
        slideContainer(scores->buttonNode, delay, rest, SlideInSeconds, menuSlideInActionTag);
    }
    // Sound has its own sequence because the signal sits between its delay and its move. With a
    // delay of 0.3 s the signal goes out at 0.4 s, scores rests at 0.7 s and sound at 0.8 s, so
    // `Msg_Show_End_Game` tells that the menu is arriving, not that it is at rest.
    if (sound != nullptr && sound->buttonNode != nullptr) {
        eng::Action* slide = eng::Sequence::create(
            {eng::DelayTime::create(delay + SoundLag), eng::CallFunc::create([signalEndGame] {
                 if (signalEndGame) {
                     broadcast(Msg_Show_End_Game);
                 }
             }),
                eng::EaseBackOut::create(eng::MoveTo::create(SlideInSeconds, rest))});
        slide->setTag(menuSlideInActionTag);
        sound->buttonNode->runAction(slide);
    } else if (signalEndGame) {
        // Without a sound container there is no sequence to carry the signal, so it goes out at
        // once, before the delay has passed.
        broadcast(Msg_Show_End_Game);
    }
}

void GameOverMenuController::animateOutOfView()
{
    if (attachRoot() == nullptr) {
        return;
    }
    // The x is fixed at 480 here, while `animateOutOfViewWithDelay` measures from the screen's
    // middle: 480 at a width of 640, but 544 at 768.
    const eng::Vec2 out {SlidOutX, restingY(Globals::DeviceScreenCoefficient)};
    for (int index : {ScoresIndex, SoundIndex}) {
        if (const uiButtonDef* def = getButton(static_cast<ButtonIndex>(index))) {
            slideContainer(def->buttonNode, 0.0f, out, SlideOutSeconds, menuSlideOutActionTag);
        }
    }
}

void GameOverMenuController::animateOutOfViewWithDelay(float delay)
{
    if (attachRoot() == nullptr) {
        return;
    }
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    const eng::Vec2 waiting {width / 2.0f + WaitingOffset, restingY(Globals::DeviceScreenCoefficient)};
    for (int index : {ScoresIndex, SoundIndex}) {
        if (const uiButtonDef* def = getButton(static_cast<ButtonIndex>(index))) {
            slideContainer(def->buttonNode, delay, waiting, SlideOutSeconds, menuSlideOutActionTag);
        }
    }
}

// No container is moved or made visible here; they keep the state that earlier calls left them in,
// and `update` drives the root alone.
void GameOverMenuController::animateIntoViewWithPlayer()
{
    if (attachRoot() == nullptr) {
        return;
    }
    updateSoundButton();
    applyLayout(0.0f);
    _follow = FollowState::Following;
    update();
}

void GameOverMenuController::update()
{
    if (_follow != FollowState::Following || !_root) {
        return;
    }
    // A hero without a transform or node leaves the state at Following, so the next call tries
    // again.
    const Transform* transform = Entity::getTransform(_hero);
    if (transform == nullptr || transform->getNode() == nullptr) {
        return;
    }
    // A height of 300 puts the root at -2 * (300 + 20) = -640 and a height of 0 at -40; from -20
    // downwards the minimum holds it at 0.
    const float height = transform->getNode()->getPositionY();
    // The root stays at the layer's origin horizontally, as when the column slides in.
    _root->setPosition({0.0f, std::min(0.0f, FollowDepth * (height + FollowLead))});
    // Only a height of exactly 0 ends the following. The state changes before the broadcast, so
    // later calls of `update` return early and do not send the message again.
    if (height == 0.0f) {
        _follow = FollowState::Arrived;
        broadcast(Msg_Show_End_Game);
    }
}

void GameOverMenuController::setButtonDefScale(const uiButtonDef& def, float scale)
{
    if (def.button) {
        def.button->setRendererScale(scale);
    }
    if (def.shadow != nullptr) {
        def.shadow->setScale(scale);
    }
}

void GameOverMenuController::setButtonDefPosition(const uiButtonDef& def, eng::Vec2 place)
{
    if (def.button) {
        def.button->setPosition(place);
    }
    if (def.shadow != nullptr) {
        def.shadow->setPosition(place);
    }
}

void GameOverMenuController::setVisible(bool visible)
{
    if (_root) {
        _root->setVisible(visible);
    }
}

void GameOverMenuController::updateSoundButton()
{
    if (const uiButtonDef* sound = getButton(SoundIndex); sound && sound->button) {
        sound->button->setButtonState(soundOn() ? 0 : 1);
    }
}

// This only mutes, so that a stored "off" takes hold at load; unmuting is left to the click on the
// sound button.
void GameOverMenuController::updateSoundStatus()
{
    if (!soundOn()) {
        muteAll(true);
    }
}

void GameOverMenuController::updateScoresButton()
{
    if (const uiButtonDef* scores = getButton(ScoresIndex); scores && scores->button) {
        const int mode = getSceneMode();
        scores->button->setButtonState(mode == 2 || mode == 5 ? 1 : 0);
    }
}

// Slides in and out both count, in any container. The entry that follows the hero runs no tagged
// action, so it does not hold back clicks.
bool GameOverMenuController::isMovingBottomActionActive() const
{
    for (const auto& [index, def] : _buttons) {
        if (def.buttonNode != nullptr
            && (def.buttonNode->getNumberOfRunningActionsByTag(menuSlideInActionTag) > 0
                || def.buttonNode->getNumberOfRunningActionsByTag(menuSlideOutActionTag) > 0)) {
            return true;
        }
    }
    return false;
}

void GameOverMenuController::onButtonClickEvent(eng::Node* widget)
{
    const std::string& name = widget->getName();
    if (name == "SoundButton") {
        if (isMovingBottomActionActive()) {
            return;
        }
        UserSettings& settings = UserSettings::getInstance();
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->stopAllEffects();
        }
        // The order differs by direction: `Msg_Sound_Off` goes out before the mute, `Msg_Sound_On`
        // only after the unmute, so a listener that starts a sound on it does not find the audio
        // muted. The setting must be stored before `updateSoundButton`, which reads it back.
        if (soundOn()) {
            broadcast(Msg_Sound_Off);
            muteAll(true);
            settings.setBoolForKey("soundOn", false);
        } else {
            settings.setBoolForKey("soundOn", true);
            muteAll(false);
            broadcast(Msg_Sound_On);
        }
        settings.synchronize();
        updateSoundButton();
    } else if (name == "ScoresButton") {
        if (!isMovingBottomActionActive()) {
            broadcast(Msg_Show_Scores);
        }
    } else if (name == "PlayAgainButton") {
        // Unlike sound and scores, this click goes through while the column slides.
        MsgButtonClicked clicked(widget);
        sendMessage(clicked);
    }
}

void GameOverMenuController::colorifyUIComponentsForTheme(const std::string& theme)
{
    const MenuColours colours = coloursForTheme(theme);
    for (auto& [index, def] : _buttons) {
        if (def.shadow != nullptr) {
            // A tint still running from an earlier theme is stopped first, or both would write the
            // shadow's colour in the same frames.
            def.shadow->stopActionByTag(recolorActionTag);
            eng::Action* tint = eng::Spawn::create({eng::TintTo::create(RecolorSeconds, colours.shadow),
                eng::FadeTo::create(RecolorSeconds, ShadowOpacity)});
            tint->setTag(recolorActionTag);
            def.shadow->runAction(tint);
        }
        if (def.button) {
            def.button->setButtonColors(colours.first, colours.second, RecolorSeconds);
            def.button->setButtonOverlayColors(
                colours.overlay, colours.overlay, colours.overlay, RecolorSeconds);
        }
    }
}

} // namespace kz2
