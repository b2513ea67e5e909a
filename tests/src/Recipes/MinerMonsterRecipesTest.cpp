/*
 * Runs the recipes that build mine creatures, a coal cart and rocks, then reads the finished
 * entities back to check their part order, body shapes, scene nodes and tuned numbers. The fixture
 * puts the miner scene files in place before a test and takes them away before the base teardown,
 * since the recipes find their nodes in those scenes. Where a recipe returns a platform instead of
 * a creature, a helper picks the creature out of the platform's children, and another maps a shape
 * to the node its body follows. The last test edits scene content in the shared cache, so it has
 * to restore it after each case.
 */
#include "Recipes/MinerMonsterRecipes.h"

#include "Components/Monsters/Health.h"
#include "Components/Monsters/MinerBat.h"
#include "Components/Monsters/MinerCentipede.h"
#include "Components/Monsters/MinerHammer.h"
#include "Components/Monsters/MinerMonsters.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/DetonatorPlatforms.h"
#include "Components/Platforms/FusePlatforms.h"
#include "Components/Platforms/MinerCoalCart.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Game/SoundComponents.h"
#include "Recipes/MinerRecipes.h"
#include "Recipes/RockRecipes.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "Utils/Hash.h"
#include "kz2/ShapeNames.h"

#include "../Factory/ComponentKinds.h"
#include "../Factory/RecipeFixture.h"
#include "MinerSceneFixtures.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using namespace test::kinds;

// Component type ids under short names, so the expected part lists can be written as plain
// sequences and compared with what componentTypes returns.
constexpr std::uint32_t Loop = AudioLoopComponent::TypeId;
constexpr std::uint32_t DistanceLoop = AudioLoopDistanceComponent::TypeId;
constexpr std::uint32_t Shake = MinerRockMonsterShakeComponent::TypeId;
constexpr std::uint32_t Centipede = MinerCentipedeComponent::TypeId;
constexpr std::uint32_t Scare = MonsterScareComponent::TypeId;
constexpr std::uint32_t Bat = MinerBatComponent::TypeId;
constexpr std::uint32_t Hammer = MinerHammerMonsterComponent::TypeId;
constexpr std::uint32_t Wagon = MinerMonsterInWagonComponent::TypeId;
constexpr std::uint32_t Cart = MinerCoalCartComponent::TypeId;

class MinerMonsterRecipesTest : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        // Added once the base fixture is up and removed before it goes down, so the scenes exist
        // only while the base fixture does.
        testing::addMinerScenes();
    }
    void TearDown() override
    {
        testing::removeMinerScenes();
        RecipeTest::TearDown();
    }
    // The one creature a composite carries.
    static EntityId rider(EntityId host)
    {
        // Stays unset when the host carries no monster, so a caller has to check the id before
        // using it. With two monsters the expectation fails but the loop goes on, and the later
        // one is returned.
        EntityId found;
        for (const EntityId child : Entity::getChildren(host)) {
            if (Entity::getIntegerProperty(child, Key::Class) == EntityClass::Monster) {
                EXPECT_FALSE(found.isSet()) << "one creature";
                found = child;
            }
        }
        return found;
    }
    // An entity may own several bodies, so the shape hash picks the one wanted, and the first
    // match wins. Null means no body has that shape. The cast below relies on the list being
    // fetched by PhysicsComponent's own type id.
    static eng::Node* followed(EntityId id, std::uint64_t shape)
    {
        for (Component* component : Entity::getComponents(id, PhysicsComponent::TypeId)) {
            auto* body = static_cast<PhysicsComponent*>(component);
            if (body->getShapeHash() == shape) {
                return body->getNode();
            }
        }
        return nullptr;
    }
};

// Each creature's parts in the order its recipe attaches them, its shapes and type, the node its
// body follows and, for the stompable ones, the shape the hero stomps.
TEST_F(MinerMonsterRecipesTest, EachMineCreatureHasItsPartsShapesAndFollowedNode)
{
    struct Case {
        const char* name;
        EntityId (*make)();
        // True when make returns a platform that carries the creature, which then has to be looked
        // up among its children; false when make returns the creature itself, as for the bat.
        bool onHost;
        std::int32_t type;
        // Compared as a whole, so order and repeats count: the wagon miner lists Rider twice
        // because two components of that type are expected on it.
        Types parts;
        // The first shape does double duty: it is also the expected head-bounce shape and the key
        // for finding the body whose node is checked.
        Shapes shapes;
        const char* bodyNode;
        std::int32_t health;
    };
    const Case cases[] = {
        {"rock monster", createMinerRockMonsterOnStaticPlatforms, true, EntityType::MinerRockMonster,
            {Node, Body, Health, Damage, Stomp, Nearby, Visibility, Rider, Shake},
            {shapes::minerRockMonsterShape}, "rock-monster", 3},
        {"centipede", createMinerCentipedeOnStaticPlatforms, true, EntityType::MinerCentipede,
            {Node, Body, Health, Damage, Visibility, Centipede, Scare}, {shapes::minerCentipedeShape},
            "centipede", 1},
        {"bat", createMinerBatMonster, false, EntityType::MinerBatMonster,
            {Node, Scroll, Visibility, Stomp, Nearby, Damage, Health, Body, Loop, Bat},
            {shapes::minerBatShape}, "bat", 1},
        {"hammer miner", createMinerHammerMonsterOnStaticPlatform, true, EntityType::MinerHammerMonster,
            {Node, Body, Health, Damage, Stomp, Nearby, Visibility, Hammer, DistanceLoop},
            {shapes::minerHammerShape}, "miner_monsters_hammer_body_2", 1},
        {"wagon miner", createRailPlatformForWagon, true, EntityType::MinerMonsterInWagon,
            {Node, Body, Health, Damage, Wagon, Stomp, Nearby, Rider, Visibility, Loop, Rider},
            {shapes::minerInBasketShape}, MinerMonsterInWagonComponent::BodyAnchorName, 0},
    };
    for (const Case& c : cases) {
        const EntityId made = c.make();
        const EntityId creature = c.onHost ? rider(made) : made;
        // An ASSERT leaves the whole test, not just this case, because the reads that follow make
        // no sense without a creature. The streamed name tells which row failed.
        ASSERT_TRUE(Entity::isValid(creature)) << c.name;
        EXPECT_EQ(Entity::getIntegerProperty(creature, Key::Type), c.type) << c.name;
        EXPECT_EQ(Entity::getIntegerProperty(creature, Key::Class), EntityClass::Monster) << c.name;
        EXPECT_EQ(Entity::getIntegerProperty(creature, Key::Layer), EntityLayer::Monsters) << c.name;
        EXPECT_EQ(componentTypes(creature), c.parts) << c.name;
        EXPECT_EQ(bodyShapes(creature), c.shapes) << c.name;
        // The property is a signed integer while shape hashes are wider and unsigned, so both
        // sides are cut to 32 unsigned bits. A hash ending in 0x80000001 would read back as
        // -2147483647 and differ from the original without the casts.
        EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(creature, Key::HeadBounceShape)),
            static_cast<std::uint32_t>(c.shapes[0]))
            << c.name;
        const eng::Node* body = followed(creature, c.shapes[0]);
        ASSERT_NE(body, nullptr) << c.name;
        EXPECT_EQ(body->getName(), c.bodyNode) << c.name;
        EXPECT_EQ(Entity::getComponent<HealthComponent>(creature)->getHealthPoints(), c.health) << c.name;
        // Destroys what the recipe returned, which for a hosted creature is the platform and not
        // the rider.
        Entity::destroy(made);
    }
}

// The rock monster rides its pair 68 points up in the pair's own node, or scrolls by itself; its
// play-less look keeps only its footsteps.
TEST_F(MinerMonsterRecipesTest, ARockMonsterRidesItsHostOrScrollsAloneAndTheStaticOneOnlyStamps)
{
    const EntityId pair = createMinerRockMonsterOnStaticPlatforms();
    const EntityId onPair = rider(pair);
    // The parent is the pair's root node, so the position checked next is relative to the pair and
    // not to the world.
    EXPECT_EQ(getEntityRootNode(onPair)->getParent(), getEntityRootNode(pair));
    EXPECT_EQ(getEntityRootNode(onPair)->getPosition(), (eng::Vec2 {0, 68}));
    EXPECT_EQ(getEntityRootNode(onPair)->getName(), "rockmonster");

    // An invalid host id selects the free-standing build: it gets its own scrolling and no
    // behaviour that ties it to a platform.
    const EntityId alone = createMinerRockMonster(EntityId::invalid());
    EXPECT_NE(Entity::getComponent<ScrollableComponent>(alone), nullptr);
    EXPECT_EQ(Entity::getComponent<PlatformChildObjectBehaviorComponent>(alone), nullptr);

    const EntityId still = createMinerRockMonsterStatic(EntityId::invalid());
    // The exact list also proves what is absent: no body, health or damage, so this one can
    // neither hurt nor be stomped.
    EXPECT_EQ(componentTypes(still), (Types {Node, Shake}));
}

// The centipede walks the pair's top 25 points up, harmless to touch and crushable, the pair
// marked as carrying something; the hammer miner stands 3 points into its platform's top.
TEST_F(MinerMonsterRecipesTest, TheCentipedeAndTheHammerMinerStandOnTheirPlatforms)
{
    // Set before the recipe runs, because the centipede is expected to pick this value up as its
    // head-bounce offset. An odd number such as 13.5 shows that it came from the global and not
    // from a constant.
    Globals::JumpOffset = 13.5f;
    const EntityId pair = createMinerCentipedeOnStaticPlatforms();
    const EntityId centipede = rider(pair);
    EXPECT_EQ(getEntityRootNode(centipede)->getParent(), getEntityRootNode(pair));
    EXPECT_EQ(getEntityRootNode(centipede)->getPosition(), (eng::Vec2 {0, 25}));
    EXPECT_TRUE(Entity::getBoolProperty(centipede, Key::IsHarmlessOnTouch));
    EXPECT_TRUE(Entity::getBoolProperty(centipede, Key::IsCrushable));
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(centipede, Key::HeadBounceJumpOffset), 13.5f);
    EXPECT_TRUE(Entity::getBoolProperty(pair, Key::HasCollectible));
    // Belongs to the pair, not the centipede, and is a separate number from the 25 points at which
    // the centipede stands.
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(pair, Key::OffsetHeight), 30);
    auto* physics = Entity::getComponent<PhysicsComponent>(centipede);
    EXPECT_TRUE(physics->isPrecise()) << "a landing hero must meet it";
    // The walking range is not symmetric: 64 points to the left and 68 to the right, 132 in all,
    // so neither bound can be derived from the other.
    EXPECT_EQ(Entity::getComponent<MinerCentipedeComponent>(centipede)->leftBound, -64);
    EXPECT_EQ(Entity::getComponent<MinerCentipedeComponent>(centipede)->rightBound, 68);
    // Puts the shared global back so that 13.5 does not leak into the hammer miner below or into
    // later tests. The checks above are EXPECTs, so a failed one still reaches this line.
    Globals::JumpOffset = 0;

    const EntityId platform = createMinerHammerMonsterOnStaticPlatform();
    const EntityId hammer = rider(platform);
    // The hammer miner hangs from the platform's sprite node, unlike the centipede, which hangs
    // from its host's root node.
    const eng::Node* top = Entity::getComponent<SpriteComponent>(platform)->getNode();
    EXPECT_EQ(getEntityRootNode(hammer)->getParent(), top);
    // Worked out from the sprite's size, so it holds for whatever art is loaded: a sprite of 120
    // by 40 would put the miner at (60, 37).
    EXPECT_EQ(getEntityRootNode(hammer)->getPosition(),
        (eng::Vec2 {top->getContentSize().width / 2, top->getContentSize().height - 3}));
    EXPECT_NE(findFirstNodeWithName("hammerRoot", hammer), nullptr);
}

// On a timed fuse the miner's platform lights from 675 points above the hero and 350 to either side
// (a bare one from 500 and 250); on either explosive the platform stays as a wreck.
TEST_F(MinerMonsterRecipesTest, TheHammerMinersExplosivesLightFartherOffAndStayAsWrecks)
{
    const EntityId fused = createMinerHammerMonsterOnFuseExplodingPlatform();
    EXPECT_EQ(Entity::getIntegerProperty(rider(fused), Key::Type), EntityType::MinerHammerMonster);
    const auto* fuse = Entity::getComponent<TimerFuseExplodingPlatformComponent>(fused);
    ASSERT_NE(fuse, nullptr);
    EXPECT_FLOAT_EQ(fuse->_triggerDistanceBelow, 675);
    EXPECT_FLOAT_EQ(fuse->_triggerDistanceAcross, 350);
    EXPECT_FALSE(fuse->_throwPieces);

    const EntityId mined = createMinerHammerMonsterOnTNTMinedPlatform();
    EXPECT_EQ(Entity::getIntegerProperty(rider(mined), Key::Type), EntityType::MinerHammerMonster);
    const auto* charge = Entity::getComponent<MinedExplodingPlatformComponent>(mined);
    ASSERT_NE(charge, nullptr);
    EXPECT_FALSE(charge->_throwPieces);

    // The bare platform is the baseline: it shows that 675 and 350 are set for the miner's
    // platform, 175 and 100 points beyond the plain values, and that throwing pieces is switched
    // off there on purpose.
    const auto* bare
        = Entity::getComponent<TimerFuseExplodingPlatformComponent>(createMinerTimerFuseExplodingPlatform());
    EXPECT_FLOAT_EQ(bare->_triggerDistanceBelow, 500);
    EXPECT_FLOAT_EQ(bare->_triggerDistanceAcross, 250);
    EXPECT_TRUE(bare->_throwPieces);
}

// The cart's box follows its "cart", each landing top and slab its own top node; the cart is scenery
// that loops its rolling sound once for all carts.
TEST_F(MinerMonsterRecipesTest, TheCoalCartHasABoxAndTwoLandingTops)
{
    const EntityId cart = createMinerCoalCart();
    EXPECT_EQ(Entity::getIntegerProperty(cart, Key::Type), EntityType::MinerCoalCart);
    EXPECT_EQ(Entity::getIntegerProperty(cart, Key::Class), EntityClass::SceneObject);
    EXPECT_EQ(
        componentTypes(cart), (Types {Node, Body, Body, Body, Body, Body, Cart, Scroll, Visibility, Loop}));
    EXPECT_EQ(bodyShapes(cart),
        (Shapes {shapes::minerCoalCartShape, shapes::platformTopShape, shapes::platformShape,
            shapes::platformTopShape, shapes::platformShape}));
    // Collected body by body, to be read beside the shape list above: the cart shape goes with
    // "cart", the first top and slab with "platform", the second pair with "platform_0".
    std::vector<std::string> nodes;
    for (Component* component : Entity::getComponents(cart, PhysicsComponent::TypeId)) {
        nodes.push_back(static_cast<PhysicsComponent*>(component)->getNode()->getName());
    }
    EXPECT_EQ(nodes, (std::vector<std::string> {"cart", "platform", "platform", "platform_0", "platform_0"}));
    EXPECT_TRUE(Entity::getComponent<AudioLoopComponent>(cart)->onePerType);
}

// The rocks: eleven looks with a shape each, under strong gravity; coal keeps the node it is drawn
// by where its scene put it, rides its cart, and takes the shape named after that node.
TEST_F(MinerMonsterRecipesTest, RocksTumbleUnderStrongGravityAndCoalKeepsItsNodeInPlace)
{
    // One build shows only one look, so the loop repeats to meet many of them. If the pick is even
    // among eleven, a given look is absent from a run of forty about 2 percent of the time.
    for (int i = 0; i < 40; ++i) {
        const EntityId rock = createFallingRock({});
        EXPECT_EQ(Entity::getIntegerProperty(rock, Key::Type), EntityType::FallingRock);
        EXPECT_EQ(Entity::getIntegerProperty(rock, Key::Layer), EntityLayer::BackOverlay);
        const auto* physics = Entity::getComponent<PhysicsComponent>(rock);
        ASSERT_NE(physics->getBody(), nullptr) << "every look has its shape";
        // Gravity scale and damping together cap the fall: in Box2D the speed settles at scale
        // times gravity divided by damping, here 6 / 2, or 3 times the gravity value. The coal
        // below settles at 7 / 3, about 2.3 times.
        EXPECT_FLOAT_EQ(physics->getBody()->GetGravityScale(), 6);
        EXPECT_FLOAT_EQ(physics->getBody()->GetLinearDamping(), 2);
        EXPECT_FALSE(physics->getBody()->IsFixedRotation());
        EXPECT_EQ(physics->getBody()->GetLinearVelocity(), b2Vec2(0, 0)) << "a zero start leaves it at rest";
        Entity::destroy(rock);
    }

    const EntityId cart = Entity::create();
    eng::RefPtr<eng::Node> load = eng::Node::create();
    eng::Node* lump = eng::Node::create();
    // The name matters beyond lookup: the recipe appends "-collision" to it and hashes the result
    // to choose the shape, so renaming a lump in the scene also changes which shape it asks for.
    lump->setName("coal-lump-3");
    lump->setPosition({12, 7});
    load->addChild(lump);
    const EntityId coal = createCoalRock(lump, cart);
    EXPECT_EQ(Entity::getIntegerProperty(coal, Key::Type), EntityType::CoalRock);
    EXPECT_EQ(Entity::getTransform(coal)->getNode(), lump);
    // Two hierarchies part ways here: the node stays under the load it was drawn in, while the
    // entity becomes a child of the cart.
    EXPECT_EQ(lump->getParent(), load.get());
    EXPECT_EQ(lump->getPosition(), (eng::Vec2 {12, 7}));
    EXPECT_EQ(Entity::getParent(coal), cart);
    const auto* physics = Entity::getComponent<PhysicsComponent>(coal);
    EXPECT_EQ(physics->getShapeHash(), sdbm("coal-lump-3-collision"));
    ASSERT_NE(physics->getBody(), nullptr);
    EXPECT_FLOAT_EQ(physics->getBody()->GetGravityScale(), 7);
    EXPECT_FLOAT_EQ(physics->getBody()->GetLinearDamping(), 3);
}

// A scene that lacks a node its recipe needs is the content's slip: it is reported, the step is
// skipped, and the creature is still built, its body following the creature itself.
TEST_F(MinerMonsterRecipesTest, AMissingNamedNodeIsReportedAndSkipped)
{
    struct Case {
        const char* scene;
        const char* node;
        EntityId (*make)();
    };
    // The wagon scene appears twice because its recipe needs two named nodes, and each is taken
    // away on its own while the other stays.
    const Case cases[]
        = {{"minermonster-rockmonster", "rock-monster", createMinerRockMonsterOnStaticPlatforms},
            {"minermonster-centipede", "centipede", createMinerCentipedeOnStaticPlatforms},
            {"minermonster-bat", "bat", createMinerBatMonster},
            {"miner_hammer", "miner_monsters_hammer_body_2", createMinerHammerMonsterOnStaticPlatform},
            {"minermonster-wagon_2", "monster", createRailPlatformForWagon},
            {"minermonster-wagon_2", "wire", createRailPlatformForWagon},
            {"miner_cart_withcoal_3", "platform_0", createMinerCoalCart}};
    // Set before the first recipe runs, since this test provokes reports deliberately.
    expectReports = true;
    for (const Case& c : cases) {
        // A fresh copy for each case, so the edit never touches the shared MinerScenes table and
        // every case starts from the full content.
        std::string bytes;
        for (const auto& [name, file] : testing::MinerScenes) {
            if (std::string(name) == c.scene) {
                bytes = file;
            }
        }
        // The quotes are part of the search, so only a whole name matches: looking for "monster"
        // does not stop inside "minermonster".
        const std::string named = std::string("\"") + c.node + "\"";
        const std::size_t at = bytes.find(named);
        // Also catches a scene name that is not in the table, since bytes is then empty and
        // nothing is found. Replacing at npos would throw.
        ASSERT_NE(at, std::string::npos) << c.scene;
        bytes.replace(at, named.size(), "\"elsewhere\"");
        // The cached scene goes first, so that the recipe loads the edited content under the same
        // name.
        SceneFileCache::getInstance().remove(c.scene);
        SceneFileCache::getInstance().addSceneNodeWithFileContent(c.scene, bytes);
        // Cleared just before the build, so a report left by an earlier case cannot satisfy this
        // one.
        reports.clear();

        const EntityId made = c.make();
        EXPECT_TRUE(Entity::isValid(made)) << c.scene;
        const std::string expected = std::string("no node \"") + c.node + "\"";
        // Looks for the phrase anywhere in any report, so extra wording or further reports do not
        // fail the case.
        EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
            [&](const std::string& text) { return text.find(expected) != std::string::npos; }))
            << c.scene << " lacking " << c.node << " is not reported";
        Entity::destroy(made);
        // Drops the edited scene and registers the full set again, so the next case and the
        // teardown find the usual content.
        SceneFileCache::getInstance().remove(c.scene);
        testing::addMinerScenes();
    }
}

} // namespace
} // namespace kz2
