#include "DesertScenarioFixture.h"

namespace kz2 {
namespace {

using namespace deserttests;

// The desert's scenes of the built deck, each built through the registry where its lines put them and
// played on its own: what the scenes promise a player has to happen with their real objects.
class DesertDeckTest : public DesertScenariosTest {
protected:
    struct DeckScene {
        std::string name;
        std::vector<std::pair<std::string, EntityId>> objects;

        std::vector<EntityId> of(std::string_view key) const
        {
            std::vector<EntityId> found;
            for (const auto& [name, id] : objects) {
                if (name == key) {
                    found.push_back(id);
                }
            }
            return found;
        }
    };

    void SetUp() override
    {
        DesertScenariosTest::SetUp();
        keepReports();
        EntityFactory::prepareFactory();
        addPuffFrames();
        addFrames({"platforms/sand-platform-1.png"}, {120, 36});
    }
    void TearDown() override
    {
        // The scenes' other objects are drawn and heard by the content; only what they do counts here.
        for (const std::string& report : reports) {
            EXPECT_TRUE(isMissingArt(report) || report.find("no such sound file") != std::string::npos)
                << report;
        }
        DesertScenariosTest::TearDown();
    }

    // Each desert scene of the deck that holds `key`, built with a hero far below it.
    void playEachSceneWith(std::string_view key, const std::function<void(const DeckScene&)>& play)
    {
        const eng::ValueMap root = eng::FileUtils::getInstance().getValueMapFromFile("res/scenes.plist");
        ASSERT_TRUE(root.count("scenes"));
        std::int32_t serial = 0;
        int played = 0;
        for (const eng::Value& value : root.at("scenes").asValueVector()) {
            const eng::ValueMap& entry = value.asValueMap();
            if (entry.at("theme").asString() != "desert") {
                continue;
            }
            DeckScene deck {entry.at("name").asString(), {}};
            SCOPED_TRACE(deck.name);
            scene.destroyAllEntities();
            frame();
            joined.clear();
            GenieLampMonsterSparkleComponent::spellCreatureId = -1;
            makeHero({320, -2000});
            ++serial;
            for (const eng::Value& line : entry.at("objects").asValueVector()) {
                const eng::ValueMap& object = line.asValueMap();
                const std::string name = object.at("factoryKey").asString();
                const EntityId id = EntityFactory::createObject(name);
                ASSERT_TRUE(Entity::isValid(id)) << name;
                Entity::setIntegerProperty(id, Key::OriginSceneId, serial);
                put(id, {object.at("posX").asFloat(), object.at("posY").asFloat()});
                deck.objects.emplace_back(name, id);
            }
            if (!deck.of(key).empty()) {
                play(deck);
                ++played;
            }
        }
        EXPECT_GE(played, 2) << "the deck holds scenes with " << key;
    }
    static float heightOf(EntityId id) { return Entity::getTransform(id)->getWorldPosition().y; }
};

// A scorpion genie that the hero comes up to vanishes and shows itself again at a landmark of its
// own scene, higher up the way.
TEST_F(DesertDeckTest, EachScorpionGenieOfTheDeckMovesUpToALandmarkOfItsScene)
{
    playEachSceneWith("scorp", [this](const DeckScene& deck) {
        const std::vector<EntityId> landmarks = deck.of("lmark");
        const float markAt = heightOf(deck.of("scorp").front());
        ASSERT_TRUE(std::any_of(landmarks.begin(), landmarks.end(), [&](EntityId landmark) {
            return heightOf(landmark) > markAt;
        })) << "a spawner with no landmark above it";
        moveHero(markAt - 299);
        ASSERT_GT(runUntil([&] { return !joined.empty(); }, 2), 0);
        const EntityId genie = joined.front();
        // Pools move their components as they grow: the genie's is looked up again each time.
        const auto state = [genie] {
            const auto* own = Entity::getComponent<GenieMonsterComponent>(genie);
            return own ? own->state : GenieMonsterState::Created;
        };
        ASSERT_GT(runUntil([&] { return state() == GenieMonsterState::Visible; }, Seconds), 0);
        const float cameAt = nodeOf(genie)->getPositionY();
        moveHero(cameAt - 50);
        ASSERT_GT(runUntil([&] { return state() == GenieMonsterState::Hidden; }, Seconds), 0);
        const EntityId target = Entity::getComponent<GenieMonsterComponent>(genie)->targetLandmark;
        ASSERT_NE(std::find(landmarks.begin(), landmarks.end(), target), landmarks.end());
        EXPECT_GT(heightOf(target), cameAt);
        EXPECT_NEAR(nodeOf(genie)->getPositionY(), heightOf(target), 15.0f);
    });
}

// A lamp of the deck lets its genie out, the genie turns the hero below into a creature, and the
// lamp's sand gives way under the hero's next landing, taking the lamp with it.
TEST_F(DesertDeckTest, EachLampOfTheDeckCastsOnTheHeroAndItsSandGivesWay)
{
    playEachSceneWith("genie-lamp", [this](const DeckScene& deck) {
        const EntityId platform = deck.of("genie-lamp").front();
        ASSERT_EQ(Entity::getChildren(platform).size(), 1U);
        const EntityId lamp = Entity::getChildren(platform).front();
        // Pools move their components as they grow: each is looked up again each time.
        const auto released = [lamp] {
            const auto* own = Entity::getComponent<GenieLampComponent>(lamp);
            return own ? own->genieEntity : EntityId::invalid();
        };
        ASSERT_GT(runUntil([&] { return released().isSet(); }, 2 * Seconds), 0);
        const EntityId genie = released();
        const auto ready = [genie] {
            const auto* own = lampGenie(genie);
            return own && own->state == GenieLampMonsterState::Ready;
        };
        ASSERT_GT(runUntil(ready, 2 * Seconds), 0);
        moveHero(heightOf(genie) - 200);
        nodeOf(hero)->setPositionX(Entity::getTransform(genie)->getWorldPosition().x);
        ASSERT_GT(untilCast(), 0);
        EXPECT_TRUE(suits.back().starts_with("spell-creatures/")) << suits.back();
        EXPECT_TRUE(underSpell());

        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
        runFor(Seconds);
        EXPECT_EQ(removals[platform], 1) << "the sand is gone a second after the landing";
    });
}

class SandPlatformTest : public DesertScenariosTest {
protected:
    void landOn(EntityId platform)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }
    static int puffsOn(const eng::Node* node)
    {
        int n = 0;
        for (const eng::Node* child : node->getChildren()) {
            n += child->getAnchorPoint().y == 0.0f ? 1 : 0;
        }
        return n;
    }
};

TEST_F(SandPlatformTest, TheFirstLandingSinksInLetsRidersGoAndTakesThePlatformAwayAfterItsCrumble)
{
    addFrames({"platforms/sand-platform-1.png"}, {120, 36});
    for (int n = 2; n <= 10; ++n) {
        addNamedFrame(fmt::format("platforms/sand-platform-{}.png", n));
    }
    for (int n = 1; n <= 8; ++n) {
        addNamedFrame(fmt::format("sand-puff/sand-puff-{}.png", n));
    }
    const EntityId platform = put(createSandyDisappearingPlatformEntity(), {300, 200});
    moveHero(260);
    nodeOf(hero)->setPositionX(240); // over the platform's far left
    const int landed = frames;
    landOn(platform);
    eng::Sprite* sprite = Entity::getComponent<SpriteComponent>(platform)->getSprite();
    ASSERT_EQ(sprite->getChildrenCount(), 1U);
    EXPECT_FLOAT_EQ(sprite->getChildren().front()->getPositionX(), 40.0f);
    EXPECT_FALSE(collisionsOn(platform)) << "the hero passes through at once";
    landOn(platform);
    EXPECT_EQ(puffsOn(sprite), 1) << "a second landing does nothing";
    runFor(Seconds);
    // Frames after the landing; an action's first step takes no time.
    EXPECT_EQ(rebasedAt[platform] - landed, 16);
    EXPECT_EQ(removedAt[platform] - landed, 37);
    EXPECT_EQ(removals[platform], 1);
}

TEST_F(SandPlatformTest, ASandPlatformWithoutItsCrumbleArtStillGoesOnTime)
{
    keepReports();
    const EntityId platform = put(createSandyDisappearingPlatformEntity(), {300, 200});
    const int landed = frames;
    landOn(platform);
    runFor(Seconds);
    // Frames after the landing; an action's first step takes no time.
    EXPECT_EQ(rebasedAt[platform] - landed, 16);
    EXPECT_EQ(removedAt[platform] - landed, 37);
    expectOnlyMissingArt();
}

TEST_F(SandPlatformTest, ThePuffStaysBetween40And80FromThePlatformsLeftEdge)
{
    for (int n = 1; n <= 8; ++n) {
        addNamedFrame(fmt::format("sand-puff/sand-puff-{}.png", n));
    }
    eng::Node* parent = eng::Node::create();
    parent->setPosition({240, 200});
    stage()->addChild(parent);
    for (const auto& [heroX, puffX] : {std::pair {200.0f, 40.0f}, {300.0f, 60.0f}, {400.0f, 80.0f}}) {
        parent->removeAllChildren();
        nodeOf(hero)->setPositionX(heroX);
        createSandyPuff(parent);
        ASSERT_EQ(parent->getChildrenCount(), 1U);
        EXPECT_FLOAT_EQ(parent->getChildren().front()->getPositionX(), puffX) << heroX;
        EXPECT_FLOAT_EQ(parent->getChildren().front()->getPositionY(), 26.0f);
    }
    stepActions(0.5f);
    EXPECT_EQ(parent->getChildrenCount(), 0U) << "the puff leaves when it has played";
}

} // namespace
} // namespace kz2
