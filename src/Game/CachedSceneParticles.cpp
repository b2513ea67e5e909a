/*
 * Builds particle systems from their files ahead of use and lends them out by name. Borrowers
 * receive references to the same system objects, not copies, so a change made by one is seen by
 * the others. Building has to come first, as every name is unknown until then.
 */
#include "Game/CachedSceneParticles.h"

#include "EngineExt/ParticleSystemQuadCustom.h"
#include "Render/TextureCache.h"

namespace kz2 {
namespace {

constexpr float JetScale = 0.3f;
constexpr float FogRate = 200.0f; // particles a second
constexpr float PuffRate = 500.0f;
constexpr const char* Smoke = "res/particles/single-smoke.png";

eng::RefPtr<eng::ParticleSystem> namedSystem(const char* file, const char* name)
{
    eng::RefPtr<eng::ParticleSystem> system(ParticleSystemQuadCustom::create(file));
    if (system) {
        system->setName(name);
    }
    return system;
}

void smoky(eng::ParticleSystem* system)
{
    // The texture is set on quad systems alone; a system of another type keeps its own.
    if (auto* quad = dynamic_cast<eng::ParticleSystemQuad*>(system)) {
        quad->setTexture(eng::TextureCache::getInstance()->addImage(Smoke));
    }
}

CachedSceneParticles::Systems jetpack()
{
    // The order matters: the code below picks fog, flame and stars by index, so systems that
    // failed to load stay as null entries until the end.
    CachedSceneParticles::Systems systems {namedSystem("res/particles/jet_particle_fog.plist", "fog"),
        namedSystem("res/particles/jet_particle_flame.plist", "flame"),
        namedSystem("res/particles/jet_particle_star.plist", "stars")};
    for (std::size_t i = 0; i < systems.size(); ++i) {
        if (!systems[i]) {
            continue;
        }
        // Free leaves emitted particles where they are in the world while the emitter moves on,
        // which gives a trail.
        systems[i]->setPositionType(eng::ParticleSystem::PositionType::Free);
        // Indices 0 and 1 are the fog and the flame; the stars keep their full size.
        if (i < 2) {
            systems[i]->setScale(JetScale);
        }
    }
    if (systems[0]) {
        smoky(systems[0].get());
        systems[0]->setEmissionRate(FogRate);
    }
    std::erase(systems, nullptr);
    return systems;
}

CachedSceneParticles::Systems platformPuff()
{
    CachedSceneParticles::Systems systems;
    // Each side is listed twice to get two separate systems, so a name here matches two entries.
    for (const char* side : {"left", "left", "right", "right"}) {
        const std::string file = std::string("res/particles/dust_particle_") + side + ".plist";
        eng::RefPtr<eng::ParticleSystem> system = namedSystem(file.c_str(), side);
        if (system) {
            smoky(system.get());
            system->setEmissionRate(PuffRate);
            // Stops the emission, so a puff stays idle until a borrower restarts it.
            system->stopSystem();
        }
        systems.push_back(system);
    }
    // Borrowers get no null entries, but may get fewer than four systems.
    std::erase(systems, nullptr);
    return systems;
}

} // namespace

void CachedSceneParticles::build()
{
    _systems["jetpack"] = jetpack();
    _systems["platform_puff"] = platformPuff();
}

void CachedSceneParticles::appendTo(const std::string& name, Systems& systems) const
{
    if (auto found = _systems.find(name); found != _systems.end()) {
        systems.insert(systems.end(), found->second.begin(), found->second.end());
    }
}

} // namespace kz2
