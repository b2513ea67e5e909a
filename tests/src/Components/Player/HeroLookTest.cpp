/*
 * Checks how the hero looks: which sprites show, how the body stretches, and when the trail, the
 * suit change and the falling animation run. The first tests call the plain rules with numbers;
 * the others build a hero and set its properties. They then either run a whole frame or call
 * assignSpritesBasedOnJumpBehavior, which reads those properties and sets the nodes. Nodes are
 * looked up by name in the hero's tree, and animations played as actions advance only through
 * stepActions.
 */
#include "Components/Player/PlayerMessages.h"
#include "Components/Player/PlayerTrailComponent.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/ComponentPool.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "EngineExt/StreakAndParallax.h"
#include "HeroTestSupport.h"
#include "Render/Sprite.h"
#include "Resources/ResourceLibrary.h"
#include "Utils/Hash.h"

#include <algorithm>

namespace kz2 {
namespace {

using testing::HeroWorld;

TEST(HeroLookRulesTest, SpeedPicksTheSpritesAndTheStretch)
{
    // The limit itself belongs to the rising sprites: 5.9 gives action 1, and anything lower gives
    // 0.
    EXPECT_EQ(playerActionForSpeed(5.9f), 1);
    EXPECT_EQ(playerActionForSpeed(5.89f), 0);
    // When falling the limit is on the other side: exactly -5.9 still leaves the body unstretched,
    // and only a faster fall makes it narrower and taller.
    EXPECT_EQ(stretchTargetForSpeed(-5.9f), (eng::Vec2 {1, 1}));
    EXPECT_EQ(stretchTargetForSpeed(-5.91f), (eng::Vec2 {0.975f, 1.075f}));
    // After a spring the trail is full down to 25, fades out by 15 and goes at 10.
    EXPECT_FLOAT_EQ(trailOpacityForSpeed(25, 25), 255);
    // 20 is halfway between 15 and 25, so half of 255 is left.
    EXPECT_FLOAT_EQ(trailOpacityForSpeed(20, 25), 127.5f);
    EXPECT_FLOAT_EQ(trailOpacityForSpeed(12, 25), 0);
    // A negative result means that the trail should end, which differs from 0, where it is
    // invisible but still on.
    EXPECT_LT(trailOpacityForSpeed(10, 25), 0);
}

TEST(HeroLookRulesTest, FallingFramesHoldAndLoopByTheirCount)
{
    // Frame 23 is held for 6 extra showings, so 40 frames become 46 and 23 appears 1 + 6 = 7
    // times. The loop would begin at frame 41, which this animation lacks, so nothing is looped.
    const std::vector<int> forty = fallingFrameOrder(40, 23, 6, 41, 15);
    EXPECT_EQ(forty.size(), 46u);
    EXPECT_EQ(std::count(forty.begin(), forty.end(), 23), 7);
    const std::vector<int> fortyOne = fallingFrameOrder(41, 23, 6, 41, 15);
    // One more frame brings the loop in: 41 frames, 6 held and 15 rounds of the single frame 41.
    EXPECT_EQ(fortyOne.size(), 47u + 15u);
    EXPECT_EQ(std::count(fortyOne.begin(), fortyOne.end(), 41), 16);
    EXPECT_TRUE(fallingFrameOrder(0, 23, 6, 41, 15).empty());
    const std::vector<int> spell = fallingFrameOrder(14, 9, 3, 13, 15);
    // The loop runs from its first frame to the last one, here 13 and 14, so 15 rounds add 30
    // showings to the 14 frames and the 3 held ones.
    EXPECT_EQ(spell.size(), 14u + 3u + 2u * 15u);
}

class HeroLookTest : public HeroWorld {
protected:
    eng::Node* named(const char* name) const { return findFirstNode(node(hero), name); }
    // Searches depth first, starting with the root itself, and returns the first match, or null
    // when no node has the name.
    static eng::Node* findFirstNode(eng::Node& root, const char* name)
    {
        if (root.getName() == name) {
            return &root;
        }
        for (eng::Node* child : root.getChildren()) {
            if (eng::Node* found = findFirstNode(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
};

TEST_F(HeroLookTest, TheRecipeBuildsTheTreeTheComponentsAndBodiesInOrder)
{
    addHero({320, 300});
    const ComponentList& components = Entity::getComponentSet(hero);
    ASSERT_EQ(components.size(), 12u);
    // The type ids are hashes of the type names, and the list is compared position by position, so
    // adding or moving a component in the recipe means changing this list too. The three physics
    // components are the hero's three bodies.
    const std::uint32_t order[] = {constexpr_sdbm("SpriteComponent"), constexpr_sdbm("JumpBehaviorComponent"),
        constexpr_sdbm("PlayerShootComponent"), constexpr_sdbm("ZibbetJumpAnimationComponent"),
        constexpr_sdbm("PlayerAccelerometerInputComponent"), constexpr_sdbm("PlayerStateComponent"),
        constexpr_sdbm("RotationJumpComponent"), constexpr_sdbm("TrampolineJumpClassicComponent"),
        PhysicsComponent::TypeId, PhysicsComponent::TypeId, PhysicsComponent::TypeId,
        constexpr_sdbm("PlayerTrailComponent")};
    for (std::size_t i = 0; i < components.size(); ++i) {
        EXPECT_EQ(components[i].resolve()->getTypeId(), order[i]) << i;
    }
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::Type), EntityType::Player);
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::Layer), EntityLayer::Player);
    for (const char* name : {heroNodes::BodyRoot, heroNodes::LeftRoot, heroNodes::Left, heroNodes::LeftBounce,
             heroNodes::LeftAttachments, heroNodes::PucaRoot, heroNodes::Puca, heroNodes::PucaBounce,
             heroNodes::Nose, heroNodes::PucaAttachments, heroNodes::BodyAttachments}) {
        EXPECT_TRUE(named(name)) << name;
    }
    EXPECT_EQ(named(heroNodes::Nose)->getPosition(), (eng::Vec2 {-2, -2}));
    // The bodies follow the side view: turning it relative to the root moves them.
    named(heroNodes::LeftRoot)->setPosition(10, 0);
    // The bodies take their places from the nodes during a frame, so the moved side view shows in
    // them only after this.
    frame();
    for (Component* component : Entity::getComponents(hero, PhysicsComponent::TypeId)) {
        const b2Body* body = static_cast<PhysicsComponent*>(component)->getBody();
        // Box2D works in metres, so its position is scaled to points before it is compared with
        // the node.
        EXPECT_NEAR(body->GetPosition().x * PointsPerMetre, node(hero).getPositionX() + 10, 1e-2);
    }
}

TEST_F(HeroLookTest, ADisplayCopyHasOnlyItsLookAndLandingRules)
{
    hero = createStaticPlayer();
    add(hero);
    // Three components against the twelve of a playing hero, and no bodies, so the copy takes no
    // part in collisions.
    EXPECT_EQ(Entity::getComponentSet(hero).size(), 3u);
    EXPECT_TRUE(Entity::getComponents(hero, PhysicsComponent::TypeId).empty());
    EXPECT_TRUE(named(heroNodes::Nose));
}

TEST_F(HeroLookTest, ShootingShowsTheFrontPoseWithTheNoseAtTheShotsAngle)
{
    addHero({320, 300});
    // The direction of movement decides the facing while the hero neither shoots nor flips.
    Entity::setIntegerProperty(hero, Key::MovingDirection, 1);
    frame();
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::FacingDirection), 1);
    EXPECT_FLOAT_EQ(named(heroNodes::LeftRoot)->getScaleX(), -1); // the art faces left
    EXPECT_FALSE(named(heroNodes::PucaRoot)->isVisible());
    Entity::setBoolProperty(hero, Key::IsShooting, true);
    Entity::setFloatProperty(hero, Key::ShootingAngle, 20);
    // Called directly, so that only the choice of sprites runs and no other component changes the
    // shooting properties first.
    Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->assignSpritesBasedOnJumpBehavior();
    // Facing 0 is the front view, which is why the side view is hidden below.
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::FacingDirection), 0);
    EXPECT_TRUE(named(heroNodes::PucaRoot)->isVisible());
    EXPECT_FALSE(named(heroNodes::LeftRoot)->isVisible());
    EXPECT_TRUE(named(heroNodes::Nose)->isVisible());
    EXPECT_FLOAT_EQ(named(heroNodes::Nose)->getRotation(), 20);
    // A trampoline jump keeps the facing that it set.
    Entity::setBoolProperty(hero, Key::IsShooting, false);
    // MovingDirection is still 1, so without this flag the hero would turn right again as it did
    // at the start; during the jump it has to stay at 0.
    Entity::setBoolProperty(hero, Key::IsTrampolineJump, true);
    Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->assignSpritesBasedOnJumpBehavior();
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::FacingDirection), 0);
}

TEST_F(HeroLookTest, TheBounceSpritesShowWhileTheHeroRisesFastAndTheBodyStretchesWhileItFalls)
{
    addHero({320, 300});
    frame();
    EXPECT_TRUE(named(heroNodes::LeftBounce)->isVisible());
    EXPECT_FALSE(named(heroNodes::Left)->isVisible());
    Entity::setFloatProperty(hero, Key::JumpOffset, -20);
    // Sixty calls show that the stretch does not build up from one to the next.
    for (int i = 0; i < 60; ++i) {
        Entity::setFloatProperty(hero, Key::JumpOffset, -20);
        Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->assignSpritesBasedOnJumpBehavior();
    }
    EXPECT_TRUE(named(heroNodes::Left)->isVisible());
    // The root's scale is only read, so each frame eases from 1 by a tenth of the gap.
    EXPECT_NEAR(named(heroNodes::Left)->getScaleY(), 1.0075f, 1e-4);
}

TEST_F(HeroLookTest, ASpringBounceRunsTheTrailUntilTheSpeedDrops)
{
    addHero({320, 300});
    auto* look = Entity::getComponent<ZibbetJumpAnimationComponent>(hero);
    look->doSpringJumpEffect(nullptr);
    EXPECT_TRUE(Entity::getComponent<PlayerTrailComponent>(hero)->isTrailActive());
    EXPECT_EQ(Entity::getComponent<PlayerTrailComponent>(hero)->emitterOffsetY, -40);
    // Below the speed of 10 at which the trail's opacity turns negative, so the next choice of
    // sprites ends the effect.
    Entity::setFloatProperty(hero, Key::JumpOffset, 9);
    look->assignSpritesBasedOnJumpBehavior();
    EXPECT_FALSE(look->isTrailEffectRunning());
    EXPECT_FALSE(Entity::getComponent<PlayerTrailComponent>(hero)->isTrailActive());
}

TEST_F(HeroLookTest, TheTrailsUncalledHelpersRepeatTheSuitRulesAndStepItsTextures)
{
    addHero({320, 300});
    auto* trail = Entity::getComponent<PlayerTrailComponent>(hero);
    MotionStreakCustom* streak = trail->getStreak();
    ASSERT_NE(streak, nullptr);

    // The creature chosen sets both the width of the streak and how far from the hero it starts.
    trail->assignParams(creatures::Mouse);
    EXPECT_FLOAT_EQ(streak->getStroke(), 40);
    EXPECT_FLOAT_EQ(trail->getOffsetY(), -16);
    trail->assignColors(constexpr_sdbm("rainy"));
    EXPECT_FLOAT_EQ(streak->opacityFactor, 0.7f);
    trail->assignColors(constexpr_sdbm("miner"));
    EXPECT_FLOAT_EQ(streak->opacityFactor, 0.9f);

    const float fade = streak->getFadeDelta();
    // The factor multiplies the present fade rate rather than replacing it, so the value from
    // before is needed for the comparison.
    trail->updateFade(0.5f);
    EXPECT_FLOAT_EQ(streak->getFadeDelta(), fade * 0.5f);

    // One texture: the switch wraps back to it.
    eng::Texture2D* texture = streak->getTexture();
    trail->switchTrailTexture();
    EXPECT_EQ(trail->getTextureIndex(), 0);
    EXPECT_EQ(streak->getTexture(), texture);

    // The automatic switch runs only while the trail is on, and then keeps itself going.
    trail->autoSwitchTrailTexture();
    // The trail has not been switched on yet, so the call must leave no action behind.
    EXPECT_EQ(streak->getNumberOfRunningActions(), 0u);
    trail->setActive(true);
    trail->autoSwitchTrailTexture();
    EXPECT_EQ(streak->getNumberOfRunningActions(), 1u);
}

TEST_F(HeroLookTest, ASuitChangeHidesTheBodyUntilItsLastFrameAndDisabledTransitionsChangeNothing)
{
    addHero({320, 300});
    // The transition plays as an action, so the hero's node is staged before the message starts
    // it.
    stage(node(hero));
    MsgTranstionSuit change;
    change.suit.name = "original";
    sendMessage(hero, change);
    // The body is hidden as soon as the message is handled, before any action step. The last check
    // of this test relies on that.
    EXPECT_FALSE(named(heroNodes::BodyRoot)->isVisible());
    auto* look = Entity::getComponent<ZibbetJumpAnimationComponent>(hero);
    EXPECT_TRUE(look->getTransitionSprite()->isVisible());
    sendMessage(hero, change); // a second change while one plays does not restart it
    // Enough steps for the whole transition; its end brings the body back and hides the transition
    // sprite.
    for (int i = 0; i < 40; ++i) {
        stepActions();
    }
    EXPECT_TRUE(named(heroNodes::BodyRoot)->isVisible());
    EXPECT_FALSE(look->getTransitionSprite()->isVisible());

    look->setTransitionEnabled(false);
    sendMessage(hero, change);
    // Nothing is stepped here, because a change that was accepted would already have hidden the
    // body.
    EXPECT_TRUE(named(heroNodes::BodyRoot)->isVisible());
}

TEST_F(HeroLookTest, ALostRunStartsTheFallingAnimationOnceInTheSideView)
{
    addHero({320, 300});
    auto* look = Entity::getComponent<ZibbetJumpAnimationComponent>(hero);
    // The animation has to be loaded beforehand, or there would be nothing for the fall to start.
    ASSERT_TRUE(look->getFallingAction());
    // Shooting is left on to show that a fall takes precedence over the front pose.
    Entity::setBoolProperty(hero, Key::IsShooting, true);
    Entity::setBoolProperty(hero, Key::PlayerDidFall, true);
    look->assignSpritesBasedOnJumpBehavior();
    EXPECT_TRUE(look->hasFallingStarted());
    EXPECT_FALSE(named(heroNodes::Nose)->isVisible());
    EXPECT_TRUE(named(heroNodes::LeftRoot)->isVisible());
    EXPECT_EQ(named(heroNodes::Left)->getNumberOfRunningActions(), 1u);
    // The properties still say the hero fell, so a second call could start the animation again;
    // the count must stay at one.
    look->assignSpritesBasedOnJumpBehavior();
    EXPECT_EQ(named(heroNodes::Left)->getNumberOfRunningActions(), 1u);
}

TEST_F(HeroLookTest, APickedUpBoosterFadesTheTrailOutInHalfASecond)
{
    addHero({320, 300});
    stage(node(hero));
    Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->doSpringJumpEffect(nullptr);
    // At 30 the speed alone would keep the trail full, so only the picked up booster can end it.
    Entity::setFloatProperty(hero, Key::JumpOffset, 30);
    Message picked(Msg_Booster_Picked_Up);
    sendMessage(hero, picked);
    // The effect that follows the speed stops at once, while the trail itself stays on until its
    // fade has finished.
    EXPECT_FALSE(Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->isTrailEffectRunning());
    EXPECT_TRUE(Entity::getComponent<PlayerTrailComponent>(hero)->isTrailActive());
    // Slightly more steps than the half second takes, so the action that ends the trail has run as
    // well.
    for (int i = 0; i < 32; ++i) {
        stepActions();
    }
    EXPECT_FALSE(Entity::getComponent<PlayerTrailComponent>(hero)->isTrailActive());
}

TEST_F(HeroLookTest, AttachedNodesHangInTheirBranches)
{
    addHero({320, 300});
    // The message carries a plain pointer, so the test keeps its own reference to the node while
    // it is attached.
    eng::RefPtr<eng::Node> hat = eng::Node::create();
    MsgAttachNode front(Msg_Attach_Front_Node, hat.get());
    sendMessage(hero, front);
    // Front nodes go under the side view's branch and follow its turning; back nodes go under the
    // body's branch, whichever view shows.
    EXPECT_EQ(hat->getParent(), named(heroNodes::LeftAttachments));
    eng::RefPtr<eng::Node> shield = eng::Node::create();
    MsgAttachNode back(Msg_Attach_Back_Node, shield.get());
    sendMessage(hero, back);
    EXPECT_EQ(shield->getParent(), named(heroNodes::BodyAttachments));
}

TEST_F(HeroLookTest, MissingSuitArtFallsBackAndAMissingNodeIsReportedOnce)
{
    addHero({320, 300});
    auto* left = static_cast<eng::Sprite*>(named(heroNodes::Left));
    // No suit has this name, so the sprite must still end up with a frame to show.
    Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->loadSpriteFrames("nosuchsuit");
    EXPECT_TRUE(left->getSpriteFrame());
    // A suit without frames of its own falls with the plain falling frames.
    EXPECT_TRUE(Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->getFallingAction());

    const EntityId broken = Entity::create();
    // This entity has none of the hero's nodes, so the component cannot find what it needs when
    // the entity is added.
    createComponent<ZibbetJumpAnimationComponent>(broken);
    add(broken);
    // Exactly one line also shows that the unknown suit above was not reported.
    ASSERT_EQ(reports->lines.size(), 1u);
    reports->lines.clear();
    // Choosing sprites runs every frame, so a missing node must be passed over quietly here
    // instead of filling the log.
    Entity::getComponent<ZibbetJumpAnimationComponent>(broken)->assignSpritesBasedOnJumpBehavior();
    EXPECT_TRUE(reports->lines.empty());
}

} // namespace
} // namespace kz2
