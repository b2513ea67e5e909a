/*
 * Runs the card at the top of the play screen with score, best score, coins, rank and pause
 * button. loadAssets builds the node tree, finds the parts by name and fits them to the screen;
 * prepare then puts the card on a layer and starts a timer that keeps the score labels centred as
 * their width changes. Later calls and messages change single parts, and a part missing from the
 * scene is skipped through null checks. The score path is setScore, which updates the label,
 * raises the best score when it is passed and may show a banner.
 */
#include "UI/ScorecardController.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "EngineExt/NodeHelpers.h"
#include "Managers/CharactersManager.h"
#include "Managers/ScoresManager.h"
#include "Platform/AudioManager.h"
#include "Platform/PlatformMessages.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/Hash.h"
#include "Utils/NodeFunctions.h"
#include "Utils/SceneQueries.h"
#include "Utils/StringUtils.h"
#include "Widgets/Button.h"
#include "Widgets/ImageView.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numeric>

namespace kz2 {
namespace {

constexpr const char* CardScene = "scorecard6";
constexpr const char* DamperKey = "scoreLabelDamper";
constexpr const char* ScoreFont = "fonts/display_extrabold_digits.ttf";
constexpr const char* BestScoreSound = "audio-ogg/new-high-score.ogg";
constexpr const char* BestScoreFrame = "best-score-notification.png";
constexpr float DamperInterval = 1.0f / 30.0f; // seconds
constexpr float ScoreThreshold = 14.0f; // points of width change that the damper follows
constexpr float HighScoreThreshold = 4.0f;
constexpr std::size_t MaxSamples = 8;
constexpr float BaseUiScale = 0.85f;
constexpr float UiScaleStep = 0.02f; // per unit of screen coefficient
constexpr float WideLabelScale = 1.06f; // the labels' scale at a coefficient of 0
constexpr float DesignWidth = 640.0f; // points
constexpr float MinOvalWidth = 80.0f;
constexpr float OvalPerCharacter = 20.0f;
constexpr float OvalPadding = 44.0f;
constexpr float CoinsPerCharacter = 22.0f;
constexpr float CoinsOvalPadding = 70.0f;
constexpr float CoinsLabelInset = 45.0f;
constexpr float BannerBelowTop = 97.0f; // points under the notch
constexpr float NotchBannerRatio = 40.0f / 52.0f;
constexpr float BannerSlideSeconds = 0.2f;
constexpr float BannerHoldSeconds = 2.0f;
constexpr float PauseFadeSeconds = 0.25f;
constexpr float RankFadeSeconds = 0.75f;
constexpr float RankPulseScale = 1.3f;
constexpr float RankPulseUpSeconds = 0.05f;
constexpr float RankPulseDownSeconds = 0.25f;
constexpr float DropHeight = 300.0f; // points above the screen that the card drops from
constexpr float DropSeconds = 0.5f;
constexpr float DropFadeSeconds = 0.2f;
constexpr float ScorecardHeightBelowNotch = 134.0f;
constexpr eng::Color3B CardCream {252, 242, 226};
constexpr eng::Color3B OvalCream {250, 242, 227};
constexpr eng::Color3B CoinsAmber {255, 171, 64};
constexpr eng::Color3B BasketballCoins {237, 153, 79};
constexpr eng::Color3B MinerStone {158, 147, 122};
constexpr eng::Color3B MinerCoins {128, 80, 65};
constexpr eng::Size CoinIconSize {28.0f, 30.0f};

struct ThemeColours {
    eng::Color3B highScoreOval;
    eng::Color3B coinsOval;
    eng::Color3B pauseButton;
};

// The theme name is hashed because a switch cannot take strings, so sdbm and constexpr_sdbm have
// to give the same number for the same text. An empty or unknown theme ends in the default
// colours.
ThemeColours coloursForTheme(const std::string& theme)
{
    switch (sdbm(theme)) {
    case constexpr_sdbm("basketball"):
        return {OvalCream, BasketballCoins, CardCream};
    case constexpr_sdbm("miner"):
        return {MinerStone, MinerCoins, MinerStone};
    default:
        return {OvalCream, CoinsAmber, CardCream};
    }
}

template<typename T> T* findNamed(const char* name, eng::Node* root)
{
    return dynamic_cast<T*>(findFirstNodeWithName(name, root));
}

void tintTagged(eng::Node* node, eng::Color3B colour, float seconds)
{
    if (node == nullptr) {
        return;
    }
    // Ends a tint still running from an earlier theme change, which would otherwise write its
    // colour against the new one; the tag spares the node's other actions.
    node->stopActionByTag(recolorActionTag);
    eng::Action* tint = eng::TintTo::create(seconds, colour);
    tint->setTag(recolorActionTag);
    node->runAction(tint);
}

} // namespace

int leadingDigit(std::int32_t value)
{
    // The logarithm of 0 has no leading digit to give.
    return value <= 0 ? 0 : getFirstDigit(value);
}

ScorecardController::~ScorecardController()
{
    if (auto* director = eng::Director::getInstance()) {
        // The timer's callback holds this object's address, so it has to be gone before the object
        // is.
        director->getScheduler()->unschedule(this, DamperKey);
    }
}

void ScorecardController::loadAssets()
{
    MsgPlatformInt notch(Msg_Device_Get_TopNotchHeight);
    sendMessage(notch);
    _topNotchHeight = notch.value;
    // Gives 0.87 at a screen coefficient of 0 and 0.85 at 1.
    _uiScale = BaseUiScale + (UiScaleStep - UiScaleStep * Globals::DeviceScreenCoefficient);
    _root = SceneFileCache::getInstance().createNode(CardScene);
    if (!_root) {
        return;
    }
    // Lets a fade of the root reach its parts; hiding and revealing the card change the root's
    // opacity alone.
    _root->setCascadeOpacityEnabled(true);
    findParts();
    fitPartsToScreen();
}

void ScorecardController::findParts()
{
    eng::Node* root = _root.get();
    _scoreLabel = findNamed<eng::ui::Text>("ScoreLabel", root);
    _highScoreLabel = findNamed<eng::ui::Text>("HighScoreLabel", root);
    _goldLabel = findNamed<eng::ui::Text>("GoldLabel", root);
    _goldPanel = findFirstNodeWithName("GoldPanel", root);
    _coinsLabel = findNamed<eng::ui::Text>("CoinsLabel", root);
    _coinsPanel = findFirstNodeWithName("CoinsPanel", root);
    _pauseButton = findNamed<eng::ui::Button>("PauseButton", root);
    _rankPanel = findFirstNodeWithName("RankPanel", root);
    _rankLabel = _rankPanel ? findNamed<eng::ui::Text>("RankLabel", _rankPanel) : nullptr;
    _coinIcon = _coinsPanel ? findNamed<eng::ui::ImageView>("CoinIcon", _coinsPanel) : nullptr;
    _coinsOval = findFirstNodeWithName("Oval", root);
    _highScoreOval = findFirstNodeWithName("HighScoreOval", root);
    _barTop = findFirstNodeWithName("barTop", root);
}

// Adjusts positions and scales relative to what the scene file gave, so it may run once for each
// freshly made tree; a second run would shift the parts again.
void ScorecardController::fitPartsToScreen()
{
    const float c = Globals::DeviceScreenCoefficient;
    const float k = WideLabelScale + (1.0f - WideLabelScale) * c;
    const float w = eng::Director::getInstance()->getVisibleSize().width;
    for (eng::ui::Text* label : {_scoreLabel, _highScoreLabel}) {
        if (label != nullptr) {
            label->setAnchorPoint({0.0f, 0.5f});
        }
    }
    if (_coinsLabel != nullptr) {
        _coinsLabel->setAnchorPoint({1.0f, 0.5f});
        _coinsLabel->setScale(k);
    }
    if (_pauseButton != nullptr) {
        _pauseButton->setVisible(false);
        _pauseButton->setColor(CardCream);
        _pauseButton->addClickEventListener([this](eng::Ref*) { onPauseButtonClickEvent(); });
        _pauseButton->setScale(_pauseButton->getScale() + (UiScaleStep - UiScaleStep * c));
        // prepare centres the root, so the button moves left and the coins panel right by half the
        // extra width to keep their distance from the screen edges: at 720 points wide, 40 each.
        _pauseButton->setPositionX(_pauseButton->getPositionX() + (DesignWidth - w) / 2.0f);
    }
    if (_rankPanel != nullptr) {
        _rankPanel->setVisible(false);
    }
    if (_coinIcon != nullptr) {
        _coinIcon->setScale(k);
    }
    if (_highScoreOval != nullptr) {
        _highScoreOval->setColor(CardCream);
        _highScoreOval->setScale(_uiScale);
    }
    const eng::Vec2 p0 = _highScoreLabel && _highScoreLabel->getParent()
        ? _highScoreLabel->getParent()->getPosition()
        : eng::Vec2 {};
    if (_highScoreLabel != nullptr) {
        _highScoreLabel->setScale(k * _uiScale);
    }
    if (_scoreLabel != nullptr) {
        _scoreLabel->setScale(k * _uiScale);
        // Pulls the label towards p0 by the card's scale so that the gaps shrink with the parts:
        // at 0.85, a label 100 points from p0 ends up 85 from it.
        _scoreLabel->setPosition(p0 + (_scoreLabel->getPosition() - p0) * _uiScale);
        _scoreLabel->setFontName(ScoreFont);
    }
    if (_coinsPanel != nullptr) {
        _coinsPanel->setScale(_uiScale);
        _coinsPanel->setPositionX(_coinsPanel->getPositionX() + (w - DesignWidth) / 2.0f);
    }
    if (_rankPanel != nullptr) {
        _rankPanel->setScale(_uiScale);
        _rankPanel->setPosition(p0 + (_rankPanel->getPosition() - p0) * _uiScale);
    }
    if (_goldLabel != nullptr) {
        _goldLabel->setCascadeColorEnabled(false);
        _goldLabel->setColor({0, 0, 0});
    }
}

void ScorecardController::prepare(eng::Node* layer)
{
    if (!_root) {
        return;
    }
    // A node can have one parent, so the card leaves its old layer before it joins the next; _root
    // keeps it alive in between.
    if (_root->getParent() != nullptr) {
        _root->removeFromParent();
    }
    if (layer != nullptr) {
        addNodeToLayerWithCameraMask(_root.get(), layer, 0);
    }
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    _root->setPosition({visible.width / 2.0f,
        visible.height - static_cast<float>(_topNotchHeight) + 2.0f
            - 2.0f * Globals::DeviceScreenCoefficient});
    setScore(0);
    if (_coinsLabel != nullptr) {
        setCoinsLabelValue(UserSettings::getInstance().getIntegerForKey("coins", 0));
    }
    if (_barTop != nullptr) {
        _barTop->setVisible(false);
    }
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // Cleared first so that a card prepared again still has one timer.
    scheduler->unschedule(this, DamperKey);
    scheduler->schedule(
        this, DamperKey, [this](float) { tickDamper(); }, DamperInterval, eng::RepeatForever, 0.0f);
}

void ScorecardController::tickDamper()
{
    procesScoreLabel(_scoreLabel, _scoreWidths, ScoreThreshold);
    // Until the score reaches the best, the best score's label stays where recentre put it; from
    // then on both grow together and both need following.
    if (_score >= _shownHighScore) {
        procesScoreLabel(_highScoreLabel, _highScoreWidths, HighScoreThreshold);
    }
}

// Places the label by the average of recent widths, so digits of uneven width do not make it
// tremble. A width is sampled only when it strays from the average by more than the threshold, and
// it counts from the next tick on. With samples {100} and a threshold of 14, a new width of 120 is
// stored while the label stays centred for 100; the next tick uses 110, and as 120 is within 14 of
// that, nothing more is stored.
void ScorecardController::procesScoreLabel(eng::ui::Text* label, std::vector<float>& samples, float threshold)
{
    if (label == nullptr) {
        return;
    }
    const float width = label->getContentSize().width;
    float average = width;
    if (samples.empty()) {
        samples.push_back(width);
    } else {
        average = std::accumulate(samples.begin(), samples.end(), 0.0f) / static_cast<float>(samples.size());
    }
    if (std::fabs(width - average) > threshold) {
        samples.push_back(width);
    }
    if (samples.size() > MaxSamples) {
        samples.erase(samples.begin());
    }
    // The label is anchored at its left edge, so moving it left by half the width centres it
    // around x 0.
    label->setPositionX(-average / 2.0f * _uiScale);
}

void ScorecardController::recentre(eng::ui::Text* label, std::int32_t value, bool force,
    std::int32_t& firstDigit, std::vector<float>& samples)
{
    label->setString(std::to_string(value));
    const int digit = leadingDigit(value);
    // A new leading digit, as in 99 to 100 or 199 to 200, recentres at once and restarts the
    // samples. From 200 to 250 the digit stays, and the damper follows any change of width.
    if (digit != firstDigit || force) {
        const float width = label->getContentSize().width;
        label->setPositionX(-width / 2.0f * _uiScale);
        samples.assign(1, width);
        firstDigit = digit;
    }
}

void ScorecardController::setScoreLabelValue(std::int32_t value, bool force)
{
    if (_scoreLabel != nullptr) {
        recentre(_scoreLabel, value, force, _scoreFirstDigit, _scoreWidths);
    }
}

void ScorecardController::setHighScore(std::int32_t highScore, bool force)
{
    // Leaves even when force is set: an unchanged value keeps its label and oval.
    if (highScore == _shownHighScore) {
        return;
    }
    _shownHighScore = highScore;
    if (_highScoreLabel != nullptr) {
        recentre(_highScoreLabel, highScore, force, _highScoreFirstDigit, _highScoreWidths);
    }
    if (_highScoreOval != nullptr) {
        const float characters
            = _highScoreLabel ? static_cast<float>(_highScoreLabel->getStringLength()) : 0.0f;
        // One digit would need 64 points and gets the minimum of 80; four digits get 20 * 4 + 44 =
        // 124.
        const float width = _highScoreLabel
            ? std::max(MinOvalWidth, OvalPerCharacter * characters + OvalPadding)
            : MinOvalWidth;
        _highScoreOval->setContentSize({width, _highScoreOval->getContentSize().height});
    }
}

void ScorecardController::setCoinsLabelValue(std::int32_t value)
{
    if (_coinsLabel == nullptr) {
        return;
    }
    _coinsLabel->setString(std::to_string(value));
    const auto length = static_cast<std::int32_t>(_coinsLabel->getStringLength());
    if (_coinsOval == nullptr || length == _coinsTextLength) {
        return;
    }
    _coinsTextLength = length;
    // Three digits at scale 1 make 66 + 70 = 136 points; the label, anchored at its right edge,
    // then ends at 136 - 45 = 91 with an icon scale of 1.
    const float width
        = _coinsLabel->getScale() * (CoinsPerCharacter * static_cast<float>(length)) + CoinsOvalPadding;
    _coinsOval->setContentSize({width, _coinsOval->getContentSize().height});
    const float iconScale = _coinIcon ? _coinIcon->getScale() : 1.0f;
    _coinsLabel->setPositionX(width - CoinsLabelInset * iconScale);
}

void ScorecardController::setCoins(std::int32_t coins)
{
    if (_coinsLabel == nullptr) {
        return;
    }
    // Zero or less asks for the stored count instead, so 0 shows the settings' value.
    setCoinsLabelValue(coins < 1 ? UserSettings::getInstance().getIntegerForKey("coins", 0) : coins);
}

void ScorecardController::setScore(std::int32_t score)
{
    // Kept even for a negative score or a missing label, since tickDamper compares it with the
    // best.
    _score = score;
    if (score < 0 || _scoreLabel == nullptr) {
        return;
    }
    setScoreLabelValue(score, false);
    if (score <= _shownHighScore) {
        return;
    }
    setHighScore(score, false);
    // The banner comes once until the game ends, and only over an earlier best of at least 1. With
    // a ScoreCoefficient of 1, a best passed at 400 raises the label quietly; as later rises pass
    // the shown best again, the banner comes with the first score above 1000.
    if (_bestScoreNoticeShown || score <= static_cast<std::int32_t>(Globals::ScoreCoefficient * 1000.0f)
        || Globals::HighScore < 1) {
        return;
    }
    showBestScoreNotice();
}

void ScorecardController::showBestScoreNotice()
{
    // Set before anything can fail, so a missing layer or picture does not bring the sound back
    // with the next rise of the score.
    _bestScoreNoticeShown = true;
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(BestScoreSound, false, 1.0f, 0.0f, 1.0f);
    }
    eng::Node* layer = getSceneLayerNode(SceneLayerIndex::OverFade);
    eng::Sprite* notice = layer ? resourceHelper::getSpriteForTheme(BestScoreFrame) : nullptr;
    if (notice == nullptr) {
        return;
    }
    const float height = eng::Director::getInstance()->getVisibleSize().height;
    notice->setAnchorPoint({1.0f, 1.0f});
    // Anchored at its top right corner with x 0, the banner starts just outside the left edge and
    // slides in by its own width. A notch of 52 puts its top 40 + 97 = 137 points below the
    // screen's top.
    notice->setPosition(
        {0.0f, height - (static_cast<float>(_topNotchHeight) * NotchBannerRatio + BannerBelowTop)});
    addNodeToLayerWithCameraMask(notice, layer, 0);
    const float width = notice->getContentSize().width;
    notice->runAction(eng::Sequence::create(
        {eng::EaseInOut::create(eng::MoveBy::create(BannerSlideSeconds, {width, 0.0f}), 1.0f),
            eng::DelayTime::create(BannerHoldSeconds),
            eng::EaseInOut::create(eng::MoveBy::create(BannerSlideSeconds, {-width, 0.0f}), 1.0f),
            eng::RemoveSelf::create()}));
}

void ScorecardController::onSelectorUpdate()
{
    // The carousel calls on every scroll step: the scores are read again only when the level moves.
    const std::int32_t level = CharactersManager::getInstance().playerLevel;
    if (level == _shownPlayerLevel) {
        return;
    }
    const ScoresManager& scores = ScoresManager::getInstance();
    const std::int32_t best = scores.getHighScoreForCurrentPlayerLevel();
    setHighScore(best, true);
    Globals::HighScore = best;
    const std::int32_t recent = scores.getRecentScoreForLastPlayerLevel();
    // Written directly and not through setScore, so browsing the carousel cannot raise the best
    // score or set off the banner.
    _score = recent;
    setScoreLabelValue(recent, true);
    Globals::Score = recent;
    _shownPlayerLevel = level;
}

void ScorecardController::showRankPanel()
{
    // Callers have checked _rankPanel for null. Visibility marks the first call, so later ranks do
    // not restart the fade.
    if (!_rankPanel->isVisible()) {
        _rankPanel->setVisible(true);
        _rankPanel->setOpacity(0);
        _rankPanel->runAction(eng::FadeTo::create(RankFadeSeconds, 255));
    }
}

void ScorecardController::setRank(const std::string& text)
{
    if (_rankPanel == nullptr) {
        return;
    }
    showRankPanel();
    if (_rankLabel == nullptr) {
        return;
    }
    // Compared before the text is replaced below, so the label pulses for a new text only.
    if (text != _rankLabel->getString()) {
        _rankLabel->runAction(eng::Sequence::create({eng::ScaleTo::create(RankPulseUpSeconds, RankPulseScale),
            eng::ScaleTo::create(RankPulseDownSeconds, 1.0f)}));
    }
    _rankLabel->setString(text);
}

void ScorecardController::setRankByScore(std::int32_t rank)
{
    if (_rankPanel == nullptr) {
        return;
    }
    showRankPanel();
    if (_rankLabel != nullptr) {
        _rankLabel->setString(fmt::format("rank: {}", rank));
    }
}

// Only the opacity changes: the card stays in its layer, and the timer and the labels keep
// working.
void ScorecardController::hideScorecard()
{
    if (_root) {
        _root->setOpacity(0);
    }
}

void ScorecardController::hideScorecardAnimated(float seconds)
{
    if (_root) {
        _root->runAction(eng::FadeTo::create(seconds, 0));
    }
}

void ScorecardController::revealScorecard(float seconds)
{
    if (_root) {
        _root->runAction(eng::FadeTo::create(seconds, 255));
    }
}

void ScorecardController::showScorecardAnimated(float delay)
{
    if (!_root) {
        return;
    }
    _root->setOpacity(0);
    // The current position is taken as the place to land, so prepare must have run and no earlier
    // drop may still be moving the card.
    const eng::Vec2 resting = _root->getPosition();
    _root->setPosition({resting.x, eng::Director::getInstance()->getVisibleSize().height + DropHeight});
    _root->runAction(eng::Sequence::create({eng::DelayTime::create(delay),
        eng::Spawn::create({eng::EaseBackOut::create(eng::MoveTo::create(DropSeconds, resting)),
            eng::FadeTo::create(DropFadeSeconds, 255)})}));
}

void ScorecardController::colorifyUIComponentsForTheme(const std::string& theme, float seconds)
{
    const ThemeColours colours = coloursForTheme(theme);
    tintTagged(_highScoreOval, colours.highScoreOval, seconds);
    tintTagged(_coinsOval, colours.coinsOval, seconds);
    if (_pauseButton != nullptr) {
        _pauseButton->setColor(colours.pauseButton);
    }
    switchCoinIcon(theme, seconds);
}

void ScorecardController::switchCoinIcon(const std::string& theme, float seconds)
{
    (void)theme; // the theme's frame is the one that the active theme's lookup finds
    if (_coinIcon == nullptr) {
        return;
    }
    const std::string frame = resourceHelper::getSpriteNameForTheme("scene-coin.png");
    if (frame.empty()) {
        return;
    }
    _coinIcon->stopActionByTag(recolorActionTag);
    // Held by the callback so that the icon still exists when the swap runs. By then it has faded
    // to 0, and the new picture, its size and full opacity all arrive in one step.
    eng::RefPtr<eng::ui::ImageView> icon(_coinIcon);
    eng::Action* swap
        = eng::Sequence::create({eng::FadeTo::create(seconds, 0), eng::CallFunc::create([icon, frame] {
                                     icon->setOpacity(255);
                                     icon->loadTexture(frame, eng::ui::TextureResType::Plist);
                                     icon->setContentSize(CoinIconSize);
                                 })});
    swap->setTag(recolorActionTag);
    _coinIcon->runAction(swap);
}

void ScorecardController::showPauseButton()
{
    if (_pauseButton == nullptr) {
        return;
    }
    if (!_pauseButton->isVisible()) {
        _pauseButton->setVisible(true);
        _pauseButton->setOpacity(0);
        _pauseButton->runAction(eng::FadeTo::create(PauseFadeSeconds, 255));
    }
    // Outside the check above because the end of a game disables the button, and a button that is
    // still visible needs enabling too.
    _pauseButton->setEnabled(true);
}

void ScorecardController::onPauseButtonClickEvent()
{
    if (_pauseRequested) {
        return;
    }
    // Set before the send so that further clicks, even during it, send no second pause.
    // Msg_Resume_From_Pause clears it, as does Msg_Resume outside gameplay.
    _pauseRequested = true;
    Message pause(Msg_Pause);
    sendMessage(pause);
}

void ScorecardController::handleMessage(Message& message)
{
    // Asking the scene mode is a message too, so it is asked only where the answer is needed.
    auto gameplay = [] { return getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay); };
    switch (message.id) {
    case Msg_Resume_From_Pause:
        _pauseRequested = false;
        if (gameplay()) {
            showPauseButton();
        }
        break;
    case Msg_Resume:
        if (!gameplay()) {
            _pauseRequested = false;
        }
        break;
    case Msg_Pause_Screen_Shown:
        if (_pauseButton != nullptr) {
            _pauseButton->setVisible(false);
        }
        break;
    case Msg_Game_Finished:
        if (_pauseButton != nullptr) {
            _pauseButton->setEnabled(false);
            _pauseButton->runAction(
                eng::Sequence::create({eng::FadeTo::create(PauseFadeSeconds, 0), eng::Hide::create()}));
        }
        _bestScoreNoticeShown = false;
        break;
    case Msg_Game_Scene_Loaded:
        showPauseButton();
        break;
    case Msg_Set_Score_Label:
        if (const auto* value = message.as<MsgWithInt>()) {
            // Changes the label alone: the score kept in _score and the best stay as they are.
            setScoreLabelValue(value->value, false);
        }
        break;
    case Msg_Set_Coins_Label:
        if (const auto* value = message.as<MsgWithInt>()) {
            setCoinsLabelValue(value->value);
        }
        break;
    case Msg_Get_Score_Label:
        if (auto* query = message.as<MsgGetNode>()) {
            query->node = _scoreLabel;
        }
        break;
    case Msg_Get_Coins_Label:
        if (auto* query = message.as<MsgGetNode>()) {
            query->node = _coinsLabel;
        }
        break;
    case Msg_Get_Scorecard_Height:
        if (auto* reply = message.as<MsgWithFloat>()) {
            // Measured from the bottom of the screen: a height of 1136 with a notch of 40 gives
            // 1136 - 40 - 134 = 962.
            reply->value = eng::Director::getInstance()->getVisibleSize().height
                - static_cast<float>(_topNotchHeight) - ScorecardHeightBelowNotch;
        }
        break;
    default:
        break;
    }
}

} // namespace kz2
