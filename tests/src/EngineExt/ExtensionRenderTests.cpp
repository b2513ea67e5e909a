// Renderings of the engine extensions, saved for a person to look at and checked for what each must
// show.
#include "../../engine/FilesTestSupport.h"
#include "../../engine/RenderTestSupport.h"

#include "Base/Random.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/ParticleSystemQuadCustom.h"
#include "EngineExt/PostProcess.h"
#include "EngineExt/SpriteParticles.h"
#include "EngineExt/StreakAndParallax.h"
#include "EngineExt/VerletRope.h"
#include "EngineExt/WeatherParticles.h"
#include "Files/FileUtils.h"
#include "Particles/ParticleSystemQuad.h"
#include "Render/GLProgram.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/SpriteBatchNode.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"

#include <box2d/box2d.h>

#include <cmath>
#include <fstream>

namespace kz2 {
namespace {

using eng::Color4B;
using eng::test::Pixels;

constexpr float Frame = 1.0f / 60.0f;
constexpr int Side = eng::test::GLContext::Width;

// A soft round dot of one colour, straight alpha.
eng::Texture2D* dotTexture(int size, Color4B colour)
{
    std::vector<std::uint8_t> pixels;
    // The centre lies between pixels when the size is even, 2.5 for a size of 6, which keeps the
    // dot symmetric.
    const float centre = (static_cast<float>(size) - 1) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance as a share of half the size, so 1 is the rim. For size 6, pixel (2, 2) is
            // 0.71 / 3 = 0.24 away and gets alpha 240; the corner is 3.54 / 3 = 1.18 away and gets
            // 0.
            float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre)
                / (centre + 0.5f);
            auto alpha = static_cast<std::uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d));
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, alpha});
        }
    }
    return eng::Texture2D::createWithPixels(pixels.data(), size, size, false);
}

// The dot as a white PNG file, as particle descriptions name their textures.
void saveDot(const std::string& path, int size)
{
    // This format puts the bytes in the order red, green, blue, alpha on any machine, which the
    // writes to p below depend on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    const float centre = (static_cast<float>(size) - 1) / 2;
    for (int y = 0; y < size; ++y) {
        // A surface row may be padded, so rows are found by the pitch and not by size * 4.
        auto* row
            = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y * surface->pitch);
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre)
                / (centre + 0.5f);
            std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d));
        }
    }
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

eng::Texture2D* solidTexture(int width, int height, Color4B colour)
{
    std::vector<std::uint8_t> pixels = eng::test::solid(width, height, colour);
    return eng::Texture2D::createWithPixels(pixels.data(), width, height, false);
}

class ExtensionRender : public eng::test::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        auto* director = eng::Director::getInstance();
        // Design and frame size are equal, so one point in a scene is one pixel in the picture and
        // the checks can use scene coordinates directly.
        director->setDesignResolutionSize({Side, Side});
        director->setFrameSize({Side, Side});
        // A fixed seed makes the random particles fall the same way on each run, so the pixel
        // counts below stay repeatable.
        eng::seedRandomEngine(5);
        // The factor is static and shared by the whole process, so a value left by another test
        // would otherwise carry over into this one.
        CoreTime::fpsFactor = 1;
    }
    void TearDown() override
    {
        // These caches and the theme folders outlive a test. They are emptied before the base
        // fixture is torn down, so that no texture or frame name carries over.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
        resourceHelper::clearThemeFolders();
        RenderTest::TearDown();
    }
    static void writeFile(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path) << text;
    }
};

TEST_F(ExtensionRender, SandBlowsAcrossTheScreen)
{
    // Storing the dot under this name lets prepare find its texture without a file on disk.
    eng::TextureCache::getInstance()->addTexture(dotTexture(6, {255, 255, 255, 255}), "res/sand.png");
    SandStormParticles sand;
    ASSERT_TRUE(sand.prepare("res/sand.png", 600));
    sand.alpha = 0.9f;
    sand.baseScale = 0.8f;
    sand.swayStrength = 10;
    sand.reset();
    for (int frame = 0; frame < 60; ++frame) {
        sand.moveWithOffset(0);
    }
    // The moves above only shift the grains; this update has the renderer write them out for
    // drawing. The count is checked first, so that an empty picture is not mistaken for a colour
    // problem.
    sand.getRenderer()->update(Frame);
    ASSERT_GT(sand.getRenderer()->getWrittenParticles(), 0);
    // Blue exceeds red by 76 here, so bare sky can never pass the grain test below, which wants
    // red above blue by more than 10.
    const Color4B sky {140, 178, 216, 255};
    Pixels pixels = render(sand.getLayer(), {sky.r / 255.0f, sky.g / 255.0f, sky.b / 255.0f, 1});
    pixels.save("sand-storm");
    // Grains on the left and the right half alike.
    int leftGrains = 0;
    int rightGrains = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // Sand is warmer than the sky it blows through.
            Color4B p = pixels.at(x, y);
            if (p.r > p.b + 10) {
                (x < Side / 2 ? leftGrains : rightGrains) += 1;
            }
        }
    }
    EXPECT_GT(leftGrains, 20);
    EXPECT_GT(rightGrains, 20);
}

TEST_F(ExtensionRender, ParallaxLayersScrollAtTheirRatios)
{
    eng::RefPtr<ParallaxNodeCustom> parallax = ParallaxNodeCustom::create();
    const Color4B far {90, 110, 200, 255};
    const Color4B near {240, 140, 60, 255};
    for (const auto& [colour, ratio, y] : {std::tuple {far, 0.25f, 70.0f}, {near, 1.0f, 20.0f}}) {
        // Two squares a strip, one strip width apart, so a wrap shows.
        for (float x : {0.0f, 64.0f}) {
            eng::Sprite* square = eng::Sprite::createWithTexture(solidTexture(40, 40, colour));
            square->setAnchorPoint({0, 0});
            // Each square carries its own scroll ratio, so one parallax node can hold both strips;
            // their heights, 70 to 110 and 20 to 60, do not overlap.
            parallax->addChild(square, 0, {ratio, 1}, {x, y}, {128, 40});
        }
    }
    parallax->setPosition({-40, 0});
    // The children take up the node's new position in this call, so it has to follow setPosition
    // and come before the drawing.
    parallax->updateChildren();
    eng::RefPtr<eng::Node> root = eng::Node::create();
    root->addChild(parallax);
    Pixels pixels = render(root, {0.98f, 0.95f, 0.87f, 1});
    pixels.save("parallax");
    // The far strip has moved a quarter as far as the near one: 10 points against 40.
    // The far strip has moved a quarter as far as the near one: its squares span -10 to 30 and 54
    // to 94; the near strip's first square is off the screen and its second spans 24 to 64.
    const Color4B paper {0xfa, 0xf2, 0xde, 255};
    // Height 90 crosses the far strip and 40 the near one. In the far strip 15 and 60 fall on the
    // two squares and 40 in the gap between them; in the near strip 10 lies before the visible
    // square and 70 beyond it.
    EXPECT_TRUE(eng::test::near(pixels.at(15, 90), far));
    EXPECT_TRUE(eng::test::near(pixels.at(40, 90), paper, 6));
    EXPECT_TRUE(eng::test::near(pixels.at(60, 90), far));
    EXPECT_TRUE(eng::test::near(pixels.at(10, 40), paper, 6));
    EXPECT_TRUE(eng::test::near(pixels.at(30, 40), near));
    EXPECT_TRUE(eng::test::near(pixels.at(70, 40), paper, 6));
}

TEST_F(ExtensionRender, ParticleFilesDrawTheirParticles)
{
    eng::test::TemporaryFolder folder;
    // The dot is saved beside the description, which names its texture without a folder.
    saveDot(folder.path + "/spark.png", 16);
    // At 60 particles a second living 1.5 s each, the emitter would hold 90, so the limit of 60 is
    // what bounds it.
    const std::string description = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>60</integer>
<key>emissionRate</key><real>60</real>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1.5</real>
<key>emitterType</key><integer>0</integer>
<key>angle</key><real>90</real><key>angleVariance</key><real>40</real>
<key>speed</key><real>50</real>
<key>startParticleSize</key><real>10</real><key>finishParticleSize</key><real>4</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.7</real><key>startColorBlue</key><real>0.2</real>
<key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>0.4</real>
<key>finishColorRed</key><real>0.9</real><key>finishColorGreen</key><real>0.3</real><key>finishColorBlue</key><real>0.5</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-20</real>
<key>textureFileName</key><string>spark.png</string>
</dict></plist>
)";
    writeFile(folder.path + "/fountain.plist", description);
    eng::RefPtr<eng::ParticleSystemQuad> fountain
        = eng::ParticleSystemQuad::create(folder.path + "/fountain.plist");
    ASSERT_TRUE(fountain);
    // The two emitters stand on either side of x 64, where the picture is split for counting.
    fountain->setPosition({40, 30});
    eng::RefPtr<ParticleSystemQuadCustom> custom
        = ParticleSystemQuadCustom::createCustom(folder.path + "/fountain.plist");
    ASSERT_TRUE(custom);
    custom->setPosition({90, 60});
    // Ninety frames are 1.5 s, one whole particle life, so both systems have had time to fill up.
    for (int frame = 0; frame < 90; ++frame) {
        fountain->update(Frame);
        custom->update(Frame);
    }
    eng::RefPtr<eng::Node> root = eng::Node::create();
    root->addChild(fountain);
    root->addChild(custom);
    Pixels pixels = render(root, {0.1f, 0.1f, 0.18f, 1});
    pixels.save("particle-files");
    int left = 0;
    int right = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // The background's red is about 25, so anything above 120 has to come from a particle.
            if (pixels.at(x, y).r > 120) {
                (x < 64 ? left : right) += 1;
            }
        }
    }
    EXPECT_GT(left, 40) << "the engine's particles";
    EXPECT_GT(right, 40) << "the game's own particle system";
}

TEST_F(ExtensionRender, BubblesNotesAndZsShowTheirThemedArt)
{
    resourceHelper::setThemeFolder("original");
    auto* frames = eng::SpriteFrameCache::getInstance();
    const Color4B bubble {150, 220, 250, 255};
    const Color4B note {255, 176, 32, 255};
    const Color4B zed {150, 80, 230, 255};
    // The frames are registered under the theme folder's prefix, the place where the particle
    // classes look for their art once the theme is set above. Plain dots stand for the pictures,
    // one colour for each kind, so that the kinds can be told apart by pixel.
    for (const auto& [name, colour] :
        {std::pair {"original/bubble.png", bubble}, {"original/music-note-01.png", note},
            {"original/music-note-02.png", note}, {"original/zzz.png", zed}}) {
        eng::Texture2D* texture = dotTexture(12, colour);
        frames->addSpriteFrame(eng::SpriteFrame::createWithTexture(texture, {0, 0, 12, 12}), name);
    }
    // The bubble sounds are not among the fixtures.
    expectReports();
    eng::RefPtr<eng::Node> root = eng::Node::create();
    BubbleParticleSystem bubbles;
    ASSERT_TRUE(bubbles.initWithMaxParticles(70));
    root->addChild(bubbles.getLayer());
    for (int frame = 0; frame < 70; ++frame) {
        bubbles.updateParticlesWithOffset(0, 32, 10);
    }
    eng::RefPtr<MusicNoteParticles> notes = MusicNoteParticles::create(6);
    notes->setPosition({90, 40});
    root->addChild(notes);
    eng::RefPtr<SleepyZParticles> zs = SleepyZParticles::create(4);
    zs->setPosition({96, 100});
    zs->setRadiansRange({0.5f, 1.2f});
    root->addChild(zs);
    for (int frame = 0; frame < 40; ++frame) {
        notes->update(Frame);
        zs->update(Frame);
    }
    Pixels pixels = render(root, {0.13f, 0.12f, 0.2f, 1});
    pixels.save("sprite-particles");
    int bubblePixels = 0;
    int notePixels = 0;
    int zedPixels = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            Color4B p = pixels.at(x, y);
            // The three tests exclude one another: a bubble needs red below green while the others
            // need it above, and a note needs green above blue while a Z needs blue above red. The
            // background, about (33, 31, 51), fails all three. Each comparison adds 1 or 0 to its
            // count.
            bubblePixels += p.b > 90 && p.g > 80 && p.r < p.g - 20;
            notePixels += p.r > 90 && p.r > p.g + 30 && p.g > p.b + 20;
            zedPixels += p.b > 70 && p.r > p.g + 10 && p.b > p.r + 10;
        }
    }
    EXPECT_GT(bubblePixels, 30) << "a column of bubbles over the emitter";
    EXPECT_GT(notePixels, 20);
    EXPECT_GT(zedPixels, 4);
    // Reports are expected because of the sounds, so they do not fail the test by themselves; this
    // loop makes sure that nothing else was reported along with them.
    for (const std::string& report : reports) {
        EXPECT_NE(report.find("audio-ogg/bubbles-"), std::string::npos) << report;
    }
}

// Answers the game scene's layer queries with one node for index 5.
class LayerSource : public MessageHandler {
public:
    // Messages of other types give null from as, and a query with another id or index is passed
    // over, so its node stays as the sender left it.
    void handleMessage(Message& message) override
    {
        if (auto* query = message.as<MsgGetNode>();
            query && query->id == Msg_Get_Layer_Node && query->index == 5) {
            query->node = layer;
        }
    }
    // Not owned: whoever sets it must keep the node alive while messages can arrive.
    eng::Node* layer = nullptr;
};

TEST_F(ExtensionRender, PostProcessShowsTheSceneThroughItsProgram)
{
    eng::test::TemporaryFolder folder;
    // The program is created from file paths, so the engine's own vertex source is written out
    // next to the test's fragment shader.
    writeFile(folder.path + "/pass.vsh", eng::GLProgram::positionTextureColorVertexSource());
    // Alpha is forced to 1, so places where the scene drew nothing come out opaque white instead
    // of see-through.
    writeFile(folder.path + "/invert.fsh", R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    vec4 c = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(vec3(1.0) - c.rgb, 1.0);
}
)");
    eng::RefPtr<PostProcess> post
        = PostProcess::create(folder.path + "/pass.vsh", folder.path + "/invert.fsh");
    ASSERT_TRUE(post);

    eng::RefPtr<eng::Node> world = eng::Node::create();
    eng::Sprite* square = eng::Sprite::createWithTexture(solidTexture(40, 40, {220, 40, 40, 255}));
    square->setPosition({40, 90});
    // A mask other than the default, so that the check after drawScene can tell a restored mask
    // from one that was merely reset.
    square->setCameraMask(2);
    world->addChild(square);
    NotificationCenter center;
    LayerSource source;
    source.layer = world;
    center.registerHandler(&source);
    // The scene's layers are asked for through the global centre, so the handler has to be
    // registered and the centre set before drawScene.
    setGlobalNotificationCenter(&center);
    post->drawScene();
    // The centre is a local object, so the global pointer is cleared before it can dangle. This
    // also sets up the last check, where there is nobody left to ask for a layer.
    setGlobalNotificationCenter(nullptr);
    EXPECT_EQ(square->getCameraMask(), 2) << "the square's own mask comes back";

    // Only the post-process node is drawn here, never the world itself, so whatever shows has come
    // through its texture and program.
    Pixels pixels = render(post, {0, 0, 0, 1});
    pixels.save("post-process");
    // Each channel is 255 less the original: 220 becomes 35 and 40 becomes 215.
    EXPECT_TRUE(eng::test::near(pixels.at(40, 90), {35, 215, 215, 255}, 8)) << "the square, inverted";
    EXPECT_TRUE(eng::test::near(pixels.at(100, 20), {255, 255, 255, 255}, 8)) << "the empty scene, inverted";
    EXPECT_FALSE(visitSceneLayer(post->getRenderTexture(), 3)) << "no scene, no layer";
}

TEST_F(ExtensionRender, ACutRopeHangsInTwoPiecesThatFollowTheirPoints)
{
    b2World world {{0, -10}};
    b2BodyDef def;
    def.position = {2, 3.75f};
    // The hook is created while the definition still has its default static type; the weight,
    // created after the type changes, is dynamic.
    b2Body* hook = world.CreateBody(&def);
    def.type = b2_dynamicBody;
    def.position = {2, 0.75f};
    b2Body* weight = world.CreateBody(&def);
    b2DistanceJointDef joint;
    joint.bodyA = hook;
    joint.bodyB = weight;
    joint.minLength = 0;
    joint.maxLength = joint.length = 96 / VerletRope::PointsPerMetre;
    eng::RefPtr<eng::SpriteBatchNode> batch
        = eng::SpriteBatchNode::createWithTexture(solidTexture(4, 4, {230, 170, 60, 255}));
    eng::RefPtr<VerletRope> upper
        = VerletRope::create(static_cast<b2DistanceJoint*>(world.CreateJoint(&joint)), batch);
    ASSERT_EQ(upper->getNumPoints(), 6);
    // A sideways push bows the rope to the right before it is cut at its third stick.
    const eng::Vec2 top {64, 120};
    // These are the two bodies' places at 32 points a metre: 2 gives 64, 3.75 gives 120 and 0.75
    // gives 24. The world is never stepped, so the rope's shape comes from these updates alone.
    const eng::Vec2 bottom {64, 24};
    for (int frame = 0; frame < 10; ++frame) {
        upper->updateWithPointsAndGravity(top, bottom, -1.5f, 0);
    }
    // The definition still holds the weight's type and position, so both bodies for the cut ends
    // are dynamic too.
    b2Body* cutTop = world.CreateBody(&def);
    b2Body* cutBottom = world.CreateBody(&def);
    // Six points make five sticks, and index 2 is the middle one. The rope cut keeps the upper
    // part, and the part below comes back as a rope of its own.
    eng::RefPtr<VerletRope> lower = upper->cutRopeInStick(upper->getStick(2), cutTop, cutBottom, {});
    ASSERT_TRUE(lower);
    lower->moveWithOffset({0, -16}); // the lower piece drops away from the cut
    // The sprites take their places from the points in updateSprites, so it follows the move;
    // without it the batch would still draw the lower piece where it was.
    upper->updateSprites();
    lower->updateSprites();
    // Both pieces draw into the same batch with one sprite a stick, so a sprite left behind by the
    // cut, or one not made, would upset this sum.
    EXPECT_EQ(
        batch->getChildrenCount(), static_cast<std::size_t>(upper->getNumSticks() + lower->getNumSticks()));

    Pixels pixels = render(batch, {0.1f, 0.1f, 0.15f, 1});
    pixels.save("cut-rope");
    // Gives the leftmost rope pixel in a row, or -1 where the row has none. The rope's red is 230
    // and the background's about 25, so 150 separates them clearly.
    auto ropeAt = [&pixels](int y) {
        for (int x = 0; x < Side; ++x) {
            if (pixels.at(x, y).r > 150) {
                return x;
            }
        }
        return -1;
    };
    EXPECT_GE(ropeAt(110), 60) << "the upper piece";
    // Both ends hang at x 64, so a left edge beyond 66 at this height shows the bow.
    EXPECT_GT(ropeAt(80), 66) << "bowed to the right";
    EXPECT_GE(ropeAt(20), 60) << "the dropped lower piece";
    // The upper piece now ends at the cut. The lower one was moved down by 16, so a row 8 below
    // the cut falls in the middle of the opening.
    const float cutY = upper->getPoint(upper->getNumPoints() - 1).point().y;
    EXPECT_EQ(ropeAt(static_cast<int>(cutY) - 8), -1) << "a gap at the cut";
}

} // namespace
} // namespace kz2
