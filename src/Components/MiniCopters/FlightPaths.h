#pragma once

#include "Components/MiniCopters/MiniCopterTypes.h"

#include <string_view>
#include <utility>
#include <vector>

namespace kz2 {

// The width that flight paths are drawn for and that right-side templates are mirrored about.
inline constexpr float FlightReferenceWidth = 640.0f; // points

// A path text holds one absolute start point ("M x,y") and absolute cubic segments ("C c1 c2 end");
// coordinate pairs are "x,y" separated by single spaces.
eng::Vec2 parseVector2(std::string_view text);
// Angle (radians from +x, 0 for a zero vector) and length of the arm from `origin` to the pair.
std::pair<float, float> parseTangent(std::string_view text, eng::Vec2 origin);
// Appends the path's points, moved to start at (0, 0) and turned so that they climb. A segment
// before the start point, and any start point after the first, are left out: they have no arm to
// join. A text of fewer than two points appends nothing.
void parseSVGtoPath(std::string_view text, CurvePath& path, bool fixEnd);

// Mirrors left-right about x = axisX.
void mirrorPathHorz(CurvePath& path, float axisX);
// Mirrors top to bottom about the last point's height and runs the path backwards.
void mirrorPathVert(CurvePath& path);

struct GeneratedPath {
    std::vector<eng::Vec2> points;
    std::vector<float> angles;
    CurvePath curve;
};

// The long zigzag: from beyond a side edge past the spawn point, 10,500 points up between the
// screen's two sides, and out beyond an edge. Draws from the engine's shared random engine.
GeneratedPath generateObjectPath(eng::Vec2 spawn);
// The template placed at the spawn point (mirrored on the right half of a `width` wide screen),
// entering and leaving beyond the edges; with no template (or an empty one), the fixed loop beside
// the spawn point.
GeneratedPath generateSteadyObjectPath(eng::Vec2 spawn, const CurvePath* pathTemplate, float width);

} // namespace kz2
