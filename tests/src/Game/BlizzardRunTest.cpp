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

#include "WholeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using Storm = BlizzardEffects::State;

constexpr int StormFrames = 420; // seven seconds of play in the storm
constexpr int RunSettleFrames = 120; // for the run to get going before the storm
constexpr float WindSeen = 60; // points that the wind must push the hero over the storm's frames
constexpr std::size_t FlakePixels = 10000; // white ones more than the run shows without the storm
constexpr float WindSlack = 2; // points that the hero's drift may miss the wind by, over all frames

// After the storm has reached `reached`, `frames` more of play, then a suit change to `key`.
struct Step {
    Storm reached;
    int frames;
    const char* key;
};

// The storm is brought into a run of the classic world, then sent away at some point of its course.
struct StormCase {
    const char* name;
    std::vector<Step> steps;
};

constexpr const char* StormKey = BlizzardEffects::ThemeKey;
constexpr const char* HomeKey = OriginalEffects::ThemeKey;

const StormCase StormCases[] = {
    {"AwayWhileItComesIn", {{Storm::Entering, 20, HomeKey}}},
    {"AwayOnceIn", {{Storm::Active, StormFrames, HomeKey}}},
    {"AnotherWorldWhileItGoes", {{Storm::Active, StormFrames, HomeKey}, {Storm::Leaving, 30, HomeKey}}},
    {"BackWhileItGoesThenAway",
        {{Storm::Active, StormFrames, HomeKey}, {Storm::Leaving, 30, StormKey},
            {Storm::Active, 60, HomeKey}}},
};

void PrintTo(const StormCase& row, std::ostream* out)
{
    *out << row.name;
}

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

std::size_t nodesIn(const eng::Node* node)
{
    std::size_t count = 1;
    for (const eng::Node* child : node->getChildren()) {
        count += nodesIn(child);
    }
    return count;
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
class StormInARun : public wholegame::WholeGame {
protected:
    BlizzardEffects* storm() const
    {
        return dynamic_cast<BlizzardEffects*>(scene()->effectsSystem().getActiveEffect());
    }
    EntityId hero() const { return scene()->getPlayerId(); }
    int heroWinds() const
    {
        return static_cast<int>(Entity::getComponents(hero(), HorizontalForceComponent::TypeId).size());
    }
    // The suit that the run wears, in the world of `theme`, as the character screen announces it.
    static void changeSuit(const char* theme)
    {
        MsgTranstionSuit suit;
        suit.setCharacterSuit(CharactersManager::getInstance().getCurrentCharacterName());
        suit.suit.theme = theme;
        sendMessage(suit);
    }
    // A frame of the run: the hero jumps again at the top of each jump, so that the world climbs, and
    // nothing that it meets ends the run.
    void play()
    {
        const EntityId id = hero();
        Entity::setBoolProperty(id, Key::CollisionsDisabled, true);
        if (Entity::getFloatProperty(id, Key::JumpOffset) < 0) {
            Entity::setFloatProperty(id, Key::JumpOffset, Globals::JumpOffset);
        }
        eng::Node* node = Entity::getTransform(id)->getNode();
        const float x = node->getPositionX();
        const bool pushed = _blizzard && _blizzard->state() == Storm::Active && heroWinds() == 1
            && Entity::getBoolProperty(id, Key::PlayerCanMove);
        const float wind = Entity::getFloatProperty(id, Key::HorzForce);
        step();
        if (pushed) {
            seen.wind += wind;
            seen.drift += sidewaysStep(x, node->getPositionX());
            seen.flakes = std::max(seen.flakes, _blizzard->storm().activeCount());
            seen.loudest
                = std::max(seen.loudest, eng::AudioEngine::getVolume(_blizzard->storm().getSoundId()));
            seen.layersShown = seen.layersShown
                || (onStage(_blizzard->stormLayer()) && onStage(_blizzard->tintLayer())
                    && _blizzard->stormLayer()->getOpacity() == 255);
            seen.snowedPlatforms = std::max(seen.snowedPlatforms, snowedPlatforms());
        }
    }
    void playUntil(Storm state, const char* what)
    {
        for (int frame = 0; frame < wholegame::MostFrames && _blizzard->state() != state; ++frame) {
            play();
        }
        ASSERT_EQ(_blizzard->state(), state) << "waited in vain for " << what;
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
    // The nodes in the layers that the storm puts its own into, apart from the world's entities.
    std::size_t layerNodes() const
    {
        std::set<const eng::Node*> world;
        for (EntityId id : scene()->getActiveEntities()) {
            if (const Transform* transform = Entity::getTransform(id)) {
                world.insert(transform->getNode());
            }
        }
        std::size_t count = 0;
        for (const SceneLayerIndex index : {SceneLayerIndex::Background, SceneLayerIndex::WorldFront}) {
            for (const eng::Node* node : fetchLayer(index)->getChildren()) {
                count += world.count(node) == 0 ? nodesIn(node) : 0;
            }
        }
        return count;
    }
    // The run at rest, as it holds before the storm and must hold again after it. Nodes are counted
    // in the storm's layers only: a run deals the world and its mini-copters anew as it climbs.
    wholegame::Holdings runAtRest()
    {
        for (int frame = 0; frame < wholegame::SettleFrames; ++frame) {
            play();
        }
        wholegame::Holdings held = holdings();
        held.nodes = layerNodes();
        return held;
    }

    // Brings the storm in and keeps its theme, which lives as long as the scene.
    void bringTheStorm()
    {
        changeSuit(StormKey);
        _blizzard = storm();
    }

    BlizzardEffects* _blizzard = nullptr;
    Seen seen;
};

class BlizzardRun : public StormInARun, public ::testing::WithParamInterface<StormCase> { };

TEST_P(BlizzardRun, TheStormBlowsThroughARunAndLeavesNothingOnceSentAway)
{
    boot();
    for (int frame = 0; frame < RunSettleFrames; ++frame) {
        play();
    }
    const wholegame::Holdings before = runAtRest();

    bringTheStorm();
    ASSERT_NE(_blizzard, nullptr) << "the suit change did not bring the storm";
    EXPECT_EQ(heroWinds(), 1);
    bool playsTheStorm = false;
    for (const Step& next : GetParam().steps) {
        playUntil(next.reached, "the storm's next stage");
        if (HasFatalFailure()) {
            return;
        }
        for (int frame = 0; frame < next.frames; ++frame) {
            play();
        }
        EXPECT_EQ(heroWinds(), 1) << "one push, however often the storm comes back";
        playsTheStorm = playsTheStorm || (next.reached == Storm::Active && next.frames >= StormFrames);
        changeSuit(next.key);
    }
    EXPECT_EQ(activeThemeId(), OriginalEffects::TypeId);
    playUntil(Storm::Idle, "the storm to die down");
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
    const wholegame::Holdings after = runAtRest();
    EXPECT_EQ(heroWinds(), 0);
    EXPECT_FALSE(onStage(_blizzard->stormLayer()));
    EXPECT_FALSE(onStage(_blizzard->tintLayer()));
    EXPECT_EQ(_blizzard->storm().getSoundId(), eng::AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(activeThemeId(), OriginalEffects::TypeId);
    EXPECT_EQ(after.nodes, before.nodes) << "stray nodes in the storm's layers";
    EXPECT_EQ(after.callbacks, before.callbacks) << "stray timers";
    EXPECT_LE(after.sounds, before.sounds) << "stray sounds";
    EXPECT_EQ(after.entities, before.entities) << "stray entities";
    EXPECT_EQ(after.themes, before.themes + 1) << "the storm's theme is kept, idle, for the scene's life";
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
    for (int frame = 0; frame < RunSettleFrames; ++frame) {
        play();
    }
    const Pixels plain = drawRunningScene("blizzard-run-before.png");
    bringTheStorm();
    ASSERT_NE(_blizzard, nullptr);
    playUntil(Storm::Active, "the storm to come in");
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

INSTANTIATE_TEST_SUITE_P(Cases, BlizzardRun, ::testing::ValuesIn(StormCases),
    [](const ::testing::TestParamInfo<StormCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace kz2
