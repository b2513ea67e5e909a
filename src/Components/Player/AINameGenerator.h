#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

// The first word, then each middle word and the last word unless the name has that part already.
std::string joinNameWords(
    const std::string& first, const std::vector<std::string>& middles, const std::string& last);

// Names for computer players: a first, a middle and a last word, each from a fixed list, joined with
// no separator. A generator goes through every entry of a list once before it repeats one. Draws come
// from the game's seeded random source.
class AINameGenerator {
public:
    std::string generateName();
    // Draws the three words.
    void createNameGeneratorStringsAndArray();
    // Forgets which entries were used, so that each may come again at once.
    void eraseGeneratorCache();

    const std::string& getFirstWord() const { return _firstWord; }
    const std::string& getMiddleWord() const { return _middleWord; }
    const std::string& getLastWord() const { return _lastWord; }

    static const std::vector<std::string>& firstWords();
    static const std::vector<std::string>& middleWords();
    static const std::vector<std::string>& lastWords();

private:
    std::string _firstWord;
    std::string _middleWord;
    std::string _lastWord;
    std::vector<std::int32_t> _usedFirst;
    std::vector<std::int32_t> _usedMiddle;
    std::vector<std::int32_t> _usedLast;
    std::vector<std::string> _middleWords;
};

} // namespace kz2
