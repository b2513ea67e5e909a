#pragma once

#include "Base/Ref.h"
#include "Core/MessageHandler.h"
#include "EngineExt/ScrollPageViewDelegate.h"
#include "Files/Value.h"
#include "Math/Geometry.h"
#include "UI/CarouselGeometry.h"
#include "UI/CarouselLevelBar.h"
#include "Widgets/ScrollView.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Node;
class Sprite;
class Timeline;
namespace ui {
class Text;
class Widget;
} // namespace ui
} // namespace eng

namespace kz2 {

class CharacterSelectorDelegate;
class LayeredText;
class ScrollPageBase;
class ScrollPageView;
class ScrollPageLoopVerticalView;

// One entry of the carousel: a category's costume on its spotlight, its level and its lock, and, for
// a category of several suits, the looping column of those suits.
struct CharacterDescScroll {
    eng::Node* node = nullptr;
    eng::Node* costumeNode = nullptr;
    eng::Sprite* shadowSprite = nullptr;
    eng::ui::Text* levelNumberText = nullptr;
    LayeredText* costumeName = nullptr;
    LayeredText* levelText = nullptr;
    eng::Sprite* spotlight = nullptr;
    eng::Node* lockNode = nullptr;
    eng::Sprite* lockShadow = nullptr;
    eng::Node* shineNode = nullptr;
    eng::Vec2 costumeOffset;
    eng::Vec2 lockOffset;
    ScrollPageLoopVerticalView* suitsView = nullptr;
    bool unlocked = false;
    std::string category;
    std::vector<std::string> suits;
    std::vector<std::string> skus;
    eng::Vec2 position;
    float highlight = 0;
    int level = 0;
    int carouselIndex = 0;
};

struct LevelCategory {
    std::string category;
    std::vector<std::string> suits; // ascending by bytes
};

struct CostumeParam {
    eng::Color3B tint;
    eng::Color3B textColor;
    std::uint8_t shadowOpacity = 0;
};

// The character screen between runs: a carousel of costume categories, one a player level, behind a
// creature of its own at the far left. The centred entry is the selection; resting on it switches the
// menu world to its theme, and a tap plays with it. It also fills the level bar with a run's coins and
// plays the unlocks that follow.
//
// The class is one piece that calls itself in all directions; its files split it by what each does:
// construction and showing, the carousel's layout and scroll callbacks, the selection and its
// messages, the filling and unlocks, and the shorter animations.
// The level bar's filling, as the rest of the screen sees it.
enum class LevelFilling {
    Idle,
    UnlockAhead, // the last run's coins will open the next level: the touches wait for the show
    Stars, // stars are flying and the level stays closed
    StarsToUnlock, // stars are flying and will open the level
    UnlockPlaying,
};

class CharacterSelectionScreenController : public MessageHandler,
                                           public eng::ScrollViewDelegate,
                                           public ScrollPageViewDelegate {
public:
    CharacterSelectionScreenController();
    ~CharacterSelectionScreenController() override;
    CharacterSelectionScreenController(const CharacterSelectionScreenController&) = delete;
    CharacterSelectionScreenController& operator=(const CharacterSelectionScreenController&) = delete;

    // Construction and showing.
    // The carousel offers a level's characters only when their world is part of this build: a
    // theme is registered under their category. The levels of the other worlds still count.
    static bool offersWorld(const std::string& category);
    // The theme key that a world's suits wear.
    static std::string themeOfWorld(const std::string& category);
    void loadAssets();
    void initValues();
    void addToParentWithDelayAndSelection(eng::Node* parent, float delay, int index, std::uint16_t camera);
    void addToParentWithDelayAndSelection(
        eng::Node* parent, float delay, const std::string& category, std::uint16_t camera);
    void addToParentWithDelay(eng::Node* parent, float delay, std::uint16_t camera);
    void addToParentWithSelection(eng::Node* parent, const std::string& category, std::uint16_t camera);
    void addToParent(eng::Node* parent, std::uint16_t camera);
    void removeFromParent();
    void removeFromParentAnimated(float duration);
    void removeFromParentImmediate();
    int getSelectedCharacterCategoryIndex(const std::string& name);
    std::string getSelectedCharacterCategoryName(int index) const;
    bool isMovingActionActive() const;
    void resetTouchLayers();
    void setTouchesEnabled(bool on);
    void assignCostumeCategoryVisualParameters(const std::string& category, float duration);
    void sortWithCategoryAll(int index);
    void unloadSuits();
    void attachClickListeners(eng::Node* node);
    void setSelectorDelegate(CharacterSelectorDelegate* delegate) { _selectorDelegate = delegate; }

    // Scroll callbacks and layout.
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* /*view*/) override { }
    void scrollViewDidDecelerated(ScrollPageBase* /*view*/) override { }
    void scrollViewDidStop(ScrollPageBase* view) override;
    void scrollViewAboutToStop(ScrollPageBase* view) override;
    void scrollItemTouched(ScrollPageBase* view, int touchedPage, eng::Vec2 point) override;
    void scrollItemDragged(ScrollPageBase* view, int touchedPage, eng::Vec2 point, eng::Vec2 delta) override;
    void scrollTouchEnded(ScrollPageBase* view, int touchedPage, eng::Vec2 point, int page) override;
    void scrollSwitchedLoop(ScrollPageBase* view) override;
    void processItemsInSelectionList(bool playSound);
    eng::Vec2 getCarouselNodeOffset(const CharacterDescScroll& entry, float weight) const;
    void setPageNodeScale(CharacterDescScroll& entry, float t);
    void setPageNodeCarouselOffset(const CharacterDescScroll& entry, float weight);
    void updateSuitsSelector(ScrollPageLoopVerticalView* list, float weight, float scale);
    void updateSuitsSelectorOpacity();
    void updateMaskMonsterScale();
    void setMaskMonsterFrame(int frame);
    void zoomInSelector(float timeFactor, bool force);
    void startIntroducingVerticalOptionAnimation();
    int getSelectedItemIndexInCarousel() const;
    // The scale weight of a centring fraction; nothing in the carousel asks for it by this name.
    static float getSelectorScaleCoefficient(float f) { return carousel::selectorScaleCoefficient(f); }

    // Selection, the world switch, start of play and messages.
    void handleMessage(Message& message) override;
    void onButtonClickEvent(eng::Ref* sender);
    void selectSuit(const CharacterDescScroll& entry);
    const CharacterDescScroll* getLastSelectedCharacterDesc() const;
    bool isCharacterOwned(const std::string& name) const;
    void checkTransitionTimer();
    void makeTransitionToSuitCategory(const std::string& category);
    void checkResourcesLoaded();
    void startTapToPlayAnimation(float delay, bool owned);
    void startPlaySession();
    void processLeaderboardButtonAction(int type);
    void processLeaderboardUIButtons(int type);
    void hideLeaderboardUIControls(float duration);

    // The level bar's filling and the unlocks.
    void startFillingLevelBar();
    void playFillingLevelBar(int coins);
    void stopFillingLevelBar();
    bool checkFillingLevelBar();
    void onStopLevelFilling();
    void playUnlockAnimation(CharacterDescScroll* entry);
    void playUnlockAnimationBySku(CharacterDescScroll* entry);
    static void clearClickListeners(eng::Node* node);

    // The shorter animations.
    void zoomInSelectionAnimated(int carouselIndex, float entryTime, float zoomTime);
    void zoomOutSelectionAnimated(int carouselIndex, float entryTime, float zoomTime, bool force);
    void playLevelLockedAnimation();
    void playMaskMonsterAnimation(int startFrame);

    // What the screen shows, for its owner and its checks.
    eng::Node* getPanelNode() const { return _panelNode.get(); }
    ScrollPageView* getCarousel() const { return _carousel; }
    eng::ui::Widget* getTouchWidget() const { return _touchWidget.get(); }
    CharacterLevelBar& getLevelBar() { return _levelBar; }
    std::vector<CharacterDescScroll>& getEntries() { return _entries; }
    CharacterDescScroll* entryWithIndex(int carouselIndex);
    int getSelectedIndex() const { return _selectedIndex; }
    const std::string& getSelectedSuitName() const { return _selectedSuitName; }
    const std::string& getSelectedCategoryName() const { return _selectedCategoryName; }
    float getSelectorZoom() const { return _selectorZoom; }
    float getSelectedScale() const { return _selectedScale; }
    float getTransitionTimer() const { return _transitionTimer; }
    LevelFilling getLevelFillingState() const { return _levelFillingState; }
    int getPendingLevelPoints() const { return _pendingLevelPoints; }
    bool areTouchesEnabled() const { return _touchesEnabled; }
    bool isIntroRunning() const { return _introRunning; }
    const std::vector<std::string>& getLoadedCategories() const { return _loadedCategories; }
    const std::vector<std::string>& getPackagesToUnload() const { return _packagesToUnload; }
    int getMaskMonsterFrame() const { return _maskMonsterFrame; }
    bool isMaskMonsterAnimating() const { return _maskMonsterAnimating; }
    eng::Node* getLevelLockedNode() const { return _levelLockedNode.get(); }

    static std::map<std::string, CostumeParam> availableCostumeParams;
    static constexpr eng::Color4B HighlightColor {224, 62, 18, 255};

private:
    // Construction.
    bool takePanel();
    void placePanelParts(float margin);
    void fitPanelToScreen(float margin);
    void buildCarouselView(float margin);
    void buildTouchWidget();
    void restoreSuitPages();
    void generateCharacterNodes();
    CharacterDescScroll generateCharacterNodeDefinition(
        int index, const std::string& category, const std::vector<std::string>& suits);
    void buildSuitsView(CharacterDescScroll& entry, eng::Node* costumeParent);
    void readEntryLevel(CharacterDescScroll& entry);
    void buildLeaderboardTabs(float margin);
    void turnSuitsToStoredPages();
    void showEntriesFrom(int selection, float delay);
    void runShowSequence(float delay);
    void resetShowState();
    void showSequenceReachedCentre(int selection);
    void onShown();
    void detachTouchWidget();
    void collectLevelCategories();
    // Layout.
    void layOutCentredEntry(
        CharacterDescScroll& entry, const carousel::Centring& centring, float l, bool playSound);
    void layOutOtherEntry(CharacterDescScroll& entry);
    void poseEntry(CharacterDescScroll& entry, float l, float scale);
    static void paintLevel(CharacterDescScroll& entry, eng::Color4B colour);
    void pullMaskMonster(float g);
    CharacterDescScroll* entryOfSuitsView(const ScrollPageBase* view);
    void suitsViewTouchEnded(CharacterDescScroll& entry, eng::Vec2 point);
    void carouselTouchEnded(int touchedPage, eng::Vec2 point);
    void turnSuitsPage(ScrollPageLoopVerticalView* list, int step, float speed, bool shortMove);
    // Messages.
    void actOnScreenMessage(Message& message);
    bool actOnController(Message& message);
    void buttonClicked(const std::string& name);
    void gameFinished();
    void unlockBySku(const std::string& sku, bool levelUp);
    void storeSelection();
    void switchScoresType(int type);
    void moveCarouselBy(int step);
    void moveSelectedSuits(int step);
    bool isCarouselBusy() const;
    // A run's coins will open a level, or an unlock plays: the touches wait for it.
    bool holdsTouchesForUnlock() const;
    bool isUnlockShowRunning() const;
    // Filling and unlocks.
    CharacterDescScroll* nextUnlockEntry();
    void restoreLockScale(CharacterDescScroll* entry);
    void prepareUnlockOf(CharacterDescScroll* unlock);
    eng::FiniteTimeAction* starsAction(int current, int filled);
    eng::FiniteTimeAction* countdownAction(int lockIndex, int current, int coins, int filled);
    void stopSuitsOfSelection();
    eng::FiniteTimeAction* lockPop(CharacterDescScroll* entry, bool announce);
    eng::FiniteTimeAction* costumePulse(CharacterDescScroll* entry);
    void playShine(int carouselIndex, bool announce);
    void onShineEnded(int carouselIndex);

    eng::RefPtr<eng::Node> _panelNode;
    ScrollPageView* _carousel = nullptr; // held by the panel's scroll holder
    eng::RefPtr<eng::Node> _carouselHolder;
    eng::RefPtr<eng::ui::Widget> _touchWidget;
    eng::ValueMap _characterData;
    eng::ui::Text* _tapToPlayText = nullptr;
    eng::Node* _leaderboardUINode = nullptr;
    eng::Node* _leaderboardVisualNode = nullptr;
    eng::ui::Text* _todayTabLabel = nullptr;
    eng::ui::Text* _allTabLabel = nullptr;
    CharacterLevelBar _levelBar;
    CharacterSelectorDelegate* _selectorDelegate = nullptr;
    eng::ValueMap _suitPageByCategory;
    eng::RefPtr<eng::Timeline> _unlockShineTimeline;
    eng::RefPtr<eng::Node> _unlockSparklesNode;
    eng::RefPtr<eng::Node> _levelLockedNode;
    eng::RefPtr<eng::Timeline> _unlockSparklesTimeline;
    eng::RefPtr<eng::Timeline> _levelLockedTimeline;
    eng::RefPtr<eng::Timeline> _maskMonsterTimeline;
    std::string _selectedSuitName;
    std::string _selectedCategoryName;
    std::string _pendingCategoryName;
    std::vector<std::string> _loadedCategories;
    std::vector<std::string> _packagesToUnload;
    std::map<int, LevelCategory> _levelCategories;
    std::vector<CharacterDescScroll> _entries;
    int _selectedIndex = -1;
    float _selectorZoom = 0;
    float _transitionTimer = 0;
    bool _selectionSoundMuted = true;
    bool _introRunning = true;
    bool _assetsLoaded = false;
    bool _maskMonsterAnimating = false;
    int _maskMonsterFrame = 0;
    float _maskMonsterScale = 1.0f;
    bool _transitionSoundPlayed = false;
    bool _paused = false;
    float _selectedScale = 1.0f;
    float _unselectedScale = 0.8f;
    LevelFilling _levelFillingState = LevelFilling::Idle;
    eng::Color4B _categoryTextColor {255, 255, 255, 255};
    eng::Vec2 _panelBasePosition;
    int _pendingLevelPoints = 0;
    int _pendingPointsLevel = 0;
    float _zoomCoefficient = 0;
    float _timeToTransite = 0;
    bool _tapMoved = false;
    int _pendingScoresType = 0;
    bool _touchesEnabled = false;
};

} // namespace kz2
