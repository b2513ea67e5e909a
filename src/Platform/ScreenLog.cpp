/*
 * Shows formatted log lines in a scroll panel laid over the current scene. A line that passes the
 * level mask is formatted on the calling thread, then queued to the main thread, where it becomes
 * a text widget in the panel. A touch listener opens the panel and the exit button closes it.
 * Panel and button exist from construction and are merely attached to or detached from a scene, so
 * lines collect while the panel is closed. `setActiveScene` must have supplied a scene before
 * anything can be seen.
 */
#include "Platform/ScreenLog.h"

#include "Actions/IntervalActions.h"
#include "Core/Globals.h"
#include "Core/Scene.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Input/Touch.h"
#include "Render/SpriteFrameCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"
#include "Widgets/WidgetScrollView.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace kz2 {
namespace {

constexpr const char* EditorSheet = "edres/editor.plist";
constexpr const char* ExitFrame = "editor/exit.png";
constexpr const char* ExitPressedFrame = "editor/exit-on.png";

constexpr std::size_t LineBytes = 8192;
constexpr float PanelHeightShare = 0.35f; // of the visible height
constexpr float InnerExtraHeight = 20; // points
constexpr std::uint8_t PanelOpacity = 240;
constexpr int ListenerPriority = -1; // before the game's listeners
constexpr float OpeningMinimumX = 150; // points from the left where an opening swipe may start
constexpr float OpeningTopBand = 100; // points below the top where an opening swipe may start
constexpr float SlideSeconds = 0.1f;
// Equals 1 minus PanelHeightShare, so the open panel's top edge meets the top of the visible
// height: at 1000 points it covers 650 to 1000.
constexpr float OpenTopShare = 0.65f; // of the visible height: where the open panel's bottom rests
constexpr int PanelZOrder = 1000;
constexpr int ExitZOrder = 1001;
constexpr std::uint16_t OverlayCameraMask = 8;
constexpr float FontSize = 24;
constexpr float LineHeight = 30; // points
constexpr int SpareLines = 2;
constexpr float ScrollSeconds = 0.001f;

// Levels are compared as whole values, not bit by bit, so a combination such as 12 falls to the
// default and is drawn red.
eng::Color4B colourOfLevel(std::int32_t level)
{
    switch (level) {
    case ScreenLog::WarningLevel:
        return {255, 127, 32, 255};
    case ScreenLog::InfoLevel:
        return {0, 42, 12, 255};
    case ScreenLog::DebugLevel:
    case ScreenLog::VerboseLevel:
        return {0, 0, 0, 255};
    default:
        return {255, 32, 32, 255};
    }
}

} // namespace

ScreenLog* ScreenLog::getInstance()
{
    if (!_sInstance) {
        _sInstance.reset(new ScreenLog());
    }
    return _sInstance.get();
}

void ScreenLog::destroyInstance()
{
    _sInstance.reset();
}

ScreenLog::ScreenLog()
{
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(EditorSheet);
    eng::Director* director = eng::Director::getInstance();
    const eng::Size visible = director->getVisibleSize();
    const eng::Vec2 origin = director->getVisibleOrigin();

    _panel = eng::ui::ScrollView::create();
    _panel->setDirection(eng::ui::ScrollView::Direction::Vertical);
    _panel->setContentSize({visible.width, visible.height * PanelHeightShare});
    _panel->setInnerContainerSize({visible.width, visible.height * PanelHeightShare + InnerExtraHeight});
    _panel->setInertiaScrollEnabled(true);
    _panel->setBounceEnabled(false);
    _panel->setAnchorPoint({0, 0});
    _panel->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::Solid);
    _panel->setBackGroundColor(eng::Color3B {255, 255, 255});
    _panel->setOpacity(PanelOpacity);
    _panel->setCascadeColorEnabled(false);

    _exitButton
        = eng::ui::Button::create(ExitFrame, ExitPressedFrame, ExitFrame, eng::ui::TextureResType::Plist);
    _exitButton->setAnchorPoint({1, 1});
    _exitButton->setPosition(origin + eng::Vec2 {visible.width, visible.height});
    // Goes through `_sInstance` rather than a captured pointer, so a click after the log has been
    // destroyed does nothing.
    _exitButton->addClickEventListener([](eng::Ref*) {
        if (_sInstance) {
            _sInstance->onExitButtonTouched();
        }
    });

    _listener = eng::EventListenerTouchOneByOne::create();
    // Touches go on to the game's listeners as well, so the log does not block play.
    _listener->setSwallowTouches(false);
    _listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        touchBegan(touch->getLocation());
        return true;
    };
    _listener->onTouchEnded = [this](eng::Touch*, eng::Event*) { touchEnded(); };
    _listener->onTouchCancelled = [this](eng::Touch*, eng::Event*) { _touchStarted = false; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(_listener.get(), ListenerPriority);
}

ScreenLog::~ScreenLog()
{
    // The listener's callbacks capture `this`, so it must leave the dispatcher before the object
    // goes.
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
    _panel->removeFromParent();
    _exitButton->removeFromParent();
}

void ScreenLog::setActiveScene(eng::Node* scene)
{
    _scene = scene;
    if (_open && _scene) {
        showIn(_scene.get());
    }
}

void ScreenLog::showIn(eng::Node* scene)
{
    // A node can have one parent, so both leave the old scene first; the log's own references keep
    // them alive in between.
    _panel->removeFromParent();
    _exitButton->removeFromParent();
    scene->addChild(_panel.get(), PanelZOrder);
    scene->addChild(_exitButton.get(), ExitZOrder);
    _panel->setCameraMask(OverlayCameraMask);
    _exitButton->setCameraMask(OverlayCameraMask);
}

void ScreenLog::log(std::int32_t level, const char* format, ...)
{
    // The mask starts at 0, which lets nothing through. A mask of 12 passes levels 4 and 8 and
    // drops 16 and 32.
    if (!format || (level & _levelMask.load()) == 0) {
        return;
    }
    std::array<char, LineBytes> buffer {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    // The text is copied into the closure because the buffer ends with this call, and the instance
    // is looked up again because it may be gone when the function runs.
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [level, text = std::string(buffer.data())] {
            if (_sInstance) {
                _sInstance->appendLogMessage(level, text);
            }
        });
}

void ScreenLog::appendLogMessage(std::int32_t level, const std::string& text)
{
    eng::RefPtr<eng::ui::Text> label = eng::ui::Text::create(text, fontFilename, FontSize);
    label->setAnchorPoint({0, 0});
    label->setTextColor(colourOfLevel(level));
    _messages.insert(_messages.begin(), ScreenLogMessage {level, text, label});
    _panel->addChild(label.get());
    label->setCameraMask(_panel->getCameraMask());

    // The inner area grows here but does not shrink. With 1000 visible points it starts at 370,
    // enough for 10 lines, (10 + 2) * 30 = 360; the eleventh needs 390 and enlarges it.
    const float needed = static_cast<float>(_messages.size() + SpareLines) * LineHeight;
    eng::Size inner = _panel->getInnerContainerSize();
    if (inner.height < needed) {
        _panel->setInnerContainerSize({inner.width, needed});
    }
    // The list is newest first and y counts up from the bottom, so the newest line sits at 0 and
    // older ones move up.
    float y = 0;
    for (const ScreenLogMessage& message : _messages) {
        message.label->setPosition({0, y});
        y += LineHeight;
    }
    _panel->scrollToBottom(ScrollSeconds, false);
}

void ScreenLog::touchBegan(eng::Vec2 location)
{
    _touchStarted = true;
    _touchStart = _lastTouch = location;
}

void ScreenLog::touchEnded()
{
    const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    // Judged by where the touch began: with 960 visible points it must start right of 150 and at
    // 860 or higher, while the panel is detached.
    if (_touchStarted && _touchStart.x > OpeningMinimumX && _touchStart.y >= visibleHeight - OpeningTopBand
        && !_panel->getParent()) {
        open();
    }
    _touchStarted = false;
}

void ScreenLog::open()
{
    _panel->removeFromParent();
    _exitButton->removeFromParent();
    Scene* active = Globals::getActiveScene();
    if (_scene && active && active->getSceneNode()) {
        showIn(_scene.get());
    }
    const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    _panel->setPosition({0, visibleHeight});
    _panel->runAction(eng::MoveTo::create(SlideSeconds, {0, visibleHeight * OpenTopShare}));
    // Set even when no scene took the panel, so the next `setActiveScene` with a scene shows it.
    _open = true;
}

void ScreenLog::onExitButtonTouched()
{
    _panel->removeFromParent();
    _exitButton->removeFromParent();
    _open = false;
}

} // namespace kz2
