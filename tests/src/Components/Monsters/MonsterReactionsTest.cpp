/*
 * Checks how a monster reacts to shots, stomps and a hero running into it. Contacts are made up as
 * collision events and sent straight to the monster as messages, so no physics step decides
 * whether they happen. A common fixture supplies a monster with health and projectile damage; the
 * stomp and scare fixtures add one component each. Removal requests are only recorded, which lets
 * a test tell a shot's immediate exit from a monster's delayed one. Time passes only where a test
 * steps actions or calls a behaviour itself.
 */
#include "Components/Monsters/Health.h"
#include "Components/Monsters/StompReactions.h"

#include "Base/Random.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/GLProgram.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Timeline/Timeline.h"
#include "kz2/ShapeNames.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

// The monster starts with 0 health points and is still alive: death comes from a change that
// leaves it at zero or below, not from the value itself. One shot therefore takes it to -1 and
// kills it.
class MonsterTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        monster = makeEntity({300, 600}, EntityClass::Monster, EntityType::ClassicBlueToothMonster);
        stage()->addChild(nodeOf(monster));
        health = createComponent<HealthComponent>(monster);
        damage = createComponent<ProjectileDamageComponent>(monster);
        health->setActionOnZeroHealth([this] { ++deaths; });
        addToScene(monster);
        // Nothing is destroyed on a removal request, so the properties of a shot or monster can
        // still be read afterwards.
        broadcasts.answer = [this](Message& message) {
            if (const auto* about = message.as<MsgWithEntity>();
                about && message.id == Msg_Remove_Entity_From_Scene) {
                removed.push_back(about->entity);
            }
        };
    }
    // The shot is entityA and the monster entityB. The shot's id is returned so that a test can
    // see whether it was used up, rebounded or passed through.
    EntityId shoot(std::int32_t type = EntityType::Projectile)
    {
        const EntityId shot = makeEntity({300, 600}, EntityClass::Projectile, type);
        CollisionEvent event;
        event.entityA = shot;
        event.entityB = monster;
        MsgOnCollision contact(event, monster);
        sendMessage(monster, contact);
        return shot;
    }
    bool neutralized() const { return Entity::getBoolProperty(monster, Key::IsNeutralized); }

    EntityId monster;
    HealthComponent* health = nullptr;
    ProjectileDamageComponent* damage = nullptr;
    int deaths = 0;
    std::vector<EntityId> removed;
};

TEST_F(MonsterTest, TheFirstShotKillsAMonsterWithoutHealthAndItFadesOutBeforeLeaving)
{
    health->setDestroySelfOnZeroHealth(true);
    const EntityId shot = shoot();
    EXPECT_EQ(health->getHealthPoints(), -1);
    EXPECT_TRUE(neutralized());
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(Entity::getBoolProperty(shot, Key::IsContactDisabled));
    EXPECT_EQ(removed, std::vector<EntityId> {shot}); // the shot goes at once, the monster later
    // An action's first step takes no time, so this one only starts the fade. The second step of
    // 0.1 s completes it, and the removal request follows the fade.
    stepActions(0.1f);
    EXPECT_EQ(removed.size(), 1u);
    stepActions(0.1f);
    EXPECT_EQ(removed, (std::vector<EntityId> {shot, monster}));
    EXPECT_EQ(nodeOf(monster)->getOpacity(), 0);
}

TEST_F(MonsterTest, HitsBelowZeroRepeatTheDeathAndAStrongMonsterFlashesWhileAlive)
{
    health->setHealthPoints(2); // raised from 0: no hit display
    EXPECT_EQ(nodeOf(monster)->getNumberOfRunningActions(), 0u);
    shoot();
    EXPECT_EQ(health->getHealthPoints(), 1);
    EXPECT_FALSE(neutralized());
    EXPECT_EQ(nodeOf(monster)->getNumberOfRunningActions(), 1u); // the flash
    // The flash already shows on its first step, at 125 of 255, and is over after the next 0.1 s.
    stepActions(0.03f);
    EXPECT_EQ(nodeOf(monster)->getOpacity(), 125);
    stepActions(0.1f);
    EXPECT_EQ(nodeOf(monster)->getOpacity(), 255);

    // The first message takes health from 1 to -9999 and the second to -19999. Both end below zero
    // and both run the death action, so an action set there must stand being run more than once.
    MsgChangeHealth kill(-10000);
    sendMessage(monster, kill);
    sendMessage(monster, kill);
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(Entity::getBoolProperty(monster, Key::IsCrushable));
}

TEST_F(MonsterTest, ShotsPassANeutralisedMonsterUnlessItIsCrushableAndAUsedShotHitsNothing)
{
    // Neutralised but not crushable: the shot is neither disabled nor removed and costs no health,
    // so it can fly on and hit something else.
    Entity::setBoolProperty(monster, Key::IsNeutralized, true);
    const EntityId passing = shoot();
    EXPECT_FALSE(Entity::getBoolProperty(passing, Key::IsContactDisabled));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(health->getHealthPoints(), 0);

    // Crushable lifts the protection, so this shot counts and health goes from 0 to -1. That death
    // clears the flag, which makes the exception good for one kill.
    Entity::setBoolProperty(monster, Key::IsCrushable, true);
    shoot();
    EXPECT_EQ(health->getHealthPoints(), -1);
    EXPECT_FALSE(Entity::getBoolProperty(monster, Key::IsCrushable)); // its first death ends that

    // Neutralised is cleared so that only the shot's own disabled contact can be what stops the
    // next hit.
    Entity::setBoolProperty(monster, Key::IsNeutralized, false);
    const EntityId used = makeEntity({0, 0}, EntityClass::Projectile, EntityType::Projectile);
    Entity::setBoolProperty(used, Key::IsContactDisabled, true);
    CollisionEvent event;
    event.entityA = used;
    event.entityB = monster;
    MsgOnCollision contact(event, monster);
    sendMessage(monster, contact);
    EXPECT_EQ(health->getHealthPoints(), -1);

    // A platform in the shot's place shows that the entity's class decides, as the rest of the
    // event stays the same.
    const EntityId wall = makeEntity({0, 0}, EntityClass::Platform);
    event.entityA = wall;
    MsgOnCollision touch(event, monster);
    sendMessage(monster, touch);
    EXPECT_EQ(health->getHealthPoints(), -1);
}

TEST_F(MonsterTest, SomeShotsReboundOffTheOneMonsterThatAllowsIt)
{
    damage->reboundProjectileType = EntityType::BasketballProjectile;
    damage->reboundChance = 50;
    // At most 200 points can be lost here, so the monster stays alive and no shot is let through
    // because it was neutralised.
    health->setHealthPoints(1000);
    int rebounds = 0;
    // A fixed seed makes the run repeatable. At 50 percent about 100 of 200 rebound, with a
    // standard deviation near 7, so limits of 70 and 130 leave wide room.
    eng::seedRandomEngine(11);
    for (int i = 0; i < 200; ++i) {
        const EntityId ball = shoot(EntityType::BasketballProjectile);
        EXPECT_TRUE(Entity::getBoolProperty(ball, Key::IsContactDisabled));
        // A rebounding ball has its contact disabled like a spent one but is not removed, and it
        // costs no health. With 95 rebounds, for example, 105 balls hit and health ends at 895.
        rebounds += std::find(removed.begin(), removed.end(), ball) == removed.end() ? 1 : 0;
    }
    EXPECT_EQ(health->getHealthPoints(), 1000 - (200 - rebounds));
    EXPECT_GT(rebounds, 70);
    EXPECT_LT(rebounds, 130);
    shoot(); // other projectiles never rebound
    EXPECT_EQ(health->getHealthPoints(), 1000 - (200 - rebounds) - 1);
}

TEST_F(MonsterTest, ATintingHitWithoutTintedPartsLeavesEverySpriteItsOwnProgram)
{
    keepReports(); // the missing parts are reported
    health->useHitShader = true;
    auto* sprite = eng::Sprite::create();
    nodeOf(monster)->addChild(sprite);
    // A program state of its own sets this sprite apart from the default, so a wrong restore after
    // the hit would be noticed.
    eng::RefPtr<eng::GLProgramState> own = eng::GLProgramState::create(eng::GLProgram::createWithByteArrays(
        eng::GLProgram::positionTextureColorVertexSource(), "void main() {}"));
    sprite->setGLProgramState(own.get());
    eng::GLProgramCache::getInstance()->addGLProgram(own->getGLProgram(), HealthComponent::HitProgramName);
    health->awake();
    health->setHealthPoints(3);
    shoot();
    EXPECT_TRUE(health->isShowingHit);
    stepActions(0.1f);
    // The hit display ends on time even though it had no part to colour.
    EXPECT_FALSE(health->isShowingHit);
    EXPECT_EQ(sprite->getGLProgramState(), own.get()) << "nothing was tinted, so nothing is restored";
    // Two named parts are missing, yet at most one report may come of it.
    EXPECT_LE(reports.size(), 1u);
}

TEST_F(MonsterTest, ATintingHitColoursTheBodyAndSkinAndGivesTheirProgramsBack)
{
    health->useHitShader = true;
    auto* body = eng::Node::create();
    // The component finds its parts by these node names. For the body it is the sprite below the
    // named node that gets the tint; the skin is itself a sprite.
    body->setName("Node_M");
    auto* bodySprite = eng::Sprite::create();
    body->addChild(bodySprite);
    auto* skin = eng::Sprite::create();
    skin->setName("Node_Sk");
    // The skin starts hidden, is shown only for the length of the hit and must be hidden again
    // with it.
    skin->setVisible(false);
    nodeOf(monster)->addChild(body);
    nodeOf(monster)->addChild(skin);
    auto* program = eng::GLProgram::createWithByteArrays(
        eng::GLProgram::positionTextureColorVertexSource(), "void main() {}");
    eng::GLProgramCache::getInstance()->addGLProgram(program, HealthComponent::HitProgramName);
    // Parts, flag and program must all be in place before awake, since the fixture brought the
    // monster into play without them.
    health->awake();
    // Two points let the monster survive the shot with one, so this is the hit display and not a
    // death.
    health->setHealthPoints(2);
    // Taken before the shot for comparison. It serves for the skin too, because both sprites start
    // with the same default state.
    eng::GLProgramState* normal = bodySprite->getGLProgramState();
    shoot();
    EXPECT_NE(bodySprite->getGLProgramState(), normal);
    EXPECT_TRUE(skin->isVisible());
    stepActions(0.1f);
    EXPECT_EQ(bodySprite->getGLProgramState(), normal);
    EXPECT_EQ(skin->getGLProgramState(), normal);
    EXPECT_FALSE(skin->isVisible());
}

TEST_F(MonsterTest, TimelineFramesSwapToTheirHitVariantsAndBack)
{
    resourceHelper::clearThemeFolders();
    resourceHelper::setThemeFolder("original");
    // Only t.png has a variant in the hit folder. plain.png has none, so its key must keep its
    // frame through both swaps.
    addFrames({"monsters/t.png", "monsters/hit/t.png", "monsters/plain.png"});
    eng::RefPtr<eng::Timeline> timeline(eng::Timeline::create());
    eng::TimelineTrack track;
    track.property = eng::TrackProperty::Frame;
    for (const char* bare : {"monsters/t.png", "monsters/plain.png"}) {
        eng::Keyframe key;
        key.frame = static_cast<int>(track.keys.size());
        // frameName is the themed name that is shown, and baseName the same name without its theme
        // folder. The hit variant puts hit/ before the file name: original/monsters/t.png becomes
        // original/monsters/hit/t.png.
        key.frameName = std::string("original/") + bare;
        key.baseName = bare;
        track.keys.push_back(key);
    }
    timeline->addTrack(track);
    const auto shown = [&timeline] {
        std::vector<std::string> names;
        for (const eng::Keyframe& key : timeline->getTracks()[0].keys) {
            names.push_back(key.frameName);
        }
        return names;
    };
    HealthComponent::reloadAnimationsSpriteFrames(timeline.get(), true);
    EXPECT_EQ(
        shown(), (std::vector<std::string> {"original/monsters/hit/t.png", "original/monsters/plain.png"}));
    HealthComponent::reloadAnimationsSpriteFrames(timeline.get(), false);
    EXPECT_EQ(shown(), (std::vector<std::string> {"original/monsters/t.png", "original/monsters/plain.png"}));
    // A null timeline is accepted and ignored.
    HealthComponent::reloadAnimationsSpriteFrames(nullptr, true);
    // Theme folders are shared state, so they are cleared again for the tests that follow.
    resourceHelper::clearThemeFolders();
}

class StompTest : public MonsterTest {
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        bounce = createComponent<HeadBounceBehaviorComponent>(monster);
    }
    void stomp()
    {
        Message stomped(Msg_Stomped);
        sendMessage(monster, stomped);
    }
    HeadBounceBehaviorComponent* bounce = nullptr;
};

TEST_F(StompTest, AStompedMonsterSinksHarmlesslyAndTurnsHarmfulAtTheEnd)
{
    struct Case {
        float f;
        int steps;
        float firstDrop;
    };
    // Speed starts at -7 and gains 0.1 per reference frame, so the bounce ends after 70 steps at
    // length 1 or 35 at length 2. The first drops are 2 x (7 - 0.05) = 13.9 and 2 x (14 - 0.2) =
    // 27.6. Both sum to 490, so the depth does not depend on the frame rate.
    for (const Case c : {Case {1, 70, 13.9f}, Case {2, 35, 27.6f}}) {
        setFrame(c.f);
        // The monster is used for both cases, so it has to be lifted back after the first one has
        // sunk it.
        nodeOf(monster)->setPosition({300, 600});
        stomp();
        ASSERT_TRUE(neutralized());
        bounce->performBehavior();
        EXPECT_NEAR(nodeOf(monster)->getPositionY(), 600 - c.firstDrop, 1e-3);
        stomp(); // ignored during the bounce
        // Starts at 1 for the step already made above. Had the second stomp restarted the bounce,
        // the count would come out higher; the limit of 100 keeps a bounce that never ends from
        // hanging the test.
        int steps = 1;
        while (bounce->isBouncing() && steps < 100) {
            EXPECT_TRUE(neutralized());
            bounce->performBehavior();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.f;
        EXPECT_FALSE(neutralized());
        EXPECT_NEAR(nodeOf(monster)->getPositionY(), 600 - 490, 0.05f) << c.f;
    }
}

TEST_F(MonsterTest, AHurtingStompTakesAHealthPointEachTimeWithoutABounce)
{
    // Each stomp goes through health here: 2 to 1 leaves the monster alive and harmful, and 1 to 0
    // kills it, so reaching exactly zero is enough. Its position never changes.
    createComponent<DieWithBounceOnHeadComponent>(monster);
    health->setHealthPoints(2);
    Message stomped(Msg_Stomped);
    sendMessage(monster, stomped);
    EXPECT_EQ(health->getHealthPoints(), 1);
    EXPECT_FALSE(neutralized());
    // A different message of the jumping kind must cost nothing; only the stomp itself does.
    Message other(Msg_Jumped_On);
    sendMessage(monster, other);
    EXPECT_EQ(health->getHealthPoints(), 1);
    sendMessage(monster, stomped);
    EXPECT_EQ(health->getHealthPoints(), 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(nodeOf(monster)->getPosition(), eng::Vec2(300, 600));
}

class ScareTest : public MonsterTest {
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        scare = createComponent<MonsterScareComponent>(monster);
        hero = makeEntity({300, 580}, EntityClass::Player, EntityType::Player);
        // A hero is open to a scare while its own offset, 12, is below this global one, 20. Once
        // the two are equal, the scare is blocked.
        Globals::JumpOffset = 20;
        Entity::setFloatProperty(hero, Key::JumpOffset, 12);
        camera = eng::Node::create();
        stage()->addChild(camera.get());
        // This replaces the handler of the base fixture, so removals are not recorded in scare
        // tests. Only camera 0 is answered.
        broadcasts.answer = [this](Message& message) {
            if (auto* query = message.as<MsgGetNode>();
                query && message.id == Msg_Get_Shake_Node && query->index == 0) {
                query->node = camera.get();
            }
        };
    }
    void TearDown() override
    {
        Globals::JumpOffset = 0;
        MonsterTest::TearDown();
    }
    // The defaults describe a contact that does scare: the hero's body shape and no time-of-impact
    // state. Tests change one of them to block it.
    void bump(std::uint64_t heroShape = shapes::playerBodyShape, std::int32_t toi = ToiState_None)
    {
        CollisionEvent event;
        event.entityA = hero;
        event.entityB = monster;
        event.shapeA = heroShape;
        event.toiState = toi;
        MsgOnCollision contact(event, monster);
        sendMessage(monster, contact);
    }
    bool shaking() const { return camera->getActionByTag(scareShakeActionTag) != nullptr; }

    MonsterScareComponent* scare = nullptr;
    EntityId hero;
    eng::RefPtr<eng::Node> camera;
};

TEST_F(ScareTest, ARunIntoTheMonsterShakesTheCameraOnceAtATime)
{
    bump();
    EXPECT_TRUE(scare->isScaringNow());
    EXPECT_TRUE(shaking());
    stepActions(0.05f);
    // A second monster meets the same hero while the camera still shakes. The running shake is
    // recognised on the shared camera, so this monster does not start a scare either.
    auto* other = createComponent<MonsterScareComponent>(makeEntity({0, 0}, EntityClass::Monster));
    CollisionEvent event;
    event.entityA = hero;
    event.entityB = other->getEntityId();
    MsgOnCollision contact(event, other->getEntityId());
    sendMessage(other->getEntityId(), contact);
    EXPECT_FALSE(other->isScaringNow()) << "a running shake is not stacked";
    stepActions(0.3f);
    EXPECT_FALSE(scare->isScaringNow());
    EXPECT_FALSE(shaking());
    // The shake must leave the camera where it began, or repeated scares would make the view
    // drift.
    EXPECT_NEAR(camera->getPositionX(), 0, 1e-3);
}

TEST_F(ScareTest, FallingShieldedOrLandingHeroesAreNotScared)
{
    struct Blocker {
        std::function<void()> setUp;
        std::uint64_t heroShape = shapes::playerBodyShape;
        std::int32_t toi = ToiState_None;
    };
    const Blocker blockers[] = {
        {[this] { Entity::setBoolProperty(hero, Key::PlayerIsFalling, true); }},
        {[this] { Entity::setFloatProperty(hero, Key::JumpOffset, Globals::JumpOffset); }},
        {[this] {
            // Jetpack is set along with the shield to show that the shield's bit is tested on its
            // own, not the whole value.
            Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Shield | PowerUpBit::Jetpack);
        }},
        {[this] { Entity::setBoolProperty(monster, Key::IsNeutralized, true); }},
        {[] {}, shapes::playerFeetShape},
        {[] {}, shapes::playerBodyShape, ToiState_Touching},
    };
    for (const Blocker& blocker : blockers) {
        // Each round first restores a hero and monster that would allow a scare, so the one
        // blocker under test is the only thing in its way.
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, false);
        Entity::setFloatProperty(hero, Key::JumpOffset, 12);
        Entity::setIntegerProperty(hero, Key::HasPowerUp, 0);
        Entity::setBoolProperty(monster, Key::IsNeutralized, false);
        blocker.setUp();
        bump(blocker.heroShape, blocker.toi);
        EXPECT_FALSE(scare->isScaringNow());
        EXPECT_FALSE(shaking());
    }
    // The last blocker changed no property, so a scare would otherwise be due. With nobody
    // answering, the camera query stays empty.
    broadcasts.answer = nullptr; // no game scene: no shake and no scare
    bump();
    EXPECT_FALSE(scare->isScaringNow());
}

} // namespace
} // namespace kz2
