/*
 * Draws a motion trail coloured by a three-colour gradient, and scrolls layers at their own ratios
 * to a parent's movement. The streak lets its base class age and place the points, then writes its
 * own colours over the result; moving, capping and resetting act on the same point arrays between
 * updates. The parallax node keeps a record for each child and places the children just before
 * they are drawn, if its summed position has changed.
 */
#include "EngineExt/StreakAndParallax.h"

#include "Core/Globals.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float ByteScale = 255;
constexpr float AssumedFrameSeconds = 1.0f / 60;

// Works in float so that a falling channel does not wrap: 200 to 100 at t = 0.25 gives 175. The
// result is cut, not rounded, and t must lie in 0 to 1 to stay within a byte.
std::uint8_t blend(std::uint8_t from, std::uint8_t to, float t)
{
    return static_cast<std::uint8_t>(
        static_cast<float>(from) + t * (static_cast<float>(to) - static_cast<float>(from)));
}

eng::Color3B blend(eng::Color3B from, eng::Color3B to, float t)
{
    return {blend(from.r, to.r, t), blend(from.g, to.g, t), blend(from.b, to.b, t)};
}

} // namespace

MotionStreakCustom* MotionStreakCustom::create(
    float fade, float minSegment, float stroke, eng::Color3B color, eng::Texture2D* texture)
{
    return eng::createWith<MotionStreakCustom>([&](MotionStreakCustom& streak) {
        return streak.initCustom(fade, minSegment, stroke, color, texture);
    });
}

MotionStreakCustom* MotionStreakCustom::create(
    float fade, float minSegment, float stroke, eng::Color3B color, std::string_view imageFile)
{
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(imageFile);
    // Returns null when the texture cache yields no texture for the image.
    return texture ? create(fade, minSegment, stroke, color, texture) : nullptr;
}

bool MotionStreakCustom::initCustom(
    float fade, float minSegment, float stroke, eng::Color3B color, eng::Texture2D* texture)
{
    if (!initWithFade(fade, minSegment, stroke, color, texture)) {
        return false;
    }
    _fadeTime = fade;
    _head = _middle = _tail = color;
    // The trail's length in points follows the measured frame rate.
    float frameSeconds = CoreTime::averageDeltaTime > 0 ? CoreTime::averageDeltaTime : AssumedFrameSeconds;
    // A measured frame of 1/64 s and a fade of 0.5 s give 32 + 2 = 34 points. The limit is set
    // once, here, from the frame time known at creation.
    setMaxPoints(static_cast<int>((1 / frameSeconds) * fade) + 2);
    return true;
}

void MotionStreakCustom::setColors(eng::Color3B head, eng::Color3B middle, eng::Color3B tail)
{
    _head = head;
    _middle = middle;
    _tail = tail;
}

// Point 0 takes the tail colour and point h the middle one. With n = 5, h is 2: point 1 is halfway
// from tail to middle, and points 3 and 4 are one and two thirds of the way to the head. The last
// point thus comes close to the head colour without reaching it.
eng::Color3B MotionStreakCustom::gradientColor(
    int i, int n, eng::Color3B head, eng::Color3B middle, eng::Color3B tail)
{
    int h = static_cast<int>(static_cast<float>(n) * 0.5f);
    if (i < h) {
        return blend(tail, middle, static_cast<float>(i) / static_cast<float>(h));
    }
    return blend(middle, head, static_cast<float>(i - h) / static_cast<float>(n - h));
}

void MotionStreakCustom::update(float dt)
{
    // The base update has to come first: it can change the number of points, and the colours
    // written below must be the last ones.
    MotionStreak::update(dt);
    int n = _nuPoints;
    int h = static_cast<int>(static_cast<float>(n) * 0.5f);
    // Fewer than two points leave h at 0, with no first half to blend over.
    if (!(h > 0 && h < n)) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        auto alpha
            = static_cast<std::uint8_t>(_pointState[static_cast<std::size_t>(i)] * ByteScale * opacityFactor);
        eng::Color3B c = gradientColor(i, n, _head, _middle, _tail);
        for (int edge = 0; edge < 2; ++edge) {
            // Each point has two neighbouring entries, one for either edge of the strip, and both
            // get the same colour.
            _colorPointer[static_cast<std::size_t>(2 * i + edge)] = {c.r, c.g, c.b, alpha};
        }
    }
}

void MotionStreakCustom::moveWithOffset(float dy)
{
    // Fast mode shifts the finished strip vertices and the newest point; otherwise the points
    // themselves are shifted.
    if (_fastMode) {
        for (eng::Vec2& vertex : _vertices) {
            vertex.y += dy;
        }
        if (_nuPoints > 0) {
            _pointVertexes[static_cast<std::size_t>(_nuPoints - 1)].y += dy;
        }
    } else {
        for (int i = 0; i < _nuPoints; ++i) {
            _pointVertexes[static_cast<std::size_t>(i)].y += dy;
        }
    }
    // The node moves with its trail; otherwise the next update would see a jump of dy between the
    // newest point and the node.
    setPosition({getPosition().x, getPosition().y + dy});
}

void MotionStreakCustom::updateOpacity(std::uint8_t opacity)
{
    float cap = static_cast<float>(opacity) / ByteScale;
    for (int i = 0; i < _nuPoints; ++i) {
        float& state = _pointState[static_cast<std::size_t>(i)];
        // Only lowers a point's state, so repeated calls with one opacity do not add up, and a
        // higher opacity later does not bring a point back.
        state = std::min(state, cap);
    }
}

void MotionStreakCustom::resetSystem()
{
    // Needs the fade time stored by initCustom, since it divides by it.
    _fadeDelta = 1 / _fadeTime;
    setColor(_head);
    _sidePartOn = false;
    _sidePartOffset = 0;
    reset();
}

void MotionStreakCustom::setSidePartOffset(int offset)
{
    // The first offset holds until resetSystem clears the flag; later calls change nothing.
    if (!_sidePartOn) {
        _sidePartOffset = offset;
        _sidePartOn = true;
    }
}

void MotionStreakCustom::draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform)
{
    if (_nuPoints < 2) {
        return;
    }
    eng::AffineTransform strip = stripTransform(worldTransform);
    eng::AffineTransform shifted
        = strip * eng::AffineTransform::translation(static_cast<float>(_sidePartOffset), 0);
    bool side = _sidePartOn;
    // The command runs later, when the renderer gets to it, so the transforms and the flag are
    // captured by value. The streak itself is captured by pointer and must still exist then.
    renderer.addCustomCommand({getGlobalZOrder(), [this, &renderer, strip, shifted, side] {
                                   drawStrip(renderer, strip);
                                   if (side) {
                                       drawStrip(renderer, shifted);
                                   }
                               }});
}

ParallaxNodeCustom* ParallaxNodeCustom::create()
{
    return eng::createAutoreleased<ParallaxNodeCustom>();
}

// Adds up plain positions along the parents; scale and rotation do not enter into it.
eng::Vec2 ParallaxNodeCustom::absolutePosition() const
{
    eng::Vec2 position = getPosition();
    for (const eng::Node* node = getParent(); node; node = node->getParent()) {
        position += node->getPosition();
    }
    return position;
}

void ParallaxNodeCustom::addChild(
    eng::Node* child, int zOrder, eng::Vec2 ratio, eng::Vec2 offset, eng::Size size)
{
    _records.push_back({ratio, offset, size, child});
    eng::Vec2 p = absolutePosition();
    // Taking off p cancels the parent's movement, which leaves offset + ratio * p on screen. With
    // p.x = 100, ratio 0.5 and offset 20, x is -30 and the child shows at 70. The child is placed
    // here because updateChildren does nothing while the node stands still.
    child->setPosition({offset.x + (ratio.x - 1) * p.x, offset.y + (ratio.y - 1) * p.y});
    Node::addChild(child, zOrder, child->getName());
}

void ParallaxNodeCustom::updateChildren()
{
    eng::Vec2 p = absolutePosition();
    // The flag forces the first pass even when the node happens to stand at the initial
    // _lastPosition.
    if (_placed && p == _lastPosition) {
        return;
    }
    for (PointObjectCustom& record : _records) {
        float x = record.offset.x + (record.ratio.x * p.x - p.x);
        float onScreen = p.x + x;
        // Wraps a layer sideways by its own width: with a width of 300, a child at -310 gets 300
        // added to its offset, which puts the same node position at -10. A width of 0 leaves the
        // offset as it is, and y is not wrapped.
        if (onScreen < -record.size.width) {
            record.offset.x += record.size.width;
        }
        if (onScreen > 0) {
            record.offset.x -= record.size.width;
        }
        record.child->setPosition({x, record.offset.y + record.ratio.y * p.y - p.y});
    }
    _lastPosition = p;
    _placed = true;
}

void ParallaxNodeCustom::visit(eng::Renderer& renderer)
{
    // Placing the children before the base visit lets this frame show any move of the node or its
    // parents made since the last one.
    updateChildren();
    Node::visit(renderer);
}

} // namespace kz2
