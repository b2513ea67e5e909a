/*
 * Leads the player through one word after another, each tied to a character's sku, and keeps the
 * progress in the settings. Loading sorts the words of the character records by level, then
 * restores the current word or picks a new one. After that, messages drive it: a loaded scene uses
 * up a session, a collected letter moves from the missing to the collected list, and an empty
 * missing list unlocks the sku. The next word follows once that sku is unlocked, or when the
 * player loses or falls to the menu. Letter draws and the word card read the same lists.
 */
#include "Managers/WordsManager.h"

#include "Base/Random.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Core/CharacterRecords.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Managers/CharactersManager.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/WordCardController.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr const char* LevelKey = "level";
constexpr const char* LettersKey = "letters";
constexpr const char* SessionsKey = "sessions";
constexpr float FullWeight = 100.0f; // percent, shared by the letters of a word
constexpr float HalfWord = 0.5f;
constexpr float LateBoost = 0.15f; // weight added to missing letters per collected share, late in a word
constexpr float EarlyBoost = 0.3f;
constexpr float LateHideShare = 90.0f; // percent spread over the missing letters, late in a word
constexpr float EarlyHideShare = 50.0f;
constexpr std::int32_t LeastHideChance = 10; // percent
constexpr int RollTop = 100; // a roll is a whole number from 0 to this, both included
// Draws that may hit the previous letter before no letter is given: a word whose only reachable
// letter is the previous one would otherwise be drawn for ever.
constexpr int MostRedraws = 32;
constexpr float CardHoldSeconds = 2.0f;

constexpr unsigned char ContinuationMask = 0xC0;
constexpr unsigned char ContinuationTag = 0x80;

// The high bits of the lead byte give the length: 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4. A
// stray continuation byte such as 0xA9, or a byte from 0xF8 up, gives 1.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    return (lead & 0xF8) == 0xF0 ? 4 : 1;
}

std::vector<SkuWord> wordsOfRecords()
{
    std::vector<SkuWord> words;
    for (const std::string& name : Globals::CharacterList) {
        const eng::ValueMap* found = characterRecord(name);
        if (found == nullptr) {
            continue;
        }
        const eng::ValueMap& record = *found;
        const eng::Value* sku = typedField(record, "sku", eng::Value::Type::String);
        const eng::Value* word = typedField(record, "word", eng::Value::Type::String);
        const eng::Value* difficulty = typedField(record, "difficulty", eng::Value::Type::Integer);
        if (sku == nullptr || word == nullptr || difficulty == nullptr) {
            continue;
        }
        // A record without a level sorts first, as level 0, and can never match stored progress.
        const eng::Value* level = typedField(record, "level", eng::Value::Type::Integer);
        words.push_back({sku->asString(), word->asString(), level ? level->asInt() : 0, difficulty->asInt()});
    }
    // Ascending levels let processNextSku take the lowest one from the front. The sort is stable,
    // so words of one level keep their order in Globals::CharacterList.
    std::stable_sort(
        words.begin(), words.end(), [](const SkuWord& a, const SkuWord& b) { return a.level < b.level; });
    return words;
}

} // namespace

namespace words {

std::vector<std::string> splitCharacters(std::string_view text)
{
    std::vector<std::string> characters;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        // A sequence cut short by the end of the text falls back to a single byte, which also
        // keeps the loop below from reading past the end.
        if (at + length > text.size()) {
            length = 1;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & ContinuationMask) != ContinuationTag) {
                length = 1;
                break;
            }
        }
        // The length is at least 1, so the loop ends, and the pieces joined give the text back
        // unchanged. The bytes C3 A9 make one piece; C3 41 make two.
        characters.emplace_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

std::vector<LetterDef> wantedLetters(const std::vector<std::string>& all,
    const std::vector<std::string>& missing, const std::vector<std::string>& collected, std::int32_t sessions)
{
    std::vector<LetterDef> defs;
    if (missing.empty()) {
        return defs;
    }
    const auto n = static_cast<float>(all.size());
    const auto m = static_cast<float>(missing.size());
    const auto k = static_cast<float>(collected.size());
    // Late needs at least half of the word collected and a session left. Of 5 letters, 2 missing
    // pass (2.5 >= 2) and 3 missing do not.
    const bool late = n * HalfWord >= m && sessions >= 1;
    const float boost = late ? LateBoost : EarlyBoost;
    // For 5 letters, 2 missing, 3 collected and late: 20 * (1 + 0.15 * 3 / 5) = 21.8, cut to 21
    // for each missing letter. The division needs a non-empty `all`, which holds as long as the
    // missing letters are part of it.
    const auto missingWeight
        = static_cast<std::int32_t>(std::trunc((FullWeight / n) * (1.0f + boost * k / n)));
    // The same word gives 90 / 2 + 10 = 55; early it would be 50 / 2 + 10 = 35. The highest value
    // is 100, for a single missing letter late in a word.
    const auto hideChance = static_cast<std::int32_t>(std::trunc((late ? LateHideShare : EarlyHideShare) / m))
        + LeastHideChance;
    // Collected letters share what the missing ones leave: (100 - 21 * 2) / 3 = 19.33, cut to 19.
    // Because of the cuts the weights here add up to 42 + 57 = 99, not 100. With nothing collected
    // there is no one to share with, and the test avoids a division by zero.
    const std::int32_t collectedWeight = k > 0.0f
        ? static_cast<std::int32_t>(std::trunc((FullWeight - static_cast<float>(missingWeight) * m) / k))
        : 0;
    for (const std::string& letter : missing) {
        defs.push_back({letter, missingWeight, hideChance});
    }
    for (const std::string& letter : collected) {
        defs.push_back({letter, collectedWeight, 0});
    }
    return defs;
}

// With weights 21, 21 and 19, rolls 0 to 21 give entry 0, 22 to 42 entry 1 and 43 to 61 entry 2. A
// roll above the sum of the weights gives -1.
int pickByRoll(const std::vector<LetterDef>& defs, int roll)
{
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        sum += defs[i].weight;
        if (sum >= roll) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<Letter> cardLetters(
    const std::vector<std::string>& all, const std::vector<std::string>& collected)
{
    // A copy to strike letters from, so that one pick-up marks one place: "ANNA" with a single "N"
    // collected marks the first N and leaves the second open.
    std::vector<std::string> unmatched = collected;
    std::vector<Letter> letters;
    for (const std::string& letter : all) {
        const auto found = std::find(unmatched.begin(), unmatched.end(), letter);
        const bool taken = found != unmatched.end();
        if (taken) {
            unmatched.erase(found);
        }
        letters.push_back({letter, taken});
    }
    return letters;
}

} // namespace words

WordsManager* WordsManager::s_sharedWordsManager = nullptr;

WordsManager& WordsManager::getInstance()
{
    static WordsManager manager;
    s_sharedWordsManager = &manager;
    return manager;
}

WordsManager::WordsManager() = default;

WordsManager::~WordsManager() = default;

void WordsManager::loadData()
{
    // The pending list has to be filled before loadProgress, which looks up the saved word in it
    // and, without usable progress, takes the next word from it.
    _membership.join();
    _pending = wordsOfRecords();
    loadProgress();
}

void WordsManager::processNextSku()
{
    // Everything is reset before the search. When no word remains, the lists and the sku therefore
    // stay empty: isWordOwned is true, no letter is wanted and unlockCurrentSku does nothing.
    _allLetters.clear();
    _collected.clear();
    _missing.clear();
    _currentSku.clear();
    _sessions = 1;
    _level = 1;
    const Inventory& inventory = Inventory::getInstance();
    // Words whose sku the player already has are dropped from the list until loadData builds it
    // again.
    while (!_pending.empty() && inventory.quantityOfAcquiredProductWithId(_pending.front().sku) > 0) {
        _pending.erase(_pending.begin());
    }
    if (_pending.empty()) {
        return;
    }
    const SkuWord word = _pending.front();
    _pending.erase(_pending.begin());
    makeCurrent(word);
    _missing = _allLetters;
    _level = word.level;
    _sessions = word.difficulty;
    // The saved map starts afresh with each word. It holds no sku: loadProgress finds the word
    // again by its level.
    _progress = {{LevelKey, _level}, {LettersKey, eng::ValueVector {}}, {SessionsKey, _sessions}};
    saveProgress();
}

void WordsManager::makeCurrent(const SkuWord& word)
{
    _currentSku = word.sku;
    _allLetters = words::splitCharacters(word.word);
}

void WordsManager::loadProgress()
{
    _progress = UserSettings::getInstance().getValueMapForKey(ProgressKey);
    const eng::Value* level = typedField(_progress, LevelKey, eng::Value::Type::Integer);
    const eng::Value* letters = typedField(_progress, LettersKey, eng::Value::Type::Vector);
    const eng::Value* sessions = typedField(_progress, SessionsKey, eng::Value::Type::Integer);
    if (level == nullptr || letters == nullptr || sessions == nullptr) {
        processNextSku();
        return;
    }
    _allLetters.clear();
    _missing.clear();
    _currentSku.clear();
    _level = level->asInt();
    _sessions = sessions->asInt();
    _collected.clear();
    for (const eng::Value& letter : letters->asValueVector()) {
        if (letter.getType() == eng::Value::Type::String) {
            _collected.push_back(letter.asString());
        }
    }
    // Lower levels are done with and drop out. The first word of the saved level becomes current,
    // and the letters that cardLetters leaves unmarked are the missing ones. Words after it stay
    // pending.
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->level < _level) {
            it = _pending.erase(it);
            continue;
        }
        if (it->level == _level) {
            makeCurrent(*it);
            for (const Letter& letter : words::cardLetters(_allLetters, _collected)) {
                if (!letter.collected) {
                    _missing.push_back(letter.letter);
                }
            }
            _pending.erase(it);
            break;
        }
        ++it;
    }
    // Equal sizes mean that the saved word was already complete, or that no word has the saved
    // level and nothing was collected. A matched word has left the pending list by now, so this
    // moves on to the one after it.
    if (_collected.size() == _allLetters.size()) {
        processNextSku();
    }
}

void WordsManager::saveProgress()
{
    UserSettings& settings = UserSettings::getInstance();
    settings.setValueMapForKey(ProgressKey, _progress);
    settings.synchronize();
}

void WordsManager::insertCollectedLetter(const std::string& letter)
{
    // One pick-up moves one occurrence, so a letter that stands twice in the word has to be
    // collected twice. A letter that is not missing changes nothing and saves nothing.
    const auto found = std::find(_missing.begin(), _missing.end(), letter);
    if (found == _missing.end()) {
        return;
    }
    _missing.erase(found);
    _collected.push_back(letter);
    // The stored list has to grow along with _collected, because loadProgress restores the
    // collected letters from it.
    if (const auto stored = _progress.find(LettersKey);
        stored != _progress.end() && stored->second.getType() == eng::Value::Type::Vector) {
        eng::ValueVector letters = stored->second.asValueVector();
        letters.emplace_back(letter);
        stored->second = std::move(letters);
    }
    saveProgress();
}

std::vector<LetterDef> WordsManager::getWantedLettersDefs() const
{
    return words::wantedLetters(_allLetters, _missing, _collected, _sessions);
}

LetterDef WordsManager::randomizeLetter()
{
    const std::vector<LetterDef> defs = getWantedLettersDefs();
    if (defs.empty()) {
        return {};
    }
    // The previous letter is drawn again. Letters are compared by text, so two equal letters of a
    // word count as the same one. A roll beyond the weights ends the draw with an empty LetterDef
    // and leaves _lastLetter as it was.
    for (int draw = 0; draw < MostRedraws; ++draw) {
        const int picked = words::pickByRoll(defs, eng::randomInt(0, RollTop));
        if (picked < 0) {
            return {};
        }
        const LetterDef& def = defs[static_cast<std::size_t>(picked)];
        if (def.letter != _lastLetter) {
            _lastLetter = def.letter;
            return def;
        }
    }
    return {};
}

void WordsManager::showWordCard(float delay, float hold)
{
    // Letting go of the earlier card first makes getShownCard give null when no new card can be
    // created.
    _shownCard = nullptr;
    WordCardController* card = WordCardController::create();
    if (card == nullptr) {
        return;
    }
    _shownCard = card;
    const std::vector<Letter> letters = words::cardLetters(_allLetters, _collected);
    card->setInfo(letters);
    if (std::all_of(letters.begin(), letters.end(), [](const Letter& letter) { return letter.collected; })) {
        card->setUnlockedItem(_currentSku);
    }
    card->animateCardIntoViewWithParams(delay, hold);
}

void WordsManager::unlockCurrentSku()
{
    if (_currentSku.empty()) {
        return;
    }
    CharactersManager::getInstance().unlockCollectedSku(_currentSku);
}

void WordsManager::countSession()
{
    // Once the counter is at 0, wantedLetters uses the early weighting for the rest of the word,
    // and further scenes save nothing.
    if (_sessions > 0) {
        --_sessions;
        _progress[SessionsKey] = _sessions;
        saveProgress();
    } else {
        _sessions = 0;
    }
}

void WordsManager::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Game_Scene_Loaded:
        countSession();
        break;
    case Msg_Item_Collected:
        if (const auto* item = message.as<MsgItemCollected>();
            item != nullptr && item->kind == static_cast<std::int32_t>(EntityType::SceneLetter)) {
            insertCollectedLetter(item->name);
            // The card is filled before the unlock: a Msg_Character_Unlocked for this sku replaces
            // the lists, and the card has to show the finished word.
            showWordCard(0.0f, CardHoldSeconds);
            if (_missing.empty()) {
                unlockCurrentSku();
            }
        }
        break;
    case Msg_Player_Lost:
    case Msg_Fall_To_Menu_Started:
        // A finished word stays current until its unlock message or one of these two arrives,
        // whichever is first.
        if (_missing.empty()) {
            processNextSku();
        }
        break;
    case Msg_Character_Unlocked:
        // Unlocks of other characters leave the current word alone.
        if (const auto* unlocked = message.as<MsgWithSku>();
            unlocked != nullptr && unlocked->sku == _currentSku) {
            processNextSku();
        }
        break;
    default:
        break;
    }
}

} // namespace kz2
