/*
 * Builds names from three word lists, one entry from each, joined without separators.
 * generateName() draws the indices, swaps those already used for unused ones and hands the words
 * to joinNameWords(), which leaves out repeats. The used indices pile up from name to name until
 * eraseGeneratorCache() clears them. The draws come from the shared Globals::Randomizer, so each
 * name also advances the random sequence seen by its other users.
 */
#include "Components/Player/AINameGenerator.h"

#include "Core/Globals.h"

#include <algorithm>
#include <random>

namespace kz2 {
namespace {

// Repeated and empty entries weigh the draw.
const std::vector<std::string> FirstWords {"abu", "bra", "der", "eve", "far", "gar", "@her", "wen", "pre",
    "mar", "nem", "car", "cat", "hel", "@far", "per", "ten", "hup", "how", "pos", "tro", "saf", "cas", "@der",
    "pop", "tri", "duo", "tre", "pre", "can", "uno", "ope", "uto", "eve", "ada", "asa", "olu", "ola", "off",
    "owe", "ema", "ile", "ila", "ecu", "yu", "yo", "", "who", "tip", "era", "it", "ap", "eq", "fe", "foo",
    "tu", "ta", "go", "fe", "ge", "sa", "op", "ap", "up", "yu", "su", "pu", "loo", "lu"};
const std::vector<std::string> MiddleWords {"ne", "we", "re", "ne", "be", "ge", "te", "ni", "ri", "bi", "mo",
    "wo", "_", "*", "ii", "oo", "ut", "et", "gam", "es", "tro", "pro", "am", "io", "oi", "pa", "tot"};
const std::vector<std::string> LastWords {"we", "re", "mu", "ne", "ge", "or", "ar", "pe", "ra", "mul", "nem",
    "ge", "ara", "era", "nem", "ge", "ara", "ert", "2000", "90", "2", "!", "", "80", "76", "77", "78", "79",
    "81", "14", "2020", "2019", "11", "nemow", "!!", "2018", "2k", "16", "er", "ma", "on", "in", "op", "tor",
    "as", "ion", "dude"};

// The list must not be empty: the upper bound would become -1, which the distribution does not
// allow.
std::int32_t drawIndex(const std::vector<std::string>& words)
{
    return std::uniform_int_distribution<std::int32_t>(0, static_cast<std::int32_t>(words.size()) - 1)(
        Globals::Randomizer);
}

// Draws again while the index was used and some entry is still unused; then records it.
std::int32_t takeUnused(
    std::int32_t index, const std::vector<std::string>& words, std::vector<std::int32_t>& used)
{
    // The size test ends the loop once the list is used up. With 27 middle entries, the first 27
    // names take different ones and the 28th accepts whatever it drew. Use is tracked by index, so
    // a word listed twice, such as "eve", can still come up twice.
    while (std::ranges::find(used, index) != used.end() && used.size() < words.size()) {
        index = drawIndex(words);
    }
    used.push_back(index);
    return index;
}

} // namespace

const std::vector<std::string>& AINameGenerator::firstWords()
{
    return FirstWords;
}

const std::vector<std::string>& AINameGenerator::middleWords()
{
    return MiddleWords;
}

const std::vector<std::string>& AINameGenerator::lastWords()
{
    return LastWords;
}

void AINameGenerator::createNameGeneratorStringsAndArray()
{
    // All three draws are made before any redraw. Changing this order would give different names
    // for the same random seed.
    std::int32_t first = drawIndex(FirstWords);
    std::int32_t middle = drawIndex(MiddleWords);
    std::int32_t last = drawIndex(LastWords);
    first = takeUnused(first, FirstWords, _usedFirst);
    middle = takeUnused(middle, MiddleWords, _usedMiddle);
    last = takeUnused(last, LastWords, _usedLast);
    _firstWord = FirstWords[static_cast<std::size_t>(first)];
    _middleWord = MiddleWords[static_cast<std::size_t>(middle)];
    _lastWord = LastWords[static_cast<std::size_t>(last)];
    // Replaces the list instead of adding to it, so words from earlier names do not carry over.
    _middleWords = {_middleWord};
}

// Makes all entries available again. It also frees the lists from growth, since an index is
// recorded for each name even after the words have run out.
void AINameGenerator::eraseGeneratorCache()
{
    _usedFirst.clear();
    _usedMiddle.clear();
    _usedLast.clear();
}

// Compares whole words, not letters: "tro", "tro" and "dude" give "trodude", while "ne" after
// "nem" is kept. The first word is kept in any case.
std::string joinNameWords(
    const std::string& first, const std::vector<std::string>& middles, const std::string& last)
{
    std::vector<std::string> parts {first};
    const auto addUnlessThere = [&parts](const std::string& word) {
        if (std::ranges::find(parts, word) == parts.end()) {
            parts.push_back(word);
        }
    };
    for (const std::string& word : middles) {
        addUnlessThere(word);
    }
    addUnlessThere(last);
    std::string name;
    for (const std::string& part : parts) {
        name += part;
    }
    return name;
}

// No middle word is empty, so the name has at least one character even when the first and last
// words are both empty.
std::string AINameGenerator::generateName()
{
    createNameGeneratorStringsAndArray();
    return joinNameWords(_firstWord, _middleWords, _lastWord);
}

} // namespace kz2
