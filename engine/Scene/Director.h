#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <memory>

namespace eng {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// Frames are paced at 60 a second. The reported delta is exactly 1/60 s near that, never 0 (nor
// negative or not a number), and never above 1/20 s; a stall as long as a blocking load counts as
// one plain frame.
inline constexpr float FrameSeconds = 1.0f / 60.0f;
inline constexpr float LongestFrameSeconds = 1.0f / 20.0f;
float normalizeDeltaTime(float measuredSeconds);

// How the design resolution sits in the frame: fixed width, the visible height following the
// frame's aspect. A frame wider than the design's aspect shows the design with bars at the sides.
struct ViewGeometry {
    Rect viewport; // frame pixels, y up, where the design is drawn
    float scale = 1; // frame pixels per design point
    Size visibleSize; // design points
};
ViewGeometry fitFixedWidth(Size framePixels, Size design);

// Owns the frame. One fixed order a frame: input (delivered by the host before `mainLoop`),
// actions, per-frame updates by priority, keyed timers, the main-thread queue, a pending scene
// swap, drawing, the autorelease pool. While paused nothing moves by itself, so a paused frame
// draws only when something may have changed the picture: input, a queued call, a scene swap, a
// pause or resume, a draw asked for, or the host's word that the screen needs it.
class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;
    // Null when headless: drawing is skipped, everything else runs.
    Renderer* getRenderer() const;
    void setRenderer(Renderer* renderer);

    void runWithScene(Scene* scene);
    // Replaced at the next draw; the old scene is held and drawn until then.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const;
    Scene* getNextScene() const;

    // Stops actions and timers; drawing, input, the main-thread queue and the host go on.
    void pause();
    void resume();
    bool isPaused() const;

    // Design resolution with fixed width: the visible height follows the frame's aspect ratio.
    void setFrameSize(Size pixels);
    void setDesignResolutionSize(Size design);
    Size getFrameSize() const;
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Frame pixels (y down from the top-left, as a touch reports them) to design points (y up).
    // Drawing uses the inverse of the same transform, so what is drawn and what is touched agree.
    Vec2 convertToGL(Vec2 framePixel) const;
    // Design points to frame pixels (y up): the renderer's view of the screen.
    AffineTransform getDesignToFrameTransform() const;
    // Frame pixels (y up) that the design covers: the renderer's viewport.
    Rect getViewport() const;

    // One frame. `measuredSeconds` is the host's clock; the reported delta is normalised:
    // near 1/60 s it is exactly 1/60, never 0, never above 1/20, and 1/60 after a pause or load.
    void mainLoop(float measuredSeconds);
    // The next frame reports 1/60 s (after a blocking load or a return from the background).
    void resetDeltaTime();
    float getDeltaTime() const;
    std::uint64_t getTotalFrames() const;
    // A draw asked for outside the frame (from an input callback, say). The next frame draws too.
    void drawScene();
    // Something outside the scene changed what the screen shows (the window was uncovered or
    // resized, or the host changed the game from its own callbacks): the next frame draws.
    void setNeedsRedraw();
    // Whether the last `mainLoop` drew; a host shows only frames that were drawn.
    bool drewLastFrame() const;

    // The host clears the design area with this colour before each frame.
    void setClearColor(Color4F color);
    Color4F getClearColor() const;
    // In the background no frame runs; the first frame back reports 1/60 s.
    void stopAnimation();
    void startAnimation();

    // Ends the scenes and clears the caches' hold on the scene graph.
    void end();

private:
    Director();
    ~Director();
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace eng
