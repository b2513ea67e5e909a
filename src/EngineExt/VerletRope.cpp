/*
 * Simulates and draws a rope as a chain of points joined by sticks, stretched between the anchors
 * of a Box2D distance joint. The joint limits how far the two bodies can part, while the points
 * only give the rope its shape; the joint works in metres and the points in screen points, with
 * PointsPerMetre between them. An update pins the end points, moves the inner ones towards the
 * straight line and contracts the sticks; updateSprites then has to run for the sprites to follow.
 * Stick i joins points i and i + 1 and sprite i lies on stick i, so insertions, removals and cuts
 * must keep the three lists in step. Cutting or changing the length replaces the joint, which
 * makes earlier pointers to it invalid.
 */
#include "EngineExt/VerletRope.h"

#include "Render/Sprite.h"
#include "Render/SpriteBatchNode.h"
#include "Render/Texture2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kz2 {
namespace {

constexpr int MinimumPoints = 2; // a rope keeps both of its ends
constexpr float MinimumStickLength = 1e-4f; // points; shorter sticks have no direction to contract along
constexpr int ContractRounds = 4;
constexpr float PullForFullStraightening = 12;
constexpr float MinimumStraightening = 0.4f;
constexpr float GravityStraighteningX = 0.04f;
constexpr float GravityStraighteningY = 0.95f;
constexpr float DegreesPerRadian = 57.29578f;
constexpr float SmallestNormalizableLength = 2e-37f;
constexpr float OriginGravityPull = -10; // pull per unit of gravity as the rope hangs straight down

eng::Vec2 normalized(eng::Vec2 v)
{
    return v.normalized();
}

eng::Vec2 toVec(const b2Vec2& v)
{
    return {v.x, v.y};
}

} // namespace

void VerletPoint::setPos(float x, float y)
{
    // A point's velocity is the difference between its two positions, so setting both brings it to
    // rest.
    _position = _previous = {x, y};
}

void VerletPoint::update()
{
    eng::Vec2 current = _position;
    // Repeats the last displacement without damping: from 8 to 10 last time means 12 now, with 10
    // as the new previous position.
    _position += _position - _previous;
    _previous = current;
}

void VerletPoint::moveWithOffset(eng::Vec2 offset)
{
    // Shifting both positions keeps the velocity; moving one alone would add the offset to it.
    _position += offset;
    _previous += offset;
}

void VerletPoint::normalize()
{
    float squared = _position.lengthSquared();
    if (squared == 1.0f) {
        return;
    }
    float length = std::sqrt(squared);
    if (length >= SmallestNormalizableLength) {
        _position = _position / length;
    }
}

VerletPoint lerpVerletPoint(const VerletPoint& a, const VerletPoint& b, float t)
{
    VerletPoint point;
    point._position = a._position + (b._position - a._position) * t;
    point._previous = a._previous;
    return point;
}

eng::Vec2 getPointProjection(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p)
{
    eng::Vec2 ab = b - a;
    float squared = ab.lengthSquared();
    if (squared <= 0) {
        return a;
    }
    // Clamping keeps the result on the segment: for a (0, 0), b (10, 0) and p (12, 5), t is 1.2,
    // cut to 1, and the result is b.
    float t = std::clamp((p - a).dot(ab) / squared, 0.0f, 1.0f);
    return a + ab * t;
}

// The rest length is the distance at this moment, so both points must be placed first. The stick
// does not own its points, and they must outlive it.
VerletStick::VerletStick(VerletPoint* a, VerletPoint* b)
    : _a(a)
    , _b(b)
    , _restLength(a->distance(*b))
{
}

void VerletStick::contract()
{
    eng::Vec2 d = _b->point() - _a->point();
    float length = d.length();
    if (length < MinimumStickLength) {
        return;
    }
    // Each end takes half the error. With a rest length of 10 and points 14 apart on x, the shift
    // is -2, so a moves 2 forward and b 2 back. setPos also stops both points.
    eng::Vec2 shift = d * ((_restLength - length) / length * 0.5f);
    _a->setPos(_a->point().x - shift.x, _a->point().y - shift.y);
    _b->setPos(_b->point().x + shift.x, _b->point().y + shift.y);
}

VerletRope* VerletRope::create(b2DistanceJoint* joint, eng::SpriteBatchNode* batch)
{
    return eng::createAutoreleased<VerletRope>(joint, nullptr, nullptr, batch);
}

VerletRope* VerletRope::create(
    b2DistanceJoint* joint, eng::Node* nodeA, eng::Node* nodeB, eng::SpriteBatchNode* batch)
{
    return eng::createAutoreleased<VerletRope>(joint, nodeA, nodeB, batch);
}

bool VerletRope::init(b2DistanceJoint* joint, eng::Node* nodeA, eng::Node* nodeB, eng::SpriteBatchNode* batch)
{
    if (!joint) {
        return false;
    }
    _joint = joint;
    _localAnchorA = toVec(joint->GetLocalAnchorA());
    _localAnchorB = toVec(joint->GetLocalAnchorB());
    _nodeA = nodeA;
    _nodeB = nodeB;
    _batch = batch;
    float length = joint->GetMaxLength() * PointsPerMetre;
    // The nodes count only as a pair; with either one null the rope starts at the joint's anchors.
    if (nodeA && nodeB) {
        createRope(nodeA->convertToWorldSpace({}), nodeB->convertToWorldSpace({}), length);
    } else {
        createRope(anchorA(), anchorB(), length);
    }
    return true;
}

VerletRope* VerletRope::create(b2DistanceJoint* joint, eng::SpriteBatchNode* batch, Parts parts)
{
    return eng::createAutoreleased<VerletRope>(joint, batch, std::move(parts));
}

// Adopts points, sticks and sprites that already exist, as cutRopeInStick hands them over, and
// builds nothing. There must be exactly one stick fewer than points.
bool VerletRope::init(b2DistanceJoint* joint, eng::SpriteBatchNode* batch, Parts parts)
{
    if (!joint || parts.points.size() < MinimumPoints || parts.sticks.size() + 1 != parts.points.size()) {
        return false;
    }
    _joint = joint;
    _localAnchorA = toVec(joint->GetLocalAnchorA());
    _localAnchorB = toVec(joint->GetLocalAnchorB());
    _batch = batch;
    _points = std::move(parts.points);
    _sticks = std::move(parts.sticks);
    _sprites = std::move(parts.sprites);
    return true;
}

VerletRope::~VerletRope()
{
    // The sprites are children of the batch and would stay on screen without this. The joint is
    // not destroyed here.
    removeSprites();
}

eng::Vec2 VerletRope::anchorA() const
{
    return toVec(_joint->GetAnchorA()) * PointsPerMetre;
}

eng::Vec2 VerletRope::anchorB() const
{
    return toVec(_joint->GetAnchorB()) * PointsPerMetre;
}

void VerletRope::createRope(eng::Vec2 a, eng::Vec2 b, float length)
{
    removeSprites();
    // Sticks go before points because they hold raw pointers to them.
    _sticks.clear();
    _points.clear();
    // A rope shorter than two segments still has its two ends.
    int count = std::max(MinimumPoints, static_cast<int>(length / SegmentFactor));
    // The division above counts points, not segments: a length of 10.5 segments gives 10 points
    // and 9 sticks, each 10.5 / 9, about 1.17 segments long.
    float spacing = length / static_cast<float>(count - 1);
    eng::Vec2 direction = normalized(b - a);
    for (int i = 0; i < count; ++i) {
        auto point = std::make_unique<VerletPoint>();
        // Laid out at full length, past b if the rope is slack, because the sticks made below take
        // their rest lengths from this spacing. The next update puts the last point on its anchor.
        eng::Vec2 p = a + direction * (spacing * static_cast<float>(i));
        point->setPos(p.x, p.y);
        _points.push_back(std::move(point));
    }
    for (std::size_t i = 0; i + 1 < _points.size(); ++i) {
        _sticks.push_back(std::make_unique<VerletStick>(_points[i].get(), _points[i + 1].get()));
    }
    if (_batch) {
        for (std::size_t i = 0; i < _sticks.size(); ++i) {
            addSprite(spacing, false);
        }
    }
}

void VerletRope::createSprites(eng::SpriteBatchNode* batch)
{
    removeSprites();
    _batch = batch;
    if (!_batch || _points.size() < MinimumPoints) {
        return;
    }
    for (std::size_t i = 0; i < _sticks.size(); ++i) {
        addSprite(segmentFactor, false);
    }
}

void VerletRope::addSprite(float width, bool first)
{
    eng::Texture2D* texture = _batch->getTexture();
    if (!texture) {
        return;
    }
    eng::Texture2D::TexParams params;
    params.minFilter = params.magFilter = eng::Texture2D::Filter::Linear;
    // Repeat lets a sprite wider than the texture tile the pattern along its stick.
    params.wrapS = params.wrapT = eng::Texture2D::Wrap::Repeat;
    texture->setTexParameters(params);
    eng::Sprite* sprite
        = eng::Sprite::createWithTexture(texture, {{0, 0}, {width, texture->getContentSize().height}});
    // An appended sprite belongs to the stick whose index is the present sprite count, so the
    // stick has to be in the list before its sprite is added.
    std::size_t stick = first ? 0 : _sprites.size();
    placeSprite(sprite, *_sticks[stick]);
    _batch->addChild(sprite);
    _sprites.insert(first ? _sprites.begin() : _sprites.end(), sprite);
}

void VerletRope::placeSprite(eng::Sprite* sprite, const VerletStick& stick) const
{
    eng::Vec2 a = stick.getPointA()->point();
    eng::Vec2 b = stick.getPointB()->point();
    sprite->setPosition((a + b) * 0.5f);
    // The angle runs from point B to point A, in degrees with the sign reversed: A straight above
    // B gives -90. The sprite is only centred and turned, never stretched, so it keeps the width
    // it was created with.
    sprite->setRotation(std::atan2(a.y - b.y, a.x - b.x) * -DegreesPerRadian);
}

void VerletRope::removeSprites()
{
    for (auto& sprite : _sprites) {
        sprite->removeFromParent();
    }
    _sprites.clear();
}

void VerletRope::updateSprites()
{
    // Both bounds are needed, since addSprite adds nothing when the batch has no texture and the
    // sprites can be fewer than the sticks.
    for (std::size_t i = 0; i < _sprites.size() && i < _sticks.size(); ++i) {
        placeSprite(_sprites[i], *_sticks[i]);
    }
}

// Contracting one stick disturbs its neighbours, so several rounds bring the lengths closer step
// by step. The stick handled last ends exact, and the order decides at which end that is. The end
// points move too, until the next update pins them again.
void VerletRope::contractAll(int rounds, bool lastToFirst)
{
    for (int round = 0; round < rounds; ++round) {
        if (lastToFirst) {
            std::for_each(_sticks.rbegin(), _sticks.rend(), [](auto& stick) { stick->contract(); });
        } else {
            std::for_each(_sticks.begin(), _sticks.end(), [](auto& stick) { stick->contract(); });
        }
    }
}

void VerletRope::update(float /*dt*/, eng::Vec2 offset, float pull)
{
    updateWithPoints(anchorA() + offset, anchorB() + offset, 0, pull);
}

void VerletRope::updateWithPoints(eng::Vec2 a, eng::Vec2 b, float /*unused*/, float pull)
{
    auto n = _points.size();
    _points.front()->setPos(a.x, a.y);
    eng::Vec2 d = normalized(b - a);
    // The pull draws the last point back towards a, along x only.
    _points.back()->setPos(b.x - d.x * pull, b.y);
    eng::Vec2 first = _points.front()->point();
    eng::Vec2 last = _points.back()->point();
    // The share of the way each inner point moves to the straight line: 0.4 for a pull of 0, 0.5
    // for 6, and 1, fully straight, from 12 up.
    float f = std::clamp(pull / PullForFullStraightening, MinimumStraightening, 1.0f);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        eng::Vec2 target = first + (last - first) * (static_cast<float>(i) / static_cast<float>(n - 1));
        eng::Vec2 current = _points[i]->point();
        eng::Vec2 moved = current + (target - current) * f;
        _points[i]->setPos(moved.x, moved.y);
        _points[i]->update();
    }
    contractAll(ContractRounds, false);
}

// Gravity is multiplied by dt here, so updateWithPointsAndGravity receives a finished step and
// needs no time of its own.
void VerletRope::updateWithPreIntegratedGravity(float dt, eng::Vec2 offset)
{
    eng::Vec2 g = VerletPoint::getGravity();
    updateWithPointsAndGravity(anchorA() + offset, anchorB() + offset, g.x * dt, g.y * dt);
}

void VerletRope::updateWithPointsAndGravity(eng::Vec2 a, eng::Vec2 b, float dx, float dy)
{
    auto n = _points.size();
    _points.front()->setPos(a.x, a.y);
    _points.back()->setPos(b.x, b.y);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        eng::Vec2 target = a + (b - a) * (static_cast<float>(i) / static_cast<float>(n - 1));
        eng::Vec2 p = _points[i]->point();
        // Height is corrected far more than sideways position: a point at (50, 20) with its target
        // at (100, 0) goes to (52, 1). As setPos stops the point, whatever update adds comes from
        // this step's gravity alone.
        _points[i]->setPos(
            p.x + (target.x - p.x) * GravityStraighteningX, p.y + (target.y - p.y) * GravityStraighteningY);
        _points[i]->applyGravityxdt(dx, dy);
        _points[i]->update();
    }
    contractAll(ContractRounds, true);
}

void VerletRope::updateSticks(eng::Vec2 a, eng::Vec2 b, int rounds)
{
    _points.front()->setPos(a.x, a.y);
    _points.back()->setPos(b.x, b.y);
    for (std::size_t i = 1; i + 1 < _points.size(); ++i) {
        // Inner points are not reset here, so they carry on with the velocity gained since the
        // last contraction. With 0 rounds that velocity survives and the lengths are not restored.
        _points[i]->update();
    }
    contractAll(rounds, false);
}

void VerletRope::updateWithPreIntegratedGravity(float a, float /*unused*/, float b)
{
    // No gravity is integrated here: the product of the two numbers becomes the pull.
    updateWithPoints(anchorA(), anchorB(), 0, a * b);
}

void VerletRope::updateWithPreIntegratedOriginGravity(float g)
{
    eng::Vec2 a = anchorA();
    eng::Vec2 b = anchorB();
    eng::Vec2 towardsOrigin = normalized((a + b) * -0.5f);
    // Only the vertical part of the direction from the rope's middle to the world origin counts. A
    // middle straight above the origin gives y = -1, so g = 1 makes a pull of 10; straight below,
    // the pull is -10.
    updateWithPoints(a, b, 0, OriginGravityPull * g * towardsOrigin.y);
}

void VerletRope::moveChainsAlongRope(float distance, eng::Vec2 offset)
{
    if (distance > 0) {
        float s = _sticks.empty() ? 0 : _sticks.front()->getRestLength();
        // A segment of no length has no pattern to wrap; its offset only accumulates.
        if (s >= MinimumStickLength) {
            distance = std::fmod(distance, s);
        }
        // Kept within one segment so that the pattern repeats without a jump: with s = 10, an
        // offset of 7 and a distance of 25, the remainder 5 makes 12, which wraps to 2. A distance
        // of 0 or less keeps the offset but still lays the points out again.
        _chainOffset += distance;
        if (s >= MinimumStickLength && _chainOffset >= s) {
            _chainOffset -= s;
        }
    }
    eng::Vec2 a = anchorA() + offset;
    eng::Vec2 b = anchorB() + offset;
    eng::Vec2 shift = normalized(b - a) * _chainOffset;
    // The whole line slides back from b by the offset, and the points are spread evenly on it
    // without contraction.
    eng::Vec2 first = a - shift;
    eng::Vec2 last = b - shift;
    auto segments = static_cast<float>(_points.size() - 1);
    for (std::size_t i = 0; i < _points.size(); ++i) {
        eng::Vec2 p = first + (last - first) * (static_cast<float>(i) / segments);
        _points[i]->setPos(p.x, p.y);
        _points[i]->update();
    }
}

// Splits the rope at the far end of the given stick. This rope keeps the part at body A, now hung
// on body2; the returned one runs from body1 to the old body B. Null, with nothing changed, when
// the stick is not in this rope or a body is missing. Box2D does not allow joints to be created or
// destroyed during its step, so call this outside contact callbacks.
VerletRope* VerletRope::cutRopeInStick(
    const VerletStick* stick, b2Body* body1, b2Body* body2, eng::Vec2 offset)
{
    auto found
        = std::find_if(_sticks.begin(), _sticks.end(), [stick](auto& held) { return held.get() == stick; });
    if (found == _sticks.end() || !body1 || !body2) {
        return nullptr;
    }
    // Example: 5 points and 4 sticks, cut at stick 1, give k = 2. The upper part keeps points 0
    // and 1 plus a copy of point 2, the lower takes points 2 to 4, and each joint gets 2/4 of the
    // old maximum. The segment count and maximum are read now, before the lists shrink and the
    // joint goes.
    const auto k = static_cast<std::size_t>(found - _sticks.begin()) + 1;
    const auto oldSegments = static_cast<float>(_points.size() - 1);
    const float oldMaximum = _joint->GetMaxLength();

    Parts lower;
    std::move(
        _points.begin() + static_cast<std::ptrdiff_t>(k), _points.end(), std::back_inserter(lower.points));
    std::move(
        _sticks.begin() + static_cast<std::ptrdiff_t>(k), _sticks.end(), std::back_inserter(lower.sticks));
    // The entries from k on are null after the moves, and resizing drops them.
    _points.resize(k);
    _sticks.resize(k);
    if (_sprites.size() > k) {
        std::move(_sprites.begin() + static_cast<std::ptrdiff_t>(k), _sprites.end(),
            std::back_inserter(lower.sprites));
        _sprites.resize(k);
    }
    eng::Vec2 breakPoint = lower.points.front()->point();
    auto end = std::make_unique<VerletPoint>();
    end->setPos(breakPoint.x, breakPoint.y);
    // The cut stick still points at the point that now belongs to the lower rope, and would go on
    // pulling it.
    _sticks.back()->setPointB(end.get());
    _points.push_back(std::move(end));
    if (lower.points.size() < MinimumPoints) {
        // Cut at the last stick: the lower rope still needs two ends, so it starts at the break.
        auto start = std::make_unique<VerletPoint>();
        start->setPos(breakPoint.x, breakPoint.y);
        lower.sticks.insert(
            lower.sticks.begin(), std::make_unique<VerletStick>(start.get(), lower.points.front().get()));
        lower.points.insert(lower.points.begin(), std::move(start));
        if (_batch && _batch->getTexture()) {
            eng::Texture2D* texture = _batch->getTexture();
            eng::Sprite* sprite
                = eng::Sprite::createWithTexture(texture, {{0, 0}, {0, texture->getContentSize().height}});
            placeSprite(sprite, *lower.sticks.front());
            _batch->addChild(sprite);
            lower.sprites.insert(lower.sprites.begin(), sprite);
        }
    }

    eng::Vec2 metres = (breakPoint + offset) / PointsPerMetre;
    // For a cut at the last stick this is 1, so the lower joint's maximum is 0, matching the stick
    // of no length added above.
    const float upperShare = static_cast<float>(k) / oldSegments;
    b2Body* top = _joint->GetBodyA();
    b2Body* bottom = _joint->GetBodyB();
    eng::Vec2 topAnchor = toVec(_joint->GetLocalAnchorA());
    eng::Vec2 bottomAnchor = toVec(_joint->GetLocalAnchorB());
    body2->SetTransform({metres.x, metres.y}, 0);
    body1->SetTransform({metres.x, metres.y}, 0);
    b2DistanceJoint* upperJoint = makeJoint(top, topAnchor, body2, {}, oldMaximum * upperShare);
    b2DistanceJoint* lowerJoint = makeJoint(body1, {}, bottom, bottomAnchor, oldMaximum * (1 - upperShare));
    // Destroyed only now, because the bodies, anchors and world were read from it.
    top->GetWorld()->DestroyJoint(_joint);
    _joint = upperJoint;
    return create(lowerJoint, _batch, std::move(lower));
}

void VerletRope::reset(eng::Vec2 offset)
{
    resetWithPoints(anchorA() + offset, anchorB() + offset);
}

void VerletRope::resetWithPoints(eng::Vec2 a, eng::Vec2 b)
{
    auto n = static_cast<float>(_points.size() - 1);
    eng::Vec2 step = (b - a) / n;
    // Spaces the points evenly and at rest, whatever the sticks' rest lengths.
    for (std::size_t i = 0; i < _points.size(); ++i) {
        eng::Vec2 p = a + step * static_cast<float>(i);
        _points[i]->setPos(p.x, p.y);
    }
}

void VerletRope::resetWithNodes(float dy)
{
    if (_nodeA && _nodeB) {
        // Only the end at node B is shifted by dy.
        resetWithPoints(_nodeA->convertToWorldSpace({}), _nodeB->convertToWorldSpace({}) + eng::Vec2 {0, dy});
    }
}

void VerletRope::moveWithOffset(eng::Vec2 offset)
{
    for (auto& point : _points) {
        point->moveWithOffset(offset);
    }
}

float VerletRope::getRopeLength() const
{
    return _joint ? _joint->GetMaxLength() * PointsPerMetre : 0;
}

void VerletRope::addPointA()
{
    eng::Vec2 first = _points.front()->point();
    eng::Vec2 p = first + normalized(first - _points.back()->point()) * SegmentFactor;
    auto point = std::make_unique<VerletPoint>();
    point->setPos(p.x, p.y);
    // The stick is made while both points are at hand; the list owns points through pointers, so
    // inserting does not move them. The sprite comes last, as addSprite looks up stick 0.
    _sticks.insert(_sticks.begin(), std::make_unique<VerletStick>(point.get(), _points.front().get()));
    _points.insert(_points.begin(), std::move(point));
    if (_batch) {
        addSprite(SegmentFactor, true);
    }
}

void VerletRope::erasePointA()
{
    // Both ends stay: the last stick and its two points are never removed.
    if (_points.size() <= MinimumPoints) {
        return;
    }
    if (!_sprites.empty()) {
        _sprites.front()->removeFromParent();
        _sprites.erase(_sprites.begin());
    }
    _sticks.erase(_sticks.begin());
    _points.erase(_points.begin());
}

bool VerletRope::moveRopeTopWithSpeed(float amount, float shortest, float longest)
{
    // The amount is in metres, positive to shorten and negative to lengthen, while the limits are
    // in points. False tells the caller to stop: a limit was reached or, when shortening, at most
    // three points are left.
    return amount >= 0 ? removeRopeAtPointA(amount, shortest) : addRopeAtPointA(amount, longest);
}

bool VerletRope::removeRopeAtPointA(float amount, float shortest)
{
    constexpr float Step = SegmentFactor / PointsPerMetre;
    float length = _joint->GetMaxLength();
    while (amount >= Step && _points.size() > MinimumPoints) {
        erasePointA();
        _partialOffset = 0;
        amount -= Step;
        length -= Step;
    }
    length -= amount;
    if (length * PointsPerMetre <= shortest) {
        generateRopeJoint(0, shortest / PointsPerMetre);
        return false;
    }
    float f = amount + _partialOffset;
    // Less than a segment is taken up by shifting the anchor while the joint's maximum stays. In
    // segments, with 10 points, a maximum of 10 and steps of 0.4: the shift grows to 0.4, then
    // 0.8, and at 1.2 the effective 8.8 is no more than 9, so a point goes, the maximum becomes
    // 8.8 and the shift returns to 0.
    if ((length - _partialOffset) * PointsPerMetre <= SegmentFactor * static_cast<float>(_points.size() - 1)
        && _points.size() > MinimumPoints) {
        length -= f;
        erasePointA();
        f = 0;
    }
    _partialOffset = f;
    generateRopeJoint(f, amount + length);
    return _points.size() > 3;
}

bool VerletRope::addRopeAtPointA(float amount, float longest)
{
    constexpr float Step = SegmentFactor / PointsPerMetre;
    float length = _joint->GetMaxLength();
    while (-amount >= Step) {
        addPointA();
        _partialOffset = 0;
        amount += Step;
        length += Step;
    }
    length -= amount;
    if (length * PointsPerMetre >= longest) {
        generateRopeJoint(0, longest / PointsPerMetre);
        return false;
    }
    float f = amount + _partialOffset;
    // The mirror case, with a negative shift: from 10 points and a maximum of 10, the third step
    // of -0.4 makes 11.2, which is at least 11, so a point is added. Adding and removing have
    // thresholds two segments apart, so small reversals do not flip a point in and out.
    if ((length - _partialOffset) * PointsPerMetre
        >= SegmentFactor * static_cast<float>(_points.size() + 1)) {
        length -= f;
        addPointA();
        f = 0;
    }
    _partialOffset = f;
    generateRopeJoint(f, amount + length);
    return true;
}

void VerletRope::generateRopeJoint(float offset, float maximumLength)
{
    eng::Vec2 shift = normalized(_points.front()->point() - _points.back()->point()) * offset;
    b2DistanceJoint* old = _joint;
    // The shift is measured from the anchor stored at init, not from the old joint's, so
    // successive calls do not add up.
    _joint = makeJoint(old->GetBodyA(), _localAnchorA + shift, old->GetBodyB(), toVec(old->GetLocalAnchorB()),
        maximumLength);
    old->GetBodyA()->GetWorld()->DestroyJoint(old);
}

b2DistanceJoint* VerletRope::makeJoint(
    b2Body* bodyA, eng::Vec2 anchorA, b2Body* bodyB, eng::Vec2 anchorB, float maximumLength)
{
    // A rope: no minimum, no spring, anchors set by hand.
    b2DistanceJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.collideConnected = false;
    def.localAnchorA = {anchorA.x, anchorA.y};
    def.localAnchorB = {anchorB.x, anchorB.y};
    def.minLength = 0;
    def.maxLength = maximumLength;
    def.length = maximumLength;
    def.stiffness = 0;
    def.damping = 0;
    // The world owns the joint; it must not be stepping when this is called.
    return static_cast<b2DistanceJoint*>(bodyA->GetWorld()->CreateJoint(&def));
}

} // namespace kz2
