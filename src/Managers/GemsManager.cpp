/*
 * Runs the collecting of gems that unlocks characters, one set at a time. `loadData` turns the
 * character records into pending sets ordered by level, and `processNextSku` or `loadProgress`
 * makes one of them current. Messages drive the rest: a loaded scene shows the card and counts a
 * session, a collected gem goes through `insertCollectedGem` to the card and perhaps to the
 * unlock, and the end of a run replaces a complete set. The card mode decides what the slots,
 * collected and wanted lists mean, so it has to be chosen before `loadData`.
 */
#include "Managers/GemsManager.h"

#include "Components/Boosters/SceneCollectibles.h"
#include "Core/CharacterRecords.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Managers/CharactersManager.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/GemFifoSetCardController.h"
#include "UI/GemStaticSetCardController.h"

#include <algorithm>

namespace kz2 {
namespace {

// These three keys are both written to and read from the stored progress; changing one makes
// `loadProgress` reject what was saved before and start a set afresh.
constexpr const char* LevelKey = "level";
constexpr const char* GemsKey = "gems";
constexpr const char* SessionsKey = "sessions";
constexpr float FullWeight = 100.0f; // percent, shared by the wanted gems
constexpr float CompleteFifoShare = 80.0f; // percent taken from every wanted kind once the set is whole
constexpr float FirstStaticShare = 20.0f; // percent of a static set's gems once one is collected
constexpr float LateSessionsWeight = 20.0f; // the last gem's weight once the sessions have run out
// Where the slope of static weights heads while sessions remain. The last gem stays above it, as i
// / n never reaches 1.
constexpr float EarlySessionsWeight = 1.0f;
// Just the lowest bit of the property counts: 3 reads as classic, 2 does not.
constexpr std::int32_t ClassicModeBit = 0x1;

// File parts of the kind table's faces, after the empty slot.
constexpr const char* KindFiles[] = {"1.png", "1b.png", "1c.png", "1d.png", "2.png", "3.png", "3b.png",
    "3c.png", "3d.png", "4.png", "5.png", "6.png", "7.png", "8.png", "8b.png", "8c.png", "8d.png", "9.png"};

// Needs the manager's kind table filled already. Records lacking a sku, gems or difficulty of the
// right type are skipped, and gem names not in the table are dropped, so a set can be shorter than
// its record's list.
std::vector<SkuGemSet> setsOfRecords(const GemsManager& manager)
{
    std::vector<SkuGemSet> sets;
    for (const std::string& name : Globals::CharacterList) {
        const eng::ValueMap* found = characterRecord(name);
        if (found == nullptr) {
            continue;
        }
        const eng::ValueMap& record = *found;
        const eng::Value* sku = typedField(record, "sku", eng::Value::Type::String);
        const eng::Value* gems = typedField(record, "gems", eng::Value::Type::Vector);
        const eng::Value* difficulty = typedField(record, "difficulty", eng::Value::Type::Integer);
        if (sku == nullptr || gems == nullptr || difficulty == nullptr) {
            continue;
        }
        SkuGemSet set;
        set.sku = sku->asString();
        for (const eng::Value& gem : gems->asValueVector()) {
            if (gem.getType() == eng::Value::Type::String) {
                if (GemDef def = manager.getGemDefByName(gem.asString()); !def.name.empty()) {
                    set.gems.push_back(std::move(def));
                }
            }
        }
        // A record without a level sorts first, as level 0, and can never match stored progress.
        const eng::Value* level = typedField(record, "level", eng::Value::Type::Integer);
        set.level = level != nullptr ? level->asInt() : 0;
        set.difficulty = difficulty->asInt();
        sets.push_back(std::move(set));
    }
    // Stable, so characters of equal level keep the order of the character list; `loadProgress`
    // relies on rising levels when it drops the sets below the stored one.
    std::stable_sort(
        sets.begin(), sets.end(), [](const SkuGemSet& a, const SkuGemSet& b) { return a.level < b.level; });
    return sets;
}

std::vector<GemSetCardItem> itemsOf(const std::vector<GemDef>& gems, bool collected)
{
    std::vector<GemSetCardItem> items;
    for (const GemDef& gem : gems) {
        items.push_back({gem.name, gem.face, collected});
    }
    return items;
}

bool classicModeSet()
{
    const auto flag = Globals::_properties.find(Key::IsClassicMode);
    return flag != Globals::_properties.end() && (flag->second.asInt() & ClassicModeBit) != 0;
}

} // namespace

namespace gems {

// The number in a name is the position in the file list, not the number in the file name: gem_2
// shows 1b.png and gem_5 shows 2.png. Weights stay 0 until `wantedWeights` sets them.
std::vector<GemDef> kindTable()
{
    std::vector<GemDef> table {{"gem_invis", GemsManager::EmptyFace, 0.0f}};
    for (std::size_t i = 0; i < std::size(KindFiles); ++i) {
        table.push_back(
            {"gem_" + std::to_string(i + 1), std::string(GemsManager::EmptyFace) + KindFiles[i], 0.0f});
    }
    return table;
}

// The run is as long as the queue exactly when all entries are equal, which `isGemSetOwned` tests.
// Empty slots count like gems: with three slots, two empty ones and a gem_1 give a run of 2, and
// three gem_1 give the full 3.
std::vector<GemDef> leadingRun(const std::vector<GemDef>& queue)
{
    std::vector<GemDef> run;
    if (queue.empty()) {
        return run;
    }
    run.push_back(queue.front());
    for (std::size_t i = 1; i < queue.size(); ++i) {
        if (queue[i].name == queue.front().name) {
            run.push_back(queue[i]);
        }
    }
    return run;
}

std::vector<GemDef> fifoWanted(const std::vector<GemDef>& table, std::size_t count)
{
    // The table's first entry is the empty slot, which is never wanted.
    if (table.empty()) {
        // Without this return, size() - 1 below would wrap round to a huge unsigned number.
        return {};
    }
    // A set of 3 wants 4 kinds, gem_1 to gem_4; a set of 20 gets the 18 there are.
    const std::size_t kinds = std::min(count + 1, table.size() - 1);
    return {table.begin() + 1, table.begin() + 1 + static_cast<std::ptrdiff_t>(kinds)};
}

std::vector<GemDef> wantedWeights(GemCardMode mode, const std::vector<GemDef>& slots,
    const std::vector<GemDef>& collected, const std::vector<GemDef>& wanted, std::int32_t sessions)
{
    std::vector<GemDef> defs;
    if (wanted.empty()) {
        return defs;
    }
    const std::size_t n = slots.size();
    if (mode == GemCardMode::Fifo) {
        // Whole-number division, so this is 1 for a complete run and 0 for a shorter one. As all
        // kinds get the same weight, the scaling below gives four wanted kinds 25 percent each in
        // both cases.
        const std::size_t whole = n == 0 ? 0 : collected.size() / n;
        const float weight = FullWeight - CompleteFifoShare * static_cast<float>(whole);
        defs = wanted;
        for (GemDef& def : defs) {
            def.weight = weight;
        }
    } else {
        // Again whole-number division: 1 while nothing is collected, which makes the first weight
        // 100, and 0 from the first gem on, which makes it 20.
        const std::size_t untouched = n == 0 ? 0 : wanted.size() / n;
        const float first
            = FirstStaticShare + (FullWeight - FirstStaticShare) * static_cast<float>(untouched);
        const float last = sessions > 0 ? EarlySessionsWeight : LateSessionsWeight;
        defs = slots;
        for (std::size_t i = 0; i < defs.size(); ++i) {
            // All gems of the set are weighted, taken ones included. Four gems, none taken,
            // sessions left: 100, 75.25, 50.5 and 25.75, which scale to about 39.8, 29.9, 20.1 and
            // 10.2 percent. With one taken and no sessions left, both ends are 20 and each gem
            // gets 25.
            defs[i].weight = first + (static_cast<float>(i) / static_cast<float>(n)) * (last - first);
        }
    }
    float sum = 0.0f;
    for (const GemDef& def : defs) {
        sum += def.weight;
    }
    for (GemDef& def : defs) {
        def.weight = sum > 0.0f ? def.weight * FullWeight / sum : 0.0f;
    }
    return defs;
}

} // namespace gems

GemsManager* GemsManager::s_sharedGemsManager = nullptr;

GemsManager& GemsManager::getInstance()
{
    static GemsManager manager;
    s_sharedGemsManager = &manager;
    return manager;
}

// The kinds come first because sets, slots and stored names are all resolved through them.
GemsManager::GemsManager()
{
    initGems();
    if (!classicModeSet()) {
        _membership.join();
    }
}

// Defined here, where `GemSetCardController` is a complete type; the header merely declares it.
GemsManager::~GemsManager() = default;

void GemsManager::initGems()
{
    _kinds = gems::kindTable();
}

// Can be called again: the pending list is rebuilt and, in Fifo mode, the current set is dropped
// for a new one. The list must be ready before either branch, as both take their set from it.
void GemsManager::loadData()
{
    // A state machine made again installs a centre of its own.
    if (_membership.joined() && !classicModeSet()) {
        _membership.join();
    }
    _loaded = true;
    _pending = setsOfRecords(*this);
    if (_mode == GemCardMode::Static) {
        loadProgress();
    } else {
        processNextSku();
    }
}

// An unknown name gives a default entry, which callers recognise by its empty name.
GemDef GemsManager::getGemDefByName(const std::string& name) const
{
    const auto found
        = std::find_if(_kinds.begin(), _kinds.end(), [&name](const GemDef& def) { return def.name == name; });
    return found != _kinds.end() ? *found : GemDef {};
}

// Leaves the pending sets, the stored progress and the shown card alone.
void GemsManager::clearCurrentSet()
{
    _slots.clear();
    _setGems.clear();
    _collected.clear();
    _wanted.clear();
    _currentSku.clear();
    _currentUnlocked = false;
    _sessions = 1;
    _level = 1;
}

void GemsManager::processNextSku()
{
    clearCurrentSet();
    const Inventory& inventory = Inventory::getInstance();
    // Characters the player already has are passed over for good, since their sets leave the
    // pending list.
    while (!_pending.empty() && inventory.quantityOfAcquiredProductWithId(_pending.front().sku) >= 1) {
        _pending.erase(_pending.begin());
    }
    if (_pending.empty()) {
        return;
    }
    // A copy, because the erase below destroys the element.
    const SkuGemSet set = _pending.front();
    _pending.erase(_pending.begin());
    _currentSku = set.sku;
    _level = set.level;
    _sessions = set.difficulty;
    _setGems = set.gems;
    if (_mode == GemCardMode::Fifo) {
        // Fifo slots start as placeholders, so the queue has its full length from the start and
        // each gem taken pushes one out.
        _slots.assign(set.gems.size(), getGemDefByName("gem_invis"));
        _wanted = gems::fifoWanted(_kinds, set.gems.size());
    } else {
        _slots = set.gems;
        _wanted = set.gems;
    }
    _progress = {{LevelKey, _level}, {GemsKey, eng::ValueVector {}}, {SessionsKey, _sessions}};
    saveProgress();
}

// Expects `_pending` to be filled and sorted. If a field is absent or of another type, the stored
// progress is given up and the next set starts from nothing.
void GemsManager::loadProgress()
{
    _progress = UserSettings::getInstance().getValueMapForKey(ProgressKey);
    const eng::Value* level = typedField(_progress, LevelKey, eng::Value::Type::Integer);
    const eng::Value* stored = typedField(_progress, GemsKey, eng::Value::Type::Vector);
    const eng::Value* sessions = typedField(_progress, SessionsKey, eng::Value::Type::Integer);
    if (level == nullptr || stored == nullptr || sessions == nullptr) {
        processNextSku();
        return;
    }
    clearCurrentSet();
    _level = level->asInt();
    _sessions = sessions->asInt();
    for (const eng::Value& name : stored->asValueVector()) {
        if (name.getType() == eng::Value::Type::String) {
            if (GemDef def = getGemDefByName(name.asString()); !def.name.empty()) {
                _collected.push_back(std::move(def));
            }
        }
    }
    // With pending levels 1, 2 and 4 and a stored level of 2, the first set is erased, the second
    // becomes current and the third stays pending.
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->level < _level) {
            it = _pending.erase(it);
            continue;
        }
        if (it->level == _level) {
            _currentSku = it->sku;
            _slots = _setGems = it->gems;
            // Each collected gem cancels one gem of the set, so duplicates are counted right: a
            // set of gem_1, gem_1, gem_2 with one gem_1 taken still wants gem_1 and gem_2.
            std::vector<GemDef> unmatched = _collected;
            for (const GemDef& gem : it->gems) {
                const auto found = std::find_if(unmatched.begin(), unmatched.end(),
                    [&gem](const GemDef& taken) { return taken.name == gem.name; });
                if (found != unmatched.end()) {
                    unmatched.erase(found);
                } else {
                    _wanted.push_back(gem);
                }
            }
            _pending.erase(it);
            break;
        }
        ++it;
    }
    // Equal sizes mean that nothing is left to collect in the stored set, so the next one takes
    // over.
    if (_collected.size() == _slots.size()) {
        processNextSku();
    }
}

void GemsManager::saveProgress()
{
    if (_mode != GemCardMode::Static) {
        return;
    }
    UserSettings& settings = UserSettings::getInstance();
    settings.setValueMapForKey(ProgressKey, _progress);
    settings.synchronize();
}

// Also true when there is no current set, as the lists compared are then empty.
bool GemsManager::isGemSetOwned() const
{
    return _mode == GemCardMode::Fifo ? _collected.size() == _setGems.size() : _wanted.empty();
}

void GemsManager::insertCollectedGem(const std::string& name)
{
    if (_mode == GemCardMode::Fifo) {
        // A complete run is kept until the next set starts; a further gem would otherwise push it
        // apart.
        if (isGemSetOwned()) {
            return;
        }
        if (!_slots.empty()) {
            _slots.erase(_slots.begin());
        }
        // Holds the queue at the set's size, whatever was removed above.
        if (_slots.size() < _setGems.size()) {
            _slots.push_back(getGemDefByName(name));
        }
        _collected = gems::leadingRun(_slots);
        return;
    }
    if (_wanted.empty()) {
        return;
    }
    const auto stored = _progress.find(GemsKey);
    const bool keeps = stored != _progress.end() && stored->second.getType() == eng::Value::Type::Vector;
    // Static gems count strictly in order, so only the front of the wanted list is compared.
    if (name == _wanted.front().name) {
        _collected.push_back(_wanted.front());
        _wanted.erase(_wanted.begin());
        if (keeps) {
            // The stored names follow `_collected`, from which `loadProgress` rebuilds the wanted
            // list.
            eng::ValueVector names = stored->second.asValueVector();
            names.emplace_back(name);
            stored->second = std::move(names);
        }
    } else {
        // Out of order: the set starts again.
        _collected.clear();
        // In static mode the slots keep the whole set, so they can refill the wanted list. The
        // wrong gem is not counted, even if it is the set's first: after gem_1 of gem_1, gem_2, a
        // second gem_1 leaves nothing collected.
        _wanted = _slots;
        if (keeps) {
            stored->second = eng::ValueVector {};
        }
    }
    saveProgress();
}

std::vector<GemDef> GemsManager::getWantedGemDefs() const
{
    return gems::wantedWeights(_mode, _slots, _collected, _wanted, _sessions);
}

void GemsManager::showGemSetCard()
{
    // Let go first, so that a failed creation leaves no old card to be updated.
    _shownCard = nullptr;
    GemSetCardController* card = _mode == GemCardMode::Fifo
        ? static_cast<GemSetCardController*>(GemFifoSetCardController::create())
        : static_cast<GemSetCardController*>(GemStaticSetCardController::create());
    if (card == nullptr) {
        return;
    }
    _shownCard = card;
    std::vector<GemSetCardItem> items = itemsOf(_slots, false);
    for (std::size_t i = 0; i < items.size() && i < _collected.size(); ++i) {
        items[i].collected = true;
    }
    card->setInfo(items, _currentSku);
    card->animateCardIntoView();
}

void GemsManager::updateGemSetCard()
{
    if (!_shownCard) {
        return;
    }
    if (_mode == GemCardMode::Fifo) {
        _shownCard->updateCard(itemsOf(_slots, false));
        return;
    }
    // Collected gems followed by wanted ones give the set's own order back, because static gems
    // are taken from the front.
    std::vector<GemSetCardItem> items = itemsOf(_collected, true);
    const std::vector<GemSetCardItem> rest = itemsOf(_wanted, false);
    items.insert(items.end(), rest.begin(), rest.end());
    _shownCard->updateCard(items);
}

// The card is still held afterwards, so later updates reach it until `showGemSetCard` replaces it.
void GemsManager::hideGemSetCard()
{
    if (_shownCard) {
        _shownCard->animateCardOutView();
    }
}

// The empty sku matters when no sets are left: `isGemSetOwned` is true then, but there is nobody
// to unlock.
void GemsManager::unlockCurrentSku()
{
    // A gem taken after the set is whole must not unlock the character a second time.
    if (_currentSku.empty() || _currentUnlocked) {
        return;
    }
    // Set before the call, so a gem message handled during the unlocking cannot start it again.
    _currentUnlocked = true;
    CharactersManager::getInstance().unlockCollectedSku(_currentSku);
}

// Counts down from the set's difficulty: 3 reaches 0 at the third loaded scene, and
// `wantedWeights` then uses the late weight. The counter stays at 0 from there, and a negative one
// is raised to 0.
void GemsManager::countSession()
{
    if (_sessions > 0) {
        --_sessions;
        _progress[SessionsKey] = _sessions;
        saveProgress();
    } else {
        _sessions = 0;
    }
}

void GemsManager::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Game_Scene_Loaded:
        if (!_slots.empty()) {
            showGemSetCard();
        }
        countSession();
        break;
    case Msg_Item_Collected:
        if (const auto* item = message.as<MsgItemCollected>();
            item != nullptr && item->kind == static_cast<std::int32_t>(EntityType::SceneGem)) {
            // The gem has to be inserted first, since both the card and the test for a complete
            // set read the lists it changes.
            insertCollectedGem(item->name);
            updateGemSetCard();
            if (isGemSetOwned()) {
                unlockCurrentSku();
            }
        }
        break;
    case Msg_Player_Lost:
    case Msg_Fall_To_Menu_Started:
        // A complete set stays current until the run ends. If both messages arrive for one run,
        // the second finds a fresh set with nothing collected and leaves it in place.
        if (isGemSetOwned()) {
            processNextSku();
        }
        if (_shownCard) {
            _shownCard->animateCardOutView();
        }
        break;
    default:
        break;
    }
}

} // namespace kz2
