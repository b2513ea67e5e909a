/*
 * Draws a rounded bar whose length and place mirror the visible part of a scrolled view, and fades
 * it when scrolling rests. Each onScrolled call sets the geometry, restarts the idle clock and
 * redraws; update then runs that clock and lowers the drawn opacity. The remembered opacity stays
 * apart from the drawn one, so a faded bar knows what to return to.
 */
#include "Widgets/ScrollViewBar.h"

#include "Render/DrawNode.h"

#include <algorithm>

namespace eng::ui {
namespace {

constexpr float AutoHideFadeSeconds = 0.3f;
constexpr float MinBarLength = 8.0f; // points; a bar never shrinks below its round caps

} // namespace

ScrollViewBar::ScrollViewBar() = default;
ScrollViewBar::~ScrollViewBar() = default;

ScrollViewBar* ScrollViewBar::create(bool vertical)
{
    return createWith<ScrollViewBar>(
        [vertical](ScrollViewBar& bar) { return bar.initWithDirection(vertical); });
}

bool ScrollViewBar::initWithDirection(bool vertical)
{
    _vertical = vertical;
    _drawing = DrawNode::create();
    addChild(_drawing.get());
    // The base setter leaves the remembered opacity alone, so the bar starts hidden yet the first
    // scroll can show it.
    Node::setOpacity(0);
    return true;
}

void ScrollViewBar::setOpacity(std::uint8_t opacity)
{
    _rememberedOpacity = opacity;
    setDrawnOpacity(opacity);
}

void ScrollViewBar::setDrawnOpacity(std::uint8_t opacity)
{
    Node::setOpacity(opacity);
    redraw();
}

void ScrollViewBar::setAutoHideEnabled(bool enabled)
{
    _autoHide = enabled;
    _idleSeconds = 0;
}

void ScrollViewBar::setWidth(float width)
{
    _width = width;
    redraw();
}

void ScrollViewBar::setPositionFromCorner(Vec2 offset)
{
    _fromCorner = offset;
}

void ScrollViewBar::onScrolled(Size view, float visible, float start)
{
    visible = std::clamp(visible, 0.0f, 1.0f);
    // Needs `visible` clamped first: std::clamp is undefined when its upper bound falls below its
    // lower one.
    start = std::clamp(start, 0.0f, 1.0f - visible);
    if (_vertical) {
        float track = view.height - 2 * _fromCorner.y;
        _length = std::max(MinBarLength, track * visible);
        // Y grows upwards, so this is the bar's lower end. Height 200, corner 4, visible 0.5,
        // start 0.25: track 192, length 96, y = 200 - 4 - 48 - 96 = 52.
        setPosition(view.width - _fromCorner.x, view.height - _fromCorner.y - track * start - _length);
    } else {
        float track = view.width - 2 * _fromCorner.x;
        _length = std::max(MinBarLength, track * visible);
        setPosition(_fromCorner.x + track * start, _fromCorner.y);
    }
    _idleSeconds = 0;
    if (_autoHide) {
        Node::setOpacity(_rememberedOpacity);
    }
    redraw();
}

void ScrollViewBar::update(float dt)
{
    if (!_autoHide || getOpacity() == 0) {
        return;
    }
    _idleSeconds += dt;
    float fading = (_idleSeconds - _autoHideSeconds) / AutoHideFadeSeconds;
    if (fading > 0) {
        float kept = std::max(0.0f, 1 - fading);
        // With remembered opacity 100, 0.35 idle seconds give fading 0.5 and opacity 50. The
        // minimum keeps a bar already drawn dimmer from brightening.
        setDrawnOpacity(static_cast<std::uint8_t>(std::min<float>(getOpacity(), _rememberedOpacity * kept)));
    }
}

void ScrollViewBar::redraw()
{
    _drawing->clear();
    if (getOpacity() == 0 || _length <= 0) {
        return;
    }
    float radius = _width / 2;
    Color4F color(_color.r / 255.0f, _color.g / 255.0f, _color.b / 255.0f, getOpacity() / 255.0f);
    Vec2 end = _vertical ? Vec2(0, _length) : Vec2(_length, 0);
    // The round caps reach one radius past the segment's ends, so the inset keeps the whole bar
    // within `_length`.
    Vec2 inset = _vertical ? Vec2(0, radius) : Vec2(radius, 0);
    _drawing->drawSegment(inset, end - inset, radius, color);
}

} // namespace eng::ui
