#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class EventListenerTouchOneByOne;
class Node;
} // namespace eng

namespace eng::ui {
class Button;
class ScrollView;
class Text;
} // namespace eng::ui

namespace kz2 {

// One line of the screen log and the text widget that shows it.
struct ScreenLogMessage {
    static constexpr std::int32_t DefaultLevel = 32;

    std::int32_t level = DefaultLevel;
    std::string text;
    eng::RefPtr<eng::ui::Text> label;
};

// An on-screen log for development: lines logged from any thread with a level that the mask lets
// through are shown, newest at the bottom, in a white panel that a swipe down from the top right
// corner slides in and its exit button closes.
class ScreenLog {
public:
    static constexpr std::int32_t WarningLevel = 4;
    static constexpr std::int32_t InfoLevel = 8;
    static constexpr std::int32_t DebugLevel = 16;
    static constexpr std::int32_t VerboseLevel = 32;

    static ScreenLog* getInstance();
    // Drops the log, its panel and its touch listener (tests).
    static void destroyInstance();
    ~ScreenLog();
    ScreenLog(const ScreenLog&) = delete;
    ScreenLog& operator=(const ScreenLog&) = delete;

    // The scene that shows the panel; an open panel moves there at once.
    void setActiveScene(eng::Node* scene);
    static void setFontFile(const std::string& file) { fontFilename = file; }
    void setLevelMask(std::int32_t mask) { _levelMask = mask; }

    // Any thread: formats the line and hands it to the main thread.
    [[gnu::format(printf, 3, 4)]] void log(std::int32_t level, const char* format, ...);
    // Main thread.
    void appendLogMessage(std::int32_t level, const std::string& text);
    void onExitButtonTouched();

    bool isOpen() const { return _open; }
    eng::ui::ScrollView* getPanel() const { return _panel.get(); }
    eng::ui::Button* getExitButton() const { return _exitButton.get(); }
    const std::vector<ScreenLogMessage>& getMessages() const { return _messages; }

    static inline std::string fontFilename;

private:
    ScreenLog();

    void touchBegan(eng::Vec2 location);
    void touchEnded();
    void open();
    void showIn(eng::Node* scene);

    static inline std::unique_ptr<ScreenLog> _sInstance;

    bool _touchStarted = false;
    bool _open = false;
    eng::Vec2 _touchStart;
    eng::Vec2 _lastTouch;
    std::atomic<std::int32_t> _levelMask {0};
    eng::RefPtr<eng::ui::ScrollView> _panel;
    eng::RefPtr<eng::ui::Button> _exitButton;
    eng::RefPtr<eng::Node> _scene;
    eng::RefPtr<eng::EventListenerTouchOneByOne> _listener;
    std::vector<ScreenLogMessage> _messages; // newest first
};

} // namespace kz2
