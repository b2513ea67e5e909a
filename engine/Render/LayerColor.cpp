/*
 * Draws a layer as a single coloured quad. LayerColor::draw asks the virtual cornerColors for four
 * straight-alpha colours, premultiplies them and submits the quad, so LayerGradient only has to
 * override the colours. They are worked out at each draw, so a changed colour, opacity or vector
 * shows at the next one.
 */
#include "Render/LayerColor.h"

#include "Base/Ref.h"
#include "Scene/Director.h"

#include <cmath>

namespace eng {
namespace {

constexpr float MaxChannel = 255.0f;

// Runs last, after any blending between colours: red 1 at alpha 0.5 is stored as red 0.5.
Color4B premultiplied(Color4F c)
{
    return Color4F {c.r * c.a, c.g * c.a, c.b * c.a, c.a}.toBytes();
}

Color4F withOpacity(Color3B rgb, float alpha)
{
    return {rgb.r / MaxChannel, rgb.g / MaxChannel, rgb.b / MaxChannel, alpha};
}

Color4F lerp(Color4F a, Color4F b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

LayerColor* LayerColor::create()
{
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(Color4B color)
{
    Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height)
{
    return createWith<LayerColor>(
        [&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

bool LayerColor::init()
{
    Size size = Director::getInstance()->getVisibleSize();
    // Opacity 0, so the layer is invisible until it is given an opacity.
    return initWithColor({0, 0, 0, 0}, size.width, size.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height)
{
    if (!Layer::init()) {
        return false;
    }
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::cornerColors(Color4F& tl, Color4F& bl, Color4F& tr, Color4F& br) const
{
    Color4F color = withOpacity(getDisplayedColor(), getDisplayedOpacity() / MaxChannel);
    tl = bl = tr = br = color;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& worldTransform)
{
    Size size = getContentSize();
    if (size.empty()) {
        return;
    }
    Color4F tl, bl, tr, br;
    cornerColors(tl, bl, tr, br);
    _quad.tl = {0, size.height, 0, premultiplied(tl), 0, 0};
    _quad.bl = {0, 0, 0, premultiplied(bl), 0, 0};
    _quad.tr = {size.width, size.height, 0, premultiplied(tr), 0, 0};
    _quad.br = {size.width, 0, 0, premultiplied(br), 0, 0};
    QuadCommand command;
    command.globalZ = getGlobalZOrder();
    command.blend = _blend;
    // Points at the member, not at a local, so the quad is still there after draw returns.
    command.quads = &_quad;
    command.quadCount = 1;
    command.modelView = worldTransform;
    renderer.addQuads(command);
}

// The sum of the absolute components is the largest dot product that a corner can have, so results
// stay in 0..1 whatever the vector's length. For (1, -1) the top-left corner gives -2 / 2, so 0,
// the top-right 0.5 and the bottom-right 1. A zero vector gives 0, the start colour everywhere.
float gradientPosition(Vec2 vector, float x, float y)
{
    float spread = std::abs(vector.x) + std::abs(vector.y);
    if (spread == 0) {
        return 0;
    }
    // From the box's centre, scaled so that the corner furthest back is 0 and the furthest ahead 1.
    Vec2 fromCentre {x * 2 - 1, y * 2 - 1};
    return (fromCentre.dot(vector) / spread + 1) / 2;
}

LayerGradient* LayerGradient::create(Color4B start, Color4B end)
{
    return create(start, end, {0, -1});
}

LayerGradient* LayerGradient::create(Color4B start, Color4B end, Vec2 vector)
{
    return createWith<LayerGradient>(
        [&](LayerGradient& layer) { return layer.initWithColors(start, end, vector); });
}

bool LayerGradient::initWithColors(Color4B start, Color4B end, Vec2 vector)
{
    Size size = Director::getInstance()->getVisibleSize();
    // The node starts fully opaque because cornerColors multiplies its opacity into both ends;
    // passing start.a here would apply it twice to the start colour.
    if (!initWithColor(
            {start.r, start.g, start.b, static_cast<std::uint8_t>(MaxChannel)}, size.width, size.height)) {
        return false;
    }
    _startColor = {start.r, start.g, start.b};
    _endColor = {end.r, end.g, end.b};
    _startOpacity = start.a;
    _endOpacity = end.a;
    _vector = vector;
    return true;
}

// The node's own colour is not used here, only its opacity: a start opacity of 128 on a node shown
// at 128 gives an alpha of about 0.25. y is 1 at the top.
void LayerGradient::cornerColors(Color4F& tl, Color4F& bl, Color4F& tr, Color4F& br) const
{
    float opacity = getDisplayedOpacity() / MaxChannel;
    Color4F start = withOpacity(_startColor, _startOpacity / MaxChannel * opacity);
    Color4F end = withOpacity(_endColor, _endOpacity / MaxChannel * opacity);
    tl = lerp(start, end, gradientPosition(_vector, 0, 1));
    bl = lerp(start, end, gradientPosition(_vector, 0, 0));
    tr = lerp(start, end, gradientPosition(_vector, 1, 1));
    br = lerp(start, end, gradientPosition(_vector, 1, 0));
}

} // namespace eng
