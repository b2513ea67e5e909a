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

// Points in one rope segment, and the unit in which ropes are lengthened and shortened.
inline constexpr int segmentFactor = 16;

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
    static float dot(const VerletPoint& a, const VerletPoint& b) { return a._position.dot(b._position); }
    // Scales the current position to length 1; a position of no length stays as it is.
    void normalize();

    static void setGravityX(float gx, float gy) { Gravity = {gx, gy}; }
    static eng::Vec2 getGravity() { return Gravity; }

private:
    friend VerletPoint lerpVerletPoint(const VerletPoint& a, const VerletPoint& b, float t);

    static inline eng::Vec2 Gravity {0, 9.8f};

    eng::Vec2 _position;
    eng::Vec2 _previous;
};

// A point between a and b at t, with a's previous position.
VerletPoint lerpVerletPoint(const VerletPoint& a, const VerletPoint& b, float t);
// The point of the segment a-b nearest to p; a when the segment has no length.
eng::Vec2 getPointProjection(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p);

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
    static constexpr int SegmentFactor = segmentFactor;

    // The points, sticks and segment sprites of a rope, handed over whole.
    struct Parts {
        std::vector<std::unique_ptr<VerletPoint>> points;
        std::vector<std::unique_ptr<VerletStick>> sticks;
        std::vector<eng::RefPtr<eng::Sprite>> sprites;
    };

    static VerletRope* create(b2DistanceJoint* joint, eng::SpriteBatchNode* batch);
    static VerletRope* create(
        b2DistanceJoint* joint, eng::Node* nodeA, eng::Node* nodeB, eng::SpriteBatchNode* batch);
    // A rope of existing parts, as a cut makes; a rope needs at least two points.
    static VerletRope* create(b2DistanceJoint* joint, eng::SpriteBatchNode* batch, Parts parts);
    bool init(b2DistanceJoint* joint, eng::Node* nodeA, eng::Node* nodeB, eng::SpriteBatchNode* batch);
    bool init(b2DistanceJoint* joint, eng::SpriteBatchNode* batch, Parts parts);

    void createRope(eng::Vec2 a, eng::Vec2 b, float length);
    // Gives every stick a segment sprite from the batch node's texture, replacing those held.
    void createSprites(eng::SpriteBatchNode* batch);
    // Pulls the inner points towards the straight line between the ends, then relaxes the sticks.
    void update(float dt, eng::Vec2 offset, float pull);
    void updateWithPoints(eng::Vec2 a, eng::Vec2 b, float unused, float pull);
    void updateWithPreIntegratedGravity(float dt, eng::Vec2 offset);
    void updateWithPointsAndGravity(eng::Vec2 a, eng::Vec2 b, float dx, float dy);
    void updateSticks(eng::Vec2 a, eng::Vec2 b, int rounds);
    // Straightens with a pull of a x b between the joint's anchors.
    void updateWithPreIntegratedGravity(float a, float unused, float b);
    // Straightens with a pull that grows with the gravity g as the rope hangs below the origin.
    void updateWithPreIntegratedOriginGravity(float g);
    // Slides the rope's pattern along it by `distance` points, wrapping every segment length, and
    // lays the points straight between the anchors.
    void moveChainsAlongRope(float distance, eng::Vec2 offset);
    // Cuts the rope at the stick: this rope keeps the upper part, ending in a new break point, and
    // follows a joint from its first body to body2; the returned rope, of the lower part, follows a
    // joint from body1 to the old second body. Both bodies are moved to the break. Null for a stick
    // that is not this rope's.
    VerletRope* cutRopeInStick(const VerletStick* stick, b2Body* body1, b2Body* body2, eng::Vec2 offset);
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
    float getChainOffset() const { return _chainOffset; }
    const VerletStick* getStick(int index) const { return _sticks[static_cast<std::size_t>(index)].get(); }
    eng::Sprite* getSprite(int index) const { return _sprites[static_cast<std::size_t>(index)].get(); }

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
    static b2DistanceJoint* makeJoint(
        b2Body* bodyA, eng::Vec2 anchorA, b2Body* bodyB, eng::Vec2 anchorB, float maximumLength);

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
    float _chainOffset = 0; // points
};

} // namespace kz2
