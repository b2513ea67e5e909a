#pragma once

#include "Core/MessageHandler.h"
#include "Particles/ParticleSystemQuad.h"

#include <string_view>

namespace kz2 {

// The engine's quad particle system with vertical scrolling, recycling of particles that left the
// screen, its own opacity, and a custom movement: a push set each step from gravity and the radial
// and tangential accelerations.
class ParticleSystemQuadCustom : public eng::ParticleSystemQuad {
public:
    static ParticleSystemQuadCustom* create(std::string_view file);
    // Loaded, then switched to the custom movement.
    static ParticleSystemQuadCustom* createCustom(std::string_view file);
    void makeEmitterCustom() { setEmitterMode(Mode::Custom); }

    void moveWithOffset(float dy);
    void repositionParticles(eng::Vec2 offset);
    // Ends the particles whose place in the parent lies left of or below -10.
    void recycleOutOfBoundsParticles(const eng::Rect& bounds);
    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const { return static_cast<std::uint8_t>(_opacity * 255); }

    float particleX(int index) const { return _particleData.posx[static_cast<std::size_t>(index)]; }
    float particleY(int index) const { return _particleData.posy[static_cast<std::size_t>(index)]; }
    float particleLife(int index) const { return _particleData.timeToLive[static_cast<std::size_t>(index)]; }
    // For owners that place particles themselves.
    void placeParticle(int index, eng::Vec2 position);

protected:
    void updateParticles(float dt) override;

private:
    float _opacity = 1;
};

// Drives one particle system with the camera scroll.
class ParticleQuadCustomSystem : public MessageHandler {
public:
    void setParticleSystem(ParticleSystemQuadCustom* system) { _system = system; }
    ParticleSystemQuadCustom* getParticleSystem() const { return _system.get(); }
    void moveWithOffset(float dy);

private:
    eng::RefPtr<ParticleSystemQuadCustom> _system;
};

} // namespace kz2
