#include "Components/Monsters/GenieLamp.h"
#include "Components/Monsters/GenieMonster.h"
#include "Components/Monsters/GenieSpell.h"
#include "Components/Monsters/MiniScorpion.h"
#include "Components/Platforms/SandyPlatforms.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Files/FileUtils.h"
#include "Files/Value.h"
#include "Managers/CharactersManager.h"
#include "Recipes/DesertRecipes.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Scheduler.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/Hash.h"
#include "kz2/ShapeNames.h"

#include "../Components/ObjectsFixture.h"
#include "../Components/SceneObjects.h"
#include "DesertSceneFixtures.h"

#include <box2d/box2d.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using testing::SceneObjectsTest;

constexpr int Seconds = 60; // frames
constexpr float SpellFrames = 25.25f * Seconds; // from the cast to the return
constexpr const char* Chosen = "desert"; // the selected character the spell hands back

// The desert's creatures from their own recipes in a real physics world over the built shapes, with
// stand-ins for their scenes and frames; the scene adds and removes what they ask for, and the hero
// is a bare entity whose state the spell writes.
class DesertScenariosTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        testing::addDesertScenes();
        test::loadBuiltShapes();
        world.makeCurrent();
        UserSettings& settings = UserSettings::getInstance();
        previousCharacter = settings.getStringForKey(CharactersManager::SelectedCharacterKey);
        settings.setStringForKey(CharactersManager::SelectedCharacterKey, Chosen);
        broadcasts.answer = [this](Message& message) {
            if (const auto* suit = message.as<MsgChangePlayerSuit>()) {
                suits.push_back(suit->suitName);
                suitHashes.push_back(suit->creatureHash);
            }
            if (const auto* mask = message.as<MsgWithInt>(); mask && message.id == Msg_Enable_Bonuses) {
                enabledMasks.push_back(mask->value);
            }
            const auto* entity = message.as<MsgWithEntity>();
            if (!entity) {
                return;
            }
            if (message.id == Msg_Remove_Entity_From_Scene) {
                removedAt.try_emplace(entity->entity, frames);
            } else if (message.id == Msg_Rebase_Children) {
                rebasedAt.try_emplace(entity->entity, frames);
            }
            followSceneMembership(message);
        };
        makeHero({320, 300});
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        Globals::JumpAudioOverride.clear();
        GenieLampMonsterSparkleComponent::spellCreatureId = -1;
        UserSettings::getInstance().setStringForKey(
            CharactersManager::SelectedCharacterKey, previousCharacter);
        setActivePhysicsWorld(nullptr);
        testing::removeDesertScenes();
        SceneObjectsTest::TearDown();
    }

    void makeHero(eng::Vec2 at)
    {
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
        put(hero, at);
        Globals::setPlayerEntityId(hero);
    }
    void moveHero(float y) const { nodeOf(hero)->setPositionY(y); }
    // One frame as the game scene runs it, with the scroll standing still.
    void frame()
    {
        ++frames;
        stepScene();
        stepActions(testing::ReferenceFrame);
        eng::Director::getInstance()->getScheduler()->update(testing::ReferenceFrame);
        scene.evaluateActiveEntities();
    }
    int runUntil(const std::function<bool()>& done, int limit)
    {
        return runFramesUntil([this] { frame(); }, done, limit);
    }
    void runFor(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    bool underSpell() const { return Entity::getBoolProperty(hero, Key::IsUnderSpell); }
    bool canShoot() const { return Entity::getBoolProperty(hero, Key::PlayerCanShoot); }
    static GenieLampMonsterComponent* lampGenie(EntityId id)
    {
        return Entity::getComponent<GenieLampMonsterComponent>(id);
    }
    // A lamp genie ready to cast, hovering 260 points above the hero.
    EntityId readyLampGenie()
    {
        const float heroAt = nodeOf(hero)->getPositionY();
        moveHero(0); // out of reach while it pops out
        const EntityId genie = put(createGenieLampMonster(false), {320, 560});
        EXPECT_GT(
            runUntil([&] { return lampGenie(genie)->state == GenieLampMonsterState::Ready; }, Seconds), 0);
        moveHero(heroAt);
        return genie;
    }
    // Frames until a spell lands on the hero; how many, or -1.
    int untilCast(int limit = 10 * Seconds)
    {
        const std::size_t before = suits.size();
        return runUntil([&] { return suits.size() > before; }, limit);
    }
    void addPuffFrames()
    {
        addFrames({"invisible.png"});
        for (int n = 1; n <= 29; ++n) {
            frameNames.push_back(n < 15 ? fmt::format("monster-puff/puff-{:02d}.png", n)
                                        : fmt::format("monster-puff/puff-{}.png", n));
        }
        for (const std::string& name : frameNames) {
            addNamedFrame(name);
        }
    }
    void addNamedFrame(const std::string& name)
    {
        owned.push_back("original/" + name);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 120, 36}), owned.back());
    }
    static bool collisionsOn(EntityId id)
    {
        const auto* physics = Entity::getComponent<PhysicsComponent>(id);
        bool on = physics && physics->getBody();
        for (const b2Fixture* f = on ? physics->getBody()->GetFixtureList() : nullptr; f; f = f->GetNext()) {
            on = on && !isPassThrough(f);
        }
        return on;
    }

    EntityId hero;
    int frames = 0;
    std::vector<std::string> suits;
    std::vector<std::uint64_t> suitHashes;
    std::vector<std::int32_t> enabledMasks;
    std::map<EntityId, int, EntityIdLess> removedAt;
    std::map<EntityId, int, EntityIdLess> rebasedAt;
    std::vector<std::string> frameNames;
    std::vector<std::string> owned;
    std::string previousCharacter;

    ~DesertScenariosTest() override
    {
        for (const std::string& name : owned) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
    }
};

TEST_F(DesertScenariosTest, ASpellTurnsTheHeroIntoACreatureFor25SecondsAndHandsEverythingBack)
{
    const EntityId genie = readyLampGenie();
    ASSERT_GT(untilCast(), 0);
    ASSERT_EQ(suits.size(), 1U);
    const auto creature = static_cast<std::size_t>(GenieLampMonsterSparkleComponent::spellCreatureId);
    EXPECT_EQ(suits[0], std::string("spell-creatures/") + spellCreatureNames[creature]);
    EXPECT_EQ(suitHashes[0], constexpr_sdbm(spellCreatureNames[creature]));
    EXPECT_EQ(Globals::JumpAudioOverride.front(), spellCreatureJumpSounds[creature][0]);
    EXPECT_TRUE(underSpell());
    EXPECT_FALSE(canShoot());
    EXPECT_EQ(Globals::JumpAudioOverride.size(), 3U);
    EXPECT_EQ(lampGenie(genie)->state, GenieLampMonsterState::DroppingSparkle);
    // The sparkle landed on the hero and left.
    ASSERT_FALSE(joined.empty());
    EXPECT_EQ(removals[joined.back()], 1);
    moveHero(0); // out of the genie's reach from here on

    runFor(static_cast<int>(SpellFrames) - 2);
    EXPECT_TRUE(underSpell()) << "the spell holds until 25.25 s";
    runFor(4);
    ASSERT_EQ(suits.size(), 2U);
    EXPECT_EQ(suits[1], Chosen);
    EXPECT_EQ(suitHashes[1], 0U);
    EXPECT_FALSE(underSpell());
    EXPECT_TRUE(canShoot());
    EXPECT_TRUE(Globals::JumpAudioOverride.empty());
    // No lamp is about, so hats and jetpacks come back.
    EXPECT_EQ(enabledMasks, std::vector<std::int32_t> {PowerUpBit::PropellerHat | PowerUpBit::Jetpack});
}

TEST_F(DesertScenariosTest, AGenieKilledWhileItCastsLeavesTheRunningSpellToEndOnTime)
{
    const EntityId genie = readyLampGenie();
    const int firstCast = untilCast();
    ASSERT_GT(firstCast, 0);
    const int castFrame = frames;
    // It rests 7 s, then starts its next cast at the hero still below it; a shot ends it there.
    ASSERT_GT(
        runUntil([&] { return lampGenie(genie)->state == GenieLampMonsterState::Casting; }, 10 * Seconds), 0);
    scene.removeEntityFromScene(genie);
    runFor(castFrame + static_cast<int>(SpellFrames) + 2 - frames);
    EXPECT_FALSE(underSpell()) << "the first spell's return must still come";
    EXPECT_TRUE(canShoot());
    EXPECT_EQ(suits.back(), Chosen);
}

TEST_F(DesertScenariosTest, ASecondSpellReturnsTheHeroToWhatItHadBeforeTheFirst)
{
    readyLampGenie();
    ASSERT_GT(untilCast(), 0);
    ASSERT_GT(untilCast(), 0);
    ASSERT_EQ(suits.size(), 2U);
    EXPECT_NE(suits[0], suits[1]) << "two spells in a row show two creatures";
    EXPECT_FALSE(canShoot());
    moveHero(0);
    const int secondCast = frames;
    runFor(static_cast<int>(SpellFrames) + 2);
    ASSERT_EQ(suits.size(), 3U) << "one return, for the second spell, after " << frames - secondCast;
    EXPECT_EQ(suits[2], Chosen);
    EXPECT_FALSE(underSpell());
    EXPECT_TRUE(canShoot());
}

TEST_F(DesertScenariosTest, AGenieCastsOnlyAtAHeroBetween40And420BelowWithNoHatOrJetpack)
{
    const EntityId genie = readyLampGenie();
    struct Case {
        float below; // points from the genie down to the hero
        std::int32_t worn;
        bool casts;
    };
    for (const Case c : {Case {40, 0, false}, Case {41, 0, true}, Case {420, 0, false}, Case {419, 0, true},
             Case {200, PowerUpBit::Jetpack, false}, Case {200, PowerUpBit::PropellerHat, false},
             Case {200, PowerUpBit::Shield, true}}) {
        lampGenie(genie)->state = GenieLampMonsterState::Ready;
        moveHero(Entity::getTransform(genie)->getWorldPosition().y - c.below);
        Entity::setIntegerProperty(hero, Key::HasPowerUp, c.worn);
        lampGenie(genie)->checkProximityToPlayer();
        EXPECT_EQ(lampGenie(genie)->state == GenieLampMonsterState::Casting, c.casts)
            << c.below << " " << c.worn;
    }
}

TEST_F(DesertScenariosTest, ALampInViewLetsOutItsGenieWhereItStands)
{
    addFrames({"platforms/sand-platform-1.png"}, {120, 36});
    const EntityId platform = put(createGenieLampOnPlatform(), {400, 2000});
    ASSERT_EQ(Entity::getChildren(platform).size(), 1U);
    const EntityId lamp = Entity::getChildren(platform).front();
    EXPECT_TRUE(Entity::getBoolProperty(platform, Key::HasOwnJumpAudio));
    EXPECT_EQ(broadcasts.count(Msg_Disable_Bonuses), 1);
    runFor(Seconds);
    EXPECT_TRUE(joined.empty()) << "above the screen the lamp only wiggles";
    nodeOf(platform)->setPositionY(700);
    ASSERT_GT(runUntil([&] { return !joined.empty(); }, 2 * Seconds), 0);
    const EntityId genie = joined.front();
    EXPECT_EQ(Entity::getIntegerProperty(genie, Key::Type), EntityType::GenieLampMonster);
    const eng::Vec2 lampAt = Entity::getTransform(lamp)->getWorldPosition();
    EXPECT_NEAR(Entity::getTransform(genie)->getWorldPosition().x, lampAt.x, 30.0f);
    EXPECT_LT(nodeOf(lamp)->getScaleX(), 0.0f) << "right of x 320 the lamp faces the other way";
    ASSERT_GT(
        runUntil(
            [&] { return Entity::getComponent<GenieLampComponent>(lamp)->state == GenieLampState::Released; },
            Seconds),
        0);
}

// A lamp that goes hands hats and jetpacks back only when no genie is ahead of the hero.
TEST_F(DesertScenariosTest, AnEndingLampReEnablesBonusesUnlessAGenieIsStillAhead)
{
    struct Case {
        const char* what;
        bool released; // the lamp let its genie out
        bool genieAbove; // that genie is above the hero
        bool secondLamp; // another lamp, not yet open, is about
        bool spell; // the hero is under a spell
        bool enables;
    };
    addFrames({"platforms/sand-platform-1.png"}, {120, 36});
    for (const Case c : {Case {"never opened", false, false, false, false, true},
             Case {"its genie above", true, true, false, false, false},
             Case {"its genie below", true, false, false, false, true},
             Case {"another lamp waits", false, false, true, false, false},
             Case {"under a spell", false, false, false, true, false}}) {
        enabledMasks.clear();
        Entity::setBoolProperty(hero, Key::IsUnderSpell, c.spell);
        const EntityId lamp = createGenieLamp(put(createSandyDisappearingPlatformEntity(), {200, 3000}));
        addToScene(lamp);
        EntityId other;
        if (c.secondLamp) {
            other = createGenieLamp(put(createSandyDisappearingPlatformEntity(), {200, 3500}));
            addToScene(other);
        }
        EntityId genie;
        if (c.released) {
            genie = put(createGenieLampMonster(false), {100, c.genieAbove ? 900.0f : 100.0f});
            auto* own = Entity::getComponent<GenieLampComponent>(lamp);
            own->genieReleased = true;
            own->genieEntity = genie;
        }
        Entity::destroy(lamp);
        EXPECT_EQ(enabledMasks.size(), c.enables ? 1U : 0U) << c.what;
        for (const EntityId id : {other, genie}) {
            if (id.isSet()) {
                Entity::destroy(id);
            }
        }
    }
}

TEST_F(DesertScenariosTest, TheScorpionGenieHopsToTheNearestLandmarkOfItsSceneAbove)
{
    addPuffFrames();
    addFrames({"monster-puff/puff-15.png"});
    const EntityId spawner = put(createDesertScorpion(), {300, 600});
    Entity::setIntegerProperty(spawner, Key::OriginSceneId, 7);
    const auto landmark = [this](float y, std::int32_t origin) {
        const EntityId mark = put(createGenieLandmark(), {200, y});
        Entity::setIntegerProperty(mark, Key::OriginSceneId, origin);
        return mark;
    };
    const float screen = 960.0f;
    landmark(660 + 1.5f * screen, 7); // exactly a screen and a half: too far
    const EntityId near = landmark(860, 7);
    landmark(780, 8); // another scene's
    const EntityId far = landmark(1060, 7);
    moveHero(300);
    runFor(2);
    EXPECT_TRUE(joined.empty()) << "300 below the mark is not near enough";
    moveHero(301);
    runFor(1);
    ASSERT_EQ(joined.size(), 1U);
    const EntityId genie = joined.front();
    const auto genieState = [genie] { return Entity::getComponent<GenieMonsterComponent>(genie)->state; };
    const auto target
        = [genie] { return Entity::getComponent<GenieMonsterComponent>(genie)->targetLandmark; };
    EXPECT_EQ(genieState(), GenieMonsterState::Appearing);
    EXPECT_FALSE(collisionsOn(genie));
    ASSERT_GT(runUntil([&] { return genieState() == GenieMonsterState::Visible; }, Seconds), 0);
    EXPECT_TRUE(collisionsOn(genie));
    runFor(10);
    EXPECT_EQ(joined.size(), 1U) << "the mark lets out one genie";

    moveHero(nodeOf(genie)->getPositionY() - 50);
    ASSERT_GT(runUntil([&] { return genieState() == GenieMonsterState::Hidden; }, Seconds), 0);
    EXPECT_EQ(target(), near);
    EXPECT_FALSE(collisionsOn(genie));
    EXPECT_NEAR(nodeOf(genie)->getPositionY(), 860.0f, 15.0f);
    moveHero(860 - 500);
    runFor(5);
    EXPECT_EQ(genieState(), GenieMonsterState::Hidden);
    moveHero(860 - 300);
    runFor(1);
    EXPECT_EQ(genieState(), GenieMonsterState::Appearing);
    ASSERT_GT(runUntil([&] { return genieState() == GenieMonsterState::Visible; }, Seconds), 0);
    moveHero(nodeOf(genie)->getPositionY() - 50);
    ASSERT_GT(runUntil([&] { return genieState() == GenieMonsterState::Hidden; }, Seconds), 0);
    EXPECT_EQ(target(), far);
}

TEST_F(DesertScenariosTest, AMiniScorpionWalksFortyPointsTowardsTheMiddleThenIdles)
{
    addFrames({"platforms/sand-platform-1.png"}, {120, 36});
    struct Case {
        float platformX; // the sprite's left edge is 60 to its left
        float direction; // as a scene sends it; 0 lets the scorpion pick
        float startX, endX; // on its platform
    };
    for (const Case c :
        {Case {380, 0, 45, 85}, Case {381, 0, 85, 45}, Case {381, 1, 45, 85}, Case {380, -1, 85, 45}}) {
        const EntityId platform = createDesertMiniScorpionOnPlatform();
        const EntityId scorpion = Entity::getChildren(platform).front();
        Entity::getComponent<MiniScorpionComponent>(scorpion)->setDirection(c.direction);
        put(platform, {c.platformX, 300});
        EXPECT_FLOAT_EQ(nodeOf(scorpion)->getPositionX(), c.startX) << c.platformX << " " << c.direction;
        runFor(5 * Seconds);
        EXPECT_NEAR(nodeOf(scorpion)->getPositionX(), c.endX, 0.01f) << c.platformX << " " << c.direction;
        scene.destroyAllEntities();
    }
}

TEST_F(DesertScenariosTest, ALandingCrushesAMiniScorpionOnceForGood)
{
    addFrames({"platforms/sand-platform-1.png"}, {120, 36});
    const EntityId platform = put(createDesertMiniScorpionOnPlatform(), {200, 300});
    const EntityId scorpion = Entity::getChildren(platform).front();
    EXPECT_EQ(Entity::getIntegerProperty(scorpion, Key::HeadBounceShape),
        static_cast<std::int32_t>(shapes::miniScorpionShape));
    EXPECT_TRUE(Entity::getBoolProperty(scorpion, Key::IsHarmlessOnTouch));
    Message stomp(Msg_Stomped);
    sendMessage(scorpion, stomp);
    EXPECT_TRUE(Entity::getBoolProperty(scorpion, Key::IsNeutralized));
    EXPECT_FALSE(Entity::getBoolProperty(scorpion, Key::IsCrushable));
    EXPECT_EQ(Entity::getIntegerProperty(scorpion, Key::HeadBounceShape), 0);
    EXPECT_TRUE(Entity::getComponent<MiniScorpionComponent>(scorpion)->crushed);
}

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
