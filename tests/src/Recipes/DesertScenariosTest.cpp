/*
 * Plays the desert creatures through whole scenarios and checks the states, broadcasts and timing
 * that come out. The lamp genie's tests follow a spell from cast to hand-back, the range it is
 * cast in, and the lamp that lets the genie out and gives bonuses back; the others cover the
 * scorpion genie's hops and the mini scorpion's walk and crushing. The timed tests wait for a
 * state with a frame limit and count from the fixture's frame counter. The ending-lamp and crush
 * tests act directly and look at the result without running a frame.
 */
#include "DesertScenarioFixture.h"

namespace kz2 {
namespace {

using namespace deserttests;

TEST_F(DesertScenariosTest, ASpellTurnsTheHeroIntoACreatureFor25SecondsAndHandsEverythingBack)
{
    const EntityId genie = readyLampGenie();
    ASSERT_GT(untilCast(), 0);
    ASSERT_EQ(suits.size(), 1U);
    // Without a cast the id could still be -1, which as a size_t would index far outside the name
    // table; the ASSERTs above stop the test first.
    const auto creature = static_cast<std::size_t>(GenieLampMonsterSparkleComponent::spellCreatureId);
    // The suit's name has its folder in front, while the hash is taken of the bare creature name.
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
    // If the hero stayed in reach, the genie would cast again after its rest, and the new spell
    // would push the return past the window below.
    moveHero(0); // out of the genie's reach from here on

    // 1515 - 2 = 1513 frames, and the spell still holds. Four more make 1517, so the return has to
    // fall between the two.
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
    // Removed while in Casting, before a second spell has landed, so the first spell's end is the
    // one that counts.
    scene.removeEntityFromScene(genie);
    // Counts from the first cast, not from now: with the cast at frame 40 and the clock at 500, 40
    // + 1515 + 2 - 500 = 1057 more frames lead to frame 1557.
    runFor(castFrame + static_cast<int>(SpellFrames) + 2 - frames);
    EXPECT_FALSE(underSpell()) << "the first spell's return must still come";
    EXPECT_TRUE(canShoot());
    EXPECT_EQ(suits.back(), Chosen);
}

TEST_F(DesertScenariosTest, ASecondSpellReturnsTheHeroToWhatItHadBeforeTheFirst)
{
    readyLampGenie();
    ASSERT_GT(untilCast(), 0);
    // The limit of 600 frames is far below the spell's 1515, so this cast lands while the first
    // spell still runs.
    ASSERT_GT(untilCast(), 0);
    ASSERT_EQ(suits.size(), 2U);
    EXPECT_NE(suits[0], suits[1]) << "two spells in a row show two creatures";
    EXPECT_FALSE(canShoot());
    moveHero(0);
    const int secondCast = frames;
    runFor(static_cast<int>(SpellFrames) + 2);
    // A return left over from the first spell would also fall inside these 1517 frames and add a
    // fourth suit. The third has to be the selected character, not the first spell's creature.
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
    // Both bounds are outside the range: 40 and 420 give no cast, 41 and 419 do. At 200 the
    // distance fits, so what the hero wears decides: the jetpack and the hat block the cast, the
    // shield doesn't.
    for (const Case c : {Case {40, 0, false}, Case {41, 0, true}, Case {420, 0, false}, Case {419, 0, true},
             Case {200, PowerUpBit::Jetpack, false}, Case {200, PowerUpBit::PropellerHat, false},
             Case {200, PowerUpBit::Shield, true}}) {
        // A row that casts leaves the genie in Casting, so it is set back by hand; no frame runs
        // between the rows.
        lampGenie(genie)->state = GenieLampMonsterState::Ready;
        // Heights grow upwards: for a genie at y 560, a row with 41 puts the hero at 519.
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
    // y 2000 keeps the lamp above the screen for the first part, and x 400 is right of 320 for the
    // mirroring check further down.
    const EntityId platform = put(createGenieLampOnPlatform(), {400, 2000});
    ASSERT_EQ(Entity::getChildren(platform).size(), 1U);
    const EntityId lamp = Entity::getChildren(platform).front();
    EXPECT_TRUE(Entity::getBoolProperty(platform, Key::HasOwnJumpAudio));
    // Creating the lamp is enough to switch the bonuses off; no frame has run yet.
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
        // Destroying the second lamp at the end of its row can enable bonuses too, so the log is
        // emptied before each row.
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
            // The hero stands at 300, so 900 is above him and 100 is below.
            genie = put(createGenieLampMonster(false), {100, c.genieAbove ? 900.0f : 100.0f});
            auto* own = Entity::getComponent<GenieLampComponent>(lamp);
            // Set by hand in place of playing the lamp's clips, so the lamp knows this genie as
            // its own.
            own->genieReleased = true;
            own->genieEntity = genie;
        }
        // The lamp decides and broadcasts while it is being destroyed, so the log can be read on
        // the next line.
        Entity::destroy(lamp);
        EXPECT_EQ(enabledMasks.size(), c.enables ? 1U : 0U) << c.what;
        // Ids that the row didn't need are still unset and are skipped. The others must go, or a
        // waiting lamp or a genie above would change the next row's answer.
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
    // The genie hops only to marks with the same origin as its spawner, here 7.
    Entity::setIntegerProperty(spawner, Key::OriginSceneId, 7);
    const auto landmark = [this](float y, std::int32_t origin) {
        const EntityId mark = put(createGenieLandmark(), {200, y});
        Entity::setIntegerProperty(mark, Key::OriginSceneId, origin);
        return mark;
    };
    const float screen = 960.0f;
    landmark(660 + 1.5f * screen, 7); // exactly a screen and a half: too far
    const EntityId near = landmark(860, 7);
    // At 780 it is nearer than the mark at 860, so a hop that ignored the origin would end here.
    landmark(780, 8); // another scene's
    const EntityId far = landmark(1060, 7);
    moveHero(300);
    runFor(2);
    EXPECT_TRUE(joined.empty()) << "300 below the mark is not near enough";
    // The spawner is at 600: from 300 the hero is exactly 300 below it, from 301 he is 299 below,
    // and the single frame that follows has to let the genie out.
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

    // A hero 50 points below drives the visible genie away. By the time it is Hidden it already
    // sits at its target mark.
    moveHero(nodeOf(genie)->getPositionY() - 50);
    ASSERT_GT(runUntil([&] { return genieState() == GenieMonsterState::Hidden; }, Seconds), 0);
    EXPECT_EQ(target(), near);
    EXPECT_FALSE(collisionsOn(genie));
    EXPECT_NEAR(nodeOf(genie)->getPositionY(), 860.0f, 15.0f);
    // Measured from the mark at 860, a hero 500 below keeps the genie hidden, while one 300 below
    // brings it back within a frame.
    moveHero(860 - 500);
    runFor(5);
    EXPECT_EQ(genieState(), GenieMonsterState::Hidden);
    moveHero(860 - 300);
    runFor(1);
    EXPECT_EQ(genieState(), GenieMonsterState::Appearing);
    ASSERT_GT(runUntil([&] { return genieState() == GenieMonsterState::Visible; }, Seconds), 0);
    // The second hop starts from 860, and the next mark of origin 7 above it is at 1060.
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
    // The sprite is 120 wide. At x 380 its left edge is 320 and the scorpion walks right from 45;
    // at 381 the edge is 321 and it walks left from 85. A direction that is given wins over the
    // place: 1 starts at 45 even at 381, and -1 starts at 85 even at 380.
    for (const Case c :
        {Case {380, 0, 45, 85}, Case {381, 0, 85, 45}, Case {381, 1, 45, 85}, Case {380, -1, 85, 45}}) {
        const EntityId platform = createDesertMiniScorpionOnPlatform();
        const EntityId scorpion = Entity::getChildren(platform).front();
        // Given before the platform is placed, because the starting x is checked right after put,
        // with no frame in between.
        Entity::getComponent<MiniScorpionComponent>(scorpion)->setDirection(c.direction);
        put(platform, {c.platformX, 300});
        EXPECT_FLOAT_EQ(nodeOf(scorpion)->getPositionX(), c.startX) << c.platformX << " " << c.direction;
        // 300 frames outlast the walk, so the check on the end position also shows that the
        // scorpion stopped after its 40 points.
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
    // Sent directly in place of a real landing. The changes are made before sendMessage returns,
    // so no frame is needed.
    Message stomp(Msg_Stomped);
    sendMessage(scorpion, stomp);
    EXPECT_TRUE(Entity::getBoolProperty(scorpion, Key::IsNeutralized));
    // Crushable goes off and the bounce shape is emptied to 0, which is how the crush happens only
    // once.
    EXPECT_FALSE(Entity::getBoolProperty(scorpion, Key::IsCrushable));
    EXPECT_EQ(Entity::getIntegerProperty(scorpion, Key::HeadBounceShape), 0);
    EXPECT_TRUE(Entity::getComponent<MiniScorpionComponent>(scorpion)->crushed);
}

} // namespace
} // namespace kz2
