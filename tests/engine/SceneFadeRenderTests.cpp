#include "RenderTestSupport.h"
#include "SceneTestSupport.h"

#include "Render/LayerColor.h"
#include "Scene/Transition.h"

namespace eng::test {
namespace {

constexpr float FadeSeconds = 0.5f;

// Draws what the screen shows now, the way the director does, and reads it back.
Pixels show(Scene* scene)
{
    GLRenderer& renderer = GLContext::get().renderer();
    renderer.beginFrame();
    renderer.clear({1, 1, 1, 1});
    scene->render(renderer);
    return Pixels::read(GLContext::Width, GLContext::Height);
}

// The renderer's first draw makes its lasting shaders and textures: not leaks of this test.
class FadeRenderTest : public DirectorTest {
protected:
    void SetUp() override
    {
        if (!GLContext::get().ok()) {
            GTEST_SKIP() << "no GLES2 context";
        }
        show(Scene::create());
        AutoreleasePool::instance().drain();
        DirectorTest::SetUp();
    }
};

TEST_F(FadeRenderTest, DarkensTheOutgoingSceneThenLightensTheIncomingOne)
{
    auto* director = Director::getInstance();
    auto* red = Scene::create();
    red->addChild(LayerColor::create({220, 40, 40, 255}, GLContext::Width, GLContext::Height));
    RefPtr<Scene> blue = Scene::create();
    blue->addChild(LayerColor::create({40, 40, 220, 255}, GLContext::Width, GLContext::Height));
    director->runWithScene(red);
    frames(1);
    RefPtr<TransitionFade> fade = TransitionFade::create(FadeSeconds, blue);
    director->replaceScene(fade);
    frames(1);

    struct Moment {
        int frames; // after the previous moment
        Color4B expected;
        const char* name;
    };
    // The black's opacity follows 2t up to half way, then 2(1 - t): 119 of 255 at 7 and 23 frames.
    const Moment moments[] = {
        {7, {117, 21, 21, 255}, "fade-quarter"},
        {8, {0, 0, 0, 255}, "fade-half"},
        {8, {21, 21, 117, 255}, "fade-three-quarters"},
    };
    for (const auto& moment : moments) {
        frames(moment.frames);
        Pixels pixels = show(fade);
        pixels.save(moment.name);
        EXPECT_TRUE(near(pixels.at(64, 64), moment.expected)) << moment.name;
    }
}

} // namespace
} // namespace eng::test
