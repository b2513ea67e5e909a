/*
 * Builds the character selection screen, tears it down and answers its basic queries. loadAssets
 * runs the one-time build: it takes the panel out of its scene, places the panel's parts, then
 * creates the paged carousel, a full-screen tap widget, a repeating timer and the character
 * entries. The panel, the carousel, the selected index and the list of entries are shared by
 * nearly every method, so loadAssets has to succeed before sortWithCategoryAll is called. Later
 * calls switch touches, jump to an entry, translate between categories and carousel indices, and
 * unload suit packages.
 */
#include "UI/Carousel.h"

#include "Core/Globals.h"
#include "Core/Vocabulary/ActionTags.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollPageLoopVerticalView.h"
#include "EngineExt/ScrollPageView.h"
#include "Generation/GeneratorValuesManager.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Storage/EncryptedValueMap.h"
#include "Text/Label.h"
#include "Timeline/Timeline.h"
#include "UI/CarouselGeometry.h"
#include "UI/CarouselParts.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"
#include "Widgets/Widget.h"

namespace kz2 {

using namespace carousel;

namespace {

constexpr const char* CarouselScene = "characterselect_carousel_3";
constexpr const char* ShineScene = "unlock-shine";
constexpr const char* SparklesScene = "unlock-sparkles";
constexpr const char* LockedScene = "level-locked";
constexpr const char* SheetList = "res/character-select.plist";
constexpr const char* SuitPagesKey = "suitsVSelectorMap";
constexpr const char* AnimationTimerKey = "CharacterSelectAnimationTimer";
constexpr float DesignWidth = 640.0f; // points
// Scaled by the device coefficient in takePanel: a coefficient of 1 gives no drop, 0 gives the
// full 29 points and 0.5 gives 14.5.
constexpr float PanelDrop = 29.0f; // points the panel sits lower on the shortest screens
constexpr eng::Vec2 TapTextShift {6.0f, 185.0f};
constexpr float TabsShift = 4.0f;
constexpr float TabLabelGap = 12.0f;
constexpr eng::Vec2 CarouselShift {-45.0f, -30.0f};
// A page is exactly one entry wide, so paging comes to rest on an entry and not between two.
constexpr eng::Size PageSize {EntrySpacing, PageHeight};
constexpr float CarouselTouchHeight = 340.0f;
constexpr float TimerInterval = 0.1f; // seconds

// Half of what the visible width has beyond the design width: 768 points give 64, 640 give 0, and
// a narrower screen gives a negative shift.
float margin()
{
    return (visibleSize().width - DesignWidth) / 2.0f;
}

} // namespace

CharacterSelectionScreenController::CharacterSelectionScreenController() = default;

// Both timers are keyed to this object, and the animation timer's callback captures it, so they
// have to be unscheduled before the object goes away.
CharacterSelectionScreenController::~CharacterSelectionScreenController()
{
    if (auto* director = eng::Director::getInstance()) {
        director->getScheduler()->unschedule(this, AnimationTimerKey);
        director->getScheduler()->unschedule(this, ResourcesTimerKey);
    }
    if (_panelNode) {
        _panelNode->stopAllActions();
        _panelNode->removeFromParentAndCleanup(true);
    }
    detachTouchWidget();
}

// Does nothing once loading has succeeded. If the panel can't be taken, the loaded flag stays
// false and a later call tries again from the start.
void CharacterSelectionScreenController::loadAssets()
{
    if (_assetsLoaded || !takePanel()) {
        return;
    }
    const float m = margin();
    placePanelParts(m);
    buildLeaderboardTabs(m);
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SheetList);
    fitPanelToScreen(m);

    _characterData = eng::ValueMap(Globals::CharacterData.begin(), Globals::CharacterData.end());
    collectLevelCategories();
    buildCarouselView(m);
    // -1 stands for no selection; the tap handler starts a run only for an index of 0 or more.
    _selectedIndex = -1;
    _transitionTimer = 0;
    buildTouchWidget();
    _touchesEnabled = true;
    setTouchesEnabled(false);

    // Polls ten times a second for as long as the screen object lives; the destructor is what ends
    // it.
    scheduler()->schedule(
        this, AnimationTimerKey, [this](float) { checkTransitionTimer(); }, TimerInterval, eng::RepeatForever,
        0.0f);
    generateCharacterNodes();
    // Has to follow the creation of the entries, because it walks them to fill in missing suit
    // pages.
    restoreSuitPages();
    _assetsLoaded = true;
}

// Lifts the panel out of its scene, whose root is released when this returns. Gives false, with
// the members unchanged, when the scene or its panel is missing.
bool CharacterSelectionScreenController::takePanel()
{
    eng::RefPtr<eng::Node> root(SceneFileCache::getInstance().createNode(CarouselScene));
    eng::Node* panel = root ? findFirstNodeWithName("PanelNode", root.get()) : nullptr;
    if (panel == nullptr) {
        return false;
    }
    // The member takes its hold on the panel before the panel leaves its parent; otherwise the
    // removal could free it.
    _panelNode = panel;
    // Must be read here, since fitPanelToScreen later overwrites the panel's position.
    _panelBasePosition
        = panel->getPosition() + eng::Vec2 {0.0f, PanelDrop * Globals::DeviceScreenCoefficient - PanelDrop};
    panel->removeFromParentAndCleanup(false);
    return true;
}

// Runs while the panel still has its scene layout, adding the margin to the stored positions. A
// second run on the same panel would shift the parts twice.
void CharacterSelectionScreenController::placePanelParts(float m)
{
    eng::Node* panel = _panelNode.get();
    _tapToPlayText = findNamed<eng::ui::Text>("TapToPlayText", panel);
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->setPosition(_tapToPlayText->getPosition() + eng::Vec2 {m, 0.0f} + TapTextShift);
    }
    if (eng::Node* progress = findFirstNodeWithName("ProgressNode", panel)) {
        progress->setPositionX(progress->getPositionX() + m);
        _levelBar.assignAssets(progress, this);
        // The bar starts fully transparent and shows only once its opacity is raised.
        _levelBar.setOpacity(0);
    }
    SceneFileCache& scenes = SceneFileCache::getInstance();
    _unlockShineTimeline = scenes.createTimeline(ShineScene);
    _unlockSparklesNode = scenes.createNode(SparklesScene);
    _unlockSparklesTimeline = scenes.createTimeline(SparklesScene);
    _levelLockedNode = scenes.createNode(LockedScene);
    _levelLockedTimeline = scenes.createTimeline(LockedScene);
}

void CharacterSelectionScreenController::fitPanelToScreen(float m)
{
    const eng::Size visible = visibleSize();
    _panelNode->setContentSize(visible);
    // With the anchor at the top left, placing the panel at the visible height pins its top edge
    // to the top of the screen.
    _panelNode->setAnchorPoint({0.0f, 1.0f});
    _panelNode->setPosition({m, visible.height});
    if (eng::Node* main = findFirstNodeWithName("MainPanel", _panelNode.get())) {
        main->setContentSize(visible);
        main->setPosition({0.0f, visible.height});
    }
}

void CharacterSelectionScreenController::buildCarouselView(float m)
{
    _carousel = ScrollPageView::create({ViewWidth, ViewHeight}, nullptr);
    _carousel->pageSize = PageSize;
    _carousel->pagingEnabled = true;
    _carousel->setDirection(eng::ScrollView::Direction::Horizontal);
    _carousel->setBounceable(true);
    // Entries outside the view's own bounds stay visible, so neighbours of the selected one can be
    // seen.
    _carousel->setClippingToBounds(false);
    // Lets the row be pulled one entry's spacing past either end.
    _carousel->maxOverscroll = EntrySpacing;
    _carousel->minOverscroll = EntrySpacing;
    _carousel->setDelegate(this);
    _carousel->pageDelegate = this;
    _carousel->touchAreaSize = {visibleSize().width, CarouselTouchHeight};
    // Touches on the carousel also have to reach the full-screen tap widget, which decides whether
    // they were taps or drags.
    _carousel->setSwallowTouches(false);
    if (eng::Node* holder = findFirstNodeWithName("ScrollNode", _panelNode.get())) {
        holder->addChild(_carousel);
        _carousel->setPosition(eng::Vec2 {m, 0.0f} + CarouselShift);
    }
}

// A tap anywhere on the screen that did not drag starts a run with the selection.
void CharacterSelectionScreenController::buildTouchWidget()
{
    _touchWidget = eng::ui::Widget::create();
    _touchWidget->setTouchEnabled(true);
    _touchWidget->setAnchorPoint({0.0f, 0.0f});
    _touchWidget->setContentSize(visibleSize());
    _touchWidget->setSwallowTouches(false);
    _touchWidget->addTouchEventListener([this](eng::Ref*, eng::ui::TouchEventType type) {
        switch (type) {
        case eng::ui::TouchEventType::Began:
            _tapMoved = false;
            break;
        case eng::ui::TouchEventType::Moved:
            // Any move event, however short, marks the touch as a drag until the next touch
            // begins.
            _tapMoved = true;
            break;
        case eng::ui::TouchEventType::Ended:
            // Needs a selection and either a zoom of exactly 1 or a zoom action still running on
            // the panel, so a tap during that animation counts too. The exact comparison relies on
            // code such as sortWithCategoryAll storing 1 itself.
            if (!_tapMoved && _selectedIndex >= 0
                && (_selectorZoom == 1.0f || _panelNode->getActionByTag(carouselZoomActionTag) != nullptr)) {
                startPlaySession();
            }
            break;
        case eng::ui::TouchEventType::Canceled:
            break;
        }
    });
}

// Saved pages win; a category that has a suits view but no saved page starts at page 0. Entries
// without a suits view add nothing.
void CharacterSelectionScreenController::restoreSuitPages()
{
    _suitPageByCategory = UserSettings::getInstance().getValueMapForKey(SuitPagesKey);
    for (const CharacterDescScroll& entry : _entries) {
        if (entry.suitsView != nullptr && !_suitPageByCategory.contains(entry.category)) {
            _suitPageByCategory[entry.category] = 0;
        }
    }
}

void CharacterSelectionScreenController::buildLeaderboardTabs(float m)
{
    eng::Node* panel = _panelNode.get();
    _leaderboardUINode = findFirstNodeWithName("LeaderboardUINode", panel);
    if (_leaderboardUINode != nullptr) {
        _leaderboardUINode->setPositionX(_leaderboardUINode->getPositionX() + m);
    }
    _leaderboardVisualNode = findFirstNodeWithName("LeaderboardUIVisualNode", panel);
    // The shift fades out as the device coefficient nears 1. With a margin of 64 it is 68 points
    // at 0, 34 at 0.5 and none at 1.
    if (_leaderboardVisualNode != nullptr) {
        _leaderboardVisualNode->setPositionX(_leaderboardVisualNode->getPositionX()
            + (m + TabsShift) * (1.0f - Globals::DeviceScreenCoefficient));
    }
    auto* today = findNamed<eng::ui::Button>("ButtonLB_Today", _leaderboardUINode);
    auto* all = findNamed<eng::ui::Button>("ButtonLB_All", _leaderboardUINode);
    // The labels are made only when both buttons and their container exist, so the two label
    // members are not set here otherwise.
    if (today == nullptr || all == nullptr || _leaderboardVisualNode == nullptr) {
        return;
    }
    // Hides the button's built-in title and puts a copy with the same text, font and size on the
    // visual node, where it can be placed independently of the button.
    const auto tabLabel = [this](eng::ui::Button* button) {
        const std::string text = button->getTitleText();
        if (eng::Label* title = button->getTitleLabel()) {
            title->setVisible(false);
        }
        eng::ui::Text* label
            = eng::ui::Text::create(text, button->getTitleFontName(), button->getTitleFontSize());
        _leaderboardVisualNode->addChild(label);
        return label;
    };
    _todayTabLabel = tabLabel(today);
    _allTabLabel = tabLabel(all);
    // Each title stands beside its tab's icon, towards the strip's middle, clear of the icon.
    const auto besideIcon = [](eng::ui::Button* button, eng::ui::Text* label) {
        return (button->getContentSize().width + label->getContentSize().width) * 0.5f + TabLabelGap;
    };
    // Button positions are used unconverted, so the buttons' parent and the visual node have to
    // share a coordinate layout.
    _todayTabLabel->setPosition(today->getPosition() + eng::Vec2 {besideIcon(today, _todayTabLabel), 0.0f});
    _allTabLabel->setPosition(all->getPosition() - eng::Vec2 {besideIcon(all, _allTabLabel), 0.0f});
}

// The zoom coefficient has to be read before the selected scale, which is computed from it. Works
// without a carousel too.
void CharacterSelectionScreenController::initValues()
{
    if (_carousel != nullptr) {
        _carousel->initValues();
    }
    GeneratorValuesManager& values = GeneratorValuesManager::getInstance();
    _zoomCoefficient = values.getValueForKey("charSelectorZoomCoeff");
    _timeToTransite = values.getValueForKey("charSelectorTimeToTransite");
    _unselectedScale = zoomedScale(selectedScaleFor(0.0f), selectedScaleFor(0.0f), 0.0f);
    _selectedScale = selectedScaleFor(_zoomCoefficient);
}

// More than a lookup: any name but "original" is also appended to the loaded categories, whether
// or not an entry matches. The result 0 means either the first position or no match; entries with
// a negative index are passed over.
int CharacterSelectionScreenController::getSelectedCharacterCategoryIndex(const std::string& name)
{
    if (name != "original") {
        _loadedCategories.push_back(name);
    }
    for (const CharacterDescScroll& entry : _entries) {
        if (entry.carouselIndex >= 0 && entry.category == name) {
            return entry.carouselIndex;
        }
    }
    return 0;
}

// An index that no entry carries falls back to "original".
std::string CharacterSelectionScreenController::getSelectedCharacterCategoryName(int index) const
{
    for (const CharacterDescScroll& entry : _entries) {
        if (entry.carouselIndex == index) {
            return entry.category;
        }
    }
    return "original";
}

// The pointer leads into the list of entries itself, so don't keep it across a change to that
// list. Null means no entry has the index.
CharacterDescScroll* CharacterSelectionScreenController::entryWithIndex(int carouselIndex)
{
    for (CharacterDescScroll& entry : _entries) {
        if (entry.carouselIndex == carouselIndex) {
            return &entry;
        }
    }
    return nullptr;
}

// Removed without cleanup and still held by the member, so the widget can be attached again.
void CharacterSelectionScreenController::detachTouchWidget()
{
    if (_touchWidget) {
        _touchWidget->removeFromParentAndCleanup(false);
    }
}

void CharacterSelectionScreenController::resetTouchLayers()
{
    if (_carousel != nullptr) {
        _carousel->endTouch(true);
    }
}

// The flag is stored even if no widget exists yet. Widgets already in the wanted state are left
// alone, so a suits view has its swallowing turned off only when its touch state changes.
void CharacterSelectionScreenController::setTouchesEnabled(bool on)
{
    _touchesEnabled = on;
    if (_touchWidget && _touchWidget->isTouchEnabled() != on) {
        _touchWidget->setTouchEnabled(on);
    }
    if (_carousel != nullptr && _carousel->isTouchEnabled() != on) {
        _carousel->setTouchEnabled(on);
    }
    for (CharacterDescScroll& entry : _entries) {
        if (entry.suitsView != nullptr && entry.suitsView->isTouchEnabled() != on) {
            entry.suitsView->setTouchEnabled(on);
            entry.suitsView->setSwallowTouches(false);
        }
    }
}

// Jumps straight to an entry without animation. The delegate is taken off so that the jump doesn't
// call back into this object, and is restored once the items are processed. Needs the carousel to
// exist.
void CharacterSelectionScreenController::sortWithCategoryAll(int index)
{
    _carousel->setDelegate(nullptr);
    _carousel->setContentOffset({offsetForIndex(index), 0.0f}, false);
    _selectorZoom = 1.0f;
    processItemsInSelectionList(!_selectionSoundMuted);
    // Set again after the pass so that the zoom ends at exactly 1, the value the tap handler tests
    // for.
    _selectorZoom = 1.0f;
    _carousel->setDelegate(this);
    attachClickListeners(_panelNode.get());
}

// Clearing the list keeps a later call from unloading the same packages twice.
void CharacterSelectionScreenController::unloadSuits()
{
    for (const std::string& package : _packagesToUnload) {
        ResourceCache::getInstance().removeAndUnloadPackage(package);
    }
    _packagesToUnload.clear();
}

void CharacterSelectionScreenController::attachClickListeners(eng::Node* node)
{
    forEachNode(node, [this](eng::Node* child) {
        // The full-screen widget is left out because its own touch listener starts the run; a
        // click on it must not count as a button press.
        if (auto* widget = dynamic_cast<eng::ui::Widget*>(child);
            widget != nullptr && widget != _touchWidget.get()) {
            widget->addClickEventListener([this](eng::Ref* sender) { onButtonClickEvent(sender); });
        }
    });
}

} // namespace kz2
