// 2,000 moving sprites of one sheet, drawn through the engine's renderer and, for comparison,
// through SDL's own renderer in the same run and the same window size. Each frame ends with a
// one-pixel read, so both measure finished drawing rather than queued commands.
#include "Base/Ref.h"
#include "Render/GLRenderer.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"
#include "Scene/Node.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int WindowWidth = 640; // the design width, in pixels at scale 1
constexpr int WindowHeight = 1138; // a 9:16 screen of that width
constexpr int SpriteCount = 2000;
constexpr int SheetSide = 256; // pixels
constexpr int CellSide = 32; // pixels of one frame of the sheet
// 256 / 32 gives 8 frames in a row and 64 on the sheet.
constexpr int FramesPerRow = SheetSide / CellSide;
constexpr float MaxSpeed = 3.0f; // points per frame
constexpr float SpinPerFrame = 2.0f; // degrees
// A fixed seed gives both benchmarks the same sprites on the same paths, which the comparison
// depends on.
constexpr unsigned Seed = 20261228;

// Rings of colour, one frame per cell, with transparent corners so blending does real work.
std::vector<std::uint8_t> sheetPixels()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(SheetSide * SheetSide * 4));
    for (int y = 0; y < SheetSide; ++y) {
        for (int x = 0; x < SheetSide; ++x) {
            // Cells are numbered along the rows: the pixel at x 70, y 40 is in column 2 of row 1,
            // so cell 10.
            int cell = (y / CellSide) * FramesPerRow + x / CellSide;
            // Adding half a pixel measures from the pixel's centre. Across a cell the distance
            // runs from -15.5 to 15.5, which keeps the disc symmetric.
            float dx = static_cast<float>(x % CellSide) - CellSide / 2.0f + 0.5f;
            float dy = static_cast<float>(y % CellSide) - CellSide / 2.0f + 0.5f;
            bool inside = dx * dx + dy * dy < (CellSide / 2.0f) * (CellSide / 2.0f);
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * SheetSide + x) * 4];
            // With cells 0 to 63 the channels stay within a byte: red reaches 229, green falls to
            // 74 and blue is at most 249.
            p[0] = static_cast<std::uint8_t>(40 + cell * 3);
            p[1] = static_cast<std::uint8_t>(200 - cell * 2);
            p[2] = static_cast<std::uint8_t>(90 + (cell * 37) % 160);
            // Only alpha marks the corners; they keep the cell's colour, so filtering across the
            // disc's edge does not mix in black.
            p[3] = inside ? 255 : 0;
        }
    }
    return pixels;
}

struct Mover {
    float x, y, vx, vy, angle;
    int frame;
    // Moves one frame and turns back after crossing an edge. The position is not clamped, so a
    // sprite can be up to 3 points outside for a frame: from 639 at speed 3 it goes to 642, the
    // speed flips, and the next step returns it to 639.
    void step()
    {
        x += vx;
        y += vy;
        if (x < 0 || x > WindowWidth) {
            vx = -vx;
        }
        if (y < 0 || y > WindowHeight) {
            vy = -vy;
        }
        angle += SpinPerFrame;
    }
};

// Both benchmarks call this and get equal lists, since the generator starts from the same seed
// each time.
std::vector<Mover> movers()
{
    std::mt19937 random(Seed);
    std::uniform_real_distribution<float> across(0, WindowWidth);
    std::uniform_real_distribution<float> up(0, WindowHeight);
    std::uniform_real_distribution<float> speed(-MaxSpeed, MaxSpeed);
    // This distribution includes its upper bound, hence the minus one: frames run from 0 to 63.
    std::uniform_int_distribution<int> frame(0, FramesPerRow * FramesPerRow - 1);
    std::vector<Mover> result;
    for (int i = 0; i < SpriteCount; ++i) {
        // Braced initialisers are evaluated from left to right, so the random draws are taken in a
        // fixed order.
        result.push_back({across(random), up(random), speed(random), speed(random), 0, frame(random)});
    }
    return result;
}

// With KZ2_BENCH_SHOTS set to a folder, each path saves its last frame there to be looked at.
void saveShot(const char* name, const std::vector<std::uint8_t>& rgba, bool bottomUp)
{
    const char* folder = std::getenv("KZ2_BENCH_SHOTS");
    if (!folder) {
        return;
    }
    SDL_Surface* surface
        = SDL_CreateRGBSurfaceWithFormat(0, WindowWidth, WindowHeight, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < WindowHeight; ++y) {
        // OpenGL returns the bottom row first and a PNG starts at the top, so for the engine's
        // frame row 0 of the picture comes from row 1137 of the data.
        int row = bottomUp ? WindowHeight - 1 - y : y;
        // Rows are copied one at a time because the surface's pitch may be wider than the pixels
        // of a row.
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
            &rgba[static_cast<std::size_t>(row * WindowWidth * 4)], WindowWidth * 4);
    }
    IMG_SavePNG(surface, (std::string(folder) + "/" + name + ".png").c_str());
    SDL_FreeSurface(surface);
}

// Returns null when no window can be made, which both callers check. Initialising video a second
// time is harmless, as SDL counts the calls.
SDL_Window* openWindow(Uint32 flags)
{
    SDL_Init(SDL_INIT_VIDEO);
    return SDL_CreateWindow("bench", 0, 0, WindowWidth, WindowHeight, flags | SDL_WINDOW_HIDDEN);
}

void spritesThroughEngine(benchmark::State& state)
{
    SDL_Init(SDL_INIT_VIDEO); // before the attributes, which it would reset
    // These attributes shape the window's pixel format as well as the context, so they are set
    // before the window is opened.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = openWindow(SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    {
        // The enclosing block destroys the renderer and texture while the context still exists;
        // their GL objects could not be released after it is deleted.
        auto renderer = std::make_unique<eng::GLRenderer>();
        renderer->setDesignSize({WindowWidth, WindowHeight});
        renderer->setViewportPixels(WindowWidth, WindowHeight);
        std::vector<std::uint8_t> pixels = sheetPixels();
        eng::RefPtr<eng::Texture2D> sheet
            = eng::Texture2D::createWithPixels(pixels.data(), SheetSide, SheetSide, false);
        eng::RefPtr<eng::Node> root = eng::Node::create();
        std::vector<Mover> moving = movers();
        std::vector<eng::Sprite*> sprites;
        for (const Mover& m : moving) {
            // Turns a frame number into its cell: frame 10 is column 2, row 1, at pixel (64, 32).
            int column = m.frame % FramesPerRow;
            int row = m.frame / FramesPerRow;
            eng::Rect cell(static_cast<float>(column * CellSide), static_cast<float>(row * CellSide),
                CellSide, CellSide);
            eng::Sprite* sprite
                = eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::createWithTexture(sheet, cell));
            root->addChild(sprite);
            // Plain pointers, valid only while root holds the sprites, and kept in the same order
            // as moving so that one index serves both lists.
            sprites.push_back(sprite);
        }
        // Lets go of the pool's references from the setup before timing, leaving the sprites to
        // their parent.
        eng::AutoreleasePool::instance().drain();
        std::uint8_t probe[4];
        for (auto _ : state) {
            for (std::size_t i = 0; i < moving.size(); ++i) {
                moving[i].step();
                sprites[i]->setPosition(moving[i].x, moving[i].y);
                sprites[i]->setRotation(moving[i].angle);
            }
            renderer->beginFrame();
            renderer->clear({0.1f, 0.1f, 0.12f, 1});
            renderer->beginCameraPass(1, eng::AffineTransform::identity());
            root->visit(*renderer);
            renderer->endCameraPass();
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, probe);
            benchmark::DoNotOptimize(probe);
        }
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(WindowWidth * WindowHeight * 4));
        // Nothing swaps buffers in this benchmark, so the last frame can still be read here,
        // outside the timed loop.
        glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        saveShot("bench-engine", frame, true);
        state.counters["draw_calls"] = static_cast<double>(renderer->drawCallCount());
        // The sprites share a texture and should go out as one batch. If they do not, the run is
        // reported as an error, so that a time for split batches is not taken for a good result.
        if (renderer->drawCallCount() != 1) {
            state.SkipWithError("the sprites of one sheet took more than one draw call");
        }
        // The nodes go first, then the sheet, then whatever the pool still holds, while the
        // context is there to free it.
        root = nullptr;
        sheet = nullptr;
        eng::AutoreleasePool::instance().drain();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

void spritesThroughSdlRenderer(benchmark::State& state)
{
    // Bilinear, as the engine's textures sample by default: the same work per pixel.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = openWindow(0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    // Names the backend that SDL chose, since the comparison depends on it.
    state.SetLabel(info.name);
    std::vector<std::uint8_t> pixels = sheetPixels();
    // On a little-endian machine this format lies in memory as red, green, blue, alpha, the order
    // that sheetPixels writes.
    SDL_Texture* sheet = SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, SheetSide, SheetSide);
    SDL_UpdateTexture(sheet, nullptr, pixels.data(), SheetSide * 4);
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
    std::vector<Mover> moving = movers();
    std::uint32_t probe = 0;
    SDL_Rect one {0, 0, 1, 1};
    for (auto _ : state) {
        // The engine's clear colour in bytes: 0.1 x 255 is 25.5 and 0.12 x 255 is 30.6, rounded up
        // to 26 and 31.
        SDL_SetRenderDrawColor(renderer, 26, 26, 31, 255);
        SDL_RenderClear(renderer);
        for (Mover& m : moving) {
            m.step();
            SDL_Rect source {
                (m.frame % FramesPerRow) * CellSide, (m.frame / FramesPerRow) * CellSide, CellSide, CellSide};
            // SDL's y runs down the window; the engine's runs up.
            SDL_FRect target {
                m.x - CellSide / 2.0f, WindowHeight - m.y - CellSide / 2.0f, CellSide, CellSide};
            // A null centre turns the sprite about the middle of its target rectangle.
            SDL_RenderCopyExF(renderer, sheet, &source, &target, m.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &probe, 4);
        benchmark::DoNotOptimize(probe);
    }
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(WindowWidth * WindowHeight * 4));
    // Read before anything is presented, so the last frame is still in the target. Rows come from
    // the top down, hence the false passed to saveShot.
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, frame.data(), WindowWidth * 4);
    saveShot("bench-sdl", frame, false);
    SDL_DestroyTexture(sheet);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

BENCHMARK(spritesThroughEngine)->Name("2000 moving sprites, engine renderer")->Unit(benchmark::kMillisecond);
BENCHMARK(spritesThroughSdlRenderer)
    ->Name("2000 moving sprites, SDL renderer")
    ->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, so it can stand in only one source of a linked program; benchmarks in other
// sources register themselves before main runs.
BENCHMARK_MAIN();
