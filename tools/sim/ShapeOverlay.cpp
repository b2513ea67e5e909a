/*
 * Draws the outlines of the active physics world's bodies over the running scene, coloured by what
 * their fixtures do, and writes shape names beside them. For a picture, draw() clears what the
 * last one left, sends the bodies through outline(), hides the spare labels and then renders the
 * node tree in one camera pass. outline() works out where a body stands, turns its fixtures into
 * world points and asks name() for a label. The names come from a table keyed by hash, which
 * readShapeNames can build from a folder of shape files before the overlay is made.
 */
#include "ShapeOverlay.h"

#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Files/FileUtils.h"
#include "Files/Value.h"
#include "Render/DrawNode.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"
#include "Text/Label.h"
#include "Utils/Hash.h"

#include <box2d/box2d.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace kz2::sim {
namespace {

constexpr float LineWidth = 2.0f; // points
constexpr unsigned CircleSegments = 24;
constexpr float OriginDotRadius = 2.5f; // points: where the body's node stands
constexpr float NameFontSize = 10.0f; // points
constexpr float NameGap = 1.0f; // points between a body's outline and its name, and between names
constexpr int NameTries = 6; // places above the first, one name's height each, before names overlap
constexpr const char* NameFont = "sans";
constexpr eng::Color4B NameBackground {0x33, 0x20, 0x3f, 255}; // ink, around the letters
constexpr float NameOutline = 1.0f; // points

constexpr eng::Color4F SolidColour {0.0f, 1.0f, 0.0f, 1.0f}; // pure green: no art is drawn in it
constexpr eng::Color4F SensorColour {0.0f, 0.8f, 1.0f, 1.0f}; // sky blue
constexpr eng::Color4F IdleColour {0.8f, 0.8f, 0.8f, 1.0f}; // pale grey

// Idle is tested first, so a sensor on a disabled body shows as idle and not as a sensor. A mask
// of zero accepts no collision category.
FixtureRole fixtureRole(const b2Fixture& fixture)
{
    if (!fixture.GetBody()->IsEnabled() || fixture.GetFilterData().maskBits == 0 || isPassThrough(&fixture)) {
        return FixtureRole::Idle;
    }
    return fixture.IsSensor() ? FixtureRole::Sensor : FixtureRole::Solid;
}

eng::Color4F colourOf(FixtureRole role)
{
    switch (role) {
    case FixtureRole::Solid:
        return SolidColour;
    case FixtureRole::Sensor:
        return SensorColour;
    case FixtureRole::Idle:
        break;
    }
    return IdleColour;
}

eng::Color4B bytesOf(eng::Color4F colour)
{
    constexpr float Full = 255.0f;
    // The clamp comes before the cast because a float outside the byte's range has no defined
    // conversion. The cast cuts the fraction off: 0.5 gives 127.5 and so 127.
    auto byte
        = [](float channel) { return static_cast<unsigned char>(std::clamp(channel, 0.0f, 1.0f) * Full); };
    return {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
}

// Where the body is about to be: the collision pass places a body at its node before each step,
// so a node that moved since the last step (the scroll, an action) takes its body along. Mirrored
// polygons follow the node's side in the same way.
struct Placement {
    b2Transform transform; // metres, radians
    bool mirror = false; // x of the fixtures is to be mirrored
};

Placement placementOf(const b2Body& body)
{
    Placement placement {body.GetTransform(), false};
    const PhysicsComponent* component = getPhysicsComponent(&body);
    const eng::Node* node = component ? component->getEffectiveNode() : nullptr;
    // With no running node to follow, the body's own transform from the physics world stands.
    if (node == nullptr || !node->isRunning()) {
        return placement;
    }
    const eng::Vec2 at = node->convertToWorldSpace(node->getAnchorPointInPoints());
    float scaleX = 1.0f;
    double rotation = 0.0;
    // Scale and rotation add up through the parents, so a mirrored parent turns its children too.
    // Only the sign of the scale is used: two mirrorings, -1 * -1 = 1, cancel out.
    for (const eng::Node* up = node; up != nullptr; up = up->getParent()) {
        scaleX *= up->getScaleX();
        rotation += up->getRotation();
    }
    const bool flipped = scaleX < 0.0f;
    if (flipped && !component->keepsRotationWhenMirrored()) {
        rotation = -rotation;
    }
    placement.transform.Set({at.x / PointsPerMetre, at.y / PointsPerMetre},
        static_cast<float>(nodeRotationToBodyAngle(rotation)));
    // The fixtures are mirrored here just when the node's side differs from the one the component
    // reports. A flipped node whose component is already mirrored gives false; mirroring it again
    // would turn the outline back.
    placement.mirror = !component->isPhysicsDriven() && flipped != component->isMirrored();
    return placement;
}

eng::Vec2 toPoints(const Placement& placement, b2Vec2 local)
{
    // The mirroring is done in the body's own space, before the rotation; after it, the shape
    // would flip about the world's axis instead of its own.
    if (placement.mirror) {
        local.x = -local.x;
    }
    const b2Vec2 world = b2Mul(placement.transform, local);
    return {world.x * PointsPerMetre, world.y * PointsPerMetre};
}

// The outline's points in world points; a circle gives its centre and, through `radius`, its size.
std::vector<eng::Vec2> outlinePoints(const b2Shape& shape, const Placement& placement, float& radius)
{
    std::vector<eng::Vec2> points;
    radius = 0.0f;
    switch (shape.GetType()) {
    case b2Shape::e_circle: {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        points.push_back(toPoints(placement, circle.m_p));
        radius = circle.m_radius * PointsPerMetre;
        break;
    }
    case b2Shape::e_polygon: {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        for (std::int32_t i = 0; i < polygon.m_count; ++i) {
            points.push_back(toPoints(placement, polygon.m_vertices[i]));
        }
        break;
    }
    case b2Shape::e_edge: {
        const auto& edge = static_cast<const b2EdgeShape&>(shape);
        points.push_back(toPoints(placement, edge.m_vertex1));
        points.push_back(toPoints(placement, edge.m_vertex2));
        break;
    }
    // Box2D ends a looped chain with a copy of its first vertex, so a loop closes although the
    // chain is drawn as an open line.
    case b2Shape::e_chain: {
        const auto& chain = static_cast<const b2ChainShape&>(shape);
        for (std::int32_t i = 0; i < chain.m_count; ++i) {
            points.push_back(toPoints(placement, chain.m_vertices[i]));
        }
        break;
    }
    case b2Shape::e_typeCount:
        break;
    }
    return points;
}

// Needs at least one point, which outline() makes sure of by skipping empty outlines. The radius
// widens the box on all sides: a circle at (10, 20) of radius 5 gives origin (5, 15) and size 10
// by 10.
eng::Rect boundsOf(const std::vector<eng::Vec2>& points, float radius)
{
    eng::Vec2 low = points.front();
    eng::Vec2 high = points.front();
    for (const eng::Vec2& point : points) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    return {low.x - radius, low.y - radius, high.x - low.x + 2.0f * radius, high.y - low.y + 2.0f * radius};
}

} // namespace

std::map<std::uint32_t, std::string> readShapeNames(const std::filesystem::path& folder)
{
    std::map<std::uint32_t, std::string> names;
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty table instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        const eng::ValueMap root = eng::FileUtils::getInstance().getValueMapFromFile(entry.path().string());
        const auto bodies = root.find("bodies");
        if (bodies == root.end() || bodies->second.getType() != eng::Value::Type::Map) {
            continue;
        }
        for (const auto& [name, body] : bodies->second.asValueMap()) {
            // The key is the hash that name() looks up. Of two names with one hash, the first one
            // read stays.
            names.emplace(sdbm(name), name);
        }
    }
    return names;
}

ShapeOverlay::ShapeOverlay(std::map<std::uint32_t, std::string> names)
    : _names(std::move(names))
    , _root(eng::Node::create())
    , _lines(eng::DrawNode::create())
{
    _lines->setLineWidth(LineWidth);
    _root->addChild(_lines.get());
}

ShapeOverlay::~ShapeOverlay() = default;

void ShapeOverlay::draw(eng::Renderer& renderer)
{
    b2World* world = getActivePhysicsWorld();
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (world == nullptr || scene == nullptr || scene->getDefaultCamera() == nullptr) {
        return;
    }
    // The taken places and the names shown hold for one picture only. The labels themselves are
    // kept for reuse, and just their count starts again.
    _lines->clear();
    _labelsUsed = 0;
    _taken.clear();
    _named.clear();
    for (const b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        outline(*body);
    }
    // Labels left from a fuller picture would keep their old text on the screen: with 5 made and 3
    // used, the last two are hidden.
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        _labels[i]->setVisible(i < _labelsUsed);
    }
    renderer.beginCameraPass(
        static_cast<std::uint16_t>(eng::CameraFlag::Default), scene->getDefaultCamera()->getViewTransform());
    _root->visit(renderer);
    renderer.endCameraPass();
}

void ShapeOverlay::outline(const b2Body& body)
{
    const Placement placement = placementOf(body);
    std::optional<eng::Rect> bounds;
    std::optional<FixtureRole> firstRole;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        float radius = 0.0f;
        const std::vector<eng::Vec2> points = outlinePoints(*fixture->GetShape(), placement, radius);
        if (points.empty()) {
            continue;
        }
        const FixtureRole role = fixtureRole(*fixture);
        const eng::Color4F colour = colourOf(role);
        // A radius above zero marks a circle, as outlinePoints leaves it at zero for the other
        // shapes.
        if (radius > 0.0f) {
            _lines->drawCircle(points.front(), radius, 0.0f, CircleSegments, true, colour);
        } else {
            const bool closed = fixture->GetType() == b2Shape::e_polygon;
            _lines->drawPoly(points.data(), points.size(), closed, colour);
        }
        const eng::Rect box = boundsOf(points, radius);
        bounds = bounds ? bounds->unite(box) : box;
        // The first fixture with an outline decides the colour of the body's dot and name; later
        // ones don't change it. It is set together with `bounds`, so a test of `bounds` covers
        // both.
        firstRole = firstRole.value_or(role);
    }
    const eng::Vec2 origin = toPoints(placement, b2Vec2_zero);
    if (bounds) {
        _lines->drawDot(origin, OriginDotRadius, colourOf(*firstRole));
    }
    const PhysicsComponent* component = getPhysicsComponent(&body);
    // Each shape is named once a picture, so that a screen of platforms does not drown in names.
    if (bounds && component != nullptr && !_named.contains(component->getShapeHash())
        && name(component->getShapeHash(), *firstRole, {bounds->minX(), bounds->maxY() + NameGap})) {
        // The hash is noted only once a label was placed, so a body off the screen doesn't use up
        // the name for a later one of the same shape in view.
        _named.insert(component->getShapeHash());
    }
}

// Returns false, with no label used, when the place is beyond the right, lower or upper edge. One
// past the left edge is moved to x 0 instead, so a body that is partly out on that side keeps its
// name.
bool ShapeOverlay::name(std::uint64_t shapeHash, FixtureRole role, eng::Vec2 at)
{
    const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    if (at.x > screen.width || at.y < 0.0f || at.y > screen.height) {
        return false;
    }
    // The pool grows only when its labels are all in use in this picture. The anchor at the lower
    // left corner makes a label's position the same point as its box's origin.
    if (_labelsUsed == _labels.size()) {
        eng::Label* made = eng::Label::createWithSystemFont("", NameFont, NameFontSize);
        made->setAnchorPoint({0.0f, 0.0f});
        made->enableOutline(NameBackground, NameOutline);
        _root->addChild(made);
        _labels.emplace_back(made);
    }
    eng::Label& label = *_labels[_labelsUsed++];
    const auto known = _names.find(static_cast<std::uint32_t>(shapeHash));
    // The text must be set before the box is made, since the box takes the label's size. A hash
    // without a known name is shown in hex, padded to eight digits: 0xabc reads 0x00000abc.
    label.setString(known != _names.end() ? known->second : fmt::format("0x{:08x}", shapeHash));
    label.setTextColor(bytesOf(colourOf(role)));
    // Bodies stacked at one place (a platform's top and its slab) put their names one above another.
    eng::Rect box {std::max(at.x, 0.0f), at.y, label.getContentSize().width, label.getContentSize().height};
    // A name of height 12 wanted at y 100 tries 100, 113, 126 and so on up to 165. If those six
    // are taken it ends at 178 unchecked, where it may overlap.
    for (int tries = 0; tries < NameTries; ++tries) {
        const bool free = std::none_of(
            _taken.begin(), _taken.end(), [&box](const eng::Rect& taken) { return taken.intersects(box); });
        if (free) {
            break;
        }
        box.origin.y += box.size.height + NameGap;
    }
    // The final box is noted even when it overlaps, so that later names of this picture keep clear
    // of it.
    _taken.push_back(box);
    label.setPosition(box.origin);
    return true;
}

} // namespace kz2::sim
