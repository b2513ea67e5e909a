#pragma once

#include "Base/Ref.h"
#include "Effects/ThemeSteps.h"
#include "Math/Geometry.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"

namespace kz2 {

// The dark of the mine during a run: a picture of the screen's size, cleared to a dim grey each frame,
// into which the overlay lighting draws the hero's head-lamp, laid over the world so that it dims
// everything but what the lamp lights.
class MinerCaveDarkness {
public:
    static constexpr eng::Color4F Dim {0.5f, 0.49f, 0.55f, 1.0f}; // what the unlit cave keeps of the world
    static constexpr int ZOrder = 1000; // over everything of the world

    MinerCaveDarkness() = default;
    MinerCaveDarkness(const MinerCaveDarkness&) = delete;
    MinerCaveDarkness& operator=(const MinerCaveDarkness&) = delete;
    ~MinerCaveDarkness();

    // Made on the first call; handed to the overlay lighting and faded in.
    void show(float seconds);
    // Faded out, then withdrawn from the overlay lighting.
    void hide(float seconds);
    // At once: the theme's `destruct`.
    void release();

    eng::RenderTexture* texture() const { return _texture.get(); }
    eng::Sprite* veil() const { return _veil.get(); }

private:
    void withdraw();

    eng::RefPtr<eng::RenderTexture> _texture;
    eng::RefPtr<eng::Sprite> _veil;
    ThemeOverlay _overlay;
    ThemeCallbacks _callbacks;
};

} // namespace kz2
