/*
 * Turns received score markers into scene labels while a run goes on. Messages drive it: a marker
 * list fills _pending, and a score change releases labels that sank below the screen, then places
 * the markers that came within reach. Filling groups equal scores into chunks, converts score to
 * points through Globals::ScoreCoefficient and stacks the labels. It works from the front of
 * _pending and stops at the first score out of reach, so the list has to be in rising order.
 * Labels beside platforms take another way in but end in the same _placed, whose last entry is the
 * reference for spacing.
 */
#include "UI/HighScoresVisualManager.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/CollectibleRecipes.h"
#include "Managers/CharactersManager.h"
#include "Platform/AnalyticsManager.h"
#include "Scene/Director.h"
#include "UI/ScoreLineColours.h"
#include "Utils/Hash.h"
#include "Utils/SceneQueries.h"
#include "Utils/StringUtils.h"
#include "Widgets/Text.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float OpeningMargin = 20; // score above the first screen up to which scores are dropped
constexpr float FadeInSeconds = 0.75f;
constexpr std::int32_t LabelsBeforeSlideIns = 21;
constexpr int StayRollAbove = 69; // of 0..100: a label above the screen stays put above this roll
constexpr int PercentRollMax = 100;
constexpr float SlideBy = 2 * HighScoresVisualManager::LabelInset; // points to the left
constexpr float SlideSeconds = 0.35f;
constexpr float SlideDelayPerPoint = 1.0f / 750.0f; // seconds per point of height
constexpr float SlideDelayBase = 0.1f, SlideDelaySpread = 0.1f; // seconds
constexpr float PlatformSlideDelay = 0.7f, PlatformSlideSpread = 0.8f; // seconds
constexpr float RankSlideDelay = 2.0f, RankSlideStep = 0.1f; // seconds, and per rank
constexpr float NoPlatformAbove = 300; // points above the screen for a label without a platform
constexpr float RightmostPlatform = 400; // points: platforms right of it leave no room
constexpr float PlatformGap = 40; // points a platform must stand above the last label
constexpr int RunsForFewerLabels = 100;
constexpr float RunsToFewest = 500;
constexpr float Rounding = 0.5f;
constexpr eng::Color4B OwnText {255, 0, 0, 255};
constexpr eng::Color4B OtherText {0, 0, 0, 255};

float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Adding a half and cutting off the fraction rounds to nearest for values from 0 up, which is what
// the ramps below produce: 5.5 becomes 6.
std::int32_t rounded(float value)
{
    return static_cast<std::int32_t>(value + Rounding);
}

eng::Size visibleSize()
{
    return eng::Director::getInstance()->getVisibleSize();
}

std::int32_t playedRuns()
{
    const AnalyticsManager* analytics = AnalyticsManager::getInstance();
    return analytics != nullptr ? analytics->getNumberOfTotalPlayedSessions() : 0;
}

eng::Node* entityNode(EntityId id)
{
    const auto* transform = Entity::isValid(id) ? Entity::getTransform(id) : nullptr;
    return transform != nullptr ? transform->getNode() : nullptr;
}

bool inGameplay()
{
    return getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay);
}

} // namespace

// Labels thin out as the player grows used to them: from a first run to the hundredth, then over
// the next `RunsToFewest` runs.
std::int32_t getMaxAvailableLabels(std::int32_t runs)
{
    // Two straight ramps that meet at 100 runs: 0 runs give 7, 50 give 5.5 and so 6, 100 give 4,
    // 350 give 3, and from 600 on the clamp holds the result at 2.
    constexpr float FirstRuns = 7, HundredthRun = 4, Fewest = 2; // labels at the most
    const auto n = static_cast<float>(runs);
    return runs <= RunsForFewerLabels
        ? rounded(FirstRuns - (FirstRuns - HundredthRun) * n / RunsForFewerLabels)
        : rounded(HundredthRun - (HundredthRun - Fewest) * clamp01((n - RunsForFewerLabels) / RunsToFewest));
}

std::int32_t getLabelProbability(std::int32_t runs)
{
    // Same two ramps with other ends: 0 runs give 4, 100 give 3, 350 give 2, 600 and more give 1.
    constexpr float FirstRuns = 4, HundredthRun = 3, Fewest = 1; // the chance of a label
    const auto n = static_cast<float>(runs);
    return runs <= RunsForFewerLabels
        ? rounded(FirstRuns - (FirstRuns - HundredthRun) * n / RunsForFewerLabels)
        : rounded(HundredthRun - (HundredthRun - Fewest) * clamp01((n - RunsForFewerLabels) / RunsToFewest));
}

std::int32_t getOnlineLabelProbability(std::int32_t runs)
{
    // A single ramp without the bend at 100 runs: 0 runs give 20, 250 give 30, 500 and more stay
    // at 40.
    constexpr float FirstRuns = 20, Most = 40; // percent
    return rounded(FirstRuns + (Most - FirstRuns) * clamp01(static_cast<float>(runs) / RunsToFewest));
}

HighScoresVisualManager::HighScoresVisualManager()
{
    colorifyUIComponentsForTheme(CharactersManager::getInstance().getCurrentCharacterCategoryName());
}

void HighScoresVisualManager::colorifyUIComponentsForTheme(const std::string& theme)
{
    // Everything is reset first, so a theme that sets only some colours, as "basketball" does,
    // keeps nothing of the theme before it.
    _lineColours.clear();
    _textColour = {0, 0, 0, 255};
    _shadowColour = {0, 0, 0, 255};
    // The hash stands in for the string, which a switch can't take. Two case names with equal
    // hashes would fail to compile as duplicate labels.
    switch (constexpr_sdbm(theme.c_str())) {
    case constexpr_sdbm("basketball"):
        _lineColours = {{255, 255, 255}};
        break;
    case constexpr_sdbm("miner"):
        _lineColours = {{116, 109, 94}};
        _textColour = {113, 107, 101, 255};
        _shadowColour = {113, 107, 101, 125};
        break;
    default:
        break;
    }
    if (_lineColours.empty()) {
        _lineColours = defaultScoreLineColours();
    }
}

void HighScoresVisualManager::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Game_Scene_Loaded:
        // _pending is kept on purpose here: a list received outside gameplay has been waiting for
        // this message, and openingCheck now deals with its first screen.
        _placed.clear();
        _currentScore = 0;
        openingCheck();
        break;
    case Msg_Start_Play_Session:
        _pending.clear();
        _currentScore = 0;
        colorifyUIComponentsForTheme(CharactersManager::getInstance().getCurrentCharacterCategoryName());
        break;
    case Msg_Marker_Scores_Received:
        takeMarkers(message);
        break;
    case Msg_Score_Changed:
        if (const auto* score = message.as<MsgWithInt>()) {
            // The score is stored first because visibleFill reads it. Passed labels go before new
            // ones are placed, so raisedAboveLast measures from labels still in play.
            _currentScore = score->value;
            releasePassedLabels();
            fillScoresToScreenUntilHeight(visibleFill());
        }
        break;
    default:
        break;
    }
}

// The score at the upper edge of the screen: with 1200 reached and a visible height worth 500,
// markers up to 1700 are due. The height is 0 until the first marker list has come.
float HighScoresVisualManager::visibleFill() const
{
    return static_cast<float>(_currentScore) + static_cast<float>(_visibleScoreHeight);
}

void HighScoresVisualManager::takeMarkers(const Message& message)
{
    const auto* markers = message.as<MsgGlobalHighScores>();
    if (markers == nullptr) {
        return;
    }
    _pending = markers->scores;
    // The coefficient is score per point, so 1000 visible points at 0.5 are worth 500. It is set
    // ahead of the gameplay test because the fill on scene load needs it as well.
    _visibleScoreHeight = static_cast<std::int32_t>(visibleSize().height * Globals::ScoreCoefficient);
    if (!inGameplay()) {
        return;
    }
    // A list can arrive in mid-run; entries at or below the present score are dropped, or they
    // would be placed at heights already passed.
    emptyScoresForHeight(static_cast<float>(_currentScore));
    openingCheck();
}

void HighScoresVisualManager::openingCheck()
{
    // With fewer runs than this, the first screen's markers and those up to 20 above it are
    // dropped without labels, and later score changes fill in what lies higher.
    if (playedRuns() >= Globals::NumStartTutorials) {
        fillScoresToScreenUntilHeight(visibleFill());
        return;
    }
    emptyScoresForHeight(visibleFill() + OpeningMargin);
}

void HighScoresVisualManager::emptyScoresForHeight(float score)
{
    // Stops at the first entry above the score, so a smaller one behind it would survive. An entry
    // equal to the score is dropped, and if none is above it the list ends up empty.
    const auto passed = std::ranges::find_if(
        _pending, [score](const GlobalHighScore& entry) { return static_cast<float>(entry.score) > score; });
    _pending.erase(_pending.begin(), passed);
}

void HighScoresVisualManager::releasePassedLabels()
{
    // The height is read from the node, which the RefPtr keeps alive even when the entity has
    // already gone; in that case the entry is dropped without a removal message.
    std::erase_if(_placed, [](const Placed& label) {
        if (label.node->getPositionY() >= 0) {
            return false;
        }
        if (Entity::isValid(label.entity)) {
            MsgWithEntity remove(Msg_Remove_Entity_From_Scene, label.entity);
            sendMessage(remove);
        }
        return true;
    });
}

void HighScoresVisualManager::checkForInvalidEntities()
{
    releasePassedLabels();
}

// Moves due markers from _pending into chunks of equal score and hands each chunk on with the next
// higher score as its limit. With 100, 100, 150, 400 pending and a limit of 300, the two 100s are
// limited by 150, the 150 by 400, and 400 stays pending.
void HighScoresVisualManager::fillScoresToScreenUntilHeight(float scoreLimit)
{
    std::vector<GlobalHighScore> chunk;
    while (!_pending.empty()) {
        const GlobalHighScore next = _pending.front();
        const auto score = static_cast<float>(next.score);
        if (score > scoreLimit) {
            processFillingScoresChunk(chunk, score);
            return;
        }
        if (!chunk.empty() && chunk.back().score != next.score) {
            processFillingScoresChunk(chunk, score);
            chunk.clear();
        }
        chunk.push_back(next);
        _pending.erase(_pending.begin());
    }
    processFillingScoresChunk(chunk, scoreLimit);
}

void HighScoresVisualManager::processFillingScoresChunk(
    const std::vector<GlobalHighScore>& chunk, float scoreLimit)
{
    const float c = Globals::ScoreCoefficient;
    // The coefficient is a divisor below, both for whole scores and for the height of a single
    // score.
    if (c <= 0) {
        return;
    }
    const float limit = scoreLimit / c;
    float offset = 0, carried = 0, last = 0;
    bool stopped = false;
    for (const GlobalHighScore& entry : chunk) {
        const float height = static_cast<float>(entry.score) / c;
        const float y = offset + height;
        // The stack must not grow past the next score's height. At coefficient 1, three scores of
        // 100 with a limit of 150 want 100, 130 and 160, so the third gets no label; it has
        // already left _pending.
        if (y > limit) {
            stopped = true;
            break;
        }
        const float screenY = y + _stackCarry - Globals::MainScreenUpOffset + Globals::StartScreenOffset;
        if (addHighScoreLabelToScreen(&entry, screenY)) {
            // A drawn label pushes what follows up by a step, less the height that one score is
            // worth: 29 points at coefficient 1.
            carried += StackStep - 1 / c;
        }
        offset += StackStep;
        last = height;
    }
    // A stack that reaches the next score passes its extra height on, so the following chunk
    // starts higher. One that leaves room ends the carry, and so does an empty chunk with a limit
    // of 0 or more.
    if (stopped || last + offset > limit) {
        _stackCarry += carried;
    } else {
        _stackCarry = 0;
    }
}

float HighScoresVisualManager::raisedAboveLast(float y) const
{
    if (_placed.empty()) {
        return y;
    }
    // Keeps _placed rising by at least one step. With the last label at 500, a wanted height of
    // 510 becomes 530, while 600 stays.
    return std::max(y, _placed.back().node->getPositionY() + StackStep);
}

bool HighScoresVisualManager::addHighScoreLabelToScreen(const GlobalHighScore* entry, float screenHeight)
{
    if (entry == nullptr || _lineColours.empty()) {
        return false;
    }
    const eng::Color3B line = pickScoreLineColour(_lineColours);
    const EntityId label = createHighScoreLabel(entry->name, line, _textColour, _shadowColour, true);
    eng::Node* node = getEntityRootNode(label);
    if (node == nullptr) {
        return false;
    }
    const float y = raisedAboveLast(screenHeight);
    const eng::Size visible = visibleSize();
    node->setPosition({visible.width - LabelInset, y});
    // A label that starts inside the screen would pop up in plain sight, so it fades in at its
    // resting place.
    if (y < visible.height) {
        node->setOpacity(0);
        node->runAction(eng::FadeIn::create(FadeInSeconds));
        ++_sinceSlideIn;
    } else if (_sinceSlideIn < LabelsBeforeSlideIns || eng::randomInt(0, PercentRollMax) > StayRollAbove) {
        ++_sinceSlideIn;
    } else {
        // Reached after at least 21 labels without a slide, and then by a roll. At a height of
        // 1500 the delay is 2 seconds plus 0.1 to 0.2, so higher labels start later.
        node->setPosition({visible.width + LabelInset, y});
        slideIn(node, y * SlideDelayPerPoint + SlideDelayBase + SlideDelaySpread * eng::randomReal(0, 1));
        _sinceSlideIn = 0;
    }
    place(label, node);
    return true;
}

// The move is relative: the node has to stand LabelInset beyond the right edge beforehand, and 272
// points to the left bring it to LabelInset inside. The easing overshoots a little and swings
// back.
void HighScoresVisualManager::slideIn(eng::Node* node, float delay)
{
    node->runAction(eng::Sequence::create({eng::DelayTime::create(delay),
        eng::EaseBackOut::create(eng::MoveBy::create(SlideSeconds, {-SlideBy, 0}))}));
}

// Callers set the position first, since the next label's height is measured from the entry added
// here.
void HighScoresVisualManager::place(EntityId label, eng::Node* node)
{
    _placed.push_back({label, node});
    MsgWithEntity add(Msg_Add_Entity_To_Scene, label);
    sendMessage(add);
}

bool HighScoresVisualManager::addHighScoreLabelToScreen(std::int32_t runs, EntityId platform)
{
    return addHighScoreLabelToScreen(runs, _names.generateName(), platform);
}

bool HighScoresVisualManager::addHighScoreLabelToScreen(
    std::int32_t runs, const std::string& name, EntityId platform)
{
    const eng::Color3B line = pickScoreLineColour(_lineColours);
    const EntityId label = createHighScoreLabel(name, line, _textColour, _shadowColour, true);
    eng::Node* node = getEntityRootNode(label);
    if (node == nullptr) {
        return false;
    }
    const eng::Size visible = visibleSize();
    eng::Node* platformNode = entityNode(platform);
    // The height is read once and not raised above the last label; isValidToPlaceLabel is where
    // that spacing is tested.
    const float height
        = platformNode != nullptr ? platformNode->getPositionY() : visible.height + NoPlatformAbove;
    // With 0 runs played a roll below 20 makes the label slide in, after 0.7 to 1.5 seconds;
    // otherwise it stands at its resting place at once.
    if (eng::randomInt(0, PercentRollMax) < getOnlineLabelProbability(runs)) {
        node->setPosition({visible.width + LabelInset, height});
        slideIn(node, PlatformSlideDelay + PlatformSlideSpread * eng::randomReal(0, 1));
    } else {
        node->setPosition({visible.width - LabelInset, height});
    }
    place(label, node);
    return true;
}

void HighScoresVisualManager::updateHighScoreLabelOnScreen(
    std::int32_t rank, const std::string& name, std::int32_t score, EntityId label, bool own)
{
    eng::Node* node = getEntityRootNode(label);
    if (node == nullptr) {
        return;
    }
    node->setVisible(true);
    if (auto* text = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("LabelText", node))) {
        text->setString(createStringWithFormat("%d. %s  %d", rank, name.c_str(), score));
        text->setTextColor(own ? OwnText : OtherText);
    }
    if (eng::Node* line = findFirstNodeWithName("LabelLine", node); line && !_lineColours.empty()) {
        line->setColor(pickScoreLineColour(_lineColours));
    }
    // The height is kept and x alone goes back beyond the edge, so a label can be reused. Rank 3
    // starts after 2.3 seconds, and lower places follow 0.1 apart.
    node->setPosition({visibleSize().width + LabelInset, node->getPositionY()});
    slideIn(node, RankSlideDelay + RankSlideStep * static_cast<float>(rank));
}

bool HighScoresVisualManager::isValidToPlaceLabel(EntityId platform) const
{
    // No platform is no obstacle: the label then goes 300 points above the screen.
    if (!Entity::isValid(platform)) {
        return true;
    }
    const eng::Node* node = entityNode(platform);
    const std::int32_t type = Entity::getIntegerProperty(platform, Key::Type);
    // A label takes its platform's height once and would not follow one that moves.
    if (type == EntityType::MovingPlatform || type == EntityType::MovingLoopPlatform) {
        return false;
    }
    if (node == nullptr) {
        return true;
    }
    if (node->getPositionX() > RightmostPlatform) {
        return false;
    }
    // The difference is signed, so a platform below the last label is refused too. With that label
    // at 500, 540 passes and 539 does not.
    return _placed.empty() || node->getPositionY() - _placed.back().node->getPositionY() >= PlatformGap;
}

std::vector<EntityId> HighScoresVisualManager::getPlacedLabels() const
{
    std::vector<EntityId> labels;
    for (const Placed& label : _placed) {
        labels.push_back(label.entity);
    }
    return labels;
}

} // namespace kz2
