/*
 * Draws small node trees and checks single pixels and draw call counts for clipping, colour
 * layers, shapes, cameras, nine-slice sprites and scissor boxes. Most tests pass a tree to the
 * fixture's render; those that need a camera view or clips of their own run the frame and read the
 * pixels back themselves. Visiting a tree queues its custom commands, which run when the camera
 * pass ends, so what they read must stay alive until then. Expected pixels follow from texture
 * size, scale and position, with y counted upward.
 */
#include "RenderTestSupport.h"

#include "Render/ClippingNode.h"
#include "Render/DrawNode.h"
#include "Render/GLProgram.h"
#include "Render/LayerColor.h"
#include "Render/Scale9Sprite.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"
#include "Scene/Scene.h"

#include <string>
#include <vector>

namespace eng::test {
namespace {

constexpr Color4B Red {255, 0, 0, 255};
constexpr Color4B Green {0, 255, 0, 255};
constexpr Color4B Black {0, 0, 0, 255};

class RenderNodesTest : public RenderTest { };

// 4 x 4 texels: the left half transparent, the right half opaque white.
Texture2D* halfTransparent()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t a = x < 2 ? 0 : 255;
            pixels.insert(pixels.end(), {255, 255, 255, a});
        }
    }
    Texture2D* texture = Texture2D::createWithPixels(pixels.data(), 4, 4, false);
    sampleNearest(texture);
    return texture;
}

// A clipping node over the whole screen whose content is a green layer and whose stencil is a
// 64 x 64 sprite centred on the screen.
ClippingNode* clipped(Node* root, Texture2D* stencilTexture)
{
    Sprite* stencil = Sprite::createWithTexture(stencilTexture);
    stencil->setPosition(64, 64);
    // 4 texels times 16 is 64 points, so the stencil covers 32 to 96 both ways and its alpha steps
    // at x = 64.
    stencil->setScale(16);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(LayerColor::create(Green, 128, 128));
    root->addChild(clip);
    return clip;
}

TEST_F(RenderNodesTest, ClippingShowsTheContentWhereTheStencilDrawsByAlphaAndInversion)
{
    struct Case {
        std::string name;
        bool inverted;
        float threshold;
        Color4B stencilLeft, stencilRight, outside;
    };
    // At threshold 1 the stencil's whole quad counts, at 0 only texels with some alpha, and
    // inversion swaps inside and outside. The sample at (48, 64) falls on alpha 0: green in the
    // first case, black in the second, black when the whole quad is inverted, and green in the
    // last.
    const std::vector<Case> cases = {
        {"whole quad", false, 1, Green, Green, Black},
        {"alpha above 0", false, 0, Black, Green, Black},
        {"inverted whole quad", true, 1, Black, Black, Green},
        {"inverted alpha above 0", true, 0, Green, Black, Green},
    };
    RefPtr<Texture2D> texture = halfTransparent();
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        ClippingNode* clip = clipped(root, texture);
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        Pixels pixels = render(root);
        // c must stay a reference into cases for this subtraction to give its index; a copy would
        // have an unrelated address.
        pixels.save("clip-" + std::to_string(&c - cases.data()));
        EXPECT_TRUE(near(pixels.at(48, 64), c.stencilLeft)) << c.name;
        EXPECT_TRUE(near(pixels.at(80, 64), c.stencilRight)) << c.name;
        EXPECT_TRUE(near(pixels.at(8, 8), c.outside)) << c.name;
        EXPECT_TRUE(near(pixels.at(64, 120), c.outside)) << c.name;
    }
}

TEST_F(RenderNodesTest, NestedClippingShowsOnlyTheIntersectionAndDrawingAfterwardsIsUnclipped)
{
    // One white texel, so a sprite's scale is its size in points. The vector made by solid lives
    // to the end of this statement, long enough for the call that takes its data.
    RefPtr<Texture2D> white
        = Texture2D::createWithPixels(solid(1, 1, {255, 255, 255, 255}).data(), 1, 1, false);
    auto box = [&](float x, float y, float w, float h) {
        Sprite* sprite = Sprite::createWithTexture(white);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(x, y);
        sprite->setScale(w, h);
        return sprite;
    };
    RefPtr<Node> root = Node::create();
    ClippingNode* outer = ClippingNode::create(box(0, 0, 80, 128));
    // The outer stencil spans x 0 to 80 and the inner 48 to 128, so together they let through 48
    // to 80. The samples at 64, 24 and 100 lie in both, in the outer alone and in the inner alone.
    ClippingNode* inner = ClippingNode::create(box(48, 0, 80, 128));
    inner->addChild(LayerColor::create(Green, 128, 64));
    outer->addChild(inner);
    outer->addChild(LayerColor::create(Red, 16, 16)); // after the inner one: clipped by the outer only
    root->addChild(outer);
    root->addChild(box(120, 120, 8, 8)); // after both: not clipped

    Pixels pixels = render(root);
    pixels.save("clip-nested");
    EXPECT_TRUE(near(pixels.at(64, 32), Green)) << "inside both";
    EXPECT_TRUE(near(pixels.at(24, 32), Black)) << "outside the inner stencil";
    EXPECT_TRUE(near(pixels.at(100, 32), Black)) << "outside the outer stencil";
    EXPECT_TRUE(near(pixels.at(8, 8), Red)) << "the outer clip is back in force after the inner one";
    EXPECT_TRUE(near(pixels.at(124, 124), {255, 255, 255, 255}));
}

TEST_F(RenderNodesTest, ColourLayersFillTheirSizeAndGradientsRunAlongTheirVector)
{
    RefPtr<Node> root = Node::create();
    LayerColor* layer = LayerColor::create({255, 0, 0, 255}, 64, 128);
    layer->setOpacity(128);
    root->addChild(layer);
    LayerGradient* gradient = LayerGradient::create({0, 0, 255, 255}, {0, 255, 0, 255});
    gradient->setContentSize({64, 128});
    gradient->setPosition(64, 0);
    root->addChild(gradient);
    Pixels pixels = render(root);
    pixels.save("layers");
    EXPECT_TRUE(near(pixels.at(32, 64), {128, 0, 0, 255}));
    EXPECT_TRUE(near(pixels.at(96, 127), {0, 0, 255, 255}, 6)) << "the default vector starts at the top";
    EXPECT_TRUE(near(pixels.at(96, 0), {0, 255, 0, 255}, 6));
    EXPECT_TRUE(near(pixels.at(96, 64), {0, 128, 128, 255}, 6));
    EXPECT_EQ(renderer().drawCallCount(), 1u) << "untextured quads batch together";

    // These check the helper alone, with no drawing. Along {1, 1} the far corner (1, 1) is the
    // end, at 1, and the corner (1, 0) lies halfway, at 0.5.
    EXPECT_FLOAT_EQ(gradientPosition({1, 0}, 0, 0.5f), 0);
    EXPECT_FLOAT_EQ(gradientPosition({1, 0}, 1, 0.5f), 1);
    EXPECT_FLOAT_EQ(gradientPosition({1, 1}, 1, 1), 1);
    EXPECT_FLOAT_EQ(gradientPosition({1, 1}, 1, 0), 0.5f);
}

TEST_F(RenderNodesTest, DrawNodesFillDotsPolygonsBordersAndSegments)
{
    RefPtr<Node> root = Node::create();
    DrawNode* shapes = DrawNode::create();
    shapes->drawDot({24, 24}, 12, Color4F(Red));
    const Vec2 square[] = {{64, 64}, {112, 64}, {112, 112}, {64, 112}};
    shapes->drawPolygon(square, 4, Color4F(Green), 8, Color4F(Red));
    shapes->drawSegment({8, 100}, {40, 100}, 4, Color4F(Green));
    root->addChild(shapes);
    Pixels pixels = render(root);
    pixels.save("draw-node");
    EXPECT_TRUE(near(pixels.at(24, 24), Red));
    // The dot ends at x = 24 + 12 = 36, two pixels short of the sample at 38.
    EXPECT_TRUE(near(pixels.at(24 + 14, 24), Black)) << "outside the dot";
    EXPECT_TRUE(near(pixels.at(88, 88), Green)) << "polygon fill";
    EXPECT_TRUE(near(pixels.at(64, 88), Red)) << "the border straddles the outline";
    EXPECT_TRUE(near(pixels.at(24, 100), Green));
    EXPECT_EQ(renderer().drawCallCount(), 1u);

    shapes->clear();
    // With its shapes cleared the node must add no empty batch; the count is that of the latest
    // render, so it falls from 1 to 0.
    render(root);
    EXPECT_EQ(renderer().drawCallCount(), 0u);
}

TEST_F(RenderNodesTest, EachCameraDrawsTheNodesOfItsFlagAndUnmaskedChildrenFollowTheirParent)
{
    RefPtr<Scene> scene = Scene::create();
    Camera* camera = Camera::create(CameraFlag::User1);
    scene->addChild(camera);
    camera->setPosition(-64, 0); // shows everything 64 points further right

    RefPtr<Texture2D> white
        = Texture2D::createWithPixels(solid(1, 1, {255, 255, 255, 255}).data(), 1, 1, false);
    auto box = [&](Node* parent, float x, float y, Color3B color) {
        Sprite* sprite = Sprite::createWithTexture(white);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(x, y);
        sprite->setScale(16);
        sprite->setColor(color);
        parent->addChild(sprite);
        return sprite;
    };
    Sprite* onUserCamera = box(scene, 8, 8, {255, 0, 0});
    onUserCamera->setCameraMask(static_cast<std::uint16_t>(CameraFlag::User1), false);
    // No mask of its own: drawn with its parent, in its place (two parent units up, 16 x 16 pixels).
    box(onUserCamera, 0, 2, {0, 255, 0})->setScale(1);
    box(scene, 8, 64, {0, 0, 255}); // default camera only

    // The scene runs the passes of its cameras itself, so the test only begins the frame, clears
    // and reads back.
    renderer().beginFrame();
    renderer().clear({0, 0, 0, 1});
    scene->render(renderer());
    Pixels pixels = Pixels::read(GLContext::Width, GLContext::Height);
    pixels.save("camera-masks");
    EXPECT_TRUE(near(pixels.at(8 + 64 + 8, 8 + 8), Red));
    EXPECT_TRUE(near(pixels.at(8 + 8, 8 + 8), Black)) << "the default camera skips the user camera's node";
    // One parent unit is 16 pixels under the parent's scale, so the child spans y 8 + 2 * 16 = 40
    // to 56. Its own scale had to go back to 1: the 16 that box sets would multiply with the
    // parent's into 256 pixels.
    EXPECT_TRUE(near(pixels.at(8 + 64 + 8, 8 + 2 * 16 + 8), Green));
    EXPECT_TRUE(near(pixels.at(8 + 8, 64 + 8), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixels.at(8 + 64 + 8, 64 + 8), Black));
}

} // namespace
} // namespace eng::test

namespace eng::test {
namespace {

// 12 x 12 texels in thirds: red corners, green edges, a blue centre.
Texture2D* ninePatch()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Counts the axes on which the texel lies in an outer third. Texel (1, 1) has x / 4 =
            // 0 and y / 4 = 0, so 2 and red; (5, 1) has 1 and is green; (5, 5) has 0 and is blue.
            int edges = (x / 4 != 1) + (y / 4 != 1);
            Color4B c = edges == 2 ? Color4B {255, 0, 0, 255}
                : edges == 1       ? Color4B {0, 255, 0, 255}
                                   : Color4B {0, 0, 255, 255};
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Texture2D* texture = Texture2D::createWithPixels(pixels.data(), 12, 12, false);
    sampleNearest(texture);
    return texture;
}

TEST_F(RenderNodesTest, NineSliceSpritesKeepTheirCornersAndStretchTheRest)
{
    RefPtr<Texture2D> texture = ninePatch();
    RefPtr<Node> root = Node::create();
    Scale9Sprite* sliced = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, {0, 0, 12, 12}), {4, 4, 4, 4});
    EXPECT_EQ(sliced->getContentSize(), Size(12, 12)) << "the frame's size until one is preferred";
    sliced->setAnchorPoint({0, 0});
    sliced->setPreferredSize({120, 60});
    root->addChild(sliced);
    Scale9Sprite* simple
        = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, {0, 0, 12, 12}));
    simple->setRenderingType(Scale9Sprite::RenderingType::Simple);
    simple->setAnchorPoint({0, 0});
    simple->setPosition(0, 64);
    simple->setPreferredSize({120, 60});
    root->addChild(simple);

    Pixels pixels = render(root);
    pixels.save("nine-slice");
    EXPECT_TRUE(near(pixels.at(2, 2), Red));
    EXPECT_TRUE(near(pixels.at(117, 57), Red));
    EXPECT_TRUE(near(pixels.at(6, 6), {0, 0, 255, 255})) << "corners stay 4 points";
    EXPECT_TRUE(near(pixels.at(60, 2), Green));
    EXPECT_TRUE(near(pixels.at(2, 30), Green));
    EXPECT_TRUE(near(pixels.at(60, 30), {0, 0, 255, 255}));
    // Simple scales by 120 / 12 = 10 across and 60 / 12 = 5 up, so its corner is 40 x 20 points;
    // in the sliced sprite x = 30 is already past the corner.
    EXPECT_TRUE(near(pixels.at(30, 64 + 2), Red)) << "simple stretches the whole frame: corners grow";
    EXPECT_EQ(renderer().drawCallCount(), 1u);

    struct Case {
        float length, original, before, after;
        // The start, the end of the first cap, the start of the last cap and the end.
        std::array<float, 4> stops;
    };
    // For length 120 with caps of 4 the last cap starts at 120 - 4 = 116. For length 4 the caps
    // would need 8, so both shrink by 4 / 8 to 2 and the middle is empty.
    for (const Case& c : std::vector<Case> {
             {120, 12, 4, 4, {0, 4, 116, 120}},
             {4, 12, 4, 4, {0, 2, 2, 4}}, // too short for the caps: they shrink alike
             {12, 12, 0, 0, {0, 0, 12, 12}},
         }) {
        EXPECT_EQ(sliceStops(c.length, c.original, c.before, c.after), c.stops) << c.length;
    }
}

} // namespace
} // namespace eng::test

namespace eng::test {
namespace {

TEST_F(RenderNodesTest, NineSlicesDrawWithTheirOwnProgramAndGreyOverIt)
{
    // Red carries a weight of 0.299 in luma: 255 * 0.299 = 76 in each channel.
    constexpr Color4B GreyOfRed {76, 76, 76, 255};
    RefPtr<Texture2D> texture = ninePatch();
    RefPtr<Node> root = Node::create();
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, {0, 0, 12, 12}), {4, 4, 4, 4});
    panel->setAnchorPoint({0, 0});
    panel->setPreferredSize({120, 60});
    root->addChild(panel);
    GLProgram* grey = GLProgramCache::getInstance()->getGLProgram(GLProgram::ShaderGrayscale);
    ASSERT_NE(grey, nullptr);

    panel->setGLProgram(grey);
    EXPECT_TRUE(near(render(root).at(2, 2), GreyOfRed));
    panel->setState(Scale9Sprite::State::Gray);
    panel->setState(Scale9Sprite::State::Normal);
    EXPECT_TRUE(near(render(root).at(2, 2), GreyOfRed)) << "the normal state keeps the program that was set";
    EXPECT_EQ(panel->getGLProgramState()->getGLProgram(), grey);
    panel->setGLProgram(nullptr);
    EXPECT_TRUE(near(render(root).at(2, 2), Red)) << "null is the default program again";
}

TEST_F(RenderNodesTest, ScissorBoxesAreWorldPointsSeenThroughTheCamera)
{
    // Queues a change of the scissor instead of drawing. box and on are read when the command
    // runs, not in draw, so the node must live until the pass ends; the tree holds it till then.
    struct Clip : Node {
        Rect box;
        bool on = true;
        void draw(Renderer& r, const AffineTransform&) override
        {
            r.addCustomCommand({0, [this, &r] {
                                    r.setScissorEnabled(on);
                                    if (on) {
                                        r.setScissorRect(box);
                                    }
                                }});
        }
    };
    RefPtr<Node> root = Node::create();
    auto* begin = new Clip();
    begin->box = {0, 0, 32, 128};
    root->addChild(begin);
    // A new node starts with one reference and addChild takes another, so this hands it over to
    // the tree. Releasing before addChild would destroy it.
    begin->release();
    root->addChild(LayerColor::create(Green, 128, 128));
    // Turns the scissor off after the layer; without this node it would stay on past the pass.
    auto* end = new Clip();
    end->on = false;
    root->addChild(end);
    end->release();

    renderer().beginFrame();
    renderer().clear({0, 0, 0, 1});
    // Moves the world 32 to the right, so the box from 0 to 32 cuts at pixels 32 to 64. If the box
    // stayed behind, the pixel at 40 would be black.
    renderer().beginCameraPass(1, AffineTransform::translation(32, 0));
    root->visit(renderer());
    EXPECT_FALSE(renderer().isScissorEnabled()) << "the commands run when the pass ends";
    renderer().endCameraPass();
    Pixels pixels = Pixels::read(GLContext::Width, GLContext::Height);
    pixels.save("scissor");
    EXPECT_TRUE(near(pixels.at(8, 64), Black));
    EXPECT_TRUE(near(pixels.at(40, 64), Green)) << "the box, moved by the view";
    EXPECT_TRUE(near(pixels.at(80, 64), Black));
    EXPECT_FALSE(renderer().isScissorEnabled());
    // The getter gives the box in world points as it was set, not the moved one, and keeps it
    // after the scissor is off.
    EXPECT_EQ(renderer().scissorRect(), Rect(0, 0, 32, 128));
}

// 16 x 16 opaque texels of changing colour, sampled smoothly: any shift of the texture shows.
Texture2D* colourRamp()
{
    constexpr int Side = 16;
    // The highest level is 15 * 16 = 240, and for the sum (15 + 15) * 16 / 2 = 240, so every
    // channel fits a byte without wrapping.
    constexpr int Step = 16; // colour levels from one texel to the next
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            pixels.insert(pixels.end(),
                {static_cast<std::uint8_t>(x * Step), static_cast<std::uint8_t>(y * Step),
                    static_cast<std::uint8_t>((x + y) * Step / 2), 255});
        }
    }
    return Texture2D::createWithPixels(pixels.data(), Side, Side, true);
}

TEST_F(RenderNodesTest, ClippedQuadsDrawWhatTheScissorDrewAndShareADrawCall)
{
    RefPtr<Texture2D> ramp = colourRamp();
    RefPtr<Node> root = Node::create();
    struct Placed {
        Vec2 position;
        float scaleX;
        float rotation;
    };
    // Straight, mirrored, turned a quarter (all cut on the processor) and turned 30 degrees (left to
    // the scissor), each reaching over the clip's edges.
    const Placed placed[] = {{{20.3f, 30.6f}, 2.7f, 0}, {{70.2f, 33.1f}, -2.1f, 0},
        {{44.7f, 80.4f}, 2.3f, 90}, {{90.5f, 90.5f}, 2.0f, 30}};
    for (const Placed& p : placed) {
        Sprite* sprite = Sprite::createWithTexture(ramp);
        sprite->setPosition(p.position);
        sprite->setScaleX(p.scaleX);
        sprite->setScaleY(1.9f);
        sprite->setRotation(p.rotation);
        root->addChild(sprite);
    }
    // World x = 9.4 lands at 9.4 * 1.25 - 7.3 = 4.45, so the clip's edges fall inside pixels,
    // where rounding that differs from the scissor's would show.
    const AffineTransform view {1.25f, 0, 0, 1.25f, -7.3f, -4.9f};
    const Rect outer(9.4f, 21.7f, 80.3f, 70.6f);
    const Rect inner(3.2f, 27.9f, 75.1f, 81.0f);
    // The overlap of the two: x from the larger start 9.4 to the smaller end 3.2 + 75.1 = 78.3,
    // which is 68.9 wide; y from 27.9 to 21.7 + 70.6 = 92.3, which is 64.4 high.
    const Rect both(9.4f, 27.9f, 68.9f, 64.4f);

    // As it was drawn before: a scissor of both boxes set around the drawing.
    renderer().clear({0, 0, 0, 1});
    renderer().beginCameraPass(1, view);
    renderer().addCustomCommand({0, [&] {
                                     renderer().setScissorEnabled(true);
                                     renderer().setScissorRect(both);
                                 }});
    root->visit(renderer());
    // Queued after the sprites so that it runs after them; left on, the scissor would cut what the
    // next pass draws.
    renderer().addCustomCommand({0, [&] { renderer().setScissorEnabled(false); }});
    renderer().endCameraPass();
    Pixels scissored = Pixels::read(GLContext::Width, GLContext::Height);
    scissored.save("clip-scissor");

    renderer().clear({0, 0, 0, 1});
    renderer().beginFrame();
    renderer().beginCameraPass(1, view);
    // Nested clips narrow to their overlap, so these two must equal the single box used above.
    // They are popped before the pass ends, so a quad has to take its clip when it is visited.
    renderer().pushClip(outer);
    renderer().pushClip(inner);
    root->visit(renderer());
    renderer().popClip();
    renderer().popClip();
    renderer().endCameraPass();
    Pixels cut = Pixels::read(GLContext::Width, GLContext::Height);
    cut.save("clip-cut");
    // Compared byte for byte, with no tolerance: a cut quad must move its texture coordinates
    // along with its corners, or the ramp would shift.
    EXPECT_TRUE(cut.rgba == scissored.rgba) << "the same pixels";
    EXPECT_EQ(renderer().drawCallCount(), 2u)
        << "the cut quads in one call, the turned one under its scissor";
    EXPECT_FALSE(renderer().isScissorEnabled());

    // Quads under clips side by side share a call, and the scissor is off for what follows.
    renderer().clear({0, 0, 0, 1});
    renderer().beginFrame();
    renderer().beginCameraPass(1, AffineTransform::identity());
    // The clips span x 8 to 48 and 72 to 112, while the pages, 16 * 4 = 64 points wide, span 0 to
    // 64 and 64 to 128. The samples at 4 and 54 are thus covered by a page but cut away.
    for (float left : {0.0f, 64.0f}) {
        renderer().pushClip({left + 8, 8, 40, 40});
        RefPtr<Sprite> page = Sprite::createWithTexture(ramp);
        page->setPosition(left + 32, 32);
        page->setScale(4);
        page->visit(renderer());
        renderer().popClip();
    }
    // Has the same texture as the pages and is visited after the last pop, so it can join their
    // single call.
    RefPtr<Sprite> after = Sprite::createWithTexture(ramp);
    after->setPosition(20, 100);
    after->visit(renderer());
    renderer().endCameraPass();
    Pixels pages = Pixels::read(GLContext::Width, GLContext::Height);
    pages.save("clip-pages");
    EXPECT_EQ(renderer().drawCallCount(), 1u);
    EXPECT_TRUE(near(pages.at(4, 32), Black)) << "cut away";
    EXPECT_FALSE(near(pages.at(12, 32), Black));
    EXPECT_TRUE(near(pages.at(54, 32), Black)) << "between the clips";
    EXPECT_FALSE(near(pages.at(20, 100), Black)) << "unclipped after the clips";
}

} // namespace
} // namespace eng::test
