#include "Effects/FootballEffects.h"
#include "Effects/TintThemeEffects.h"

#include "Components/Player/ParabolaShoot.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Components/Player/SouthBeachShoot.h"
#include "Core/CommonPayloads.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/EffectsSystem.h"
#include "Factory/EntityFactory.h"
#include "Factory/HeroRecipes.h"
#include "Resources/ResourceLibrary.h"

#include "../Components/ObjectsFixture.h"
#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kz2 {
namespace {

// SetUp writes this to Globals::SuitTransitionTime. Past must stay above it and Early below it, or
// the tests no longer land after a fade and inside one.
constexpr float FadeSeconds = 1.0f;
constexpr float Past = 1.1f; // seconds, past the end of a fade
constexpr float Early = 0.3f; // seconds, within a fade

// The game scene as a sport theme meets it: its back layer on request, and the entities handed to it.
struct SportScene : testing::ObjectsScene {
    // Held here for the length of the test; lookShown() compares the look's parent with this very
    // node.
    eng::RefPtr<eng::Node> backLayer;
    std::vector<EntityId> added;
    // Nothing is passed on to the base scene: messages other than these two are dropped.
    void handleMessage(Message& message) override
    {
        if (auto* layer = message.id == Msg_Get_Layer_Node ? message.as<MsgGetNode>() : nullptr) {
            layer->node = backLayer.get();
        } else if (const auto* entity = message.as<MsgWithEntity>();
                   entity && message.id == Msg_Add_Entity_To_Scene) {
            added.push_back(entity->entity);
        }
    }
};

// A theme's row: what it lays over the paper and at what opacity, and whether its shooter is on (null
// for a theme that leaves the hero its own).
struct SportRow {
    const char* name;
    const char* key;
    EntityFactory::EffectsCreator create;
    eng::Node* (*look)(Effects&);
    ThemeState (*state)(const Effects&);
    // The value once the fade in has ended, out of 255: 60 is a light tint, 204 is 80 percent.
    std::uint8_t opacity;
    bool (*shooterOn)(EntityId hero);
};

// Each instantiation is a plain function, so it fits the shooterOn pointer of a row.
template<class T> bool wears(EntityId hero)
{
    return Entity::getComponent<T>(hero) != nullptr;
}

// The casts are unchecked, so the key, the creator and both lambdas of a row must name the same
// class. The lambdas capture nothing, which lets them convert to function pointers. Football has
// to stay first, because the pitch tests take Rows[0] and cast to FootballEffects.
const SportRow Rows[] = {
    {"Football", FootballEffects::ThemeKey, createEffect<FootballEffects>,
        [](Effects& theme) -> eng::Node* { return static_cast<FootballEffects&>(theme).background(); },
        [](const Effects& theme) { return static_cast<const FootballEffects&>(theme).state(); }, 255,
        wears<ParabolaShootComponent>},
    {"SouthBeach", SouthBeachEffects::ThemeKey, createEffect<SouthBeachEffects>,
        [](Effects& theme) -> eng::Node* { return static_cast<SouthBeachEffects&>(theme).tintLayer(); },
        [](const Effects& theme) { return static_cast<const SouthBeachEffects&>(theme).state(); }, 60,
        wears<SouthBeachShootComponent>},
    {"Pirate", PirateEffects::ThemeKey, createEffect<PirateEffects>,
        [](Effects& theme) -> eng::Node* { return static_cast<PirateEffects&>(theme).tintLayer(); },
        [](const Effects& theme) { return static_cast<const PirateEffects&>(theme).state(); }, 204, nullptr},
};

// GoogleTest finds this by argument lookup, so it must share SportRow's namespace; failures then
// show the theme's name instead of raw bytes.
void PrintTo(const SportRow& row, std::ostream* out)
{
    *out << row.name;
}

class SportThemesTest : public test::RecipeStageTest, public ::testing::WithParamInterface<SportRow> {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        EntityFactory::addEffectsToMap(GetParam().key, GetParam().create);
        Globals::SuitTransitionTime = FadeSeconds;
        Globals::setActiveScene(&scene);
        scene.backLayer = eng::Node::create();
        stage()->addChild(scene.backLayer.get());
        // Has to come before the first switchTo(), so that a request for the back layer finds this
        // scene listening.
        center.registerHandler(&scene);
        hero = createPlayer();
        stage()->addChild(Entity::getTransform(hero)->getNode());
        Globals::setPlayerEntityId(hero);
    }
    void TearDown() override
    {
        // The effects go first, while the scene, the layer and the hero still exist. From here on
        // held dangles.
        themes.reset();
        scene.destroyAllEntities();
        center.unregisterHandler(&scene);
        Globals::setActiveScene(nullptr);
        RecipeStageTest::TearDown();
    }
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message;
        message.suit = {theme, theme, theme};
        themes->handleMessage(message);
        // The theme is caught only the first time its own key is sent. Later switches leave held
        // alone, so state() and look() go on reading the same theme while it fades out under
        // another world.
        if (theme == GetParam().key && held == nullptr) {
            held = themes->getActiveEffect();
            ASSERT_NE(held, nullptr);
        }
    }
    // Needs a switchTo() with the row's key beforehand, since held is null until then; look() has
    // the same need.
    ThemeState state() const { return GetParam().state(*held); }
    eng::Node* look() const { return GetParam().look(*held); }
    // Shown means attached to the back layer; opacity plays no part, so a look that has just begun
    // to fade in counts.
    bool lookShown() const { return look() != nullptr && look()->getParent() == scene.backLayer.get(); }
    // Whether the hero shoots as the theme, in or out, should have it shoot.
    bool shootsAsIn(bool themeIn) const
    {
        // With a shooterOn, the theme's shooter must be there exactly when the theme is in.
        // Without one, as for Pirate, themeIn has no effect and some shooter on the hero is
        // enough.
        return GetParam().shooterOn ? GetParam().shooterOn(hero) == themeIn
                                    : Entity::getComponent<PlayerShootComponent>(hero) != nullptr;
    }
    // Asks by the base shooter's type, so the default and a theme's own are counted together; 2
    // would mean that one was added without the other being removed.
    int shooters() const
    {
        return static_cast<int>(Entity::getComponents(hero, PlayerShootComponent::TypeId).size());
    }
    void enterAndSettle()
    {
        switchTo(GetParam().key);
        play(Past);
        ASSERT_EQ(state(), ThemeState::Active);
    }

    SportScene scene;
    EntityId hero;
    // Not owned: it points at an effect that belongs to themes.
    Effects* held = nullptr;
    std::unique_ptr<EffectsSystem> themes = std::make_unique<EffectsSystem>();
};

TEST_P(SportThemesTest, ItsLookFadesInWithItsShooterAndBothGoWhenAnotherWorldComes)
{
    switchTo(GetParam().key);
    EXPECT_EQ(state(), ThemeState::Entering);
    EXPECT_TRUE(lookShown());
    EXPECT_TRUE(shootsAsIn(true));
    EXPECT_EQ(shooters(), 1) << "the theme's shooter takes the default's place";
    play(Past);
    EXPECT_EQ(state(), ThemeState::Active);
    EXPECT_EQ(look()->getOpacity(), GetParam().opacity);

    switchTo("original");
    EXPECT_EQ(state(), ThemeState::Leaving);
    // No time has been played since the switch, so the shooter must change at once, while the look
    // takes the whole fade to go.
    EXPECT_TRUE(shootsAsIn(false));
    EXPECT_EQ(shooters(), 1) << "the default shot returns";
    play(Past);
    EXPECT_EQ(state(), ThemeState::Idle);
    EXPECT_FALSE(lookShown());

    // In again, on the same look.
    eng::Node* first = look();
    switchTo(GetParam().key);
    play(Past);
    EXPECT_EQ(state(), ThemeState::Active);
    // The same pointer shows that the look is kept through Idle and reused, not built anew.
    EXPECT_EQ(look(), first);
    EXPECT_TRUE(lookShown());
    EXPECT_TRUE(shootsAsIn(true));
}

// From Active, the theme's key works as a toggle: sending it a second time has the same effect as
// naming another world.
TEST_P(SportThemesTest, ItsOwnKeyAgainSendsItAway)
{
    enterAndSettle();
    switchTo(GetParam().key);
    EXPECT_EQ(state(), ThemeState::Leaving);
    EXPECT_TRUE(shootsAsIn(false));
}

// A change of world while the look fades in leaves no look or shooter under the next world.
TEST_P(SportThemesTest, AnotherWorldWhileItComesInSendsItAway)
{
    switchTo(GetParam().key);
    play(Early);
    switchTo("original");
    EXPECT_EQ(state(), ThemeState::Leaving);
    EXPECT_TRUE(shootsAsIn(false));
    // Longer than a whole fade, so the result does not depend on how far the look had come in.
    play(Past);
    EXPECT_EQ(state(), ThemeState::Idle);
    EXPECT_FALSE(lookShown());
}

// Its own key while it goes brings it back whole, rather than leaving the world without its look.
TEST_P(SportThemesTest, ItsOwnKeyWhileItGoesBringsItBack)
{
    enterAndSettle();
    switchTo("original");
    play(Early);
    switchTo(GetParam().key);
    EXPECT_EQ(state(), ThemeState::Entering);
    EXPECT_TRUE(shootsAsIn(true));
    EXPECT_EQ(shooters(), 1);
    play(Past);
    EXPECT_EQ(state(), ThemeState::Active);
    EXPECT_TRUE(lookShown());
    // The return must end at the row's full opacity, not at the value where the fade out was cut
    // short.
    EXPECT_EQ(look()->getOpacity(), GetParam().opacity);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Themes, SportThemesTest, ::testing::ValuesIn(Rows),
    [](const ::testing::TestParamInfo<SportRow>& row) { return std::string(row.param.name); });

using FootballTest = SportThemesTest;

// The pitch moves with the world's climb while it shows.
TEST_P(FootballTest, ThePitchScrollsWithTheWorldWhileItShows)
{
    enterAndSettle();
    auto& pitch = static_cast<FootballEffects&>(*held);
    const float before = pitch.background()->getScrollOffset();
    pitch.moveWithOffset(50.0f);
    EXPECT_NE(pitch.background()->getScrollOffset(), before);
    switchTo("original");
    play(Past);
    // Read after the fade has ended, because the check is that the offset stays where it was, not
    // that it returns to zero.
    const float left = pitch.background()->getScrollOffset();
    pitch.moveWithOffset(50.0f);
    EXPECT_EQ(pitch.background()->getScrollOffset(), left) << "nothing scrolls once it is gone";
}

// The first tap lobs a football that flies under gravity, not the standard shot, which cannot arc.
TEST_P(FootballTest, TheFirstTapLobsAFootball)
{
    enterAndSettle();
    Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 1);
    CoreTouchEvent touch;
    touch.phase = CoreTouchEvent::Began;
    touch.location = {480, 300};
    // The touch list is shared by the whole program, so it is cleared right after the call and
    // cannot leak into another test.
    CoreTouch::touches.push_back(touch);
    Entity::getComponent<ParabolaShootComponent>(hero)->evaluateTouches();
    CoreTouch::touches.clear();
    ASSERT_EQ(scene.added.size(), 1u);
    const EntityId ball = scene.added.front();
    const auto* flight = Entity::getComponent<AppliedGravityProjectileBehaviorComponent>(ball);
    ASSERT_NE(flight, nullptr) << "the shot has nothing to arc with";
    EXPECT_GT(flight->velocityX, 0.0f) << "toward the touched side";
    EXPECT_GT(flight->velocityY, 0.0f) << "upward first";
}

// The alias reuses the fixture under a second suite name, which gives these tests their own
// parameter list: the football row only, as their casts require.
INSTANTIATE_TEST_SUITE_P(Pitch, FootballTest, ::testing::Values(Rows[0]),
    [](const ::testing::TestParamInfo<SportRow>& row) { return std::string(row.param.name); });

} // namespace
} // namespace kz2
