/*
 * Plays animation components on small timelines given as text, with the action manager stepped by
 * hand a frame at a time. Each test makes an entity, sets a component's fields, calls awake and
 * then steps. Removal requests arrive through a notification centre that lives in the fixture, and
 * engine complaints gather in a report log. That log must be empty at the end, so a test that
 * expects a complaint has to check and clear it.
 */
#include "Game/AnimationComponents.h"

#include "../Core/Physics/PhysicsTestShapes.h"
#include "Actions/ActionManager.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

// The scenes below count in timeline frames, and one step of this length is one such frame at
// normal speed.
constexpr float Frame = 1.0f / 60.0f; // seconds

// Ten frames of timeline with one clip over all of them.
const char* const PuffScene = R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "id": "animpuff", "name": "animpuff"},
  "timeline": {"duration": 10, "clips": [{"name": "sparkle", "start": 0, "end": 10}]}})";

// A wiggle loop and a ring to play now and then.
const char* const NoteScene = R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "id": "animnote", "name": "animnote"},
  "timeline": {"duration": 20, "clips": [{"name": "wiggle", "start": 0, "end": 10}, {"name": "ring", "start": 10, "end": 20}]}})";

// Records removal requests in order and does not act on them, so a repeated request shows up as a
// second entry.
class Removals : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (const auto* removal = message.as<MsgWithEntity>();
            removal && message.id == Msg_Remove_Entity_From_Scene) {
            removed.push_back(removal->entity);
        }
    }
    std::vector<EntityId> removed;
};

class AnimationComponentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Puts the scene texts into the cache under their names, which is where createNode is
        // asked for them.
        SceneFileCache::getInstance().addSceneNodeWithFileContent("animpuff", PuffScene);
        SceneFileCache::getInstance().addSceneNodeWithFileContent("animnote", NoteScene);
        setGlobalNotificationCenter(&centre);
        centre.registerHandler(&removals);
        stage = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(stage.get());
        // One turn of the main loop, so that the stage is running before a test adds nodes to it.
        eng::Director::getInstance()->mainLoop(Frame);
    }
    void TearDown() override
    {
        // The streamed front is evaluated only when the check fails, and then there is at least
        // one line.
        EXPECT_TRUE(reports.lines.empty()) << reports.lines.front();
        Entity::clear();
        stage->removeAllChildren();
        // The centre outlives the handler, as members are destroyed in reverse order, so the
        // handler is taken out first.
        centre.unregisterHandler(&removals);
        // The global pointer refers to a member of this fixture and would dangle once the test
        // object is gone.
        setGlobalNotificationCenter(nullptr);
    }
    // An entity shown by a node of the puff scene, on the running stage.
    EntityId puff(const char* scene = "animpuff")
    {
        const EntityId id = Entity::create();
        eng::Node* node = SceneFileCache::getInstance().createNode(scene);
        createComponent<MonoNodeComponent>(id)->setNode(node, false);
        stage->addChild(node);
        return id;
    }
    // Updates the actions alone, without the director's main loop, so exactly the given number of
    // frames passes.
    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->getActionManager()->update(Frame);
        }
    }

    testing::ReportLog reports;
    NotificationCenter centre;
    Removals removals;
    eng::RefPtr<eng::Scene> stage;
};

TEST_F(AnimationComponentsTest, AOneShotEffectPlaysItsCountThenAsksOnceForItsRemoval)
{
    const EntityId id = puff();
    auto* once = createComponent<PlayOnceAnimationComponent>(id);
    once->animationName = "sparkle";
    once->remainingPlays = 2;
    // The clip and the count are set beforehand, as awake starts the play.
    once->awake();
    step(14);
    EXPECT_TRUE(removals.removed.empty()); // one play of ten frames is over, the second runs
    // This makes 44 frames in all, while two plays need 20. The rest gives a second request the
    // time to appear, and the exact comparison below would catch it.
    step(30);
    EXPECT_EQ(removals.removed, (std::vector<EntityId> {id}));
}

TEST_F(AnimationComponentsTest, AnEffectWithoutItsAnimationPlaysWholeAndStillGoes)
{
    const EntityId id = puff();
    auto* once = createComponent<PlayOnceAnimationComponent>(id);
    once->animationName = "nosuchclip";
    once->awake();
    // The missing clip is reported during awake, before a single step.
    ASSERT_EQ(reports.lines.size(), 1u);
    reports.lines.clear();
    step(30);
    EXPECT_EQ(removals.removed, (std::vector<EntityId> {id}));
}

TEST_F(AnimationComponentsTest, LoopsShareTheNodesTimelineAndMultiplyItsSpeed)
{
    const EntityId id = puff();
    eng::Node* node = Entity::getTransform(id)->getNode();
    auto* timeline = static_cast<eng::Timeline*>(node->getActionByTag(timelineActionTag));
    ASSERT_TRUE(timeline);
    // Two loops on one node find the same timeline, and their factors multiply: 1 times 2 times 2
    // is 4. If each simply set the speed, it would end at 2.
    for (int i = 0; i < 2; ++i) {
        auto* loop = createComponent<PlayLoopAnimationComponent>(id);
        loop->animationName = "sparkle";
        loop->timeSpeedFactor = 2;
        loop->awake();
    }
    EXPECT_FLOAT_EQ(timeline->getTimeSpeed(), 4);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
}

TEST_F(AnimationComponentsTest, ALoopWithoutItsAnimationLoopsTheWholeTimelineAfterARandomWait)
{
    const EntityId id = puff();
    auto* loop = createComponent<PlayLoopAnimationComponent>(id);
    loop->animationName = "nosuchclip";
    loop->awake();
    EXPECT_FALSE(loop->getTimeline()->isPlaying());
    // Just over one second, which is enough to outlast the random wait.
    step(61);
    EXPECT_TRUE(Entity::getComponent<PlayLoopAnimationComponent>(id)->getTimeline()->isPlaying());
    EXPECT_TRUE(Entity::getComponent<PlayLoopAnimationComponent>(id)->getTimeline()->isLooping());
}

TEST_F(AnimationComponentsTest, ARandomAnimationBreaksTheLoopNowAndThenAndTheLoopComesBack)
{
    const EntityId id = puff("animnote");
    auto* note = createComponent<PlayRandomLoopAnimationComponent>(id);
    note->animationName = "wiggle";
    note->randomAnimationName = "ring";
    note->awake();
    // Looks the component up again at each call instead of keeping a pointer across the steps.
    auto timeline
        = [id] { return Entity::getComponent<PlayRandomLoopAnimationComponent>(id)->getTimeline(); };
    EXPECT_TRUE(timeline()->isLooping());
    int breaks = 0;
    bool looping = true;
    for (int frame = 0; frame < 60 * 9; ++frame) {
        step(1);
        // Counts only the change from looping to not looping, so a ring that lasts ten frames is
        // one break and not ten.
        if (looping && !timeline()->isLooping()) {
            ++breaks;
            // The ring clip starts at frame 10, so a lower frame would mean that the wiggle was
            // still playing.
            EXPECT_GE(timeline()->getCurrentFrame(), 10);
        }
        looping = timeline()->isLooping();
    }
    // Waits of 2 to 4 s and rings of 10 frames: two to four breaks in nine seconds.
    EXPECT_GE(breaks, 2);
    // With waits of 2 seconds, breaks fall near 2, 4.2, 6.3 and 8.5 seconds; with waits of 4, near
    // 4 and 8.2.
    EXPECT_LE(breaks, 4);
    EXPECT_TRUE(timeline()->isPlaying());
}

TEST_F(AnimationComponentsTest, WithoutTheStartActionEveryReplayPutsTheNodeBack)
{
    const EntityId id = puff();
    eng::Node* node = Entity::getTransform(id)->getNode();
    node->setPosition(50, 60);
    auto* replay = createComponent<PlayLoopAnimationWithActionComponent>(id);
    replay->animationName = "sparkle";
    int starts = 0;
    replay->setOnStartAnimationAction([&starts] { ++starts; });
    // With the action off the start callback must stay silent, which the zero count at the end
    // confirms.
    replay->setUseAction(false);
    replay->awake();
    // Moved after awake, so the place that comes back is the one the node had when awake ran.
    node->setPosition(80, 90);
    step(40);
    EXPECT_EQ(node->getPosition(), (eng::Vec2 {50, 60}));
    EXPECT_EQ(starts, 0);
}

TEST_F(AnimationComponentsTest, ANodeWithNoTimelineAndNoSceneIsReportedOnce)
{
    // Two entities with the same unknown scene share one report, so the second awake adds no
    // further line about the timeline.
    for (int i = 0; i < 2; ++i) {
        const EntityId id = Entity::create();
        auto* loop = createComponent<PlayLoopAnimationComponent>(id);
        loop->timelineFileName = "nosuchanimscene";
        loop->awake();
    }
    EXPECT_GE(reports.lines.size(), 1u);
    // Other complaints may stand in the log too, so the line is picked out by its text.
    const auto mine = std::count_if(reports.lines.begin(), reports.lines.end(),
        [](const std::string& line) { return line.find("no timeline") != std::string::npos; });
    EXPECT_EQ(mine, 1);
    reports.lines.clear();
}

} // namespace
} // namespace kz2
