#pragma once

#include "Core/MonoNodeComponent.h"

namespace eng {
class Sprite;
class SpriteFrame;
} // namespace eng

namespace kz2 {

// Gives an entity one engine sprite as its display node and sets its frame by exact name or
// through the active theme's folders. An unknown frame, or a component whose node was taken away,
// leaves the sprite as it was.
class SpriteComponent : public ComponentType<SpriteComponent, "SpriteComponent", MonoNodeComponent> {
public:
    void init() override;

    void loadWithSpriteFrame(const char* frameName);
    void loadWithSpriteFrame(eng::SpriteFrame* frame);
    void loadWithSpriteFrameForTheme(const char* frameName);

    eng::Sprite* getSprite() const;
};

static_assert(SpriteComponent::TypeId == 0xaba65578u);

// Gives the sprite the active theme's frame of that bare name, when both exist.
void updateSpriteWithFrameForTheme(eng::Sprite* sprite, const char* frameName);

} // namespace kz2
