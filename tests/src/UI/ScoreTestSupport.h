/*
 * Puts the score service, the player's level, the worn character and the name settings into a
 * known state for each check, then offers short helpers for adding score marks, messaging them and
 * reading where they should stand. Much of that state lives in globals and singletons that outlast
 * a check, so set-up and tear-down work as a pair. Checks call addMark first, then pass the id it
 * returns to the send and lookup helpers.
 */
#pragma once

#include "../Components/ObjectsFixture.h"

#include "Core/CommonPayloads.h"
#include "Factory/CollectibleRecipes.h"
#include "Managers/CharactersManager.h"
#include "Managers/ScoresManager.h"
#include "Resources/ResourceHelper.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/SceneScoreMarkComponent.h"
#include "UI/SceneScoreNameEditComponent.h"
#include "Widgets/TextInput.h"

namespace kz2::test {

constexpr std::int32_t PlayerLevel = 5; // ranks of a level-5 player are kept under score level 10
constexpr std::int32_t ScoreLevel = 10;
constexpr const char* Wearing = "markchar";

// Ids that no longer resolve are skipped, so the list can be shorter than the component set.
inline std::vector<std::uint32_t> componentTypes(EntityId id)
{
    std::vector<std::uint32_t> types;
    for (const ComponentId& component : Entity::getComponentSet(id)) {
        if (Component* live = component.resolve()) {
            types.push_back(live->getTypeId());
        }
    }
    return types;
}

// The score service on the check's centre, a player at level 5 wearing a character of that level,
// and the art of the score labels.
class ScoreTest : public testing::ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        stage();
        addFrames({"highscore/trophy.png", "highscore/editline.png", "highscore/line.png"});
        resourceHelper::setThemeFolder("original");
        Globals::HighScoreScaleCoefficient = 100;
        UserSettings& settings = UserSettings::getInstance();
        // The name and its edited flag are stored before loadData runs, so the load already finds
        // this check's values.
        settings.setStringForKey(ScoresManager::PlayerNameKey, "Ann");
        settings.setBoolForKey(ScoresManager::NameEditedKey, false);
        center.registerHandler(&scores());
        scores().loadData();
        // Read before the next line overwrites it; TearDown puts it back.
        previousLevel = CharactersManager::getInstance().playerLevel;
        CharactersManager::getInstance().playerLevel = PlayerLevel;
        wearCharacterAtLevel(PlayerLevel);
    }
    void TearDown() override
    {
        // The service is a singleton and outlives the fixture, so it must leave the centre before
        // the base tear-down.
        center.unregisterHandler(&scores());
        CharactersManager::getInstance().playerLevel = previousLevel;
        Globals::CharacterData.erase(Wearing);
        Globals::ActiveCharacter.clear();
        resourceHelper::clearThemeFolders();
        ObjectsTest::TearDown();
    }
    // Replaces the whole entry and leaves playerLevel alone, so a check can call it again to make
    // the character's level differ from the player's.
    static void wearCharacterAtLevel(std::int32_t level)
    {
        Globals::CharacterData[Wearing] = eng::Value(eng::ValueMap {{"level", eng::Value(level)}});
        Globals::ActiveCharacter = Wearing;
    }
    static ScoresManager& scores() { return ScoresManager::getInstance(); }
    EntityId addMark()
    {
        const EntityId mark = createScoreMarkWithTouch();
        // The node gets its parent before addToScene runs, so code that call sets off finds it on
        // the stage.
        stage()->addChild(nodeOf(mark));
        addToScene(mark);
        return mark;
    }
    static void sendRank(EntityId mark, std::int32_t rank)
    {
        // One message object serves both sends: first with no target, then addressed to the mark.
        MsgWithInt received(Msg_Character_Score_Received, rank);
        sendMessage(received);
        sendMessage(mark, received);
    }
    static void sendToMark(EntityId mark, std::int32_t id)
    {
        Message message(id);
        sendMessage(mark, message);
    }
    static SceneScoreMarkComponent* markOf(EntityId id)
    {
        return Entity::getComponent<SceneScoreMarkComponent>(id);
    }
    static SceneScoreNameEditComponent* editorOf(EntityId id)
    {
        return Entity::getComponent<SceneScoreNameEditComponent>(id);
    }
    // On a view 640 wide this is 504 and hiddenX is 776: the same 136 points inside and outside
    // the right edge.
    static float restingX() { return eng::Director::getInstance()->getVisibleSize().width - 136; }
    static float hiddenX() { return eng::Director::getInstance()->getVisibleSize().width + 136; }
    static void type(std::string_view text) { eng::TextInput::commitText(text); }

    std::int32_t previousLevel = 0;
};

} // namespace kz2::test
