/*
 * Draws sprites and checks pixels, quads and draw call counts for batching, draw order, blending,
 * frames, flips, tiling, camera views and shader programs. Textures are built from pixel arrays,
 * spriteAt hangs a sprite under a root, and render draws the root and returns the pixels. Sprites
 * share a call while texture, program state and blending agree; a custom command between them
 * splits it. The last test runs on a thread with no GL context, where sizes are still known and
 * nothing is drawn.
 */
#include "FilesTestSupport.h"
#include "RenderTestSupport.h"

#include "Render/GLProgram.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"

#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {
namespace {

constexpr Color4B Red {255, 0, 0, 255};
constexpr Color4B Green {0, 255, 0, 255};
constexpr Color4B Blue {0, 0, 255, 255};
constexpr Color4B Black {0, 0, 0, 255};

Texture2D* solidTexture(Color4B color, int size = 4)
{
    auto pixels = solid(size, size, color);
    return Texture2D::createWithPixels(pixels.data(), size, size, false);
}

// Left half red, right half green, top row blue: shows mirroring and turning.
Texture2D* markedTexture()
{
    constexpr int Size = 4;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // Row 0 is the image's top and is all blue, so red and green show only in the three
            // rows below.
            Color4B c = y == 0 ? Blue : (x < Size / 2 ? Red : Green);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Texture2D* texture = Texture2D::createWithPixels(pixels.data(), Size, Size, false);
    sampleNearest(texture);
    return texture;
}

// A texture 4 texels wide comes out 32 points wide at the default scale of 8 and 64 at 16. The
// parent keeps the sprite alive; the returned pointer does not.
Sprite* spriteAt(Node* parent, Texture2D* texture, Vec2 position, float scale = 8)
{
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

class RenderSpriteTest : public RenderTest { };

TEST_F(RenderSpriteTest, QuadsOfOneTextureShareOneDrawCallUntilTheTextureProgramOrBlendingChanges)
{
    struct Case {
        std::string name;
        std::vector<int> textures; // index of each sprite's texture, in tree order
        BlendFunc lastBlend;
        float spacing; // points between neighbours; the sprites are 32 points wide
        std::size_t drawCalls;
    };
    // At a spacing of 24 each sprite covers 32 - 24 = 8 points of its neighbour, so with sheets 0,
    // 1, 0, 1 the third cannot be drawn before the second and each needs its own call. At 40 there
    // is a gap of 8, so first and third join, as do second and fourth: 2 calls.
    const std::vector<Case> cases = {
        {"one sheet", {0, 0, 0, 0}, BlendFunc::AlphaPremultiplied, 24, 1},
        {"two sheets in runs", {0, 0, 1, 1}, BlendFunc::AlphaPremultiplied, 24, 2},
        {"alternating overlapping sheets", {0, 1, 0, 1}, BlendFunc::AlphaPremultiplied, 24, 4},
        // Sprites that overlap nothing between them draw with the others of their sheet.
        {"alternating sheets apart", {0, 1, 0, 1}, BlendFunc::AlphaPremultiplied, 40, 2},
        {"additive last", {0, 0, 0, 0}, BlendFunc::Additive, 24, 2},
    };
    RefPtr<Texture2D> sheets[] = {solidTexture(Red), solidTexture(Green)};
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        Sprite* last = nullptr;
        for (std::size_t i = 0; i < c.textures.size(); ++i) {
            last = spriteAt(root, sheets[c.textures[i]], {16.0f + c.spacing * static_cast<float>(i), 64});
        }
        last->setBlendFunc(c.lastBlend);
        render(root);
        EXPECT_EQ(renderer().drawCallCount(), c.drawCalls) << c.name;
    }
}

TEST_F(RenderSpriteTest, CustomCommandsRunInTheirPlaceBetweenBatches)
{
    RefPtr<Node> root = Node::create();
    RefPtr<Texture2D> texture = solidTexture(Red);
    std::vector<std::string> order;
    spriteAt(root, texture, {32, 64}, 16);
    // Queues a command that runs in the middle of drawing. order must be set before the render, as
    // the command writes through it, and the vector and the node must both outlive the pass.
    struct Marker : Node {
        std::vector<std::string>* order = nullptr;
        void draw(Renderer& r, const AffineTransform&) override
        {
            // Paints the whole screen blue, so what comes after must land on top of it.
            r.addCustomCommand({getGlobalZOrder(), [this] {
                                    order->push_back("custom");
                                    glClearColor(0, 0, 1, 1);
                                    glClear(GL_COLOR_BUFFER_BIT);
                                }});
        }
    };
    auto* marker = new Marker();
    marker->order = &order;
    root->addChild(marker);
    marker->release();
    spriteAt(root, texture, {96, 64}, 16);

    Pixels pixels = render(root);
    pixels.save("custom-between-batches");
    EXPECT_EQ(order, std::vector<std::string> {"custom"});
    // The sprites share one texture, so only the command between them splits the batch; it is not
    // counted as a draw call itself.
    EXPECT_EQ(renderer().drawCallCount(), 2u);
    EXPECT_TRUE(near(pixels.at(32, 64), Blue)) << "the first sprite is drawn before the command";
    EXPECT_TRUE(near(pixels.at(96, 64), Red)) << "the second sprite is drawn after it";
}

TEST_F(RenderSpriteTest, GlobalZOverridesTreeOrderAndKeepsTreeOrderOtherwise)
{
    RefPtr<Node> root = Node::create();
    // Each sprite is 64 points wide: red spans x 8 to 72, green 24 to 88, blue 40 to 104. All
    // three meet at 60, where the global z puts red on top; at 76 only green and blue remain, and
    // the later one wins.
    Sprite* front = spriteAt(root, solidTexture(Red), {40, 64}, 16);
    spriteAt(root, solidTexture(Green), {56, 64}, 16);
    spriteAt(root, solidTexture(Blue), {72, 64}, 16);
    front->setGlobalZOrder(1);

    Pixels pixels = render(root);
    pixels.save("global-z");
    EXPECT_TRUE(near(pixels.at(60, 64), Red)) << "global z 1 is drawn over later siblings";
    EXPECT_TRUE(near(pixels.at(76, 64), Blue)) << "equal global z keeps tree order";
}

TEST_F(RenderSpriteTest, TexturesArePremultipliedAndOpacityAndColourTintTheQuad)
{
    RefPtr<Node> root = Node::create();
    // White at alpha 128 becomes 255 * 128 / 255 = 128 in each channel, so blending it over black
    // gives 128 without multiplying by alpha again.
    spriteAt(root, solidTexture({255, 255, 255, 128}), {24, 64}, 16);
    Sprite* faded = spriteAt(root, solidTexture(Red), {64, 64}, 16);
    faded->setOpacity(128);
    Sprite* tinted = spriteAt(root, solidTexture({255, 255, 255, 255}), {104, 64}, 16);
    tinted->setColor({0, 255, 0});

    Pixels pixels = render(root);
    pixels.save("premultiplied");
    // The sprites are 64 wide and 40 apart, so they overlap at their sides; the centres sampled
    // here each see one sprite alone.
    EXPECT_TRUE(near(pixels.at(24, 64), {128, 128, 128, 255}));
    EXPECT_TRUE(near(pixels.at(64, 64), {128, 0, 0, 255}));
    EXPECT_TRUE(near(pixels.at(104, 64), Green));
}

TEST_F(RenderSpriteTest, FramesSetTheContentSizeAtOnceAndFramelessSpritesDrawNothing)
{
    RefPtr<Texture2D> texture = solidTexture(Red, 16);
    RefPtr<SpriteFrame> frame = SpriteFrame::createWithTexture(texture, {2, 2, 6, 4}, false, {1, 0}, {10, 8});
    RefPtr<Sprite> sprite = Sprite::create();
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));

    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    sprite->setPosition(64, 64);
    render(root);
    EXPECT_EQ(renderer().drawCallCount(), 0u) << "a frameless sprite draws nothing";

    sprite->setSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 8)) << "the untrimmed size, before any draw";
    sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    EXPECT_EQ(sprite->getSpriteFrame(), frame.get()) << "a null frame changes nothing";
    EXPECT_EQ(sprite->getContentSize(), Size(10, 8));

    // The 6 x 4 trimmed quad sits in the 10 x 8 box at (2, 2), moved right by the offset 1.
    const Quad& quad = sprite->getQuad();
    // Centring leaves (10 - 6) / 2 = 2 on the left and (8 - 4) / 2 = 2 below; the offset makes the
    // left 3, and the far corner is 3 + 6 = 9 and 2 + 4 = 6.
    EXPECT_EQ(Vec2(quad.bl.x, quad.bl.y), Vec2(3, 2));
    EXPECT_EQ(Vec2(quad.tr.x, quad.tr.y), Vec2(9, 6));
    // quad is a reference, so the flip must rewrite the same quad at once, with no render. The
    // offset becomes -1: 2 - 1 = 1.
    sprite->setFlippedX(true);
    EXPECT_EQ(Vec2(quad.bl.x, quad.bl.y), Vec2(1, 2)) << "a flip mirrors the offset";
}

TEST_F(RenderSpriteTest, FlipsMirrorAndTurnedFramesShowUpright)
{
    RefPtr<Texture2D> texture = markedTexture();
    RefPtr<Node> root = Node::create();
    Sprite* plain = spriteAt(root, texture, {24, 64}, 12);
    Sprite* flipped = spriteAt(root, texture, {64, 64}, 12);
    flipped->setFlippedX(true);
    Sprite* upsideDown = spriteAt(root, texture, {104, 64}, 12);
    upsideDown->setFlippedY(true);
    Pixels pixels = render(root);
    pixels.save("flips");
    // Texels are 12 pixels wide: sample the middle of the left, right and top texel columns.
    EXPECT_TRUE(near(pixels.at(24 - 18, 60), Red));
    // y = 60 is in the texel row just below the middle, clear of the blue row at 76 to 88.
    EXPECT_TRUE(near(pixels.at(24 + 18, 60), Green));
    EXPECT_TRUE(near(pixels.at(24, 64 + 18), Blue)) << "the image's first row is its top";
    EXPECT_TRUE(near(pixels.at(64 - 18, 60), Green));
    EXPECT_TRUE(near(pixels.at(104, 64 - 18), Blue));
    (void)plain;

    // The marked image packed a quarter turn clockwise: its top row runs down the right column.
    constexpr int Size = 4;
    std::vector<std::uint8_t> turned;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // A clockwise turn takes the top row to the right column and the left half to the top
            // half, so red now fills the upper rows.
            Color4B c = x == Size - 1 ? Blue : (y < Size / 2 ? Red : Green);
            turned.insert(turned.end(), {c.r, c.g, c.b, c.a});
        }
    }
    RefPtr<Texture2D> sheet = Texture2D::createWithPixels(turned.data(), Size, Size, false);
    RefPtr<Node> second = Node::create();
    // The last argument says the frame is stored turned, so the sprite turns it back: the samples
    // below are those of the plain sprite above.
    Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet, {0, 0, 4, 4}, true));
    sprite->setPosition(24, 64);
    sprite->setScale(12);
    second->addChild(sprite);
    pixels = render(second);
    pixels.save("turned-frame");
    EXPECT_TRUE(near(pixels.at(24 - 18, 60), Red));
    EXPECT_TRUE(near(pixels.at(24 + 18, 60), Green));
    EXPECT_TRUE(near(pixels.at(24, 64 + 18), Blue));
}

TEST_F(RenderSpriteTest, ATextureRectangleBeyondARepeatingTextureTilesItAndSetsTheContentSize)
{
    RefPtr<Texture2D> texture = markedTexture();
    texture->setTexParameters({Texture2D::Filter::Nearest, Texture2D::Filter::Nearest,
        Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat});
    RefPtr<Node> root = Node::create();
    Sprite* sprite = spriteAt(root, texture, {0, 0}, 8);
    sprite->setAnchorPoint({0, 0});
    // 16 texels of a 4-texel texture make 4 tiles each way, and at scale 8 the sprite is 128
    // points wide.
    sprite->setTextureRect({0, 0, 16, 16});
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    Pixels pixels = render(root);
    pixels.save("repeat");
    // Each 4-texel tile is 32 pixels; the second tile repeats the first.
    EXPECT_TRUE(near(pixels.at(4, 4), Red));
    EXPECT_TRUE(near(pixels.at(4 + 32, 4), Red));
    EXPECT_TRUE(near(pixels.at(28 + 32, 4), Green));
    EXPECT_TRUE(near(pixels.at(4, 28 + 32), Blue));
}

TEST_F(RenderSpriteTest, TheCameraViewMovesWhatAPassDraws)
{
    RefPtr<Node> root = Node::create();
    spriteAt(root, solidTexture(Red), {32, 32}, 4);
    renderer().beginFrame();
    renderer().clear({0, 0, 0, 1});
    renderer().beginCameraPass(1, AffineTransform::translation(64, 0));
    root->visit(renderer());
    renderer().endCameraPass();
    Pixels pixels = Pixels::read(GLContext::Width, GLContext::Height);
    EXPECT_TRUE(near(pixels.at(32, 32), Black));
    EXPECT_TRUE(near(pixels.at(96, 32), Red));
}

TEST_F(RenderSpriteTest, TheGrayscaleProgramIsBuiltInAndDrawsLuma)
{
    ASSERT_NE(GLProgramCache::getInstance()->getGLProgram("grayscale"), nullptr);
    RefPtr<Node> root = Node::create();
    Sprite* sprite = spriteAt(root, solidTexture(Red), {64, 64}, 16);
    sprite->setGLProgram(GLProgramCache::getInstance()->getGLProgram("grayscale"));
    Pixels pixels = render(root);
    // Red weighs 0.299 in luma, so 255 * 0.299 = 76 in all three channels.
    EXPECT_TRUE(near(pixels.at(64, 64), {76, 76, 76, 255}));
}

TEST_F(RenderSpriteTest, CustomProgramsTakeUniformsByNameAndEachStateIsItsOwnBatch)
{
    // The varyings must carry the names that the built-in vertex source declares, or the program
    // does not link. The last factor is what the two states below set differently.
    constexpr const char* Tint = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_colorizator;
void main()
{
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord) * u_colorizator;
}
)";
    GLProgram* program
        = GLProgram::createWithByteArrays(GLProgram::positionTextureColorVertexSource(), Tint, "tint");
    ASSERT_NE(program, nullptr);
    // Two states of one program, each with its own value of the uniform, so the program alone
    // cannot decide what shares a batch.
    RefPtr<GLProgramState> green = GLProgramState::create(program);
    green->setUniformVec4("u_colorizator", {0, 1, 0, 1});
    RefPtr<GLProgramState> blue = GLProgramState::create(program);
    blue->setUniformVec4("u_colorizator", {0, 0, 1, 1});
    blue->setUniformFloat("u_notInTheProgram", 1); // ignored when applied

    RefPtr<Texture2D> white = solidTexture({255, 255, 255, 255});
    RefPtr<Node> root = Node::create();
    spriteAt(root, white, {16, 64})->setGLProgramState(green);
    spriteAt(root, white, {48, 64})->setGLProgramState(green);
    spriteAt(root, white, {80, 64})->setGLProgramState(blue);
    spriteAt(root, white, {112, 64})->setGLProgramState(nullptr);
    Pixels pixels = render(root);
    pixels.save("custom-program");
    EXPECT_TRUE(near(pixels.at(16, 64), Green));
    EXPECT_TRUE(near(pixels.at(48, 64), Green));
    EXPECT_TRUE(near(pixels.at(80, 64), Blue));
    EXPECT_TRUE(near(pixels.at(112, 64), {255, 255, 255, 255})) << "null is the default program";
    // The two green sprites share one state and one call; the blue state and the default program
    // add one each.
    EXPECT_EQ(renderer().drawCallCount(), 3u);

    // From here on each failure returns null and leaves one report, and the reports are checked
    // below in the order of the calls.
    expectReports();
    EXPECT_EQ(GLProgram::createWithByteArrays(
                  GLProgram::positionTextureColorVertexSource(), "void main() { oops }", "broken.fsh"),
        nullptr);
    EXPECT_EQ(GLProgram::createWithFilenames("no/such.vsh", "no/such.fsh"), nullptr);
    // A broken shader of a pair of files is told of under its own file's name.
    TemporaryFolder folder;
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before they are read.
    std::ofstream(folder / "broken.vsh") << "void main() { oops }";
    std::ofstream(folder / "broken-vertex.fsh") << Tint;
    std::ofstream(folder / "fine.vsh") << GLProgram::positionTextureColorVertexSource();
    EXPECT_EQ(GLProgram::createWithFilenames(folder / "broken.vsh", folder / "broken-vertex.fsh"), nullptr);
    EXPECT_EQ(GLProgram::createWithFilenames(folder / "fine.vsh", folder / "broken.vsh"), nullptr);
    // An assert, because the indexing below would run past the end if a report were lacking.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_NE(reports[0].find("broken.fsh"), std::string::npos);
    EXPECT_NE(reports[1].find("no/such"), std::string::npos);
    // rfind with position 0 matches only at the start of the string, so the file's name must come
    // first.
    EXPECT_EQ(reports[2].rfind(folder / "broken.vsh: the vertex shader does not compile", 0), 0u)
        << reports[2];
    EXPECT_EQ(reports[3].rfind(folder / "broken.vsh: the fragment shader does not compile", 0), 0u)
        << reports[3];
}

TEST_F(RenderSpriteTest, WithoutAGLContextEverythingMeasuresItselfAndDrawsNothing)
{
    // GL contexts are current per thread: a fresh thread has none, as a headless run has none.
    std::thread headless([] {
        RefPtr<Texture2D> texture = solidTexture(Red, 8);
        // 0 is the name GL uses for no texture: the object knows its size but has nothing behind
        // it in GL.
        EXPECT_EQ(texture->getName(), 0u);
        EXPECT_EQ(texture->getContentSize(), Size(8, 8));
        RefPtr<Sprite> sprite
            = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, {0, 0, 4, 2}));
        EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
        RefPtr<RenderTexture> target = RenderTexture::create(16, 16);
        // A failed assert returns from the lambda alone, so the thread still ends and can be
        // joined.
        ASSERT_TRUE(target);
        EXPECT_EQ(target->getTexture()->getContentSize(), Size(16, 16));
        target->beginWithClear(0, 0, 0, 1);
        target->visitNode(sprite);
        target->end();
        EXPECT_TRUE(target->readPixels().empty());
        // With no context to compile in, a program object is still returned, not null.
        EXPECT_NE(GLProgram::createWithByteArrays("void main() {}", "void main() {}", "headless"), nullptr);
        Renderer nothing;
        nothing.beginCameraPass(1, AffineTransform::identity());
        sprite->visit(nothing);
        nothing.endCameraPass();
        EXPECT_EQ(nothing.drawCallCount(), 0u);
    });
    // A std::thread destroyed while joinable ends the process, so the join is needed; it also
    // makes the checks finish within this test.
    headless.join();
}

} // namespace
} // namespace eng::test
