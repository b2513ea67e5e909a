#pragma once

#include "Math/Geometry.h"
#include "Render/GLRenderer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kz2::desktop {
class Window;
}

namespace kz2::sim {

class ShapeOverlay;

// Draws every stepped frame into a hidden window's GL context, as the desktop host draws the game,
// counts each frame's draw calls, and keeps every n-th frame as a PNG.
class Shots {
public:
    // Null with `error` (one line) when there is no GL context. Call before the game launches:
    // the game's textures go to the context that is current then.
    static std::unique_ptr<Shots> open(
        std::filesystem::path folder, std::int64_t every, eng::Size frame, std::string& error);
    ~Shots();
    // Kept pictures show every physics fixture's outline over the game; the counted draw calls
    // stay the game's own.
    void drawShapes(std::unique_ptr<ShapeOverlay> overlay);
    Shots(const Shots&) = delete;
    Shots& operator=(const Shots&) = delete;

    // Around the director's step of frame `frame` (counted from 1).
    void beginFrame();
    void endFrame(std::int64_t frame);

    // Each draw call of the frames `first` to `last` goes to stderr: what parts the batches.
    void listDraws(std::int64_t first, std::int64_t last);

    // The draw calls of the frame that `endFrame` closed last.
    std::int64_t drawCalls() const { return _drawCalls; }
    int written() const { return _written; }

private:
    void writeShot(std::int64_t frame);
    void printDraws(std::int64_t frame) const;
    Shots(std::unique_ptr<desktop::Window> window, std::filesystem::path folder, std::int64_t every,
        eng::Size frame);

    std::unique_ptr<desktop::Window> _window;
    std::unique_ptr<eng::GLRenderer> _renderer; // made once the context is current, gone before it
    std::unique_ptr<ShapeOverlay> _overlay; // none: the pictures show the game alone
    std::filesystem::path _folder;
    std::int64_t _every;
    int _width;
    int _height;
    std::int64_t _drawCalls = 0;
    std::int64_t _listFirst = 0; // frames whose draw calls are listed; none while last < first
    std::int64_t _listLast = -1;
    std::vector<eng::GLRenderer::DrawCallEntry> _listing;
    int _written = 0;
};

} // namespace kz2::sim
