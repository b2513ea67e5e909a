/*
 * Shows the start screen, loads the startup resources behind it and then takes the player through
 * consent and a device speed check. Building the screen comes first, then a short intro whose end
 * announces the scene and queues the resources; update watches for the package and starts the exit
 * animation. From there the steps are chained by broadcast messages that come back through
 * handleMessage, ending with the message that the device performance is known. Delayed callbacks
 * hold a weak reference to a token owned by the scene, so they do nothing once it is destroyed.
 */
#include "Game/LoadingScene.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/Easing.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Application.h"
#include "Base/Report.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollingBackgrounds.h"
#include "Files/UserDefaults.h"
#include "Input/Controller.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Input/Touch.h"
#include "Managers/AdsManager.h"
#include "Platform/PlatformMessages.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"
#include "UI/AgeGateCardController.h"
#include "UI/ConsentCardController.h"
#include "Widgets/LayoutPass.h"
#include "Widgets/Text.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr int TouchPriority = -1;
constexpr float DesignWidth = 640.0f; // points
constexpr float Half = 0.5f;
constexpr float NoticeGap = 20.0f; // points above the bottom notch
constexpr float NoticeFadeSeconds = 0.25f;
constexpr float NoticeRise = 40.0f; // points
constexpr float NoticeRiseSeconds = 1.0f;
constexpr float NoticeLinkGap = 4.0f; // points between the risen notice and the link below it
// Each halving doubles the precision, so 24 of them leave an error of about 0.00000006 of the rise
// time.
constexpr int ClearingSteps = 24; // halvings of the search for the moment the notice clears the link
constexpr float NoConsentWait = 0.45f; // seconds
constexpr float PrivacyWait = 0.85f; // seconds, or later if the notice has not yet cleared the link
constexpr float PrivacyFadeSeconds = 0.4f;
constexpr std::uint8_t PrivacyOpacity = 200;
constexpr float PrivacyFontSize = 28.0f;
constexpr float ExitDrop = -140.0f; // points
constexpr float ExitSeconds = 0.32f;
constexpr float ExitEaseRate = 3.0f;
constexpr int ProbeLayers = 5;
constexpr const char* LogoUnderCardsKey = "LogoUnderCards";
constexpr float LogoBackSeconds = 0.3f;
constexpr std::int32_t SlowDevice = 1; // the values of Globals::DevicePerformance
constexpr std::int32_t NormalDevice = 2;
constexpr const char* LayoutScene = "loading3";
constexpr const char* LogoScene = "loadinglogo_2";
constexpr const char* LoadingFrames = "res/loading.plist";
constexpr const char* ProbeImage = "res/transparent-pixel.png";
constexpr const char* PrivacyFont = "fonts/pogolarkbold_v2.ttf";
constexpr eng::Color4B NoticeColour {90, 90, 90, 255}; // of the notice when the layout has none

void broadcast(std::int32_t id)
{
    Message message(id);
    sendMessage(message);
}

eng::ui::Text* makeNoticeLabel(eng::Node* layout)
{
    // The cast also gives null when a node of that name is not a text, and then the fallback is
    // used. A fallback label has no parent yet, which is how buildScreen knows that it must add
    // it.
    if (auto* label = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("CopyrightLabel", layout))) {
        return label;
    }
    // Without the layout the notice still shows and still paces the boot.
    eng::ui::Text* label = eng::ui::Text::create("", PrivacyFont, PrivacyFontSize);
    label->setTextColor(NoticeColour);
    return label;
}

} // namespace

// How far the notice must rise for its bottom edge to sit 4 points above the link's top edge. With
// the notice's bottom at 24 and the link's top at 56 that is 56 - 24 + 4 = 36. Zero or less means
// that it is already clear.
float noticeClearance(const eng::Rect& notice, const eng::Rect& link)
{
    return link.maxY() - notice.minY() + NoticeLinkGap;
}

// Inverts the ease curve by bisection: given a share of the distance, it returns the share of the
// time needed. Half of the distance takes half of the time, while 0.9 of it takes about 0.71.
float easedRiseFractionAt(float part)
{
    if (part <= 0.0f) {
        return 0.0f;
    }
    if (part >= 1.0f) {
        return 1.0f;
    }
    // The first time at which the eased rise has covered at least `part`; the curve only climbs.
    float low = 0.0f;
    // Through the whole search the curve at high has reached the part and at low it has not.
    // Returning high therefore errs on the late side, when the notice is already clear.
    float high = 1.0f;
    for (int step = 0; step < ClearingSteps; ++step) {
        const float middle = (low + high) * Half;
        if (eng::ease::cubicInOut(middle) >= part) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return high;
}

LoadingScene::LoadingScene(LoadingSettings settings)
    : _settings(std::move(settings))
    , _package("startup")
{
    _touchListener = eng::EventListenerTouchOneByOne::create();
    // The lambdas capture the raw scene pointer, so each checks this weak reference first; it
    // expires with the scene. A touch that begins after that is not claimed.
    const std::weak_ptr<int> alive = _alive;
    _touchListener->onTouchBegan = [this, alive](eng::Touch* touch, eng::Event*) {
        return !alive.expired() && onTouchBegan(touch->getLocation());
    };
    _touchListener->onTouchEnded = [this, alive](eng::Touch* touch, eng::Event*) {
        if (!alive.expired()) {
            onTouchEnded(touch->getLocation());
        }
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        _touchListener.get(), TouchPriority);
}

// The scene's nodes can outlive this object, so listeners and actions that would call back into it
// are taken off here.
LoadingScene::~LoadingScene()
{
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    removeTouchListener();
    if (_controllerListener) {
        dispatcher->removeEventListener(_controllerListener.get());
        _controllerListener = nullptr;
    }
    if (eng::Node* node = getSceneNode()) {
        // The director may still draw this scene until the next one replaces it.
        node->stopAllActions();
    }
    // Stopping the scene node's actions does not reach its children, and the notice and the link
    // run actions of their own.
    if (_noticeLabel) {
        _noticeLabel->stopAllActions();
    }
    if (_privacyText) {
        _privacyText->stopAllActions();
    }
}

// Wraps a member function for use as a delayed callback: the wrapper checks the life token before
// it touches the scene, so it may fire after the scene has gone.
std::function<void()> LoadingScene::guarded(void (LoadingScene::*step)())
{
    return [this, step, alive = std::weak_ptr<int>(_alive)] {
        if (!alive.expired()) {
            (this->*step)();
        }
    };
}

// Called when the exit animation ends and again from the destructor; clearing the pointer makes
// the second call do nothing.
void LoadingScene::removeTouchListener()
{
    if (_touchListener) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
        _touchListener = nullptr;
    }
}

// Needs the scene node to exist, since the listener takes its priority from that node's place in
// the scene graph.
void LoadingScene::bindControllerSupport(eng::Node* sceneNode)
{
    _controllerListener = eng::EventListenerController::create();
    _controllerListener->onKeyDown
        = [this, alive = std::weak_ptr<int>(_alive)](eng::Controller*, int key, eng::Event*) {
              if (!alive.expired()) {
                  onControllerKeyDown(key);
              }
          };
    eng::Controller::startDiscoveryController();
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _controllerListener.get(), sceneNode);
}

// The order matters: the listener and the screen need the scene node, and startAnimation uses the
// notice label that buildScreen makes.
void LoadingScene::load()
{
    setSceneNode(eng::Scene::create());
    bindControllerSupport(getSceneNode());
    buildScreen();
    startAnimation();
    getSceneNode()->schedule(
        [step = guarded(&LoadingScene::keepLogoUnderCards)](float) { step(); }, LogoUnderCardsKey);
    _loaded = true;
}

void LoadingScene::buildScreen()
{
    eng::Node* scene = getSceneNode();
    SceneFileCache& cache = SceneFileCache::getInstance();
    eng::Node* layout = cache.createNode(LayoutScene);
    eng::Node* logo = cache.createNode(LogoScene);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // The message doubles as the reply: a handler writes the height into it, and the zero stands
    // if none does.
    MsgPlatformInt notch(Msg_Device_Get_BottomNotchHeight, 0);
    sendMessage(notch);

    if (ClassicBackgroundNode* background = ClassicBackgroundNode::generateCustomBackground()) {
        background->setAnchorPoint({0.0f, Half});
        background->setPosition({0.0f, visible.height * Half});
        scene->addChild(background);
    }
    if (layout != nullptr) {
        // The size is set before the layout pass, so that the children are laid out for the
        // visible screen and not for the size in the file.
        layout->setContentSize(visible);
        layout->setAnchorPoint({0.0f, 0.0f});
        layout->setPosition({0.0f, 0.0f});
        eng::ui::layOutTree(layout);
        if (eng::Node* logoNode = findFirstNodeWithName("LogoNode", layout)) {
            _logo = logoNode;
            if (logo != nullptr) {
                logoNode->addChild(logo);
            }
            // The layout is drawn for a width of 640. On a view 720 wide the logo moves right by
            // (720 - 640) / 2 = 40 points. The position is published after this shift, so readers
            // get the final place.
            logoNode->setPositionX(logoNode->getPositionX() + (visible.width - DesignWidth) * Half);
            Globals::_properties[Key::LogoX].setFloat(logoNode->getPositionX());
            Globals::_properties[Key::LogoY].setFloat(logoNode->getPositionY());
        } else {
            eng::report(std::string("skeno/") + LayoutScene + ".scene: no node \"LogoNode\"");
        }
        scene->addChild(layout);
    }
    _noticeLabel = makeNoticeLabel(layout);
    // A label found in the layout is already in the tree and must not be added to a second parent.
    if (_noticeLabel->getParent() == nullptr) {
        scene->addChild(_noticeLabel.get());
    }
    _noticeLabel->setString(_settings.noticeLine);
    // The notice starts invisible and fades in when consent is already stored. Without it the
    // label stays transparent, yet still carries the exit animation that moves the start along.
    _noticeLabel->setOpacity(0);
    _noticeLabel->setPosition({visible.width * Half, static_cast<float>(notch.value) + NoticeGap});
}

void LoadingScene::startAnimation()
{
    // The state machine takes the scene in before the first resources are queued.
    const auto announceThenLoad = [this, alive = std::weak_ptr<int>(_alive)] {
        // Handed to the scheduler so that it does not run inside the action that triggered it. The
        // scene may be destroyed before its turn comes, hence the check inside.
        eng::Director::getInstance()->getScheduler()->performFunctionInMainThread([this, alive] {
            if (alive.expired()) {
                return;
            }
            MsgWithScene ready(Msg_Initial_Scene_Ready, this);
            sendMessage(ready);
            // Handlers of the ready message run during the send and could destroy this scene, so
            // the token is checked again before a member is used.
            if (!alive.expired()) {
                loadResources();
            }
        });
    };
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    if (eng::UserDefaults::getInstance().getBoolForKey(ConsentKey, false)) {
        _privacyText = eng::ui::Text::create("privacy policy", PrivacyFont, PrivacyFontSize);
        _privacyText->setTextColor({0, 0, 0, 255});
        _privacyText->setAnchorPoint({Half, Half});
        _privacyText->setTextHorizontalAlignment(eng::TextHAlignment::Center);
        _privacyText->setTextVerticalAlignment(eng::TextVAlignment::Center);
        _privacyText->setPosition({visible.width * Half, _noticeLabel->getPositionY()});
        _privacyText->setOpacity(0);
        getSceneNode()->addChild(_privacyText.get());
        // The link takes the notice's place, so it shows only once the rising notice is clear of it.
        const float clearance
            = noticeClearance(_noticeLabel->getBoundingBox(), _privacyText->getBoundingBox());
        // The notice rises at least 40 points, and further if the link is tall. This also keeps
        // the division below away from zero.
        const float rise = std::max(NoticeRise, clearance);
        // The fraction covers the rise alone, so the fade before it is added. With a clearance of
        // 36 and a rise of 40 the part is 0.9, reached after about 0.71 of the one second rise:
        // 0.25 + 0.71 = 0.96 seconds, which beats the minimum of 0.85.
        const float wait = std::max(
            PrivacyWait, NoticeFadeSeconds + NoticeRiseSeconds * easedRiseFractionAt(clearance / rise));
        // Loading is announced when the rise has ended, 1.25 seconds in, so the notice is at rest
        // before the exit animation can move it.
        _noticeLabel->runAction(eng::Sequence::create({eng::FadeIn::create(NoticeFadeSeconds),
            eng::EaseCubicInOut::create(eng::MoveBy::create(NoticeRiseSeconds, {0.0f, rise})),
            eng::CallFunc::create(announceThenLoad)}));
        _privacyText->runAction(eng::Sequence::create(
            {eng::DelayTime::create(wait), eng::FadeTo::create(PrivacyFadeSeconds, PrivacyOpacity)}));
    } else {
        getSceneNode()->runAction(eng::Sequence::create(
            {eng::DelayTime::create(NoConsentWait), eng::CallFunc::create(announceThenLoad)}));
    }
}

// Polls the package while resources are loading. exitAnimation changes the state at once, so the
// exit starts a single time.
void LoadingScene::update()
{
    if (_resourceState == ResourceState::Loading && _package.isPackageLoaded()) {
        exitAnimation();
    }
}

// A card fades in over the logo, which would show through its paper: the logo waits hidden while a
// card is on the screen and comes back once the card has gone.
void LoadingScene::keepLogoUnderCards()
{
    const AgeGateCardController* ageCard = AdsManager::getInstance().getAgeGateCard();
    const bool covered = (_consentCard && _consentCard->isOnScreen())
        || (ageCard != nullptr && ageCard->getCardNode()->getParent() != nullptr);
    // This is called again and again by the schedule, so it acts just when the covered state
    // changes; otherwise the fade would restart each time and never finish.
    if (!_logo || covered == _logoCovered) {
        return;
    }
    _logoCovered = covered;
    // A fade in may still be running when a card appears.
    _logo->stopAllActions();
    _logo->setVisible(!covered);
    if (!covered) {
        _logo->setOpacity(0);
        _logo->runAction(eng::FadeIn::create(LogoBackSeconds));
    }
}

void LoadingScene::exitAnimation()
{
    _resourceState = ResourceState::Leaving;
    // Builds a new action for each call, because a running action belongs to one node and cannot
    // be shared by the notice and the link.
    const auto drop = [] {
        return eng::EaseIn::create(eng::MoveBy::create(ExitSeconds, {0.0f, ExitDrop}), ExitEaseRate);
    };
    // The notice carries the callback because it always exists, while the link is there just when
    // consent was stored at the start.
    _noticeLabel->runAction(
        eng::Sequence::create({drop(), eng::CallFunc::create(guarded(&LoadingScene::exitDone))}));
    if (_privacyText) {
        _privacyText->runAction(drop());
    }
}

void LoadingScene::exitDone()
{
    // The privacy corner stops responding before the message goes out that leads to the consent
    // card.
    removeTouchListener();
    broadcast(Msg_Loading_Animation_Done);
}

// Each message here starts the next step of the boot: the end of the animation leads to the
// consent check, an agreed or stored consent to the performance check.
void LoadingScene::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Button_Clicked:
        if (const auto* clicked = message.as<MsgButtonClicked>()) {
            const eng::Node* node = clicked->senderNode();
            if (node != nullptr && node->getName() == "PlayAgainButton") {
                broadcast(Msg_New_Game_Scene);
            }
        }
        break;
    case Msg_Loading_Animation_Done:
        if (eng::UserDefaults::getInstance().getBoolForKey(ConsentKey, false)) {
            broadcast(Msg_Check_Device_Performance);
        } else {
            showConsentCard();
        }
        break;
    case Msg_Consent_Result:
        // An answer that is not an agreement stores nothing and starts no further step here.
        if (const auto* result = message.as<MsgConsentResult>(); result && result->agreed) {
            eng::UserDefaults::getInstance().setBoolForKey(ConsentKey, true);
            // Written out before the boot goes on, so that the answer is kept even if the program
            // ends soon after.
            eng::UserDefaults::getInstance().flush();
            broadcast(Msg_Check_Device_Performance);
        }
        break;
    case Msg_Check_Device_Performance:
        checkDevicePerformance();
        break;
    default:
        break;
    }
}

void LoadingScene::showConsentCard()
{
    _consentCard = ConsentCardController::create();
    if (_consentCard == nullptr) {
        // Without the card the start would stop here for good; it is asked for again next start.
        eng::report("skeno/consentcard_agree.scene: the consent card cannot be built; starting without it");
        broadcast(Msg_Check_Device_Performance);
        return;
    }
    // The answer is sent as a message and handled in handleMessage; the callback captures nothing,
    // so it does not depend on this scene's life.
    _consentCard->onAnswer = [](bool agreed) {
        MsgConsentResult result(agreed);
        sendMessage(result);
    };
    _consentCard->animateCardIntoView(getSceneNode());
    // Called directly so that the logo's state is brought up to date now and not at the next
    // scheduled run.
    keepLogoUnderCards();
}

// All three buttons send the card out with the same argument; without a card on the screen the key
// is ignored.
void LoadingScene::onControllerKeyDown(int keyCode)
{
    const bool accepts = keyCode == static_cast<int>(eng::ControllerKey::ButtonA)
        || keyCode == static_cast<int>(eng::ControllerKey::ButtonB)
        || keyCode == static_cast<int>(eng::ControllerKey::ButtonStart);
    if (accepts && _consentCard && _consentCard->isOnScreen()) {
        _consentCard->animateCardOutView(true);
    }
}

void LoadingScene::checkDevicePerformance()
{
    // Zero is the default for a missing entry, so it means that no verdict has been stored. A
    // stored value is used as it is and skips the probe.
    const int stored = eng::UserDefaults::getInstance().getIntegerForKey(PerformanceKey, 0);
    if (stored != 0) {
        Globals::DevicePerformance = stored;
        broadcast(Msg_Device_Performance_Known);
        return;
    }
    startProbe();
}

// Puts up to five screen-high sprites on top of each other to load the renderer, lets them draw
// for ProbeSeconds and then judges the frame rate. If a sprite cannot be created the probe goes on
// with fewer layers, so the verdict still comes and the boot does not stall.
void LoadingScene::startProbe()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    for (int layer = 0; layer < ProbeLayers; ++layer) {
        eng::Sprite* sprite = eng::Sprite::create(ProbeImage);
        if (sprite == nullptr) {
            break;
        }
        eng::Texture2D::TexParams params;
        // Repeat wrapping lets the texture rectangle below reach beyond the image's own size.
        params.wrapS = eng::Texture2D::Wrap::Repeat;
        params.wrapT = eng::Texture2D::Wrap::Repeat;
        sprite->getTexture()->setTexParameters(params);
        sprite->setTextureRect({0.0f, 0.0f, DesignWidth, visible.height});
        sprite->setPosition({DesignWidth * Half, visible.height * Half});
        getSceneNode()->addChild(sprite);
    }
    getSceneNode()->runAction(eng::Sequence::create(
        {eng::DelayTime::create(ProbeSeconds), eng::CallFunc::create(guarded(&LoadingScene::probeVerdict))}));
}

// A factor above the limit means slow. That verdict holds for this run and is not stored, so the
// next start measures again; a normal verdict is stored and ends the probing for later starts.
void LoadingScene::probeVerdict()
{
    if (CoreTime::averageFpsFactor > SlowFpsFactor) {
        Globals::DevicePerformance = SlowDevice;
    } else {
        Globals::DevicePerformance = NormalDevice;
        eng::UserDefaults::getInstance().setIntegerForKey(PerformanceKey, NormalDevice);
        eng::UserDefaults::getInstance().flush();
    }
    broadcast(Msg_Device_Performance_Known);
}

bool LoadingScene::onTouchBegan(eng::Vec2 location)
{
    _touchStart = location;
    _lastTouch = location;
    _touchDown = true;
    // Claiming the touch is what makes its end arrive at onTouchEnded.
    return true;
}

void LoadingScene::onTouchEnded(eng::Vec2 location)
{
    _lastTouch = location;
    // The place where the finger lifts decides, not where it went down. The corner is measured
    // from the origin at the bottom left.
    const bool inCorner = location.x <= PrivacyCorner && location.y <= PrivacyCorner;
    if (_touchDown && !_privacyPageOpened && inCorner) {
        // Set before the address is looked at, so the page opens at most once in the life of this
        // scene.
        _privacyPageOpened = true;
        if (!_settings.privacyPageUrl.empty()) {
            eng::Application::openURL(_settings.privacyPageUrl);
        }
    }
    _touchDown = false;
}

void LoadingScene::unload()
{
    // The frame cache is shared by the whole program, so the loading frames would stay in it after
    // this scene if they were not removed here.
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(LoadingFrames);
}

} // namespace kz2
