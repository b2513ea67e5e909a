/*
 * Builds the carousel's entries out of the character records and recolours them when the costume
 * category changes. collectLevelCategories has to run first: it groups the records by level in
 * _levelCategories, and generateCharacterNodes then makes one entry per group plus the mask
 * monster at index -1. An entry joins a shared base scene with the scene of its category, gains a
 * vertical suit column when it has two or more suits, and last reads its level, lock and skus from
 * _characterData. The finished entries live in _entries, which the recolouring walks later.
 */
#include "UI/Carousel.h"

#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/ActionTags.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollPageLoopVerticalView.h"
#include "EngineExt/ScrollPageView.h"
#include "EngineExt/TextWidgets.h"
#include "Factory/EntityFactory.h"
#include "Render/Sprite.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SceneFileCache.h"
#include "Timeline/Timeline.h"
#include "UI/CarouselGeometry.h"
#include "UI/CarouselParts.h"
#include "Utils/Curves.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <fmt/format.h>

namespace kz2 {

using namespace carousel;

namespace {

constexpr const char* EntryBaseScene = "characterselectnode_base";
constexpr const char* EntryScenePrefix = "characterselectnode_";
constexpr const char* MaskMonster = "mask-monster";
constexpr const char* IdleClip = "idle";
constexpr const char* SuitFrameFormat = "characterselect/suits/{}/{}.png";
constexpr float StartOffsetX = 560.0f;
constexpr float LevelNumberFontSize = 44.0f;
constexpr float CostumeNameFontSize = 38.0f;
constexpr float LevelTextFontSize = 30.0f; // lowercase of 8 pixels in the smallest window at the side
// The caption's pose places this point of it, near its foot, so that the larger letters grow away
// from the numeral below rather than into it.
constexpr eng::Vec2 LevelTextAnchor {0.5f, 0.2f};
constexpr eng::Vec2 CostumeLift {0.0f, 8.0f};
constexpr eng::Size EntrySize {96.0f, 250.0f};
constexpr eng::Vec2 SuitsViewPlace {-45.0f, -77.0f};
constexpr int SuitsViewZ = -10;
constexpr float SuitSpriteX = 55.0f;
constexpr float SuitSpriteFirstY = -200.0f;
constexpr int SuitWrapSlots = 2; // copies at each end of a suit column
constexpr float ColourLead = 0.25f; // seconds the level numbers' colour finishes before the tints

// Gives null for a null node, for a node with no action under the timeline tag, and for a tagged
// action of another type, so callers need a single null check.
eng::Timeline* timelineOf(eng::Node* node)
{
    return node ? dynamic_cast<eng::Timeline*>(node->getActionByTag(eng::TimelineActionTag)) : nullptr;
}

// Looks up without inserting, so a missing key gives null and leaves the record as it was. The
// pointer leads into the map and is good only while that element stays there.
const eng::Value* recordField(const eng::ValueMap& record, const char* key)
{
    const auto found = record.find(key);
    return found == record.end() ? nullptr : &found->second;
}

} // namespace

// Keyed by costume category. assignCostumeCategoryVisualParameters reads it with operator[], so a
// category not listed here is added on first use with a default-constructed entry.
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

// Effects are looked up under the theme's name, which can differ from the category's, hence the
// translation first.
bool CharacterSelectionScreenController::offersWorld(const std::string& category)
{
    return EntityFactory::hasEffects(themeOfWorld(category));
}

std::string CharacterSelectionScreenController::themeOfWorld(const std::string& category)
{
    // A category is also the name of its world's first suit, whose theme may go by another name.
    const bool suit = ResourceLibrary::isPackageExist(category);
    // Without a package of that name the category itself serves as the theme.
    return suit ? ResourceLibrary::getCharacterDesc(category).theme : category;
}

// Rebuilds the groups from nothing, so it can be called again after the records change. Records
// that aren't maps, lack a level or category, or belong to a world that isn't offered are passed
// over. Two records "a" and "b" of level 3 end up as one group under key 3 with the suits a and b.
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
        // The first record of a level creates its group. Later ones write the category again, so
        // records sharing a level are expected to share a category.
        LevelCategory& record = _levelCategories[level->asInt()];
        record.category = category->asString();
        record.suits.push_back(name);
        // Sorted by name, so the order of the suits doesn't depend on the order in which
        // _characterData is walked. That order decides the pages of the suit column and the places
        // in skus.
        std::sort(record.suits.begin(), record.suits.end());
    }
}

void CharacterSelectionScreenController::generateCharacterNodes()
{
    _entries.clear();
    const int n = static_cast<int>(_levelCategories.size());
    // One view's width plus a step for each further entry lets the first and the last entry both
    // be centred: 4 levels give 3 * EntrySpacing + ViewWidth. The max keeps the width at ViewWidth
    // when no level is offered.
    _carousel->setContentSize(
        {static_cast<float>(std::max(n - 1, 0)) * EntrySpacing + ViewWidth, ViewHeight});
    eng::Node* container = eng::Node::create();
    container->setContentSize(_carousel->getContentSize());

    // Index -1 puts the mask monster one step left of the first page. With a single suit it gets
    // no suit column.
    CharacterDescScroll mask = generateCharacterNodeDefinition(-1, MaskMonster, {MaskMonster});
    container->addChild(mask.node);
    // Set after the entry is built, so it holds whatever readEntryLevel found in the records.
    mask.unlocked = true;
    _maskMonsterTimeline
        = SceneFileCache::getInstance().createTimeline(std::string(EntryScenePrefix) + MaskMonster);
    if (_maskMonsterTimeline && mask.costumeNode != nullptr) {
        // Running the timeline on the costume node ties it to that node. It is then held at frame
        // 0, so it doesn't play on by itself.
        mask.costumeNode->runAction(_maskMonsterTimeline.get());
        _maskMonsterTimeline->gotoFrameAndPause(0);
    }
    // The mask monster goes in first, so the entry with carousel index i stands at _entries[i +
    // 1].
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
    // Counts the levels only. The mask monster is in _entries but is no page of its own, so
    // _entries holds n + 1 elements.
    _carousel->pageCount = n;
}

// Returns an entry whose node has no parent yet; the caller adds it to the container. Both scenes
// are loaded first, because the costume, lock and shadow come from the category's scene while the
// spotlight and captions come from the base scene.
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
    // Without a spotlight the origin stands in, and the costume and lock then keep the places of
    // their own scene, apart from the costume's lift.
    const eng::Vec2 spot = entry.spotlight ? entry.spotlight->getPosition() : eng::Vec2 {};
    if (entry.costumeNode != nullptr) {
        // The offset is kept apart from the spotlight's place so that the costume can be placed
        // again relative to it. A costume at (10, 20) in its scene gets the offset (10, 28), and
        // with the spotlight at (48, 100) it stands at (58, 128). The lock below works alike but
        // without the lift.
        entry.costumeOffset = entry.costumeNode->getPosition() + CostumeLift;
        entry.costumeNode->setPosition(spot + entry.costumeOffset);
    }
    if (entry.lockNode != nullptr) {
        entry.lockOffset = entry.lockNode->getPosition();
        entry.lockNode->setPosition(spot + entry.lockOffset);
    }
    if (eng::Node* background = findFirstNodeWithName("Background", entry.node)) {
        // From here the category's nodes found above belong to the tree under entry.node and go
        // with it.
        background->addChild(categoryScene);
    }
    // The costume breathes on its stage; the mask monster's frames follow the pull instead.
    if (eng::Timeline* idle = timelineOf(categoryScene);
        idle != nullptr && idle->hasAnimationInfo(IdleClip)) {
        idle->play(IdleClip, true);
    }
    entry.category = category;
    entry.suits = suits;
    // Index 0 is centred in the first view and each further index lies one EntrySpacing to the
    // right. Index -1 falls at ViewWidth / 2 - EntrySpacing.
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
        entry.levelText->getBackLayer()->setAnchorPoint(LevelTextAnchor);
    }
    entry.lockShadow = findNamed<eng::Sprite>("LockShadow", entry.lockNode);

    // A single suit has nothing to scroll through and keeps its costume node on show. The column
    // is added beside the costume node, so that node must already have a parent.
    if (suits.size() >= 2 && entry.costumeNode != nullptr && entry.costumeNode->getParent() != nullptr) {
        buildSuitsView(entry, entry.costumeNode->getParent());
    }
    entry.node->setPosition(entry.position);
    entry.node->setContentSize(EntrySize);
    if (entry.levelNumberText != nullptr) {
        entry.levelNumberText->setString("");
    }
    // Runs parallel to suits and must have its full size before readEntryLevel, which writes
    // skus[k] by index. A suit without a sku keeps the empty string.
    entry.skus.assign(suits.size(), "");
    readEntryLevel(entry);
    return entry;
}

// Puts a looping column, one page a suit, in place of the costume node. The caller guarantees at
// least two suits and a costume node.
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
    // Touches go on to the nodes beneath, so a drag that starts on a suit can still reach the
    // carousel.
    list->setSwallowTouches(false);
    // Covers the n real pages only; the copies for wrapping lie outside this size.
    list->setContentSize({SuitListWidth, SuitPageHeight * static_cast<float>(n)});
    eng::Node* container = eng::Node::create();
    container->setContentSize(list->getContentSize());
    // Two copies at each end let the column wrap without a gap.
    std::vector<int> order;
    // With 3 suits the slots come out as 1, 2, then 0, 1, 2, then 0, 1, so the neighbour of either
    // end is the suit that follows in the loop.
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
        // Folds k into 0 to n - 1 in case there are fewer suits than wrap slots. With 4 wrap slots
        // and 3 suits, k = -1 would become 2. With two slots and two or more suits k is in range
        // already.
        const int k = order[slot] % n;
        const std::string& suit = entry.suits[static_cast<std::size_t>(k < 0 ? k + n : k)];
        const std::string frame = fmt::format(SuitFrameFormat, entry.category, suit);
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
        // The position comes from the slot, so a missing frame leaves its own place empty and
        // doesn't shift the sprites after it.
        if (sprite == nullptr) {
            continue;
        }
        // Copies carry the name of their suit too, so one name can match several sprites in the
        // column.
        sprite->setName(suit);
        // Slot 0 stands at SuitSpriteFirstY and holds a copy. The first real suit is in slot 2,
        // two page heights higher.
        sprite->setPosition({SuitSpriteX, SuitSpriteFirstY + SuitPageHeight * static_cast<float>(slot)});
        container->addChild(sprite);
    }
    list->setContainer(container);
    costumeParent->addChild(list, SuitsViewZ);
    list->setPosition(SuitsViewPlace);
    // The column now shows the suit. The costume node stays in the tree, hidden, and
    // entry.costumeNode still points to it.
    entry.costumeNode->setVisible(false);
    list->pageCount = n;
    entry.suitsView = list;
}

// Walks the suits in order and overwrites the entry's level, so with several suits the last one
// read decides it. Only the skus are kept for each suit.
void CharacterSelectionScreenController::readEntryLevel(CharacterDescScroll& entry)
{
    for (std::size_t k = 0; k < entry.suits.size(); ++k) {
        const auto record = _characterData.find(entry.suits[k]);
        if (record == _characterData.end() || record->second.getType() != eng::Value::Type::Map) {
            // With no usable record the place in the carousel supplies the level: index 4 gives
            // level 5, and the mask monster gives 0. The unlocked flag isn't touched here.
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
            // Reaching the level is enough: a player at level 5 has the level 5 entry open.
            entry.unlocked = Globals::PlayerLevel >= level;
            if (!entry.unlocked && entry.lockNode != nullptr) {
                entry.lockNode->setVisible(true);
            }
        } else if (entry.lockNode != nullptr) {
            // A record without a level leaves unlocked as it was, shows the lock and counts as
            // level 0.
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
    // Done after the loop, once the flag is final, because the lock may be visible from its scene
    // or from an earlier suit.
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

// Fades the scene colours of the entries to those of the category over d seconds. The number
// colour is also kept in _categoryTextColor, which the running actions update step by step.
void CharacterSelectionScreenController::assignCostumeCategoryVisualParameters(
    const std::string& category, float d)
{
    const CostumeParam& param = availableCostumeParams[category];
    const eng::Color4B next {param.textColor.r, param.textColor.g, param.textColor.b, 255};
    // Copied by value because the actions below write _categoryTextColor as they run; blending
    // from the live value would move the starting point at every step.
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
            // Ends an earlier colour run on this label, so that an old and a new one don't both
            // write _categoryTextColor.
            entry.levelNumberText->stopAllActions();
            // The action captures the index and looks the entry up at every step, so it holds no
            // pointer into _entries, whose elements move when the vector is rebuilt.
            const int index = entry.carouselIndex;
            // A d of 1 second gives 0.75 for the numbers; a d below ColourLead gives 0 rather than
            // a negative duration.
            entry.levelNumberText->runAction(eng::ActionFloat::create(
                std::max(d - ColourLead, 0.0f), 0.0f, 1.0f, [this, previous, next, index](float t) {
                    _categoryTextColor = lerpColor4B(previous, next, t);
                    if (CharacterDescScroll* shown = entryWithIndex(index)) {
                        // An entry partly highlighted is painted between the category's colour and
                        // HighlightColor, so the change of category doesn't wipe out its
                        // highlight.
                        paintLevel(*shown, lerpColor4B(_categoryTextColor, HighlightColor, shown->highlight));
                    }
                }));
        }
        if (entry.lockNode != nullptr && entry.lockNode->isVisible() && entry.lockShadow != nullptr) {
            entry.lockShadow->runAction(eng::TintTo::create(d, param.tint));
        }
    }
}

} // namespace kz2
