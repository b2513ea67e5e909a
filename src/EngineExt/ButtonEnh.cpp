/*
 * Extends the engine's button with tints for its three state renderers, an overlay sprite on each,
 * and a clickable rectangle kept apart from its size. Overlays are children of the renderers and
 * so follow their scale. Colour changes run as actions under one shared tag, so a new change
 * replaces the one running on that node. Overlay colours are also remembered, and a sprite set
 * later starts with them.
 */
#include "EngineExt/ButtonEnh.h"

#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Render/Scale9Sprite.h"
#include "Render/Sprite.h"
#include "Utils/NodeFunctions.h"

namespace kz2 {
namespace {

constexpr int OverlayZOrder = 0;

enum class ButtonState { Normal = 0, Pressed = 1, Disabled = 2 };

} // namespace

ButtonEnh::ButtonEnh() = default;
ButtonEnh::~ButtonEnh() = default;

ButtonEnh* ButtonEnh::create()
{
    return eng::createAutoreleased<ButtonEnh>();
}

ButtonEnh* ButtonEnh::createWithButton(eng::ui::Button* source, bool replace, int zOrder)
{
    if (!source) {
        return nullptr;
    }
    ButtonEnh* button = create();
    if (!button) {
        return nullptr;
    }
    // Removing the source below may release it.
    eng::RefPtr<eng::ui::Button> keep(source);
    constexpr auto Frames = eng::ui::TextureResType::Plist;
    button->loadTextures(
        source->getNormalFile().file, source->getPressedFile().file, source->getDisabledFile().file, Frames);
    button->setPosition(source->getPosition());
    button->setName(source->getName());
    button->setContentSize(source->getContentSize());
    // A button from a scene file fades with its card; its replacement must too.
    button->setCascadeOpacityEnabled(source->isCascadeOpacityEnabled());
    button->setCascadeColorEnabled(source->isCascadeColorEnabled());
    // Without `replace`, or when the source has no parent, the new button comes back unparented
    // and the caller must add or retain it before the autorelease.
    if (eng::Node* parent = source->getParent(); replace && parent) {
        parent->addChild(button, zOrder);
        source->removeFromParent();
    }
    // Starts at the source's size and is not tied to it: a later change of content size leaves the
    // clickable area as it was.
    button->_clickableArea = source->getContentSize();
    return button;
}

void ButtonEnh::setRendererScale(float scale)
{
    for (eng::Node* renderer : {static_cast<eng::Node*>(getRendererNormal()),
             static_cast<eng::Node*>(getRendererClicked()), static_cast<eng::Node*>(getRendererDisabled())}) {
        renderer->setScale(scale);
    }
}

float ButtonEnh::getRenderScale() const
{
    // The normal renderer speaks for all three, which `setRendererScale` keeps equal.
    return getRendererNormal()->getScaleX();
}

void ButtonEnh::tintRenderer(eng::Node* renderer, eng::Color3B color, float seconds)
{
    // Two tints running together would both write the colour, so the earlier one is stopped.
    renderer->stopActionByTag(buttonColorActionTag);
    renderer->runAction(eng::TintTo::create(seconds, color))->setTag(buttonColorActionTag);
}

void ButtonEnh::setButtonColors(eng::Color3B normal, float seconds)
{
    tintRenderer(getRendererNormal(), normal, seconds);
}

void ButtonEnh::setButtonColors(eng::Color3B normal, eng::Color3B pressed, float seconds)
{
    tintRenderer(getRendererNormal(), normal, seconds);
    tintRenderer(getRendererClicked(), pressed, seconds);
}

void ButtonEnh::setButtonColors(
    eng::Color3B normal, eng::Color3B pressed, eng::Color3B disabled, float seconds)
{
    setButtonColors(normal, pressed, seconds);
    tintRenderer(getRendererDisabled(), disabled, seconds);
}

void ButtonEnh::tintOverlay(eng::Sprite* overlay, eng::Color4B color, float seconds)
{
    if (!overlay) {
        return;
    }
    overlay->stopActionByTag(buttonColorActionTag);
    eng::FiniteTimeAction* tint = eng::TintTo::create(seconds, {color.r, color.g, color.b});
    // With overlay opacity disabled the colour's alpha is ignored here. Otherwise tint and fade
    // run as one action, so that stopping the tag ends both.
    eng::Action* change
        = _overlayOpacityDisabled ? tint : eng::Spawn::create({tint, eng::FadeTo::create(seconds, color.a)});
    overlay->runAction(change)->setTag(buttonColorActionTag);
}

void ButtonEnh::setButtonOverlayColors(eng::Color4B normal, eng::Color4B pressed, float seconds)
{
    tintOverlay(_normalOverlay.get(), normal, seconds);
    tintOverlay(_pressedOverlay.get(), pressed, seconds);
    // Stored even when there is no overlay yet, since `replaceOverlay` colours a new sprite from
    // these fields.
    _normalOverlayColor = normal;
    _pressedOverlayColor = pressed;
}

void ButtonEnh::setButtonOverlayColors(
    eng::Color4B normal, eng::Color4B pressed, eng::Color4B disabled, float seconds)
{
    setButtonOverlayColors(normal, pressed, seconds);
    tintOverlay(_disabledOverlay.get(), disabled, seconds);
    _disabledOverlayColor = disabled;
}

void ButtonEnh::replaceOverlay(
    eng::RefPtr<eng::Sprite>& held, eng::Sprite* sprite, eng::Node* renderer, eng::Color4B color)
{
    // Null keeps the overlay already there, so a caller can replace just one of the three.
    if (!sprite) {
        return;
    }
    if (held) {
        held->removeFromParent();
    }
    held = sprite;
    addNodeToLayerWithCameraMask(sprite, renderer, OverlayZOrder);
    sprite->setAnchorPoint({0, 0});
    sprite->setColor({color.r, color.g, color.b});
    sprite->setOpacity(color.a);
}

void ButtonEnh::setButtonOverlays(eng::Sprite* normal, eng::Sprite* pressed, eng::Sprite* disabled)
{
    replaceOverlay(_normalOverlay, normal, getRendererNormal(), _normalOverlayColor);
    replaceOverlay(_pressedOverlay, pressed, getRendererClicked(), _pressedOverlayColor);
    replaceOverlay(_disabledOverlay, disabled, getRendererDisabled(), _disabledOverlayColor);
}

void ButtonEnh::setButtonState(int state)
{
    switch (static_cast<ButtonState>(state)) {
    case ButtonState::Normal:
        // Turned back on before the style is chosen, because the button may be coming out of
        // Disabled, which switched it off.
        setBright(true);
        setBrightStyle(eng::ui::BrightStyle::Normal);
        break;
    case ButtonState::Pressed:
        setBright(true);
        setBrightStyle(eng::ui::BrightStyle::Highlight);
        break;
    case ButtonState::Disabled:
        setBright(false);
        break;
    default:
        break;
    }
}

void ButtonEnh::setOverlayOpacityDisabled(bool disabled)
{
    _overlayOpacityDisabled = disabled;
    // Switching back only lets later tints fade the alpha again; the cascades set below stay on.
    if (!disabled) {
        return;
    }
    // Opacity must cascade at both levels, button to renderer and renderer to overlay, for the
    // button's own fade to reach the overlays.
    setCascadeOpacityEnabled(true);
    for (eng::Node* renderer : {static_cast<eng::Node*>(getRendererNormal()),
             static_cast<eng::Node*>(getRendererClicked()), static_cast<eng::Node*>(getRendererDisabled())}) {
        renderer->setCascadeOpacityEnabled(true);
    }
}

bool ButtonEnh::hitTest(eng::Vec2 screenPoint, const eng::Camera* camera, eng::Vec2* nodePoint) const
{
    // The rectangle is in the button's own space, so the point is taken through the world-to-node
    // transform first.
    return isScreenPointInRect(screenPoint, camera, getWorldToNodeTransform(),
        clickableRect(getContentSize(), _clickableArea, _clickableAreaAnchor), nodePoint);
}

eng::Rect clickableRect(eng::Size content, eng::Size area, eng::Vec2 anchor)
{
    // The area's anchor point lies on the content's centre. Content 100 by 40 with area 120 by 60
    // and anchor (0.5, 0.5) gives origin (-10, -10), which is 10 beyond every edge.
    return {content.width / 2 - anchor.x * area.width, content.height / 2 - anchor.y * area.height,
        area.width, area.height};
}

bool compare(eng::Size a, eng::Size b)
{
    // Exact float equality with no tolerance: 100 and 100.001 differ.
    return a.width == b.width && a.height == b.height;
}

} // namespace kz2
