#include "Shots.h"

#include "ShapeOverlay.h"
#include "Window.h"

#include "Render/GLRenderer.h"
#include "Render/ScreenCapture.h"
#include "Render/Texture2D.h"
#include "Scene/Director.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace kz2::sim {
namespace {

constexpr std::size_t AlphaOffset = 3;
constexpr std::size_t PixelBytes = 4;
constexpr std::uint8_t Opaque = 255;

} // namespace

std::unique_ptr<Shots> Shots::open(
    std::filesystem::path folder, std::int64_t every, eng::Size frame, std::string& error)
{
    // The GL library stays loaded until the process ends: unloaded with the window, the driver's
    // own allocations become unreadable to the leak checker.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
        error = fmt::format("no video: {}", SDL_GetError());
        return nullptr;
    }
    desktop::WindowConfig config;
    config.width = static_cast<int>(frame.width);
    config.height = static_cast<int>(frame.height);
    config.hidden = true;
    auto window = desktop::Window::open(config, error);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<Shots>(new Shots(std::move(window), std::move(folder), every, frame));
}

Shots::Shots(std::unique_ptr<desktop::Window> window, std::filesystem::path folder, std::int64_t every,
    eng::Size frame)
    : _window(std::move(window))
    , _renderer(std::make_unique<eng::GLRenderer>())
    , _folder(std::move(folder))
    , _every(every)
    , _width(static_cast<int>(frame.width))
    , _height(static_cast<int>(frame.height))
{
    eng::Director::getInstance()->setRenderer(_renderer.get());
}

Shots::~Shots()
{
    eng::Director::getInstance()->setRenderer(nullptr);
    _overlay.reset();
    _renderer.reset();
    _window.reset();
}

void Shots::drawShapes(std::unique_ptr<ShapeOverlay> overlay)
{
    _overlay = std::move(overlay);
}

void Shots::listDraws(std::int64_t first, std::int64_t last)
{
    _listFirst = first;
    _listLast = last;
    _renderer->listDrawCalls(&_listing);
}

void Shots::printDraws(std::int64_t frame) const
{
    fmt::print(stderr, "frame {}: {} draw calls\n", frame, _listing.size());
    for (const eng::GLRenderer::DrawCallEntry& call : _listing) {
        if (call.custom) {
            fmt::print(stderr, "  (drawn by a custom command) {} vertices\n", call.vertices);
        } else if (call.texture->getPath().empty()) {
            fmt::print(stderr, "  texture #{} {} vertices\n", call.texture->getName(), call.vertices);
        } else {
            fmt::print(stderr, "  {} {} vertices\n", call.texture->getPath(), call.vertices);
        }
    }
}

void Shots::beginFrame()
{
    eng::Director* director = eng::Director::getInstance();
    // Every frame is cleared and may be read back, so a paused one is drawn as well.
    director->setNeedsRedraw();
    _renderer->setViewportPixels(_width, _height);
    _renderer->clear(director->getClearColor());
    _renderer->setDesignSize(director->getVisibleSize());
    _renderer->beginFrame();
}

void Shots::endFrame(std::int64_t frame)
{
    _drawCalls = static_cast<std::int64_t>(_renderer->drawCallCount());
    if (frame >= _listFirst && frame <= _listLast) {
        printDraws(frame);
    }
    if (frame % _every == 0) {
        writeShot(frame);
    }
    // A hidden window never shows its frames, and the driver kept each unshown frame's queued work
    // and buffers: hundreds of megabytes over a few thousand frames. So each frame ends here.
    glFinish();
}

void Shots::writeShot(std::int64_t frame)
{
    if (_overlay) {
        _overlay->draw(*_renderer);
    }
    std::vector<std::uint8_t> pixels = eng::readFramebufferPixels(0, 0, _width, _height);
    // The screen shows colour whatever alpha the blending left behind.
    for (std::size_t alpha = AlphaOffset; alpha < pixels.size(); alpha += PixelBytes) {
        pixels[alpha] = Opaque;
    }
    const auto path = _folder / fmt::format("frame-{:06d}.png", frame);
    if (eng::savePixelsToPng(pixels, _width, _height, path.string())) {
        ++_written;
    }
}

} // namespace kz2::sim
