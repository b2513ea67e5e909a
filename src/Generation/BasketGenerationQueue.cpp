/*
 * Rotates character names through three slots and keeps their packages in step. After
 * loadInitialSuitPackage(), checkPackageStatus() has to be called until it marks the background
 * load finished; only then does getNextSuit() advance, pick a new next suit and start its load.
 * Until then it returns the same suit. Both stages are announced by broadcast messages. The
 * destructor unloads what the slots still hold.
 */
#include "Generation/BasketGenerationQueue.h"

#include "Base/Random.h"
#include "Core/CharacterRecords.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Resources/ResourceLibrary.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* AvailableKey = "isAvailableForBasket";

bool isAvailableForBasket(const std::string& name)
{
    const eng::ValueMap* record = characterRecord(name);
    // A character counts as available unless its record carries the flag with a false value.
    if (record == nullptr) {
        return true;
    }
    const auto flag = record->find(AvailableKey);
    return flag == record->end() || flag->second.asBool();
}

// The cache holds a character's package under the character's theme.
void unloadSuit(const std::string& suit)
{
    if (!suit.empty()) {
        ResourceCache::getInstance().removeAndUnloadPackage(ResourceLibrary::getCharacterDesc(suit).theme);
    }
}

void broadcast(std::int32_t messageId)
{
    Message message(messageId);
    sendMessage(message);
}

} // namespace

BasketGenerationQueue::BasketGenerationQueue()
    : _randomEngine(eng::randomEngine()())
{
}

BasketGenerationQueue::~BasketGenerationQueue()
{
    unloadAllTrackedPackages();
}

std::string BasketGenerationQueue::selectRandomSuit(const std::string& avoid)
{
    const auto& names = Globals::CharacterList;
    const auto fits = [&](const std::string& name) { return name != avoid && isAvailableForBasket(name); };
    // Without a fitting name the draw would never end.
    if (std::none_of(names.begin(), names.end(), fits)) {
        return {};
    }
    std::uniform_int_distribution<int> pick(0, static_cast<int>(names.size()) - 1);
    for (;;) {
        // Names that do not fit are drawn again rather than filtered out first, so each fitting
        // entry keeps an equal chance.
        const std::string& name = names[static_cast<std::size_t>(pick(_randomEngine))];
        if (fits(name)) {
            return name;
        }
    }
}

void BasketGenerationQueue::loadInitialSuitPackage(const std::string& firstSuit)
{
    _currentSuit = firstSuit;
    auto& cache = ResourceCache::getInstance();
    cache.loadPackageForCharacter(_currentSuit);
    // Only the first suit is waited for; the next one is requested afterwards and loads in the
    // background.
    cache.waitForAll();
    _nextSuit = selectRandomSuit(_currentSuit);
    startLoadingNextSuit();
}

void BasketGenerationQueue::startLoadingNextSuit()
{
    _packageReady = false;
    if (_nextSuit.empty()) {
        return;
    }
    ResourceCache::getInstance().loadPackageForCharacter(_nextSuit);
    broadcast(Msg_Suit_Package_Loading);
}

const std::string& BasketGenerationQueue::getNextSuit()
{
    if (!isNewSuitAvailable()) {
        return _currentSuit;
    }
    // Copied before the shift overwrites it: slots A, B, C become B, C and a new D, which leaves A
    // as the one to unload.
    const std::string leaving = _previousSuit;
    _previousSuit = _currentSuit;
    _currentSuit = _nextSuit;
    _nextSuit = selectRandomSuit(_currentSuit);
    startLoadingNextSuit();
    const bool stillUsed = suitsShareTheme(leaving, _currentSuit)
        || (!_nextSuit.empty() && suitsShareTheme(leaving, _nextSuit));
    // Packages are dropped by theme, so when the leaving suit's theme equals that of the new
    // current or next suit, unloading would take away a package still needed.
    if (!stillUsed) {
        unloadSuit(leaving);
    }
    return _currentSuit;
}

void BasketGenerationQueue::checkPackageStatus()
{
    if (_packageReady || ResourceCache::getInstance().isPackagePending()) {
        return;
    }
    _packageReady = true;
    broadcast(Msg_Suit_Package_Ready);
}

void BasketGenerationQueue::unloadAllTrackedPackages()
{
    unloadSuit(_previousSuit);
    unloadSuit(_currentSuit);
    unloadSuit(_nextSuit);
}

bool BasketGenerationQueue::suitsShareTheme(const std::string& first, const std::string& second)
{
    return ResourceLibrary::getCharacterDesc(first).theme == ResourceLibrary::getCharacterDesc(second).theme;
}

} // namespace kz2
