/*
 * Checks decorations that react to the hero's touch, palms driven by a timeline and grass driven
 * by sprite frames, and a landmark that hides itself on entering the scene. The fixture registers
 * a small palm scene with two ten-frame clips and creates a hero and a monster, so that each touch
 * can come from the right or the wrong entity. Playback moves on only through stepActions, and the
 * palm's choice of clip depends on the shared random engine, which the test seeds itself.
 */
#include "Components/Platforms/ThemedDecorations.h"

#include "Base/Random.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

using testing::ObjectsTest;
using testing::ReferenceFrame;

// A palm's timeline: a rustle of ten frames and a rustle that drops the coconuts, of ten more.
const char* const PalmScene = R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "id": "testpalm", "name": "testpalm"},
  "timeline": {"duration": 20, "clips": [{"name": "rustle", "start": 0, "end": 10},
    {"name": "rustlewithcoco", "start": 10, "end": 20}]}})";

class ThemedDecorationsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        SceneFileCache::getInstance().addSceneNodeWithFileContent("testpalm", PalmScene);
        hero = makeEntity({0, 0}, EntityClass::Player, EntityType::Player);
        stranger = makeEntity({0, 0}, EntityClass::Monster, EntityType::ClassicBlueMonster);
    }
    template<class Palm> EntityId palm()
    {
        const EntityId id = Entity::create();
        eng::Node* node = SceneFileCache::getInstance().createNode("testpalm");
        // The node has to be in place before the palm component enters the scene, because the
        // timeline is later looked up as an action on that node. It is also put on the stage so
        // that stepActions advances it.
        createComponent<MonoNodeComponent>(id)->setNode(node, false);
        stage()->addChild(node);
        createComponent<Palm>(id);
        addToScene(id);
        return id;
    }
    static eng::Timeline* timelineOf(EntityId id)
    {
        return static_cast<eng::Timeline*>(nodeOf(id)->getActionByTag(timelineActionTag));
    }
    static void touch(EntityId receiver, EntityId other)
    {
        CollisionEvent event;
        // The receiver is entity B of the contact and the one touching it is entity A; the message
        // is then delivered to the receiver alone.
        event.entityA = other;
        event.entityB = receiver;
        MsgOnCollision contact(event, receiver);
        sendMessage(receiver, contact);
    }

    EntityId hero;
    EntityId stranger;
};

TEST_F(ThemedDecorationsTest, ACoconutPalmRustlesWhenIdleAndDropsItsCoconutsForGoodOnALowDraw)
{
    bool seen[2] {};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        const EntityId id = palm<CoconutPalmTreeAnimationComponent>();
        eng::seedRandomEngine(seed);
        // The outcome is foretold by making the same draw the palm will make, then seeding again
        // so that the palm gets the same number. A draw of 39 or less means the coconuts fall and
        // the clip starting at frame 10 plays. The stranger's touch comes after the second
        // seeding, so it must not use up a draw, or the forecast would no longer hold.
        const bool drops = eng::randomInt(0, 100) <= 39;
        seen[drops ? 1 : 0] = true;
        eng::seedRandomEngine(seed);
        touch(id, stranger);
        EXPECT_FALSE(timelineOf(id)->isPlaying()) << "only the hero rustles it";
        touch(id, hero);
        const auto* palm = Entity::getComponent<CoconutPalmTreeAnimationComponent>(id);
        EXPECT_TRUE(timelineOf(id)->isPlaying());
        EXPECT_EQ(palm->coconutsDropped(), drops) << seed;
        EXPECT_EQ(timelineOf(id)->getStartFrame(), drops ? 10 : 0);
        // A touch while it rustles neither restarts it nor draws again.
        stepActions(4 * ReferenceFrame);
        const int frame = timelineOf(id)->getCurrentFrame();
        // A copy of the engine compares equal only if its whole state is unchanged, so even one
        // discarded draw would be noticed.
        const std::mt19937 before = eng::randomEngine();
        touch(id, hero);
        EXPECT_EQ(timelineOf(id)->getCurrentFrame(), frame);
        EXPECT_EQ(eng::randomEngine(), before);
        // With the four frames before, sixteen have passed, which is more than the ten of either
        // clip.
        stepActions(12 * ReferenceFrame);
        ASSERT_FALSE(timelineOf(id)->isPlaying());
        touch(id, hero);
        EXPECT_NE(timelineOf(id)->isPlaying(), drops) << "a palm without coconuts stands still";
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "the seeds cover both outcomes";
}

TEST_F(ThemedDecorationsTest, ADualPalmRustlesOnEveryHeroTouchThatFindsItStill)
{
    const EntityId id = palm<DualPalmTreeAnimationComponent>();
    touch(id, stranger);
    EXPECT_FALSE(timelineOf(id)->isPlaying());
    for (int round = 0; round < 3; ++round) {
        touch(id, hero);
        EXPECT_TRUE(timelineOf(id)->isPlaying());
        EXPECT_EQ(timelineOf(id)->getStartFrame(), 0);
        // Twelve frames outlast the ten-frame rustle, so the next round finds the palm still and
        // may start it again from frame 0.
        stepActions(12 * ReferenceFrame);
        EXPECT_FALSE(timelineOf(id)->isPlaying());
    }
}

TEST_F(ThemedDecorationsTest, ALandmarkIsThereButNeverSeen)
{
    addFrames({"landmark.png"});
    const EntityId id = Entity::create();
    createComponent<SpriteComponent>(id)->loadWithSpriteFrameForTheme("landmark.png");
    createComponent<LandmarkComponent>(id);
    EXPECT_TRUE(Entity::getComponent<SpriteComponent>(id)->getSprite()->isVisible());
    addToScene(id);
    EXPECT_FALSE(Entity::getComponent<SpriteComponent>(id)->getSprite()->isVisible());
}

TEST_F(ThemedDecorationsTest, EasterGrassWavesOnceAtATimeAndEachKindHasItsFrames)
{
    struct Kind {
        int kind;
        int frames;
        float frameSeconds;
    };
    // Kind number, frame count and seconds per frame. Kinds 4 and 0 have no frames: a touch still
    // sets them playing, but the wave has no length.
    const Kind kinds[] = {{1, 14, 0.0417f}, {2, 15, 0.0333f}, {3, 12, 0.0333f}, {4, 0, 0.1f}, {0, 0, 0.1f}};
    for (const Kind& k : kinds) {
        std::vector<std::string> kept;
        for (int n = 1; n <= k.frames; ++n) {
            kept.push_back(fmt::format("bunny-grass/grass-{0}/grass_{0}_animation00{1:02d}.png", k.kind, n));
        }
        for (const std::string& name : kept) {
            addFrames({name.c_str()});
        }
        const EntityId id = Entity::create();
        createComponent<SpriteComponent>(id);
        auto* grass = createComponent<EasterGrassComponent>(id);
        grass->generateAnimation(k.kind);
        addToScene(id);
        stage()->addChild(nodeOf(id));
        touch(id, stranger);
        EXPECT_FALSE(Entity::getComponent<EasterGrassComponent>(id)->isPlaying()) << k.kind;
        touch(id, hero);
        EXPECT_TRUE(Entity::getComponent<EasterGrassComponent>(id)->isPlaying()) << k.kind;
        // Kind 1 lasts 14 * 0.0417 = 0.584 s. It is checked two frames before that end, where it
        // must still wave, and one frame after it, where it must have stopped. A kind without
        // frames has no middle to look at, so the first check is left out for it.
        const float seconds = static_cast<float>(k.frames) * k.frameSeconds;
        stepActions(seconds - 2 * ReferenceFrame);
        if (k.frames > 0) {
            EXPECT_TRUE(Entity::getComponent<EasterGrassComponent>(id)->isPlaying()) << k.kind;
        }
        stepActions(3 * ReferenceFrame);
        EXPECT_FALSE(Entity::getComponent<EasterGrassComponent>(id)->isPlaying()) << k.kind;
        touch(id, hero);
        EXPECT_TRUE(Entity::getComponent<EasterGrassComponent>(id)->isPlaying()) << "it waves again";
    }
}

} // namespace
} // namespace kz2
