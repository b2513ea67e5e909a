#pragma once

#include "Scene/Node.h"

namespace eng {

// A screen-sized node placed by its lower-left corner: it ignores the anchor for position.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

} // namespace eng
