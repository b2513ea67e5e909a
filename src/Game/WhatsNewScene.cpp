/*
 * Runs one screen as a small state machine. load() dims the background, sends the logo off and
 * drops in the picture; the end of that drop moves Arriving to Settled, from where a tap may
 * leave. The exit button may leave earlier. Both ways meet in leave(), which stores the version
 * and the demo count, plays the exit and ends in left(), which asks for the game scene. Delayed
 * steps and input callbacks check a shared token first, since they can outlast this object.
 */
#include "Game/WhatsNewScene.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Report.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Files/UserDefaults.h"
#include "Game/SceneRecipes.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Input/Touch.h"
#include "Platform/PlatformMessages.h"
#include "Render/LayerColor.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"
#include "Widgets/Button.h"

namespace kz2 {
namespace {

constexpr int TouchPriority = -1; // ahead of the scene graph
constexpr std::uint8_t DimmedOpacity = 75;
constexpr float DimSeconds = 0.3f;
constexpr float LogoSeconds = 0.3f;
constexpr eng::Vec2 Lift {0.0f, 300.0f}; // points: how far the logo and the leaving picture rise
constexpr float ArriveSeconds = 0.8f;
constexpr float LeaveSeconds = 0.3f;
constexpr eng::Vec2 MonsterPosition {220.0f, 140.0f}; // points in the picture
constexpr float MonsterScale = 0.9f;
constexpr float ExitInsetX = 51.0f; // points in from the picture's right edge
constexpr float ExitInsetY = 56.0f; // points down from its top edge
constexpr int PictureZOrder = 10;
constexpr float Half = 0.5f;

eng::Node* nodeOf(EntityId id)
{
    const Transform* transform = Entity::getTransform(id);
    return transform ? transform->getNode() : nullptr;
}

} // namespace

WhatsNewScene::WhatsNewScene()
{
    _touchListener = eng::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan
        = [this, alive = std::weak_ptr<int>(_alive)](eng::Touch* touch, eng::Event*) {
              // An expired token ends the test early, so the bare this pointer is not used after
              // destruction.
              return !alive.expired() && onTouchBegan(touch->getLocation());
          };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        _touchListener.get(), TouchPriority);
}

WhatsNewScene::~WhatsNewScene()
{
    unload();
}

// Wraps a member step for use in an action. The lambda holds the token weakly, so it does not keep
// the token alive itself, and a step that comes due after destruction does nothing.
std::function<void()> WhatsNewScene::guarded(void (WhatsNewScene::*step)())
{
    return [this, step, alive = std::weak_ptr<int>(_alive)] {
        if (!alive.expired()) {
            (this->*step)();
        }
    };
}

void WhatsNewScene::load()
{
    setSceneNode(eng::Scene::create());
    resourceHelper::loadSpriteSheetToCache(SheetName);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // Starts fully transparent; the fade stops at opacity 75 of 255, about 29 percent, so the
    // layer never turns solid black.
    _blackLayer = eng::LayerColor::create({0, 0, 0, 0}, visible.width, visible.height);
    getSceneNode()->addChild(_blackLayer.get());
    _blackLayer->runAction(eng::FadeTo::create(DimSeconds, DimmedOpacity));
    liftLogo();
    buildPicture();
    _loaded = true;
}

void WhatsNewScene::liftLogo()
{
    const auto& recipe = sceneRecipes().createLogo;
    const EntityId logo = recipe ? recipe() : EntityId {};
    eng::Node* node = nodeOf(logo);
    if (node == nullptr) {
        return;
    }
    node->setPosition({Entity::readFloat(Globals::_properties, Key::LogoX),
        Entity::readFloat(Globals::_properties, Key::LogoY)});
    addEntityToScene(logo);
    evaluateActiveEntities();
    getSceneNode()->addChild(node);
    node->runAction(
        eng::Spawn::create({eng::FadeOut::create(LogoSeconds), eng::MoveBy::create(LogoSeconds, Lift)}));
}

void WhatsNewScene::buildPicture()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    _picture = resourceHelper::getSpriteForTheme(PictureFrame);
    if (!_picture) {
        // Without its picture there is nothing to read: the player leaves with the first tap.
        _state = State::Settled;
        return;
    }
    _state = State::Arriving;
    const eng::Vec2 centre {visible.width * Half, visible.height * Half};
    // Starts a full picture height above the top edge, out of view: in a view 1000 points high, a
    // picture 600 high starts at y 1600 and falls to 500.
    _picture->setPosition({centre.x, visible.height + _picture->getContentSize().height});
    getSceneNode()->addChild(_picture.get(), PictureZOrder);
    addDemoMonster();

    const eng::Size size = _picture->getContentSize();
    _exitButton
        = eng::ui::Button::create(ExitFrame, ExitPressedFrame, ExitFrame, eng::ui::TextureResType::Plist);
    // Measured in the picture's own space, so the button travels with it: on a 640 by 900 picture
    // it sits at (589, 844).
    _exitButton->setPosition({size.width - ExitInsetX, size.height - ExitInsetY});
    _exitButton->addClickEventListener([this, alive = std::weak_ptr<int>(_alive)](eng::Ref*) {
        if (!alive.expired()) {
            onExitButtonClicked();
        }
    });
    _picture->addChild(_exitButton.get());
    _picture->runAction(
        eng::Sequence::create({eng::EaseBounceOut::create(eng::MoveTo::create(ArriveSeconds, centre)),
            eng::CallFunc::create(guarded(&WhatsNewScene::settled))}));
}

void WhatsNewScene::addDemoMonster()
{
    const auto& recipe = sceneRecipes().createWhatsNewMonster;
    if (!recipe) {
        eng::report("what's new: no recipe installed for its monster; the picture shows none");
        return;
    }
    const EntityId monster = recipe();
    eng::Node* node = nodeOf(monster);
    if (node == nullptr) {
        return;
    }
    if (node->getParent() != nullptr) {
        node->removeFromParent();
    }
    node->setPosition(MonsterPosition);
    node->setScale(MonsterScale);
    _picture->addChild(node);
    addEntityToScene(monster);
    evaluateActiveEntities();
}

void WhatsNewScene::settled()
{
    // The check keeps a late end of the arrival from turning Leaving back into Settled, which
    // would let leave() run twice.
    if (_state == State::Arriving) {
        _state = State::Settled;
    }
}

bool WhatsNewScene::onTouchBegan(eng::Vec2)
{
    // While the picture is still falling the touch is not claimed, so it can go on to the exit
    // button.
    if (_state != State::Settled) {
        return false;
    }
    leave();
    return true;
}

void WhatsNewScene::onExitButtonClicked()
{
    leave();
}

void WhatsNewScene::leave()
{
    // The first call wins: a second tap during the 0.3-second exit finds Leaving and returns, so
    // the game scene is requested once.
    if (_state == State::Leaving || !_loaded) {
        return;
    }
    _state = State::Leaving;
    MsgBuildInfo build;
    // Sent before anything is stored, because versionName is read back from this same message
    // below.
    sendMessage(build);
    eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
    defaults.setStringForKey(VersionKey, build.versionName);
    defaults.setIntegerForKey(DemoKey, DemoGames);
    defaults.flush();
    Globals::setPlayerEntityId({});
    if (!_picture) {
        left();
        return;
    }
    // The button can interrupt the fall; without this the unfinished MoveTo would pull against the
    // MoveBy that lifts the picture.
    _picture->stopAllActions();
    _picture->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::FadeOut::create(LeaveSeconds), eng::MoveBy::create(LeaveSeconds, Lift)}),
            eng::CallFunc::create(guarded(&WhatsNewScene::left))}));
}

void WhatsNewScene::left()
{
    MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::MenuStartAfterWhatsNew));
    sendMessage(open);
}

void WhatsNewScene::update()
{
    evaluateActiveEntities();
}

// Runs again from the destructor, so the listener is removed only while still held. With _loaded
// false, a later leave() returns at once.
void WhatsNewScene::unload()
{
    if (_touchListener) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
        _touchListener = nullptr;
    }
    if (eng::Node* node = getSceneNode()) {
        // The director may still draw this scene until the next one replaces it.
        node->stopAllActions();
    }
    // Cancels a pending settled() or left(), so an unloaded scene does not ask for the next one.
    if (_picture) {
        _picture->stopAllActions();
    }
    destroyAllEntities();
    _loaded = false;
}

} // namespace kz2
