/*
 * Turns path texts, templates and random draws into flight routes. parseSVGtoPath() reads a text
 * into a curve relative to its first point. generateSteadyObjectPath() sets a template at a spawn
 * point, mirrored for the right half, and adds an entry and an exit beyond the screen's edges;
 * without a template it builds a fixed loop. generateObjectPath() stands apart: it draws a random
 * zigzag and fills only points and angles, not the curve. In parsed curves both angles of a point
 * face backwards, against the travel, so they agree in direction where the curve is smooth.
 */
#include "Components/MiniCopters/FlightPaths.h"

#include "Base/Random.h"
#include "Utils/Curves.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr float PiF = std::numbers::pi_v<float>;
constexpr float ShortArm = 0.1f; // points; a first arm this short is rebuilt from the curve
constexpr float ArmProbe = 0.05f; // curve parameter at which a rebuilt first arm aims
constexpr float EndProbe = 0.95f; // curve parameter from which "fixEnd" aims the last arm
constexpr float FixedEndArm = 100.0f; // points

// Empty pieces are dropped, so "1,,2" splits like "1,2". The pieces are views into text and live
// no longer than its characters.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        const std::string_view piece = text.substr(0, at);
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
        if (at == std::string_view::npos) {
            break;
        }
        text.remove_prefix(at + 1);
    }
    return pieces;
}

// Reads a number from the front and ignores what follows: "12px" gives 12. Text that does not
// start with a number gives 0, and from_chars takes no leading space or plus sign.
float parseNumber(std::string_view text)
{
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0.0f;
}

// The zero test also catches negative zeros, for which atan2 can return pi instead of 0.
float angleOf(eng::Vec2 v)
{
    return v.x == 0.0f && v.y == 0.0f ? 0.0f : std::atan2(v.y, v.x);
}

eng::Vec2 arm(float angle, float length)
{
    return {length * std::cos(angle), length * std::sin(angle)};
}

float minusPi(float angle)
{
    return static_cast<float>(static_cast<double>(angle) - Pi);
}

// Mirrors a direction left to right: the cosine changes sign and the sine stays. The result is not
// wrapped, so -100 degrees becomes 280, the same direction as -80.
float piMinus(float angle)
{
    return static_cast<float>(Pi - static_cast<double>(angle));
}

// The parser's lists: a point, its (in, out) angles and its (in, out) arm lengths.
struct ParsedPoint {
    eng::Vec2 point;
    std::pair<float, float> angles;
    std::pair<float, float> lengths;
};

void addSegment(std::vector<ParsedPoint>& points, const std::vector<std::string_view>& tokens)
{
    const eng::Vec2 start = points.back().point;
    const eng::Vec2 end = parseVector2(tokens[2]);
    auto [a1, l1] = parseTangent(tokens[0], start);
    const auto [a2, l2] = parseTangent(tokens[1], end);
    // A control point lying on the start gives angle 0 and length 0, hence no direction. The arm
    // is then aimed at the point 5% along the curve and borrows the second arm's length.
    if (eng::Vec2 {a1, l1}.length() < ShortArm) {
        // The pairs are added to the coordinates as they stand: the curve only gives a direction.
        const eng::Vec2 probe
            = bezierPointAt(start + eng::Vec2 {a1, l1}, start, end, end + eng::Vec2 {a2, l2}, ArmProbe);
        a1 = angleOf(probe - start);
        l1 = l2;
    }
    // The token gives the arm forwards, out of the start; half a turn makes it face backwards like
    // the incoming angle.
    const float out = minusPi(a1);
    // The first point has no incoming arm and takes the outgoing values for both. Later points
    // keep the incoming half that the segment before gave them.
    if (points.size() == 1) {
        points.back().angles = {out, out};
        points.back().lengths = {l1, l1};
    } else {
        points.back().angles.second = out;
        points.back().lengths.second = l1;
    }
    // The outgoing half is a placeholder copy that the next segment replaces; the last point keeps
    // it.
    points.push_back({end, {a2, a2}, {l2, l2}});
}

// Takes the direction from a probe near the curve's end to the last point, then adds half a turn
// so that the arm faces backwards. path must hold at least two points.
void fixLastArm(CurvePath& path, float sign)
{
    const CurvePoint& q = path[path.size() - 2];
    CurvePoint& r = path.back();
    const eng::Vec2 probe = bezierPointAt(q.point + arm(q.outAngle, q.outLength), q.point, r.point,
        r.point + arm(r.inAngle, r.inLength), EndProbe);
    const float theta = angleOf(r.point - probe);
    r.inAngle = r.outAngle = static_cast<float>(theta + sign * Pi);
    r.inLength = q.outLength;
    r.outLength = FixedEndArm;
}

// The four lists share one index, so points must go in through add(). finish() joins them and
// moves the path out, which makes it the builder's last call.
struct PathBuilder {
    GeneratedPath path;
    std::vector<std::pair<float, float>> anglePairs;
    std::vector<std::pair<float, float>> lengthPairs;

    void add(eng::Vec2 point, float angle, std::pair<float, float> pair, std::pair<float, float> lengths)
    {
        path.points.push_back(point);
        path.angles.push_back(angle);
        anglePairs.push_back(pair);
        lengthPairs.push_back(lengths);
    }
    void add(eng::Vec2 point, float angle, float length)
    {
        add(point, angle, {angle, angle}, {length, length});
    }

    GeneratedPath finish()
    {
        for (std::size_t i = 0; i < path.points.size(); ++i) {
            path.curve.push_back({path.points[i], lengthPairs[i].first, lengthPairs[i].second,
                anglePairs[i].first, anglePairs[i].second});
        }
        return std::move(path);
    }
};

GeneratedPath placeTemplate(eng::Vec2 spawn, CurvePath shape, float width)
{
    constexpr float Reach = 200.0f; // points from the template's ends to the entry and exit
    constexpr float EntryBeyondEdge = 150.0f, ExitBeyondEdge = 250.0f; // points
    constexpr float EdgeArm = 20.0f, ExitArm = 100.0f; // points
    const bool left = spawn.x < width / 2;
    PathBuilder builder;
    const CurvePoint first = shape.front();
    const float entryAngle = left ? first.inAngle : piMinus(first.inAngle);
    // The in angle faces backwards, so this lies 200 points behind the spawn point, and the next
    // line pushes it off the screen: from x 100 with an arm straight left, -100 becomes -150.
    eng::Vec2 entry = spawn + arm(entryAngle, Reach);
    entry.x = left ? std::min(entry.x, -EntryBeyondEdge) : std::max(entry.x, width + EntryBeyondEdge);
    builder.add(entry, first.inAngle, {first.inAngle, first.outAngle}, {EdgeArm, EdgeArm});
    if (!left) {
        mirrorPathHorz(shape, FlightReferenceWidth);
    }
    const float dx = left ? spawn.x : spawn.x - width;
    for (const CurvePoint& q : shape) {
        builder.add({q.point.x + dx, q.point.y + spawn.y}, q.outAngle, {q.inAngle, q.outAngle},
            {q.inLength, q.outLength});
    }
    // Half a turn from the backward angle gives the way ahead. The exit then leaves by the nearer
    // edge: with width 640, x 300 becomes -250 and x 400 becomes 890.
    eng::Vec2 exit = builder.path.points.back() + arm(minusPi(shape.back().inAngle), Reach);
    exit.x
        = exit.x < width / 2 ? std::min(exit.x, -ExitBeyondEdge) : std::max(exit.x, width + ExitBeyondEdge);
    builder.add(exit, builder.path.angles.back(), ExitArm);
    return builder.finish();
}

float degreesBelowLevel(float degrees)
{
    constexpr float NegativeDegree = -0.017453292f; // -pi / 180, as the loop's angles are written
    return degrees * NegativeDegree;
}

// A loop beside the spawn point: up past it, over the top towards the screen's middle, down, back
// and up again across its own track, and out beyond the far edge.
GeneratedPath fixedManoeuvre(eng::Vec2 spawn, float width)
{
    constexpr float EdgeArm = 100.0f, LoopArm = 70.0f; // points
    constexpr float Side = 100.0f, Exit = 250.0f, Below = 200.0f, ExitRise = 500.0f; // points
    // Radians: the heading at the spawn point, 100 degrees below level on the left and 80 on the right.
    constexpr float SpawnHeadingLeft = -1.7453293f, SpawnHeadingRight = -1.3962634f;
    // Each point of the loop from the one before, for a copter that starts on the left (points).
    constexpr eng::Vec2 UpPast {50, 200}, OverTheTop {100, 200}, Down {150, -100}, Back {-150, -100};
    constexpr eng::Vec2 Across {-140, 100}, UpAgain {40, 240}, Away {95, 200};
    // Degrees that the climbing headings lean off vertical, towards the far edge.
    constexpr float Vertical = 90, UpPastLean = 15, AcrossLean = 5, UpAgainLean = 20, AwayLean = 40;
    const bool left = spawn.x < width / 2;
    // Multiplying each step's x by s mirrors the loop for the right half. With width 640 and a
    // spawn at (100, 0) the points run (150, 200), (250, 400), (400, 300), (250, 200), (110, 300),
    // (150, 540), (245, 740) and out at (890, 1040).
    const float s = left ? 1.0f : -1.0f;
    const auto sided = [s](eng::Vec2 step) { return eng::Vec2 {step.x * s, step.y}; };
    PathBuilder builder;
    const float entryAngle = left ? -PiF : 0.0f;
    builder.add({left ? -Side : width + Side, spawn.y - Below}, entryAngle, {piMinus(entryAngle), entryAngle},
        {EdgeArm, EdgeArm});
    builder.add(spawn, left ? SpawnHeadingLeft : SpawnHeadingRight, EdgeArm);
    const eng::Vec2 p2 = spawn + sided(UpPast);
    builder.add(p2, degreesBelowLevel(Vertical + UpPastLean * s), EdgeArm);
    const bool turnLeftSide = p2.x < width / 2;
    const eng::Vec2 p3 = p2 + sided(OverTheTop);
    builder.add(p3, turnLeftSide ? PiF : 2 * PiF, LoopArm);
    const eng::Vec2 p4 = p3 + sided(Down);
    builder.add(p4, PiF / 2, LoopArm);
    const eng::Vec2 p5 = p4 + sided(Back);
    builder.add(p5, turnLeftSide ? 0.0f : PiF, LoopArm);
    const eng::Vec2 p6 = p5 + sided(Across);
    builder.add(p6, degreesBelowLevel(Vertical + AcrossLean * s), LoopArm);
    const eng::Vec2 p7 = p6 + sided(UpAgain);
    builder.add(p7, degreesBelowLevel(Vertical + UpAgainLean * s), LoopArm);
    const eng::Vec2 p8 = p7 + sided(Away);
    builder.add(p8, degreesBelowLevel(Vertical + AwayLean * s), LoopArm);
    builder.add({left ? width + Exit : -Exit, p7.y + ExitRise}, left ? -PiF : 0.0f, EdgeArm);
    return builder.finish();
}

} // namespace

eng::Vec2 parseVector2(std::string_view text)
{
    const std::vector<std::string_view> pieces = split(text, ',');
    return pieces.size() == 2 ? eng::Vec2 {parseNumber(pieces[0]), parseNumber(pieces[1])} : eng::Vec2 {};
}

std::pair<float, float> parseTangent(std::string_view text, eng::Vec2 origin)
{
    const eng::Vec2 v = parseVector2(text) - origin;
    return {angleOf(v), v.length()};
}

// Expects text such as "M0,0C10,20 30,40 50,60": one start, then groups of two control points and
// an end, parted by spaces. Groups of another size and a second start are skipped. Points are
// appended to path, which stays as it was if no segment is found.
void parseSVGtoPath(std::string_view text, CurvePath& path, bool fixEnd)
{
    std::vector<ParsedPoint> points;
    for (std::string_view piece : split(text, 'M')) {
        for (std::string_view group : split(piece, 'C')) {
            const std::vector<std::string_view> tokens = split(group, ' ');
            if (tokens.size() == 1 && points.empty()) {
                points.push_back({parseVector2(tokens[0]), {}, {}});
            } else if (tokens.size() == 3 && !points.empty()) {
                addSegment(points, tokens);
            }
        }
    }
    if (points.size() < 2) {
        return;
    }
    const eng::Vec2 origin = points.front().point;
    // A curve that ends at a smaller y than it starts is flipped to climb: from y 500 to 100 gives
    // 400. Flipping y negates angles too, hence sign on both.
    const float sign = origin.y > points.back().point.y ? -1.0f : 1.0f;
    for (const ParsedPoint& p : points) {
        path.push_back({{p.point.x - origin.x, sign * (p.point.y - origin.y)}, p.lengths.first,
            p.lengths.second, sign * p.angles.first, sign * p.angles.second});
    }
    if (fixEnd) {
        fixLastArm(path, sign);
    }
}

void mirrorPathHorz(CurvePath& path, float axisX)
{
    for (CurvePoint& p : path) {
        p.point.x = axisX - p.point.x;
        p.inAngle = piMinus(p.inAngle);
        p.outAngle = piMinus(p.outAngle);
    }
}

// Starts the path from its old end yet keeps its climb: (0, 0), (50, 400) becomes (50, 0), (0,
// 400). Reversed travel swaps the arm lengths. Flipping y negates an angle and turning back adds
// pi, which together make pi - a.
void mirrorPathVert(CurvePath& path)
{
    if (path.size() < 2) {
        return;
    }
    const float lastY = path.back().point.y;
    for (CurvePoint& p : path) {
        p.point.y = lastY - p.point.y;
        std::swap(p.inLength, p.outLength);
        p.inAngle = piMinus(p.inAngle);
        p.outAngle = piMinus(p.outAngle);
    }
    std::reverse(path.begin(), path.end());
}

GeneratedPath generateObjectPath(eng::Vec2 spawn)
{
    constexpr float Middle = 320.0f; // points; the side test of the zigzag
    constexpr float EntryLeft = -100.0f, EntryRight = 740.0f, Below = 200.0f, LeadIn = 50.0f; // points
    constexpr float Climb = 10500.0f, Step = 380.0f, ExitRise = 300.0f; // points
    constexpr int StepJitter = 20; // points either way
    constexpr float LeftLow = 100.0f, LeftHigh = 130.0f, RightLow = 510.0f, RightHigh = 540.0f; // points
    constexpr float ExitLeft = -150.0f, ExitRight = 790.0f; // points
    const auto nextColumn = [](float from) {
        return from > Middle ? eng::randomReal(LeftLow, LeftHigh) : eng::randomReal(RightLow, RightHigh);
    };
    GeneratedPath path;
    const bool left = spawn.x < Middle;
    path.points.push_back({left ? EntryLeft : EntryRight, spawn.y - Below});
    path.angles.push_back(left ? 0.0f : -PiF);
    path.points.push_back(spawn);
    // Radians: 95 degrees below level on the left, 85 on the right.
    constexpr float SpawnHeadingLeft = -1.6580628f, SpawnHeadingRight = -1.4835298f;
    path.angles.push_back(left ? SpawnHeadingLeft : SpawnHeadingRight);
    const eng::Vec2 leadIn {left ? spawn.x + LeadIn : spawn.x - LeadIn, spawn.y + Below};
    path.points.push_back(leadIn);
    path.angles.push_back(0.0f);
    const float top = leadIn.y + Climb;
    float column = nextColumn(leadIn.x);
    // Each pass climbs 360 to 400 points, so the 10500 take 27 to 30 passes, and the last point
    // lies less than 400 above top.
    while (path.points.back().y < top) {
        const int jitter = eng::randomInt(-StepJitter, StepJitter);
        path.points.push_back({column, path.points.back().y + Step + static_cast<float>(jitter)});
        path.angles.push_back(-PiF / 2);
        column = nextColumn(column);
    }
    const eng::Vec2 last = path.points.back();
    const bool leavesRight = last.x > Middle;
    path.points.push_back({leavesRight ? ExitRight : ExitLeft, last.y + ExitRise});
    path.angles.push_back(leavesRight ? 0.0f : -PiF);
    return path;
}

GeneratedPath generateSteadyObjectPath(eng::Vec2 spawn, const CurvePath* pathTemplate, float width)
{
    // An empty template counts as none, since placeTemplate() reads its first and last points. It
    // also works on its own copy, so mirroring leaves the caller's template as it was.
    if (pathTemplate == nullptr || pathTemplate->empty()) {
        return fixedManoeuvre(spawn, width);
    }
    return placeTemplate(spawn, *pathTemplate, width);
}

} // namespace kz2
