/*
 * Shows the progress toward the next character level and animates newly won points. assignAssets
 * comes first: it finds the bar, numbers and icons in the scene, and later calls skip the parts it
 * did not find. updatePoints launches a star for each gain, a landing moves the bar and numbers
 * on, and the last landing hands the points to CharactersManager. breakUpdatingProcess reaches the
 * same totals at once, and fillingFinished keeps the points from being handed over twice.
 * percentPerPoint and pointsToAdd are read here and must be set before stars fly.
 */
#include "UI/CarouselLevelBar.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/TextWidgets.h"
#include "Managers/CharactersManager.h"
#include "Platform/AudioManager.h"
#include "Platform/PlatformMessages.h"
#include "Render/ClippingNode.h"
#include "Render/Sprite.h"
#include "UI/Carousel.h"
#include "UI/CarouselParts.h"
#include "Widgets/LoadingBar.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace kz2 {

using namespace carousel;

namespace {

constexpr const char* LevelUpFont = "fonts/pogolarkbold_v2.ttf";
constexpr float LevelUpFontSize = 24.0f; // lowercase of 8 pixels in the smallest window
constexpr eng::Vec2 LevelUpPosition {28.0f, 0.0f};
constexpr const char* LockFrame = "characterselect/ui/lock-open-small.png";
constexpr float LockRestScale = 0.775f;
constexpr float LockRotation = 35.0f; // degrees
constexpr eng::Vec2 LockPosition {60.0f, 0.0f};
constexpr const char* GlowStencilFrame = "characterselect/ui/bar-yellow-2.png";
constexpr const char* GlowFrame = "characterselect/ui/glow-bar.png";
constexpr float GlowRotation = 27.0f;
constexpr eng::Vec2 GlowRest {-42.0f, 22.0f};
constexpr eng::Vec2 GlowClipPosition {42.0f, 11.0f};
constexpr float GlowMargin = 10.0f; // points beyond each end of the bar that the sweep starts and ends
constexpr float BarLift = 5.0f;
constexpr float HolderShiftX = -5.0f;
constexpr float HolderLift = 19.0f;
constexpr float HolderLiftPerCoefficient = -5.0f;
constexpr int NotchAllowance = 36; // points of bottom notch that need no room
constexpr float StarScale = 0.75f;
constexpr int StarZ = 100;
constexpr eng::Vec2 StarStartOffset {-30.0f, -10.0f};
constexpr eng::Vec2 StarFirstArm {0.0f, -10.0f};
constexpr eng::Vec2 StarArrival {45.0f, 10.0f};
constexpr float StarSecondArmLift = 110.0f;
constexpr int StarArcLeast = 100; // points, the random reach of the second arm
constexpr int StarArcMost = 150;
constexpr float StarFlightJitter = 0.2f; // seconds, spread evenly around the flight time
constexpr float BumpScale = 1.1f;
constexpr float BumpSeconds = 0.05f;
constexpr float StarNumberGap = 17.0f; // points between the required number and its icon's middle
constexpr int RequiredLeast = 1; // points: the percent never divides by zero
constexpr const char* CounterSound = "audio-ogg/ui/ui_progress_bar_counter.ogg";
constexpr const char* StarSound = "audio-ogg/ui/ui_star.ogg";
constexpr float FullPercent = 100.0f;
constexpr float Opaque = 255.0f;

// Asks for the label by message, so the bar needs no pointer to whoever owns it; fireStar checks
// the answer for null.
eng::Node* coinsLabel()
{
    MsgGetNode query(Msg_Get_Coins_Label, 0);
    sendMessage(query);
    return query.node;
}

} // namespace

const char* CharacterLevelBar::coinSpriteNameForLevel(int level)
{
    switch (level) {
    case 3:
        return "characterselect/ui/gem-big.png";
    case 5:
        return "characterselect/ui/basketball-big.png";
    case 9:
        return "characterselect/ui/goldnugget-big.png";
    default:
        return "characterselect/ui/star-big.png";
    }
}

// Binds the bar to the nodes under holder and adds the caption, the lock and the glow. Call it
// once per holder: it shifts nodes from their present places and adds children, so a second call
// would do both again.
void CharacterLevelBar::assignAssets(eng::Node* holder, CharacterSelectionScreenController* owner)
{
    if (holder == nullptr) {
        return;
    }
    _owner = owner;
    MsgPlatformInt notch(Msg_Device_Get_BottomNotchHeight);
    sendMessage(notch);
    // With a coefficient of 1 and a notch of 50 points the lift is 19 - 5 + (50 - 36) = 28.
    // Notches up to 36 add nothing.
    holder->setPosition(holder->getPosition()
        + eng::Vec2 {HolderShiftX,
            HolderLift + HolderLiftPerCoefficient * Globals::DeviceScreenCoefficient
                + static_cast<float>(std::max(0, notch.value - NotchAllowance))});

    _bar = findFirstNodeWithName("Bar", holder);
    if (_bar != nullptr) {
        _bar->setPositionY(_bar->getPositionY() + BarLift);
        _progressBar = findNamed<eng::ui::LoadingBar>("ProgressBar", _bar);
        _backBar = findNamed<eng::Sprite>("BackBar", _bar);
        if (_progressBar != nullptr) {
            _progressBar->setPercent(0.0f);
        }
        eng::ui::Text* caption = eng::ui::Text::create("level up", LevelUpFont, LevelUpFontSize);
        caption->setName("TextScore");
        caption->setAnchorPoint({1.0f, 0.5f});
        caption->setTextHorizontalAlignment(eng::TextHAlignment::Center);
        caption->setTextColor({0, 0, 0, 255});
        caption->setPosition(LevelUpPosition);
        // Made texts draw through an inner label, which fades with them only when they pass it on.
        caption->setCascadeOpacityEnabled(true);
        _levelUpText = LayeredText::create(caption);
        _levelUpText->setCascadeOpacityEnabled(true);
        _levelUpText->setLayeredFontSize(LevelUpFontSize);
        _bar->addChild(caption);

        _lockIcon = eng::Sprite::createWithSpriteFrameName(LockFrame);
        if (_lockIcon != nullptr) {
            _lockIcon->setScale(LockRestScale);
            _lockIcon->setRotation(LockRotation);
            _lockIcon->setPosition(LockPosition);
            _bar->addChild(_lockIcon);
        }
    }

    _numberDivider = findFirstNodeWithName("NumberDivider", holder);
    _leftNumber = findNamed<eng::ui::Text>("NumberLabelLeft", _numberDivider);
    _rightNumber = findNamed<eng::ui::Text>("NumberLabelRight", _numberDivider);
    _numberStar = findNamed<eng::Sprite>("NumberLabelStar", _numberDivider);

    // Each sprite is made only if the step before it succeeded, so _glow and _glowClip are set
    // together. The clip is a child of the progress bar and so follows its scale, and it stays
    // hidden until runGlowEffect.
    eng::Sprite* stencil = _progressBar ? eng::Sprite::createWithSpriteFrameName(GlowStencilFrame) : nullptr;
    eng::Sprite* glow = stencil ? eng::Sprite::createWithSpriteFrameName(GlowFrame) : nullptr;
    if (glow != nullptr) {
        eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
        clip->setAlphaThreshold(0.0f);
        _glow = glow;
        _glow->setRotation(GlowRotation);
        _glow->setPosition(GlowRest);
        clip->addChild(_glow);
        clip->setPosition(GlowClipPosition);
        clip->setVisible(false);
        _progressBar->addChild(clip);
        _glowClip = clip;
    }
}

// The level passed in decides only whether a refresh is due; the figures come from the filling
// level in CharactersManager, whichever character is browsed.
void CharacterLevelBar::assignPlayerLevel(int level)
{
    if (level == _shownLevel) {
        return;
    }
    _shownLevel = level;
    const CharactersManager& characters = CharactersManager::getInstance();
    int filling = characters.fillingLevel;
    // With a maxLevel of 10, a filling level of 10 is shown as level 9 with the lock hidden.
    const bool last = filling >= characters.maxLevel;
    if (last) {
        // The last level never completes: the bar shows the one below it, or the first when there
        // are no levels at all.
        filling = std::max(0, characters.maxLevel - 1);
    }
    if (_lockIcon != nullptr) {
        _lockIcon->setVisible(!last);
    }
    _requiredPoints = std::max(RequiredLeast, characters.getNextLevelPoints(filling));
    _shownPoints = std::max(0, characters.getCurrentLevelPoints(filling));
    updateBarNumbers(_shownPoints, _requiredPoints);
    // 30 points out of 120 set the bar to 25 percent.
    setBarPercent(static_cast<float>(_shownPoints) * FullPercent / static_cast<float>(_requiredPoints));
    if (_numberStar != nullptr) {
        _numberStar->setSpriteFrame(getCoinSpriteNameByCurrentLevel());
    }
}

void CharacterLevelBar::updateBarNumbers(int collected, int required)
{
    if (_leftNumber == nullptr || _rightNumber == nullptr) {
        return;
    }
    // The spaces inside the two strings count toward the measured widths and keep the digits off
    // the divider.
    _leftNumber->setString(fmt::format("{} ", collected));
    _rightNumber->setString(fmt::format(" {}", required));
    const float wl = _leftNumber->getContentSize().width;
    const float wr = _rightNumber->getContentSize().width;
    if (_numberDivider != nullptr) {
        // This comes to (wl - wr) / 4: widths of 40 and 20 put the divider at 5, shifted right to
        // make up for the longer left number.
        _numberDivider->setPositionX((wl - (wl + wr) / 2.0f) / 2.0f);
    }
    if (_numberStar != nullptr) {
        // The icon follows the required number, wherever the scene anchors it.
        const float rightEnd = _rightNumber->getPositionX() + wr * (1.0f - _rightNumber->getAnchorPoint().x);
        _numberStar->setPositionX(rightEnd + StarNumberGap);
    }
}

// Sends one star worth the given points from the coins label to the bar. If a node it needs is
// missing it returns before queueing, so _flyingStars and _pendingNumbers gain their entries
// together.
void CharacterLevelBar::fireStar(float duration, int points, int newTotal)
{
    eng::Node* label = coinsLabel();
    eng::Node* layer = getSceneLayerNode(SceneLayerIndex::Topmost);
    if (label == nullptr || label->getParent() == nullptr || layer == nullptr || _bar == nullptr) {
        return;
    }
    const eng::Vec2 start
        = layer->convertToNodeSpace(label->getParent()->convertToWorldSpace({})) + StarStartOffset;
    eng::Sprite* star = eng::Sprite::createWithSpriteFrameName(getCoinSpriteNameByCurrentLevel());
    if (star == nullptr) {
        return;
    }
    star->setScale(StarScale);
    _flyingStars.emplace_back(star);
    // Jitter can make stars land out of order. starArrived takes the number at the front, so the
    // count on show still follows the order of launch.
    _pendingNumbers.push_back(newTotal);
    layer->addChild(star, StarZ);
    // The star takes over the layer's camera mask so that the same cameras draw it.
    star->setCameraMask(layer->getCameraMask());
    star->setPosition(start);

    const eng::Vec2 barAnchor = _bar->getAnchorPointInPoints();
    const eng::Vec2 bar = layer->convertToNodeSpace(_bar->convertToWorldSpace(barAnchor));
    const auto reach = static_cast<float>(eng::randomInt(StarArcLeast, StarArcMost));
    const float jitter = eng::randomReal(0.0f, 1.0f);
    eng::BezierConfig path;
    path.controlPoint1 = start + StarFirstArm;
    // The second arm lies 145 to 195 points right of the bar's anchor and 110 above it, so the
    // curves vary from star to star.
    path.controlPoint2 = bar + eng::Vec2 {reach + StarArrival.x, StarSecondArmLift};
    path.endPosition = bar + StarArrival;
    // The jitter shifts the time by up to 0.1 seconds either way: a duration of 0.5 becomes 0.4 to
    // 0.6.
    const float seconds = duration + StarFlightJitter * jitter - StarFlightJitter / 2.0f;
    // The callback holds plain pointers, so the bar has to exist until its stars have landed or
    // been stopped.
    star->runAction(eng::Sequence::create({eng::BezierTo::create(seconds, path),
        eng::CallFunc::create([this, star, points] { starArrived(star, points); })}));
}

void CharacterLevelBar::starArrived(eng::Node* star, int points)
{
    // This runs from the star's own action, and the next two steps drop the references of its
    // parent and of the list. The extra one keeps the star alive until the function returns.
    const eng::RefPtr<eng::Node> keep(star);
    star->removeFromParent();
    std::erase_if(
        _flyingStars, [star](const eng::RefPtr<eng::Node>& flying) { return flying.get() == star; });
    bump(_backBar);
    bump(_progressBar);
    bump(levelUpWords());
    // The gain is added to the present percentage, so the order of landing does not change the
    // sum. At 0.5 percent a point, a star worth 4 adds 2.
    setBarPercent(getBarPercent() + percentPerPoint * static_cast<float>(points));
    if (!_pendingNumbers.empty()) {
        updateBarNumbers(_pendingNumbers.front(), _requiredPoints);
        _pendingNumbers.erase(_pendingNumbers.begin());
    }
    playSound(StarSound);
    finishIfLanded();
}

void CharacterLevelBar::finishIfLanded()
{
    // An empty list may just be a gap between two launches, so allStarsLaunched has to be set as
    // well.
    if (!_flyingStars.empty() || !allStarsLaunched || fillingFinished) {
        return;
    }
    _pendingNumbers.clear();
    // Set before the calls below, so that a breakUpdatingProcess reached from the owner returns at
    // once instead of adding the points again.
    fillingFinished = true;
    handOverPoints();
    if (_owner != nullptr) {
        _owner->onStopLevelFilling();
    }
}

// Picks the layer that opacity and bumps act on: the back one where it exists, otherwise the text
// itself, which may be null.
eng::Node* CharacterLevelBar::levelUpWords() const
{
    eng::ui::Text* back = _levelUpText != nullptr ? _levelUpText->getBackLayer() : nullptr;
    return back != nullptr ? static_cast<eng::Node*>(back) : _levelUpText;
}

// ScaleTo aims at absolute scales, so overlapping bumps do not build up, and the node ends at 1
// whatever scale it had before. The sound plays at the peak.
void CharacterLevelBar::bump(eng::Node* node)
{
    if (node == nullptr) {
        return;
    }
    node->runAction(eng::Sequence::create({eng::ScaleTo::create(BumpSeconds, BumpScale),
        eng::CallFunc::create([] { playSound(CounterSound); }), eng::ScaleTo::create(BumpSeconds, 1.0f)}));
}

// The total is a running sum, and only the part not yet sent flies: with 10 shown, a total of 14
// sends a star worth 4. _shownPoints moves on at launch, while the labels wait for the landing. An
// equal or lower total changes nothing.
bool CharacterLevelBar::updatePoints(int total)
{
    if (total <= _shownPoints) {
        return false;
    }
    fireStar(StarFlightSeconds, total - _shownPoints, total);
    _shownPoints = total;
    return true;
}

void CharacterLevelBar::breakUpdatingProcess()
{
    if (fillingFinished) {
        return;
    }
    for (const eng::RefPtr<eng::Node>& star : _flyingStars) {
        // With its actions stopped, a star no longer reaches starArrived, so it cannot add its
        // points on top of the totals set below.
        star->stopAllActions();
        star->removeFromParent();
    }
    _flyingStars.clear();
    _pendingNumbers.clear();
    CharactersManager& characters = CharactersManager::getInstance();
    // The points on show belong to the level being filled, whichever character is browsed.
    const int filled = characters.getCurrentLevelPoints(characters.fillingLevel) + pointsToAdd;
    // The sum has to be taken before handOverPoints stores the gain: 20 stored and 15 to add show
    // 35, while reading afterwards would count the 15 twice.
    setBarPercent(percentPerPoint * static_cast<float>(filled));
    updateBarNumbers(filled, _requiredPoints);
    _shownPoints = filled;
    fillingFinished = true;
    allStarsLaunched = true;
    handOverPoints();
}

void CharacterLevelBar::handOverPoints()
{
    CharactersManager& characters = CharactersManager::getInstance();
    // Remembered before the points go in, because a change of fillingLevel afterwards is how an
    // opened level is noticed.
    const int level = characters.fillingLevel;
    characters.addLevelPoints(pointsToAdd, level);
    // A level opened with no unlock to show, its world not being on the carousel: the bar moves on
    // to the next level at once. An unlock that plays moves it when it turns to the opened entry.
    if (characters.fillingLevel != level
        && (_owner == nullptr || _owner->getLevelFillingState() != LevelFilling::UnlockPlaying)) {
        // assignPlayerLevel ignores a level it already shows, so the stored one is cleared and
        // then passed in again.
        const int shown = _shownLevel;
        _shownLevel = -1;
        assignPlayerLevel(shown);
    }
}

// Sweeps the glow once along the bar. With a width of 100 it goes from -60 to 60, which is 10
// points past half the width at both ends.
void CharacterLevelBar::runGlowEffect(float duration)
{
    if (_glow == nullptr || _progressBar == nullptr || _glowClip == nullptr) {
        return;
    }
    _glowClip->setVisible(true);
    const eng::Size size = _progressBar->getContentSize();
    // Besides the old move this drops the old hiding step, which would otherwise hide the clip in
    // the middle of the new sweep.
    _glow->stopAllActions();
    _glow->setPosition({-GlowMargin - size.width / 2.0f, size.height / 2.0f});
    eng::Node* clip = _glowClip;
    _glow->runAction(
        eng::Sequence::create({eng::MoveBy::create(duration, {size.width + 2.0f * GlowMargin, 0.0f}),
            eng::CallFunc::create([clip] { clip->setVisible(false); })}));
}

void CharacterLevelBar::setBarScale(float sx, float sy)
{
    for (eng::Node* node : {static_cast<eng::Node*>(_backBar), static_cast<eng::Node*>(_progressBar)}) {
        if (node != nullptr) {
            node->setScale(sx, sy);
        }
    }
    // The words grow through their back layer, which carries the front one with it.
    if (_levelUpText != nullptr) {
        _levelUpText->setScale(sx, sy);
    }
}

float CharacterLevelBar::getBarScale() const
{
    // The back bar stands for the whole set; without one the answer is the neutral scale of 1.
    return _backBar != nullptr ? _backBar->getScaleX() : 1.0f;
}

// The scale is absolute, and the lock rests at LockRestScale, 0.775, not at 1.
void CharacterLevelBar::setLockScale(float sx, float sy)
{
    if (_lockIcon != nullptr) {
        _lockIcon->setScale(sx, sy);
    }
}

void CharacterLevelBar::setBarPercent(float percent)
{
    if (_progressBar != nullptr) {
        _progressBar->setPercent(percent);
    }
}

float CharacterLevelBar::getBarPercent() const
{
    return _progressBar != nullptr ? _progressBar->getPercent() : 0.0f;
}

void CharacterLevelBar::setOpacity(unsigned opacity)
{
    // The cap comes before the narrowing, or 300 would wrap round to 44.
    const auto value = static_cast<std::uint8_t>(std::min(opacity, 255u));
    for (eng::Node* node : {static_cast<eng::Node*>(_backBar), static_cast<eng::Node*>(_progressBar),
             _numberDivider, static_cast<eng::Node*>(_lockIcon)}) {
        if (node != nullptr) {
            node->setOpacity(value);
        }
    }
    // The words fade through their back layer, which passes it on to the layer above.
    if (eng::Node* words = levelUpWords()) {
        words->setOpacity(value);
    }
}

// The action sits on the back bar but drives the whole set through setOpacity. Without a back bar
// nothing can run it, and the parts stay at 0.
void CharacterLevelBar::fadeIn(float duration)
{
    setOpacity(0);
    if (_backBar == nullptr) {
        return;
    }
    _backBar->runAction(eng::ActionFloat::create(
        duration, 0.0f, Opaque, [this](float v) { setOpacity(static_cast<unsigned>(std::lround(v))); }));
}

// Starts from full opacity, whatever the present one is. Without a back bar the parts are hidden
// at once, so the end state is the same.
void CharacterLevelBar::fadeOut(float duration)
{
    if (_backBar == nullptr) {
        setOpacity(0);
        return;
    }
    _backBar->runAction(eng::ActionFloat::create(
        duration, Opaque, 0.0f, [this](float v) { setOpacity(static_cast<unsigned>(std::lround(v))); }));
}

} // namespace kz2
