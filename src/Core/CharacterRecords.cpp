/*
 * Looks up character data in the global tables, checking each value's type before reading it, so a
 * mistyped entry counts as absent.
 */
#include "Core/CharacterRecords.h"

#include "Core/Globals.h"

namespace kz2 {

const eng::Value* typedField(const eng::ValueMap& map, const char* key, eng::Value::Type type)
{
    const auto found = map.find(key);
    // Points into `map`, so the result must not outlive that entry.
    return found != map.end() && found->second.getType() == type ? &found->second : nullptr;
}

eng::ValueMap* characterRecord(const std::string& name)
{
    const auto found = Globals::CharacterData.find(name);
    if (found == Globals::CharacterData.end() || found->second.getType() != eng::Value::Type::Map) {
        return nullptr;
    }
    // Not a copy: edits through this pointer change the global table.
    return &found->second.asValueMap();
}

std::string characterOfSku(const std::string& sku)
{
    for (const std::string& name : Globals::CharacterList) {
        if (const eng::ValueMap* record = characterRecord(name)) {
            // A record with a missing or non-string sku is passed over and the search goes on.
            const eng::Value* itemId = typedField(*record, "sku", eng::Value::Type::String);
            if (itemId != nullptr && itemId->asString() == sku) {
                return name;
            }
        }
    }
    return {};
}

} // namespace kz2
