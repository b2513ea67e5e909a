#pragma once

#include "Base/Ref.h"
#include "Core/CenterMembership.h"
#include "Core/MessageHandler.h"
#include "Files/Value.h"
#include "Generation/SceneObjectMakers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

class GemSetCardController;

// One character's gem set: picked up during runs, the complete set unlocks the character.
struct SkuGemSet {
    std::string sku;
    std::vector<GemDef> gems; // in the order of the character's record
    std::int32_t level = 0;
    std::int32_t difficulty = 0; // game sessions during which the set keeps its first weighting
};

enum class GemCardMode : std::int32_t {
    Static = 0, // the set's gems in their order; a wrong gem starts it again; progress is stored
    Fifo = 1, // the last N gems taken; N equal ones in a row complete it; nothing is stored
};

namespace gems {

// The gem kinds, "gem_invis" (an empty slot) first, then the eighteen real ones.
std::vector<GemDef> kindTable();
// The queue's front entry followed by every later entry of the same name.
std::vector<GemDef> leadingRun(const std::vector<GemDef>& queue);
// The kinds that a first-in-first-out set of `count` gems wants: "gem_1" on, one more than the set
// holds, and never past the end of the table.
std::vector<GemDef> fifoWanted(const std::vector<GemDef>& table, std::size_t count);
// What the gem generator should place, with weights in percent that add up to 100; empty when
// nothing is wanted.
std::vector<GemDef> wantedWeights(GemCardMode mode, const std::vector<GemDef>& slots,
    const std::vector<GemDef>& collected, const std::vector<GemDef>& wanted, std::int32_t sessions);

} // namespace gems

// The gem set of one character at a time: the gems the generator should place, the gems the hero
// takes, the gem set card kept in step, and the character unlocked when its set is complete.
class GemsManager : public MessageHandler {
public:
    static constexpr const char* ProgressKey = "PogolarkGems";
    static constexpr const char* EmptyFace = "original/gems/";

    // The one manager, null until the first `getInstance`.
    static GemsManager* s_sharedGemsManager;

    static GemsManager& getInstance();
    ~GemsManager() override;
    GemsManager(const GemsManager&) = delete;
    GemsManager& operator=(const GemsManager&) = delete;

    // Builds the pending sets from the character records and starts the current set.
    void loadData();
    bool isLoaded() const { return _loaded; }
    void handleMessage(Message& message) override;

    std::vector<GemDef> getWantedGemDefs() const;
    void insertCollectedGem(const std::string& name);
    GemDef getGemDefByName(const std::string& name) const;
    bool isGemSetOwned() const;
    void showGemSetCard();
    void updateGemSetCard();
    void hideGemSetCard();
    void unlockCurrentSku();
    void processNextSku();
    void loadProgress();
    void saveProgress();

    // The game runs the first-in-first-out card; the static card is for a build that wants it.
    void setCardMode(GemCardMode mode) { _mode = mode; }
    GemCardMode getCardMode() const { return _mode; }
    const std::string& getCurrentSku() const { return _currentSku; }
    const std::vector<GemDef>& getSlots() const { return _slots; }
    const std::vector<GemDef>& getCollected() const { return _collected; }
    const std::vector<GemDef>& getWanted() const { return _wanted; }
    std::int32_t getSessionCounter() const { return _sessions; }
    std::int32_t getLevel() const { return _level; }
    const std::vector<SkuGemSet>& getPendingSets() const { return _pending; }
    GemSetCardController* getShownCard() const { return _shownCard.get(); }

private:
    GemsManager();
    void initGems();
    void clearCurrentSet();
    void countSession();

    bool _loaded = false;
    std::vector<GemDef> _kinds;
    GemCardMode _mode = GemCardMode::Fifo;
    eng::RefPtr<GemSetCardController> _shownCard;
    std::vector<SkuGemSet> _pending;
    std::vector<GemDef> _slots;
    std::vector<GemDef> _setGems;
    std::string _currentSku;
    bool _currentUnlocked = false;
    std::vector<GemDef> _collected;
    std::vector<GemDef> _wanted;
    std::int32_t _sessions = 1;
    std::int32_t _level = 1;
    eng::ValueMap _progress;
    // A classic run wants no gem sets: the manager then hears nothing.
    CenterMembership _membership {this, CenterMembership::Join::Later};
};

} // namespace kz2
