/*
 * Tracks which world and suit the carousel has chosen, loads that world once the choice has rested
 * for a while, and starts a run with it. Messages enter through handleMessage, which offers them
 * to the controller handler first and to the screen handler second. The countdown in
 * _transitionTimer leads from checkTransitionTimer to makeTransitionToSuitCategory, and a polling
 * timer then runs checkResourcesLoaded until the package has arrived and the theme switch can be
 * sent. The level filling state and the unlock show decide when controller input is held back. The
 * leaderboard tabs share _pendingScoresType, which remembers a choice made while the carousel was
 * moving.
 */
#include "UI/Carousel.h"
#include "UI/CarouselParts.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/ActionTags.h"
#include "EngineExt/ScrollPageLoopVerticalView.h"
#include "EngineExt/ScrollPageView.h"
#include "Generation/SceneLookup.h"
#include "Managers/CharactersManager.h"
#include "Platform/AudioManager.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Storage/EncryptedValueMap.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kz2 {

using namespace carousel;

namespace {

// Taking TimerStep off the largest float rounds back to the same value, so this countdown cannot
// run out by itself. checkResourcesLoaded replaces it with 0 or a fresh wait.
constexpr float Loading = std::numeric_limits<float>::max(); // the countdown while a world loads
constexpr float TimerStep = 0.1f; // seconds
constexpr const char* TransitionSound = "audio-ogg/ui/ui_platforms_transition_v2.ogg";
constexpr const char* OutfitSound = "audio-ogg/ui/ui_changing_outfit_v2.ogg";
constexpr const char* ErrorSound = "audio-ogg/error.ogg";
constexpr float OutfitVolume = 0.02f;
constexpr int KeptLoadedWorlds = 2; // the newest worlds kept loaded besides the one arriving
constexpr float TapTextFadeSeconds = 0.2f;
constexpr int TapTextPulses = 4;
constexpr float PulseUpScale = 1.05f;
constexpr float PulseDownScale = 0.975f;
constexpr float PulseStepSeconds = 0.2f;
constexpr float PulseSettleSeconds = 0.1f;
constexpr float PulseRestSeconds = 0.85f;
constexpr float TapTextLeaveSeconds = 3.0f;
constexpr float TapTextHideSeconds = 0.25f;
constexpr int TodayScores = 1;
constexpr int AllTimeScores = 3;
constexpr eng::Color4B ChosenTab {178, 22, 24, 255};
constexpr eng::Color4B OtherTab {123, 123, 123, 255};
constexpr float TabsShowWait = 0.75f;
constexpr float TabsFadeInSeconds = 0.5f;
constexpr float TabsSwitchOutSeconds = 0.4f;
constexpr float TabsSwitchWait = 0.3f;
constexpr float TabsSwitchInSeconds = 0.4f;
constexpr float AxisThreshold = 0.45f;
constexpr float ControllerPageSpeed = 280.0f; // points a second
constexpr float ControllerBumpSpeed = 560.0f;
constexpr float ControllerSuitSpeed = 360.0f;

// Lists the same ids that actOnController handles. An id added there but not here would get
// through while handleMessage is holding controller input back for an unlock.
bool isControllerMenuMessage(std::int32_t id)
{
    switch (id) {
    case Msg_Controller_Start:
    case Msg_Controller_Left:
    case Msg_Controller_Right:
    case Msg_Controller_Next_Item:
    case Msg_Controller_Previous_Item:
    case Msg_Controller_Axis:
        return true;
    default:
        return false;
    }
}

// Snaps the list to a whole page at once. The running animation is stopped first, since it would
// go on moving the container. A negative current page counts as page 0; page 2 with a page height
// of 300 puts the container at y = 600.
void setPage(ScrollPageLoopVerticalView* list)
{
    list->stopCustomAnimatedAction();
    list->getContainer()->setPosition(
        {0.0f, list->pageSize.height * static_cast<float>(std::max(list->getCurrentPage(), 0))});
}

} // namespace

void CharacterSelectionScreenController::selectSuit(const CharacterDescScroll& entry)
{
    _selectedCategoryName = entry.category;
    // The category name serves as the suit name until a valid page is found, so an entry with
    // several suits but no list, or with a page out of range, ends with both names equal.
    _selectedSuitName = entry.category;
    const int n = static_cast<int>(entry.suits.size());
    if (entry.suitsView != nullptr) {
        int page = entry.suitsView->getCurrentPage();
        if (page >= 0) {
            // A page past the last suit is brought back by one round: with 3 suits, page 4 becomes
            // 1. Page 7 becomes 4, which is still out of range, so the category name stays. With
            // no suits the range check fails for page 0 too.
            if (page >= n) {
                page -= n;
            }
            if (page < n) {
                _selectedSuitName = entry.suits[static_cast<std::size_t>(page)];
            }
        }
    } else if (n == 1) {
        _selectedSuitName = entry.suits.front();
    }
}

// Looks the entry up by category name rather than by index. The pointer refers into _entries, so
// it must not be kept across a change to that vector; it is null when no entry carries the
// selected name.
const CharacterDescScroll* CharacterSelectionScreenController::getLastSelectedCharacterDesc() const
{
    for (const CharacterDescScroll& entry : _entries) {
        if (entry.category == _selectedCategoryName) {
            return &entry;
        }
    }
    return nullptr;
}

bool CharacterSelectionScreenController::isCharacterOwned(const std::string& name) const
{
    const auto record = _characterData.find(name);
    // A record that is missing or is not a map counts as not owned. The type has to be checked
    // before asValueMap reads it.
    if (record == _characterData.end() || record->second.getType() != eng::Value::Type::Map) {
        return false;
    }
    const eng::ValueMap& fields = record->second.asValueMap();
    const auto owned = fields.find("isOwned");
    return owned != fields.end() && owned->second.asBool();
}

// Each call takes 0.1 s off the countdown, so the caller has to keep to that interval for the wait
// to be in seconds. Zero means that nothing is counting, and expiry stores exactly 0 because the
// test at the top compares for equality.
void CharacterSelectionScreenController::checkTransitionTimer()
{
    if (_transitionTimer == 0.0f) {
        return;
    }
    _transitionTimer -= TimerStep;
    if (_transitionTimer > 0.0f) {
        return;
    }
    _transitionTimer = 0.0f;
    // With the panel off the scene the finished countdown is dropped, and no world is loaded for a
    // screen that is not shown.
    if (!_panelNode || _panelNode->getParent() == nullptr) {
        return;
    }
    if (_selectedIndex >= 0 && _selectedIndex < static_cast<int>(_entries.size())) {
        makeTransitionToSuitCategory(_selectedCategoryName);
    }
}

// Begins loading a world; checkResourcesLoaded finishes the switch. The back of _loadedCategories
// is the world loaded last, and an empty list stands for "original". Choosing that same world
// again just clears the countdown.
void CharacterSelectionScreenController::makeTransitionToSuitCategory(const std::string& category)
{
    const std::string last = _loadedCategories.empty() ? std::string("original") : _loadedCategories.back();
    if (category == last) {
        _transitionTimer = 0.0f;
        return;
    }
    startTapToPlayAnimation(0.0f, isCharacterOwned(category));
    _transitionTimer = Loading;
    ResourceCache& cache = ResourceCache::getInstance();
    cache.loadPackageForCharacter(category);
    cache.waitForAll();
    resourceHelper::setThemeResourceFolder(category);

    const std::size_t m = _loadedCategories.size();
    if (m > static_cast<std::size_t>(KeptLoadedWorlds)) {
        const std::string theme = ResourceLibrary::getCharacterDesc(category).theme;
        std::vector<std::string> kept;
        // Runs over the indices below m - 2: with three loaded worlds only index 0 is looked at,
        // with four, 0 and 1. Those sharing the arriving world's theme stay in the list; the
        // others are queued for unloading, except "original".
        for (std::size_t i = 0; i + KeptLoadedWorlds < m; ++i) {
            const std::string& older = _loadedCategories[i];
            if (ResourceLibrary::getCharacterDesc(older).theme == theme) {
                kept.push_back(older);
            } else if (older != "original") {
                _packagesToUnload.push_back(older);
            }
        }
        kept.push_back(_loadedCategories.back());
        _loadedCategories = std::move(kept);
    }
    _loadedCategories.push_back(category);

    // The poll may still be running from an earlier load, in which case it is reused. An interval
    // of 0 runs it on each scheduler update until checkResourcesLoaded unschedules it.
    if (!scheduler()->isScheduled(this, ResourcesTimerKey)) {
        scheduler()->schedule(
            this, ResourcesTimerKey, [this](float) { checkResourcesLoaded(); }, 0.0f, eng::RepeatForever,
            0.0f);
    }
    _pendingCategoryName = category;
    // A delayed unload left from the previous switch must not fire while this world is loading.
    // checkResourcesLoaded sets up a new one, and the queued names wait in _packagesToUnload until
    // then.
    _panelNode->stopActionByTag(carouselUnloadActionTag);
    assignCostumeCategoryVisualParameters(category, 1.0f);
}

void CharacterSelectionScreenController::checkResourcesLoaded()
{
    if (ResourceCache::getInstance().isPackagePending()) {
        return;
    }
    scheduler()->unschedule(this, ResourcesTimerKey);
    // Unloading waits for the length of the theme transition, so the old world's resources outlive
    // the change on screen. The tag lets a new transition or the start of a run cancel it.
    eng::Action* unload = eng::Sequence::create({eng::DelayTime::create(Globals::ThemeTransitionTime),
        eng::CallFunc::create([this] { unloadSuits(); })});
    unload->setTag(carouselUnloadActionTag);
    _panelNode->runAction(unload);
    // A world that was queued earlier and has now been chosen again must leave the queue before
    // the delayed unload runs, or its resources would go while it is on show.
    std::erase(_packagesToUnload, _pendingCategoryName);

    MsgTranstionSuit suit;
    suit.setCharacterSuit(_pendingCategoryName);
    suit.animated = true;
    suit.sceneLoading = false;
    sendMessage(suit);
    MsgSceneThemeSwitch theme("", _pendingCategoryName);
    sendMessage(theme);

    // The carousel may have come to rest on another world while this one loaded, when a rest
    // cannot start the countdown: it starts now, so that the world shown is the one chosen.
    _transitionTimer = _selectedCategoryName == _pendingCategoryName ? 0.0f : _timeToTransite;
    _pendingCategoryName.clear();
    // One sound covers all the switches that follow until Msg_Update_Scores_Button clears the
    // flag.
    if (!_transitionSoundPlayed) {
        playSound(TransitionSound);
        _transitionSoundPlayed = true;
    }
    // A tab chosen while the carousel was moving was only recorded by
    // processLeaderboardButtonAction. Its request goes out here, together with the theme switch.
    if (_pendingScoresType > 0) {
        MsgWithInt hide(Msg_Hide_Leaderboard, _pendingScoresType);
        sendMessage(hide);
    }
}

void CharacterSelectionScreenController::startTapToPlayAnimation(float delay, bool owned)
{
    if (_tapToPlayText == nullptr
        || (_leaderboardVisualNode != nullptr && _leaderboardVisualNode->isVisible())) {
        return;
    }
    _tapToPlayText->stopAllActions();
    if (!owned) {
        _tapToPlayText->runAction(eng::FadeTo::create(TapTextHideSeconds, 0));
        return;
    }
    std::vector<eng::FiniteTimeAction*> steps;
    steps.push_back(eng::DelayTime::create(delay));
    steps.push_back(eng::FadeTo::create(TapTextFadeSeconds, 255));
    for (int i = 0; i < TapTextPulses; ++i) {
        steps.push_back(eng::EaseInOut::create(eng::ScaleTo::create(PulseStepSeconds, PulseUpScale), 1.0f));
        steps.push_back(eng::EaseInOut::create(eng::ScaleTo::create(PulseStepSeconds, PulseDownScale), 1.0f));
        steps.push_back(eng::EaseInOut::create(eng::ScaleTo::create(PulseSettleSeconds, 1.0f), 1.0f));
        steps.push_back(eng::DelayTime::create(PulseRestSeconds));
    }
    steps.push_back(eng::EaseBounceIn::create(eng::FadeTo::create(TapTextLeaveSeconds, 0)));
    _tapToPlayText->runAction(eng::Sequence::create(steps));
}

// Writes the suit, its theme and the page map to the settings together, then synchronizes once.
// The theme is derived from the suit name, not from _selectedCategoryName, so the stored pair
// belongs together.
void CharacterSelectionScreenController::storeSelection()
{
    const std::string theme = getCategoryNameBySuitName(_selectedSuitName);
    Globals::ActiveCharacterSuit = _selectedSuitName;
    UserSettings& settings = UserSettings::getInstance();
    settings.setStringForKey(CharactersManager::SelectedCharacterKey, _selectedSuitName);
    settings.setStringForKey(CharactersManager::SelectedThemeKey, theme);
    settings.setValueMapForKey("suitsVSelectorMap", _suitPageByCategory);
    settings.synchronize();
}

// The checks run in order: a paused screen ignores the request, an unowned suit plays the locked
// animation, and a carousel not yet resting on the selected entry ignores it too. Past those, the
// level bar is settled and the selection stored before the broadcast, so that listeners find the
// new suit in Globals and the settings.
void CharacterSelectionScreenController::startPlaySession()
{
    if (_paused) {
        return;
    }
    if (const CharacterDescScroll* selected = getLastSelectedCharacterDesc();
        selected != nullptr && selected->suitsView != nullptr) {
        setPage(selected->suitsView);
    }
    if (!isCharacterOwned(_selectedSuitName)) {
        if (CharacterDescScroll* entry = entryWithIndex(_selectedIndex); entry && entry->costumeNode) {
            entry->costumeNode->setScale(_selectedScale);
        }
        playLevelLockedAnimation();
        return;
    }
    if (std::abs(offsetForIndex(_selectedIndex) - _carousel->getContentOffset().x) >= RestTolerance) {
        return;
    }
    if (_levelFillingState == LevelFilling::Stars) {
        stopFillingLevelBar();
    } else if (_pendingLevelPoints > 0) {
        // Points whose filling has not begun are started and stopped within the same call, so the
        // run does not wait for the star animation.
        startFillingLevelBar();
        stopFillingLevelBar();
    }
    storeSelection();
    // Cancels the delayed unload as the run begins; Msg_Game_Scene_Loaded calls unloadSuits
    // instead.
    _panelNode->stopActionByTag(carouselUnloadActionTag);
    broadcast(Msg_Start_Play_Session);
}

void CharacterSelectionScreenController::onButtonClickEvent(eng::Ref* sender)
{
    // Clicks are wrapped as a message so that they pass the same _assetsLoaded check as the rest.
    MsgButtonClicked click(sender);
    handleMessage(click);
}

void CharacterSelectionScreenController::handleMessage(Message& message)
{
    // A screen whose scene could not be built has nothing to act on.
    if (!_assetsLoaded) {
        return;
    }
    // Stars that will complete a level hold the touches until the unlock has played; the
    // controller waits with them, so that a press cannot cut the filling off halfway. The
    // level-up's end of filling sets the state back to 0 as soon as the unlock show has started, so
    // the show is asked for too: a press during its scroll would start a run from the old selection
    // and leave the carousel resting on the new entry with nothing selected.
    if (isControllerMenuMessage(message.id) && (holdsTouchesForUnlock() || isUnlockShowRunning())) {
        return;
    }
    if (!actOnController(message)) {
        actOnScreenMessage(message);
    }
}

void CharacterSelectionScreenController::actOnScreenMessage(Message& message)
{
    switch (message.id) {
    case Msg_Pause:
        _paused = true;
        break;
    case Msg_Resume:
        _paused = false;
        // During the intro the entries are still being moved in by their own actions, so the
        // carousel is not asked to settle on a page until showSequenceReachedCentre has cleared
        // the flag.
        if (!_introRunning && _carousel != nullptr) {
            _carousel->checkPositionForPage();
        }
        break;
    case Msg_Button_Clicked:
        if (const auto* click = message.as<MsgButtonClicked>()) {
            if (const eng::Node* node = click->senderNode()) {
                buttonClicked(node->getName());
            }
        }
        break;
    case Msg_Game_Finished:
        gameFinished();
        break;
    case Msg_Game_Scene_Loaded:
        unloadSuits();
        break;
    case Msg_Character_Unlocked:
    case Msg_Character_Level_Unlocked:
        if (const auto* unlocked = message.as<MsgWithSku>()) {
            unlockBySku(unlocked->sku, message.id == Msg_Character_Level_Unlocked);
        }
        break;
    case Msg_Start_Filling_Level_Bar:
        startFillingLevelBar();
        break;
    case Msg_Update_Scores_Button:
        _transitionSoundPlayed = false;
        break;
    case Msg_Switch_Scores_Type:
        if (const auto* type = message.as<MsgWithInt>()) {
            switchScoresType(type->value);
        }
        break;
    case Msg_Leaderboard_Shown:
    case Msg_Theme_Switch_Started:
        hideLeaderboardUIControls(TabsSwitchOutSeconds);
        break;
    default:
        break;
    }
}

void CharacterSelectionScreenController::buttonClicked(const std::string& name)
{
    if (name == "ButtonLB_Today") {
        processLeaderboardButtonAction(TodayScores);
    } else if (name == "ButtonLB_All") {
        processLeaderboardButtonAction(AllTimeScores);
    } else if (name == "LockButton") {
        playSound(ErrorSound);
    } else if (name == "EditorButton") {
        // An unowned suit is not stored, but the new scene is requested either way.
        if (isCharacterOwned(_selectedSuitName)) {
            storeSelection();
        }
        broadcast(Msg_New_Game_Scene);
    }
}

// A controller's moves through the carousel, its suits and the leaderboard's tabs; false for any
// other message.
bool CharacterSelectionScreenController::actOnController(Message& message)
{
    switch (message.id) {
    case Msg_Controller_Start:
        startPlaySession();
        break;
    case Msg_Controller_Left:
        moveCarouselBy(-1);
        break;
    case Msg_Controller_Right:
        moveCarouselBy(1);
        break;
    case Msg_Controller_Next_Item:
        moveSelectedSuits(1);
        break;
    case Msg_Controller_Previous_Item:
        moveSelectedSuits(-1);
        break;
    case Msg_Controller_Axis:
        if (const auto* axis = message.as<MsgWithFloat>()) {
            // Values from -0.45 to 0.45 select nothing, so a stick near its centre does not switch
            // tabs. The message still counts as handled.
            if (axis->value > AxisThreshold) {
                processLeaderboardButtonAction(TodayScores);
            } else if (axis->value < -AxisThreshold) {
                processLeaderboardButtonAction(AllTimeScores);
            }
        }
        break;
    default:
        return false;
    }
    return true;
}

// Takes over the finished run's coins as pending level points and works out whether they will
// complete the level. With 80 points of 100 and 25 coins, 105 reaches the goal: if the next level
// is not owned yet, touches are turned off and the state becomes UnlockAhead. A level already
// full, 100 of 100, drops the pending points. The sum is taken in 64 bits so that large counts
// cannot overflow.
void CharacterSelectionScreenController::gameFinished()
{
    CharactersManager& characters = CharactersManager::getInstance();
    _pendingLevelPoints = Globals::CoinsCollected;
    UserSettings& settings = UserSettings::getInstance();
    settings.setIntegerForKey("coins", _pendingLevelPoints);
    settings.synchronize();
    _pendingPointsLevel = characters.fillingLevel;
    const int collected = characters.getCurrentLevelPoints(_pendingPointsLevel);
    const int needed = characters.getNextLevelPoints(_pendingPointsLevel);
    if (collected >= needed) {
        _pendingLevelPoints = 0;
    } else if (static_cast<std::int64_t>(collected) + _pendingLevelPoints >= needed
        && !characters.isLevelOwned(_pendingPointsLevel + 1)) {
        setTouchesEnabled(false);
        _levelFillingState = LevelFilling::UnlockAhead;
    }
}

// The first entry listing the sku shows the unlock, with one animation for a new level and another
// for a single character.
void CharacterSelectionScreenController::unlockBySku(const std::string& sku, bool levelUp)
{
    const auto holder
        = std::find_if(_entries.begin(), _entries.end(), [&sku](const CharacterDescScroll& entry) {
              return std::find(entry.skus.begin(), entry.skus.end(), sku) != entry.skus.end();
          });
    if (holder == _entries.end()) {
        // The opened level's world is not on the carousel: no entry shows the unlock, so the menu
        // held back for it comes in at once.
        if (levelUp) {
            broadcast(Msg_Show_Game_Over_Menu);
        }
    } else if (levelUp) {
        playUnlockAnimation(&*holder);
    } else {
        playUnlockAnimationBySku(&*holder);
    }
    // The copy is refreshed whichever branch ran; isCharacterOwned reads it, and without this it
    // would go on reporting the old ownership.
    _characterData = eng::ValueMap(Globals::CharacterData.begin(), Globals::CharacterData.end());
}

// Plain Stars is left out on purpose of this set: such a filling completes no level, so
// startPlaySession may cut it short. onShown asks here as well before it turns touches on.
bool CharacterSelectionScreenController::holdsTouchesForUnlock() const
{
    return _levelFillingState == LevelFilling::UnlockAhead
        || _levelFillingState == LevelFilling::StarsToUnlock
        || _levelFillingState == LevelFilling::UnlockPlaying;
}

bool CharacterSelectionScreenController::isUnlockShowRunning() const
{
    return _carousel != nullptr
        && _carousel->getContainer()->getActionByTag(carouselUnlockActionTag) != nullptr;
}

// A missing carousel counts as busy, which spares moveCarouselBy and moveSelectedSuits a null
// check of their own.
bool CharacterSelectionScreenController::isCarouselBusy() const
{
    return _carousel == nullptr || _carousel->isAnimatedActionActive();
}

void CharacterSelectionScreenController::moveCarouselBy(int step)
{
    if (isCarouselBusy()) {
        return;
    }
    const int target = _selectedIndex + step;
    const int categories = static_cast<int>(_levelCategories.size());
    // Past either end the carousel makes a quick bump and comes back. With 5 categories, a step
    // right from index 4 gives target 5 and bumps, while one from index 3 moves to 4.
    if (target < 0 || target >= categories) {
        _carousel->moveToPageWithSpeedAndReturn(target, ControllerBumpSpeed);
    } else {
        _carousel->moveToPageWithSpeed(target, ControllerPageSpeed);
    }
}

void CharacterSelectionScreenController::moveSelectedSuits(int step)
{
    if (isCarouselBusy()) {
        return;
    }
    // Slots in _entries lie one above the selected index: index -1 is slot 0 and index 3 is slot
    // 4. For an index below -1 the cast wraps to a huge number, but the range check returns before
    // it is used.
    const std::size_t position = static_cast<std::size_t>(_selectedIndex + 1);
    if (_selectedIndex < -1 || position >= _entries.size()) {
        return;
    }
    ScrollPageLoopVerticalView* list = _entries[position].suitsView;
    if (list == nullptr || list->isAnimatedActionActive()) {
        return;
    }
    list->moveToPageWithThresholdedSpeed(list->getCurrentPage() + step, ControllerSuitSpeed, true);
    list->inputEnabled = false;
    playSoundAtVolume(OutfitSound, OutfitVolume);
}

// While the carousel moves or is dragged the type is only remembered, and a later choice
// overwrites it. At rest the request goes out at once and clears what was remembered. The tab
// colours change in both cases, so the press gets an immediate answer.
void CharacterSelectionScreenController::processLeaderboardButtonAction(int type)
{
    if (_carousel != nullptr && (_carousel->isAnimatedActionActive() || _carousel->isDragging())) {
        _pendingScoresType = type;
    } else {
        MsgWithInt hide(Msg_Hide_Leaderboard, type);
        sendMessage(hide);
        _pendingScoresType = 0;
    }
    processLeaderboardUIButtons(type);
}

void CharacterSelectionScreenController::processLeaderboardUIButtons(int type)
{
    if (_todayTabLabel == nullptr || _allTabLabel == nullptr) {
        return;
    }
    _todayTabLabel->setTextColor(type == TodayScores ? ChosenTab : OtherTab);
    _allTabLabel->setTextColor(type == TodayScores ? OtherTab : ChosenTab);
}

void CharacterSelectionScreenController::hideLeaderboardUIControls(float duration)
{
    // A show or tab change in progress wins over a hide, even one with zero duration. Tabs that
    // are already hidden need no work.
    if (_leaderboardVisualNode == nullptr || !_leaderboardVisualNode->isVisible()
        || _leaderboardVisualNode->getActionByTag(carouselTabsShowActionTag) != nullptr) {
        return;
    }
    _leaderboardVisualNode->stopActionByTag(carouselTabsHideActionTag);
    // The listeners go before the fade starts, so tabs that are fading out no longer react to
    // clicks.
    clearClickListeners(_leaderboardUINode);
    eng::Node* visual = _leaderboardVisualNode;
    eng::Node* buttons = _leaderboardUINode;
    const auto hide = [visual, buttons] {
        visual->setVisible(false);
        visual->setOpacity(0);
        if (buttons != nullptr) {
            buttons->setVisible(false);
        }
    };
    if (duration <= 0.0f) {
        hide();
        return;
    }
    eng::Action* fade = eng::Sequence::create({eng::FadeOut::create(duration), eng::CallFunc::create(hide)});
    fade->setTag(carouselTabsHideActionTag);
    visual->runAction(fade);
}

// Brings the tabs in or changes the chosen one, and fades the tap text since both would be on
// screen together. A hide under way is stopped first, because its last step would make the tabs
// invisible again.
void CharacterSelectionScreenController::switchScoresType(int type)
{
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->stopAllActions();
        _tapToPlayText->runAction(eng::FadeTo::create(TapTextHideSeconds, 0));
    }
    if (_leaderboardVisualNode == nullptr) {
        return;
    }
    eng::Node* visual = _leaderboardVisualNode;
    eng::Node* buttons = _leaderboardUINode;
    visual->stopActionByTag(carouselTabsHideActionTag);
    const auto showButtons = [this, buttons] {
        if (buttons != nullptr) {
            buttons->setVisible(true);
            attachClickListeners(buttons);
        }
    };
    if (!visual->isVisible()) {
        visual->stopActionByTag(carouselTabsShowActionTag);
        // Made visible at zero opacity straight away, so that startTapToPlayAnimation already sees
        // the leaderboard as shown. The buttons start to listen after 0.75 s, and the fade ends at
        // 1.25 s.
        visual->setVisible(true);
        visual->setOpacity(0);
        processLeaderboardUIButtons(type);
        eng::Action* show = eng::Sequence::create({eng::DelayTime::create(TabsShowWait),
            eng::CallFunc::create(showButtons), eng::FadeIn::create(TabsFadeInSeconds)});
        show->setTag(carouselTabsShowActionTag);
        visual->runAction(show);
        return;
    }
    // The first show and a tab change share this tag, so a second request during either is ignored
    // here.
    if (visual->getActionByTag(carouselTabsShowActionTag) != nullptr) {
        return;
    }
    // The change takes 0.4 + 0.3 + 0.4 = 1.1 s. The colours are set while the tabs are faded out,
    // and the pending type is read at that moment rather than at the start, so a choice made
    // during the fade takes precedence over the captured one.
    eng::Action* change = eng::Sequence::create(
        {eng::FadeOut::create(TabsSwitchOutSeconds), eng::CallFunc::create([this, buttons, type] {
             if (buttons != nullptr) {
                 buttons->setVisible(false);
             }
             processLeaderboardUIButtons(_pendingScoresType > 0 ? _pendingScoresType : type);
             _pendingScoresType = 0;
         }),
            eng::DelayTime::create(TabsSwitchWait), eng::FadeIn::create(TabsSwitchInSeconds),
            eng::CallFunc::create(showButtons)});
    change->setTag(carouselTabsShowActionTag);
    visual->runAction(change);
}

} // namespace kz2
