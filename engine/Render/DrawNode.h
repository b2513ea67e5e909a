#pragma once

#include "Render/Renderer.h"
#include "Scene/Node.h"

#include <vector>

namespace eng {

// Filled shapes in the node's space, kept until `clear`. Every shape is triangles, drawn in one
// untextured quad command, so draw nodes batch with each other and with colour layers.
class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawDot(Vec2 centre, float radius, Color4F color);
    // A band of half-width `radius` with round caps.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    // A line `getLineWidth()` points wide.
    void drawLine(Vec2 from, Vec2 to, Color4F color);
    // Convex (or star-shaped from the first point) polygons. The border straddles the outline.
    void drawPolygon(const Vec2* points, std::size_t count, Color4F fill, float borderWidth, Color4F border);
    void drawSolidPoly(const Vec2* points, std::size_t count, Color4F color);
    // The outline only, `getLineWidth()` wide; `closed` joins the last point to the first.
    void drawPoly(const Vec2* points, std::size_t count, bool closed, Color4F color);
    void drawCircle(
        Vec2 centre, float radius, float angle, unsigned segments, bool lineToCentre, Color4F color);
    void drawSolidCircle(Vec2 centre, float radius, unsigned segments, Color4F color);
    void clear();

    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }
    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    ~DrawNode() override = default;

private:
    struct Triangle {
        Vec2 a, b, c;
        Color4F color;
    };
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
    void addBand(Vec2 from, Vec2 to, float halfWidth, Color4F color);

    std::vector<Triangle> _triangles;
    std::vector<Quad> _quads;
    float _lineWidth = 1;
    BlendFunc _blend;
};

} // namespace eng
