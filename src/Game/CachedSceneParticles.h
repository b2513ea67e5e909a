#pragma once

#include "Base/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace eng {
class ParticleSystem;
} // namespace eng

namespace kz2 {

// The particle systems that the game scene builds once and components borrow by name: "jetpack"
// (fog, flame, stars) and "platform_puff" (two dust puffs each side).
class CachedSceneParticles {
public:
    using Systems = std::vector<eng::RefPtr<eng::ParticleSystem>>;

    // Files that cannot be read leave their system out.
    void build();
    // Appends the systems cached under the name; nothing for an unknown name.
    void appendTo(const std::string& name, Systems& systems) const;

private:
    std::map<std::string, Systems> _systems;
};

} // namespace kz2
