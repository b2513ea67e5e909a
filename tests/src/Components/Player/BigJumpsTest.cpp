/*
 * Sends a hero trampoline contacts and rotation jumps and follows it frame by frame until the jump
 * is over. A contact starts a short sink, then one launch, then a flip of seventy reference
 * frames, and properties on the hero and the trampoline are switched back at the end. The flip's
 * profile is also checked alone, since its timing must not depend on the frame rate. The last test
 * covers the trail when the hero wraps around the screen's edge.
 */
#include "Components/Player/JumpModel.h"
#include "Components/Player/PlayerMessages.h"
#include "Components/Player/PlayerTrailComponent.h"
#include "Components/Player/RotationJumpComponent.h"
#include "Components/Player/TrampolineJumpClassicComponent.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/SceneMessages.h"
#include "HeroTestSupport.h"

#include <cmath>

namespace kz2 {
namespace {

using testing::HeroWorld;

TEST(FlipProfileTest, SeventyStepsMakeOneTurnAtAnyFrameRate)
{
    for (bool right : {true, false}) {
        const float spin = right ? 1.0f : -1.0f;
        // Reference frames that pass in one call, 60 of them a second: 2 is a 30 fps game, 0.75 is
        // 80 fps and the last is 144 fps.
        for (float frames : {1.0f, 2.0f, 0.75f, 60.0f / 144.0f}) {
            FlipProfile flip = FlipProfile::start(right);
            int calls = 0;
            float extreme = 0;
            while (!flip.finished() && calls < 1000) {
                flip.advance(frames);
                // A right flip turns toward negative angles, so its furthest point is the minimum;
                // a left flip's is the maximum. The flip swings to about 368 and comes back to
                // 360.78.
                extreme = right ? std::min(extreme, flip.angle) : std::max(extreme, flip.angle);
                ++calls;
            }
            EXPECT_NEAR(flip.flipAngle, -360.78f * spin, 0.05f) << frames;
            EXPECT_NEAR(extreme, -368 * spin, 1.0f) << frames;
            // The last step plays as its own reference frame begins.
            EXPECT_GT(calls * frames, 69 - 1e-3) << frames;
            // With the lower bound this leaves at most one reference frame of play. At 2 a call
            // only 35 calls fit, since 34 make 68 and 36 make 72.
            EXPECT_LT(calls * frames, 70 + 1e-3) << frames;
        }
    }
}

class BigJumpsTest : public HeroWorld {
protected:
    EntityId addTrampoline(float y)
    {
        const EntityId trampoline = Entity::create();
        Entity::setIntegerProperty(trampoline, Key::Type, EntityType::Trampoline);
        node(trampoline).setPosition(320, y);
        add(trampoline);
        return trampoline;
    }
    // Frames until the flip is over, counting the frames that launched the hero.
    int bounce(EntityId trampoline, int facing)
    {
        // The contact alone starts the jump, so the loop below finds it already running; if it did
        // not start, the result is 0 frames.
        MsgTrampolineContact contact(facing, trampoline);
        sendMessage(hero, contact);
        // Components move when their pools grow, so each frame looks the component up again.
        auto jump = [this] { return Entity::getComponent<TrampolineJumpClassicComponent>(hero); };
        int frames = 0;
        // A second result beside the returned count, reset here so that a test may bounce more
        // than once.
        launches = 0;
        while (jump()->isJumping() && frames < 1000) {
            // Read before the frame runs, so the change from not launched to launched can be seen
            // and counted.
            const bool before = jump()->hasLaunched();
            frame();
            launches += !before && jump()->hasLaunched();
            if (!before && jump()->hasLaunched()) {
                // Checked in the launching frame itself, before later frames can change the speed.
                EXPECT_FLOAT_EQ(jumpOffset(), Globals::TrampolineJumpOffset);
            }
            ++frames;
        }
        return frames;
    }
    int launches = 0;
};

TEST_F(BigJumpsTest, TheHeroSinksIntoTheTrampolineOverThreeFrames)
{
    addHero({320, 400});
    eng::Node* left = node(hero)
                          .getChildByName(heroNodes::BodyRoot)
                          ->getChildByName(heroNodes::LeftRoot)
                          ->getChildByName(heroNodes::Left);
    // The lower edge of the side view in world height. The trampoline lies 30 below it, which is
    // how far the hero has to sink.
    const float bottom = 400 + left->getBoundingBox().origin.y;
    const EntityId trampoline = addTrampoline(bottom - 30);
    Entity::setBoolProperty(hero, Key::PlayerCanJump, false); // only the trampoline moves the hero
    MsgTrampolineContact contact(0, trampoline);
    sendMessage(hero, contact);
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::FacingDirection), 1); // facing 0 counts as right
    // The first height is taken after the contact but before any frame, so each difference below
    // belongs to one frame.
    std::vector<float> ys {node(hero).getPositionY()};
    for (int i = 0; i < 3; ++i) {
        frame();
        ys.push_back(node(hero).getPositionY());
    }
    // The 30 points are split 3 : 2 : 1 over the three frames, as 15 + 10 + 5.
    EXPECT_NEAR(ys[0] - ys[1], 15, 1e-3);
    EXPECT_NEAR(ys[1] - ys[2], 10, 1e-3);
    EXPECT_NEAR(ys[2] - ys[3], 5, 1e-3);
}

TEST_F(BigJumpsTest, TheLaunchHappensOnceAndTheFlipLastsItsTimeAtEveryFrameRate)
{
    for (float fps : {30.0f, 45.0f, 60.0f, 144.0f}) {
        addHero({320, 400});
        const EntityId trampoline = addTrampoline(300);
        // Switched off by hand, so the check after the bounce shows that the end of the jump
        // switches the collisions on again.
        Entity::setBoolProperty(trampoline, Key::CollisionsDisabled, true);
        setFrameRate(fps);
        const int frames = bounce(trampoline, -1);
        EXPECT_EQ(launches, 1) << fps;
        // Three reference frames of sinking, the launch, then 70/60 s of flip.
        const float seconds = static_cast<float>(frames) / fps;
        // 3 + 1 + 70 reference frames are 74 / 60 s, about 1.23 s. The tolerance grows with the
        // length of a frame: about 0.10 s at 30 fps, 0.04 s at 144 fps.
        EXPECT_NEAR(seconds, 74.0f / 60.0f, 2.5f / fps + 0.02f) << fps;
        EXPECT_FALSE(Entity::getBoolProperty(hero, Key::IsTrampolineJump));
        EXPECT_FALSE(Entity::getBoolProperty(trampoline, Key::CollisionsDisabled));
        EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
        // Each frame rate starts with a new hero and trampoline, so nothing carries over from the
        // pass before.
        scene.destroyAllEntities();
    }
}

TEST_F(BigJumpsTest, ASecondContactDuringTheJumpIsIgnoredAndTheCameraIsAskedThenReleased)
{
    // Keeps only camera offsets, in the order they arrive; other messages with an integer are
    // passed over by their id.
    struct Offsets : MessageHandler {
        void handleMessage(Message& message) override
        {
            if (const auto* offset = message.as<MsgWithInt>();
                offset && message.id == Msg_Set_Camera_Offset) {
                seen.push_back(offset->value);
            }
        }
        std::vector<std::int32_t> seen;
    } offsets;
    centre.registerHandler(&offsets);
    addHero({320, 400});
    const EntityId trampoline = addTrampoline(300);
    MsgTrampolineContact contact(1, trampoline);
    sendMessage(hero, contact);
    // One frame puts the second contact in the middle of the jump. Had it been accepted, the hero
    // would face -1 and the camera would be asked again.
    frame();
    const EntityId second = addTrampoline(200);
    MsgTrampolineContact again(-1, second);
    sendMessage(hero, again);
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::FacingDirection), 1);
    for (int i = 0; i < 100; ++i) {
        frame();
    }
    // One request for 100 and one release to 0, although two contacts were sent.
    EXPECT_EQ(offsets.seen, (std::vector<std::int32_t> {100, 0}));
    // The handler is a local object, so the centre must forget it before the test returns.
    centre.unregisterHandler(&offsets);
}

TEST_F(BigJumpsTest, AFlyingHeroDoesNotGetItsShotBackAndARemovedTrampolineIsLeftAlone)
{
    addHero({320, 400});
    // Set before the contact, so the hero counts as flying when the jump ends. Without it the end
    // of the jump gives PlayerCanShoot back.
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Jetpack);
    const EntityId trampoline = addTrampoline(300);
    MsgTrampolineContact contact(1, trampoline);
    sendMessage(hero, contact);
    frame();
    // The jump began with this trampoline and would switch its collisions on again at the end; by
    // then there is none left to change.
    scene.removeEntityFromScene(trampoline);
    scene.evaluateActiveEntities();
    for (int i = 0; i < 100; ++i) {
        frame();
    }
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::IsTrampolineJump));
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
}

TEST_F(BigJumpsTest, ARotationJumpTurnsTheBodyOnceUntilTheTopOfTheJump)
{
    addHero({320, 400});
    // The turn is timed to last until the top of the jump, here a little over half a second.
    const float seconds = findTimeToTopOfJump(20.57f, -Globals::GravityOffset);
    EXPECT_NEAR(seconds, 0.5631f, 1e-3);
    MsgRotationJump rotation(20.57f, 0, 1);
    sendMessage(hero, rotation);
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    // Asks for the other side while the first turn is running; the facing checked in each frame
    // below must stay 1.
    MsgRotationJump again(20.57f, 0, -1);
    sendMessage(hero, again);
    stage(node(hero));
    eng::Node* body = node(hero).getChildByName(heroNodes::BodyRoot);
    float seen = 0;
    for (int i = 0; i < 40; ++i) {
        stepActions();
        frame();
        // Keeps the largest turn reached, because the body passes 360 by about 8 degrees before it
        // settles, and the final angle alone would not show that.
        seen = std::max(seen, std::fabs(body->getRotation()));
        EXPECT_EQ(Entity::getIntegerProperty(hero, Key::FacingDirection), 1);
    }
    EXPECT_NEAR(body->getRotation(), 360, 0.01f); // clockwise for a hero facing right
    EXPECT_NEAR(seen, 368, 0.5f);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_FALSE(Entity::getComponent<RotationJumpComponent>(hero)->isRotating());
}

TEST_F(BigJumpsTest, TheTrailStaysOnTheSideTheHeroLeftAfterAWrap)
{
    // Ten points from the right edge of a 640 wide screen, so a full tilt to the right takes the
    // hero across within a few frames.
    addHero({630, 400});
    ASSERT_TRUE(Entity::getComponent<PlayerTrailComponent>(hero)->getStreak());
    Entity::getComponent<PlayerTrailComponent>(hero)->setActive(true);
    CoreAccel::accelX = 1.0;
    for (int i = 0; i < 5; ++i) {
        frame();
        System::performMoveWithOffsetForAllComponents(0);
    }
    auto* trail = Entity::getComponent<PlayerTrailComponent>(hero);
    // One screen width, which keeps the trail at the right edge while the hero is already at the
    // left.
    EXPECT_EQ(trail->getSideOffsetX(), 640);
    trail->setActive(false);
    // Switching the trail off and on starts it afresh at the hero, without the offset of the
    // earlier wrap.
    trail->setActive(true);
    EXPECT_EQ(trail->getSideOffsetX(), 0);
}

} // namespace
} // namespace kz2
