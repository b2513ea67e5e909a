#pragma once

#include "Core/Component.h"

namespace kz2 {

// Marks a platform of a designed course. The place on the course lives in the platform's
// `sequenceIndex` property, which is what the course's runners read; the marker keeps none.
class SequencedPlatformComponent
    : public ComponentType<SequencedPlatformComponent, "SequencedPlatformComponent"> {
public:
    void setIndex(int) { }
};

} // namespace kz2
