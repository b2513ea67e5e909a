/*
 * Lays out the character carousel as it scrolls and turns touches into moves, suit changes or the
 * start of a run. Scroll callbacks lead to processItemsInSelectionList, which works out the
 * centring from the content offset, poses the entries along the arc and makes the centred
 * character the selection. _selectorZoom is shared by these steps: a new selection sets it to 0,
 * and zoomInSelector brings it back to 1 as the carousel settles. Suit columns are scroll views of
 * their own that report to the same callbacks, so most callbacks first ask which view is calling.
 */
#include "UI/Carousel.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/ActionTags.h"
#include "EngineExt/ScrollPageLoopVerticalView.h"
#include "EngineExt/ScrollPageView.h"
#include "EngineExt/TextWidgets.h"
#include "Managers/CharactersManager.h"
#include "Platform/AudioManager.h"
#include "Render/Sprite.h"
#include "Scene/Director.h"
#include "Timeline/Timeline.h"
#include "UI/CarouselGeometry.h"
#include "UI/CarouselParts.h"
#include "UI/CharacterSelectorDelegate.h"
#include "Utils/Curves.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <cmath>

namespace kz2 {

using namespace carousel;

namespace {

constexpr const char* ChangeSound = "audio-ogg/ui/ui_ch_change_v2.ogg";
constexpr const char* OutfitSound = "audio-ogg/ui/ui_changing_outfit_v2.ogg";
constexpr float OutfitVolume = 0.02f;
constexpr int PositionedAround = 3; // entries either side of the centre that follow the arc
// An exactly centred entry has b = index + 0.5, so it looks up index - b + 2.5 = 2, the third
// angle, 5.22 degrees. Its right neighbour looks up 3.
constexpr float SpotlightWindow = 2.5f; // entries left of the centre where the angle table starts
constexpr float MaskPullFrames = 14.0f; // the mask monster's frame when fully pulled in
constexpr float MaskPullTrigger = 0.96f; // centring weight past which a pull sets the monster off
constexpr int MaskPullStartFrame = 14;
constexpr eng::Vec2 MaskPullRelease {-10.0f, 0.0f}; // points a frame the carousel springs back at
constexpr float SuitsActiveWeight = 0.75f; // a suit column takes touches only this close to the centre
constexpr float SuitFlickLeast = 20.0f; // points a frame of vertical drag that turns a suit page
constexpr float SuitTurnSpeedPerMove = 120.0f;
constexpr float SuitTurnSpeedLeast = 400.0f; // points a second
constexpr float SuitTurnSpeedMost = 700.0f;
constexpr float SuitShortMoveBelow = 2.0f; // points a frame
constexpr float SuitFlickSteepness = 20.0f; // vertical over horizontal speed that makes a flick a turn
constexpr float CarouselTapSpeed = 280.0f; // points a second
constexpr eng::Vec2 HintNudge {0.0f, 40.0f};
constexpr float HintRepeatSeconds = 3.0f;
constexpr float HintUpSeconds = 0.15f;
constexpr float HintUp = 30.0f;
constexpr float HintHopSeconds = 0.2f;
constexpr float HintHop = 45.0f;
constexpr float HintLandSeconds = 0.45f;

bool suitsStill(ScrollPageLoopVerticalView* list)
{
    return !list->isCustomAnimatedActionActive() && !list->isDragging();
}

} // namespace

eng::Vec2 CharacterSelectionScreenController::getCarouselNodeOffset(
    const CharacterDescScroll& entry, float w) const
{
    return arcPosition(
        entry.position.x, _carousel->getContentOffset().x, w, Globals::DeviceScreenCoefficient);
}

int CharacterSelectionScreenController::getSelectedItemIndexInCarousel() const
{
    return itemIndexInCarousel(_carousel->getContentOffset().x);
}

// Costume and lock hang from the spotlight's position, and their offsets are multiplied by scale
// so that they keep their place on it as it grows. An entry may lack some of the parts, hence the
// null checks.
void CharacterSelectionScreenController::poseEntry(CharacterDescScroll& entry, float l, float scale)
{
    const EntryPose pose = entryPose(l);
    if (entry.spotlight != nullptr) {
        entry.spotlight->setScale(scale);
        entry.spotlight->setPosition(pose.spotlight);
    }
    const eng::Vec2 spot = pose.spotlight;
    if (entry.costumeNode != nullptr) {
        entry.costumeNode->setPosition(
            spot + entry.costumeOffset * scale - eng::Vec2 {0.0f, pose.costumeDrop});
        entry.costumeNode->setScale(scale);
    }
    if (entry.lockNode != nullptr) {
        entry.lockNode->setPosition(spot + entry.lockOffset * scale);
        entry.lockNode->setScale(scale);
    }
    if (entry.levelNumberText != nullptr) {
        entry.levelNumberText->setPosition(pose.levelNumber);
        entry.levelNumberText->setScale(pose.levelNumberScale);
    }
    if (entry.levelText != nullptr) {
        entry.levelText->setLayeredPosition(pose.levelText);
        entry.levelText->setScale(pose.levelTextScale);
    }
}

// Brings the carousel in line with its content offset; scrolling, the zoom action and the stop
// callbacks run it. The mask monster's frame is cleared first, may be set again while the centred
// entry is laid out, and is applied at the end, so the order of these steps matters.
void CharacterSelectionScreenController::processItemsInSelectionList(bool playSound)
{
    const float offsetX = _carousel->getContentOffset().x;
    const Centring centring = centringAt(offsetX);
    if (!_maskMonsterAnimating) {
        _maskMonsterFrame = 0;
    }
    if (!_entries.empty()) {
        // With g = 0.5, half a zoom and a coefficient of 1 the weight is 0.25. It peaks when the
        // entry is exactly centred and the zoom has run to its end.
        const float l = centring.g * _selectorZoom * _zoomCoefficient;
        for (CharacterDescScroll& entry : _entries) {
            const eng::Vec2 p = getCarouselNodeOffset(entry, l);
            if (std::abs(centring.c - entry.carouselIndex) <= PositionedAround) {
                // arcPosition answers in view coordinates, but the node moves with the container,
                // so the offset is taken off again. Entries farther out keep the place they had.
                entry.node->setPosition({p.x - offsetX, p.y});
            }
            if (entry.spotlight != nullptr) {
                entry.spotlight->setRotation(
                    spotlightAngle(static_cast<float>(entry.carouselIndex) - centring.b + SpotlightWindow));
            }
            if (entry.carouselIndex == centring.c) {
                layOutCentredEntry(entry, centring, l, playSound);
            } else {
                layOutOtherEntry(entry);
            }
        }
    }
    if (_maskMonsterAnimating) {
        // poseEntry has just given the monster's costume the plain scale, so its own scale has to
        // be applied after the loop.
        updateMaskMonsterScale();
    }
    setMaskMonsterFrame(_maskMonsterFrame);
}

// Poses the centred entry by its weights and, when the centre has moved to another character,
// makes that one the selection. Both l and scale are worked out before _selectorZoom is cleared,
// so the drop to 0 shows from the next pass on.
void CharacterSelectionScreenController::layOutCentredEntry(
    CharacterDescScroll& entry, const Centring& centring, float l, bool playSound)
{
    const float g = centring.g;
    const int centred = centring.c;
    const float scale = zoomedScale(_unselectedScale, _selectedScale, g * _selectorZoom);
    paintLevel(entry, lerpColor4B(_categoryTextColor, HighlightColor, g));
    entry.highlight = g;
    if (entry.levelText != nullptr) {
        entry.levelText->setBackLayerOpacity(static_cast<std::uint8_t>(g * 255.0f));
    }
    poseEntry(entry, l, scale);
    if (entry.costumeName != nullptr) {
        entry.costumeName->setLayeredPosition(costumeNamePosition(centring.e));
        entry.costumeName->setScale(entryPose(l).costumeNameScale);
    }
    // In the slot left of the first character the zoom is held at 0 and _selectedIndex keeps the
    // last character, so pulling the monster in does not change the selection.
    if (centred < 0) {
        _panelNode->stopActionByTag(carouselZoomActionTag);
        _selectorZoom = 0.0f;
        pullMaskMonster(g);
    } else if (centred != _selectedIndex) {
        // A zoom still running belongs to the entry just left. Unless it is stopped, its next step
        // would overwrite the 0 set below.
        _panelNode->stopActionByTag(carouselZoomActionTag);
        _selectorZoom = 0.0f;
        selectSuit(entry);
        _selectedIndex = centred;
        if (playSound) {
            carousel::playSound(ChangeSound);
        }
    }
    // The browsed character's level: its scores show on the score card, and a run started now is
    // recorded under it. The slot left of the first level holds no character and keeps the level of
    // the last one, or a run started while the carousel swings past it would go to a level no
    // character has.
    if (entry.level >= 1) {
        CharactersManager::getInstance().playerLevel = entry.level;
    }
    // This runs on each pass but costs little, as assignPlayerLevel returns at once while the
    // level stays the same.
    _levelBar.assignPlayerLevel(entry.level);
    if (!_introRunning) {
        _levelBar.setOpacity(255);
    }
    updateSuitsSelector(entry.suitsView, g, scale);
}

void CharacterSelectionScreenController::pullMaskMonster(float g)
{
    if (g <= 0.0f || _maskMonsterAnimating) {
        return;
    }
    // The frame follows the pull: g = 0.48 gives 0.5 * 14 = 7.
    _maskMonsterFrame = static_cast<int>((g / MaskPullTrigger) * MaskPullFrames);
    // A finger must still be dragging, so a carousel that merely glides this far does not set the
    // animation off. Input is switched off and the touch ended with the release speed, so the
    // finger cannot hold the carousel while the animation plays.
    if (g > MaskPullTrigger && _carousel->isDragging()) {
        _maskMonsterFrame = MaskPullStartFrame;
        _carousel->inputEnabled = false;
        _carousel->endTouchWithMoveSpeed(MaskPullRelease, false);
        _carousel->setBouncePaused(true);
        playMaskMonsterAnimation(MaskPullStartFrame);
    }
}

// The caption takes the number's colour, so that the two read as one label.
void CharacterSelectionScreenController::paintLevel(CharacterDescScroll& entry, eng::Color4B colour)
{
    if (entry.levelNumberText != nullptr) {
        entry.levelNumberText->setTextColor(colour);
    }
    if (entry.levelText != nullptr) {
        entry.levelText->setTextColor(colour);
    }
}

// Gives an entry away from the centre its rest pose. The weight of 0 also closes its suit column
// to touches, unless the column is in an animated action.
void CharacterSelectionScreenController::layOutOtherEntry(CharacterDescScroll& entry)
{
    paintLevel(entry, _categoryTextColor);
    entry.highlight = 0.0f;
    if (entry.levelText != nullptr) {
        entry.levelText->setBackLayerOpacity(0);
    }
    poseEntry(entry, 0.0f, _unselectedScale);
    if (entry.costumeName != nullptr) {
        entry.costumeName->setLayeredPosition(costumeNamePosition(0.0f));
        entry.costumeName->setScale(entryPose(0.0f).costumeNameScale);
    }
    updateSuitsSelector(entry.suitsView, 0.0f, _unselectedScale);
}

// Poses one entry for a given t without looking at the centring, and leaves the costume name and
// the selection alone. The suit column gets l as its weight, so whether it takes touches depends
// on _zoomCoefficient too.
void CharacterSelectionScreenController::setPageNodeScale(CharacterDescScroll& entry, float t)
{
    const float l = _zoomCoefficient * t;
    const float scale = zoomedScale(_unselectedScale, _selectedScale, t);
    poseEntry(entry, l, scale);
    updateSuitsSelector(entry.suitsView, l, scale);
}

// Spreads the arc around the given entry with the caller's weight, whereas
// processItemsInSelectionList works around the entry under the centre.
void CharacterSelectionScreenController::setPageNodeCarouselOffset(const CharacterDescScroll& entry, float w)
{
    const float offsetX = _carousel->getContentOffset().x;
    for (CharacterDescScroll& other : _entries) {
        if (std::abs(other.carouselIndex - entry.carouselIndex) <= PositionedAround) {
            const eng::Vec2 p = getCarouselNodeOffset(other, w);
            other.node->setPosition({p.x - offsetX, p.y});
        }
    }
}

void CharacterSelectionScreenController::updateSuitsSelector(
    ScrollPageLoopVerticalView* list, float w, float scale)
{
    if (list == nullptr) {
        return;
    }
    // turnSuitsPage closes the column until the turn has stopped. Leaving input alone during an
    // animated action keeps a carousel pass from opening it too early.
    if (!list->isAnimatedActionActive()) {
        list->inputEnabled = w > SuitsActiveWeight;
    }
    const bool still = suitsStill(list);
    const float offsetY = list->getContentOffset().y;
    for (eng::Node* sprite : list->getContainer()->getChildren()) {
        sprite->setVisible(true);
        sprite->setScale(scale);
        // The sprite's place in the container plus the scroll offset is its height in the visible
        // list, which is what the fade goes by.
        sprite->setOpacity(suitOpacity(sprite->getPositionY() + offsetY, still));
    }
}

// Goes by height alone, without asking whether a column is moving, and leaves scale and input as
// they are.
void CharacterSelectionScreenController::updateSuitsSelectorOpacity()
{
    for (CharacterDescScroll& entry : _entries) {
        if (entry.suitsView == nullptr) {
            continue;
        }
        const float offsetY = entry.suitsView->getContentOffset().y;
        for (eng::Node* sprite : entry.suitsView->getContainer()->getChildren()) {
            sprite->setVisible(true);
            sprite->setOpacity(suitOpacityPlain(sprite->getPositionY() + offsetY));
        }
    }
}

void CharacterSelectionScreenController::updateMaskMonsterScale()
{
    // The front entry is taken to be the mask monster, so _entries has to keep it first.
    if (!_entries.empty() && _entries.front().costumeNode != nullptr) {
        _entries.front().costumeNode->setScale(_unselectedScale * _maskMonsterScale);
    }
}

void CharacterSelectionScreenController::setMaskMonsterFrame(int frame)
{
    if (_maskMonsterTimeline && _maskMonsterTimeline->getCurrentFrame() != frame) {
        _maskMonsterTimeline->gotoFrameAndPause(frame);
    }
}

void CharacterSelectionScreenController::zoomInSelector(float k, bool force)
{
    if ((_panelNode->getActionByTag(carouselZoomActionTag) != nullptr && !force) || _selectorZoom >= 1.0f) {
        return;
    }
    _panelNode->stopActionByTag(carouselZoomActionTag);
    eng::Action* zoom = eng::EaseCubicInOut::create(
        eng::ActionFloat::create((1.0f - _selectorZoom) * k, _selectorZoom, 1.0f, [this](float v) {
            _selectorZoom = v;
            // This pass may find a new entry under the centre; it then stops this very action and
            // clears _selectorZoom.
            processItemsInSelectionList(false);
        }));
    zoom->setTag(carouselZoomActionTag);
    _panelNode->runAction(zoom);
}

// Hops the selected entry's suit column unless it is already moving. The four moves, 30 up and
// down and then 45 up and down, add up to zero, so one round of 0.95 seconds ends where it began
// and repeats do not drift.
void CharacterSelectionScreenController::startIntroducingVerticalOptionAnimation()
{
    const CharacterDescScroll* entry = getLastSelectedCharacterDesc();
    if (entry == nullptr || entry->suitsView == nullptr || entry->suitsView->isAnimatedActionActive()
        || entry->suitsView->isDragging()) {
        return;
    }
    ScrollPageLoopVerticalView* list = entry->suitsView;
    list->relocatePageContainerWithOffset(list->getContentOffset() + HintNudge);
    list->runCustomAnimatedAction(
        eng::Sequence::create({eng::EaseSineOut::create(eng::MoveBy::create(HintUpSeconds, {0.0f, HintUp})),
            eng::EaseSineIn::create(eng::MoveBy::create(HintUpSeconds, {0.0f, -HintUp})),
            eng::EaseSineInOut::create(eng::MoveBy::create(HintHopSeconds, {0.0f, HintHop})),
            eng::EaseBounceOut::create(eng::MoveBy::create(HintLandSeconds, {0.0f, -HintHop}))}),
        HintRepeatSeconds, true);
}

CharacterDescScroll* CharacterSelectionScreenController::entryOfSuitsView(const ScrollPageBase* view)
{
    for (CharacterDescScroll& entry : _entries) {
        // The null test matters when view itself is null, as an entry without a column would
        // otherwise match.
        if (entry.suitsView != nullptr && entry.suitsView == view) {
            return &entry;
        }
    }
    return nullptr;
}

void CharacterSelectionScreenController::scrollViewDidScroll(eng::ScrollView* view)
{
    // A moving suit column needs a fresh pass too, since the opacity of its suits depends on their
    // height.
    if (view != _carousel) {
        processItemsInSelectionList(!_selectionSoundMuted);
        return;
    }
    if (!_introRunning) {
        processItemsInSelectionList(!_selectionSoundMuted);
    }
    if (_levelFillingState == LevelFilling::Stars) {
        stopFillingLevelBar();
    }
    // The delegate is told during the intro as well, although the layout pass above is skipped
    // then.
    if (_selectorDelegate != nullptr) {
        _selectorDelegate->onSelectorUpdate();
    }
}

void CharacterSelectionScreenController::scrollViewAboutToStop(ScrollPageBase* view)
{
    if (view != _carousel || _introRunning) {
        return;
    }
    // The zoom starts while the carousel is still slowing down. scrollViewDidStop makes the same
    // call, which does nothing while this zoom is running.
    zoomInSelector(0.5f, false);
    // Zero stands for a timer that is not set, so the second callback does not start a counting
    // timer afresh.
    if (_transitionTimer == 0.0f) {
        _transitionTimer = _timeToTransite;
    }
}

void CharacterSelectionScreenController::scrollViewDidStop(ScrollPageBase* view)
{
    if (view == _carousel) {
        if (_introRunning) {
            return;
        }
        if (_selectorZoom < 1.0f) {
            zoomInSelector(0.5f, false);
        } else {
            // At full zoom no action is left to repose the entries, so one more pass settles them
            // at the final offset.
            processItemsInSelectionList(false);
        }
        if (_transitionTimer == 0.0f) {
            _transitionTimer = _timeToTransite;
        }
        return;
    }
    for (CharacterDescScroll& entry : _entries) {
        if (entry.suitsView != nullptr && entry.suitsView == view) {
            entry.suitsView->inputEnabled = true;
            // A column still turning when the carousel moved on stops under another entry: the
            // centred entry keeps its own suit, or a start would play a suit it does not show.
            if (entry.carouselIndex == _selectedIndex) {
                selectSuit(entry);
            }
        }
        // The page is stored for each entry, not just for the column that stopped; an entry
        // without a column stores 0.
        _suitPageByCategory[entry.category]
            = entry.suitsView != nullptr ? entry.suitsView->getCurrentPage() : 0;
    }
}

void CharacterSelectionScreenController::scrollItemTouched(ScrollPageBase* view, int, eng::Vec2)
{
    if (view == _carousel) {
        // From this touch on, entries passing the centre play the change sound.
        _selectionSoundMuted = false;
    }
}

// Input goes off here and comes back in scrollViewDidStop, so one turn has to end before the
// column takes another touch.
void CharacterSelectionScreenController::turnSuitsPage(
    ScrollPageLoopVerticalView* list, int step, float speed, bool shortMove)
{
    list->moveToPageWithThresholdedSpeed(list->getCurrentPage() + step, speed, shortMove);
    list->inputEnabled = false;
    playSoundAtVolume(OutfitSound, OutfitVolume);
}

// Turns a page while the finger is still down, once a drag step exceeds 20 points and is more
// vertical than horizontal.
void CharacterSelectionScreenController::scrollItemDragged(
    ScrollPageBase* view, int, eng::Vec2, eng::Vec2 delta)
{
    CharacterDescScroll* entry = entryOfSuitsView(view);
    if (entry == nullptr || !entry->suitsView->isDragging()) {
        return;
    }
    if (std::abs(delta.y) <= SuitFlickLeast || std::abs(delta.y) <= std::abs(delta.x)) {
        return;
    }
    ScrollPageLoopVerticalView* list = entry->suitsView;
    // Read before the touch is cancelled, so the value does not depend on what cancelling leaves
    // behind. A v of 5 gives 600 points a second; 2 gives 240, raised to 400, and 10 gives 1200,
    // cut to 700.
    const float v = std::abs(list->getScrollDistance().y);
    list->cancelTouch(false);
    if (!list->isAnimatedActionActive()) {
        turnSuitsPage(list, delta.y > 0.0f ? 1 : -1,
            std::clamp(SuitTurnSpeedPerMove * v, SuitTurnSpeedLeast, SuitTurnSpeedMost),
            v < SuitShortMoveBelow);
    }
    // Ending the carousel's touch at zero speed keeps the same finger from dragging it sideways
    // during the turn.
    _carousel->endTouchWithMoveSpeed({0.0f, 0.0f}, true);
}

void CharacterSelectionScreenController::scrollTouchEnded(
    ScrollPageBase* view, int touchedPage, eng::Vec2 point, int)
{
    if (view == _carousel) {
        carouselTouchEnded(touchedPage, point);
    } else if (CharacterDescScroll* entry = entryOfSuitsView(view)) {
        suitsViewTouchEnded(*entry, point);
    }
}

// A moved touch can turn a page but does not start a run. A turn needs more than 20 points a frame
// vertically and over 20 times the horizontal speed: 25 against 1 passes, 25 against 2 does not.
void CharacterSelectionScreenController::suitsViewTouchEnded(CharacterDescScroll& entry, eng::Vec2 point)
{
    ScrollPageLoopVerticalView* list = entry.suitsView;
    if (list->isTouchMoved()) {
        const eng::Vec2 speed = list->getScrollDistance();
        if (std::abs(speed.y) > SuitFlickLeast && !list->isAnimatedActionActive()) {
            if (std::abs(speed.y) > std::abs(SuitFlickSteepness * speed.x)) {
                turnSuitsPage(list, speed.y > 0.0f ? 1 : -1,
                    std::clamp(
                        SuitTurnSpeedPerMove * std::abs(speed.y), SuitTurnSpeedLeast, SuitTurnSpeedMost),
                    std::abs(speed.y) < SuitShortMoveBelow);
            }
            _carousel->endTouchWithMoveSpeed({0.0f, 0.0f}, true);
        }
        return;
    }
    if (entry.carouselIndex == _selectedIndex && inCarouselBand(point.y)) {
        startPlaySession();
    }
}

// A touchedPage outside _entries leaves touched null and leads to the last branch, where an
// unmoved tap well above the band starts a run.
void CharacterSelectionScreenController::carouselTouchEnded(int touchedPage, eng::Vec2 point)
{
    const CharacterDescScroll* touched = nullptr;
    if (touchedPage >= 0 && touchedPage < static_cast<int>(_entries.size())) {
        touched = &_entries[static_cast<std::size_t>(touchedPage)];
    }
    const bool moved = _carousel->isTouchMoved();
    if (touched != nullptr && touched->carouselIndex == -1 && !moved) {
        playMaskMonsterAnimation(0);
    }
    // A zoom on its way counts as zoomed, so a tap on the selected entry need not wait for it to
    // finish.
    const bool zoomed = _selectorZoom == 1.0f || _panelNode->getActionByTag(carouselZoomActionTag) != nullptr;
    if (touched != nullptr && touched->carouselIndex == _selectedIndex && zoomed) {
        const CharacterDescScroll* selected = getLastSelectedCharacterDesc();
        // An entry with a suit column gets its tap through suitsViewTouchEnded, so the run is not
        // started from here as well.
        if (selected == nullptr || selected->suitsView == nullptr) {
            startPlaySession();
        }
    } else if (touched != nullptr) {
        stopFillingLevelBar();
        // A tap on the monster aims at the current selection and therefore moves nothing.
        const int target = touched->carouselIndex < 0 ? _selectedIndex : touched->carouselIndex;
        if (target != _selectedIndex) {
            _carousel->moveToPageWithSpeed(target, CarouselTapSpeed);
        }
    } else if (_selectedIndex >= 0 && !moved && clearOfCarouselBand(point.y)) {
        startPlaySession();
    }
}

void CharacterSelectionScreenController::scrollSwitchedLoop(ScrollPageBase* view)
{
    if (view == _carousel) {
        processItemsInSelectionList(!_selectionSoundMuted);
    }
}

} // namespace kz2
