/*
 * Brings the carousel onto the screen and takes it off again. The ways of adding it all end in the
 * overload with an index, which attaches the panel, restores the suit pages, moves five entries in
 * around the selection and queues sound, touches and hint as one sequence on the panel. Three ways
 * of removing it slide, fade or drop the panel. The panel is detached without cleanup, so it can
 * be added again later. _introRunning and _selectionSoundMuted are raised on entry, and the centre
 * entry's arrival clears the first.
 */
#include "UI/Carousel.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/ActionTags.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/ScrollPageLoopVerticalView.h"
#include "EngineExt/ScrollPageView.h"
#include "Managers/CharactersManager.h"
#include "Platform/AudioManager.h"
#include "Render/Sprite.h"
#include "Scene/Scheduler.h"
#include "Timeline/Timeline.h"
#include "UI/CarouselGeometry.h"
#include "UI/CarouselParts.h"
#include "UI/CharacterSelectorDelegate.h"
#include "Utils/SceneQueries.h"
#include "Widgets/Text.h"
#include "Widgets/Widget.h"

#include <algorithm>
#include <array>

namespace kz2 {

using namespace carousel;

namespace {

constexpr const char* TransitionInSound = "audio-ogg/ui/ui_ch_carousel_transition_in_v3.ogg";
constexpr const char* TransitionOutSound = "audio-ogg/ui/ui_ch_carousel_transition_out_v3.ogg";
constexpr float HiddenBelow = -250.0f; // points: where entries wait to move in
// One delay for each visible slot, so the length must stay 2 * AroundCentre + 1. The outer and
// right-hand entries come first, and the selection in slot 2 starts last, at 0.2 s.
constexpr std::array<float, 5> MoveInDelays {0.0f, 0.15f, 0.2f, 0.05f, 0.1f}; // seconds, left to right
constexpr int AroundCentre = 2; // entries shown on each side of the selection
constexpr float MoveInSeconds = 0.4f;
constexpr float SpotlightStartScale = 0.25f;
constexpr float SpotlightFadeSeconds = 0.3f;
constexpr float SoundLead = 0.2f; // seconds the show's sound starts before the entries arrive
constexpr float TouchesAfter = 0.8f;
constexpr float HintAfter = 0.5f;
constexpr float SuitsOpacitySeconds = 1.0f;
constexpr float BarFadeSeconds = 0.35f;
constexpr float TapTextDelay = 0.5f;
constexpr float MoveOutStep = 0.075f; // seconds between entries leaving
constexpr float MoveOutSeconds = 0.45f;
constexpr float MoveOutLengthStep = 0.1f;
constexpr float SpotlightOutSeconds = 0.25f;
constexpr float SuitsOutSeconds = 0.1f;
constexpr float TapTextOutSeconds = 0.25f;
constexpr float TabsOutSeconds = 0.25f;

void stopMusic()
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->stopBackgroundMusic(false);
    }
}

} // namespace

void CharacterSelectionScreenController::addToParentWithDelay(
    eng::Node* parent, float delay, std::uint16_t camera)
{
    if (parent == nullptr) {
        return;
    }
    const int index = getSelectedCharacterCategoryIndex(
        CharactersManager::getInstance().getCurrentCharacterCategoryName());
    addToParentWithDelayAndSelection(parent, delay, index, camera);
}

void CharacterSelectionScreenController::addToParentWithDelayAndSelection(
    eng::Node* parent, float delay, const std::string& category, std::uint16_t camera)
{
    addToParentWithDelayAndSelection(parent, delay, getSelectedCharacterCategoryIndex(category), camera);
}

void CharacterSelectionScreenController::addToParentWithSelection(
    eng::Node* parent, const std::string& category, std::uint16_t camera)
{
    if (parent != nullptr) {
        addToParentWithDelayAndSelection(parent, 0.0f, category, camera);
    }
}

void CharacterSelectionScreenController::addToParent(eng::Node* parent, std::uint16_t camera)
{
    if (parent != nullptr) {
        addToParentWithDelayAndSelection(
            parent, 0.0f, CharactersManager::getInstance().getCurrentCharacterName(), camera);
    }
}

// Does nothing without a panel or a parent. The intro flag goes up before the carousel is touched,
// so a resume arriving meanwhile does not make it settle on a page. showEntriesFrom works from the
// content offset and the entries' carousel indices, so both must be in place by the time it is
// called.
void CharacterSelectionScreenController::addToParentWithDelayAndSelection(
    eng::Node* parent, float delay, int selection, std::uint16_t camera)
{
    if (!_panelNode || parent == nullptr) {
        return;
    }
    _selectionSoundMuted = _introRunning = true;
    _paused = false;
    initValues();
    if (_panelNode->getParent() == nullptr) {
        parent->addChild(_panelNode.get());
    } else {
        // A panel that is still leaving has its own detachment waiting at the end of an action.
        // Stopping the actions keeps it attached for the new show.
        _panelNode->stopAllActions();
    }
    _panelNode->setCameraMask(camera, true);
    _panelNode->setPosition(_panelBasePosition + eng::Vec2 {0.0f, visibleSize().height});

    turnSuitsToStoredPages();
    sortWithCategoryAll(selection);
    assignCostumeCategoryVisualParameters(getSelectedCharacterCategoryName(selection), 0.0f);
    showEntriesFrom(selection, delay);
    runShowSequence(delay);
    resetShowState();
}

// Puts each suit list directly on its remembered page, without animation: page 2 with a height of
// 300 gives y = 600. A category with no stored page starts at 0. Running list animations are
// stopped first, as they would move the container away again.
void CharacterSelectionScreenController::turnSuitsToStoredPages()
{
    for (CharacterDescScroll& entry : _entries) {
        if (entry.suitsView == nullptr) {
            continue;
        }
        entry.suitsView->stopCustomAnimatedAction();
        const auto page = _suitPageByCategory.find(entry.category);
        const float stored
            = page == _suitPageByCategory.end() ? 0.0f : static_cast<float>(page->second.asInt());
        entry.suitsView->getContainer()->setPosition({0.0f, entry.suitsView->pageSize.height * stored});
    }
}

// The show's sound just before the entries arrive, then the touches, then the hint.
void CharacterSelectionScreenController::runShowSequence(float delay)
{
    // With a delay of 1 s the sound comes at 0.8 s, touches at 1.6 s and the hint at 2.1 s,
    // followed by one second of opacity updates. A delay under 0.2 s leaves no room for the lead,
    // so the sound starts at once and touches follow 0.8 s later. Since the steps run on the
    // panel, stopping its actions on removal also keeps onShown from turning touches back on.
    _panelNode->runAction(eng::Sequence::create(
        {eng::DelayTime::create(std::max(delay - SoundLead, 0.0f)), eng::CallFunc::create([] {
             if (getSceneMode() == 0) {
                 playSound(TransitionInSound);
             }
         }),
            eng::DelayTime::create(TouchesAfter), eng::CallFunc::create([this] { onShown(); }),
            eng::DelayTime::create(HintAfter),
            eng::CallFunc::create([this] { startIntroducingVerticalOptionAnimation(); }),
            CallbackUpdateAction::create(SuitsOpacitySeconds,
                [this](float, CallbackUpdateAction*) { updateSuitsSelectorOpacity(); })}));
}

// Puts the parts around the carousel back to their starting look. The tap text and level bar are
// left transparent here, and onShown brings them in.
void CharacterSelectionScreenController::resetShowState()
{
    _maskMonsterAnimating = false;
    _maskMonsterFrame = 0;
    _maskMonsterScale = 1.0f;
    updateSuitsSelectorOpacity();
    if (_maskMonsterTimeline) {
        _maskMonsterTimeline->gotoFrameAndPause(0);
    }
    updateMaskMonsterScale();
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->stopAllActions();
        _tapToPlayText->setOpacity(0);
    }
    hideLeaderboardUIControls(0.0f);
    if (eng::Node* layer = getSceneLayerNode(SceneLayerIndex::Background)) {
        // A node can have one parent, so the widget is detached before it joins the background
        // layer. Passing false spares it the cleanup, since it is about to be used again.
        _touchWidget->removeFromParentAndCleanup(false);
        layer->addChild(_touchWidget.get());
    }
    _levelBar.setOpacity(0);
    if (_selectorDelegate != nullptr) {
        _selectorDelegate->onSelectorUpdate();
    }
}

void CharacterSelectionScreenController::showEntriesFrom(int selection, float delay)
{
    const float offsetX = _carousel->getContentOffset().x;
    for (CharacterDescScroll& entry : _entries) {
        // removeFromParentAnimated leaves entries faded out, so the opacity has to be restored
        // before a new show.
        entry.node->setOpacity(255);
        if (entry.spotlight != nullptr) {
            entry.spotlight->setOpacity(0);
        }
        // Slot from the left, with the selection in slot 2: for selection 3, index 1 gets slot 0
        // and index 5 gets slot 4. Entries outside the five slots are placed at their position
        // without moving.
        const int k = entry.carouselIndex - selection + AroundCentre;
        if (k < 0 || k >= static_cast<int>(MoveInDelays.size())) {
            entry.node->setPosition(entry.position);
            continue;
        }
        const eng::Vec2 p = getCarouselNodeOffset(entry, _zoomCoefficient);
        entry.node->stopActionByTag(carouselEntryInActionTag);
        entry.node->setPosition({p.x - offsetX, HiddenBelow});
        const bool centre = k == AroundCentre;
        eng::Action* moveIn = eng::Sequence::create(
            {eng::DelayTime::create(MoveInDelays[static_cast<std::size_t>(k)] + delay),
                eng::CallFunc::create([this, centre] {
                    if (centre) {
                        // The countdown to loading the chosen world starts at half its usual
                        // length, as the centre entry begins to move rather than when it lands.
                        _transitionTimer = _timeToTransite * 0.5f;
                    }
                }),
                eng::EaseBackOut::create(eng::MoveTo::create(MoveInSeconds, {p.x - offsetX, p.y})),
                eng::CallFunc::create([this, centre, selection] {
                    if (centre) {
                        showSequenceReachedCentre(selection);
                    }
                })});
        moveIn->setTag(carouselEntryInActionTag);
        entry.node->runAction(moveIn);
    }
}

// Spotlights open up on the entries off screen as well, so that scrolling to one finds it lit. The
// final scale depends on whether the entry is the selected one.
void CharacterSelectionScreenController::showSequenceReachedCentre(int selection)
{
    for (CharacterDescScroll& entry : _entries) {
        if (entry.spotlight == nullptr) {
            continue;
        }
        entry.spotlight->setScale(SpotlightStartScale);
        const float scale = entry.carouselIndex == selection ? _selectedScale : _unselectedScale;
        entry.spotlight->runAction(eng::Spawn::create({eng::FadeIn::create(SpotlightFadeSeconds),
            eng::EaseBackOut::create(eng::ScaleTo::create(MoveInSeconds, scale))}));
    }
    _introRunning = false;
}

void CharacterSelectionScreenController::onShown()
{
    // An unlock that is still to play keeps touches off. Turning them on here would let the player
    // interrupt it.
    if (!holdsTouchesForUnlock()) {
        setTouchesEnabled(true);
    }
    _levelBar.fadeIn(BarFadeSeconds);
    startTapToPlayAnimation(TapTextDelay, true);
}

// Slides the entries out below and detaches the panel when they are gone. Stopping the panel's
// actions first cancels an unfinished show sequence and a delayed unload.
void CharacterSelectionScreenController::removeFromParent()
{
    if (!_panelNode) {
        return;
    }
    _selectionSoundMuted = true;
    stopFillingLevelBar();
    _panelNode->stopAllActions();
    _carousel->stopPreviousAnimatedAction();
    setTouchesEnabled(false);

    const float offsetX = _carousel->getContentOffset().x;
    // The offset is capped at 0, so a carousel pulled beyond its first entry still yields the
    // centre for its edge.
    const int centre = centringAt(std::min(offsetX, 0.0f)).c;
    float total = 0.0f;
    for (CharacterDescScroll& entry : _entries) {
        const int k = entry.carouselIndex - centre + AroundCentre;
        if (k < 0 || k >= static_cast<int>(MoveInDelays.size())) {
            continue;
        }
        const eng::Vec2 p = getCarouselNodeOffset(entry, _zoomCoefficient);
        eng::Action* moveOut
            = eng::Sequence::create({eng::DelayTime::create(MoveOutStep * static_cast<float>(k)),
                eng::EaseBackIn::create(eng::MoveTo::create(MoveOutSeconds, {p.x - offsetX, HiddenBelow}))});
        moveOut->setTag(carouselEntryOutActionTag);
        entry.node->runAction(moveOut);
        if (entry.spotlight != nullptr) {
            entry.spotlight->runAction(eng::FadeOut::create(SpotlightOutSeconds));
        }
        // Grows by 0.1 s a slot while the start delay grows by 0.075 s, so the panel outlasts the
        // moves: slot 4 is out at 0.3 + 0.45 = 0.75 s, and the panel goes at 0.85 s.
        total = std::max(total, MoveOutSeconds + MoveOutLengthStep * static_cast<float>(k));
    }
    eng::Node* panel = _panelNode.get();
    _panelNode->runAction(eng::EaseCircleIn::create(eng::Sequence::create(
        {eng::Spawn::create({eng::DelayTime::create(total),
             CallbackUpdateAction::create(
                 SuitsOutSeconds, [this](float, CallbackUpdateAction*) { updateSuitsSelectorOpacity(); })}),
            eng::CallFunc::create([panel] { panel->removeFromParentAndCleanup(false); })})));

    playSound(TransitionOutSound);
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->stopAllActions();
        _tapToPlayText->runAction(eng::EaseBounceIn::create(eng::FadeTo::create(TapTextOutSeconds, 0)));
    }
    _levelBar.fadeOut(BarFadeSeconds);
    hideLeaderboardUIControls(TabsOutSeconds);
    stopMusic();
    detachTouchWidget();
    // Without the poll, a package that finishes loading later sends no theme switch from a screen
    // that has left.
    scheduler()->unschedule(this, ResourcesTimerKey);
}

// Fades the visible entries where they stand instead of sliding them, over the caller's duration.
// Unlike removeFromParent it plays no sound and leaves the music running.
void CharacterSelectionScreenController::removeFromParentAnimated(float duration)
{
    if (!_panelNode) {
        return;
    }
    _selectionSoundMuted = true;
    stopFillingLevelBar();
    _panelNode->stopAllActions();
    setTouchesEnabled(false);
    const int centre = centringAt(std::min(_carousel->getContentOffset().x, 0.0f)).c;
    for (CharacterDescScroll& entry : _entries) {
        const int k = entry.carouselIndex - centre + AroundCentre;
        if (k < 0 || k >= static_cast<int>(MoveInDelays.size())) {
            continue;
        }
        entry.node->runAction(eng::FadeOut::create(duration));
        if (entry.spotlight != nullptr) {
            entry.spotlight->runAction(eng::FadeOut::create(duration));
        }
    }
    eng::Node* panel = _panelNode.get();
    _panelNode->runAction(eng::Sequence::create({eng::EaseCircleIn::create(eng::DelayTime::create(duration)),
        eng::CallFunc::create([panel] { panel->removeFromParentAndCleanup(false); })}));
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->stopAllActions();
        _tapToPlayText->runAction(eng::EaseBounceIn::create(eng::FadeTo::create(duration, 0)));
    }
    hideLeaderboardUIControls(duration);
    _levelBar.fadeOut(duration);
    detachTouchWidget();
    scheduler()->unschedule(this, ResourcesTimerKey);
}

void CharacterSelectionScreenController::removeFromParentImmediate()
{
    if (!_panelNode) {
        return;
    }
    // The intro flag is raised here too, so that a resume received while the panel is off the
    // scene does not set the carousel moving.
    _selectionSoundMuted = _introRunning = true;
    stopFillingLevelBar();
    setTouchesEnabled(false);
    _panelNode->stopAllActions();
    _panelNode->removeFromParentAndCleanup(false);
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->stopAllActions();
        _tapToPlayText->setOpacity(0);
    }
    hideLeaderboardUIControls(0.0f);
    stopMusic();
    detachTouchWidget();
    scheduler()->unschedule(this, ResourcesTimerKey);
}

// Sees the slides in and out through their tags. The fades of removeFromParentAnimated carry no
// tag and are not counted.
bool CharacterSelectionScreenController::isMovingActionActive() const
{
    for (const CharacterDescScroll& entry : _entries) {
        if (entry.node->getActionByTag(carouselEntryInActionTag) != nullptr
            || entry.node->getActionByTag(carouselEntryOutActionTag) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace kz2
