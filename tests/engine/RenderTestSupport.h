#pragma once

#include "Base/Ref.h"
#include "Base/Report.h"
#include "Render/GLRenderer.h"
#include "Render/Texture2D.h"
#include "Scene/Node.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng::test {

// One hidden window and GLES2 context for the whole test binary: 1 point is 1 pixel.
class GLContext {
public:
    static constexpr int Width = 128;
    static constexpr int Height = 128;

    static GLContext& get()
    {
        static GLContext context;
        return context;
    }

    bool ok() const { return _context != nullptr; }
    GLRenderer& renderer() { return *_renderer; }

    // The leak check runs after this at exit: the software driver has then joined its threads and
    // freed the context's buffers. The window stays, as destroying the last one unloads the driver.
    ~GLContext()
    {
        _renderer.reset();
        if (_context) {
            SDL_GL_DeleteContext(_context);
        }
    }
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

private:
    GLContext()
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        _window
            = SDL_CreateWindow("render tests", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window) {
            return;
        }
        _context = SDL_GL_CreateContext(_window);
        if (!_context) {
            return;
        }
        SDL_GL_MakeCurrent(_window, _context);
        _renderer = std::make_unique<GLRenderer>();
        _renderer->setDesignSize({static_cast<float>(Width), static_cast<float>(Height)});
        _renderer->setViewportPixels(Width, Height);
    }

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::unique_ptr<GLRenderer> _renderer;
};

// Pixels of the bound framebuffer, bottom row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Color4B at(int x, int y) const
    {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                                          + static_cast<std::size_t>(x))
            * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    static Pixels read(int width, int height)
    {
        Pixels pixels {
            width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
        return pixels;
    }

    // Into the test output folder, so a person can look at each check scene.
    void save(const std::string& name) const
    {
        const char* folder = std::getenv("KZ2_TEST_OUTPUT");
        std::filesystem::path dir
            = folder ? folder : (std::filesystem::temp_directory_path() / "kz2-render-tests");
        std::filesystem::create_directories(dir);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < height; ++y) {
            std::memcpy(static_cast<std::uint8_t*>(surface->pixels)
                    + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch),
                &rgba[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4],
                static_cast<std::size_t>(width) * 4);
        }
        IMG_SavePNG(surface, (dir / (name + ".png")).string().c_str());
        SDL_FreeSurface(surface);
    }
};

inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3)
{
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)
        && close(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
        << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
        << int(actual.a) << ") is not near (" << int(expected.r) << ", " << int(expected.g) << ", "
        << int(expected.b) << ", " << int(expected.a) << ")";
}

// A solid w x h texture of one straight-alpha colour.
inline std::vector<std::uint8_t> solid(int width, int height, Color4B color)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return pixels;
}

// Nearest filtering: each texel reads back exactly, with no blend of its neighbours.
inline void sampleNearest(Texture2D* texture)
{
    texture->setTexParameters({Texture2D::Filter::Nearest, Texture2D::Filter::Nearest});
}

// Fails on any report; the GL context is made on first use. Tests skip without a GL driver.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previous = setReportSink([this](std::string_view text) {
            if (_expectReports) {
                reports.emplace_back(text);
            } else {
                ADD_FAILURE() << "report: " << text;
            }
        });
        if (!GLContext::get().ok()) {
            GTEST_SKIP() << "no GLES2 context: " << SDL_GetError();
        }
    }
    void TearDown() override
    {
        AutoreleasePool::instance().drain();
        setReportSink(_previous);
    }

    GLRenderer& renderer() { return GLContext::get().renderer(); }

    // Clears to `background`, draws the tree under the default camera and reads the screen back.
    Pixels render(Node* root, Color4F background = {0, 0, 0, 1})
    {
        renderer().beginFrame();
        renderer().clear(background);
        renderer().beginCameraPass(1, AffineTransform::identity());
        root->visit(renderer());
        renderer().endCameraPass();
        return Pixels::read(GLContext::Width, GLContext::Height);
    }

    void expectReports() { _expectReports = true; }
    std::vector<std::string> reports;

private:
    ReportSink _previous;
    bool _expectReports = false;
};

} // namespace eng::test
