/*
 * Turns named integer maps into two lines of text and back. Reading splits the text into lines and
 * each line into blank-separated tokens, then fills the public maps; writing walks the same maps
 * in the same layout. The values {a: 1} and an object "o" holding {x: 3} become "a 1", a line feed
 * and "o 1 x 3".
 */
#include "Storage/SerializedData.h"

#include "Utils/StringUtils.h"

#include <cstdlib>

namespace kz2 {

namespace {

constexpr std::size_t ValuesLine = 0;
constexpr std::size_t ObjectsLine = 1;
constexpr std::size_t LinesWithObjects = 2;

// Never throws on bad digits: "12x" gives 12 and "x" gives 0.
int leadingInteger(const std::string& token)
{
    return std::atoi(token.c_str());
}

void appendPairs(std::string& text, const std::map<std::string, int>& map)
{
    for (const auto& [key, value] : map) {
        if (!text.empty()) {
            text += ' ';
        }
        text += key + ' ' + std::to_string(value);
    }
}

} // namespace

void SerializedData::setSerializedData(std::string_view text)
{
    if (text.empty()) {
        return;
    }
    const auto lines = splitStringToStringVector(text, "\n");
    values.clear();
    objects.clear();
    if (!lines[ValuesLine].empty()) {
        readValues(lines[ValuesLine]);
    }
    // With any other number of lines the objects stay empty and only the values are read.
    if (lines.size() == LinesWithObjects && !lines[ObjectsLine].empty()) {
        readObjects(lines[ObjectsLine]);
    }
}

void SerializedData::readValues(const std::string& line)
{
    const auto tokens = splitStringToStringVector(line, " ");
    // An odd count means a key without its value, so nothing of the line is taken.
    if (tokens.size() % 2 != 0) {
        return;
    }
    for (std::size_t i = 0; i < tokens.size(); i += 2) {
        values[tokens[i]] = leadingInteger(tokens[i + 1]);
    }
}

void SerializedData::readObjects(const std::string& line)
{
    const auto tokens = splitStringToStringVector(line, " ");
    if (tokens.size() % 2 != 0) {
        return;
    }
    std::size_t next = 0;
    while (next + 1 < tokens.size()) {
        const std::string& name = tokens[next];
        const int count = leadingInteger(tokens[next + 1]);
        next += 2;
        std::map<std::string, int> map;
        // The second condition stops a count larger than the line: "o 5 x 3" gives one pair.
        for (int pair = 0; pair < count && next + 1 < tokens.size(); ++pair, next += 2) {
            map[tokens[next]] = leadingInteger(tokens[next + 1]);
        }
        setIntObjectsMapForKey(name, map);
    }
}

std::string SerializedData::getSerializationData() const
{
    std::string text;
    appendPairs(text, values);
    // Written even when there are no values, so the objects keep their place on the second line.
    text += '\n';
    const std::size_t objectsStart = text.size();
    for (const auto& object : objects) {
        if (text.size() > objectsStart) {
            text += ' ';
        }
        text += object.name + ' ' + std::to_string(object.values.size());
        for (const auto& [key, value] : object.values) {
            text += ' ' + key + ' ' + std::to_string(value);
        }
    }
    return text;
}

void SerializedData::setIntObjectsMapForKey(const std::string& name, const std::map<std::string, int>& map)
{
    bool found = false;
    for (auto& object : objects) {
        // The loop goes on after a match, so objects that share a name all get the map.
        if (object.name == name) {
            object.values = map;
            found = true;
        }
    }
    if (!found) {
        objects.push_back({name, map});
    }
}

} // namespace kz2
