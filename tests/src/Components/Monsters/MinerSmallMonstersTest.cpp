/*
 * Plays the mine's small monsters through blinking, being stomped off a basket, swinging in a
 * wagon and reuse from the scene pool. The fixture inherits the physics world and message answers
 * of its base, so a detach requested by a monster is really carried out and recorded. Tests build
 * a creature, put it in play, step frames and then read nodes, sprites and component fields.
 * Basket miners are assembled by hand from named sprites, while wagon miners come from their
 * recipes.
 */
#include "Components/Monsters/MinerMonsters.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/MinerMonsterRecipes.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SceneFileCache.h"

#include "MinerWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

class MinerSmallMonstersTest : public testing::MinerWorldTest {
protected:
    static eng::SpriteFrame* frameNamed(const char* name)
    {
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // A miner as its basket recipes draw it: eyes, a basket front and a handle on its own node.
    EntityId basketMiner(eng::Vec2 at)
    {
        // The miner comes back without a parent, so the caller either puts it on the stage or
        // hangs it under a basket first. The three names below are the ones the tests search for
        // later.
        const EntityId id = makeEntity(at, EntityClass::Monster, EntityType::MinerMonster);
        for (const char* part : {"eyesSprite", "basketSprite", "handleSprite"}) {
            eng::Sprite* sprite = eng::Sprite::create();
            sprite->setName(part);
            nodeOf(id)->addChild(sprite);
        }
        return id;
    }
};

// The eyes blink once, frames 1 to 3 and back, when the hero is less than 200 points below.
TEST_F(MinerSmallMonstersTest, AMinersEyesBlinkOnceWhenTheHeroComesNear)
{
    addFrames({"m2_eye1.png", "m2_eye2.png", "m2_eye3.png"});
    struct Case {
        float heroY;
        bool blinks;
    };
    // With the miner at 500, a hero at 300.1 is 199.9 below and counts, while exactly 200 does
    // not. The difference is signed: a hero at 900 gives 500 - 900 = -400, which is also under
    // 200, so being far above still sets off the blink.
    for (const Case c : {Case {300.1f, true}, Case {300.0f, false}, Case {900.0f, true}}) {
        const EntityId hero = makeHero({300, c.heroY});
        const EntityId miner = basketMiner({300, 500});
        createComponent<MinerMonsterBlinkEyeComponent>(miner)->setSpritePrefix("m2_eye");
        put(miner, {300, 500});
        frame();
        const auto* blink = Entity::getComponent<MinerMonsterBlinkEyeComponent>(miner);
        EXPECT_EQ(blink->blinked, c.blinks) << c.heroY;
        if (c.blinks) {
            auto* eyes = static_cast<eng::Sprite*>(findFirstNodeWithName("eyesSprite", nodeOf(miner)));
            frames(8);
            // Frames were added under bare names but are looked up with the theme folder in front.
            // Frame pointers are compared, so the sprite must show the very frame held in the
            // cache.
            EXPECT_EQ(eyes->getSpriteFrame(), frameNamed("original/m2_eye3.png")) << "shut halfway";
            frames(20);
            EXPECT_EQ(eyes->getSpriteFrame(), frameNamed("original/m2_eye1.png")) << "and open again";
            // The move of 50 keeps the hero in range (350.1 is 149.9 below), so only the memory of
            // the first blink can stop another.
            nodeOf(hero)->setPositionY(c.heroY + 50);
            frame();
            EXPECT_EQ(eyes->getNumberOfRunningActions(), 0u) << "once only";
        }
        scene.destroyAllEntities();
    }
}

// Stomped, the miner leaves its basket once, loses the basket's front and handle, and drops away:
// a frame at twice the reference length moves it 2 x (-7 x 2 + 0.5 x 2 x 0.2) = -27.6 points.
TEST_F(MinerSmallMonstersTest, AStompedBasketMinerLeavesItsBasketOnceAndDropsAway)
{
    const EntityId basket = makeEntity({300, 500}, EntityClass::Platform, EntityType::MinerBasketWithHandle);
    const EntityId miner = basketMiner({0, 48});
    // Both trees are linked, nodes and entities, because the detach undoes both. The miner's world
    // position is 500 + 48 = 548, which it must keep when it leaves.
    nodeOf(basket)->addChild(nodeOf(miner));
    Entity::addChild(basket, miner);
    createComponent<MinerMonsterHeadBounceComponent>(miner)->basket = basket;
    put(basket, {300, 500});
    addToScene(miner);

    Message stomp(Msg_Stomped);
    sendMessage(miner, stomp);
    sendMessage(miner, stomp);
    EXPECT_EQ(detached, (std::vector<EntityId> {miner})) << "one detach for two stomps";
    EXPECT_TRUE(Entity::getBoolProperty(miner, Key::IsNeutralized));
    EXPECT_FALSE(findFirstNodeWithName("basketSprite", nodeOf(miner))->isVisible());
    EXPECT_FALSE(findFirstNodeWithName("handleSprite", nodeOf(miner))->isVisible());
    EXPECT_EQ(nodeOf(miner)->getParent(), stage()) << "out of the basket, where it was";
    EXPECT_EQ(nodeOf(miner)->getPosition(), (eng::Vec2 {300, 548}));

    setFrame(2.0f);
    // Behaviours are run directly instead of through frame(), so no action step mixes into the
    // measured drop.
    System::performComponentBehaviors();
    EXPECT_NEAR(nodeOf(miner)->getPositionY(), 548 - 27.6f, 1e-3);
    EXPECT_NEAR(Entity::getComponent<MinerMonsterHeadBounceComponent>(miner)->speed, -7 + 0.2f, 1e-5);
    setFrame(1.0f);
    // Speed goes from -6.8 up by 0.1 a frame, reaching 0 after 68 of these frames. The total drop
    // is about 490, so the miner ends near 58, well under the bound of 98.
    for (int i = 0; i < 69; ++i) {
        System::performComponentBehaviors();
    }
    EXPECT_LT(nodeOf(miner)->getPositionY(), 548 - 450) << "about 490 points down before it turns";
}

// The wagon miner idles; armed near the hero, it swings from the idle clip's next end.
TEST_F(MinerSmallMonstersTest, TheWagonMinerIdlesAndSwingsOnceArmedNearTheHero)
{
    const EntityId hero = makeHero({320, -500});
    const EntityId platform = put(createRailPlatformForWagon(), {320, 300});
    const EntityId wagon = creatureOn(platform);
    auto inWagon = [wagon] { return Entity::getComponent<MinerMonsterInWagonComponent>(wagon); };
    EXPECT_FALSE(findFirstNodeWithName("wire", wagon)->isVisible()) << "the rail holds it, not a wire";
    const eng::Timeline* timeline = inWagon()->getTimeline();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getEndFrame(), 30) << "idle";

    inWagon()->startSwingLoop();
    EXPECT_FALSE(inWagon()->swingArmed) << "the hero is far";
    // World coordinates are needed because the wagon's node hangs under the platform, so its own
    // position is relative to that.
    nodeOf(hero)->setPosition(nodeOf(wagon)->convertToWorldSpaceAR({0, 0}) + eng::Vec2 {0, -374});
    inWagon()->startSwingLoop();
    EXPECT_TRUE(inWagon()->swingArmed);
    // The swing waits for the idle clip to reach frame 30, and 35 steps carry it past that end.
    frames(35);
    EXPECT_EQ(timeline->getStartFrame(), 30) << "swinging";
    EXPECT_TRUE(timeline->isLooping());
}

// The wagon's scene is pooled: each miner that rides it finds it as drawn, with one body anchor and
// its wire showing, however often a rail platform used it before.
TEST_F(MinerSmallMonstersTest, APooledWagonComesBackAsDrawn)
{
    SceneFileCache& cache = SceneFileCache::getInstance();
    std::string bytes;
    for (const auto& [name, file] : testing::MinerScenes) {
        if (std::string(name) == MinerMonsterInWagonComponent::SceneName) {
            bytes = file;
        }
    }
    // One pooled instance only, so each round must get the same node back and anything left on it
    // would show.
    cache.addCachedSceneNodesWithFileContent(MinerMonsterInWagonComponent::SceneName, bytes, 1, false);
    eng::Node* instance = nullptr;
    for (int use = 0; use < 3; ++use) {
        const EntityId platform = put(createRailPlatformForWagon(), {320, 300});
        eng::Node* wagon = getEntityRootNode(creatureOn(platform));
        if (instance) {
            EXPECT_EQ(wagon, instance) << "the pool's one instance";
        }
        instance = wagon;
        frames(2);
        scene.destroyAllEntities();
        // The order matters: entities let go of the node, the drain drops references still waiting
        // in the autorelease pool, and only then can the cache's update find the instance free.
        eng::AutoreleasePool::instance().drain();
        cache.update();
        ASSERT_EQ(cache.freeCount(MinerMonsterInWagonComponent::SceneName), 1u) << "taken back";
        EXPECT_TRUE(findFirstNodeWithName("wire", instance)->isVisible()) << "use " << use;
        // A body anchor left behind by one use would be counted here, and they would pile up over
        // the three rounds.
        EXPECT_EQ(findFirstNodeWithName("monster", instance)->getChildrenCount(), 0u) << "use " << use;
    }
    const EntityId plain = put(createMinerMonsterInWagon(), {320, 300});
    EXPECT_TRUE(findFirstNodeWithName("wire", plain)->isVisible());
    EXPECT_EQ(findFirstNodeWithName("monster", plain)->getChildrenCount(), 1u) << "one body anchor";
}

} // namespace
} // namespace kz2
