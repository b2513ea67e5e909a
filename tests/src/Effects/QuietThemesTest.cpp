#include "Effects/BuilderEffects.h"
#include "Effects/TondrelEffects.h"

#include "Base/Random.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Effects/OriginalEffects.h"
#include "Files/FileUtils.h"
#include "Game/BackgroundScroller.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

namespace kz2 {
namespace {

constexpr float Past = 1.1f; // seconds, past the end of a suit change

template<class Theme> class QuietThemeTest : public test::ThemeStageTest<> {
protected:
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message = test::suitChange(theme);
        held.handleMessage(message);
    }
    Theme held;
};

using BuilderEffectsTest = QuietThemeTest<BuilderEffects>;

const PhysicsComponent* helmetOf(const BuilderEffects& builder)
{
    return static_cast<const PhysicsComponent*>(builder.helmetBody().resolve());
}

// Its key puts the helmet's body on the hero; every suit change after that, its own key too, takes
// it off, and its key after that puts a new one on.
TEST_F(BuilderEffectsTest, ItsKeyPutsTheHelmetOnAndAnySuitChangeTakesItOff)
{
    const auto bodies = [this] { return Entity::getComponents(hero, PhysicsComponent::TypeId).size(); };
    const std::size_t own = bodies();
    switchTo("original");
    EXPECT_EQ(held.state(), ThemeState::Idle);
    EXPECT_EQ(helmetOf(held), nullptr);
    for (const char* leaving : {BuilderEffects::ThemeKey, "original"}) {
        switchTo(BuilderEffects::ThemeKey);
        EXPECT_EQ(held.state(), ThemeState::Active);
        ASSERT_NE(helmetOf(held), nullptr);
        EXPECT_EQ(helmetOf(held)->getShapeHash(), shapes::builderHeadShape);
        EXPECT_EQ(held.hero(), hero);
        EXPECT_EQ(bodies(), own + 1) << "the hero's own and the helmet";

        const ComponentId body = held.helmetBody();
        switchTo(leaving);
        EXPECT_EQ(held.state(), ThemeState::Idle) << leaving;
        EXPECT_EQ(body.resolve(), nullptr) << leaving;
        EXPECT_EQ(bodies(), own) << leaving;
    }
}

using TondrelEffectsTest = QuietThemeTest<TondrelEffects>;

// Six notes play the melody drawn at its key, the seventh starts one drawn afresh from the shared
// random engine, whichever world is in; its key again restarts the melody.
TEST_F(TondrelEffectsTest, SixNotesPlayTheMelodyAndTheSeventhDrawsANewOne)
{
    constexpr std::uint32_t Seed = 11;
    eng::seedRandomEngine(Seed);
    const int first = eng::randomInt(0, TondrelEffects::Melodies - 1);
    const int second = eng::randomInt(0, TondrelEffects::Melodies - 1);
    eng::seedRandomEngine(Seed);

    switchTo(TondrelEffects::ThemeKey);
    EXPECT_EQ(held.melodyIndex(), first);
    switchTo("original");
    Message note(Msg_Play_Note);
    for (int played = 1; played <= TondrelEffects::MelodyNotes; ++played) {
        held.handleMessage(note);
        EXPECT_EQ(held.noteIndex(), played);
        EXPECT_EQ(held.melodyIndex(), first);
    }
    held.handleMessage(note);
    EXPECT_EQ(held.noteIndex(), 1) << "the seventh note is the first of a new melody";
    EXPECT_EQ(held.melodyIndex(), second);

    switchTo(TondrelEffects::ThemeKey);
    EXPECT_EQ(held.noteIndex(), 0);
}

// Every note of both melodies is among the game's sounds.
TEST_F(TondrelEffectsTest, EveryNoteOfTheMelodiesIsASound)
{
    for (const auto& melody : TondrelEffects::MelodyFiles) {
        for (const char* file : melody) {
            EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist(file)) << file;
        }
    }
}

// A world that changed the paper leaves it to the next: the quiet themes put the classic paper back
// as they come in, so that the menu does not show the last world's under them.
struct PaperRow {
    const char* key;
    std::unique_ptr<Effects> (*make)();
};

void PrintTo(const PaperRow& row, std::ostream* out)
{
    *out << row.key;
}

template<class T> std::unique_ptr<Effects> make()
{
    return std::make_unique<T>();
}

const PaperRow PaperRows[]
    = {{BuilderEffects::ThemeKey, make<BuilderEffects>}, {TondrelEffects::ThemeKey, make<TondrelEffects>}};

class QuietThemePaperTest : public test::ThemeStageTest<>, public ::testing::WithParamInterface<PaperRow> {
protected:
    // A named layer of the background that the fixture stood on the stage.
    eng::Node* layer(const char* name)
    {
        for (eng::Node* child : stage()->getChildren()) {
            if (eng::Node* found = child->getChildByName(name)) {
                return found;
            }
        }
        return nullptr;
    }
};

TEST_P(QuietThemePaperTest, ItBringsBackTheClassicPaper)
{
    auto* scroller = static_cast<BackgroundScrollerComponent*>(scene.scroller.resolve());
    ASSERT_NE(scroller, nullptr);
    // The last world's paper: a colour over the grid, the classic paper hidden.
    scroller->transiteTo(
        static_cast<std::int32_t>(BackgroundState::ColorAndGrid), 0.2f, {30, 60, 90, 200}, 0, {});
    play(Past);
    ASSERT_NE(layer("classicNode"), nullptr);
    ASSERT_FALSE(layer("classicNode")->isVisible());

    const std::unique_ptr<Effects> theme = GetParam().make();
    MsgTranstionSuit message = test::suitChange(GetParam().key);
    theme->handleMessage(message);
    play(Past);
    EXPECT_TRUE(layer("classicNode")->isVisible());
    EXPECT_EQ(layer("classicNode")->getColor(), (eng::Color3B {255, 255, 255}));
    EXPECT_FALSE(layer("layerColorNode")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Themes, QuietThemePaperTest, ::testing::ValuesIn(PaperRows),
    [](const ::testing::TestParamInfo<PaperRow>& row) { return std::string(row.param.key); });

} // namespace
} // namespace kz2
