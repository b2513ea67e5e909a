#pragma once

#include "Files/Value.h"

#include <string>

namespace kz2 {

// The value of `key` in `map` when it is of `type`, else null.
const eng::Value* typedField(const eng::ValueMap& map, const char* key, eng::Value::Type type);
// The record of the character `name`, or null when it has none or the record is no map.
eng::ValueMap* characterRecord(const std::string& name);
// The first listed character whose record carries `sku`, or empty.
std::string characterOfSku(const std::string& sku);

} // namespace kz2
