/*
 * Plays the filling of the level bar with the points of a run, and the show that opens a locked
 * entry. A filling runs as one tagged action on the panel, stars and coin countdown side by side,
 * and an unlock runs on the carousel's container, passing from the lock's pop through the shine to
 * onShineEnded. _levelFillingState ties them together: it tells whether a filling may be cut short
 * and whether touches are being held. Delayed steps carry a carousel index and look the entry up
 * again when they fire.
 */
#include "UI/Carousel.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/ActionTags.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollPageLoopVerticalView.h"
#include "EngineExt/ScrollPageView.h"
#include "Managers/CharactersManager.h"
#include "Platform/AudioManager.h"
#include "Render/Sprite.h"
#include "Resources/SceneFileCache.h"
#include "Storage/EncryptedValueMap.h"
#include "Timeline/Timeline.h"
#include "UI/CarouselGeometry.h"
#include "UI/CarouselParts.h"
#include "Widgets/Widget.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz2 {

using namespace carousel;

namespace {

constexpr const char* ShineScene = "unlock-shine";
constexpr int NoEntry = -2; // no carousel index: the mask monster is -1
constexpr const char* StarsSound = "audio-ogg/ui/ui_stars_flying.ogg";
constexpr const char* ShineSound = "audio-ogg/ui/ui_counter_shine.ogg";
constexpr const char* ChangeSound = "audio-ogg/ui/ui_ch_change.ogg";
constexpr const char* UnlockSound = "audio-ogg/ui/ui_ch_unlock.ogg";
constexpr float CountdownSeconds = 1.0f;
constexpr float CountdownOvershoot = 0.01f; // points past the end, so that the last step reaches it
constexpr float LockSwell = 0.25f; // the lock's extra scale at the height of the countdown
constexpr float FillingTailSeconds = 2.0f;
constexpr float FullPercent = 100.0f;
constexpr float BarGrowSeconds = 0.25f;
constexpr float BarGrownScale = 1.18f;
constexpr float GlowSeconds = 1.0f;
constexpr float GlowHoldSeconds = 1.0f;
constexpr float BarShrinkSeconds = 0.15f;
constexpr float ScrollToUnlockSeconds = 0.5f;
constexpr float AfterPopSeconds = 0.5f;
constexpr float UnlockZoomSeconds = 0.5f;
constexpr float BeforeThemeSeconds = 0.25f;
constexpr float LockPopScale = 1.2f;
constexpr float LockPopDegrees = 4.0f;
constexpr float LockPopSeconds = 0.15f;
constexpr eng::Vec2 ShineOffset {2.0f, -17.0f}; // from the lock's place
constexpr float CostumePulseScale = 1.15f;
constexpr float CostumePulseSeconds = 0.25f;

void setCoinsLabel(std::int32_t value)
{
    MsgWithInt label(Msg_Set_Coins_Label, value);
    sendMessage(label);
}

} // namespace

// With reachedLevel 4 this finds a locked entry of level 5. It gives null when that entry is
// already open or the carousel has none, and callers rely on that.
CharacterDescScroll* CharacterSelectionScreenController::nextUnlockEntry()
{
    // The entry that a completed level opens: the one after the level reached, not the one browsed.
    const int next = CharactersManager::getInstance().reachedLevel + 1;
    for (CharacterDescScroll& entry : _entries) {
        if (!entry.unlocked && entry.level == next) {
            return &entry;
        }
    }
    return nullptr;
}

// Spends the pending points once, either through the animation or by crediting them directly, and
// then clears them together with the coins.
void CharacterSelectionScreenController::startFillingLevelBar()
{
    CharactersManager& characters = CharactersManager::getInstance();
    if (_pendingLevelPoints < 1) {
        // Nothing of this run is waiting, so coins kept from before an exit stay for the next run.
        onStopLevelFilling();
        return;
    }
    // Only points earned for the level the bar is showing are animated. Points of another level
    // are added without a show, and the label drops straight to 0.
    if (_pendingPointsLevel == characters.fillingLevel) {
        playFillingLevelBar(_pendingLevelPoints);
    } else {
        characters.addLevelPoints(_pendingLevelPoints, _pendingPointsLevel);
        setCoinsLabel(0);
        onStopLevelFilling();
    }
    // Cleared on both paths, so a second call takes the early return above and can't count the
    // points again.
    _pendingLevelPoints = 0;
    Globals::CoinsCollected = 0;
    UserSettings& settings = UserSettings::getInstance();
    // The saved coins are cleared along with those in memory, so the two counts agree.
    settings.setIntegerForKey("coins", 0);
    settings.synchronize();
}

// Decides how many points the bar takes and what state that brings, then starts the stars and the
// countdown. The state has to be set before prepareUnlockOf, which reads it and may change it.
void CharacterSelectionScreenController::playFillingLevelBar(int coins)
{
    CharactersManager& characters = CharactersManager::getInstance();
    const int level = characters.fillingLevel;
    const int current = characters.getCurrentLevelPoints(level);
    const int required = characters.getNextLevelPoints(level);
    // The bar takes no more than the level still needs. With 70 of 100 points and 50 coins, points
    // is 30 and the state becomes StarsToUnlock; with 20 coins it is 20 and the state is Stars.
    // The 64-bit type keeps the difference and the sum below from overflowing.
    const int points = static_cast<int>(std::min<std::int64_t>(coins, std::int64_t {required} - current));
    // At the highest level there is nothing left to fill, whatever the coins.
    const int filled = characters.reachedLevel == characters.maxLevel ? 0 : points;
    if (filled <= 0) {
        _levelFillingState = LevelFilling::Idle;
    } else {
        _levelFillingState = static_cast<std::int64_t>(current) + coins < required
            ? LevelFilling::Stars
            : LevelFilling::StarsToUnlock;
    }

    // A level whose characters a word or gem set opened already announces no unlock: the touches
    // held for one come back.
    const bool announces = !characters.isLevelOwned(level + 1);
    CharacterDescScroll* unlock = announces ? nextUnlockEntry() : nullptr;
    // Called even with null and even when nothing will be filled, because it also takes away the
    // sparkles of an earlier filling.
    prepareUnlockOf(unlock);

    _levelBar.pointsToAdd = filled;
    // A level of 80 points gives 1.25 percent a point. The max avoids dividing by zero.
    _levelBar.percentPerPoint = FullPercent / static_cast<float>(std::max(required, 1));
    if (filled <= 0) {
        if (_levelFillingState == LevelFilling::Idle) {
            // No action will run, so the end of the filling is announced at once for those who
            // wait for it.
            onStopLevelFilling();
        }
        return;
    }
    // Both flags are reset before the stars' action is built and run, since its last step sets
    // allStarsLaunched.
    _levelBar.fillingFinished = false;
    _levelBar.allStarsLaunched = false;

    eng::FiniteTimeAction* stars = starsAction(current, filled);
    eng::FiniteTimeAction* countdown
        = countdownAction(unlock != nullptr ? unlock->carouselIndex : NoEntry, current, coins, filled);
    if (_levelFillingState != LevelFilling::Idle) {
        playSound(StarsSound);
    }
    // The stars and the countdown take up to a second, and the tail keeps the tagged action alive
    // for two more. The tag lets stopFillingLevelBar end the whole of it.
    eng::Action* filling = eng::Sequence::create(
        {eng::Spawn::create({stars, countdown}), eng::DelayTime::create(FillingTailSeconds)});
    filling->setTag(carouselFillingActionTag);
    _panelNode->runAction(filling);
}

// Sparkles on the lock that the filling will open; with none to open, the touches held for it come back.
void CharacterSelectionScreenController::prepareUnlockOf(CharacterDescScroll* unlock)
{
    // Taken off its old lock first, as a node can have only one parent. The member's own reference
    // keeps it alive meanwhile.
    if (_unlockSparklesNode) {
        _unlockSparklesNode->removeFromParentAndCleanup(true);
    }
    if (unlock != nullptr && unlock->lockNode != nullptr) {
        if (_unlockSparklesNode) {
            unlock->lockNode->addChild(_unlockSparklesNode.get());
            // The mask is copied after attaching and passed down to the children, so the sparkles
            // are drawn by the same camera as the lock.
            _unlockSparklesNode->setCameraMask(unlock->lockNode->getCameraMask(), true);
            if (_unlockSparklesTimeline) {
                // A clone runs and the member stays a pattern for the next filling; the earlier
                // clone went with the cleanup above.
                eng::Timeline* sparkles = _unlockSparklesTimeline->clone();
                _unlockSparklesNode->runAction(sparkles);
                sparkles->gotoFrameAndPlay(0, false);
            }
        }
        // Touches are held only when this filling completes the level; a filling in the Stars
        // state may be interrupted.
        if (_levelFillingState == LevelFilling::StarsToUnlock) {
            setTouchesEnabled(false);
        }
    } else if (_levelFillingState == LevelFilling::StarsToUnlock) {
        // Nothing unlocks, so the touches that were held for the unlock come back.
        _levelFillingState = LevelFilling::Stars;
        // While the panel has no parent the touches are left as they are.
        if (_panelNode->getParent() != nullptr) {
            setTouchesEnabled(true);
        }
    }
}

// A star a point, spread over a second, each raising the bar's count by one.
eng::FiniteTimeAction* CharacterSelectionScreenController::starsAction(int current, int filled)
{
    std::vector<eng::FiniteTimeAction*> stars;
    // Needs filled to be at least 1, which the caller has checked. With current 70 and filled 4
    // the bar is set to 71, 72, 73 and 74 at 0, 0.25, 0.5 and 0.75 seconds.
    const float gap = 1.0f / static_cast<float>(filled);
    for (int i = 1; i <= filled; ++i) {
        stars.push_back(eng::CallFunc::create([this, current, i] { _levelBar.updatePoints(current + i); }));
        // No pause follows the last star, so the closing call comes directly after it.
        if (i < filled) {
            stars.push_back(eng::DelayTime::create(gap));
        }
    }
    stars.push_back(eng::CallFunc::create([this, current, filled] {
        // Sets the final count once more and reports that no more stars will come, which lets the
        // bar close the filling.
        _levelBar.updatePoints(current + filled);
        _levelBar.allStarsLaunched = true;
        _levelBar.finishIfLanded();
    }));
    return eng::Sequence::create(stars);
}

// The coins label counting down while the lock that the filling opens swells and settles.
eng::FiniteTimeAction* CharacterSelectionScreenController::countdownAction(
    int lockIndex, int current, int coins, int filled)
{
    // Read once when the action is built, so the lock swells from one fixed scale throughout.
    const float swell = _unselectedScale;
    return eng::EaseCubicInOut::create(eng::ActionFloat::create(CountdownSeconds, static_cast<float>(current),
        static_cast<float>(current + filled) + CountdownOvershoot,
        [this, lockIndex, swell, current, coins, filled](float v) {
            // Points counted so far, from 0 to just over filled. The range starts at current,
            // hence the subtraction.
            const float done = v - static_cast<float>(current);
            if (CharacterDescScroll* entry = entryWithIndex(lockIndex); entry && entry->lockNode) {
                // Half a sine wave: with 30 coins all going into the bar, 15 points done give
                // sin(pi / 2) = 1 and 1.25 times the usual scale, and 30 bring it back to about
                // the usual one.
                const float scale = swell
                    * (1.0f
                        + LockSwell * std::sin(std::numbers::pi_v<float> * done / static_cast<float>(coins)));
                entry->lockNode->setScale(scale);
                if (entry->lockShadow != nullptr) {
                    entry->lockShadow->setScale(scale);
                }
            }
            // Scaled so that the label reaches 0 even when the level takes fewer points than there
            // are coins. With 50 coins and 30 filled, 15 points done show 25.
            const float left = static_cast<float>(coins) * (1.0f - done / static_cast<float>(filled));
            // Adding 0.5 rounds to the nearest whole number, and the max covers the overshoot,
            // which takes left slightly below 0.
            setCoinsLabel(std::max(0, static_cast<int>(left + 0.5f)));
        }));
}

// Accepts null, so the result of nextUnlockEntry can be passed in directly.
void CharacterSelectionScreenController::restoreLockScale(CharacterDescScroll* entry)
{
    if (entry == nullptr) {
        return;
    }
    if (entry->lockNode != nullptr) {
        entry->lockNode->setScale(_unselectedScale);
    }
    if (entry->lockShadow != nullptr) {
        entry->lockShadow->setScale(_unselectedScale);
    }
}

void CharacterSelectionScreenController::stopFillingLevelBar()
{
    // Only a filling that opens nothing may be cut short. StarsToUnlock and UnlockPlaying run on,
    // since the touches they hold come back through their own steps.
    if (_levelFillingState != LevelFilling::Stars) {
        return;
    }
    _levelFillingState = LevelFilling::Idle;
    // Stopping the countdown midway would leave the lock at whatever size it had reached.
    restoreLockScale(nextUnlockEntry());
    _panelNode->stopActionByTag(carouselFillingActionTag);
    _levelBar.breakUpdatingProcess();
    // The countdown's remaining steps won't run, so the label is set to its end value here.
    setCoinsLabel(0);
    setTouchesEnabled(true);
    broadcast(Msg_Level_Bar_Stopped);
}

// Starts a filling that is still waiting and cuts it short straight away, so the pending points
// are dealt with and not left over. If it turns out to open an entry, the stop does nothing and
// the filling plays on.
bool CharacterSelectionScreenController::checkFillingLevelBar()
{
    if (_levelFillingState == LevelFilling::Idle && _pendingLevelPoints > 0) {
        startFillingLevelBar();
    }
    stopFillingLevelBar();
    return true;
}

void CharacterSelectionScreenController::onStopLevelFilling()
{
    // The state changes before the broadcast, so a receiver that reads it finds Idle.
    _levelFillingState = LevelFilling::Idle;
    broadcast(Msg_Level_Bar_Stopped);
}

// Brings the carousel and the selected entry's suit column to rest, so that no earlier scroll
// works against the show that follows.
void CharacterSelectionScreenController::stopSuitsOfSelection()
{
    _carousel->stopPreviousAnimatedAction();
    const CharacterDescScroll* selected = getLastSelectedCharacterDesc();
    if (selected == nullptr || selected->suitsView == nullptr) {
        return;
    }
    ScrollPageLoopVerticalView* list = selected->suitsView;
    list->stopPreviousAnimatedAction();
    // Stopping midway can leave the column between two suits, so it is put exactly on its current
    // page: page 2 gives twice the page height. A negative page counts as page 0.
    list->getContainer()->setPosition(
        {0.0f, list->pageSize.height * static_cast<float>(std::max(list->getCurrentPage(), 0))});
}

// The full show for an entry opened by level. The bar grows, glows and shrinks in 1.4 seconds, the
// carousel scrolls for 0.5, and the lock pops at about 1.9. The zoom starts half a second later
// and the change of theme 0.25 after that, while the zoom is still running.
void CharacterSelectionScreenController::playUnlockAnimation(CharacterDescScroll* entry)
{
    if (entry == nullptr) {
        return;
    }
    stopSuitsOfSelection();
    // Held until onShineEnded gives them back.
    setTouchesEnabled(false);
    _levelFillingState = LevelFilling::UnlockPlaying;
    // Index and category are copied, as the later steps fire long after this call and mustn't
    // depend on the entry pointer.
    const int index = entry->carouselIndex;
    const std::string category = entry->category;
    eng::Node* container = _carousel->getContainer();
    const auto barScale = [this](float v) { _levelBar.setBarScale(v, v); };
    // Read now although the scroll begins only after the bar's part. Scrolling was stopped above
    // and touches are off, which keeps the container where it is until then.
    const float fromX = container->getPositionX();
    eng::Action* show = eng::Sequence::create({
        eng::EaseCubicInOut::create(
            eng::ActionFloat::create(BarGrowSeconds, _levelBar.getBarScale(), BarGrownScale, barScale)),
        eng::CallFunc::create([this] {
            _levelBar.runGlowEffect(GlowSeconds);
            playSound(ShineSound);
        }),
        eng::DelayTime::create(GlowHoldSeconds),
        eng::EaseCubicInOut::create(
            eng::ActionFloat::create(BarShrinkSeconds, BarGrownScale, 1.0f, barScale)),
        eng::CallFunc::create([] { playSound(ChangeSound); }),
        eng::EaseCubicInOut::create(
            eng::ActionFloat::create(ScrollToUnlockSeconds, fromX, offsetForIndex(index),
                [this](float x) {
                    // Only x is animated; y is read back at each step and kept.
                    _carousel->setContentOffset({x, _carousel->getContentOffset().y}, false);
                })),
        eng::Spawn::create({lockPop(entry, true), costumePulse(entry)}),
        eng::DelayTime::create(AfterPopSeconds),
        eng::CallFunc::create(
            [this, index] { zoomInSelectionAnimated(index, UnlockZoomSeconds, UnlockZoomSeconds); }),
        eng::DelayTime::create(BeforeThemeSeconds),
        eng::CallFunc::create([this, category] { makeTransitionToSuitCategory(category); }),
    });
    show->setTag(carouselUnlockActionTag);
    container->runAction(show);
}

// The shorter show for an entry opened by its sku: the lock pops and the costume pulses at once,
// with no bar, scroll, zoom or change of theme, and no message for the menu.
void CharacterSelectionScreenController::playUnlockAnimationBySku(CharacterDescScroll* entry)
{
    if (entry == nullptr) {
        return;
    }
    stopSuitsOfSelection();
    setTouchesEnabled(false);
    _levelFillingState = LevelFilling::UnlockPlaying;
    // Nothing follows the two delays; they keep the tagged action alive for 0.75 seconds after the
    // pop begins.
    eng::Action* show
        = eng::Sequence::create({eng::Spawn::create({lockPop(entry, false), costumePulse(entry)}),
            eng::DelayTime::create(AfterPopSeconds), eng::DelayTime::create(BeforeThemeSeconds)});
    show->setTag(carouselUnlockActionTag);
    _carousel->getContainer()->runAction(show);
}

eng::FiniteTimeAction* CharacterSelectionScreenController::lockPop(CharacterDescScroll* entry, bool announce)
{
    const int index = entry->carouselIndex;
    return eng::CallFunc::create([this, index, announce] {
        CharacterDescScroll* shown = entryWithIndex(index);
        if (shown == nullptr) {
            return;
        }
        // Set before the checks on the lock, so an entry without a lock node opens too.
        shown->unlocked = true;
        // A pop already running on this lock isn't started a second time, which would also play
        // the shine twice.
        if (shown->lockNode == nullptr
            || shown->lockNode->getActionByTag(carouselLockPopActionTag) != nullptr) {
            return;
        }
        // The shine is the last step of the pop, so it starts when the lock has reached its full
        // size and tilt.
        eng::Action* pop
            = eng::Sequence::create({eng::Spawn::create({eng::ScaleTo::create(LockPopSeconds, LockPopScale),
                                         eng::RotateTo::create(LockPopSeconds, LockPopDegrees)}),
                eng::CallFunc::create([this, index, announce] { playShine(index, announce); })});
        pop->setTag(carouselLockPopActionTag);
        shown->lockNode->runAction(pop);
        playSound(UnlockSound);
    });
}

// Swaps the lock for the shine at the same place. With announce set it also calls up the game over
// menu, without waiting for the shine to end.
void CharacterSelectionScreenController::playShine(int index, bool announce)
{
    CharacterDescScroll* entry = entryWithIndex(index);
    if (entry == nullptr || entry->lockNode == nullptr || entry->lockNode->getParent() == nullptr) {
        return;
    }
    eng::Node* lock = entry->lockNode;
    eng::Node* shine = SceneFileCache::getInstance().createNode(ShineScene);
    // Added beside the lock and not under it, because the lock is hidden below and would hide its
    // children as well.
    lock->getParent()->addChild(shine);
    shine->setCameraMask(lock->getParent()->getCameraMask(), true);
    shine->setPosition(lock->getPosition() + ShineOffset);
    entry->shineNode = shine;
    lock->setVisible(false);
    if (_unlockShineTimeline) {
        eng::Timeline* timeline = _unlockShineTimeline->clone();
        // Set before the clone starts playing, so that the last frame can't pass without the call.
        timeline->setLastFrameCallFunc([this, index] { onShineEnded(index); });
        shine->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    } else {
        // With no timeline nothing would ever report the end, so it is reported here and the
        // touches still come back.
        onShineEnded(index);
    }
    if (announce) {
        broadcast(Msg_Show_Game_Over_Menu);
    }
}

void CharacterSelectionScreenController::onShineEnded(int index)
{
    if (CharacterDescScroll* entry = entryWithIndex(index); entry && entry->shineNode) {
        // The call can come from the timeline running on this very node. The local reference keeps
        // the node alive until its removal is complete.
        eng::RefPtr<eng::Node> shine(entry->shineNode);
        entry->shineNode = nullptr;
        shine->removeFromParentAndCleanup(true);
    }
    // Outside the check above, so touches and state are restored even when the entry or its shine
    // is gone.
    setTouchesEnabled(true);
    _levelFillingState = LevelFilling::Idle;
}

eng::FiniteTimeAction* CharacterSelectionScreenController::costumePulse(CharacterDescScroll* entry)
{
    const int index = entry->carouselIndex;
    return eng::CallFunc::create([this, index] {
        CharacterDescScroll* shown = entryWithIndex(index);
        if (shown == nullptr) {
            return;
        }
        for (eng::Node* node : {shown->costumeNode, static_cast<eng::Node*>(shown->shadowSprite)}) {
            if (node != nullptr) {
                // Scales relative to the present size, and the reverse undoes it: a node at 0.8
                // grows to 0.92 and returns to 0.8. The action is made anew for each node, as a
                // running action serves one target.
                eng::ActionInterval* grow = eng::ScaleBy::create(CostumePulseSeconds, CostumePulseScale);
                node->runAction(eng::Sequence::create({grow, grow->reverse()}));
            }
        }
    });
}

// Goes down the whole tree and clears the listener of each widget. Plain nodes have none but are
// still walked through, since widgets can lie beneath them.
void CharacterSelectionScreenController::clearClickListeners(eng::Node* node)
{
    if (node == nullptr) {
        return;
    }
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(node)) {
        widget->addClickEventListener(nullptr);
    }
    for (eng::Node* child : node->getChildren()) {
        clearClickListeners(child);
    }
}

} // namespace kz2
