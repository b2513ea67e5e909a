#pragma once

#include "Core/Component.h"

namespace kz2 {

// A point or velocity of a projectile arc: y up; the game keeps z at 0.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Closed-form solvers of projectile arcs for the aiming help of the hero's throw and the forwards'
// passes. Gravity is a positive magnitude pulling toward -y, in the caller's units. Never
// instantiated: every operation is static. No solver hands back a NaN or an infinity: a degenerate or
// impossible case (no speed, no gravity, nothing between the points, out of reach) finds no
// solution and the caller keeps its own fallback.
class AIBallisticComponent : public ComponentType<AIBallisticComponent, "AIBallisticComponent"> {
public:
    void awake() override { }

    static bool isZero(double value);
    // The real cube root, negative for a negative value.
    static double getCubicRoot(double value);

    // The real roots of a·x² + b·x + c, of the cubic and of the quartic, filled in slot order; the
    // slots left over hold NaN. A zero leading coefficient solves the equation of the degree below.
    static int solveQuadric(double a, double b, double c, double& s0, double& s1);
    static int solveCubic(double a, double b, double c, double d, double& s0, double& s1, double& s2);
    static int solveQuartic(
        double a, double b, double c, double d, double e, double& s0, double& s1, double& s2, double& s3);

    // Launch velocities of the given speed from position to a fixed target: the low arc in s0, the
    // high one in s1. Both outputs are zero when there is no solution.
    static int solveBallisticArc(
        const Vec3& position, float speed, const Vec3& target, float gravity, Vec3& s0, Vec3& s1);
    // The same for a target that moves with a constant velocity, the earlier meeting first.
    static int solveBallisticArc(const Vec3& position, float speed, const Vec3& target,
        const Vec3& targetVelocity, float gravity, Vec3& s0, Vec3& s1);
    // The speed of the cheapest arc (halfway between the line to the aim point and straight up) that
    // passes through `to` raised by `height`; false when no arc at that angle reaches it.
    static bool computeRequiredPower(
        const Vec3& from, const Vec3& to, float gravity, float height, float& power);
};

} // namespace kz2
