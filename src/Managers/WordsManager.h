#pragma once

#include "Base/Ref.h"
#include "Core/CenterMembership.h"
#include "Core/MessageHandler.h"
#include "Files/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz2 {

class WordCardController;

// One character's word: collected letter by letter, it unlocks the character.
struct SkuWord {
    std::string sku;
    std::string word; // UTF-8
    std::int32_t level = 0;
    std::int32_t difficulty = 0; // game sessions during which the word keeps its first weighting
};

// A wanted letter as the letter pick-ups get it.
struct LetterDef {
    std::string letter; // one UTF-8 character; empty when no letter is wanted
    std::int32_t weight = 0; // percent
    std::int32_t hideChance = 0; // percent
    bool operator==(const LetterDef&) const = default;
};

// One letter of the word card.
struct Letter {
    std::string letter;
    bool collected = false;
    bool operator==(const Letter&) const = default;
};

namespace words {

// The characters of UTF-8 text, one string each; a malformed byte stands alone.
std::vector<std::string> splitCharacters(std::string_view text);
// The missing letters in word order, then the collected ones in pick-up order, weighted so that the
// rest of a word comes more often once half of it is in (while `sessions` has not run out).
std::vector<LetterDef> wantedLetters(const std::vector<std::string>& all,
    const std::vector<std::string>& missing, const std::vector<std::string>& collected,
    std::int32_t sessions);
// The entry whose running weight first reaches `roll`, or -1.
int pickByRoll(const std::vector<LetterDef>& defs, int roll);
// The word's letters, each marked when a collected letter matches it (each collected letter once).
std::vector<Letter> cardLetters(
    const std::vector<std::string>& all, const std::vector<std::string>& collected);

} // namespace words

// The word of one character at a time: which letter the next letter pick-up shows, the letters the
// hero took, the word card at each pick-up, and the character unlocked when its word is complete.
// Progress lives in the settings file.
class WordsManager : public MessageHandler {
public:
    static constexpr const char* ProgressKey = "PogolarkWords";
    static constexpr const char* CardScene = "wordcard";

    // The one manager, null until the first `getInstance`.
    static WordsManager* s_sharedWordsManager;

    static WordsManager& getInstance();
    ~WordsManager() override;
    WordsManager(const WordsManager&) = delete;
    WordsManager& operator=(const WordsManager&) = delete;

    // Builds the pending words from the character records and restores the current word.
    void loadData();
    void handleMessage(Message& message) override;

    LetterDef randomizeLetter();
    std::vector<LetterDef> getWantedLettersDefs() const;
    void insertCollectedLetter(const std::string& letter);
    void showWordCard(float delay, float hold);
    bool isWordOwned() const { return _missing.empty(); }
    void unlockCurrentSku();
    void processNextSku();
    void loadProgress();
    void saveProgress();

    const std::string& getCurrentSku() const { return _currentSku; }
    const std::vector<std::string>& getAllLetters() const { return _allLetters; }
    const std::vector<std::string>& getCollectedLetters() const { return _collected; }
    const std::vector<std::string>& getMissingLetters() const { return _missing; }
    std::int32_t getSessionCounter() const { return _sessions; }
    std::int32_t getLevel() const { return _level; }
    const std::vector<SkuWord>& getPendingWords() const { return _pending; }
    WordCardController* getShownCard() const { return _shownCard.get(); }

private:
    WordsManager();
    void makeCurrent(const SkuWord& word);
    void countSession();

    eng::RefPtr<WordCardController> _shownCard;
    std::vector<SkuWord> _pending;
    std::vector<std::string> _allLetters;
    std::string _currentSku;
    std::vector<std::string> _collected;
    std::vector<std::string> _missing;
    std::int32_t _sessions = 1;
    std::int32_t _level = 1;
    eng::ValueMap _progress;
    std::string _lastLetter;
    CenterMembership _membership {this};
};

} // namespace kz2
