/*
 * Value types for 2D positions, sizes, rectangles, colours and affine transforms. Rect is built
 * from a Vec2 and a Size and takes its emptiness rule from Size, while AffineTransform maps
 * points, directions and, through their corners, rectangles. Equality compares floats exactly, so
 * values reached by different arithmetic can differ in the last bit and compare unequal.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py)
        : x(px)
        , y(py)
    {
    }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // The sign tells the turn from this vector to the other: with y up, (1, 0) cross (0, 1) is 1,
    // a counter-clockwise turn.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing; the limit compared against must then be squared
    // as well.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    Vec2 normalized() const
    {
        float l = length();
        // A zero vector comes back as zero instead of dividing by zero, so callers need no check
        // of their own.
        return l > 0 ? Vec2 {x / l, y / l} : Vec2 {};
    }
    // t is not clamped: from (0, 0) to (10, 0), a t of 1.5 gives (15, 0).
    static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v)
{
    return v * s;
}

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h)
        : width(w)
        , height(h)
    {
    }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
    // One dimension at or below zero is enough, so a line of zero thickness is empty too.
    constexpr bool empty() const { return width <= 0 || height <= 0; }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h)
        : origin(x, y)
        , size(w, h)
    {
    }
    constexpr Rect(Vec2 o, Size s)
        : origin(o)
        , size(s)
    {
    }

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    constexpr bool contains(Vec2 p) const
    {
        // All four edges are inside, so a point on the border shared by two rectangles is in both.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersects(const Rect& o) const
    {
        // Touching counts: spans 0 to 10 and 10 to 20 intersect here, although intersection gives
        // them a rectangle of zero size.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool empty() const { return size.empty(); }
    constexpr bool operator==(const Rect&) const = default;
    // Smallest rectangle holding both; an empty rectangle adds nothing.
    Rect unite(const Rect& o) const
    {
        if (empty()) {
            return o;
        }
        if (o.empty()) {
            return *this;
        }
        float x0 = std::min(minX(), o.minX());
        float y0 = std::min(minY(), o.minY());
        // The size is measured back from the far edges: {0, 0, 10, 10} with {20, 5, 10, 10} gives
        // {0, 0, 30, 15}.
        return {x0, y0, std::max(maxX(), o.maxX()) - x0, std::max(maxY(), o.maxY()) - y0};
    }
    // The common part of both; of zero size, at the nearest corner, when they do not overlap.
    Rect intersection(const Rect& o) const
    {
        float x0 = std::max(minX(), o.minX());
        float y0 = std::max(minY(), o.minY());
        float x1 = std::min(maxX(), o.maxX());
        float y1 = std::min(maxY(), o.maxY());
        if (x1 <= x0 || y1 <= y0) {
            return {x0, y0, 0, 0};
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

struct Color3B {
    unsigned char r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B White;
    static const Color3B Black;
};
// Defined outside the struct because the type is incomplete within its own body; inline lets
// several source files include the definition.
inline constexpr Color3B Color3B::White {255, 255, 255};
inline constexpr Color3B Color3B::Black {0, 0, 0};

struct Color4B {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa)
        : r(pr)
        , g(pg)
        , b(pb)
        , a(pa)
    {
    }
    constexpr explicit Color4F(Color4B c)
        : r(c.r / 255.f)
        , g(c.g / 255.f)
        , b(c.b / 255.f)
        , a(c.a / 255.f)
    {
    }
    constexpr Color4B toBytes() const
    {
        // The clamp keeps the conversion to a byte in range, and the added half rounds to nearest:
        // 0.5 becomes 128, and 1 becomes 255.
        auto q = [](float v) { return static_cast<unsigned char>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        return {q(r), q(g), q(b), q(a)};
    }
    constexpr bool operator==(const Color4F&) const = default;
};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves the translation out, for directions and offsets, which do not change when the origin
    // moves.
    constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this after `first`: apply `first`, then this.
    constexpr AffineTransform operator*(const AffineTransform& first) const
    {
        // Order matters: translation(10, 0) times a scale of 2 takes (1, 0) to (12, 0), while the
        // scale times the translation takes it to (22, 0).
        return {a * first.a + c * first.b, b * first.a + d * first.b, a * first.c + c * first.d,
            b * first.c + d * first.d, a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    AffineTransform inverse() const
    {
        float det = determinant();
        if (det == 0) {
            // A transform that flattens the plane, such as a scale of 0, has no inverse. The
            // all-zero result sends every finite point to the origin instead of yielding
            // infinities.
            return {0, 0, 0, 0, 0, 0};
        }
        float inv = 1 / det;
        // The translation is undone through the inverted linear part: a scale of 2 with tx 10 has
        // determinant 4 and inverts to a scale of 0.5 with tx -5.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    Rect applyToRect(const Rect& r) const;
    constexpr bool operator==(const AffineTransform&) const = default;
};

inline Rect AffineTransform::applyToRect(const Rect& r) const
{
    // Rotation or a negative scale can make any corner the outermost, so all four are mapped. The
    // result is the upright box around them: a unit square turned by 45 degrees gives a box about
    // 1.41 wide.
    Vec2 p0 = apply(r.origin);
    Vec2 p1 = apply({r.maxX(), r.minY()});
    Vec2 p2 = apply({r.minX(), r.maxY()});
    Vec2 p3 = apply({r.maxX(), r.maxY()});
    float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
    float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
    float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

constexpr float degreesToRadians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

} // namespace eng
