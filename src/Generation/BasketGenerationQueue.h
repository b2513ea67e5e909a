#pragma once

#include <random>
#include <string>

namespace kz2 {

// A rolling queue of three character suits (previous, current, next) for a basket swap: each move
// picks a new next suit among the characters available for it, starts loading that character's
// package in the background and lets go of the package that falls out of the queue.
class BasketGenerationQueue {
public:
    // The picks draw from a seed of the shared random engine.
    BasketGenerationQueue();
    BasketGenerationQueue(const BasketGenerationQueue&) = delete;
    BasketGenerationQueue& operator=(const BasketGenerationQueue&) = delete;
    ~BasketGenerationQueue();

    // A character other than `avoid` that is available for the basket; the empty name when there is
    // none.
    std::string selectRandomSuit(const std::string& avoid);
    void loadInitialSuitPackage(const std::string& firstSuit);
    // Moves the queue on by one suit once the next suit's package is ready; the current suit.
    const std::string& getNextSuit();
    bool isNewSuitAvailable() const { return _packageReady && !_nextSuit.empty(); }
    // Marks the next package ready, once, when nothing held is loading any more.
    void checkPackageStatus();
    void unloadAllTrackedPackages();
    static bool suitsShareTheme(const std::string& first, const std::string& second);

    const std::string& previousSuit() const { return _previousSuit; }
    const std::string& currentSuit() const { return _currentSuit; }
    const std::string& nextSuit() const { return _nextSuit; }

private:
    void startLoadingNextSuit();

    bool _packageReady = false;
    std::mt19937 _randomEngine;
    std::string _previousSuit;
    std::string _currentSuit;
    std::string _nextSuit;
};

} // namespace kz2
