/*
 * Two text widgets built on the engine's label: one draws its underline or strikethrough with a
 * thickness and colour of its own, the other lays a text over a tinted copy that serves as its
 * shadow. The thick line works by rewriting the decoration lines the label has laid out, at layout
 * and again at each draw. The shadowed text is a child of its copy, so moving or scaling the copy
 * carries both, while string and font size have to be set on the two separately.
 */
#include "EngineExt/TextWidgets.h"

#include "Base/Ref.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr int LabelZ = -1;
constexpr int LabelTag = -1;
// The front text's offset in its back layer is ShadowReach - ShadowSpread x scale, per axis.
constexpr float ShadowReach = 3.5f; // points
constexpr float ShadowSpread = 3.0f; // points per unit of scale

} // namespace

LabelEnh* LabelEnh::create()
{
    return eng::createAutoreleased<LabelEnh>();
}

void LabelEnh::restyleDecorations()
{
    for (DecorationLine& line : decorationLines()) {
        line.radius = underlineRadius;
        line.color = {underlineColor.r, underlineColor.g, underlineColor.b, 255};
    }
}

void LabelEnh::updateDecorations()
{
    Label::updateDecorations();
    restyleDecorations();
}

void LabelEnh::draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform)
{
    // Screens set the colour and radius after the text was laid out.
    restyleDecorations();
    Label::draw(renderer, worldTransform);
}

TextEnh* TextEnh::create()
{
    return eng::createAutoreleased<TextEnh>();
}

void TextEnh::initRenderer()
{
    // Installing a LabelEnh here is what makes the static_cast in getLabelEnh valid.
    _labelRenderer = LabelEnh::create();
    addProtectedChild(_labelRenderer.get(), LabelZ, LabelTag);
}

LabelEnh* TextEnh::getLabelEnh() const
{
    return static_cast<LabelEnh*>(_labelRenderer.get());
}

LayeredText* LayeredText::create()
{
    return eng::createAutoreleased<LayeredText>();
}

LayeredText* LayeredText::create(eng::ui::Text* source)
{
    if (!source) {
        return nullptr;
    }
    auto* text = eng::createWith<LayeredText>([&](LayeredText& made) {
        return made.initWithText(source->getString(), source->getFontName(), source->getFontSize());
    });
    if (text) {
        text->addLayer(source);
    }
    return text;
}

eng::ui::Text* LayeredText::getBackLayer() const
{
    // The stored pointer is compared with the parent and not dereferenced, so it may be stale once
    // this text has left the layer.
    return _backLayer && getParent() == _backLayer ? _backLayer : nullptr;
}

void LayeredText::addLayer(eng::ui::Text* text)
{
    if (!text || text == this) {
        return;
    }
    if (getParent()) {
        removeFromParentAndCleanup(false);
    }
    _backLayer = text;
    setTextHorizontalAlignment(text->getTextHorizontalAlignment());
    setTextVerticalAlignment(text->getTextVerticalAlignment());
    // Taken before the next line recolours the source; the other way round the front would get the
    // shadow's colour.
    setTextColor(text->getTextColor());
    text->setTextColor(backLayerColor);
    text->addChild(this);
    setAnchorPoint({0, 0});
    setPosition(layeredTextOffset(1, 1));
}

void LayeredText::setLayeredString(std::string_view text)
{
    if (eng::ui::Text* back = getBackLayer()) {
        back->setString(text);
    }
    setString(text);
}

void LayeredText::setLayeredFontSize(float size)
{
    if (eng::ui::Text* back = getBackLayer()) {
        back->setFontSize(size);
    }
    setFontSize(size);
}

void LayeredText::setLayeredPosition(eng::Vec2 position)
{
    if (eng::ui::Text* back = getBackLayer()) {
        back->setPosition(position);
    }
}

void LayeredText::setBackLayerOpacity(std::uint8_t opacity)
{
    if (eng::ui::Text* back = getBackLayer()) {
        eng::Color4B color = back->getTextColor();
        color.a = opacity;
        back->setTextColor(color);
    }
}

void LayeredText::setScale(float scale)
{
    setScale(scale, scale);
}

void LayeredText::setScale(float scaleX, float scaleY)
{
    if (eng::ui::Text* back = getBackLayer()) {
        back->setScale(scaleX, scaleY);
    }
    // The front is not scaled itself: as a child it inherits the back layer's scale.
    setPosition(layeredTextOffset(scaleX, scaleY));
}

eng::Vec2 layeredTextOffset(float scaleX, float scaleY)
{
    // Scale 0.5 on both axes gives (3.5 - 1.5, 1.5 - 3.5) = (2, -2); a scale above 1 counts as 1
    // and a negative one as 0.
    float cx = std::clamp(scaleX, 0.0f, 1.0f);
    float cy = std::clamp(scaleY, 0.0f, 1.0f);
    return {ShadowReach - ShadowSpread * cx, ShadowSpread * cy - ShadowReach};
}

} // namespace kz2
