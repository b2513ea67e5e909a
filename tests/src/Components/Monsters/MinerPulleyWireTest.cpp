#include "Components/Monsters/MinerPulleyWire.h"

#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Recipes/MinerMonsterRecipes.h"
#include "Recipes/MinerRecipes.h"
#include "Resources/SceneFileCache.h"
#include "kz2/ShapeNames.h"

#include "MinerWorld.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr eng::Vec2 HangsAt {320, 600};
constexpr float BodyBelow = 120.0f; // points from the stand-in scene's root down to the miner's body
constexpr float PointsPerMetre = 32.0f;

// The miner on its wire from its recipe, over a stand-in of its scene, in the real physics world.
class MinerPulleyWireTest : public testing::MinerWorldTest {
protected:
    void SetUp() override
    {
        MinerWorldTest::SetUp();
        SceneFileCache::getInstance().addSceneNodeWithFileContent(MinerPulleyWireMonsterComponent::SceneName,
            R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "miner_pulley-wire_flip", "children": [
    {"type": "sprite", "name": "miner_monsters_pulleymonster_body_4", "position": [0, -120],
      "children": [{"type": "sprite", "name": "eyes"}]}]},
  "timeline": {"duration": 60, "clips": [{"name": "animation0", "start": 0, "end": 60}]}})");
        makeHero({320, 100});
        miner = put(createMinerPulleyWireMonster(), HangsAt);
        frame();
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        SceneFileCache::getInstance().removeCached(MinerPulleyWireMonsterComponent::SceneName);
        SceneFileCache::getInstance().remove(MinerPulleyWireMonsterComponent::SceneName);
        MinerWorldTest::TearDown();
    }
    MinerPulleyWireMonsterComponent* hanging() const
    {
        return Entity::getComponent<MinerPulleyWireMonsterComponent>(miner);
    }
    eng::Node* body() const { return hanging()->getBodyNode(); }
    // The miner's stompable body, in points.
    eng::Vec2 stompBodyAt() const
    {
        for (Component* component : Entity::getComponents(miner, PhysicsComponent::TypeId)) {
            const auto* physics = static_cast<PhysicsComponent*>(component);
            if (physics->getShapeHash() == shapes::minerPulleyWireShape && physics->getBody()) {
                const b2Vec2 at = physics->getBody()->GetPosition();
                return {at.x * PointsPerMetre, at.y * PointsPerMetre};
            }
        }
        return {-1, -1};
    }
    void shoot()
    {
        sendContact(createMinerProjectile(), miner, shapes::minerPickShape, shapes::minerPulleyWireShape);
    }
    void expectUnfinished() const
    {
        EXPECT_FALSE(Entity::getBoolProperty(miner, Key::IsNeutralized));
        EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(miner, Key::HeadBounceShape)),
            static_cast<std::uint32_t>(shapes::minerPulleyWireShape));
    }

    EntityId miner;
};

// It hangs swinging, its stompable body on the miner and the wire's top a platform top for the hero;
// stomped, it drops 800 points in 0.8 s, easing in, and the body goes with it; a shot after that
// neither fades it nor hurts it again.
TEST_F(MinerPulleyWireTest, AStompDropsTheMinerOffItsWire)
{
    EXPECT_TRUE(hanging()->getTimeline()->isPlaying());
    expectUnfinished();
    EXPECT_NEAR(stompBodyAt().y, HangsAt.y - BodyBelow, 1e-3f);
    const auto bodies = Entity::getComponents(miner, PhysicsComponent::TypeId);
    ASSERT_EQ(bodies.size(), 2u);
    const auto* wireTop = static_cast<PhysicsComponent*>(bodies[1]);
    EXPECT_EQ(wireTop->getShapeHash(), shapes::pulleyWireMonsterShape);
    EXPECT_EQ(wireTop->getBody()->GetType(), b2_staticBody);
    EXPECT_NEAR(wireTop->getBody()->GetPosition().y * PointsPerMetre, HangsAt.y, 1e-3f)
        << "at the wire's top";

    Message stomp(Msg_Stomped);
    sendMessage(miner, stomp);
    EXPECT_TRUE(Entity::getBoolProperty(miner, Key::IsNeutralized));
    EXPECT_EQ(Entity::getIntegerProperty(miner, Key::HeadBounceShape), 0);
    EXPECT_FALSE(hanging()->getTimeline()->isPlaying());
    frames(25); // the first step of an action takes no time
    // Sine in: after 0.4 s the drop has covered 1 - cos(pi / 4) of its 800 points.
    const float halfway = 800.0f * (1.0f - std::cos(std::numbers::pi_v<float> / 4.0f));
    EXPECT_NEAR(body()->getPositionY(), -BodyBelow - halfway, 0.5f);
    frames(30);
    EXPECT_NEAR(body()->getPositionY(), -BodyBelow - 800.0f, 1e-3f);
    EXPECT_NEAR(stompBodyAt().y, HangsAt.y - BodyBelow - 800.0f, 1e-2f) << "the body fell with it";

    shoot();
    frames(10);
    EXPECT_EQ(body()->getOpacity(), 255) << "dropped, never faded";
}

// Shot, it fades out after 0.05 s over 0.1 s and leaves its puff; its removal afterwards starts no
// second fade. Removed without a shot it fades too, but another entity's removal leaves it hanging.
// Gone, its pooled scene is as drawn again.
TEST_F(MinerPulleyWireTest, AShotOrItsRemovalFadesTheMinerOnce)
{
    MsgWithEntity other(Msg_Remove_Entity_From_Scene, createMinerProjectile());
    sendMessage(miner, other);
    expectUnfinished();

    added_.clear();
    shoot();
    EXPECT_TRUE(hanging()->isFinished());
    EXPECT_EQ(addedOfType(EntityType::MonsterPuff).size(), 1u);
    frames(2);
    EXPECT_EQ(body()->getOpacity(), 255) << "still waiting";
    MsgWithEntity removal(Msg_Remove_Entity_From_Scene, miner);
    sendMessage(miner, removal);
    EXPECT_EQ(body()->getNumberOfRunningActions(), 1u) << "one fade";
    frames(10);
    EXPECT_EQ(body()->getOpacity(), 0);
    EXPECT_EQ(body()->getChildren().front()->getDisplayedOpacity(), 0) << "the miner's parts fade with it";

    eng::RefPtr<eng::Node> pooled(body());
    scene.removeEntityFromScene(miner);
    frame();
    EXPECT_EQ(pooled->getOpacity(), 255);
    EXPECT_EQ(pooled->getPosition(), eng::Vec2(0, -BodyBelow));

    miner = put(createMinerPulleyWireMonster(), HangsAt);
    frame();
    MsgWithEntity unshot(Msg_Remove_Entity_From_Scene, miner);
    sendMessage(miner, unshot);
    frames(10);
    EXPECT_EQ(body()->getOpacity(), 0) << "removed without a shot";
}

} // namespace
} // namespace kz2
