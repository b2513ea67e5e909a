/*
 * Checks the entities that the interface recipes build, then follows the score mark in use. A rank
 * that arrives through ScoresManager fills the mark's rank label and slides it from hiddenX() to
 * restingX(), unless a pause or a character of another level holds it back. Taps and keys go
 * through the name editor, which passes the finished name to ScoresManager and the stored
 * settings. Slides move only when a test runs stepActions.
 */
#include "ScoreTestSupport.h"

#include "Core/CommonPayloads.h"
#include "Core/MonoNodeComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/CollectibleRecipes.h"
#include "Managers/CharactersManager.h"
#include "Managers/ScoresManager.h"
#include "Resources/ResourceHelper.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/SceneScoreMarkComponent.h"
#include "UI/SceneScoreNameEditComponent.h"
#include "UI/ScoreNameText.h"
#include "Widgets/Text.h"
#include "Widgets/TextInput.h"

namespace kz2 {
namespace {

using test::ScoreTest;
using ScoreMark = ScoreTest;
using test::componentTypes;
using test::PlayerLevel;
using test::ScoreLevel;

TEST_F(ScoreMark, InterfaceRecipesAssembleTheirEntities)
{
    eng::Node* rowName = eng::ui::Text::create("ann", "fonts/sans.ttf", 20);
    eng::Node* area = eng::Node::create();
    struct Row {
        EntityId id;
        std::int32_t type, entityClass, layer;
        std::vector<std::uint32_t> components;
    };
    // The recipes run while the table is built, so all four entities are alive together before the
    // first check.
    const Row rows[] = {
        {createSceneTextObject("hello"), EntityType::SceneText, EntityClass::SceneObject, EntityLayer::Items,
            {MonoNodeComponent::TypeId, ScrollableComponent::TypeId, VisibilityComponent::TypeId}},
        {createScoreNameWithTouch(rowName), EntityType::ScoreMark, EntityClass::ScoreName,
            EntityLayer::BackOverlay, {MonoNodeComponent::TypeId, SceneScoreNameEditComponent::TypeId}},
        {createHighScoresArea(area), EntityType::HighScoresArea, EntityClass::UserInterface,
            EntityLayer::Background, {MonoNodeComponent::TypeId}},
        {createScoreMarkWithTouch(), EntityType::ScoreMark, EntityClass::UserInterface,
            EntityLayer::BackOverlay,
            {MonoNodeComponent::TypeId, VisibilityComponent::TypeId, ScrollableComponent::TypeId,
                SceneScoreMarkComponent::TypeId, SceneScoreNameEditComponent::TypeId}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(Entity::getIntegerProperty(row.id, Key::Type), row.type);
        EXPECT_EQ(Entity::getIntegerProperty(row.id, Key::Class), row.entityClass);
        EXPECT_EQ(Entity::getIntegerProperty(row.id, Key::Layer), row.layer);
        // Vectors compare element by element, so the order of the components counts. The text
        // object has Scrollable before Visibility, and the mark has them the other way round.
        EXPECT_EQ(componentTypes(row.id), row.components);
    }
    // The recipe takes over the very node it was given and makes no copy, so edits show in the row
    // that already holds it.
    EXPECT_EQ(nodeOf(rows[1].id), rowName);
    EXPECT_EQ(editorOf(rows[1].id)->editPoint, (eng::Vec2 {-3, 14}));
    EXPECT_EQ(editorOf(rows[3].id)->editPoint, (eng::Vec2 {131, 14}));
    auto* text = dynamic_cast<eng::ui::Text*>(nodeOf(rows[0].id));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "hello");
    EXPECT_EQ(text->getFontName(), "fonts/sans.ttf");
}

TEST_F(ScoreMark, TheTestLabelChoosesItsFontByTheNameAndTheRealLabelRefusesWhatItCannotDraw)
{
    constexpr float Oversize = 1.7578125f;
    struct Case {
        const char* name;
        const char* font;
        float size;
        bool refusedByTheRealLabel;
    };
    // The expected sizes are 30 x 1.7578125 = 52.73 for the game's font and 22 x 1.7578125 = 38.67
    // for the fallback, which is used for characters the font lacks and for broken UTF-8.
    const Case cases[] = {
        {"Ann 42", "fonts/pogolarkbold_v3.ttf", 30 * Oversize, false},
        {"\xE5\x90\x8D\xE5\x89\x8D", "sans-serif", 22 * Oversize, true},
        {"bad\xFF\xFEutf", "sans-serif", 22 * Oversize, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntityId label = createHighScoreLabelTest(c.name);
        eng::ui::Text* text = findFirstText(nodeOf(label));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getFontName(), c.font);
        EXPECT_FLOAT_EQ(text->getFontSize(), c.size);
        EXPECT_EQ(text->getTextColor(), (eng::Color4B {0, 0, 0, 255}));
        // Counting live entities before and after shows that a refusal leaves nothing behind and
        // that a success adds exactly one entity.
        const std::size_t before = Entity::liveCount();
        const EntityId real = createHighScoreLabel(c.name, {}, {0, 0, 0, 255}, {0, 0, 0, 255}, true);
        EXPECT_EQ(real == EntityId::invalid(), c.refusedByTheRealLabel);
        EXPECT_EQ(Entity::liveCount(), before + (c.refusedByTheRealLabel ? 0 : 1)) << "a refused label leaks";
    }
}

TEST_F(ScoreMark, TheRankKeptUnderTheScoreLevelSlidesTheMarkInAtOnce)
{
    // No mark exists yet, so the rank is kept by ScoresManager under the level. The mark then
    // picks it up when it is added, with no further message.
    sendRank(EntityId::invalid(), 12);
    ASSERT_EQ(scores().getLastReceivedPlayerRank(ScoreLevel), 12);
    const EntityId mark = addMark();
    EXPECT_EQ(markOf(mark)->getRankLabel()->getString(), "12.");
    EXPECT_EQ(markOf(mark)->getNameLabel()->getString(), "Ann");
    // The label texts are set at once, but the slide needs time to run, so the mark is still
    // hidden here.
    EXPECT_EQ(nodeOf(mark)->getPositionX(), hiddenX());
    stepActions(2.0f);
    EXPECT_NEAR(nodeOf(mark)->getPositionX(), restingX(), 0.01f);
}

TEST_F(ScoreMark, ARankDuringAPauseWaitsForTheResumeAndOnlyTheLastOneIsShown)
{
    const EntityId mark = addMark();
    EXPECT_EQ(nodeOf(mark)->getPositionX(), hiddenX()) << "no rank yet";
    sendToMark(mark, Msg_Pause);
    // The ranks 30, 7 and 0 come in during the pause. The 7 replaces the 30, and the 0 does not
    // replace the 7, so "7." is what the resume shows.
    sendRank(mark, 30);
    sendRank(mark, 7);
    sendRank(mark, 0);
    stepActions(2.0f);
    EXPECT_EQ(markOf(mark)->getRankLabel()->getString(), "");
    EXPECT_EQ(nodeOf(mark)->getPositionX(), hiddenX());
    sendToMark(mark, Msg_Resume);
    EXPECT_EQ(markOf(mark)->getRankLabel()->getString(), "7.");
    stepActions(2.0f);
    EXPECT_NEAR(nodeOf(mark)->getPositionX(), restingX(), 0.01f);
}

TEST_F(ScoreMark, ACharacterOfAnotherLevelGetsTheNameButNeitherRankNorSlide)
{
    // The level has to differ before the mark is added. The name does not depend on the level, so
    // it is still filled in.
    wearCharacterAtLevel(PlayerLevel + 1);
    const EntityId mark = addMark();
    sendRank(mark, 4);
    stepActions(2.0f);
    EXPECT_EQ(markOf(mark)->getNameLabel()->getString(), "Ann");
    EXPECT_EQ(markOf(mark)->getRankLabel()->getString(), "");
    EXPECT_EQ(nodeOf(mark)->getPositionX(), hiddenX());
}

TEST_F(ScoreMark, ATypedNameFollowsTheKeysIsKeptAndMasked)
{
    const EntityId mark = addMark();
    SceneScoreNameEditComponent* editor = editorOf(mark);
    eng::ui::Text* name = markOf(mark)->getNameLabel();
    const float restX = name->getPositionX();
    editor->beginEditing();
    // The second call comes while editing is already on. The name has to stay 7 points left of its
    // rest and not move to 14.
    editor->beginEditing();
    EXPECT_TRUE(editor->getEditBox()->isEditing());
    EXPECT_TRUE(editor->getEditLine()->isVisible());
    EXPECT_FLOAT_EQ(name->getPositionX(), restX - 7) << "a second tap moves nothing";
    // Three deletions take away the three letters of "Ann" before the new name is typed.
    eng::TextInput::deleteBackward();
    eng::TextInput::deleteBackward();
    eng::TextInput::deleteBackward();
    type("Zo\xC3\xAB \xE5\x90\x8D");
    EXPECT_EQ(name->getString(), "Zo\xC3\xAB \xE5\x90\x8D");
    EXPECT_EQ(name->getFontName(), "sans-serif") << "the game's font has no such character";
    // Return ends the editing: the line disappears, the name goes back to its rest, and the new
    // name is stored with a flag that says it was edited.
    eng::TextInput::pressReturn();
    EXPECT_FALSE(editor->getEditLine()->isVisible());
    EXPECT_FLOAT_EQ(name->getPositionX(), restX);
    EXPECT_EQ(scores().getPlayerName(), "Zo\xC3\xAB \xE5\x90\x8D");
    EXPECT_EQ(
        UserSettings::getInstance().getStringForKey(ScoresManager::PlayerNameKey), "Zo\xC3\xAB \xE5\x90\x8D");
    EXPECT_TRUE(UserSettings::getInstance().getBoolForKey(ScoresManager::NameEditedKey, false));
}

TEST_F(ScoreMark, ReturningWithNothingTypedKeepsTheNameAndAStartedRunEndsTheTaps)
{
    const EntityId mark = addMark();
    SceneScoreNameEditComponent* editor = editorOf(mark);
    eng::ui::Text* name = markOf(mark)->getNameLabel();
    const float restX = name->getPositionX();
    editor->beginEditing();
    // With no key typed, Return keeps the old name on the label and in ScoresManager, so an empty
    // name is never stored here.
    eng::TextInput::pressReturn();
    EXPECT_EQ(name->getString(), "Ann");
    EXPECT_FLOAT_EQ(name->getPositionX(), restX);
    EXPECT_EQ(scores().getPlayerName(), "Ann");

    // The start of a run turns off the touch area, so a tap during play cannot open the keyboard.
    sendToMark(mark, Msg_Start_Play_Session);
    EXPECT_FALSE(editor->getTouchArea()->isTouchEnabled());
}

TEST_F(ScoreMark, RemovingTheMarkWhileTypingLeavesTheKeyboardWithNoOne)
{
    const EntityId mark = addMark();
    editorOf(mark)->beginEditing();
    // The mark goes away in the middle of editing. Its editor has to let go of the keyboard, or
    // the keys typed next would reach a destroyed component.
    scene.destroyAllEntities();
    EXPECT_FALSE(eng::TextInput::isActive());
    type("x");
    eng::TextInput::pressReturn();
    // The letter typed after the removal has nowhere to go, so the stored name is unchanged.
    EXPECT_EQ(scores().getPlayerName(), "Ann");
}

} // namespace
} // namespace kz2
