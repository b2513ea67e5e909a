#pragma once

#include "Files/Value.h"

#include <string>
#include <string_view>

namespace eng {

// XML property lists. Integers that fit 32 bits read as 32-bit integers, larger ones as 64-bit;
// every real reads as a double, also one that was written from a float. Texts keep every blank and
// line break.
//
// Text that is not a well-formed property list gives one report naming `source` and a null value
// (an empty container from the typed readers).
Value valueFromPropertyList(std::string_view text, std::string_view source);
// The same without a report: null, and why in `error`, when the text is not a property list.
Value parsePropertyList(std::string_view text, std::string& error);
ValueMap valueMapFromPropertyList(std::string_view text, std::string_view source);
ValueVector valueVectorFromPropertyList(std::string_view text, std::string_view source);

// The whole document: declaration, `plist` element and the value as its root. Null values inside
// containers are left out.
std::string propertyListFromValue(const Value& root);
std::string propertyListFromValueMap(const ValueMap& root);

} // namespace eng
