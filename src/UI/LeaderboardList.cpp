/*
 * Holds on to one list view at a time, either the one of the scene's leaderboard entity or one
 * inside an end-of-run card, and looks after its place, scrolling and row visibility. Taking a
 * list releases the former one first, which stops a running fill and removes its scroll listener.
 * While the list scrolls, the listener hides the rows outside the view, working from the
 * remembered first and last index. The own row's name is tied to a separate entity that can be
 * removed without the row. Most methods do nothing without a list.
 */
#include "UI/LeaderboardList.h"

#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/SimpleLayout.h"
#include "Managers/ScoreServerProtocol.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "UI/EndGameCardManager.h"
#include "Utils/Hash.h"
#include "Utils/SceneQueries.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float DesignWidth = 640; // points
constexpr float PercentScale = 100;
constexpr float BarFromEdge = 7; // points between the scroll bar and the list's nearer edge
constexpr float ControllerScrollFactor = 5; // percent a full push scrolls
constexpr float ControllerScrollSeconds = 1;
// Points the list's top keeps below the score card's height: the best-score oval hangs about 25
// below it, and a row's texts stand some 35 above the row's middle, which the edge fade still shows
// until it is 10 from the top.
constexpr float ScoreCardClearance = 50;
constexpr const char* CardScene = "leaderboardcard";
constexpr float CardRowHeight = 51; // points
constexpr float CardTextSize = 20; // points
constexpr float CardTextInset = 15; // points from either side
constexpr float CardPriority = 0.7f;

} // namespace

LeaderboardList::~LeaderboardList()
{
    // A scheduled fill step calls back into this object, so it has to be cancelled before the
    // object goes. The director is tested because it may be gone by then.
    if (eng::Director* director = eng::Director::getInstance();
        director != nullptr && director->getScheduler()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
}

void LeaderboardList::addScoresSliderElement()
{
    releaseList();
    const std::vector<EntityId> boards = findAllEntitiesOfType(EntityType::SceneLeaderboard);
    if (!boards.empty()) {
        // The first board found is used. If its root node is no list view, _list stays null and
        // the three calls below return at once.
        _list = dynamic_cast<eng::ui::ListView*>(getEntityRootNode(boards.front()));
    }
    listenToScrolling();
    updateSceneScroller();
    keepUnderScoreCard();
}

void LeaderboardList::keepUnderScoreCard()
{
    if (!_list) {
        return;
    }
    const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    // The message doubles as a question: the visible height is the preset answer, and value is
    // read right after sending. If nobody changes it, the list is kept 50 points below the top of
    // the screen.
    MsgWithFloat card(Msg_Get_Scorecard_Height, visibleHeight);
    sendMessage(card);
    const float top = card.value - ScoreCardClearance;
    const eng::Rect box = _list->getBoundingBox();
    // Nothing changes when the list already ends low enough, or when the card reaches down to its
    // bottom and no positive height would be left.
    if (box.maxY() <= top || top <= box.minY()) {
        return;
    }
    // The bottom stays where the world put it; only the top comes down.
    const float height = top - box.minY();
    // The box is in the parent's scaled points, the content size is not, hence the division. For a
    // box from 100 to 900 and a top of 750 the height is 650; at scale 0.5 the content becomes
    // 1300 high, and with a middle anchor y is 425.
    _list->setContentSize({_list->getContentSize().width, height / _list->getScaleY()});
    _list->setPositionY(box.minY() + height * _list->getAnchorPoint().y);
}

void LeaderboardList::listenToScrolling()
{
    if (_list) {
        // The list belongs to the score service, which lives as long as the process.
        _list->addEventListener([this](eng::Ref* sender, eng::ui::ScrollView::EventType type) {
            listViewCallback(sender, type);
        });
    }
}

void LeaderboardList::listViewCallback(eng::Ref*, eng::ui::ScrollView::EventType type)
{
    if (type == eng::ui::ScrollView::EventType::ContainerMoved) {
        clipInvisibleItems();
    }
}

void LeaderboardList::releaseList()
{
    // A fill left running would go on adding rows to whichever list is taken next.
    if (_filling) {
        eng::Director::getInstance()->getScheduler()->unschedule(this, FillKey);
        _filling = false;
    }
    if (_list) {
        // The list can outlive this hold on it, so it must stop calling back. _lastLabel is a
        // plain pointer into its rows and is cleared along with it.
        _list->addEventListener(nullptr);
    }
    _list = nullptr;
    _lastLabel = nullptr;
    _waitingLabels.clear();
}

void LeaderboardList::updateSceneScroller()
{
    if (!_list) {
        return;
    }
    const float visibleWidth = eng::Director::getInstance()->getVisibleSize().width;
    // The side is judged before the shift below moves the list.
    const bool onLeft = _list->getPositionX() <= eng::Director::getInstance()->getWinSize().width / 2;
    // Adds to the present position, so a second call on the same list shifts it again. A visible
    // width of 768 moves it by 64 points.
    _list->setPositionX(_list->getPositionX() + (visibleWidth - DesignWidth) / 2);
    const float width = _list->getContentSize().width;
    _list->setScrollBarPositionFromCornerForVertical({onLeft ? BarFromEdge : width - BarFromEdge, 0});
}

void LeaderboardList::colorifyUIComponentsForTheme(const std::string& theme)
{
    _colours = leaderboardColoursForTheme(theme);
}

void LeaderboardList::addScoresCard()
{
    eng::Node* card = SceneFileCache::getInstance().createNode(CardScene);
    auto* list = card != nullptr ? dynamic_cast<eng::ui::ListView*>(findFirstNodeWithName("ListScores", card))
                                 : nullptr;
    // A card without the list leaves the present list untouched, as the release comes after this
    // test.
    if (list == nullptr) {
        return;
    }
    releaseList();
    _list = list;
    // Forgetting the old indices makes the next clipInvisibleItems work through the new list's
    // rows.
    _firstVisible = _lastVisible = -1;
    const float width = list->getContentSize().width;
    SimpleLayout* model = SimpleLayout::create();
    model->setContentSize({width, CardRowHeight});
    model->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
    eng::ui::Text* name = eng::ui::Text::create("", "fonts/sans_light.ttf", CardTextSize);
    name->setName("text_name");
    name->setTextColor({0, 0, 0, 255});
    name->setAnchorPoint({0, 0.5f});
    name->setTextHorizontalAlignment(eng::TextHAlignment::Left);
    name->setPosition({CardTextInset, CardRowHeight / 2});
    model->addChild(name);
    eng::ui::Text* score = eng::ui::Text::create("", "fonts/sans_light.ttf", CardTextSize);
    score->setName("text_score");
    score->setTextColor({0, 0, 0, 255});
    score->setAnchorPoint({1, 0.5f});
    score->setTextHorizontalAlignment(eng::TextHAlignment::Right);
    score->setPosition({width - CardTextInset, CardRowHeight / 2});
    model->addChild(score);
    // Rows that addDefaultItemToList pushes come from this model. The two texts are anchored at
    // opposite ends, so a name grows to the right and a score to the left.
    list->setItemModel(model);
    list->setGravity(eng::ui::ListView::Gravity::CenterVertical);
    list->doLayout();
    list->jumpToTop();
    list->setClippingEnabled(false);
    listenToScrolling();
    MsgAddEndGameCard offer(EndGameCardManager::LargeCard, CardPriority, card, sdbm(CardScene));
    sendMessage(offer);
}

void LeaderboardList::clipInvisibleItems()
{
    if (!_list || _list->getItems().empty()) {
        return;
    }
    const bool vertical = _list->getDirection() == eng::ui::ScrollView::Direction::Vertical;
    eng::ui::Widget* first
        = vertical ? _list->getTopmostItemInCurrentView() : _list->getLeftmostItemInCurrentView();
    eng::ui::Widget* last
        = vertical ? _list->getBottommostItemInCurrentView() : _list->getRightmostItemInCurrentView();
    const long firstIndex = first != nullptr ? _list->getIndex(first) : -1;
    const long lastIndex = last != nullptr ? _list->getIndex(last) : -1;
    // Scrolling calls this again and again, so the rows are touched just when the range changes.
    // Replacing rows without changing the range does not trigger a pass.
    if (firstIndex == _firstVisible && lastIndex == _lastVisible) {
        return;
    }
    const std::vector<eng::ui::Widget*> items = _list->getItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto at = static_cast<long>(i);
        // If the view holds no item, the index is -1 and no row passes the test. When rows 3 to 9
        // are in view, 0 to 2 and 10 onwards are hidden.
        items[i]->setVisible(at >= firstIndex && at <= lastIndex);
    }
    _firstVisible = firstIndex;
    _lastVisible = lastIndex;
}

void LeaderboardList::setTouchEnabled(bool enabled)
{
    if (_list) {
        _list->setTouchEnabled(enabled);
    }
}

void LeaderboardList::removeScoreName()
{
    if (!Entity::isValid(_scoreName)) {
        _scoreName = EntityId::invalid();
        return;
    }
    // The component gives up the node before the removal is sent; in the other order the name
    // could leave its row together with the entity.
    if (auto* mono = Entity::getComponent<MonoNodeComponent>(_scoreName)) {
        mono->resetNode(true);
    }
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _scoreName);
    sendMessage(remove);
    _scoreName = EntityId::invalid();
}

void LeaderboardList::scrollByController(float axis)
{
    if (!_list) {
        return;
    }
    const float view = _list->getContentSize().height;
    const float inner = _list->getInnerContainerSize().height;
    const float top = view - inner;
    // The container's y runs from top, at 0 percent, up to 0, at 100. With a view of 800 and an
    // inner height of 2000, top is -1200, and a y of -900 is 25 percent; a full push then aims for
    // 30. Content exactly as high as the view would divide by zero, so it counts as 0.
    const float percent = top == 0 ? 0 : (top - _list->getInnerContainerPosition().y) / top * PercentScale;
    _list->scrollToPercentVertical(percent + axis * ControllerScrollFactor, ControllerScrollSeconds, true);
}

} // namespace kz2
