#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

#include <memory>
#include <vector>

class b2Body;
class b2DistanceJoint;

namespace eng {
class Node;
class Sprite;
class SpriteBatchNode;
} // namespace eng

namespace kz2 {

// A rope point of the Verlet integration, in points.
class VerletPoint {
public:
    virtual ~VerletPoint() = default;

    // Sets both positions, so the point has no velocity.
    void setPos(float x, float y);
    // Copies only the other point's current position.
    void setPos(const VerletPoint& other) { _position = other._position; }
    void update();
    void applyGravity(float dt) { applyGravity(dt, Gravity.x, Gravity.y); }
    void applyGravity(float dt, float gx, float gy) { _position -= eng::Vec2 {gx, gy} * dt; }
    void applyGravityxdt(float dx, float dy) { _position -= eng::Vec2 {dx, dy}; }
    void moveWithOffset(eng::Vec2 offset);
    eng::Vec2 point() const { return _position; }
    eng::Vec2 previous() const { return _previous; }
    float distance(const VerletPoint& other) const { return _position.distance(other._position); }

    static void setGravityX(float gx, float gy) { Gravity = {gx, gy}; }
    static eng::Vec2 getGravity() { return Gravity; }

private:
    static inline eng::Vec2 Gravity {0, 9.8f};

    eng::Vec2 _position;
    eng::Vec2 _previous;
};

// Keeps two points at the distance they had when it was made.
class VerletStick {
public:
    VerletStick(VerletPoint* a, VerletPoint* b);
    virtual ~VerletStick() = default;

    void contract();
    VerletPoint* getPointA() const { return _a; }
    VerletPoint* getPointB() const { return _b; }
    void setPointB(VerletPoint* b) { _b = b; }
    float getRestLength() const { return _restLength; }

private:
    VerletPoint* _a;
    VerletPoint* _b;
    float _restLength;
};

// A hanging rope drawn as a chain of segment sprites over a Verlet simulation, following the
// distance joint that holds its two bodies together. Lengths change at the first end.
class VerletRope : public eng::Ref {
public:
    static constexpr float PointsPerMetre = 32;
    static constexpr int SegmentFactor = 16; // points a segment, and the unit of length changes

    static VerletRope* create(b2DistanceJoint* joint, eng::SpriteBatchNode* batch);
    static VerletRope* create(
        b2DistanceJoint* joint, eng::Node* nodeA, eng::Node* nodeB, eng::SpriteBatchNode* batch);
    bool init(b2DistanceJoint* joint, eng::Node* nodeA, eng::Node* nodeB, eng::SpriteBatchNode* batch);

    void createRope(eng::Vec2 a, eng::Vec2 b, float length);
    // Pulls the inner points towards the straight line between the ends, then relaxes the sticks.
    void update(float dt, eng::Vec2 offset, float pull);
    void updateWithPoints(eng::Vec2 a, eng::Vec2 b, float unused, float pull);
    void updateWithPreIntegratedGravity(float dt, eng::Vec2 offset);
    void updateWithPointsAndGravity(eng::Vec2 a, eng::Vec2 b, float dx, float dy);
    void updateSticks(eng::Vec2 a, eng::Vec2 b, int rounds);
    void reset(eng::Vec2 offset);
    void resetWithPoints(eng::Vec2 a, eng::Vec2 b);
    void resetWithNodes(float dy);
    void moveWithOffset(eng::Vec2 offset);
    void updateSprites();
    void removeSprites();

    // Shortens (amount >= 0) or lengthens the rope by amount metres; false once a limit is reached.
    bool moveRopeTopWithSpeed(float amount, float shortest, float longest);
    bool removeRopeAtPointA(float amount, float shortest);
    bool addRopeAtPointA(float amount, float longest);

    float getRopeLength() const;
    int getNumPoints() const { return static_cast<int>(_points.size()); }
    const VerletPoint& getPoint(int index) const { return *_points[static_cast<std::size_t>(index)]; }
    int getNumSticks() const { return static_cast<int>(_sticks.size()); }
    std::size_t getNumSprites() const { return _sprites.size(); }
    b2DistanceJoint* getJoint() const { return _joint; }
    float getPartialSegmentOffset() const { return _partialOffset; }

protected:
    ~VerletRope() override;

private:
    eng::Vec2 anchorA() const;
    eng::Vec2 anchorB() const;
    void addPointA();
    void erasePointA();
    void addSprite(float width, bool first);
    void placeSprite(eng::Sprite* sprite, const VerletStick& stick) const;
    void generateRopeJoint(float offset, float maximumLength);
    void contractAll(int rounds, bool lastToFirst);

    std::vector<std::unique_ptr<VerletPoint>> _points;
    std::vector<std::unique_ptr<VerletStick>> _sticks;
    std::vector<eng::RefPtr<eng::Sprite>> _sprites;
    eng::RefPtr<eng::SpriteBatchNode> _batch;
    b2DistanceJoint* _joint = nullptr; // the world owns it
    eng::Vec2 _localAnchorA; // metres
    eng::Vec2 _localAnchorB;
    eng::RefPtr<eng::Node> _nodeA;
    eng::RefPtr<eng::Node> _nodeB;
    float _partialOffset = 0; // metres
};

} // namespace kz2
