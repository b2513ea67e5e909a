#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kz2 {

struct mapIntObjects {
    std::string name;
    std::map<std::string, int> values;
};

// Named integer maps kept as two lines of text: "key value ..." and then "name count key value
// ...". Keys and names hold neither a blank nor a line feed.
class SerializedData {
public:
    // Replaces the content with what the text holds; malformed lines are skipped, an empty text
    // changes nothing.
    void setSerializedData(std::string_view text);
    std::string getSerializationData() const;
    // Gives every object of that name the map, or appends one.
    void setIntObjectsMapForKey(const std::string& name, const std::map<std::string, int>& map);

    std::map<std::string, int> values;
    std::vector<mapIntObjects> objects;

private:
    void readValues(const std::string& line);
    void readObjects(const std::string& line);
};

} // namespace kz2
