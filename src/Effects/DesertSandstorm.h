#pragma once

#include "Base/Ref.h"
#include "EngineExt/WeatherParticles.h"

#include <array>
#include <cstdint>
#include <memory>

namespace eng {
class Layer;
class Node;
} // namespace eng

namespace kz2 {

// The desert's sandstorm: a band of three tiled sand-fog strips and blowing sand, placed a few
// thousand points above the screen, that scrolls down with the world, drifts sideways as it passes
// and is placed above the screen again once it has passed below. Storms come thicker, more opaque
// and further apart as the climb grows. The layer is always made; the strips and the sand only in a
// run, where the theme puts the layer in front of the world.
class DesertSandstorm {
public:
    static constexpr int StripCount = 3; // the fog strip, the fog strip "e" and the blur strip
    static constexpr int FogStrip = 0;
    static constexpr int FogStripE = 1;
    static constexpr int BlurStrip = 2;
    static constexpr int FirstThickness = 3; // in units of 256 points
    static constexpr int MenuThickness = 2;
    static constexpr int SandParticles = 2000;
    static constexpr int SandParticlesAlone = 500; // when only the sand is asked for
    static constexpr const char* SandTexture = "res/sandstorm/sand-piece.png";
    static constexpr float EndOfRunFadeSeconds = 2.0f;

    DesertSandstorm();
    DesertSandstorm(const DesertSandstorm&) = delete;
    DesertSandstorm& operator=(const DesertSandstorm&) = delete;
    ~DesertSandstorm();

    // Builds the first storm: the strips unless `particlesOnly`, then the sand.
    void generateSandstorm(bool particlesOnly);
    // Places the next storm above the screen, thicker and further off the higher the climb.
    void regenerateSandstorm();
    // The storm's part of a frame's scroll: it falls with the world, drifts and comes round again.
    void moveWithOffset(float offset);
    // Restarts the sand and puts the layer in front of the world (`frontLayer`, when there is one).
    void enter(eng::Node* frontLayer);
    // The end of a run: the storm fades away and leaves its layer's parent.
    void fadeAway();
    // Takes the layer out of the scene before the strips and the sand go, so that nothing of the
    // storm is left drawing after the theme.
    void release();

    eng::Layer* layer() const { return _sandstormLayer.get(); }
    const SandStormParticles* particles() const { return _sandstormParticles.get(); }
    eng::Node* strip(int index) const { return _fogStrips[static_cast<std::size_t>(index)].get(); }
    bool stripsBuilt() const { return _fogStripsBuilt; }
    float stormY() const { return _stormY; }
    std::int32_t stormThickness() const { return _stormThickness; }
    // Below this the storm has passed and comes round again.
    float regenerationThreshold() const;

private:
    void buildFogStrips();
    void prepareSand(bool particlesOnly);
    void driftStrips();

    eng::RefPtr<eng::Layer> _sandstormLayer;
    std::unique_ptr<SandStormParticles> _sandstormParticles;
    std::array<eng::RefPtr<eng::Node>, StripCount> _fogStrips;
    std::array<float, StripCount> _fogDriftSpeeds {3.0f, 6.0f, 10.5f}; // points per frame
    bool _fogStripsBuilt = false;
    float _stormY = 0.0f; // the band's centre, in screen points
    std::int32_t _stormThickness = MenuThickness;
};

} // namespace kz2
