/*
 * Builds up to nine quads that stretch a sprite frame over the content size, and hands them to the
 * renderer as one command. Changes of frame, insets, rendering type or size go through `rebuild`,
 * which computes positions and texture coordinates afresh into `_quads`. Colour is left out of
 * that and written at each draw, since tint and opacity can change without a rebuild. Of the two
 * program states, `_programState` is the one drawn with, while `_normalProgramState` remembers the
 * caller's choice during the gray state.
 */
#include "Render/Scale9Sprite.h"

#include "Base/Ref.h"
#include "Base/Report.h"
#include "Render/GLProgram.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

#include <algorithm>

namespace eng {
namespace {

constexpr float MaxChannel = 255.0f;
constexpr float DefaultCapFraction = 1.0f / 3.0f;

struct UV {
    float u = 0, v = 0;
};

// Frame point (x right, y down, pixels) to texture coordinates, through a quarter-turned frame too.
UV uvOf(const SpriteFrame& frame, float x, float y)
{
    const Texture2D* texture = frame.getTexture();
    float width = static_cast<float>(texture->getPixelsWide());
    float height = static_cast<float>(texture->getPixelsHigh());
    const Rect& r = frame.getRect();
    // A turned frame's x runs down the sheet and its y runs leftwards. For a 30 x 10 frame at
    // (100, 50), its top-left (0, 0) reads from (110, 50) and its bottom-right (30, 10) from (100,
    // 80).
    if (frame.isRotated()) {
        return {(r.minX() + r.size.height - y) / width, (r.minY() + x) / height};
    }
    return {(r.minX() + x) / width, (r.minY() + y) / height};
}

} // namespace

// A length of 100 for an original of 30 with caps of 10 gives {0, 10, 90, 100}.
std::array<float, 4> sliceStops(float length, float original, float before, float after)
{
    before = std::clamp(before, 0.0f, original);
    // The second cap gets what the first leaves: caps of 25 and 10 in an original of 30 become 25
    // and 5, so the two cannot overlap.
    after = std::clamp(after, 0.0f, original - before);
    float caps = before + after;
    // Caps of 10 and 10 in a length of 10 shrink by 0.5 to {0, 5, 5, 10}, which leaves the middle
    // empty. The test for caps above 0 keeps a negative length from dividing by zero.
    if (length < caps && caps > 0) {
        float shrink = length / caps;
        before *= shrink;
        after *= shrink;
    }
    return {0, before, length - after, length};
}

Scale9Sprite::Scale9Sprite()
{
    setAnchorPoint({0.5f, 0.5f});
}

Scale9Sprite::~Scale9Sprite() = default;

// Without a frame it has no quads, so it draws nothing until `setSpriteFrame` gives it one.
Scale9Sprite* Scale9Sprite::create()
{
    return createAutoreleased<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(std::string_view imageFile, const Rect& capInsets)
{
    return createWith<Scale9Sprite>(
        [&](Scale9Sprite& sprite) { return sprite.initWithFile(imageFile, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    return createWith<Scale9Sprite>(
        [&](Scale9Sprite& sprite) { return sprite.initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(std::string_view name, const Rect& capInsets)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        reportfOnce("{}: no such sprite frame", name);
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithFile(std::string_view imageFile, const Rect& capInsets)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture) {
        return false;
    }
    return initWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, {{}, texture->getContentSize()}), capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame || !init()) {
        return false;
    }
    setSpriteFrame(frame, capInsets);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame) {
        return;
    }
    _frame = frame;
    // The insets are replaced along with the frame; a call that omits them goes back to thirds.
    _capInsets = capInsets;
    if (!_sizeSet) {
        // Calls the base on purpose: the override would set `_sizeSet` and freeze the size at the
        // first frame's. This way a 40 x 20 frame followed by a 60 x 30 one resizes the node,
        // until a caller sets a size.
        Node::setContentSize(getOriginalSize());
    }
    rebuild();
}

Size Scale9Sprite::getOriginalSize() const
{
    return _frame ? _frame->getRect().size : Size {};
}

void Scale9Sprite::setRenderingType(RenderingType type)
{
    _renderingType = type;
    rebuild();
}

void Scale9Sprite::setCapInsets(const Rect& insets)
{
    _capInsets = insets;
    rebuild();
}

void Scale9Sprite::setState(State state)
{
    _state = state;
    // Gray replaces the drawn state alone, so going back to normal finds the caller's program
    // again, or null for the default.
    _programState = state == State::Gray
        ? GLProgramState::getOrCreateWithGLProgramName(GLProgram::ShaderGrayscale)
        : _normalProgramState.get();
}

void Scale9Sprite::setGLProgramState(GLProgramState* state)
{
    _normalProgramState = state;
    // In the gray state the new program is just remembered; `setState` picks it up on the return
    // to normal.
    if (_state == State::Normal) {
        _programState = state;
    }
}

GLProgramState* Scale9Sprite::getGLProgramState() const
{
    return _normalProgramState.get();
}

void Scale9Sprite::setGLProgram(GLProgram* program)
{
    setGLProgramState(program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr);
}

void Scale9Sprite::setContentSize(Size size)
{
    _sizeSet = true;
    Node::setContentSize(size);
    // The quads hold finished corner positions, so a new size needs new quads.
    rebuild();
}

void Scale9Sprite::rebuild()
{
    // Reset before the early return, so that without a frame or texture `draw` sees no quads.
    _quadCount = 0;
    if (!_frame || !_frame->getTexture()) {
        return;
    }
    Size original = getOriginalSize();
    Size size = getContentSize();
    // Empty insets become the middle third: for a width of 90 they start at 30 and are 30 wide.
    Rect insets = _capInsets.empty()
        ? Rect {original.width * DefaultCapFraction, original.height * DefaultCapFraction,
            original.width * DefaultCapFraction, original.height * DefaultCapFraction}
        : _capInsets;
    bool sliced = _renderingType == RenderingType::Sliced;
    // Stops in the frame (pixels from the top-left) and on screen (points from the bottom-left).
    std::array<float, 4> frameX {0, insets.minX(), insets.maxX(), original.width};
    std::array<float, 4> frameY {0, insets.minY(), insets.maxY(), original.height};
    // `sliceStops` wants cap lengths, not positions: with insets from 30 to 60 in a width of 90,
    // the right cap is 90 - 60 = 30.
    std::array<float, 4> screenX
        = sliceStops(size.width, original.width, insets.minX(), original.width - insets.maxX());
    // Insets count from the frame's top, so the first cap is the top one and these stops run
    // downwards until the loop turns them over.
    std::array<float, 4> screenY
        = sliceStops(size.height, original.height, insets.minY(), original.height - insets.maxY());
    if (!sliced) {
        // Doubled end stops leave the outer rows and columns without area, so the loop below keeps
        // just the centre cell: one quad with the whole frame.
        frameX = {0, 0, original.width, original.width};
        frameY = {0, 0, original.height, original.height};
        screenX = {0, 0, size.width, size.width};
        screenY = {0, 0, size.height, size.height};
    }
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            // With a height of 100 and stops {0, 10, 90, 100}, row 0 covers y from 90 to 100 and
            // row 2 from 0 to 10.
            float x0 = screenX[column], x1 = screenX[column + 1];
            // Row 0 is the frame's top, drawn at the top of the box.
            float y1 = size.height - screenY[row], y0 = size.height - screenY[row + 1];
            // Cells without area are dropped, as when a cap is 0 or the caps fill the whole
            // length. The rest are packed from the front of `_quads`, so `_quadCount` bounds the
            // valid ones.
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            UV tl = uvOf(*_frame, frameX[column], frameY[row]);
            UV tr = uvOf(*_frame, frameX[column + 1], frameY[row]);
            UV bl = uvOf(*_frame, frameX[column], frameY[row + 1]);
            UV br = uvOf(*_frame, frameX[column + 1], frameY[row + 1]);
            Quad& quad = _quads[_quadCount++];
            quad.tl = {x0, y1, 0, {}, tl.u, tl.v};
            quad.bl = {x0, y0, 0, {}, bl.u, bl.v};
            quad.tr = {x1, y1, 0, {}, tr.u, tr.v};
            quad.br = {x1, y0, 0, {}, br.u, br.v};
        }
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& worldTransform)
{
    // A count above 0 also proves that `_frame` is set, which the code below relies on.
    if (_quadCount == 0) {
        return;
    }
    float alpha = getDisplayedOpacity() / MaxChannel;
    Color3B rgb = getDisplayedColor();
    // Colour is multiplied by opacity to suit the default premultiplied blend, and 0.5 rounds to
    // nearest: 200 at opacity 128 gives 100. The alpha channel itself goes in unscaled.
    auto channel = [alpha](unsigned char c) { return static_cast<unsigned char>(c * alpha + 0.5f); };
    Color4B color {channel(rgb.r), channel(rgb.g), channel(rgb.b), getDisplayedOpacity()};
    for (std::size_t i = 0; i < _quadCount; ++i) {
        _quads[i].tl.color = _quads[i].bl.color = _quads[i].tr.color = _quads[i].br.color = color;
    }
    QuadCommand command;
    command.globalZ = getGlobalZOrder();
    command.texture = _frame->getTexture();
    command.programState = _programState.get();
    command.blend = _blend;
    command.quads = _quads.data();
    command.quadCount = _quadCount;
    command.modelView = worldTransform;
    renderer.addQuads(command);
}

} // namespace eng
