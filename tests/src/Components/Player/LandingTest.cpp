/*
 * Checks what a hero's contact with platforms, springs, trampolines, crates and monsters turns
 * into, at two levels. The first tests feed hand-made ContactFacts to decideContact and plain
 * positions to correctedLandingPosition, with no world behind them. The LandingTest fixture then
 * places bodies and a hero, runs frames, and reads the outcome from the hero's signed jump speed
 * and properties, from event counts and from a component that records messages. A test that needs
 * a second hero empties the scene first, so the earlier bodies cannot take part in the next
 * contact.
 */
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Player/HeroShapes.h"
#include "Components/Player/PlayerMessages.h"
#include "Components/Player/PlayerStateComponent.h"
#include "Components/Player/TrampolineJumpClassicComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "HeroTestSupport.h"
#include "Managers/GameEventsManager.h"

namespace kz2 {
namespace {

using testing::HeroWorld;
using testing::TestMonsterBody;
using testing::TestMonsterHead;
using namespace heroShapes;

// A shape id that is neither a platform top nor a part of the hero. Rows that use it get their
// result from the entity's type, its class or a flag, not from the shape.
const std::uint64_t Other = sdbm("someOtherShape");

// Builds the facts for one row. The toi state defaults to touching, so that a row names it only
// when it matters. The flags springReady, headShapeHit, harmless and lockedCrateHit are no
// parameters; the cases that need one set it on a named copy.
ContactFacts facts(bool falling, std::uint64_t own, std::uint64_t other, std::int32_t type,
    std::int32_t cls = 0, std::int32_t toi = ToiState_Touching)
{
    ContactFacts f;
    f.falling = falling;
    f.ownShape = own;
    f.otherShape = other;
    f.otherType = type;
    f.otherClass = cls;
    f.toiState = toi;
    return f;
}

// Landing, squeeze and effect are compared in each row, and no row expects more than one of them.
// A contact that should only squeeze therefore fails if it also lands or stomps.
TEST(LandingRulesTest, WhatEachContactMeans)
{
    struct Case {
        const char* what;
        ContactFacts facts;
        Landing landing;
        Squeeze squeeze;
        ContactEffect effect;
    };
    // Differs from the "used spring" row in springReady alone, so the pair shows that this flag
    // decides between a launch and nothing.
    ContactFacts readySpring = facts(true, PlayerFeet, Other, EntityType::Spring);
    readySpring.springReady = true;
    ContactFacts readySpringBand = facts(true, PlayerSecond, Other, EntityType::Spring);
    readySpringBand.springReady = true;
    // The toi state is passed as 0 here instead of the helper's default, so the stomp rows do not
    // rest on the touching state that the platform rows are given.
    ContactFacts head
        = facts(true, PlayerFeet, Other, EntityType::ClassicBlueToothMonster, EntityClass::Monster, 0);
    head.headShapeHit = true;
    // The copies of head change one field each: not falling cancels the stomp, and PlayerSecond in
    // place of the feet turns it into a squeeze.
    ContactFacts headRising = head;
    headRising.falling = false;
    ContactFacts headBand = head;
    headBand.ownShape = PlayerSecond;
    // Not falling and of type 0: the monster class and the hero's body shape are enough for a
    // knock-out, whichever way the hero moves.
    ContactFacts body = facts(false, PlayerBody, Other, 0, EntityClass::Monster, 0);
    ContactFacts harmless = body;
    harmless.harmless = true;
    ContactFacts crate = facts(true, PlayerFeet, Other, EntityType::SecretCrate);
    crate.lockedCrateHit = true;
    const Case cases[] = {
        {"platform top, falling", facts(true, PlayerFeet, PlatformTop, EntityType::StaticPlatform),
            Landing::Bounce, Squeeze::None, ContactEffect::None},
        {"platform top, rising", facts(false, PlayerFeet, PlatformTop, EntityType::StaticPlatform),
            Landing::None, Squeeze::None, ContactEffect::None},
        {"no precise touch",
            facts(true, PlayerFeet, PlatformTop, EntityType::StaticPlatform, 0, ToiState_None), Landing::None,
            Squeeze::None, ContactEffect::None},
        {"already overlapping", facts(true, PlayerFeet, PlatformTop, 0, 0, ToiState_Overlapped),
            Landing::Bounce, Squeeze::None, ContactEffect::None},
        {"not a bounce shape", facts(true, PlayerFeet, Other, EntityType::StaticPlatform), Landing::None,
            Squeeze::None, ContactEffect::None},
        {"broken platform", facts(true, PlayerFeet, PlatformTop, EntityType::BrokenPlatform),
            Landing::BreakPlatform, Squeeze::None, ContactEffect::None},
        {"trampoline", facts(true, PlayerFeet, Other, EntityType::Trampoline), Landing::Trampoline,
            Squeeze::None, ContactEffect::None},
        {"ready spring", readySpring, Landing::Spring, Squeeze::None, ContactEffect::None},
        {"used spring", facts(true, PlayerFeet, Other, EntityType::Spring), Landing::None, Squeeze::None,
            ContactEffect::None},
        {"band over a platform", facts(true, PlayerSecond, PlatformTop, EntityType::StaticPlatform),
            Landing::None, Squeeze::Platform, ContactEffect::None},
        {"band over a ready spring", readySpringBand, Landing::None, Squeeze::Spring, ContactEffect::None},
        {"band over a broken platform", facts(true, PlayerSecond, PlatformTop, EntityType::BrokenPlatform),
            Landing::None, Squeeze::None, ContactEffect::None},
        {"monster's head", head, Landing::None, Squeeze::None, ContactEffect::StompHead},
        {"monster's head while rising", headRising, Landing::None, Squeeze::None, ContactEffect::None},
        {"band over a head", headBand, Landing::None, Squeeze::None, ContactEffect::SqueezeHead},
        {"mini-copter", facts(true, PlayerFeet, Other, EntityType::MiniCopter, EntityClass::SceneObject),
            Landing::None, Squeeze::None, ContactEffect::StompSceneObject},
        {"locked crate", crate, Landing::None, Squeeze::None, ContactEffect::StompCrate},
        {"body against a monster", body, Landing::None, Squeeze::None, ContactEffect::KnockOut},
        {"body against a harmless monster", harmless, Landing::None, Squeeze::None, ContactEffect::None},
        {"body against a platform", facts(true, PlayerBody, PlatformTop, EntityType::StaticPlatform),
            Landing::None, Squeeze::None, ContactEffect::None},
    };
    // The expectations do not stop the loop, so one run reports each wrong row, named by its text.
    for (const Case& c : cases) {
        const ContactDecision decision = decideContact(c.facts);
        EXPECT_EQ(decision.landing, c.landing) << c.what;
        EXPECT_EQ(decision.squeeze, c.squeeze) << c.what;
        EXPECT_EQ(decision.effect, c.effect) << c.what;
    }
}

// The corrected place is the given fraction of the way from the first position to the second: half
// of (100, 500) to (110, 480) is (105, 490). The last call is refused although its halfway height
// of 440 is still above 400, so merely being higher than that level is not enough.
TEST(LandingRulesTest, AHeroThatCameFromAboveIsPutBackWhereItTouched)
{
    eng::Vec2 corrected;
    ASSERT_TRUE(correctedLandingPosition({100, 500}, {110, 480}, 400, 0.5f, 0, corrected));
    EXPECT_EQ(corrected, (eng::Vec2 {105, 490}));
    // The offset of 35 is added to the height after the halfway point is found: 490 + 35 = 525.
    ASSERT_TRUE(correctedLandingPosition({100, 500}, {110, 480}, 400, 0.5f, 35, corrected));
    EXPECT_FLOAT_EQ(corrected.y, 525);
    EXPECT_FALSE(correctedLandingPosition({100, 450}, {110, 430}, 400, 0.5f, 0, corrected));
}

class LandingTest : public HeroWorld {
protected:
    // Lets the hero fall from above the platform until something happens.
    void fallOnto(EntityId target)
    {
        // The jump offset is a signed speed, negative on the way down. It is set together with the
        // falling flag, since the contact rules read falling as a fact of its own.
        const float v = Globals::JumpOffset;
        Entity::setFloatProperty(hero, Key::JumpOffset, -v);
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, true);
        // Ends in the frame in which something turns the hero around, so a caller sees the new
        // speed before a later frame changes it. Where nothing stops the fall, as with a broken
        // platform or a used spring, the speed stays negative and the limit of 60 frames ends the
        // loop.
        for (int i = 0; i < 60 && jumpOffset() < 0; ++i) {
            frame();
        }
        (void)target;
    }
    // The counts live in the shared manager and may already hold events of earlier tests, so
    // callers compare with a value taken before the fall.
    static std::int64_t events(GameEventCode code)
    {
        return GameEventsManager::getInstance()->eventCount(code);
    }
};

// Sits on the thing that is landed on and counts the two messages apart, so a test can tell an
// ordinary landing from a stomp on a head. It has to be created before the fall to hear the
// contact.
class JumpedOnRecorder : public ComponentType<JumpedOnRecorder, "JumpedOnRecorder"> {
public:
    void handleMessage(Message& message) override
    {
        // The comparison adds 1 on a match and 0 otherwise; other messages leave both counts
        // alone.
        jumpedOn += message.id == Msg_Jumped_On;
        stomped += message.id == Msg_Stomped;
    }
    int jumpedOn = 0;
    int stomped = 0;
};

TEST_F(LandingTest, AFallingHeroBouncesOffAPlatformTopThroughTheRealWorld)
{
    const EntityId platform
        = addBody(PlatformTop, {320, 200}, EntityType::StaticPlatform, EntityClass::Platform);
    createComponent<JumpedOnRecorder>(platform);
    addHero({320, 320});
    const std::int64_t before = events(GameEventCode::BouncePlatform);
    fallOnto(platform);
    EXPECT_FLOAT_EQ(jumpOffset(), Globals::JumpOffset);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerIsFalling));
    EXPECT_EQ(Entity::getComponent<JumpedOnRecorder>(platform)->jumpedOn, 1);
    EXPECT_EQ(events(GameEventCode::BouncePlatform), before + 1);
    // The feet sit on the platform's top, not below it.
    EXPECT_GT(node(hero).getPositionY() - 200, 40);
    // Rising through it again does nothing.
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_EQ(Entity::getComponent<JumpedOnRecorder>(platform)->jumpedOn, 1);
}

// The speed stays negative here, so fallOnto runs all of its 60 frames and the hero ends more than
// 50 points under the platform at 200.
TEST_F(LandingTest, ABrokenPlatformHearsTheLandingButTheHeroFallsThrough)
{
    const EntityId platform
        = addBody(PlatformTop, {320, 200}, EntityType::BrokenPlatform, EntityClass::Platform);
    createComponent<JumpedOnRecorder>(platform);
    addHero({320, 320});
    fallOnto(platform);
    EXPECT_LT(jumpOffset(), 0);
    EXPECT_LT(node(hero).getPositionY(), 150);
    // It hears every frame in which the feet meet it; breaking is its own business.
    EXPECT_GE(Entity::getComponent<JumpedOnRecorder>(platform)->jumpedOn, 1);
}

TEST_F(LandingTest, AReadySpringLaunchesTheHeroOnceAndAUsedOneIsIgnored)
{
    // The spring's body has the platform top shape. The used spring below has it too and still
    // gives no ordinary bounce: the entity's type decides before the shape can.
    const EntityId spring = addBody(PlatformTop, {320, 200}, EntityType::Spring, EntityClass::Bonus);
    createComponent<SpringBehaviorComponent>(spring);
    addHero({320, 320});
    const std::int64_t before = events(GameEventCode::JumpSpring);
    fallOnto(spring);
    EXPECT_FLOAT_EQ(jumpOffset(), Globals::SpringJumpOffset);
    EXPECT_FALSE(Entity::getComponent<SpringBehaviorComponent>(spring)->isReady());
    EXPECT_EQ(events(GameEventCode::JumpSpring), before + 1);
    // Clears the first spring and hero away; the second pair is put at the same places and would
    // otherwise overlap them.
    scene.destroyAllEntities();

    const EntityId used = addBody(PlatformTop, {320, 200}, EntityType::Spring, EntityClass::Bonus);
    // Puts the spring in its used state without a landing, so the fall that follows is its first
    // contact.
    createComponent<SpringBehaviorComponent>(used)->setSpringUp();
    addHero({320, 320});
    fallOnto(used);
    EXPECT_LT(jumpOffset(), 0);
}

TEST_F(LandingTest, ATrampolineHandsTheJumpToTheTrampolineJumpAndStopsTouching)
{
    const EntityId trampoline = addBody(PlatformTop, {320, 200}, EntityType::Trampoline, EntityClass::Bonus);
    addHero({320, 320});
    // A tilt to start from, so that the zero rotation checked at the end shows that the jump
    // resets it.
    node(hero).setRotation(15);
    fallOnto(trampoline);
    // The jump flag may come a few frames after the contact that ended the fall, so up to five
    // more frames are allowed. The loop stops at once when the flag is up.
    for (int i = 0; i < 5 && !Entity::getBoolProperty(hero, Key::IsTrampolineJump); ++i) {
        frame();
    }
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::IsTrampolineJump));
    EXPECT_TRUE(Entity::getBoolProperty(trampoline, Key::CollisionsDisabled));
    EXPECT_FLOAT_EQ(node(hero).getRotation(), 0);
}

TEST_F(LandingTest, AStompOnAHeadBouncesWithTheMonstersOwnSpeedOr26)
{
    // A monster's own speed of 0 means that it has none, and the bounce falls back to 26; with 30
    // the hero leaves at 30.
    for (float own : {0.0f, 30.0f}) {
        const EntityId monster
            = addBody(TestMonsterHead, {320, 200}, EntityType::ClassicBlueToothMonster, EntityClass::Monster);
        // Names the shape that counts as the head. The property is a 32-bit integer, hence the
        // cast of the shape id.
        Entity::setIntegerProperty(monster, Key::HeadBounceShape, static_cast<std::int32_t>(TestMonsterHead));
        Entity::setFloatProperty(monster, Key::HeadBounceJumpOffset, own);
        createComponent<JumpedOnRecorder>(monster);
        addHero({320, 320});
        fallOnto(monster);
        EXPECT_FLOAT_EQ(jumpOffset(), own == 0 ? 26.0f : own);
        EXPECT_EQ(Entity::getComponent<JumpedOnRecorder>(monster)->stomped, 1);
        EXPECT_FALSE(Entity::getComponent<PlayerStateComponent>(hero)->isKnockedOut());
        scene.destroyAllEntities();
    }
}

TEST_F(LandingTest, AMonstersBodyKnocksTheHeroOutOnceUnlessItWearsAShield)
{
    const EntityId monster
        = addBody(TestMonsterBody, {320, 215}, EntityType::ClassicBlueToothMonster, EntityClass::Monster);
    addHero({320, 200});
    // The power-ups are bits in one integer. The monster and the hero stay in contact for both
    // frames, so taking the bit away is what lets the second frame knock the hero out.
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Shield);
    frame();
    EXPECT_FALSE(Entity::getComponent<PlayerStateComponent>(hero)->isKnockedOut());
    Entity::setIntegerProperty(hero, Key::HasPowerUp, 0);
    frame();
    auto* state = Entity::getComponent<PlayerStateComponent>(hero);
    EXPECT_TRUE(state->isKnockedOut());
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerIsKnocked));
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
    EXPECT_FLOAT_EQ(jumpOffset(), 0.0f); // from a standstill
    // Counted after the first knock-out, when the stars are already there. The second call must
    // add no child and must not apply its speed of 10: a hero that is out cannot be knocked out
    // again.
    const std::size_t stars = node(hero).getChildrenCount();
    state->setPlayerKnockedOut(10);
    EXPECT_EQ(node(hero).getChildrenCount(), stars);
    EXPECT_FLOAT_EQ(jumpOffset(), 0.0f);
    (void)monster;
}

TEST_F(LandingTest, AKnockOutMessageCarriesItsSpeedAndABareOneFallsFromAStandstill)
{
    addHero({320, 200});
    MsgKnockOutPlayer knock(12);
    sendMessage(hero, knock);
    EXPECT_FLOAT_EQ(jumpOffset(), 12);
    // A fresh hero is needed, because one that is already knocked out ignores a further knock-out.
    scene.destroyAllEntities();

    addHero({320, 200});
    // The same message id without the speed that MsgKnockOutPlayer carries. The receiver has to
    // cope with the plain type and start the fall at 0.
    Message bare(Msg_Knock_Out_Player);
    sendMessage(hero, bare);
    EXPECT_TRUE(Entity::getComponent<PlayerStateComponent>(hero)->isKnockedOut());
    EXPECT_FLOAT_EQ(jumpOffset(), 0);
}

TEST_F(LandingTest, TheStarsSitWhereTheSuitPutsThem)
{
    addHero({320, 200});
    MsgChangePlayerSuit mouse("spell-creatures/mouse", creatures::Mouse, EntityId::invalid());
    sendMessage(hero, mouse);
    auto* state = Entity::getComponent<PlayerStateComponent>(hero);
    EXPECT_EQ(state->getStarsOffset(), (eng::Vec2 {0, -16}));
    // The uncalled helpers give the same places for a bare hash.
    state->assignSuitParams(creatures::Carrot);
    EXPECT_EQ(state->getStarsOffset(), (eng::Vec2 {0, 7}));
    // A hash of 0 stands for no known suit and gives the default place. It must overwrite the
    // carrot's offset of 7 rather than leave it in force.
    state->assignSuitParams(0);
    EXPECT_EQ(state->getStarsOffset(), (eng::Vec2 {0, 20}));
    auto* flip = Entity::getComponent<TrampolineJumpClassicComponent>(hero);
    // The lines below use the pointer, so a hero without this component must end the test here.
    ASSERT_NE(flip, nullptr);
    flip->assignAnchorPointOffset(creatures::Mouse);
    EXPECT_FLOAT_EQ(flip->getSuitAnchor().y, 0.275f);
    flip->assignAnchorPointOffset(0);
    EXPECT_FLOAT_EQ(flip->getSuitAnchor().y, 0.5f);
}

} // namespace
} // namespace kz2
