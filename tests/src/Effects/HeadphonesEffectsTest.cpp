/*
 * Runs the headphones theme through a real EffectsSystem over a hero built from its recipe, and
 * checks what it adds to the hero, the backdrop, the music and the entities that enter. SceneInbox
 * stands in for the game scene: it answers the request for the background layer and records
 * entities, music stops and delayed callbacks, which run when a test asks for the next update.
 * Time for fades and jumps passes through play. Both have to be advanced to see a departure
 * through, since the notes fade first and their component comes off in the delayed callback.
 */
#include "Effects/HeadphonesEffects.h"
#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/Shield.h"
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Platforms/JawsTrapPlatform.h"
#include "Components/Player/MusicNotesComponent.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/Globals.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Effects/EffectsSystem.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollingBackgrounds.h"
#include "EngineExt/SpriteParticles.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/BoosterRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Game/BackgroundMusic.h"
#include "Render/Sprite.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kz2 {
namespace {

// What the theme hands the scene: entities to add, music stops and callbacks for the next update.
struct SceneInbox : MessageHandler {
    std::vector<EntityId> added;
    int musicStops = 0;
    std::vector<std::shared_ptr<Message>> nextUpdate;
    eng::Node* backLayer = nullptr;
    void handleMessage(Message& message) override
    {
        // Only a request for the background layer is answered, so a theme that asked for another
        // layer would get no node and its backdrop check would fail.
        if (auto* layer = message.as<MsgGetNode>(); layer && message.id == Msg_Get_Layer_Node
            && layer->index == static_cast<std::int32_t>(SceneLayerIndex::Background)) {
            layer->node = backLayer;
        } else if (const auto* add = message.as<MsgWithEntity>();
                   add && message.id == Msg_Add_Entity_To_Scene) {
            added.push_back(add->entity);
        } else if (message.id == Msg_Stop_Background_Music) {
            ++musicStops;
        } else if (const auto* delayed = message.as<MsgDelayed>()) {
            // The shared pointer keeps the wrapped message alive after the delivery that brought
            // it has ended.
            nextUpdate.push_back(delayed->message);
        }
    }
    // The scene's next update: what was delayed runs now.
    void runNextUpdate()
    {
        // The list is emptied before the callbacks run, so one that delays something more adds it
        // to the following update and does not disturb this loop.
        for (auto& message : std::exchange(nextUpdate, {})) {
            if (const auto* run = message->as<MsgWithFunction>()) {
                run->function();
            }
        }
    }
};

class HeadphonesTest : public test::RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        // The inbox listens before any suit change is sent; otherwise the layer request made on
        // entering would go unanswered.
        center.registerHandler(&inbox);
        inbox.backLayer = stage();
        hero = createPlayer();
        stage()->addChild(Entity::getTransform(hero)->getNode());
        Globals::setPlayerEntityId(hero);
    }
    void TearDown() override
    {
        // The themes go while the inbox and the stage are still there, so whatever they send or
        // touch on their way out finds them.
        themes.reset();
        center.unregisterHandler(&inbox);
        RecipeStageTest::TearDown();
    }
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message = test::suitChange(theme);
        themes->handleMessage(message);
    }
    // The cast is unchecked: call it only while the headphones are the active theme. With no
    // active theme it gives null.
    HeadphonesEffects* headphones() const
    {
        return static_cast<HeadphonesEffects*>(themes->getActiveEffect());
    }
    std::size_t notesOnHero() const
    {
        return Entity::getComponents(hero, MusicNotesComponent::TypeId).size();
    }
    // An entity as it enters the scene: on the stage, woken, then shown to the active theme.
    EntityId enter(EntityId entity)
    {
        // A node that its recipe has already placed under a parent stays there; only loose ones go
        // on the stage.
        if (eng::Node* node = Entity::getTransform(entity)->getNode(); node && !node->getParent()) {
            stage()->addChild(node);
        }
        for (const ComponentId& component : Entity::getComponentSet(entity)) {
            if (Component* live = component.resolve()) {
                live->awake();
            }
        }
        // Before the first suit change there is no active theme, so an entity entered then is
        // woken and nothing more.
        if (Effects* active = themes->getActiveEffect()) {
            active->onEntityCreated(entity);
        }
        return entity;
    }

    SceneInbox inbox;
    EntityId hero;
    // Made anew for each test and holding no theme until the first switch.
    std::unique_ptr<EffectsSystem> themes = std::make_unique<EffectsSystem>();
};

TEST_F(HeadphonesTest, EnteringDressesTheHeroOnceAndStartsOneLoopWhateverTheRepeats)
{
    switchTo(HeadphonesEffects::ThemeKey);
    ASSERT_NE(headphones(), nullptr);
    EXPECT_EQ(headphones()->state(), ThemeState::Entering);
    switchTo(HeadphonesEffects::ThemeKey);
    EXPECT_EQ(headphones()->state(), ThemeState::Entering) << "its own key again changes nothing";

    ASSERT_EQ(notesOnHero(), 1u);
    auto* notes = Entity::getComponent<MusicNotesComponent>(hero);
    eng::Node* layer = notes->getParticleLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), findFirstNodeWithName(heroNodes::LeftRoot, hero));
    EXPECT_EQ(layer->getPosition(), (eng::Vec2 {15, 5}));
    EXPECT_EQ(layer->getLocalZOrder(), 100);

    // One music entity after two suit messages: the repeated key did not start a second loop.
    ASSERT_EQ(inbox.added.size(), 1u);
    EXPECT_NE(Entity::getComponent<BackgroundMusicComponent>(inbox.added[0]), nullptr);
    EXPECT_EQ(inbox.musicStops, 0);

    eng::Node* backdrop = headphones()->backdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getParent(), inbox.backLayer);
    // A little past the transition, so the backdrop's fade has ended and it is fully opaque.
    play(Globals::SuitTransitionTime + 0.1f);
    EXPECT_EQ(backdrop->getOpacity(), 255);
}

// The side view faces left: the notes leave the headphones backwards and upwards, never across the
// face on the left, wherever their draw sends them.
TEST_F(HeadphonesTest, TheNotesNeverCrossTheFace)
{
    switchTo(HeadphonesEffects::ThemeKey);
    eng::Node* layer = Entity::getComponent<MusicNotesComponent>(hero)->getParticleLayer();
    ASSERT_NE(layer, nullptr);
    // The factor is global, so it is fixed for this run and restored for the tests after it.
    const float previousFps = CoreTime::fpsFactor;
    CoreTime::fpsFactor = 1.0f;
    float leftmost = 0;
    // 600 steps of 1/60 second make ten seconds, enough to watch many notes and not just one draw.
    for (int frame = 0; frame < 600; ++frame) {
        eng::Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
        for (eng::Node* note : layer->getChildren()) {
            // Positions are relative to the note layer, so 0 is where it hangs at the headphones
            // and a negative x lies towards the face. A sway of less than 12 points that way is
            // allowed.
            leftmost = std::min(leftmost, note->getPositionX());
        }
    }
    CoreTime::fpsFactor = previousFps;
    EXPECT_GT(leftmost, -12.0f) << "points left of the headphones";
}

TEST_F(HeadphonesTest, LeavingLetsTheNotesFadeTakesThemOffAnUpdateLaterAndComesBackInTheSameObject)
{
    switchTo(HeadphonesEffects::ThemeKey);
    Effects* first = themes->getActiveEffect();
    // The reference keeps the layer alive after the hero lets go of it, so its parent can still be
    // read below.
    eng::RefPtr<eng::Node> layer(Entity::getComponent<MusicNotesComponent>(hero)->getParticleLayer());

    auto* backdrop
        = static_cast<ScrollableTextureSprite*>(static_cast<HeadphonesEffects*>(first)->backdrop());
    first->moveWithOffset(40);
    const float scrolled = backdrop->getScrollOffset();
    // A climb of 40 scrolls the backdrop by 40 / 4 = 10, downwards and so negative.
    EXPECT_FLOAT_EQ(scrolled, -10.0f) << "a quarter of the climb";

    switchTo("original");
    EXPECT_EQ(static_cast<HeadphonesEffects*>(first)->state(), ThemeState::Idle);
    EXPECT_EQ(inbox.musicStops, 1);
    EXPECT_EQ(notesOnHero(), 1u) << "the notes fade on the hero first";
    // The component is still on the hero but has already given up its layer, which fades by
    // itself.
    EXPECT_EQ(Entity::getComponent<MusicNotesComponent>(hero)->getParticleLayer(), nullptr);
    play(MusicNotesComponent::DetachSeconds + 0.1f);
    EXPECT_EQ(layer->getParent(), nullptr) << "faded out and gone";
    EXPECT_FALSE(backdrop->isVisible());
    EXPECT_EQ(backdrop->getParent(), inbox.backLayer) << "it keeps its place under the world";
    first->moveWithOffset(40);
    EXPECT_FLOAT_EQ(backdrop->getScrollOffset(), scrolled) << "hidden, it stays still";
    // The component comes off only here, in the callback the theme delayed when it left.
    inbox.runNextUpdate();
    EXPECT_EQ(notesOnHero(), 0u);

    // Detaching again finds nothing to do; another world's key leaves it as it is.
    switchTo("original");
    EXPECT_EQ(inbox.musicStops, 1);

    switchTo(HeadphonesEffects::ThemeKey);
    EXPECT_EQ(themes->getActiveEffect(), first) << "the same object comes back";
    // Two themes are held, the headphones and the original; coming back made no third.
    EXPECT_EQ(themes->themeCount(), 2u);
    EXPECT_EQ(notesOnHero(), 1u);
    // One music entity for each time the theme was entered, so the second entry adds the second.
    EXPECT_EQ(inbox.added.size(), 2u);
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_EQ(backdrop, static_cast<HeadphonesEffects*>(first)->backdrop()) << "made once";
}

TEST_F(HeadphonesTest, OnlyItsExactKeyEntersAndAnyOtherMakesItLeave)
{
    expectReports = true; // the registry reports the keys it does not know
    // A capital, a missing letter and a trailing space: each is close enough to pass a loose
    // comparison.
    for (const char* near : {"Headphones", "headphone", "headphones "}) {
        switchTo(near);
        EXPECT_EQ(notesOnHero(), 0u) << near;
    }
    switchTo(HeadphonesEffects::ThemeKey);
    Effects* theme = themes->getActiveEffect();
    // An unknown key makes no theme, yet the held one still hears the message and leaves, here
    // with its music stop.
    switchTo("headphonesx");
    EXPECT_EQ(static_cast<HeadphonesEffects*>(theme)->state(), ThemeState::Idle);
    EXPECT_EQ(themes->getActiveEffect(), nullptr);
    EXPECT_EQ(inbox.musicStops, 1);
}

TEST_F(HeadphonesTest, TrapsHatsAndTrampolinesThatEnterWhileItIsOnTakeItsLookAndSounds)
{
    // Entered before the theme is on, to show below that the theme does not go back over what is
    // already there.
    const EntityId earlyTrampoline = enter(createTrampoline(enter(createStaticPlatform())));
    switchTo(HeadphonesEffects::ThemeKey);

    const EntityId spikes = enter(createStaticSpikesPlatform());
    EXPECT_EQ(Entity::getComponent<SpriteComponent>(spikes)->getSprite()->getColor(),
        (eng::Color3B {62, 137, 112}));
    const EntityId jaws = enter(createStaticJawsTrapPlatform());
    EXPECT_EQ(Entity::getComponent<JawsTrapPlatformBehaviorComponent>(jaws)->_snapSound,
        HeadphonesEffects::SnapSound);
    const EntityId hat = enter(createPropellerHat(hero, 1));
    EXPECT_EQ(Entity::getComponent<PropellerHatComponent>(hat)->getAudioNames(),
        (std::vector<std::string> {"audio-ogg/powerup/propellerhat_headphones_collect.ogg",
            "audio-ogg/powerup/propellerhat_headphones_loop.ogg",
            "audio-ogg/powerup/propellerhat_headphones_off.ogg"}));
    const EntityId shield = enter(createShield(hero));
    EXPECT_EQ(Entity::getComponent<ShieldComponent>(shield)->getCollectAudioName(), "audio-ogg/collect.ogg")
        << "shields keep their own sound here";

    // The bursts are children of the trampoline's sprite, and the cast leaves out its other
    // children.
    const auto bursts = [](EntityId trampoline) {
        std::vector<TrampolineMusicNoteParticles*> found;
        for (eng::Node* child :
            Entity::getComponent<SpriteComponent>(trampoline)->getSprite()->getChildren()) {
            if (auto* burst = dynamic_cast<TrampolineMusicNoteParticles*>(child)) {
                found.push_back(burst);
            }
        }
        return found;
    };
    const EntityId trampoline = enter(createTrampoline(enter(createStaticPlatform())));
    for (int jump = 0; jump < 2; ++jump) {
        // Counted anew before each jump, so the check holds whether or not an earlier burst is
        // still on the sprite.
        const auto before = bursts(trampoline);
        Entity::getComponent<TrampolineBehaviorComponent>(trampoline)->playJumpOn();
        Entity::getComponent<TrampolineBehaviorComponent>(earlyTrampoline)->playJumpOn();
        const auto after = bursts(trampoline);
        ASSERT_EQ(after.size(), before.size() + 1) << "a burst each jump";
        EXPECT_EQ(after.back()->getNotes().size(), 4u);
        EXPECT_EQ(after.back()->getPosition(), (eng::Vec2 {39, 29}));
        EXPECT_EQ(after.back()->getLocalZOrder(), 100);
        EXPECT_TRUE(bursts(earlyTrampoline).empty()) << "one that came before the theme stays plain";
        play(1.0f); // the jump ends, so the trampoline can be jumped on again
    }

    // Once it has left, nothing entering changes.
    switchTo("original");
    // The original theme is the active one now, so the jaws are shown to it and not to the
    // headphones.
    const EntityId laterJaws = enter(createStaticJawsTrapPlatform());
    EXPECT_NE(Entity::getComponent<JawsTrapPlatformBehaviorComponent>(laterJaws)->_snapSound,
        HeadphonesEffects::SnapSound);
}

} // namespace
} // namespace kz2
