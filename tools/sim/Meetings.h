#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kz2::sim {

// What a player meets in runs: each object kind (its registered name) and each prebuilt scene, with
// the number of frames played in runs before it first came on the screen. A thing comes on the
// screen in the first run frame after which its node is shown (itself and all its parents visible,
// in the running scene) with its position inside the visible area; a scene comes on the screen with
// the first of the objects made while it was laid out. Only frames of play count: not those of a
// menu, a scene change or the fall into the menu.
class Meetings {
public:
    // A made object; `scene` names the prebuilt scene being laid out, empty for none.
    void created(EntityId made, const std::string& name, const std::string& scene);
    // After each frame: a frame of a run counts as played and may show what was made.
    void look(bool inRun, const eng::Rect& visible);

    const std::map<std::string, std::int64_t>& objects() const { return _objects; }
    const std::map<std::string, std::int64_t>& scenes() const { return _scenes; }
    std::int64_t runFrames() const { return _runFrames; }

private:
    struct Unmet {
        EntityId made;
        std::string name;
        std::string scene;
    };

    bool known(const std::string& name, const std::string& scene) const;

    std::vector<Unmet> _unmet; // made, not yet on the screen, and carrying something new
    std::map<std::string, std::int64_t> _objects;
    std::map<std::string, std::int64_t> _scenes;
    std::int64_t _runFrames = 0;
};

// The name of the prebuilt scene that the run's world generator is laying out, or empty.
std::string sceneBeingLaidOut();

} // namespace kz2::sim
