/*
 * Breaks each shape down into coloured triangles when it is added, and turns the stored triangles
 * into quads on each `draw`. The shape methods build on one another: circles become polygons,
 * polygons and lines become fans and bands, and all of them end in `addTriangle`. Shapes pile up
 * until `clear`, in the order they were added. Stored colours are not premultiplied and leave out
 * the node's opacity, so a change of opacity needs no shapes to be added again.
 */
#include "Render/DrawNode.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr float MaxChannel = 255.0f;
constexpr unsigned DotSegments = 24;
constexpr unsigned CapSegments = 12;
constexpr float TwoPi = 2 * std::numbers::pi_v<float>;

Color4B premultiplied(Color4F c)
{
    return Color4F {c.r * c.a, c.g * c.a, c.b * c.a, c.a}.toBytes();
}

// Spaces the points evenly from `angle` on, without repeating the first at the end; callers close
// the ring themselves. Four segments from angle 0 give points at 0, 90, 180 and 270 degrees.
std::vector<Vec2> circlePoints(Vec2 centre, float radius, float angle, unsigned segments)
{
    std::vector<Vec2> points;
    points.reserve(segments);
    for (unsigned i = 0; i < segments; ++i) {
        float a = angle + TwoPi * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(centre + Vec2 {std::cos(a), std::sin(a)} * radius);
    }
    return points;
}

} // namespace

DrawNode* DrawNode::create()
{
    return createAutoreleased<DrawNode>();
}

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color)
{
    _triangles.push_back({a, b, c, color});
}

void DrawNode::addBand(Vec2 from, Vec2 to, float halfWidth, Color4F color)
{
    Vec2 along = (to - from).normalized();
    // The band's direction turned by a quarter, scaled to half the width. From (0, 0) to (10, 0)
    // with half-width 2, `side` is (0, 2) and the corners lie at y -2 and 2. The two triangles
    // share the diagonal from `from + side` to `to - side`.
    Vec2 side = Vec2 {-along.y, along.x} * halfWidth;
    addTriangle(from - side, from + side, to - side, color);
    addTriangle(to - side, from + side, to + side, color);
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color)
{
    drawSolidCircle(centre, radius, DotSegments, color);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color)
{
    // Equal ends give no direction for a band, so only the caps are drawn and the segment becomes
    // a dot.
    if (from != to) {
        addBand(from, to, radius, color);
    }
    drawSolidCircle(from, radius, CapSegments, color);
    drawSolidCircle(to, radius, CapSegments, color);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color)
{
    if (from != to) {
        // The width is fixed when the line is added; a later `setLineWidth` affects new lines
        // only.
        addBand(from, to, _lineWidth / 2, color);
    }
}

void DrawNode::drawPolygon(
    const Vec2* points, std::size_t count, Color4F fill, float borderWidth, Color4F border)
{
    if (!points || count < 3) {
        return;
    }
    if (fill.a > 0) {
        // A fan around the first point: five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
        for (std::size_t i = 1; i + 1 < count; ++i) {
            addTriangle(points[0], points[i], points[i + 1], fill);
        }
    }
    if (borderWidth > 0 && border.a > 0) {
        for (std::size_t i = 0; i < count; ++i) {
            // The modulo joins the last point back to the first.
            addBand(points[i], points[(i + 1) % count], borderWidth / 2, border);
        }
    }
}

void DrawNode::drawSolidPoly(const Vec2* points, std::size_t count, Color4F color)
{
    // A border width of 0 skips the outline, leaving the fill alone.
    drawPolygon(points, count, color, 0, {});
}

void DrawNode::drawPoly(const Vec2* points, std::size_t count, bool closed, Color4F color)
{
    if (!points || count < 2) {
        return;
    }
    // An open outline of four points has three edges, a closed one four.
    std::size_t edges = closed ? count : count - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        drawLine(points[i], points[(i + 1) % count], color);
    }
}

void DrawNode::drawCircle(
    Vec2 centre, float radius, float angle, unsigned segments, bool lineToCentre, Color4F color)
{
    // Fewer than three segments enclose no area. The check also ensures that `points.front()`
    // below has a point to return.
    if (segments < 3) {
        return;
    }
    std::vector<Vec2> points = circlePoints(centre, radius, angle, segments);
    drawPoly(points.data(), points.size(), true, color);
    if (lineToCentre) {
        drawLine(centre, points.front(), color);
    }
}

void DrawNode::drawSolidCircle(Vec2 centre, float radius, unsigned segments, Color4F color)
{
    if (segments < 3 || radius <= 0) {
        return;
    }
    std::vector<Vec2> points = circlePoints(centre, radius, 0, segments);
    drawSolidPoly(points.data(), points.size(), color);
}

void DrawNode::clear()
{
    _triangles.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& worldTransform)
{
    if (_triangles.empty()) {
        return;
    }
    float alpha = getDisplayedOpacity() / MaxChannel;
    // Rebuilt on each draw, reusing the storage of the last one.
    _quads.clear();
    _quads.reserve(_triangles.size());
    for (const Triangle& t : _triangles) {
        Color4F c = t.color;
        // Opacity goes into alpha before premultiplying, so that red, green and blue fade with it.
        // Red 1 at alpha 0.5 under half opacity ends as red 0.25 and alpha 0.25.
        c.a *= alpha;
        Color4B color = premultiplied(c);
        // A triangle is a quad whose last two corners meet: its second half has no area.
        QuadVertex a {t.a.x, t.a.y, 0, color, 0, 0};
        QuadVertex b {t.b.x, t.b.y, 0, color, 0, 0};
        QuadVertex c3 {t.c.x, t.c.y, 0, color, 0, 0};
        _quads.push_back({a, b, c3, c3});
    }
    QuadCommand command;
    command.globalZ = getGlobalZOrder();
    command.blend = _blend;
    // `_quads` is a member, not a local, so this pointer outlives the call and holds until the
    // quads are next rebuilt.
    command.quads = _quads.data();
    command.quadCount = _quads.size();
    command.modelView = worldTransform;
    renderer.addQuads(command);
}

} // namespace eng
