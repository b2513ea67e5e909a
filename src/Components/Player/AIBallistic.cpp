/*
 * Solves projectile arcs in closed form. A fixed target leads to launch angles through one
 * discriminant, while a moving target leads to a quartic in the meeting time, whose solver falls
 * back to the cubic and quadratic ones as leading coefficients vanish. The work is done in double
 * and narrowed to float at the end. Nothing is stored between calls: results travel through
 * reference parameters and the returned count or flag says which of them to use.
 */
#include "Components/Player/AIBallistic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace kz2 {
namespace {

// An absolute tolerance, not scaled to the size of the numbers. A quartic whose leading
// coefficient is 1e-10 is therefore solved as a cubic.
constexpr double ZeroTolerance = 1e-9;
constexpr double Pi = 3.14159265358979323846;
constexpr double NoRoot = std::numeric_limits<double>::quiet_NaN();

// The defaults of 0 count as finite, so the same test serves three, four or five coefficients.
bool finite(double a, double b, double c, double d = 0.0, double e = 0.0)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e);
}

bool finite(const Vec3& v)
{
    return finite(v.x, v.y, v.z);
}

Vec3 toVec3(double x, double y, double z)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// The velocity of `speed` at `angle` above the ground direction (gx, gz), a unit vector or zero for a
// throw straight up or down.
Vec3 launchVelocity(double gx, double gz, double angle, double speed)
{
    const double ground = std::cos(angle) * speed;
    return toVec3(gx * ground, std::sin(angle) * speed, gz * ground);
}

// Orders the first `count` of at most four roots.
void sortAscending(std::array<double, 4>& values, int count)
{
    for (int i = 1; i < count; ++i) {
        for (int j = i;
             j > 0 && values[static_cast<std::size_t>(j)] < values[static_cast<std::size_t>(j - 1)]; --j) {
            std::swap(values[static_cast<std::size_t>(j)], values[static_cast<std::size_t>(j - 1)]);
        }
    }
}

} // namespace

bool AIBallisticComponent::isZero(double value)
{
    return value > -ZeroTolerance && value < ZeroTolerance;
}

// std::pow returns NaN for a negative base with a fractional exponent, so the sign is taken out
// and put back.
double AIBallisticComponent::getCubicRoot(double value)
{
    if (value > 0.0) {
        return std::pow(value, 1.0 / 3.0);
    }
    if (value < 0.0) {
        return -std::pow(-value, 1.0 / 3.0);
    }
    return 0.0;
}

int AIBallisticComponent::solveQuadric(double a, double b, double c, double& s0, double& s1)
{
    s0 = NoRoot;
    s1 = NoRoot;
    if (!finite(a, b, c)) {
        return 0;
    }
    if (isZero(a)) {
        // A line: dividing by the vanishing a would make every root infinite.
        if (isZero(b)) {
            return 0;
        }
        s0 = -c / b;
        return 1;
    }
    // Uses the form x² + 2px + q = 0. For x² - 3x + 2, p is -1.5, q is 2 and the discriminant is
    // 0.25, which gives the roots 2 and 1, the larger first.
    const double p = b / (2.0 * a);
    const double q = c / a;
    const double discriminant = p * p - q;
    // A discriminant within the tolerance counts as a double root, reported once, even if rounding
    // has made it slightly negative.
    if (isZero(discriminant)) {
        s0 = -p;
        return 1;
    }
    if (discriminant < 0.0) {
        return 0;
    }
    const double root = std::sqrt(discriminant);
    s0 = root - p;
    s1 = -root - p;
    return 2;
}

int AIBallisticComponent::solveCubic(
    double a, double b, double c, double d, double& s0, double& s1, double& s2)
{
    s0 = NoRoot;
    s1 = NoRoot;
    s2 = NoRoot;
    if (!finite(a, b, c, d)) {
        return 0;
    }
    if (isZero(a)) {
        return solveQuadric(b, c, d, s0, s1);
    }
    // Substituting x = y - A/3 removes the square term and leaves y³ + 3py + 2q = 0. The sign of
    // q² + p³ then decides how many real roots there are.
    const double A = b / a;
    const double B = c / a;
    const double C = d / a;
    const double p = (-A * A / 3.0 + B) / 3.0;
    const double q = (2.0 * A * A * A / 27.0 - A * B / 3.0 + C) / 2.0;
    const double discriminant = q * q + p * p * p;

    int count = 0;
    if (isZero(discriminant)) {
        if (isZero(q)) {
            s0 = 0.0;
            count = 1;
        } else {
            // One simple and one double root; the double one fills a single slot.
            const double u = getCubicRoot(-q);
            s0 = 2.0 * u;
            s1 = -u;
            count = 2;
        }
    } else if (discriminant < 0.0) {
        // Three real roots. Rounding can push the cosine a hair past 1, where acos has no value.
        const double cosine = std::clamp(-q / std::sqrt(-p * p * p), -1.0, 1.0);
        // This branch needs p below 0, which a negative q² + p³ guarantees, so the square roots
        // are real. For x³ - 6x² + 11x - 6, p is -1/3 and q is 0, so phi is 30 degrees and y is 1,
        // 0 and -1. The shift of -2 turns these into 3, 2 and 1.
        const double phi = std::acos(cosine) / 3.0;
        const double t = 2.0 * std::sqrt(-p);
        s0 = t * std::cos(phi);
        s1 = -t * std::cos(phi + Pi / 3.0);
        s2 = -t * std::cos(phi - Pi / 3.0);
        count = 3;
    } else {
        const double root = std::sqrt(discriminant);
        s0 = getCubicRoot(root - q) - getCubicRoot(root + q);
        count = 1;
    }

    // Goes back from y to x. Only the filled slots are shifted; the others keep their NaN.
    const double shift = A / 3.0;
    double* roots[] = {&s0, &s1, &s2};
    for (int i = 0; i < count; ++i) {
        *roots[i] -= shift;
    }
    return count;
}

int AIBallisticComponent::solveQuartic(
    double a, double b, double c, double d, double e, double& s0, double& s1, double& s2, double& s3)
{
    s0 = NoRoot;
    s1 = NoRoot;
    s2 = NoRoot;
    s3 = NoRoot;
    if (!finite(a, b, c, d, e)) {
        return 0;
    }
    if (isZero(a)) {
        return solveCubic(b, c, d, e, s0, s1, s2);
    }
    // Substituting x = y - A/4 removes the cubic term and leaves y⁴ + py² + qy + r = 0.
    const double A = b / a;
    const double B = c / a;
    const double C = d / a;
    const double D = e / a;
    const double squareA = A * A;
    const double p = B - 3.0 * squareA / 8.0;
    const double q = squareA * A / 8.0 - A * B / 2.0 + C;
    const double r = -3.0 * squareA * squareA / 256.0 + squareA * B / 16.0 - A * C / 4.0 + D;

    std::array<double, 4> roots {NoRoot, NoRoot, NoRoot, NoRoot};
    int count = 0;
    if (isZero(r)) {
        count = solveCubic(1.0, 0.0, p, q, roots[0], roots[1], roots[2]);
    } else {
        double z = 0.0;
        double unused1 = 0.0;
        double unused2 = 0.0;
        // One root z of this helper cubic lets the quartic split into two quadratics. For x⁴ - 5x²
        // + 4, z is 2, u is 0 and v becomes 3, giving y² + 3y + 2 and y² - 3y + 2. The slots then
        // hold -1, -2, 2 and 1, so callers that need an order must sort.
        solveCubic(1.0, -p / 2.0, -r, r * p / 2.0 - q * q / 8.0, z, unused1, unused2);
        double u = z * z - r;
        double v = 2.0 * z - p;
        if (!std::isfinite(z) || (!isZero(u) && u < 0.0) || (!isZero(v) && v < 0.0)) {
            return 0;
        }
        // Values a hair below zero passed the test above and are set to 0 here, as their square
        // root would be NaN.
        u = isZero(u) ? 0.0 : std::sqrt(u);
        v = isZero(v) ? 0.0 : std::sqrt(v);
        // The sign of v follows q, because multiplying the two quadratics back together must give
        // the term qy.
        count = solveQuadric(1.0, q < 0.0 ? -v : v, z - u, roots[0], roots[1]);
        // The second quadratic writes right after the roots already found. It sets both of its
        // slots to NaN first, so a fixed position could overwrite a root or leave a gap. The first
        // call finds at most two, so rest[1] stays inside the array.
        double* rest = &roots[static_cast<std::size_t>(count)];
        count += solveQuadric(1.0, q < 0.0 ? v : -v, z + u, rest[0], rest[1]);
    }

    const double shift = A / 4.0;
    double* slots[] = {&s0, &s1, &s2, &s3};
    for (int i = 0; i < count; ++i) {
        *slots[i] = roots[static_cast<std::size_t>(i)] - shift;
    }
    return count;
}

int AIBallisticComponent::solveBallisticArc(
    const Vec3& position, float speed, const Vec3& target, float gravity, Vec3& s0, Vec3& s1)
{
    s0 = {};
    s1 = {};
    // No throw without speed, no arc without gravity, and nothing to aim at on the spot itself.
    if (!finite(position) || !finite(target) || !std::isfinite(speed) || !std::isfinite(gravity)
        || speed <= 0.0f || gravity <= 0.0f) {
        return 0;
    }
    const double dx = static_cast<double>(target.x) - position.x;
    const double dz = static_cast<double>(target.z) - position.z;
    const double y = static_cast<double>(target.y) - position.y;
    const double x = std::sqrt(dx * dx + dz * dz);
    if (isZero(x) && isZero(y)) {
        return 0;
    }
    const double g = gravity;
    const double squareSpeed = static_cast<double>(speed) * speed;
    // Negative when the target is out of reach. At speed 10 and gravity 10, a level target 5 away
    // gives 7500 and launch angles of 15 and 75 degrees. At 10 away it is 0 and both angles meet
    // at 45 degrees.
    const double discriminant = squareSpeed * squareSpeed - g * (g * x * x + 2.0 * y * squareSpeed);
    if (discriminant < 0.0) {
        return 0;
    }
    const double root = std::sqrt(discriminant);
    // atan2 copes with x = 0, where a division would fail. A target straight above gives 90
    // degrees twice and so one solution; one straight below gives a throw down and a throw up.
    const double low = std::atan2(squareSpeed - root, g * x);
    const double high = std::atan2(squareSpeed + root, g * x);
    // A target straight above or below has no ground direction: the throw is vertical.
    const double gx = isZero(x) ? 0.0 : dx / x;
    const double gz = isZero(x) ? 0.0 : dz / x;
    s0 = launchVelocity(gx, gz, low, speed);
    if (low == high) {
        return 1;
    }
    s1 = launchVelocity(gx, gz, high, speed);
    return 2;
}

// Looks for times t at which the distance to cover, with the fall made up for, equals speed times
// t. Gravity may be zero here, unlike for a fixed target: the two highest coefficients vanish and
// a quadratic remains. At speed 5, a resting target 10 away on x then gives t = -2 and 2, and the
// throw is (5, 0, 0).
int AIBallisticComponent::solveBallisticArc(const Vec3& position, float speed, const Vec3& target,
    const Vec3& targetVelocity, float gravity, Vec3& s0, Vec3& s1)
{
    s0 = {};
    s1 = {};
    if (!finite(position) || !finite(target) || !finite(targetVelocity) || !std::isfinite(speed)
        || !std::isfinite(gravity) || speed <= 0.0f) {
        return 0;
    }
    const double H = static_cast<double>(target.x) - position.x;
    const double K = static_cast<double>(target.y) - position.y;
    const double J = static_cast<double>(target.z) - position.z;
    const double P = targetVelocity.x;
    const double Q = targetVelocity.y;
    const double R = targetVelocity.z;
    const double S = speed;
    const double L = -0.5 * gravity;

    std::array<double, 4> times {};
    const int found = solveQuartic(L * L, -2.0 * Q * L, Q * Q - 2.0 * K * L - S * S + P * P + R * R,
        2.0 * K * Q + 2.0 * H * P + 2.0 * J * R, K * K + H * H + J * J, times[0], times[1], times[2],
        times[3]);
    // The solver's slots come in no particular order, and the loop below relies on the earliest
    // time coming first.
    sortAscending(times, found);

    Vec3* outputs[] = {&s0, &s1};
    int solutions = 0;
    for (int i = 0; i < found && solutions < 2; ++i) {
        const double t = times[static_cast<std::size_t>(i)];
        // Times at or before the throw are dropped; the negated test would drop a NaN as well.
        if (!(t > 0.0)) {
            continue;
        }
        const Vec3 velocity = toVec3((H + P * t) / t, (K + Q * t - L * t * t) / t, (J + R * t) / t);
        // A meeting an instant after the throw would need a speed that no float holds.
        if (finite(velocity)) {
            *outputs[solutions++] = velocity;
        }
    }
    return solutions;
}

// Measures distance along x alone; z is checked for being finite but does not enter the result.
// `power` is written only on success, so a caller's preset value survives a false return.
bool AIBallisticComponent::computeRequiredPower(
    const Vec3& from, const Vec3& to, float gravity, float height, float& power)
{
    if (!finite(from) || !finite(to) || !std::isfinite(gravity) || !std::isfinite(height)
        || gravity <= 0.0f) {
        return false;
    }
    const double dx = std::fabs(static_cast<double>(to.x) - from.x);
    const double y = static_cast<double>(to.y) - from.y + height;
    // Straight above or below, the formula's arc degenerates to no throw at all.
    if (isZero(dx)) {
        return false;
    }
    // Half the elevation of the aim point plus 45 degrees: a level target gives 45, one at 60
    // degrees gives 75.
    const double theta = std::atan2(y, dx) / (Pi / 2.0) * (Pi / 4.0) + Pi / 4.0;
    const double sine = std::sin(theta);
    const double doubleSine = std::sin(2.0 * theta);
    if (isZero(sine) || isZero(doubleSine) || 1.0 / doubleSine < 0.0) {
        return false;
    }
    // Zero or less means that the launch line does not pass above the aim point, so no speed would
    // reach it.
    const double denominator = 2.0 * dx - y * doubleSine / (sine * sine);
    if (denominator <= 0.0) {
        return false;
    }
    // For a level target 10 away with gravity 10, the angle is 45 degrees, the denominator 20 and
    // the speed 10.
    const double result
        = std::sqrt(gravity) * std::sqrt(2.0) * dx * std::sqrt(1.0 / doubleSine) / std::sqrt(denominator);
    if (!std::isfinite(result) || result <= 0.0) {
        return false;
    }
    power = static_cast<float>(result);
    return true;
}

} // namespace kz2
