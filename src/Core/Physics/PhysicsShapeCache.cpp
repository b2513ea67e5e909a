/*
 * Turns shape files into ready-made Box2D fixtures and answers lookups by name hash.
 * addShapesWithFile() reads a file through the typed member helpers, which put an empty or zero
 * value in place of a missing or mistyped entry, and addFixtures() builds circles and polygons in
 * metres. calculateAABB() then measures the finished body before it enters the map. Lengths are
 * divided by the file's points-per-metre ratio on the way in, and aabbForShape() multiplies by the
 * stored ratio on the way out. Load before building bodies: an unknown hash yields no fixtures and
 * zero geometry rather than an error.
 */
#include "Core/Physics/PhysicsShapeCache.h"

#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Utils/Hash.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace kz2::physics {
namespace {

constexpr float OriginBoxSize = 0.01f; // metres: every shape's box covers this much of the origin
// Twice the smallest area, in square metres, that the physics library takes as a polygon.
constexpr float MinTwiceArea = 2.0f * b2_epsilon;

// The result refers into the map or to the shared null value, so it is valid only as long as the
// map lives.
const eng::Value& member(const eng::ValueMap& map, const char* key)
{
    const auto found = map.find(key);
    return found == map.end() ? eng::Value::Null : found->second;
}

// The fallback is static because the caller gets a reference; a local empty map would be gone on
// return. A missing key and a value of another type look the same to the caller.
const eng::ValueMap& mapMember(const eng::ValueMap& map, const char* key)
{
    static const eng::ValueMap empty;
    const eng::Value& value = member(map, key);
    return value.getType() == eng::Value::Type::Map ? value.asValueMap() : empty;
}

const eng::ValueVector& vectorMember(const eng::ValueMap& map, const char* key)
{
    static const eng::ValueVector empty;
    const eng::Value& value = member(map, key);
    return value.getType() == eng::Value::Type::Vector ? value.asValueVector() : empty;
}

float floatMember(const eng::ValueMap& map, const char* key)
{
    const eng::Value& value = member(map, key);
    return value.isNumber() ? value.asFloat() : 0.0f;
}

std::int32_t intMember(const eng::ValueMap& map, const char* key)
{
    const eng::Value& value = member(map, key);
    return value.isNumber() ? value.asInt() : 0;
}

// "{x,y}" with blanks allowed around the numbers; anything else reads as (0, 0).
eng::Vec2 parsePoint(const std::string& text)
{
    // Parses one number at `at` and moves `at` past it. std::from_chars does not skip blanks
    // itself, hence the loop. With "{12, -3.5}" the first call skips the brace and stops at the
    // comma, and the second skips comma and blank and reads -3.5.
    const auto readNumber = [&](std::size_t& at, float& out) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '{' || text[at] == ',')) {
            ++at;
        }
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), out);
        at = static_cast<std::size_t>(end - text.data());
        return error == std::errc();
    };
    std::size_t at = 0;
    eng::Vec2 point;
    // std::from_chars also accepts "inf" and "nan", which must not get into shape coordinates. A
    // failure in either number discards both, so a half-read point never escapes.
    if (!readNumber(at, point.x) || !readNumber(at, point.y) || !std::isfinite(point.x)
        || !std::isfinite(point.y)) {
        return {};
    }
    return point;
}

eng::Vec2 pointMember(const eng::ValueMap& map, const char* key)
{
    const eng::Value& value = member(map, key);
    return value.getType() == eng::Value::Type::String ? parsePoint(value.asString()) : eng::Vec2 {};
}

// The points that the physics library keeps of a polygon: it drops each point that lies within half the
// linear slop of one kept before it.
std::vector<b2Vec2> weld(const std::vector<b2Vec2>& points)
{
    constexpr float WeldDistance = 0.5f * b2_linearSlop; // metres
    std::vector<b2Vec2> kept;
    for (const b2Vec2& point : points) {
        bool unique = true;
        for (const b2Vec2& other : kept) {
            // Both sides are squared, which spares a square root for each pair.
            if (b2DistanceSquared(point, other) < WeldDistance * WeldDistance) {
                unique = false;
                break;
            }
        }
        if (unique) {
            kept.push_back(point);
        }
    }
    return kept;
}

// Whether the points make a hull with area: the physics library stops the process on anything less.
bool hasArea(const std::vector<b2Vec2>& points)
{
    if (points.size() < 3) {
        return false;
    }
    // Tries every triangle that has points[0] as a corner. If all of them are flat, all points lie
    // on one line through points[0]. For (0,0), (1,0), (0,1) the cross product is 1, far above the
    // threshold; for (0,0), (1,0), (2,0) it is 0.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const float twiceArea = b2Cross(points[i] - points[0], points[j] - points[0]);
            if (std::abs(twiceArea) > MinTwiceArea) {
                return true;
            }
        }
    }
    return false;
}

// Empty when the polygon cannot be used. The limit applies to the points as listed, before
// near-duplicates are welded, because Set() receives the full list.
std::optional<b2PolygonShape> makePolygon(const eng::ValueVector& vertices, float ptmRatio)
{
    if (vertices.size() > b2_maxPolygonVertices) {
        return std::nullopt;
    }
    std::vector<b2Vec2> points;
    for (const eng::Value& vertex : vertices) {
        const eng::Vec2 p
            = vertex.getType() == eng::Value::Type::String ? parsePoint(vertex.asString()) : eng::Vec2 {};
        points.emplace_back(p.x / ptmRatio, p.y / ptmRatio);
    }
    // The welded copy serves this test alone: three points of which two nearly coincide count as
    // two and fail here instead of inside Set().
    if (!hasArea(weld(points))) {
        return std::nullopt;
    }
    b2PolygonShape polygon;
    polygon.Set(points.data(), static_cast<std::int32_t>(points.size()));
    return polygon;
}

// Takes over the shape and fills the definition from the entry. The definition's raw pointer
// targets the heap object, not the unique_ptr, so it stays right when the FixtureDef is moved into
// a vector or the vector grows.
FixtureDef makeFixture(const eng::ValueMap& entry, std::unique_ptr<b2Shape> shape)
{
    FixtureDef fixture;
    fixture.shape = std::move(shape);
    b2FixtureDef& def = fixture.fixtureDef;
    def.shape = fixture.shape.get();
    def.friction = floatMember(entry, "friction");
    def.density = floatMember(entry, "density");
    def.restitution = floatMember(entry, "restitution");
    def.isSensor = intMember(entry, "isSensor") != 0;
    // The casts keep the low 16 bits, so a mask written as -1 or as 65535 becomes 0xFFFF, and a
    // group of 65535 becomes -1. An absent entry gives 0, which replaces Box2D's own defaults: a
    // mask of 0 collides with nothing unless a shared positive group forces it.
    def.filter.categoryBits = static_cast<std::uint16_t>(intMember(entry, "filter_categoryBits"));
    def.filter.maskBits = static_cast<std::uint16_t>(intMember(entry, "filter_maskBits"));
    def.filter.groupIndex = static_cast<std::int16_t>(intMember(entry, "filter_groupIndex"));
    def.userData.pointer = 0; // the game's fixture flags word starts clear
    fixture.id = intMember(entry, "id");
    return fixture;
}

// Appends one fixture for a circle and one for each usable polygon; the polygons of one entry
// share its material, filter and id. Any other fixture type adds nothing and is not reported.
void addFixtures(BodyDef& body, const eng::ValueMap& entry, float ptmRatio, std::string_view path,
    const std::string& bodyName)
{
    const eng::Value& type = member(entry, "fixture_type");
    const std::string kind = type.getType() == eng::Value::Type::String ? type.asString() : std::string();
    if (kind == "CIRCLE") {
        const eng::ValueMap& circle = mapMember(entry, "circle");
        auto shape = std::make_unique<b2CircleShape>();
        shape->m_radius = floatMember(circle, "radius") / ptmRatio;
        const eng::Vec2 position = pointMember(circle, "position");
        shape->m_p.Set(position.x / ptmRatio, position.y / ptmRatio);
        body.fixtures.push_back(makeFixture(entry, std::move(shape)));
    } else if (kind == "POLYGON") {
        for (const eng::Value& polygon : vectorMember(entry, "polygons")) {
            static const eng::ValueVector none;
            const eng::ValueVector& vertices
                = polygon.getType() == eng::Value::Type::Vector ? polygon.asValueVector() : none;
            auto shape = makePolygon(vertices, ptmRatio);
            if (!shape) {
                eng::reportf("{}: shape \"{}\" has a polygon of {} points without area or over {} points; "
                             "it is left out",
                    path, bodyName, vertices.size(), b2_maxPolygonVertices);
                continue;
            }
            body.fixtures.push_back(makeFixture(entry, std::make_unique<b2PolygonShape>(*shape)));
        }
    }
}

} // namespace

PhysicsShapeCache& PhysicsShapeCache::getInstance()
{
    static PhysicsShapeCache instance;
    return instance;
}

// Both early returns come before any member is written, so a rejected file leaves the cache as it
// was.
void PhysicsShapeCache::addShapesWithFile(std::string_view path)
{
    // Held by value for the whole call, since the helpers below hand out references into it.
    const eng::ValueMap root = eng::FileUtils::getInstance().getValueMapFromFile(path);
    if (root.empty()) {
        eng::reportf("{}: no shape file there, or it cannot be read; no shapes added", path);
        return;
    }
    const float ptmRatio = floatMember(mapMember(root, "metadata"), "ptm_ratio");
    if (!std::isfinite(ptmRatio) || ptmRatio <= 0.0f) {
        eng::reportf("{}: the shape file gives no positive ptm_ratio; no shapes added", path);
        return;
    }
    _ptmRatio = ptmRatio;
    for (const auto& [name, value] : mapMember(root, "bodies")) {
        if (value.getType() != eng::Value::Type::Map) {
            continue;
        }
        const eng::ValueMap& entry = value.asValueMap();
        BodyDef body;
        // Stored as written: unlike the fixture coordinates, the anchor is not divided by the
        // ratio.
        body.anchorPoint = pointMember(entry, "anchorpoint");
        const eng::ValueVector& fixtures = vectorMember(entry, "fixtures");
        for (const eng::Value& fixture : fixtures) {
            if (fixture.getType() == eng::Value::Type::Map) {
                addFixtures(body, fixture.asValueMap(), ptmRatio, path, name);
            }
        }
        // This tests the file's entries, not the fixtures built from them. A body whose polygons
        // were all left out is still cached, with just the origin box and its anchor.
        if (fixtures.empty()) {
            continue; // a body without fixture entries is never cached
        }
        calculateAABB(body);
        _shapes.insert_or_assign(sdbm(name), std::move(body));
    }
}

// The pointer leads into a map node. Adding other shapes leaves it valid, loading the same hash
// again changes what it shows, and reset() makes it dangle.
const BodyDef* PhysicsShapeCache::find(std::uint64_t shapeHash) const
{
    const auto found = _shapes.find(shapeHash);
    return found == _shapes.end() ? nullptr : &found->second;
}

void PhysicsShapeCache::addFixturesToBody(b2Body* body, std::uint64_t shapeHash) const
{
    const BodyDef* shape = find(shapeHash);
    if (!shape || !body) {
        return;
    }
    for (const FixtureDef& fixture : shape->fixtures) {
        // Box2D clones the shape and copies the definition, so the cache keeps its own and one
        // entry can serve many bodies. Fixtures cannot be created while the world is stepping.
        body->CreateFixture(&fixture.fixtureDef);
    }
}

eng::Vec2 PhysicsShapeCache::anchorPointForShape(std::uint64_t shapeHash) const
{
    const BodyDef* shape = find(shapeHash);
    return shape ? shape->anchorPoint : eng::Vec2 {};
}

eng::Rect PhysicsShapeCache::aabbForShape(std::uint64_t shapeHash) const
{
    const BodyDef* shape = find(shapeHash);
    if (!shape) {
        return {};
    }
    // The corner pair becomes origin and size. At a ratio of 32, a box from (-1, -0.5) to (1, 0.5)
    // gives the rectangle (-32, -16, 64, 32).
    const b2AABB& box = shape->aabb;
    return eng::Rect {box.lowerBound.x * _ptmRatio, box.lowerBound.y * _ptmRatio,
        (box.upperBound.x - box.lowerBound.x) * _ptmRatio, (box.upperBound.y - box.lowerBound.y) * _ptmRatio};
}

// Frees the shapes but keeps the ratio of the last accepted file.
void PhysicsShapeCache::reset()
{
    _shapes.clear();
}

// Combining only ever enlarges the box, so the origin stays covered. A circle of radius 1 at (2,
// 0) spans (1, -1) to (3, 1), and the result is (0, -1) to (3, 1).
void calculateAABB(BodyDef& body)
{
    body.aabb.lowerBound.Set(0.0f, 0.0f);
    body.aabb.upperBound.Set(OriginBoxSize, OriginBoxSize);
    b2Transform identity;
    identity.SetIdentity();
    for (const FixtureDef& fixture : body.fixtures) {
        for (std::int32_t child = 0; child < fixture.shape->GetChildCount(); ++child) {
            b2AABB childBox;
            fixture.shape->ComputeAABB(&childBox, identity, child);
            body.aabb.Combine(childBox);
        }
    }
}

} // namespace kz2::physics
