/*
 * Builds the leaderboard's rows and animates them. A fill copies the entries and schedules a step
 * that turns a few of them into rows per call; an entry becomes a row with a label, and a rank
 * below 1 becomes a gap of dots. Labels are created paused beyond the list's edge and collected in
 * _waitingLabels, so that the last step can start their slides together, once layout and scroll
 * position are settled. _lastLabel links neighbouring rows during a fill, and _ownEntry and
 * _ownRow mark the player's place among entries and rows. Placeholder rows, local rows and the
 * slide-out work on the same list.
 */
#include "UI/LeaderboardList.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/SimpleLayout.h"
#include "EngineExt/SmoothListView.h"
#include "Factory/CollectibleRecipes.h"
#include "Managers/ScoreServerProtocol.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "UI/ScoreLineColours.h"
#include "UI/ScoreNameText.h"
#include "Utils/Hash.h"
#include "Utils/SceneQueries.h"
#include "Utils/StringUtils.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float PercentScale = 100;
constexpr float FirstRowHeight = 15; // points of room above the first entry
constexpr float RowBaseHeight = 50; // points
constexpr float OpeningRowExtra = 20; // points added to a row at the start or after a gap
constexpr int RowHeightSpread = 70; // points drawn on top of the base for other rows
constexpr float GapLabelRowHeight = 70; // points of the row before a gap
constexpr float DotRowHeight = 47; // points
constexpr int DotRows = 3;
constexpr eng::Vec2 DotFromRowRight {59, 35.5f}; // points
constexpr float TextRise = 1; // points the texts stand above the name's middle
constexpr float SlideMargin = 10; // points between the resting label and the row's middle
constexpr float SlideSeconds = 0.35f;
constexpr float SlideLatest = 0.5f; // seconds: the own row arrives last
constexpr float SlideStepPerRow = 0.1f, SlideEarliest = 0.4f; // seconds
constexpr float ScrollBarDelay = 3; // seconds
constexpr std::uint8_t ScrollBarOpacity = 120;
constexpr float SlideOutSeconds = 0.25f;
constexpr float NameFontSize = 30, SystemNameFontSize = 22; // points at scale 1
constexpr float LabelFontSize = 30; // points
// Where a new label's texts first stand, in points; each entry lays them out again.
constexpr eng::Vec2 IndexTextPlace {-60, 14}, NameTextPlace {60, 14}, ScoreTextPlace {132, 14};
constexpr eng::Size NameShadowOffset {0.5f, -0.5f};
constexpr int PlaceholderRows = 12;
constexpr eng::Color3B PlaceholderEven {255, 230, 163}, PlaceholderOdd {255, 242, 202};
constexpr const char* RowFont = "fonts/pogolarkbold_v2.ttf";
constexpr const char* NameFontFile = "fonts/pogolarkbold_v3.ttf";
// The world's list fades its rows at the edges and shows its bar for a while; a card's plain list
// does neither.
SmoothListView* asSmooth(eng::ui::ListView* list)
{
    return dynamic_cast<SmoothListView*>(list);
}

// The coefficient is in percent, so 80 gives a factor of 0.8.
float scaleFactor()
{
    return Globals::HighScoreScaleCoefficient / PercentScale;
}

eng::ui::Text* textNamed(const char* name, eng::Node* node)
{
    return dynamic_cast<eng::ui::Text*>(findFirstNodeWithName(name, node));
}

// The width on the parent's scale. A mirrored node has a negative x scale, which must not make its
// width negative.
float drawnWidth(const eng::Node* node)
{
    return node != nullptr ? node->getContentSize().width * std::abs(node->getScaleX()) : 0.0f;
}

eng::ui::Text* rowText(const char* name, eng::Vec2 position)
{
    eng::ui::Text* text = eng::ui::Text::create("", RowFont, LabelFontSize);
    text->setName(name);
    text->setTextHorizontalAlignment(eng::TextHAlignment::Left);
    // Anchored at the right end, so a text's x is where it ends. The layout in fillEntryTexts
    // builds on this.
    text->setAnchorPoint({1, 0.5f});
    text->setPosition(position);
    return text;
}

NameFont gameNameFont()
{
    return {NameFontFile, NameFontSize * scaleFactor()};
}

NameFont systemNameFont()
{
    return {SystemFont, SystemNameFontSize * scaleFactor()};
}

} // namespace

LeaderboardColours leaderboardColoursForTheme(const std::string& theme)
{
    LeaderboardColours colours {
        {}, {}, {38, 38, 38, 255}, {70, 70, 70, 255}, {170, 0, 0, 255}, {70, 70, 70, 255}};
    switch (constexpr_sdbm(theme.c_str())) {
    case constexpr_sdbm("basketball"):
        colours.otherLines = {{255, 255, 255}};
        colours.ownLines = {{169, 0, 0}};
        break;
    case constexpr_sdbm("miner"):
        colours.otherLines = {{138, 128, 111}};
        colours.ownLines = {{219, 187, 129}, {185, 130, 85}};
        colours.otherText = {137, 129, 123, 255};
        colours.otherShadow = {137, 129, 123, 125};
        colours.ownText = {232, 90, 51, 255};
        colours.ownShadow = {232, 90, 51, 125};
        break;
    default:
        break;
    }
    // Rows pick one of these colours at random, so neither list may stay empty; a theme that names
    // none gets the default ones.
    for (auto* lines : {&colours.otherLines, &colours.ownLines}) {
        if (lines->empty()) {
            *lines = defaultScoreLineColours();
        }
    }
    return colours;
}

eng::Node* createHighScoreLabelNode()
{
    eng::Node* root = eng::Node::create();
    eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme("highscore/line.png");
    // A missing frame still gives a sprite, if a blank one, because the row code looks up
    // "LabelLine" and uses it without a null test.
    eng::Sprite* line = frame != nullptr ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
    line->setName("LabelLine");
    // The line begins at the label's origin and runs to the right; slideLabelIn mirrors it for a
    // list on the left.
    line->setAnchorPoint({0, 0.5f});
    line->setPosition({0, 0});
    root->addChild(line);
    eng::Node* texts = eng::Node::create();
    texts->setName("TextNode");
    texts->addChild(rowText("TextIndex", IndexTextPlace));
    texts->addChild(rowText("TextName", NameTextPlace));
    texts->addChild(rowText("TextScore", ScoreTextPlace));
    texts->setCascadeOpacityEnabled(true);
    root->addChild(texts);
    root->setCascadeOpacityEnabled(true);
    return root;
}

void LeaderboardList::fillGlobalScoresToLeaderboard(
    const std::vector<GlobalHighScore>& scores, const std::string& playerName)
{
    // An empty reply leaves the rows that are there alone.
    if (!_list || scores.empty()) {
        return;
    }
    _onRight = _list->getPositionX() > eng::Director::getInstance()->getWinSize().width / 2;
    _list->setTouchEnabled(true);
    _list->removeAllItems();
    if (auto* smooth = asSmooth(_list.get())) {
        smooth->hideScrollBar();
    }
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // A fill still running is dropped before the new one is set up, or its steps would go on with
    // the new entries.
    scheduler->unschedule(this, FillKey);
    eng::Node* layer = getSceneLayerNode(SceneLayerIndex::BackOverlay);
    _cameraMask = layer != nullptr ? layer->getCameraMask() : _list->getCameraMask();
    // The fill spans several frames, so it works from its own copies and not from the caller's
    // arguments.
    _entries = scores;
    _playerName = playerName;
    const auto own = std::ranges::find_if(_entries, [](const GlobalHighScore& entry) { return entry.own; });
    // The index counts entries, not rows, and is -1 when none is the player's own; slideLabelIn
    // measures its delays from it.
    _ownEntry = own == _entries.end() ? -1 : static_cast<long>(own - _entries.begin());
    SimpleLayout* opening = SimpleLayout::create();
    opening->setContentSize({_list->getContentSize().width, FirstRowHeight});
    addRowNode(opening);
    // The label it pointed to was removed with the old rows. Null also tells the first entry row
    // to use the opening height.
    _lastLabel = nullptr;
    _ownRow = -1;
    _nextEntry = 0;
    _waitingLabels.clear();
    _filling = true;
    // An upper bound on the steps: 12 entries need three, and 12 / 5 + 2 allows four repeats.
    // finishFill normally ends the schedule before that.
    const auto repeats = static_cast<unsigned>(_entries.size() / RowsPerStep + 2);
    scheduler->schedule(
        this, FillKey, [this](float) { fillStep(); }, 0.0f, repeats, 0.0f);
}

void LeaderboardList::addRowNode(eng::Node* row)
{
    // The cast is unchecked, so a row has to be a widget, as the SimpleLayout rows passed here
    // are.
    auto* widget = static_cast<eng::ui::Widget*>(row);
    _list->pushBackCustomItem(widget);
    row->setTag(static_cast<int>(_list->getIndex(widget)));
    // The mask reaches the children the row has at this moment; whatever is added later needs it
    // set again.
    row->setCameraMask(_cameraMask, true);
}

void LeaderboardList::fillStep()
{
    if (!_list) {
        return;
    }
    // The limit counts entries, so a step that meets a gap adds more than five rows. With 12
    // entries the steps end at 5, 10 and 12.
    const std::size_t end = std::min(_entries.size(), _nextEntry + RowsPerStep);
    for (; _nextEntry < end; ++_nextEntry) {
        const GlobalHighScore& entry = _entries[_nextEntry];
        if (entry.rank < 1) {
            buildGapRows();
        } else {
            buildEntryRow(entry, _nextEntry);
        }
    }
    if (_nextEntry >= _entries.size()) {
        finishFill();
    }
}

void LeaderboardList::finishFill()
{
    // The slides were queued while paused, so their delays start to run here and not when the row
    // was built. Long lists would otherwise slide in piecemeal.
    for (const eng::RefPtr<eng::Node>& label : _waitingLabels) {
        label->resume();
    }
    _waitingLabels.clear();
    // The rows need their final places before the visible range is worked out and before the jump
    // can centre the player's own row.
    _list->doLayout();
    clipInvisibleItems();
    if (_ownRow >= 0) {
        _list->jumpToItem(static_cast<std::size_t>(_ownRow), {0.5f, 0.5f}, {0.5f, 0.5f});
    } else {
        _list->jumpToTop();
    }
    if (auto* smooth = asSmooth(_list.get())) {
        smooth->presentScrollBar(ScrollBarDelay, ScrollBarOpacity);
    }
    // The step ends its own schedule. Clearing _filling as well tells releaseList that there is
    // nothing left to cancel.
    eng::Director::getInstance()->getScheduler()->unschedule(this, FillKey);
    _filling = false;
    _lastLabel = nullptr;
}

void LeaderboardList::buildGapRows()
{
    const float width = _list->getContentSize().width;
    // The row before the gap was given a height drawn at random; it is set to 70 and its label
    // centred again at 35. Its waiting slide moves sideways only, so the new height holds. A gap
    // at the very start has no such row.
    if (_lastLabel != nullptr) {
        if (eng::Node* row = _lastLabel->getParent()) {
            row->setContentSize({width, GapLabelRowHeight});
        }
        _lastLabel->setPositionY(GapLabelRowHeight / 2);
    }
    for (int i = 0; i < DotRows; ++i) {
        SimpleLayout* row = SimpleLayout::create();
        row->setContentSize({width, DotRowHeight});
        // Without the dot the row is still added, so the gap keeps its height.
        if (eng::Node* dot = SceneFileCache::getInstance().createNode("highscorelabel_dot")) {
            dot->setPosition({width - DotFromRowRight.x, DotFromRowRight.y});
            row->addChild(dot);
        }
        addRowNode(row);
    }
    // Makes the next entry open a new block: its row gets 50 + 20 = 70 points, the same as the row
    // before the gap.
    _lastLabel = nullptr;
}

void LeaderboardList::buildEntryRow(const GlobalHighScore& entry, std::size_t index)
{
    const float width = _list->getContentSize().width;
    // Within a block the height is 50 plus a random part of up to 70, which spaces the rows
    // unevenly.
    const float height = RowBaseHeight
        + (_lastLabel == nullptr ? OpeningRowExtra : static_cast<float>(eng::randomInt(0, RowHeightSpread)));
    SimpleLayout* row = SimpleLayout::create();
    row->setContentSize({width, height});
    addRowNode(row);
    if (entry.own) {
        // The tag is the index in the list, which differs from the entry's index because of the
        // opening row and the gaps. With three entries, a gap and then the own entry, that entry
        // has index 4 but row 7.
        _ownRow = row->getTag();
    }
    eng::Node* label = createHighScoreLabelNode();
    row->addChild(label);
    _lastLabel = label;

    const float textsWidth = fillEntryTexts(label, entry);
    slideLabelIn(label, textsWidth, height, index);
    // The label was added after addRowNode had set the mask, so the mask is set once more to reach
    // it.
    row->setCameraMask(_cameraMask, true);
}

// Writes the entry's rank, name and score into the label and sets them side by side; answers
// their width. The player's own name becomes an entity of its own, which a touch lets them edit.
float LeaderboardList::fillEntryTexts(eng::Node* label, const GlobalHighScore& entry)
{
    const float k = scaleFactor();
    const bool own = entry.own;
    const std::string& name = own ? _playerName : entry.name;
    eng::Node* texts = findFirstNodeWithName("TextNode", label);
    eng::ui::Text* indexText = textNamed("TextIndex", label);
    eng::ui::Text* nameText = textNamed("TextName", label);
    eng::ui::Text* scoreText = textNamed("TextScore", label);
    eng::Node* line = findFirstNodeWithName("LabelLine", label);
    // Effects are cleared before a font is chosen, since the shadow belongs to names in the system
    // font alone.
    nameText->disableEffect();
    const bool gameFont = applyNameFont(nameText, name, gameNameFont(), systemNameFont());
    nameText->setScale(k);
    line->setColor(pickScoreLineColour(own ? _colours.ownLines : _colours.otherLines));
    line->setVisible(true);
    // Score and rank are written before the name because their drawn widths decide how much room
    // it has.
    scoreText->setString(createStringWithFormat("  %d", entry.score));
    indexText->setString(createStringWithFormat("%d. ", entry.rank));
    if (own) {
        // The player's own name is kept whole, as it is the text that gets edited; other names are
        // fitted to the room.
        nameText->setString(name);
    } else {
        // The texts end where the row's label comes to rest, so a name takes what the others leave.
        const float room = _list->getContentSize().width - SlideMargin;
        // For a list 400 wide, a score of 90 and a rank of 40 leave 400 - 10 - 90 - 40 = 260
        // points.
        fitNameToWidth(nameText, name, room - drawnWidth(scoreText) - drawnWidth(indexText));
    }
    for (eng::ui::Text* text : {indexText, nameText, scoreText}) {
        text->setTextColor(own ? _colours.ownText : _colours.otherText);
    }
    if (!gameFont) {
        nameText->enableShadow(own ? _colours.ownShadow : _colours.otherShadow, NameShadowOffset, 0);
    }

    const float scoreWidth = drawnWidth(scoreText), nameWidth = drawnWidth(nameText);
    const float indexWidth = drawnWidth(indexText);
    const float total = scoreWidth + nameWidth + indexWidth;
    const float textHeight = nameText->getContentSize().height * k;
    texts->setContentSize({total, textHeight});
    const float middle = textHeight / 2 + TextRise;
    scoreText->setPosition({total, middle});
    // The x values are right ends: widths of 40 for the rank, 100 for the name and 90 for the
    // score put them at 40, 140 and 230.
    if (!own) {
        indexText->setPosition({indexWidth, middle});
        nameText->setPosition({nameWidth + indexWidth, middle});
        return total;
    }
    // Each text is held while it moves, or leaving its parent would free it.
    const eng::RefPtr<eng::Node> heldIndex(indexText);
    indexText->removeFromParentAndCleanup(false);
    nameText->addChild(indexText);
    // In the own row the rank hangs on the name's left edge and the name on the score's. When
    // typing changes the name's width, the rank moves along without a new layout, and the score
    // stays where it is.
    indexText->setPosition({0, middle});
    const eng::RefPtr<eng::Node> heldName(nameText);
    nameText->removeFromParentAndCleanup(false);
    scoreText->addChild(nameText);
    scoreText->setCascadeOpacityEnabled(true);
    // The former name entity goes first, so that _scoreName is not overwritten while its entity is
    // still in the scene.
    removeScoreName();
    _scoreName = createScoreNameWithTouch(nameText);
    // Taking the node puts it at the entity's origin; it keeps its place in the row.
    nameText->setPosition({0, TextRise});
    MsgWithEntity add(Msg_Add_Entity_To_Scene, _scoreName);
    sendMessage(add);
    return total;
}

// The label waits beyond the list's outer edge and slides in once the whole list is filled; rows
// nearer the player's own arrive later, the own row last.
void LeaderboardList::slideLabelIn(eng::Node* label, float textsWidth, float rowHeight, std::size_t index)
{
    const float k = scaleFactor();
    const float width = _list->getContentSize().width;
    eng::Node* texts = findFirstNodeWithName("TextNode", label);
    eng::Node* line = findFirstNodeWithName("LabelLine", label);
    const float textHeight = texts->getContentSize().height;
    // The index is made signed before subtracting, or rows above the own one would wrap round to
    // huge distances.
    const float distance = std::abs(static_cast<float>(static_cast<long>(index) - _ownEntry));
    // The own row waits 0.5 seconds, its neighbours 0.4, and rows four or more away 0.1. Without
    // an own entry the distance counts from -1, so the first row waits 0.4.
    const float delay = SlideLatest - std::min(distance * SlideStepPerRow, SlideEarliest);
    float slide = 0;
    if (_onRight) {
        texts->setAnchorPoint({1, 0.5f});
        texts->setPosition({width / 2, textHeight / 2});
        line->setScale(k);
        label->setPosition({textsWidth + width, rowHeight / 2});
        // The label comes to rest 10 points left of the row's middle. With a width of 400 and
        // texts of 150 it starts at 550 and moves by -360 to 190, where the texts end at 390.
        slide = width / 2 - textsWidth - width - SlideMargin;
    } else {
        texts->setAnchorPoint({0, 0.5f});
        texts->setPosition({-width / 2, textHeight / 2});
        // The negative scale flips the line so that it runs left from the label's origin, towards
        // the edge this list stands on.
        line->setScaleX(-k);
        line->setScaleY(k);
        label->setPosition({-textsWidth, rowHeight / 2});
        // The mirrored case: from -150 the label moves by 360 to 210, and the texts begin 10
        // points inside the left edge.
        slide = width / 2 + textsWidth + SlideMargin;
    }
    label->runAction(eng::Sequence::create({eng::DelayTime::create(delay),
        eng::EaseBackOut::create(eng::MoveBy::create(SlideSeconds, {slide, 0}))}));
    // Paused straight away, so that the queued slide waits for finishFill. The reference in
    // _waitingLabels keeps the label valid until then, even if its row is removed.
    label->pause();
    _waitingLabels.emplace_back(label);
}

void LeaderboardList::fillEmptyList()
{
    if (!_list || isEditorScene()) {
        return;
    }
    // Placeholders have nothing to scroll to or pick, so touch stays off until a real fill turns
    // it on again.
    _list->setTouchEnabled(false);
    _list->removeAllItems();
    eng::Node* layer = getSceneLayerNode(SceneLayerIndex::Fade);
    _cameraMask = layer != nullptr ? layer->getCameraMask() : _list->getCameraMask();
    for (int i = 0; i < PlaceholderRows; ++i) {
        SimpleLayout* row = SimpleLayout::create();
        row->setContentSize({_list->getContentSize().width, RowBaseHeight});
        row->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
        row->setBackGroundColor(i % 2 == 0 ? PlaceholderEven : PlaceholderOdd);
        addRowNode(row);
    }
    _list->doLayout();
    clipInvisibleItems();
    _list->jumpToTop();
}

// Adds no rows itself: it leaves the list empty, clipped, at its top and open to touch, ready for
// rows from addDefaultItemToList.
void LeaderboardList::fillLocalScoresToList()
{
    if (!_list) {
        return;
    }
    _list->setTouchEnabled(true);
    _list->removeAllItems();
    _list->doLayout();
    _list->setClippingEnabled(true);
    _list->jumpToTop();
}

void LeaderboardList::addDefaultItemToList()
{
    if (!_list) {
        return;
    }
    _list->pushBackDefaultItem();
    const std::vector<eng::ui::Widget*> items = _list->getItems();
    if (!items.empty()) {
        // Tags are list indices here too, as in addRowNode.
        items.back()->setTag(static_cast<int>(items.size() - 1));
    }
}

void LeaderboardList::slideRowsOut()
{
    if (!_list || isEditorScene()) {
        return;
    }
    // The name's entity is removed before the rows move, and touch and scrolling are stopped so
    // that nothing works against the slide.
    removeScoreName();
    _list->setTouchEnabled(false);
    _list->stopAutoScroll();
    if (auto* smooth = asSmooth(_list.get())) {
        smooth->hideScrollBar();
    }
    const float side
        = _list->getPositionX() > eng::Director::getInstance()->getWinSize().width / 2 ? 1.0f : -1.0f;
    // The rows are moved, not removed; a later fill clears them out. Rows hidden by clipping get
    // the same move, so the list keeps its spacing.
    for (eng::ui::Widget* row : _list->getItems()) {
        row->runAction(eng::MoveBy::create(SlideOutSeconds, {side * SlideOutBy, 0}));
    }
}

void LeaderboardList::restyleScoreName(const std::string& text)
{
    auto* name = dynamic_cast<eng::ui::Text*>(getEntityRootNode(_scoreName));
    if (name == nullptr) {
        return;
    }
    // The font is chosen anew for the typed text, which can switch it between the game's font and
    // the system's. Clearing the effect first keeps an old shadow from staying on when the game's
    // font comes back.
    name->disableEffect();
    if (!applyNameFont(name, text, gameNameFont(), systemNameFont())) {
        name->enableShadow(_colours.ownShadow, NameShadowOffset, 0);
    }
    name->setString(text);
}

} // namespace kz2
