#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

class b2Body;

namespace eng {
class DrawNode;
class Label;
class Node;
class Renderer;
} // namespace eng

namespace kz2::sim {

// What a fixture does, as its outline's colour tells it.
enum class FixtureRole {
    Solid, // pushes what it touches
    Sensor, // reports touches and pushes nothing
    Idle, // touches nothing now: its mask is empty, the game passes it through or its body is off
};

// Shape names by their name hash, read from every shape file (a property list with "bodies") in
// the folder; files that are not shape files are passed over.
std::map<std::uint32_t, std::string> readShapeNames(const std::filesystem::path& folder);

// Draws the outline of every fixture of the active physics world over a finished frame, with the
// shape's name over one body of each shape that the game made. It reads the world and the nodes and changes
// neither: a body follows its node's place as the next physics step will take it.
class ShapeOverlay {
public:
    explicit ShapeOverlay(std::map<std::uint32_t, std::string> names);
    ~ShapeOverlay();
    ShapeOverlay(const ShapeOverlay&) = delete;
    ShapeOverlay& operator=(const ShapeOverlay&) = delete;

    // One more pass of the default camera over what the renderer drew last.
    void draw(eng::Renderer& renderer);

private:
    void outline(const b2Body& body);
    // The shape's name just above `at`, the top left of the body's outline, clear of names already
    // there; false when `at` is off the screen.
    bool name(std::uint64_t shapeHash, FixtureRole role, eng::Vec2 at);

    std::map<std::uint32_t, std::string> _names;
    eng::RefPtr<eng::Node> _root; // never in a scene
    eng::RefPtr<eng::DrawNode> _lines;
    std::vector<eng::RefPtr<eng::Label>> _labels; // reused from picture to picture
    std::size_t _labelsUsed = 0;
    std::vector<eng::Rect> _taken; // where this picture's names stand
    std::set<std::uint64_t> _named; // the shapes named in this picture
};

} // namespace kz2::sim
