#include "UI/Carousel.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/ActionTags.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollPageLoopVerticalView.h"
#include "EngineExt/ScrollPageView.h"
#include "EngineExt/TextWidgets.h"
#include "Factory/EntityFactory.h"
#include "Game/SceneMessages.h"
#include "Generation/GeneratorValuesManager.h"
#include "Managers/CharactersManager.h"
#include "Platform/AudioManager.h"
#include "Render/Sprite.h"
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
#include "UI/CharacterSelectorDelegate.h"
#include "Utils/Curves.h"
#include "Utils/SceneQueries.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"
#include "Widgets/Widget.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace kz2 {

using namespace carousel;

namespace {

constexpr const char* CarouselScene = "characterselect_carousel_3";
constexpr const char* EntryBaseScene = "characterselectnode_base";
constexpr const char* EntryScenePrefix = "characterselectnode_";
constexpr const char* MaskMonster = "mask-monster";
constexpr const char* IdleClip = "idle";
constexpr const char* ShineScene = "unlock-shine";
constexpr const char* SparklesScene = "unlock-sparkles";
constexpr const char* LockedScene = "level-locked";
constexpr const char* SheetList = "res/character-select.plist";
constexpr const char* SuitFrameFormat = "characterselect/suits/{}/{}.png";
constexpr const char* SuitPagesKey = "suitsVSelectorMap";
constexpr const char* AnimationTimerKey = "CharacterSelectAnimationTimer";
constexpr const char* ResourcesTimerKey = "CheckResourcesLoadedTimer";
constexpr const char* TransitionInSound = "audio-ogg/ui/ui_ch_carousel_transition_in_v3.ogg";
constexpr const char* TransitionOutSound = "audio-ogg/ui/ui_ch_carousel_transition_out_v3.ogg";
constexpr float DesignWidth = 640.0f; // points
constexpr float PanelDrop = 29.0f; // points the panel sits lower on the shortest screens
constexpr eng::Vec2 TapTextShift {6.0f, 185.0f};
constexpr float TabsShift = 4.0f;
constexpr float TabLabelGap = 12.0f;
constexpr eng::Vec2 CarouselShift {-45.0f, -30.0f};
constexpr eng::Size PageSize {EntrySpacing, PageHeight};
constexpr float CarouselTouchHeight = 340.0f;
constexpr float StartOffsetX = 560.0f;
constexpr float TimerInterval = 0.1f; // seconds
constexpr float LevelNumberFontSize = 44.0f;
constexpr float CostumeNameFontSize = 38.0f;
constexpr float LevelTextFontSize = 21.0f;
constexpr eng::Color4B LevelCaptionColour {75, 56, 98, 255}; // plum: the caption over the level number
constexpr eng::Vec2 CostumeLift {0.0f, 8.0f};
constexpr eng::Size EntrySize {96.0f, 250.0f};
constexpr eng::Vec2 SuitsViewPlace {-45.0f, -77.0f};
constexpr int SuitsViewZ = -10;
constexpr float SuitSpriteX = 55.0f;
constexpr float SuitSpriteFirstY = -200.0f;
constexpr int SuitWrapSlots = 2; // copies at each end of a suit column
constexpr float HiddenBelow = -250.0f; // points: where entries wait to move in
constexpr std::array<float, 5> MoveInDelays {0.0f, 0.15f, 0.2f, 0.05f, 0.1f}; // seconds, left to right
constexpr int AroundCentre = 2; // entries shown on each side of the selection
constexpr float MoveInSeconds = 0.4f;
constexpr float SpotlightStartScale = 0.25f;
constexpr float SpotlightFadeSeconds = 0.3f;
constexpr float SoundLead = 0.2f; // seconds the show's sound starts before the entries arrive
constexpr float TouchesAfter = 0.8f;
constexpr float HintAfter = 0.5f;
constexpr float SuitsOpacitySeconds = 1.0f;
constexpr float BarFadeSeconds = 0.35f;
constexpr float TapTextDelay = 0.5f;
constexpr float MoveOutStep = 0.075f; // seconds between entries leaving
constexpr float MoveOutSeconds = 0.45f;
constexpr float MoveOutLengthStep = 0.1f;
constexpr float SpotlightOutSeconds = 0.25f;
constexpr float SuitsOutSeconds = 0.1f;
constexpr float TapTextOutSeconds = 0.25f;
constexpr float TabsOutSeconds = 0.25f;
constexpr float ColourLead = 0.25f; // seconds the level numbers' colour finishes before the tints

void stopMusic()
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->stopBackgroundMusic(false);
    }
}

eng::Size visibleSize()
{
    return eng::Director::getInstance()->getVisibleSize();
}

float margin()
{
    return (visibleSize().width - DesignWidth) / 2.0f;
}

eng::Scheduler* scheduler()
{
    return eng::Director::getInstance()->getScheduler();
}

eng::Timeline* timelineOf(eng::Node* node)
{
    return node ? dynamic_cast<eng::Timeline*>(node->getActionByTag(eng::TimelineActionTag)) : nullptr;
}

const eng::Value* recordField(const eng::ValueMap& record, const char* key)
{
    const auto found = record.find(key);
    return found == record.end() ? nullptr : &found->second;
}

} // namespace

std::map<std::string, CostumeParam> CharacterSelectionScreenController::availableCostumeParams {
    {"mask-monster", {{218, 226, 229}, {116, 116, 116}, 80}},
    {"original", {{218, 226, 229}, {116, 116, 116}, 80}},
    {"space", {{136, 159, 168}, {0, 0, 0}, 60}},
    {"stoneage", {{218, 226, 229}, {116, 116, 116}, 80}},
    {"desert", {{221, 217, 204}, {116, 116, 116}, 80}},
    {"sleepy", {{136, 159, 168}, {0, 0, 0}, 60}},
    {"aviator", {{218, 226, 229}, {116, 116, 116}, 80}},
    {"rainy", {{218, 226, 229}, {116, 116, 116}, 80}},
    {"headphones", {{218, 226, 229}, {116, 116, 116}, 80}},
    {"miner", {{107, 94, 87}, {116, 116, 116}, 80}},
    {"basketball", {{230, 178, 110}, {60, 30, 0}, 80}},
};

CharacterSelectionScreenController::CharacterSelectionScreenController() = default;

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

void CharacterSelectionScreenController::loadAssets()
{
    if (_assetsLoaded) {
        return;
    }
    const float m = margin();
    const eng::Size visible = visibleSize();
    eng::RefPtr<eng::Node> root(SceneFileCache::getInstance().createNode(CarouselScene));
    eng::Node* panel = root ? findFirstNodeWithName("PanelNode", root.get()) : nullptr;
    if (panel == nullptr) {
        return;
    }
    _panelNode = panel;
    _panelBasePosition
        = panel->getPosition() + eng::Vec2 {0.0f, PanelDrop * Globals::DeviceScreenCoefficient - PanelDrop};
    panel->removeFromParentAndCleanup(false);

    _tapToPlayText = findNamed<eng::ui::Text>("TapToPlayText", panel);
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->setPosition(_tapToPlayText->getPosition() + eng::Vec2 {m, 0.0f} + TapTextShift);
    }
    if (eng::Node* progress = findFirstNodeWithName("ProgressNode", panel)) {
        progress->setPositionX(progress->getPositionX() + m);
        _levelBar.assignAssets(progress, this);
        _levelBar.setOpacity(0);
    }

    SceneFileCache& scenes = SceneFileCache::getInstance();
    _unlockShineTimeline = scenes.createTimeline(ShineScene);
    _unlockSparklesNode = scenes.createNode(SparklesScene);
    _unlockSparklesTimeline = scenes.createTimeline(SparklesScene);
    _levelLockedNode = scenes.createNode(LockedScene);
    _levelLockedTimeline = scenes.createTimeline(LockedScene);

    buildLeaderboardTabs(m);

    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SheetList);
    _panelNode->setContentSize(visible);
    _panelNode->setAnchorPoint({0.0f, 1.0f});
    _panelNode->setPosition({m, visible.height});
    if (eng::Node* main = findFirstNodeWithName("MainPanel", panel)) {
        main->setContentSize(visible);
        main->setPosition({0.0f, visible.height});
    }

    _characterData = eng::ValueMap(Globals::CharacterData.begin(), Globals::CharacterData.end());
    collectLevelCategories();

    _carousel = ScrollPageView::create({ViewWidth, ViewHeight}, nullptr);
    _carousel->pageSize = PageSize;
    _carousel->pagingEnabled = true;
    _carousel->setDirection(eng::ScrollView::Direction::Horizontal);
    _carousel->setBounceable(true);
    _carousel->setClippingToBounds(false);
    _carousel->maxOverscroll = EntrySpacing;
    _carousel->minOverscroll = EntrySpacing;
    _carousel->setDelegate(this);
    _carousel->pageDelegate = this;
    _carousel->touchAreaSize = {visible.width, CarouselTouchHeight};
    _carousel->setSwallowTouches(false);
    if (eng::Node* holder = findFirstNodeWithName("ScrollNode", panel)) {
        holder->addChild(_carousel);
        _carousel->setPosition(eng::Vec2 {m, 0.0f} + CarouselShift);
    }
    _selectedIndex = -1;
    _transitionTimer = 0;

    _touchWidget = eng::ui::Widget::create();
    _touchWidget->setTouchEnabled(true);
    _touchWidget->setAnchorPoint({0.0f, 0.0f});
    _touchWidget->setContentSize(visible);
    _touchWidget->setSwallowTouches(false);
    _touchWidget->addTouchEventListener([this](eng::Ref*, eng::ui::TouchEventType type) {
        switch (type) {
        case eng::ui::TouchEventType::Began:
            _tapMoved = false;
            break;
        case eng::ui::TouchEventType::Moved:
            _tapMoved = true;
            break;
        case eng::ui::TouchEventType::Ended:
            if (!_tapMoved && _selectedIndex >= 0
                && (_selectorZoom == 1.0f || _panelNode->getActionByTag(carouselZoomActionTag) != nullptr)) {
                startPlaySession();
            }
            break;
        case eng::ui::TouchEventType::Canceled:
            break;
        }
    });
    _touchesEnabled = true;
    setTouchesEnabled(false);

    scheduler()->schedule(
        this, AnimationTimerKey, [this](float) { checkTransitionTimer(); }, TimerInterval, eng::RepeatForever,
        0.0f);
    generateCharacterNodes();

    _suitPageByCategory = UserSettings::getInstance().getValueMapForKey(SuitPagesKey);
    for (const CharacterDescScroll& entry : _entries) {
        if (entry.suitsView != nullptr && !_suitPageByCategory.contains(entry.category)) {
            _suitPageByCategory[entry.category] = 0;
        }
    }
    _assetsLoaded = true;
}

void CharacterSelectionScreenController::buildLeaderboardTabs(float m)
{
    eng::Node* panel = _panelNode.get();
    _leaderboardUINode = findFirstNodeWithName("LeaderboardUINode", panel);
    if (_leaderboardUINode != nullptr) {
        _leaderboardUINode->setPositionX(_leaderboardUINode->getPositionX() + m);
    }
    _leaderboardVisualNode = findFirstNodeWithName("LeaderboardUIVisualNode", panel);
    if (_leaderboardVisualNode != nullptr) {
        _leaderboardVisualNode->setPositionX(_leaderboardVisualNode->getPositionX()
            + (m + TabsShift) * (1.0f - Globals::DeviceScreenCoefficient));
    }
    auto* today = findNamed<eng::ui::Button>("ButtonLB_Today", _leaderboardUINode);
    auto* all = findNamed<eng::ui::Button>("ButtonLB_All", _leaderboardUINode);
    if (today == nullptr || all == nullptr || _leaderboardVisualNode == nullptr) {
        return;
    }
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
    _todayTabLabel->setPosition(today->getPosition() + eng::Vec2 {besideIcon(today, _todayTabLabel), 0.0f});
    _allTabLabel->setPosition(all->getPosition() - eng::Vec2 {besideIcon(all, _allTabLabel), 0.0f});
}

bool CharacterSelectionScreenController::offersWorld(const std::string& category)
{
    // A category is also the name of its world's first suit, whose theme may go by another name.
    const bool suit = ResourceLibrary::isPackageExist(category);
    return EntityFactory::hasEffects(suit ? ResourceLibrary::getCharacterDesc(category).theme : category);
}

void CharacterSelectionScreenController::collectLevelCategories()
{
    _levelCategories.clear();
    for (const auto& [name, value] : _characterData) {
        if (value.getType() != eng::Value::Type::Map) {
            continue;
        }
        const eng::Value* level = recordField(value.asValueMap(), "level");
        const eng::Value* category = recordField(value.asValueMap(), "category");
        if (level == nullptr || category == nullptr || !offersWorld(category->asString())) {
            continue;
        }
        LevelCategory& record = _levelCategories[level->asInt()];
        record.category = category->asString();
        record.suits.push_back(name);
        std::sort(record.suits.begin(), record.suits.end());
    }
}

void CharacterSelectionScreenController::generateCharacterNodes()
{
    _entries.clear();
    const int n = static_cast<int>(_levelCategories.size());
    _carousel->setContentSize(
        {static_cast<float>(std::max(n - 1, 0)) * EntrySpacing + ViewWidth, ViewHeight});
    eng::Node* container = eng::Node::create();
    container->setContentSize(_carousel->getContentSize());

    CharacterDescScroll mask = generateCharacterNodeDefinition(-1, MaskMonster, {MaskMonster});
    container->addChild(mask.node);
    mask.unlocked = true;
    _maskMonsterTimeline
        = SceneFileCache::getInstance().createTimeline(std::string(EntryScenePrefix) + MaskMonster);
    if (_maskMonsterTimeline && mask.costumeNode != nullptr) {
        mask.costumeNode->runAction(_maskMonsterTimeline.get());
        _maskMonsterTimeline->gotoFrameAndPause(0);
    }
    _entries.push_back(std::move(mask));
    // The offered levels stand side by side in level order, even where a level between them is not
    // offered, so that every page of the carousel holds an entry.
    int index = 0;
    for (const auto& [level, record] : _levelCategories) {
        CharacterDescScroll entry = generateCharacterNodeDefinition(index++, record.category, record.suits);
        container->addChild(entry.node);
        _entries.push_back(std::move(entry));
    }
    container->setCameraMask(_panelNode->getCameraMask());
    _carousel->setContainer(container);
    _carousel->setContentOffset({StartOffsetX, 0.0f}, false);
    _carousel->pageCount = n;
}

CharacterDescScroll CharacterSelectionScreenController::generateCharacterNodeDefinition(
    int index, const std::string& category, const std::vector<std::string>& suits)
{
    SceneFileCache& scenes = SceneFileCache::getInstance();
    CharacterDescScroll entry;
    entry.node = scenes.createNode(EntryBaseScene);
    eng::Node* categoryScene = scenes.createNode(EntryScenePrefix + category);
    entry.spotlight = findNamed<eng::Sprite>("Spotlight", entry.node);
    entry.lockNode = findFirstNodeWithName("LockNode", categoryScene);
    entry.costumeNode = findFirstNodeWithName("CostumeNode", categoryScene);
    entry.shadowSprite = findNamed<eng::Sprite>("shadow_sprite", categoryScene);
    const eng::Vec2 spot = entry.spotlight ? entry.spotlight->getPosition() : eng::Vec2 {};
    if (entry.costumeNode != nullptr) {
        entry.costumeOffset = entry.costumeNode->getPosition() + CostumeLift;
        entry.costumeNode->setPosition(spot + entry.costumeOffset);
    }
    if (entry.lockNode != nullptr) {
        entry.lockOffset = entry.lockNode->getPosition();
        entry.lockNode->setPosition(spot + entry.lockOffset);
    }
    if (eng::Node* background = findFirstNodeWithName("Background", entry.node)) {
        background->addChild(categoryScene);
    }
    // The costume breathes on its stage; the mask monster's frames follow the pull instead.
    if (eng::Timeline* idle = timelineOf(categoryScene);
        idle != nullptr && idle->hasAnimationInfo(IdleClip)) {
        idle->play(IdleClip, true);
    }
    entry.category = category;
    entry.suits = suits;
    entry.position = {static_cast<float>(index) * EntrySpacing + ViewWidth * 0.5f, ViewHeight * 0.5f};
    entry.carouselIndex = index;

    entry.levelNumberText = findNamed<eng::ui::Text>("LevelNumberText", entry.node);
    if (entry.levelNumberText != nullptr) {
        entry.levelNumberText->setFontSize(LevelNumberFontSize);
    }
    entry.costumeName = LayeredText::create(findNamed<eng::ui::Text>("CostumeName", entry.node));
    if (entry.costumeName != nullptr) {
        entry.costumeName->setLayeredFontSize(CostumeNameFontSize);
    }
    entry.levelText = LayeredText::create(findNamed<eng::ui::Text>("LevelText", entry.node));
    if (entry.levelText != nullptr) {
        entry.levelText->setLayeredFontSize(LevelTextFontSize);
        entry.levelText->setTextColor(LevelCaptionColour);
    }
    entry.lockShadow = findNamed<eng::Sprite>("LockShadow", entry.lockNode);

    if (suits.size() >= 2 && entry.costumeNode != nullptr && entry.costumeNode->getParent() != nullptr) {
        buildSuitsView(entry, entry.costumeNode->getParent());
    }
    entry.node->setPosition(entry.position);
    entry.node->setContentSize(EntrySize);
    if (entry.levelNumberText != nullptr) {
        entry.levelNumberText->setString("");
    }
    entry.skus.assign(suits.size(), "");
    readEntryLevel(entry);
    return entry;
}

void CharacterSelectionScreenController::buildSuitsView(CharacterDescScroll& entry, eng::Node* costumeParent)
{
    const int n = static_cast<int>(entry.suits.size());
    ScrollPageLoopVerticalView* list
        = ScrollPageLoopVerticalView::create({SuitListWidth, SuitListHeight}, nullptr);
    list->pageSize = {SuitListWidth, SuitPageHeight};
    list->pagingEnabled = true;
    list->setDirection(eng::ScrollView::Direction::Vertical);
    list->setTouchEnabled(true);
    list->setDelegate(this);
    list->pageDelegate = this;
    list->touchAreaSize = {SuitListWidth, SuitListHeight};
    list->setSwallowTouches(false);
    list->setContentSize({SuitListWidth, SuitPageHeight * static_cast<float>(n)});
    eng::Node* container = eng::Node::create();
    container->setContentSize(list->getContentSize());
    // Two copies at each end let the column wrap without a gap.
    std::vector<int> order;
    for (int k = n - SuitWrapSlots; k < n; ++k) {
        order.push_back(k);
    }
    for (int k = 0; k < n; ++k) {
        order.push_back(k);
    }
    for (int k = 0; k < SuitWrapSlots; ++k) {
        order.push_back(k);
    }
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        const int k = order[slot] % n;
        const std::string& suit = entry.suits[static_cast<std::size_t>(k < 0 ? k + n : k)];
        const std::string frame = fmt::format(SuitFrameFormat, entry.category, suit);
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
        if (sprite == nullptr) {
            continue;
        }
        sprite->setName(suit);
        sprite->setPosition({SuitSpriteX, SuitSpriteFirstY + SuitPageHeight * static_cast<float>(slot)});
        container->addChild(sprite);
    }
    list->setContainer(container);
    costumeParent->addChild(list, SuitsViewZ);
    list->setPosition(SuitsViewPlace);
    entry.costumeNode->setVisible(false);
    list->pageCount = n;
    entry.suitsView = list;
}

void CharacterSelectionScreenController::readEntryLevel(CharacterDescScroll& entry)
{
    for (std::size_t k = 0; k < entry.suits.size(); ++k) {
        const auto record = _characterData.find(entry.suits[k]);
        if (record == _characterData.end() || record->second.getType() != eng::Value::Type::Map) {
            entry.level = entry.carouselIndex + 1;
            if (entry.levelNumberText != nullptr) {
                entry.levelNumberText->setString(fmt::format("{}", entry.carouselIndex + 1));
            }
            if (entry.costumeName != nullptr) {
                entry.costumeName->setLayeredString("");
            }
            continue;
        }
        const eng::ValueMap& fields = record->second.asValueMap();
        int level = 0;
        if (const eng::Value* value = recordField(fields, "level")) {
            level = value->asInt();
            entry.unlocked = Globals::PlayerLevel >= level;
            if (!entry.unlocked && entry.lockNode != nullptr) {
                entry.lockNode->setVisible(true);
            }
        } else if (entry.lockNode != nullptr) {
            entry.lockNode->setVisible(true);
        }
        entry.level = level;
        if (entry.levelNumberText != nullptr) {
            entry.levelNumberText->setString(fmt::format("{}", level));
        }
        if (entry.costumeName != nullptr) {
            entry.costumeName->setLayeredString("");
        }
        if (const eng::Value* sku = recordField(fields, "sku")) {
            entry.skus[k] = sku->asString();
        }
    }
    if (entry.unlocked && entry.lockNode != nullptr && entry.carouselIndex >= 0) {
        entry.lockNode->setVisible(false);
    }
    // The creature at the far left stands for no level: it shows no level caption.
    if (entry.carouselIndex < 0) {
        for (eng::Node* caption :
            {static_cast<eng::Node*>(entry.levelNumberText), static_cast<eng::Node*>(entry.levelText)}) {
            if (caption != nullptr) {
                caption->setVisible(false);
            }
        }
        if (entry.levelText != nullptr && entry.levelText->getBackLayer() != nullptr) {
            entry.levelText->getBackLayer()->setVisible(false);
        }
    }
}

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

std::string CharacterSelectionScreenController::getSelectedCharacterCategoryName(int index) const
{
    for (const CharacterDescScroll& entry : _entries) {
        if (entry.carouselIndex == index) {
            return entry.category;
        }
    }
    return "original";
}

CharacterDescScroll* CharacterSelectionScreenController::entryWithIndex(int carouselIndex)
{
    for (CharacterDescScroll& entry : _entries) {
        if (entry.carouselIndex == carouselIndex) {
            return &entry;
        }
    }
    return nullptr;
}

void CharacterSelectionScreenController::addToParentWithDelay(
    eng::Node* parent, float delay, std::uint16_t camera)
{
    if (parent == nullptr) {
        return;
    }
    const int index = getSelectedCharacterCategoryIndex(
        CharactersManager::getInstance().getCurrentCharacterCategoryName());
    addToParentWithDelayAndSelection(parent, delay, index, camera);
}

void CharacterSelectionScreenController::addToParentWithDelayAndSelection(
    eng::Node* parent, float delay, const std::string& category, std::uint16_t camera)
{
    addToParentWithDelayAndSelection(parent, delay, getSelectedCharacterCategoryIndex(category), camera);
}

void CharacterSelectionScreenController::addToParentWithSelection(
    eng::Node* parent, const std::string& category, std::uint16_t camera)
{
    if (parent != nullptr) {
        addToParentWithDelayAndSelection(parent, 0.0f, category, camera);
    }
}

void CharacterSelectionScreenController::addToParent(eng::Node* parent, std::uint16_t camera)
{
    if (parent != nullptr) {
        addToParentWithDelayAndSelection(
            parent, 0.0f, CharactersManager::getInstance().getCurrentCharacterName(), camera);
    }
}

void CharacterSelectionScreenController::addToParentWithDelayAndSelection(
    eng::Node* parent, float delay, int selection, std::uint16_t camera)
{
    if (!_panelNode || parent == nullptr) {
        return;
    }
    _selectionSoundMuted = _introRunning = true;
    _paused = false;
    initValues();
    if (_panelNode->getParent() == nullptr) {
        parent->addChild(_panelNode.get());
    } else {
        _panelNode->stopAllActions();
    }
    _panelNode->setCameraMask(camera, true);
    _panelNode->setPosition(_panelBasePosition + eng::Vec2 {0.0f, visibleSize().height});

    for (CharacterDescScroll& entry : _entries) {
        if (entry.suitsView == nullptr) {
            continue;
        }
        entry.suitsView->stopCustomAnimatedAction();
        const auto page = _suitPageByCategory.find(entry.category);
        const float stored
            = page == _suitPageByCategory.end() ? 0.0f : static_cast<float>(page->second.asInt());
        entry.suitsView->getContainer()->setPosition({0.0f, entry.suitsView->pageSize.height * stored});
    }

    _carousel->setDelegate(nullptr);
    _carousel->setContentOffset({offsetForIndex(selection), 0.0f}, false);
    _selectorZoom = 1.0f;
    processItemsInSelectionList(!_selectionSoundMuted);
    _selectorZoom = 1.0f;
    _carousel->setDelegate(this);

    attachClickListeners(_panelNode.get());
    assignCostumeCategoryVisualParameters(getSelectedCharacterCategoryName(selection), 0.0f);
    showEntriesFrom(selection, delay);

    _panelNode->runAction(eng::Sequence::create(
        {eng::DelayTime::create(std::max(delay - SoundLead, 0.0f)), eng::CallFunc::create([] {
             if (getSceneMode() == 0) {
                 playSound(TransitionInSound);
             }
         }),
            eng::DelayTime::create(TouchesAfter), eng::CallFunc::create([this] { onShown(); }),
            eng::DelayTime::create(HintAfter),
            eng::CallFunc::create([this] { startIntroducingVerticalOptionAnimation(); }),
            CallbackUpdateAction::create(SuitsOpacitySeconds,
                [this](float, CallbackUpdateAction*) { updateSuitsSelectorOpacity(); })}));

    _maskMonsterAnimating = false;
    _maskMonsterFrame = 0;
    _maskMonsterScale = 1.0f;
    updateSuitsSelectorOpacity();
    if (_maskMonsterTimeline) {
        _maskMonsterTimeline->gotoFrameAndPause(0);
    }
    updateMaskMonsterScale();
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->stopAllActions();
        _tapToPlayText->setOpacity(0);
    }
    hideLeaderboardUIControls(0.0f);
    if (eng::Node* layer = getSceneLayerNode(SceneLayerIndex::Background)) {
        _touchWidget->removeFromParentAndCleanup(false);
        layer->addChild(_touchWidget.get());
    }
    _levelBar.setOpacity(0);
    if (_selectorDelegate != nullptr) {
        _selectorDelegate->onSelectorUpdate();
    }
}

void CharacterSelectionScreenController::showEntriesFrom(int selection, float delay)
{
    const float offsetX = _carousel->getContentOffset().x;
    for (CharacterDescScroll& entry : _entries) {
        entry.node->setOpacity(255);
        if (entry.spotlight != nullptr) {
            entry.spotlight->setOpacity(0);
        }
        const int k = entry.carouselIndex - selection + AroundCentre;
        if (k < 0 || k >= static_cast<int>(MoveInDelays.size())) {
            entry.node->setPosition(entry.position);
            continue;
        }
        const eng::Vec2 p = getCarouselNodeOffset(entry, _zoomCoefficient);
        entry.node->stopActionByTag(carouselEntryInActionTag);
        entry.node->setPosition({p.x - offsetX, HiddenBelow});
        const bool centre = k == AroundCentre;
        eng::Action* moveIn = eng::Sequence::create(
            {eng::DelayTime::create(MoveInDelays[static_cast<std::size_t>(k)] + delay),
                eng::CallFunc::create([this, centre] {
                    if (centre) {
                        _transitionTimer = _timeToTransite * 0.5f;
                    }
                }),
                eng::EaseBackOut::create(eng::MoveTo::create(MoveInSeconds, {p.x - offsetX, p.y})),
                eng::CallFunc::create([this, centre, selection] {
                    if (centre) {
                        showSequenceReachedCentre(selection);
                    }
                })});
        moveIn->setTag(carouselEntryInActionTag);
        entry.node->runAction(moveIn);
    }
}

void CharacterSelectionScreenController::showSequenceReachedCentre(int selection)
{
    for (CharacterDescScroll& entry : _entries) {
        if (entry.spotlight == nullptr) {
            continue;
        }
        entry.spotlight->setScale(SpotlightStartScale);
        const float scale = entry.carouselIndex == selection ? _selectedScale : _unselectedScale;
        entry.spotlight->runAction(eng::Spawn::create({eng::FadeIn::create(SpotlightFadeSeconds),
            eng::EaseBackOut::create(eng::ScaleTo::create(MoveInSeconds, scale))}));
    }
    _introRunning = false;
}

void CharacterSelectionScreenController::onShown()
{
    if (!holdsTouchesForUnlock()) {
        setTouchesEnabled(true);
    }
    _levelBar.fadeIn(BarFadeSeconds);
    startTapToPlayAnimation(TapTextDelay, true);
}

void CharacterSelectionScreenController::detachTouchWidget()
{
    if (_touchWidget) {
        _touchWidget->removeFromParentAndCleanup(false);
    }
}

void CharacterSelectionScreenController::removeFromParent()
{
    if (!_panelNode) {
        return;
    }
    _selectionSoundMuted = true;
    stopFillingLevelBar();
    _panelNode->stopAllActions();
    _carousel->stopPreviousAnimatedAction();
    setTouchesEnabled(false);

    const float offsetX = _carousel->getContentOffset().x;
    const int centre = centringAt(std::min(offsetX, 0.0f)).c;
    float total = 0.0f;
    for (CharacterDescScroll& entry : _entries) {
        const int k = entry.carouselIndex - centre + AroundCentre;
        if (k < 0 || k >= static_cast<int>(MoveInDelays.size())) {
            continue;
        }
        const eng::Vec2 p = getCarouselNodeOffset(entry, _zoomCoefficient);
        eng::Action* moveOut
            = eng::Sequence::create({eng::DelayTime::create(MoveOutStep * static_cast<float>(k)),
                eng::EaseBackIn::create(eng::MoveTo::create(MoveOutSeconds, {p.x - offsetX, HiddenBelow}))});
        moveOut->setTag(carouselEntryOutActionTag);
        entry.node->runAction(moveOut);
        if (entry.spotlight != nullptr) {
            entry.spotlight->runAction(eng::FadeOut::create(SpotlightOutSeconds));
        }
        total = std::max(total, MoveOutSeconds + MoveOutLengthStep * static_cast<float>(k));
    }
    eng::Node* panel = _panelNode.get();
    _panelNode->runAction(eng::EaseCircleIn::create(eng::Sequence::create(
        {eng::Spawn::create({eng::DelayTime::create(total),
             CallbackUpdateAction::create(
                 SuitsOutSeconds, [this](float, CallbackUpdateAction*) { updateSuitsSelectorOpacity(); })}),
            eng::CallFunc::create([panel] { panel->removeFromParentAndCleanup(false); })})));

    playSound(TransitionOutSound);
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->stopAllActions();
        _tapToPlayText->runAction(eng::EaseBounceIn::create(eng::FadeTo::create(TapTextOutSeconds, 0)));
    }
    _levelBar.fadeOut(BarFadeSeconds);
    hideLeaderboardUIControls(TabsOutSeconds);
    stopMusic();
    detachTouchWidget();
    scheduler()->unschedule(this, ResourcesTimerKey);
}

void CharacterSelectionScreenController::removeFromParentAnimated(float duration)
{
    if (!_panelNode) {
        return;
    }
    _selectionSoundMuted = true;
    stopFillingLevelBar();
    _panelNode->stopAllActions();
    setTouchesEnabled(false);
    const int centre = centringAt(std::min(_carousel->getContentOffset().x, 0.0f)).c;
    for (CharacterDescScroll& entry : _entries) {
        const int k = entry.carouselIndex - centre + AroundCentre;
        if (k < 0 || k >= static_cast<int>(MoveInDelays.size())) {
            continue;
        }
        entry.node->runAction(eng::FadeOut::create(duration));
        if (entry.spotlight != nullptr) {
            entry.spotlight->runAction(eng::FadeOut::create(duration));
        }
    }
    eng::Node* panel = _panelNode.get();
    _panelNode->runAction(eng::Sequence::create({eng::EaseCircleIn::create(eng::DelayTime::create(duration)),
        eng::CallFunc::create([panel] { panel->removeFromParentAndCleanup(false); })}));
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->stopAllActions();
        _tapToPlayText->runAction(eng::EaseBounceIn::create(eng::FadeTo::create(duration, 0)));
    }
    hideLeaderboardUIControls(duration);
    _levelBar.fadeOut(duration);
    detachTouchWidget();
    scheduler()->unschedule(this, ResourcesTimerKey);
}

void CharacterSelectionScreenController::removeFromParentImmediate()
{
    if (!_panelNode) {
        return;
    }
    _selectionSoundMuted = _introRunning = true;
    stopFillingLevelBar();
    setTouchesEnabled(false);
    _panelNode->stopAllActions();
    _panelNode->removeFromParentAndCleanup(false);
    if (_tapToPlayText != nullptr) {
        _tapToPlayText->stopAllActions();
        _tapToPlayText->setOpacity(0);
    }
    hideLeaderboardUIControls(0.0f);
    stopMusic();
    detachTouchWidget();
    scheduler()->unschedule(this, ResourcesTimerKey);
}

bool CharacterSelectionScreenController::isMovingActionActive() const
{
    for (const CharacterDescScroll& entry : _entries) {
        if (entry.node->getActionByTag(carouselEntryInActionTag) != nullptr
            || entry.node->getActionByTag(carouselEntryOutActionTag) != nullptr) {
            return true;
        }
    }
    return false;
}

void CharacterSelectionScreenController::resetTouchLayers()
{
    if (_carousel != nullptr) {
        _carousel->endTouch(true);
    }
}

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

void CharacterSelectionScreenController::assignCostumeCategoryVisualParameters(
    const std::string& category, float d)
{
    const CostumeParam& param = availableCostumeParams[category];
    const eng::Color4B next {param.textColor.r, param.textColor.g, param.textColor.b, 255};
    const eng::Color4B previous = _categoryTextColor;
    for (CharacterDescScroll& entry : _entries) {
        if (entry.shadowSprite != nullptr) {
            entry.shadowSprite->runAction(eng::Spawn::create(
                {eng::TintTo::create(d, param.tint), eng::FadeTo::create(d, param.shadowOpacity)}));
        }
        if (entry.spotlight != nullptr) {
            entry.spotlight->runAction(eng::TintTo::create(d, param.tint));
        }
        if (entry.levelNumberText != nullptr) {
            entry.levelNumberText->stopAllActions();
            const int index = entry.carouselIndex;
            entry.levelNumberText->runAction(eng::ActionFloat::create(
                std::max(d - ColourLead, 0.0f), 0.0f, 1.0f, [this, previous, next, index](float t) {
                    _categoryTextColor = lerpColor4B(previous, next, t);
                    if (CharacterDescScroll* shown = entryWithIndex(index); shown && shown->levelNumberText) {
                        shown->levelNumberText->setTextColor(
                            lerpColor4B(_categoryTextColor, HighlightColor, shown->highlight));
                    }
                }));
        }
        if (entry.lockNode != nullptr && entry.lockNode->isVisible() && entry.lockShadow != nullptr) {
            entry.lockShadow->runAction(eng::TintTo::create(d, param.tint));
        }
    }
}

void CharacterSelectionScreenController::sortWithCategoryAll(int index)
{
    _carousel->setDelegate(nullptr);
    _carousel->setContentOffset({offsetForIndex(index), 0.0f}, false);
    _selectorZoom = 1.0f;
    processItemsInSelectionList(!_selectionSoundMuted);
    _selectorZoom = 1.0f;
    _carousel->setDelegate(this);
    attachClickListeners(_panelNode.get());
}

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
        if (auto* widget = dynamic_cast<eng::ui::Widget*>(child);
            widget != nullptr && widget != _touchWidget.get()) {
            widget->addClickEventListener([this](eng::Ref* sender) { onButtonClickEvent(sender); });
        }
    });
}

} // namespace kz2
