/*
 * Runs the carousel's short shows as timed actions that feed a changing number into the layout
 * setters. The two zoom methods are opposites: each drives the costume's scale from an action on
 * the costume node, and _selectorZoom with the carousel offset from one on the panel, under a
 * shared tag so that a new zoom can replace a running one. The other two play the refusal of a
 * locked level, on its lock and the level bar, and the creature's reaction, which ends by turning
 * the carousel's input on.
 */
#include "UI/Carousel.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/Vocabulary/ActionTags.h"
#include "EngineExt/ScrollPageView.h"
#include "Managers/CharactersManager.h"
#include "Timeline/Timeline.h"
#include "UI/CarouselGeometry.h"

namespace kz2 {

using namespace carousel;

namespace {

constexpr const char* LockedClip = "locked";
constexpr eng::Vec2 LockedOffset {2.0f, -17.0f}; // from the lock's place
constexpr float PulseWait = 0.1f; // seconds
constexpr float PulseGrowSeconds = 0.1f;
constexpr float PulseScale = 1.1f;
constexpr float PulseFillSeconds = 0.2f;
constexpr float PulseSettleSeconds = 0.1f;
// The show pops the icon from this scale to 1, and the elastic step brings it back here.
constexpr float LockIconRest = 0.775f;
constexpr float LockIconSettleSeconds = 1.5f;
constexpr float LockIconPeriod = 0.3f;
constexpr float FullPercent = 100.0f;
constexpr int MaskReactFrame = 20;
constexpr float MaskReactSeconds = 0.1f;
constexpr float MaskReactScale = 1.2f;
constexpr float MaskHoldSeconds = 0.1f;
constexpr float MaskSettleFrameSeconds = 0.25f;

} // namespace

void CharacterSelectionScreenController::zoomInSelectionAnimated(
    int carouselIndex, float entryTime, float zoomTime)
{
    CharacterDescScroll* entry = entryWithIndex(carouselIndex);
    if (entry == nullptr || entry->costumeNode == nullptr) {
        return;
    }
    // How far the costume has already grown. Only the rest is animated: from 0.25, an entryTime of
    // 0.4 takes 0.3 seconds. At 1 the method returns without starting the panel's zoom either.
    const float h = zoomFraction(entry->costumeNode->getScale(), _unselectedScale, _selectedScale);
    if (h >= 1.0f) {
        return;
    }
    entry->costumeNode->stopActionByTag(carouselZoomActionTag);
    eng::Action* grow = eng::EaseCubicInOut::create(
        eng::ActionFloat::create((1.0f - h) * entryTime, h, 1.0f, [this, carouselIndex](float v) {
            // Looked up anew on each tick: _entries is a vector, and a pointer kept from the start
            // would dangle once it is rebuilt.
            if (CharacterDescScroll* shown = entryWithIndex(carouselIndex)) {
                setPageNodeScale(*shown, v);
            }
        }));
    grow->setTag(carouselZoomActionTag);
    entry->costumeNode->runAction(grow);

    // Progress lives in _selectorZoom, so a zoom that cuts another short carries on from the value
    // it reached.
    _panelNode->stopActionByTag(carouselZoomActionTag);
    eng::Action* zoom = eng::EaseCubicInOut::create(eng::ActionFloat::create(
        (1.0f - _selectorZoom) * zoomTime, _selectorZoom, 1.0f, [this, carouselIndex](float v) {
            _selectorZoom = v;
            if (CharacterDescScroll* shown = entryWithIndex(carouselIndex)) {
                setPageNodeCarouselOffset(*shown, v * _zoomCoefficient);
            }
        }));
    zoom->setTag(carouselZoomActionTag);
    _panelNode->runAction(zoom);
}

void CharacterSelectionScreenController::zoomOutSelectionAnimated(
    int carouselIndex, float entryTime, float zoomTime, bool force)
{
    CharacterDescScroll* entry = entryWithIndex(carouselIndex);
    if (entry == nullptr || entry->costumeNode == nullptr) {
        return;
    }
    const float l = zoomFraction(entry->costumeNode->getScale(), _unselectedScale, _selectedScale);
    // Read before the shrink starts: that action carries the same tag, and a later look would take
    // it for a zoom in progress and skip the panel's part. Without force, a running costume zoom
    // holds back both parts.
    const bool busy = entry->costumeNode->getActionByTag(carouselZoomActionTag) != nullptr;
    if (l > 0.0f && (!busy || force)) {
        entry->costumeNode->stopActionByTag(carouselZoomActionTag);
        eng::Action* shrink = eng::EaseCubicInOut::create(
            eng::ActionFloat::create(l * entryTime, l, 0.0f, [this, carouselIndex](float v) {
                if (CharacterDescScroll* shown = entryWithIndex(carouselIndex)) {
                    setPageNodeScale(*shown, v);
                }
            }));
        shrink->setTag(carouselZoomActionTag);
        entry->costumeNode->runAction(shrink);
    }
    if (_selectorZoom > 0.0f && (!busy || force)) {
        _panelNode->stopActionByTag(carouselZoomActionTag);
        eng::Action* unzoom = eng::EaseCubicInOut::create(eng::ActionFloat::create(
            _selectorZoom * zoomTime, _selectorZoom, 0.0f, [this, carouselIndex](float v) {
                _selectorZoom = v;
                if (CharacterDescScroll* shown = entryWithIndex(carouselIndex)) {
                    setPageNodeCarouselOffset(*shown, v);
                }
            }));
        unzoom->setTag(carouselZoomActionTag);
        _panelNode->runAction(unzoom);
    }
}

void CharacterSelectionScreenController::playLevelLockedAnimation()
{
    // The screen keeps the player level at the browsed character's, which is the locked one tapped.
    const int browsed = CharactersManager::getInstance().playerLevel;
    CharacterDescScroll* locked = nullptr;
    for (CharacterDescScroll& entry : _entries) {
        if (!entry.unlocked && entry.level == browsed) {
            locked = &entry;
            break;
        }
    }
    // A parent on _levelLockedNode means an earlier show still has it on stage, so another tap is
    // ignored until the end callback takes it off.
    if (locked == nullptr || locked->lockNode == nullptr || !_levelLockedNode
        || _levelLockedNode->getParent() != nullptr || locked->lockNode->getParent() == nullptr) {
        return;
    }
    eng::Node* lock = locked->lockNode;
    eng::Node* shake = _levelLockedNode.get();
    lock->getParent()->addChild(shake);
    lock->setVisible(false);
    shake->setCameraMask(lock->getCameraMask(), true);
    shake->setPosition(lock->getPosition() + LockedOffset);
    if (_levelLockedTimeline) {
        // The callback captures this show's lock, so it goes on a clone; the kept timeline stays
        // the pattern for the next show.
        eng::Timeline* timeline = _levelLockedTimeline->clone();
        timeline->setAnimationEndCallFunc(LockedClip, [shake, lock] {
            shake->removeFromParentAndCleanup(false);
            lock->setVisible(true);
        });
        shake->runAction(timeline);
        if (!timeline->play(LockedClip, false)) {
            timeline->gotoFrameAndPlay(0, false);
        }
    }
    if (!_panelNode) {
        return;
    }
    // Taken before the pulse, which fills the bar to 100 only for show; the settling step puts
    // this value back.
    const float percent = _levelBar.getBarPercent();
    const auto barScale = [this](float v) { _levelBar.setBarScale(v, v); };
    // Two seconds in all: 0.1 waiting, 0.1 growing to 1.1, 0.2 filling, 0.1 settling, then 1.5 for
    // the lock icon's spring back.
    _panelNode->runAction(eng::Sequence::create({eng::DelayTime::create(PulseWait),
        eng::EaseSineInOut::create(eng::ActionFloat::create(PulseGrowSeconds, 1.0f, PulseScale, barScale)),
        eng::ActionFloat::create(
            PulseFillSeconds, percent, FullPercent, [this](float v) { _levelBar.setBarPercent(v); }),
        eng::Spawn::create({eng::EaseSineInOut::create(eng::ActionFloat::create(PulseSettleSeconds,
                                LockIconRest, 1.0f, [this](float v) { _levelBar.setLockScale(v, v); })),
            eng::EaseSineInOut::create(eng::ActionFloat::create(PulseSettleSeconds, PulseScale, 1.0f,
                [this, percent](float v) {
                    _levelBar.setBarScale(v, v);
                    // The fill drops back at the first settling tick, not gradually: a bar at 40
                    // runs up to 100 and reads 40 again while it is still shrinking.
                    _levelBar.setBarPercent(percent);
                }))}),
        eng::EaseElasticOut::create(eng::ActionFloat::create(LockIconSettleSeconds, 1.0f, LockIconRest,
                                        [this](float v) { _levelBar.setLockScale(v, v); }),
            LockIconPeriod)}));
}

void CharacterSelectionScreenController::playMaskMonsterAnimation(int startFrame)
{
    if (_entries.empty()) {
        return;
    }
    const CharacterDescScroll& mask = _entries.front();
    // Only a front entry with index -1 reacts, and the tag on the panel keeps a second reaction
    // from starting over a running one.
    if (mask.carouselIndex != -1 || mask.costumeNode == nullptr || mask.shadowSprite == nullptr
        || _panelNode->getActionByTag(carouselMaskMonsterActionTag) != nullptr) {
        return;
    }
    // The sequence clears this in its last call, where it also turns the input on; cutting the
    // action short would skip both.
    _maskMonsterAnimating = true;
    const auto frame = [this](float v) {
        _maskMonsterFrame = static_cast<int>(v);
        setMaskMonsterFrame(_maskMonsterFrame);
    };
    const auto scale = [this](float v) {
        _maskMonsterScale = v;
        updateMaskMonsterScale();
    };
    // Runs from startFrame to frame 20 in 0.1 seconds while growing to 1.2, holds for 0.1, then
    // returns to frame 0 over 0.25. The bounce is let go before that return and the input only
    // after it, 0.45 seconds from the start.
    eng::Action* react = eng::Sequence::create({
        eng::Spawn::create({eng::ActionFloat::create(MaskReactSeconds, static_cast<float>(startFrame),
                                static_cast<float>(MaskReactFrame), frame),
            eng::EaseCubicInOut::create(
                eng::ActionFloat::create(MaskReactSeconds, 1.0f, MaskReactScale, scale))}),
        eng::DelayTime::create(MaskHoldSeconds),
        eng::CallFunc::create([this] { _carousel->setBouncePaused(false); }),
        eng::Spawn::create({eng::ActionFloat::create(
                                MaskSettleFrameSeconds, static_cast<float>(MaskReactFrame), 0.0f, frame),
            eng::EaseCubicInOut::create(
                eng::ActionFloat::create(MaskReactSeconds, MaskReactScale, 1.0f, scale))}),
        eng::CallFunc::create([this] {
            _maskMonsterAnimating = false;
            _carousel->inputEnabled = true;
        }),
    });
    react->setTag(carouselMaskMonsterActionTag);
    _panelNode->runAction(react);
}

} // namespace kz2
