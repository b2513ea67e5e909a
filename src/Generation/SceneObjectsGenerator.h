#pragma once

#include "Generation/SceneEntityGenerator.h"
#include "Generation/SceneObjectMakers.h"
#include "Math/Geometry.h"

#include <map>

namespace kz2 {

// Mini-copter formations above the newest platform, balloons tied to it and, in the flying world
// whichever suit flies it, a bank of cloud fog, each on its own countdown of scrolled distance.
class SceneObjectsGenerator : public SceneEntityGenerator {
public:
    SceneObjectsGenerator();

    EntityId generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly) override;
    void reset() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;

    // The new formation's root, or invalid; `pattern` takes the formation's slot pattern.
    EntityId createMiniCopterRootObject(eng::Vec2 position, float unused, std::int32_t& pattern);

    float& countdown(std::int32_t type) { return countdowns[type]; }

    EntityId formationRoot;
    std::uint32_t themeHash = 0; // of the world that the active character belongs to
    std::map<std::int32_t, float> countdowns; // points of scroll until each type is due
    bool alternateTemplate = false;
    bool templateFormationsEnabled = false;
    bool simpleFormationsEnabled = false;

private:
    EntityId miniCopters(const Scene& scene);
    EntityId balloon(const Scene& scene);
    EntityId cloudFog();
};

} // namespace kz2
