#pragma once

#include "Core/Scene.h"

namespace kz2::test {

// A scene that only keeps its entities.
class BareScene : public Scene {
public:
    void update() override { }
    void load() override { }
    void unload() override { }
    bool isLoaded() override { return true; }
};

} // namespace kz2::test
