#include "../../../engine/RenderTestSupport.h"
#include "../../BuiltContent.h"

#include "Components/Platforms/BrokenPlatform.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Factory/PlatformRecipes.h"
#include "Files/FileUtils.h"
#include "Platform/AudioManager.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"

#include <cstdlib>
#include <optional>

namespace kz2 {
namespace {

// A broken platform drawn from the built art before and after the landing that breaks it, so a
// person can look at the halves tumbling apart and the checks can see them leave their places.
class BrokenPlatformRender : public eng::test::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        content.emplace();
        if (!content->found()) {
            GTEST_SKIP() << "the built art is needed";
        }
        resourceHelper::loadSpriteSheetToCache("original");
        test::loadBuiltShapes();
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        eng::Director::getInstance()->setFrameSize({640, 960});
        previousCenter = getGlobalNotificationCenter();
        setGlobalNotificationCenter(&center);
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->muted = true;
        }
        world.makeCurrent();
    }
    void TearDown() override
    {
        Entity::clear();
        // The caches are left as the other checks expect to find them.
        resourceHelper::unloadSpriteSheetFromCache("original");
        physics::PhysicsShapeCache::getInstance().reset();
        setActivePhysicsWorld(nullptr);
        setGlobalNotificationCenter(previousCenter);
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->muted = false;
        }
        content.reset();
        RenderTest::TearDown();
    }
    // Pixels of something drawn on the black background in a band of rows.
    static int coveredRows(const eng::test::Pixels& pixels, int fromY, int toY)
    {
        int covered = 0;
        for (int y = fromY; y < toY; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                const eng::Color4B p = pixels.at(x, y);
                covered += p.r + p.g + p.b > 60 ? 1 : 0;
            }
        }
        return covered;
    }

    NotificationCenter center;
    NotificationCenter* previousCenter = nullptr;
    CollisionSystem world;
    std::optional<test::ContentSearchPath> content;
};

TEST_F(BrokenPlatformRender, TheHalvesTumbleDownAndApartAfterALanding)
{
    const EntityId platform = createBrokenPlatform();
    eng::RefPtr<eng::Node> root = eng::Node::create();
    eng::Node* node = Entity::getTransform(platform)->getNode();
    root->addChild(node);
    node->setPosition(64, 100);
    Entity::getComponent<BrokenPlatformBehaviorComponent>(platform)->awake();

    const eng::test::Pixels whole = render(root.get());
    whole.save("broken-platform-whole");
    const int band = eng::test::GLContext::Height;
    const int wholeTop = coveredRows(whole, 80, band);

    // The game scene takes detached entities out of their parents and into the world at their place.
    struct Detacher : MessageHandler {
        eng::Node* world = nullptr;
        std::vector<EntityId> removed;
        void handleMessage(Message& message) override
        {
            const auto* detach = message.as<MsgWithEntity>();
            if (detach && message.id == Msg_Remove_Entity_From_Scene) {
                removed.push_back(detach->entity);
            }
            eng::Node* piece = detach && message.id == Msg_Detach_Entity
                ? Entity::getTransform(detach->entity)->getNode()
                : nullptr;
            if (piece && piece->getParent()) {
                const eng::Vec2 at = piece->getParent()->convertToWorldSpace(piece->getPosition());
                eng::RefPtr<eng::Node> held = piece;
                piece->removeFromParent();
                world->addChild(piece);
                piece->setPosition(at);
            }
        }
    } detacher;
    detacher.world = root.get();
    center.registerHandler(&detacher);
    Message landing(Msg_Jumped_On);
    sendMessage(platform, landing);
    // ... and destroys removed ones before the next physics step.
    ASSERT_EQ(detacher.removed, std::vector<EntityId> {platform});
    Entity::getTransform(platform)->getNode()->removeFromParent();
    Entity::destroy(platform);
    std::vector<CollisionEvent> events;
    for (int frame = 0; frame < 12; ++frame) {
        world.evaluateCollisions(events, 1.0f / 60);
        events.clear();
    }
    const eng::test::Pixels broken = render(root.get());
    broken.save("broken-platform-falling");
    center.unregisterHandler(&detacher);
    EXPECT_GT(wholeTop, 0);
    EXPECT_LT(coveredRows(broken, 80, band), wholeTop / 2) << "the halves have left the platform's place";
    EXPECT_GT(coveredRows(broken, 0, 80), wholeTop / 2) << "and fall below it";
}

} // namespace
} // namespace kz2
