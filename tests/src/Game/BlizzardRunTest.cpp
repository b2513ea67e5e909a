#include "../../engine/RenderTestSupport.h"
#include "Audio/AudioEngine.h"
#include "Components/Player/PlayerInputComponents.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/BlizzardEffects.h"
#include "Effects/OriginalEffects.h"
#include "Effects/ThemeSteps.h"
#include "Game/GameScene.h"
#include "Managers/CharactersManager.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using Storm = BlizzardEffects::State;
using themevisit::Step;
using themevisit::Visit;

constexpr int StormFrames = themevisit::InFrames; // seven seconds of play in the storm
constexpr float WindSeen = 60; // points that the wind must push the hero over the storm's frames
constexpr std::size_t FlakePixels = 10000; // white ones more than the run shows without the storm
constexpr float WindSlack = 2; // points that the hero's drift may miss the wind by, over all frames

ThemeState stormStage(const Effects& theme)
{
    switch (static_cast<const BlizzardEffects&>(theme).state()) {
    case Storm::Idle:
        return ThemeState::Idle;
    case Storm::Entering:
    case Storm::EnteringWhileLoading:
        return ThemeState::Entering;
    case Storm::Active:
        return ThemeState::Active;
    case Storm::Leaving:
        return ThemeState::Leaving;
    }
    return ThemeState::Idle;
}

const themevisit::ThemeRow StormRow {BlizzardEffects::ThemeKey, BlizzardEffects::TypeId, stormStage};

bool onStage(const eng::Node* node)
{
    const eng::Node* stage = eng::Director::getInstance()->getRunningScene();
    for (; node != nullptr; node = node->getParent()) {
        if (node == stage) {
            return true;
        }
    }
    return false;
}

bool showsSnow(const eng::Node* node)
{
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node); sprite && sprite->getSpriteFrame()) {
        if (sprite->getSpriteFrame()->getName().find("snow") != std::string::npos) {
            return true;
        }
    }
    const auto& children = node->getChildren();
    return std::any_of(
        children.begin(), children.end(), [](const eng::Node* child) { return showsSnow(child); });
}

// The hero's sideways step of a frame, across the wrap at the screen's sides.
float sidewaysStep(float from, float to)
{
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    float step = to - from;
    if (step > width / 2) {
        step -= width;
    } else if (step < -width / 2) {
        step += width;
    }
    return step;
}

using Pixels = std::vector<std::uint8_t>; // RGBA, a byte each

// The running scene drawn at the screen's size into a picture, kept where the render checks keep theirs.
Pixels drawRunningScene(const char* picture)
{
    const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    eng::RefPtr<eng::RenderTexture> target(
        eng::RenderTexture::create(static_cast<int>(screen.width), static_cast<int>(screen.height)));
    target->beginWithClear(0, 0, 0, 1);
    target->visitNode(eng::Director::getInstance()->getRunningScene());
    target->end();
    const auto folder = std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(folder);
    target->saveToFile((folder / picture).string());
    return target->readPixels();
}

bool isFlake(const std::uint8_t* p)
{
    return p[0] > 250 && p[1] > 250 && p[2] > 250;
}

// The classic paper's blue lies 30 below its red; under the storm's tint it comes within 20.
bool isTinted(const std::uint8_t* p)
{
    return p[0] > 200 && p[2] > 200 && p[0] - p[2] < 20;
}

std::size_t countPixels(const Pixels& pixels, bool (*test)(const std::uint8_t*))
{
    std::size_t count = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        count += test(&pixels[i]) ? 1 : 0;
    }
    return count;
}

// What the storm showed while it was in.
struct Seen {
    int flakes = 0; // the most at once
    int snowedPlatforms = 0;
    float wind = 0; // points of push written to the hero, summed
    float drift = 0; // points that the hero moved sideways meanwhile
    float loudest = 0;
    bool layersShown = false;
};

// A run of the classic world that the storm is brought into as a suit change brings any world.
class StormInARun : public themevisit::ThemeVisit {
protected:
    BlizzardEffects* storm() const { return static_cast<BlizzardEffects*>(visitor()); }
    int heroWinds() const
    {
        return static_cast<int>(Entity::getComponents(hero(), HorizontalForceComponent::TypeId).size());
    }
    // A frame of the run, with what the storm shows while it is in.
    void play() override
    {
        keepClimbing();
        const EntityId id = hero();
        eng::Node* node = Entity::getTransform(id)->getNode();
        const float x = node->getPositionX();
        BlizzardEffects* blizzard = storm();
        const bool pushed = blizzard && blizzard->state() == Storm::Active && heroWinds() == 1
            && Entity::getBoolProperty(id, Key::PlayerCanMove);
        const float wind = Entity::getFloatProperty(id, Key::HorzForce);
        step();
        if (pushed) {
            seen.wind += wind;
            seen.drift += sidewaysStep(x, node->getPositionX());
            seen.flakes = std::max(seen.flakes, blizzard->storm().activeCount());
            seen.loudest
                = std::max(seen.loudest, eng::AudioEngine::getVolume(blizzard->storm().getSoundId()));
            seen.layersShown = seen.layersShown
                || (onStage(blizzard->stormLayer()) && onStage(blizzard->tintLayer())
                    && blizzard->stormLayer()->getOpacity() == 255);
            seen.snowedPlatforms = std::max(seen.snowedPlatforms, snowedPlatforms());
        }
    }
    void afterStep(const Step& done) override
    {
        EXPECT_EQ(heroWinds(), 1) << "one push, however often the storm comes back";
        playsTheStorm = playsTheStorm || (done.reached == ThemeState::Active && done.frames >= StormFrames);
    }
    int snowedPlatforms() const
    {
        int snowed = 0;
        for (EntityId id : scene()->getActiveEntities()) {
            const Transform* transform = Entity::getTransform(id);
            if (Entity::getIntegerProperty(id, Key::Class) == EntityClass::Platform && transform
                && showsSnow(transform->getNode())) {
                ++snowed;
            }
        }
        return snowed;
    }

    Seen seen;
    bool playsTheStorm = false;
};

class BlizzardRun : public StormInARun, public ::testing::WithParamInterface<Visit> { };

TEST_P(BlizzardRun, TheStormBlowsThroughARunAndLeavesNothingOnceSentAway)
{
    visitAndCount(StormRow, GetParam());
    if (HasFatalFailure()) {
        return;
    }
    if (playsTheStorm) {
        EXPECT_TRUE(seen.layersShown) << "the flakes and the tint over the world";
        EXPECT_GT(seen.flakes, BlizzardEffects::StormParticles / 2);
        EXPECT_GT(seen.snowedPlatforms, 0) << "no snow on the platforms that came in";
        EXPECT_GT(std::abs(seen.wind), WindSeen);
        EXPECT_NEAR(seen.drift, seen.wind, WindSlack) << "the hero drifts with the wind";
        EXPECT_GT(seen.loudest, 0.0f) << "the storm's loop was never heard";
    }

    // Gone, with its wind, its sound and its layers; the run goes on under the world's own theme.
    EXPECT_EQ(heroWinds(), 0);
    EXPECT_FALSE(onStage(storm()->stormLayer()));
    EXPECT_FALSE(onStage(storm()->tintLayer()));
    EXPECT_EQ(storm()->storm().getSoundId(), eng::AudioEngine::INVALID_AUDIO_ID);
    endRun();
    EXPECT_EQ(activeThemeId(), OriginalEffects::TypeId);
}

// The storm over a run as the game draws it, kept as a picture for a person to look at.
using BlizzardLook = StormInARun;

TEST_F(BlizzardLook, TheRunIsDrawnUnderFlakesOverAPaleTintWithSnowedPlatforms)
{
    if (!eng::test::GLContext::get().ok()) {
        GTEST_SKIP() << "no GL context";
    }
    boot();
    for (int frame = 0; frame < themevisit::RunSettleFrames; ++frame) {
        play();
    }
    const Pixels plain = drawRunningScene("blizzard-run-before.png");
    bringIn(StormRow);
    ASSERT_NE(storm(), nullptr);
    playUntil(ThemeState::Active, "the storm to come in");
    for (int frame = 0; frame < StormFrames; ++frame) {
        play();
    }
    ASSERT_GT(seen.snowedPlatforms, 0);
    const Pixels stormy = drawRunningScene("blizzard-run.png");
    EXPECT_GT(countPixels(stormy, isFlake), countPixels(plain, isFlake) + FlakePixels) << "no flakes";
    const std::size_t screen = stormy.size() / 4;
    EXPECT_LT(countPixels(plain, isTinted), screen / 10);
    EXPECT_GT(countPixels(stormy, isTinted), screen / 2) << "the paper not under the pale tint";
}

INSTANTIATE_TEST_SUITE_P(Cases, BlizzardRun, ::testing::ValuesIn(themevisit::visits()),
    [](const ::testing::TestParamInfo<Visit>& row) { return std::string(row.param.name); });

} // namespace
} // namespace kz2
