#include "RenderTestSupport.h"

#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"

#include <functional>
#include <string>
#include <vector>

namespace eng::test {
namespace {

constexpr Color4B Blue {0, 0, 255, 255};
constexpr Color4B Green {0, 255, 0, 255};
constexpr Color4B HalfWhite {255, 255, 255, 128};
constexpr Color4B Red {255, 0, 0, 255};
constexpr Color4F Grey {0.5f, 0.5f, 0.5f, 1.0f};
constexpr Vec2 FarCorner {120, 120}; // pixels that no moving sprite comes near

Texture2D* solidTexture(Color4B color)
{
    auto pixels = solid(4, 4, color);
    return Texture2D::createWithPixels(pixels.data(), 4, 4, false);
}

Sprite* spriteAt(Node* parent, Texture2D* texture, Vec2 position, float scale)
{
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

// A window that keeps its picture: a frame draws again only where it differs from the last one.
class KeptPictureTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        renderer().setKeepsPicture(true);
        root = Node::create();
        // A backdrop over the whole screen, a sprite that moves and a pane half through which it
        // shows, so that a frame drawn in part blends as a whole one does.
        spriteAt(root.get(), solidTexture(Blue), {64, 64}, 32);
        mover = spriteAt(root.get(), solidTexture(Green), {30, 30}, 8);
        spriteAt(root.get(), solidTexture(HalfWhite), {40, 40}, 6);
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            renderer().setKeepsPicture(false);
        }
        RenderTest::TearDown();
    }

    // A whole frame as the host draws it; `inPass` adds to the pass after the tree.
    Pixels frame(const std::function<void()>& inPass = {})
    {
        renderer().beginFrame();
        renderer().clear(Grey);
        renderer().beginCameraPass(1, AffineTransform::identity());
        root->visit(renderer());
        if (inPass) {
            inPass();
        }
        renderer().endCameraPass();
        renderer().endFrame();
        return Pixels::read(GLContext::Width, GLContext::Height);
    }

    // A red pixel put straight into the window: only a frame that draws that place covers it.
    static void mark(Vec2 at)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(at.x), static_cast<GLint>(at.y), 1, 1);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    static bool marked(const Pixels& pixels, Vec2 at)
    {
        return near(pixels.at(static_cast<int>(at.x), static_cast<int>(at.y)), Red);
    }

    RefPtr<Node> root;
    Sprite* mover = nullptr;
};

TEST_F(KeptPictureTest, AFrameDrawsOnlyWhereItChangedAndShowsWhatAWholeFrameWould)
{
    frame();
    mark(FarCorner);
    mover->setPosition({38, 34});
    Pixels partial = frame();
    EXPECT_TRUE(marked(partial, FarCorner)) << "the part of the screen that did not change was drawn";

    renderer().redrawWhole();
    const Pixels whole = frame();
    EXPECT_FALSE(marked(whole, FarCorner));
    // The moved sprite, the place it left and the pane over both are as a whole frame draws them.
    int differing = 0;
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            const bool farMark = x == static_cast<int>(FarCorner.x) && y == static_cast<int>(FarCorner.y);
            differing += !farMark && !near(partial.at(x, y), whole.at(x, y), 0) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);

    // Nothing changed: nothing is drawn, not even where the sprite is.
    const Vec2 onSprite {38, 34};
    mark(onSprite);
    EXPECT_TRUE(marked(frame(), onSprite));
}

TEST_F(KeptPictureTest, WhatTheDrawsCannotTellDrawsTheWholeFrame)
{
    struct Case {
        std::string name;
        std::function<void()> before; // between the two frames
        std::function<void()> inPass;
    };
    const std::vector<Case> cases = {
        {"a custom command", {},
            [this] {
                renderer().addCustomCommand({0, [] {}});
            }},
        {"a texture made", [] { solidTexture(Red); }, {}},
        {"a render target drawn",
            [] {
                RefPtr<RenderTexture> target = RenderTexture::create(8, 8);
                target->beginWithClear(0, 0, 0, 1);
                target->end();
            },
            {}},
        {"the host's word", [this] { renderer().redrawWhole(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame();
        mark(FarCorner);
        if (c.before) {
            c.before();
        }
        EXPECT_FALSE(marked(frame(c.inPass), FarCorner));
        // The frame after a custom command has nothing to compare with either.
        mark(FarCorner);
        EXPECT_EQ(marked(frame(), FarCorner), c.inPass == nullptr);
    }
}

} // namespace
} // namespace eng::test
