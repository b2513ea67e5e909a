#include "EngineExt/VerletRope.h"

#include "Render/Sprite.h"
#include "Render/SpriteBatchNode.h"
#include "Render/Texture2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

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
    _position = _previous = {x, y};
}

void VerletPoint::update()
{
    eng::Vec2 current = _position;
    _position += _position - _previous;
    _previous = current;
}

void VerletPoint::moveWithOffset(eng::Vec2 offset)
{
    _position += offset;
    _previous += offset;
}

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
    if (nodeA && nodeB) {
        createRope(nodeA->convertToWorldSpace({}), nodeB->convertToWorldSpace({}), length);
    } else {
        createRope(anchorA(), anchorB(), length);
    }
    return true;
}

VerletRope::~VerletRope()
{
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
    _sticks.clear();
    _points.clear();
    // A rope shorter than two segments still has its two ends.
    int count = std::max(MinimumPoints, static_cast<int>(length / SegmentFactor));
    float spacing = length / static_cast<float>(count - 1);
    eng::Vec2 direction = normalized(b - a);
    for (int i = 0; i < count; ++i) {
        auto point = std::make_unique<VerletPoint>();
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

void VerletRope::addSprite(float width, bool first)
{
    eng::Texture2D* texture = _batch->getTexture();
    if (!texture) {
        return;
    }
    eng::Texture2D::TexParams params;
    params.minFilter = params.magFilter = eng::Texture2D::Filter::Linear;
    params.wrapS = params.wrapT = eng::Texture2D::Wrap::Repeat;
    texture->setTexParameters(params);
    eng::Sprite* sprite
        = eng::Sprite::createWithTexture(texture, {{0, 0}, {width, texture->getContentSize().height}});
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
    for (std::size_t i = 0; i < _sprites.size() && i < _sticks.size(); ++i) {
        placeSprite(_sprites[i], *_sticks[i]);
    }
}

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
    _points.back()->setPos(b.x - d.x * pull, b.y);
    eng::Vec2 first = _points.front()->point();
    eng::Vec2 last = _points.back()->point();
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
        _points[i]->update();
    }
    contractAll(rounds, false);
}

void VerletRope::reset(eng::Vec2 offset)
{
    resetWithPoints(anchorA() + offset, anchorB() + offset);
}

void VerletRope::resetWithPoints(eng::Vec2 a, eng::Vec2 b)
{
    auto n = static_cast<float>(_points.size() - 1);
    eng::Vec2 step = (b - a) / n;
    for (std::size_t i = 0; i < _points.size(); ++i) {
        eng::Vec2 p = a + step * static_cast<float>(i);
        _points[i]->setPos(p.x, p.y);
    }
}

void VerletRope::resetWithNodes(float dy)
{
    if (_nodeA && _nodeB) {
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
    b2DistanceJointDef def;
    def.bodyA = _joint->GetBodyA();
    def.bodyB = _joint->GetBodyB();
    def.collideConnected = false;
    def.localAnchorA = {_localAnchorA.x + shift.x, _localAnchorA.y + shift.y};
    def.localAnchorB = _joint->GetLocalAnchorB();
    def.minLength = 0;
    def.maxLength = maximumLength;
    def.length = maximumLength;
    def.stiffness = 0;
    def.damping = 0;
    b2World* world = def.bodyA->GetWorld();
    world->DestroyJoint(_joint);
    _joint = static_cast<b2DistanceJoint*>(world->CreateJoint(&def));
}

} // namespace kz2
