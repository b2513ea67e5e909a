/*
 * Handles each message in two passes: the manager acts on it first, trying the run messages and
 * then the menu messages, and afterwards passes the same message to the controllers. loadData has
 * to come first, because it builds the controllers, and rebaseToScene must follow for each scene,
 * because it hands them the layers they draw in. Handlers test their pointers, so messages that
 * arrive before loadData pass through without touching a controller. Starting a run is delayed by
 * an action on the scene's root node, while gold and the rating threshold are kept in saved
 * settings.
 */
#include "UI/UserInterfaceManager.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Core/Broadcast.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Files/UserDefaults.h"
#include "Managers/CharactersManager.h"
#include "Platform/AnalyticsManager.h"
#include "Platform/AudioManager.h"
#include "Platform/PlatformMessages.h"
#include "Scene/Node.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/BottomBand.h"
#include "UI/Carousel.h"
#include "UI/EndGameCardManager.h"
#include "UI/GameOverMenuController.h"
#include "UI/HighScoresVisualManager.h"
#include "UI/LiveNotifications.h"
#include "UI/OptionsScreenController.h"
#include "UI/ScorecardController.h"
#include "Utils/SceneQueries.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr float RestartSeconds = 0.75f; // the menus slide away before the new run
constexpr float RevealSeconds = 0.5f;
constexpr float HideSeconds = 0.2f;
constexpr float ThemeSeconds = 0.5f;
// The saved threshold lives under this key. Changing the text would make existing players read the
// default of 0 again.
constexpr const char* RatingKey = "KZ10-request-rankview";
constexpr std::int32_t RatingDialogId = 20000;
constexpr std::int32_t RatingLaterStep = 10; // runs until a player who said "later" is asked again
// Any value below 1 fails the threshold test in isRatingPopupPending, so storing -1 ends the
// asking for good.
constexpr std::int32_t NeverAgain = -1;
constexpr const char* GoldIcon = "original/gold-coin.png";
constexpr const char* MenuSound = "audio-ogg/ui/ui_button.ogg";
constexpr auto InterfaceCamera = static_cast<std::uint16_t>(eng::CameraFlag::User3);

// Asks for a layer by message: the receiver writes the node into the query, which is read back
// right after the send. This relies on sendMessage finishing before it returns.
eng::Node* layerNode(SceneLayerIndex index)
{
    MsgGetNode query(Msg_Get_Layer_Node, static_cast<std::int32_t>(index));
    sendMessage(query);
    return query.node;
}

} // namespace

UserInterfaceManager& UserInterfaceManager::getInstance()
{
    // Made on the first call and kept until the program exits, so references to it stay valid
    // across scenes.
    static UserInterfaceManager manager;
    return manager;
}

// Constructor and destructor are defaulted here because the header only forward-declares the
// controllers, and unique_ptr needs their full types to delete them.
UserInterfaceManager::UserInterfaceManager() = default;
UserInterfaceManager::~UserInterfaceManager() = default;

void UserInterfaceManager::loadData()
{
    // The state machine installs a new centre each time it is made; registering twice is harmless.
    if (NotificationCenter* center = getGlobalNotificationCenter()) {
        center->registerHandler(this);
    }
    // Controllers are made once: a second start of the state machine keeps them.
    if (!_scorecard) {
        _scorecard = std::make_unique<ScorecardController>();
        _scorecard->loadAssets();
        _scorecard->hideScorecard();
        _characterScreen = std::make_unique<CharacterSelectionScreenController>();
        _characterScreen->loadAssets();
        // The character screen gets a plain pointer while ownership stays here. The score card
        // must therefore be built first, and since it is declared before the screen in the class,
        // it is also destroyed after it.
        _characterScreen->setSelectorDelegate(_scorecard.get());
        _gameOverMenu = std::make_unique<GameOverMenuController>();
        _gameOverMenu->loadAssets();
        _liveNotifications = std::make_unique<LiveNotificationsManager>();
        _endGameCards = std::make_unique<EndGameCardManager>();
        _endGameCards->loadAssets();
        _scoreMarkers = std::make_unique<HighScoresVisualManager>();
        // After the score card, whose scene brings the band's sheet.
        _bottomBand = std::make_unique<BottomBand>();
        _bottomBand->loadAssets();
    }
    // Read on every call, outside the block that builds only once. With nothing saved the
    // threshold is 0, which keeps the rating popup from becoming pending.
    _ratingThreshold = eng::UserDefaults::getInstance().getIntegerForKey(RatingKey, 0);
}

// Points the existing controllers at the layers of a new scene. With a null scene it only clears
// the stored scene and root, and the controllers keep the parents they had.
void UserInterfaceManager::rebaseToScene(Scene* scene)
{
    _scene = scene;
    _sceneRoot = scene ? scene->getSceneNode() : nullptr;
    if (scene == nullptr || !_scorecard) {
        return;
    }
    _scorecard->prepare(layerNode(SceneLayerIndex::Topmost));
    _scoreMarkers->setParentNode(layerNode(SceneLayerIndex::Background));
    eng::Node* overFade = layerNode(SceneLayerIndex::OverFade);
    _gameOverMenu->prepare(overFade, Globals::getPlayerEntityId());
    _liveNotifications->setParentNode(overFade);
    _endGameCards->prepare(layerNode(SceneLayerIndex::Fade));
    _bottomBand->prepare(layerNode(SceneLayerIndex::Fade));
    _scorecard->setHighScore(Globals::HighScore, false);
}

void UserInterfaceManager::handleMessage(Message& message)
{
    // Acting comes before forwarding, so the controllers receive a message after the manager has
    // updated its counters and made its own calls on them.
    actOnMessage(message);
    forward(message);
}

void UserInterfaceManager::forward(Message& message)
{
    if (_scorecard) {
        _scorecard->handleMessage(message);
    }
    if (_characterScreen) {
        _characterScreen->handleMessage(message);
    }
    if (_liveNotifications) {
        _liveNotifications->handleMessage(message);
    }
    if (_endGameCards) {
        _endGameCards->handleMessage(message);
    }
    if (_scoreMarkers) {
        _scoreMarkers->handleMessage(message);
    }
    if (_gameOverMenu) {
        _gameOverMenu->handleMessage(message);
    }
}

void UserInterfaceManager::actOnMessage(Message& message)
{
    if (!actOnRunMessage(message)) {
        actOnMenuMessage(message);
    }
}

// What a run tells the score card and the bottom band; false for any other message.
bool UserInterfaceManager::actOnRunMessage(Message& message)
{
    switch (message.id) {
    case Msg_Game_Scene_Loaded:
        if (_scorecard) {
            _scorecard->revealScorecard(RevealSeconds);
        }
        break;
    case Msg_Add_Gold:
        if (const auto* gold = message.as<MsgWithInt>()) {
            addGold(gold->value);
        }
        break;
    case Msg_Item_Collected:
        if (const auto* item = message.as<MsgItemCollected>();
            item != nullptr && item->kind == static_cast<std::int32_t>(EntityType::SceneCoin)) {
            // Adds the whole stack: with 7 coins collected and an item count of 3, the card is
            // given 10. The global total grows even when there is no score card to show it.
            Globals::CoinsCollected += item->count;
            if (_scorecard) {
                _scorecard->setCoins(Globals::CoinsCollected);
            }
        }
        break;
    case Msg_Score_Changed:
        if (const auto* score = message.as<MsgWithInt>()) {
            // Kept apart from the card, so getShownScore answers even before the controllers
            // exist.
            _shownScore = score->value;
            if (_scorecard) {
                _scorecard->setScore(score->value);
            }
        }
        break;
    case Msg_Start_Play_Session:
        playSessionStarted();
        break;
    case Msg_Player_Lost:
        if (_bottomBand) {
            _bottomBand->hide(HideSeconds);
        }
        break;
    case Msg_Set_Rank_Text:
        if (const auto* rank = message.as<MsgPlatformText>(); rank != nullptr && _scorecard) {
            _scorecard->setRank(rank->text);
        }
        break;
    case Msg_Set_Rank_By_Score:
        if (const auto* rank = message.as<MsgWithInt>(); rank != nullptr && _scorecard) {
            _scorecard->setRankByScore(rank->value);
        }
        break;
    default:
        return false;
    }
    // Reached also when a payload did not match or a controller was missing: a known id counts as
    // handled and does not go on to the menu switch.
    return true;
}

void UserInterfaceManager::actOnMenuMessage(Message& message)
{
    switch (message.id) {
    case Msg_Show_Main_Menu:
        showMainMenu();
        break;
    case Msg_Hide_Main_Menu:
        hideMainMenu();
        break;
    case Msg_Show_Game_Over_Menu:
        if (_gameOverMenu) {
            _gameOverMenu->animateIntoViewWithDelay(0.0f, false);
            _gameOverMenu->setVisible(true);
        }
        break;
    case Msg_Return_To_Menu:
        if (const auto* delay = message.as<MsgWithFloat>()) {
            returnToMenu(delay->value);
        }
        break;
    case Msg_Show_Scorecard:
        if (const auto* delay = message.as<MsgWithFloat>(); delay != nullptr && _scorecard) {
            // Coloured with a duration of 0 before the drop-in starts, so the card arrives already
            // wearing the current character category's colours.
            _scorecard->colorifyUIComponentsForTheme(
                CharactersManager::getInstance().getCurrentCharacterCategoryName(), 0.0f);
            _scorecard->showScorecardAnimated(delay->value);
        }
        break;
    case Msg_Delayed:
        // The scene sends the menu's return and the score card's drop-in after it loads as delayed
        // messages, which only the scene itself opens; the menus would never come without this.
        if (const auto* envelope = message.as<MsgDelayed>(); envelope != nullptr && envelope->message
            && (envelope->message->id == Msg_Return_To_Menu || envelope->message->id == Msg_Show_Scorecard)) {
            // Goes through handleMessage rather than actOnMessage, so the inner message is also
            // forwarded to the controllers. They get it before the envelope itself, which is
            // forwarded once this call returns.
            handleMessage(*envelope->message);
        }
        break;
    case Msg_Alert_Dialog_Result:
        answerRating(message);
        break;
    case Msg_Show_End_Game_Cards:
        if (_endGameCards) {
            _endGameCards->animateCardsIntoView();
        }
        break;
    case Msg_Scene_Theme_Switch:
        if (const auto* theme = message.as<MsgSceneThemeSwitch>(); theme != nullptr && _gameOverMenu) {
            _gameOverMenu->colorifyUIComponentsForTheme(theme->newName);
            _scorecard->colorifyUIComponentsForTheme(theme->newName, ThemeSeconds);
        }
        break;
    case Msg_Update_Scores_Button:
        if (_gameOverMenu) {
            _gameOverMenu->updateScoresButton();
        }
        break;
    default:
        break;
    }
}

void UserInterfaceManager::showMainMenu()
{
    if (_bottomBand) {
        _bottomBand->hide(HideSeconds);
    }
    // One test stands for three controllers, since loadData builds the menu, the end cards and the
    // score card in the same block.
    if (_gameOverMenu) {
        _gameOverMenu->setVisible(true);
        _endGameCards->setVisible(true);
        _scorecard->revealScorecard(RevealSeconds);
    }
    if (_optionsScreen) {
        _optionsScreen->removeFromParent();
    }
    // A screen that is still sliding is left alone, so its running move is not restarted.
    // Otherwise it returns with the character that was selected before.
    if (_characterScreen && !_characterScreen->isMovingActionActive()) {
        _characterScreen->addToParentWithDelayAndSelection(layerNode(SceneLayerIndex::OverFade), 0.0f,
            _characterScreen->getSelectedIndex(), InterfaceCamera);
    }
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(MenuSound, false, 1.0f, 0.0f, 1.0f);
    }
}

void UserInterfaceManager::hideMainMenu()
{
    if (_characterScreen) {
        _characterScreen->removeFromParent();
    }
    if (_gameOverMenu) {
        _gameOverMenu->setVisible(false);
        _endGameCards->setVisible(false);
        _scorecard->hideScorecardAnimated(HideSeconds);
    }
    if (_optionsScreen) {
        _optionsScreen->addToParent(layerNode(SceneLayerIndex::OverFade));
    }
}

void UserInterfaceManager::addGold(std::int32_t amount)
{
    // The banner shows the amount gained, not the total. With 40 gold saved and 25 added, it reads
    // "+25" and 65 is written back.
    postLiveNotification({GoldIcon, fmt::format("+{}", amount), "collect", 0});
    UserSettings& settings = UserSettings::getInstance();
    const std::int32_t gold = settings.getIntegerForKey("gold", 0) + amount;
    settings.setIntegerForKey("gold", gold);
    if (_scorecard) {
        _scorecard->setGold(gold);
    }
}

// Brings the character screen back first, whether or not a level is about to open; only the game
// over menu is held back.
void UserInterfaceManager::returnToMenu(float delay)
{
    if (_characterScreen) {
        // Removed at once, without the ordinary removeFromParent, so that the screen is free to be
        // added again on the very next line.
        _characterScreen->removeFromParentImmediate();
        _characterScreen->addToParentWithDelay(layerNode(SceneLayerIndex::OverFade), delay, InterfaceCamera);
    }
    // A level about to open holds the menu back until its unlock has played.
    if (CharactersManager::getInstance().isNextLevelWillBeUnlocked()) {
        broadcast(Msg_Show_End_Game);
        return;
    }
    if (!_gameOverMenu) {
        return;
    }
    _gameOverMenu->animateIntoViewWithDelay(delay, true);
    _gameOverMenu->setVisible(true);
}

void UserInterfaceManager::postLiveNotification(LiveNotification banner)
{
    // The kz2:: prefix is needed because this method's name hides the free function. The call must
    // also come before the move below, which empties the banner's strings.
    kz2::postLiveNotification(banner.icon, banner.text, banner.sound, banner.id);
    _banners.push_back(std::move(banner));
}

// Clears the menus away, brings in the bottom band and schedules the restart, which gives the
// outgoing menus time to leave the screen.
void UserInterfaceManager::playSessionStarted()
{
    if (_bottomBand) {
        _bottomBand->show(RevealSeconds);
    }
    Globals::_properties[Key::TiltControlEnabled].setBool(true);
    if (_characterScreen) {
        _characterScreen->removeFromParent();
    }
    if (_gameOverMenu) {
        _gameOverMenu->animateOutOfView();
        _endGameCards->animateCardsHide();
    }
    // Music is stopped only when the run starts from outside gameplay; a start within gameplay
    // leaves it playing.
    if (getSceneMode() != static_cast<std::int32_t>(GameSceneMode::Gameplay)) {
        broadcast(Msg_Stop_Background_Music);
    }
    if (!_sceneRoot) {
        return;
    }
    // The delay runs as an action on the scene's root, so the restart depends on that node.
    // Without a root the method has already returned and no restart is broadcast.
    _sceneRoot->runAction(eng::Sequence::create({eng::DelayTime::create(RestartSeconds),
        eng::CallFunc::create([] { broadcast(Msg_Restart_Game); })}));
}

// All conditions must hold: at least one session played since launch, the game over scene showing,
// and a total that has reached a threshold of 1 or more. With a threshold of 10, the ninth session
// gives false and the tenth true.
bool UserInterfaceManager::isRatingPopupPending() const
{
    const AnalyticsManager* analytics = AnalyticsManager::getInstance();
    return analytics != nullptr && analytics->getNumberOfPlayedSessionsInCurrentSeance() >= 1
        && getSceneMode() == static_cast<std::int32_t>(GameSceneMode::GameOver) && _ratingThreshold >= 1
        && analytics->getNumberOfTotalPlayedSessions() >= _ratingThreshold;
}

void UserInterfaceManager::showRatingPopup()
{
    broadcast(Msg_Show_RankView);
    // Showing the popup counts as the final request, so the threshold is closed and saved straight
    // away.
    _ratingThreshold = NeverAgain;
    storeRatingThreshold();
}

void UserInterfaceManager::answerRating(Message& message)
{
    const auto* answer = message.as<MsgAlertDialogResult>();
    // Results of other dialogs arrive under the same message id, so the dialog id decides whether
    // this answer concerns the rating.
    if (answer == nullptr || answer->dialogId != RatingDialogId) {
        return;
    }
    if (answer->positiveSelected) {
        broadcast(Msg_Show_RankView);
        _ratingThreshold = NeverAgain;
    } else if (answer->negativeSelected) {
        _ratingThreshold = NeverAgain;
    } else if (answer->neutralSelected) {
        // Counts on from the old threshold, not from the sessions played: a threshold of 10
        // becomes 20.
        _ratingThreshold += RatingLaterStep;
    }
    storeRatingThreshold();
}

void UserInterfaceManager::storeRatingThreshold()
{
    eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
    defaults.setIntegerForKey(RatingKey, _ratingThreshold);
    // Flushed at once so that the answer is not lost if the game closes soon afterwards.
    defaults.flush();
}

} // namespace kz2
