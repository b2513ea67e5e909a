#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Render/GLProgram.h"
#include "Render/Sprite.h"

#include <glm/vec4.hpp>

#include <utility>
#include <vector>

namespace kz2 {

// Flashes chosen sprites of an entity by swapping their shader state for a colourising one and back.
class HighlightSpriteComponent : public ComponentType<HighlightSpriteComponent, "HighlightSpriteComponent"> {
public:
    static constexpr int HighlightActionTag = 15000;

    void destruct() override;

    // The colour (red, green, blue, alpha, each 0 to 1) the sprite flashes in.
    void addNode(eng::Sprite* sprite, glm::vec4 colour);
    // `times` flashes of `seconds` each, half coloured and half normal; always ends normal.
    void highlightSprites(float seconds, int times);

    bool isHighlighted() const { return _highlighted; }

private:
    void toggle();

    bool _highlighted = false;
    // While not highlighted each entry holds the sprite's colourising state, while highlighted its own.
    std::vector<std::pair<eng::RefPtr<eng::Sprite>, eng::RefPtr<eng::GLProgramState>>> _highlights;
};

} // namespace kz2
