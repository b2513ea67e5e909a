#pragma once

#include "Math/Geometry.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace kz2::physics {

// One fixture of a cached shape, ready to be made on any body.
struct FixtureDef {
    std::unique_ptr<b2Shape> shape;
    b2FixtureDef fixtureDef; // its shape points at `shape`
    std::int32_t id = 0; // the file's "id", 0 when absent
};

// A shape: its fixtures in file order, their box in metres at the identity transform (always
// covering a small box at the origin) and the anchor point that the shape's node takes.
struct BodyDef {
    std::vector<FixtureDef> fixtures;
    b2AABB aabb {};
    eng::Vec2 anchorPoint;
};

// The process-wide cache of the shape files, keyed by the name hash of each body name. Filled while
// the game loads, read on the main thread while bodies are built.
class PhysicsShapeCache {
public:
    static PhysicsShapeCache& getInstance();

    bool init() { return true; }

    // Adds every body of the file; a body of the same hash already cached is replaced. A missing or
    // unreadable file, or one without a usable points-per-metre ratio, adds nothing and keeps the
    // ratio that was in force. Polygons that the physics library cannot take (fewer than 3 distinct
    // points, no area, more than 8 points) are skipped, each with a report naming the file.
    void addShapesWithFile(std::string_view path);
    // Makes the shape's fixtures on the body, in file order; an unknown shape adds none.
    void addFixturesToBody(b2Body* body, std::uint64_t shapeHash) const;
    // Zero for an unknown shape.
    eng::Vec2 anchorPointForShape(std::uint64_t shapeHash) const;
    // The shape's box in points; empty for an unknown shape.
    eng::Rect aabbForShape(std::uint64_t shapeHash) const;
    const BodyDef* find(std::uint64_t shapeHash) const;
    float getPtmRatio() const { return _ptmRatio; }
    std::size_t size() const { return _shapes.size(); }
    void reset();

private:
    std::map<std::uint64_t, BodyDef> _shapes;
    float _ptmRatio = 0.0f;
};

// Grows the body's box from the small box at the origin over all its fixtures.
void calculateAABB(BodyDef& body);

} // namespace kz2::physics
