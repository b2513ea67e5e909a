#include "Window.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace kz2::desktop {
namespace {

constexpr float SmallestWidth = 396; // screen points
constexpr float SmallestHeight = 704;

TEST(WindowSize, NoWindowOpensOrShrinksBelowTheSizeAtWhichTheTextCanBeRead)
{
    const eng::Size onTinyDisplay = fitWindowToDisplay({200, 300});
    EXPECT_FLOAT_EQ(onTinyDisplay.width, SmallestWidth);
    EXPECT_FLOAT_EQ(onTinyDisplay.height, SmallestHeight);

    // Video and the GL library stay up to the end, as in the other window checks: taken down, they
    // leave allocations that the leak checker can no longer read.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
    std::string error;
    auto window = Window::open({.width = 180, .height = 320, .hidden = true}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_GE(window->windowSize().width, SmallestWidth);
    EXPECT_GE(window->windowSize().height, SmallestHeight);
    SDL_SetWindowSize(window->handle(), 100, 100);
    EXPECT_GE(window->windowSize().width, SmallestWidth) << "the window cannot be dragged smaller";
}

} // namespace
} // namespace kz2::desktop
