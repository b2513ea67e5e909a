/*
 * Shows the player's name and rank as a mark that slides in from the right edge of the screen. A
 * rank comes either from the last one stored, read in awake, or from a message during play; both
 * ways fill the labels first and then start the slide. While the game is paused a new rank is only
 * remembered, and the resume message shows it. The mark stays out of sight unless the current
 * character's level is the player's level.
 */
#include "UI/SceneScoreMarkComponent.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "EngineExt/NodeHelpers.h"
#include "Game/StartupAnimationComponents.h"
#include "Managers/CharactersManager.h"
#include "Managers/ScoresManager.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "UI/ScoreNameText.h"
#include "Utils/Hash.h"
#include "Utils/StringUtils.h"
#include "Utils/Unicode.h"
#include "Widgets/Text.h"

namespace kz2 {
namespace {

constexpr float FontOversize = 1.7578125f; // the fonts are drawn large and scaled down
constexpr float PercentScale = 100.0f;
constexpr float NameFontSize = 25.0f; // points at scale 1
constexpr float SystemNameFontSize = 19.0f;
constexpr float RankFontSize = 26.0f;
constexpr std::size_t LongestName = 160; // characters
constexpr eng::Vec2 RankPosition {134, 0}; // points beside the name
constexpr eng::Vec2 TrophyAnchor {1.0f, 0.05f};
constexpr float OutOfSight = 136.0f; // points right of the screen's right edge
constexpr float SlideBy = 272.0f; // points to the left, to rest as far inside the edge
constexpr float SlideSeconds = 0.35f;
constexpr float SlideDelay = 0.7f, SlideDelaySpread = 0.8f; // seconds
constexpr eng::Size ShadowOffset {1, -1};
constexpr const char* MarkFont = "fonts/pogolarkbold_v2.ttf";

// The coefficient is a percentage. At 100 a base of 25 gives 25 * 1.7578125, about 43.9, and at 50
// it gives about 22.
float fontSize(float base)
{
    return Globals::HighScoreScaleCoefficient / PercentScale * base * FontOversize;
}

struct MarkColours {
    eng::Color3B line;
    eng::Color4B text;
    eng::Color4B shadow;
};

MarkColours coloursForTheme(const std::string& theme)
{
    // A string cannot be switched on, so its hash is. The labels are hashed at compile time, and
    // two themes with the same hash would not compile. Add a theme here to give it colours; other
    // names get the default set.
    switch (constexpr_sdbm(theme.c_str())) {
    case constexpr_sdbm("basketball"):
        return {{255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
    case constexpr_sdbm("miner"):
        return {{219, 187, 129}, {232, 90, 51, 255}, {232, 90, 51, 125}};
    default:
        return {{192, 217, 219}, {0, 0, 0, 255}, {0, 0, 0, 255}};
    }
}

void paint(eng::ui::Text* label, const MarkColours& colours)
{
    if (label != nullptr) {
        label->setTextColor(colours.text);
        // Old effects are cleared first, since clearing them afterwards would take away the shadow
        // set next.
        label->disableEffect();
        label->enableShadow(colours.shadow, ShadowOffset, 0);
    }
}

} // namespace

bool isShownCharacterAtPlayerLevel()
{
    const CharactersManager& characters = CharactersManager::getInstance();
    return characters.getLevelByName(characters.getCurrentCharacterName()) == characters.playerLevel;
}

void SceneScoreMarkComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    _nameLabel = findFirstText(root);
    if (_nameLabel) {
        // Anchored at its right edge, the name grows to the left as it gets longer, and the rank
        // beside it keeps its place.
        _nameLabel->setAnchorPoint({1.0f, 0.0f});
        _nameLabel->setCascadeOpacityEnabled(true);
        buildRankLabel();
    }
    // Ranks are kept by score level, so the rank is asked for by it.
    ScoresManager& scores = ScoresManager::getInstance();
    const std::int32_t rank = scores.getLastReceivedPlayerRank(scores.getPlayerLevelForScores());
    // No usable rank is stored yet, so the mark is parked beyond the right edge until a message
    // brings one.
    if (rank < 1) {
        if (root != nullptr) {
            root->setPositionX(eng::Director::getInstance()->getVisibleSize().width + OutOfSight);
        }
    } else {
        updateLabel(rank);
        moveObjectIn();
    }
    // Comes last because both labels must exist to be painted; it also replaces the black that
    // buildRankLabel gives the rank.
    colorifyUIComponentsForTheme(CharactersManager::getInstance().getCurrentCharacterCategoryName());
}

// Makes the rank label in code and hangs it beside the name under the same parent. It reads the
// name label's scale and parent, so _nameLabel must be set before the call.
void SceneScoreMarkComponent::buildRankLabel()
{
    _rankLabel = eng::ui::Text::create("", MarkFont, fontSize(RankFontSize));
    _rankLabel->setAnchorPoint({1.0f, 1.0f});
    _rankLabel->setTextHorizontalAlignment(eng::TextHAlignment::Right);
    _rankLabel->setTextColor({0, 0, 0, 255});
    _rankLabel->setScaleX(_nameLabel->getScaleX());
    _rankLabel->setScaleY(_nameLabel->getScaleY());
    if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme("highscore/trophy.png")) {
        eng::Sprite* trophy = eng::Sprite::createWithSpriteFrame(frame);
        trophy->setName("RankTrophy");
        trophy->setAnchorPoint(TrophyAnchor);
        trophy->setPosition({0, 0});
        // The trophy is a child of the scaled rank label, so the inverse scale brings it back to
        // its own size: a label at 0.5 gives the trophy 2.0, and the product is 1. The test keeps
        // a zero scale from being divided by.
        if (_nameLabel->getScaleX() > 0 && _nameLabel->getScaleY() > 0) {
            trophy->setScaleX(1.0f / _nameLabel->getScaleX());
            trophy->setScaleY(1.0f / _nameLabel->getScaleY());
        }
        _rankLabel->addChild(trophy);
    }
    if (eng::Node* parent = _nameLabel->getParent()) {
        _rankLabel->setPosition(RankPosition);
        parent->addChild(_rankLabel.get());
    }
}

void SceneScoreMarkComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Pause:
        _paused = true;
        break;
    case Msg_Resume:
        _paused = false;
        // Zero means that nothing is waiting, so a resume without a new rank leaves the mark where
        // it is.
        if (_pendingRank > 0 && _nameLabel) {
            updateLabel(_pendingRank);
            _pendingRank = 0;
            moveObjectIn();
        }
        break;
    case Msg_Character_Score_Received:
        if (const auto* rank = message.as<MsgWithInt>()) {
            takeRank(rank->value);
        }
        break;
    default:
        break;
    }
}

void SceneScoreMarkComponent::takeRank(std::int32_t rank)
{
    if (rank <= 0 || !_nameLabel) {
        return;
    }
    if (_paused) {
        // Only the latest rank is kept: if 12 and then 9 arrive during a pause, the resume shows
        // 9.
        _pendingRank = rank;
        return;
    }
    updateLabel(rank);
    moveObjectIn();
}

void SceneScoreMarkComponent::updateLabel(std::int32_t rank)
{
    updateName(ScoresManager::getInstance().getPlayerName());
    // A rank of 7 is written as "7.". When the levels differ the old rank text stays, but
    // moveObjectIn then keeps the mark off the screen, so it is not seen.
    if (_nameLabel && _rankLabel && isShownCharacterAtPlayerLevel()) {
        _rankLabel->setString(createStringWithFormat("%d.", rank));
    }
}

void SceneScoreMarkComponent::updateName(const std::string& name)
{
    if (!_nameLabel) {
        return;
    }
    // Works on a copy, because adoptNameString takes the string to change it and the caller's name
    // is const.
    std::string kept = name;
    adoptNameString(kept, LongestName);
    applyNameFont(_nameLabel.get(), kept, {MarkFont, fontSize(NameFontSize)},
        {SystemFont, fontSize(SystemNameFontSize)});
    _nameLabel->setString(kept);
}

void SceneScoreMarkComponent::moveObjectIn()
{
    eng::Node* root = getEntityRootNode(_owner);
    if (root == nullptr) {
        return;
    }
    // The slide is a relative move, so one still running would add its own distance to the new one
    // and the mark would rest in the wrong place.
    root->stopAllActions();
    // On a screen 640 points wide the mark waits at 776 and slides 272 to the left, to rest at
    // 504, which is 136 inside the edge. Parking comes before the level check, so a mark that
    // should not show is also taken off the screen.
    root->setPositionX(eng::Director::getInstance()->getVisibleSize().width + OutOfSight);
    if (!isShownCharacterAtPlayerLevel()) {
        return;
    }
    // The random part spreads the start between 0.7 and 1.5 seconds after the call.
    const float delay = SlideDelay + SlideDelaySpread * eng::randomReal(0.0f, 1.0f);
    root->runAction(eng::Sequence::create({eng::DelayTime::create(delay),
        eng::EaseBackOut::create(eng::MoveBy::create(SlideSeconds, {-SlideBy, 0}))}));
}

void SceneScoreMarkComponent::colorifyUIComponentsForTheme(const std::string& theme)
{
    const MarkColours colours = coloursForTheme(theme);
    if (eng::Node* line = findFirstNodeWithName("LabelLine", _owner)) {
        line->setColor(colours.line);
    }
    paint(_nameLabel.get(), colours);
    paint(_rankLabel.get(), colours);
}

void SceneScoreMarkComponent::destruct()
{
    if (_rankLabel) {
        // The rank label was added by this component, so it is taken out here; the name label was
        // found in the entity's own nodes and is only let go.
        _rankLabel->removeFromParent();
    }
    _rankLabel = nullptr;
    _nameLabel = nullptr;
}

void SceneScoreMarkComponent::removeEntityFromScene(EntityId entity)
{
    broadcastRemovalWithChildren(entity);
}

} // namespace kz2
