#pragma once

// The widget node types of scene files, kept apart from the plain nodes of the reader.

#include "Timeline/SceneJson.h"

#include <string_view>

namespace eng {

class Node;

namespace scenejson {

// The widget of `type` built from its description, or null when `type` is not a widget type.
Node* makeWidget(std::string_view type, const Json& description, const Reading& reading);

} // namespace scenejson
} // namespace eng
