/*
 * Provides window-sized backgrounds that scroll without end. The texture sprites stay in place and
 * shift their texture coordinates over a repeating image, while the torn strip moves itself and
 * shifts its pattern the other way. A further node adopts the children of another node and wraps
 * their positions within its height. Image-based nodes are built through initWithBackground, which
 * must succeed before they are sized or scrolled. Downward scrolling, a negative offset, can be
 * scaled by scrollDownFactor.
 */
#include "EngineExt/ScrollingBackgrounds.h"

#include "Render/GLProgram.h"
#include "Render/Texture2D.h"
#include "Scene/Director.h"

#include <vector>

namespace kz2 {
namespace {

constexpr const char* ClassicBackground = "res/bck.png";
constexpr const char* GridBackground = "res/bck_as.png";
constexpr const char* TopTear = "res/tears/paper-tear-top-b.png";
constexpr const char* BottomTear = "res/tears/paper-tear-bottom-b.png";
constexpr const char* TopDots = "res/tears/paper-tear-dots-a.png";
constexpr const char* BottomDots = "res/tears/paper-tear-dots-b.png";
constexpr float TearGoneBelow = -10; // points: a strip whose top is lower has left the screen
constexpr float ByteScale = 255;

eng::Size visibleSize()
{
    return eng::Director::getInstance()->getVisibleSize();
}

// Pixel art stays sharp and a window larger than the image tiles it.
void repeatTexture(eng::Texture2D* texture)
{
    if (!texture) {
        return;
    }
    eng::Texture2D::TexParams params;
    params.minFilter = params.magFilter = eng::Texture2D::Filter::Nearest;
    params.wrapS = params.wrapT = eng::Texture2D::Wrap::Repeat;
    texture->setTexParameters(params);
}

template<class T> T* createBackground(std::string_view imageFile)
{
    return eng::createWith<T>([&](T& node) { return node.initWithBackground(imageFile); });
}

// Gives null when no sprite could be made, so callers test the result before they add or move it.
eng::Sprite* anchoredSprite(std::string_view file, eng::Vec2 anchor, eng::Vec2 position)
{
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (sprite) {
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
    }
    return sprite;
}

} // namespace

ClassicBackgroundNode* ClassicBackgroundNode::create(std::string_view imageFile)
{
    return createBackground<ClassicBackgroundNode>(imageFile);
}

ClassicBackgroundNode* ClassicBackgroundNode::generateCustomBackground()
{
    return create(ClassicBackground);
}

bool ClassicBackgroundNode::initWithBackground(std::string_view imageFile)
{
    if (!initWithFile(imageFile)) {
        return false;
    }
    eng::Size size = visibleSize();
    // Repeat wrapping is what makes a rectangle larger than the image tile it: a 64-point image
    // fills a 320-point width five times.
    repeatTexture(getTexture());
    fillSize({{0, 0}, size});
    return true;
}

void ClassicBackgroundNode::fillSize(const eng::Rect& rect)
{
    Sprite::setTextureCoords(rect);
    setTextureRect(rect);
}

ScrollableTextureSprite* ScrollableTextureSprite::create(std::string_view imageFile)
{
    return createBackground<ScrollableTextureSprite>(imageFile);
}

ScrollableTextureSprite* ScrollableTextureSprite::generateCustomBackground()
{
    auto* sprite = create(GridBackground);
    if (sprite) {
        eng::Size size = visibleSize();
        sprite->setAnchorPoint({0, 0});
        sprite->fillSize({{0, 0}, size});
    }
    return sprite;
}

bool ScrollableTextureSprite::initWithBackground(std::string_view imageFile)
{
    if (!initWithFile(imageFile)) {
        return false;
    }
    repeatTexture(getTexture());
    setContentSize(visibleSize());
    return true;
}

void ScrollableTextureSprite::setSpriteSize(eng::Size size)
{
    fillSize({{0, 0}, size});
}

void ScrollableTextureSprite::fillSize(const eng::Rect& rect)
{
    setTextureCoords(rect);
    setTextureRect(rect);
}

// The origin is remembered because scrollWindowBy adds its own offset to it.
void ScrollableTextureSprite::moveOrigin(eng::Vec2 origin)
{
    _textureOrigin = origin;
    setTextureCoords({origin, getContentSize()});
}

// Moves the visible window over the texture; the node stays where it is. With a WrapHeight of 100,
// an offset of -95 and a step of -10 give -105, which wraps to -5. The jump goes unseen only if
// WrapHeight is a whole number of image heights. One wrap is made per call, so a downward step
// should stay below WrapHeight.
void ScrollableTextureSprite::scrollWindowBy(float step)
{
    _scrollOffset += step;
    if (_scrollOffset <= -WrapHeight) {
        _scrollOffset += WrapHeight;
    }
    setTextureCoords({{_textureOrigin.x, _textureOrigin.y + _scrollOffset}, getContentSize()});
}

void ScrollableTextureSprite::scrollBy(float offset)
{
    scrollWindowBy(offset < 0 ? offset * scrollDownFactor : offset);
}

ScrollableTearSprite* ScrollableTearSprite::create(std::string_view imageFile)
{
    return createBackground<ScrollableTearSprite>(imageFile);
}

// Builds the strip as a clipping node: the tear images form the stencil and the tiled pattern is
// the content it cuts. Fails if the stencil setup or the pattern fails.
bool ScrollableTearSprite::initWithBackground(std::string_view imageFile)
{
    _stripSize = visibleSize();
    float h = _stripSize.height;
    eng::Node* stencil = eng::Node::create();
    // A missing tear or dots image leaves that piece out; the strip still shows.
    _bottomTear = anchoredSprite(BottomTear, {0, 0}, {0, 0});
    // Hung by its top left corner from the strip's upper edge, so it reaches down into the strip
    // whatever the image height.
    _topTear = anchoredSprite(TopTear, {0, 1}, {0, h});
    for (eng::Sprite* tear : {_bottomTear, _topTear}) {
        if (tear) {
            stencil->addChild(tear);
        }
    }
    if (!initWithStencil(stencil)) {
        return false;
    }
    setAnchorPoint({0, 0});
    _content = ScrollableTextureSprite::create(imageFile);
    if (!_content) {
        return false;
    }
    _content->setContentSize(_stripSize);
    _content->setSpriteSize(_stripSize);
    // scrollBy multiplies the pattern's counter-move by this factor; at 1 the pattern cancels the
    // strip's movement exactly.
    _content->scrollDownFactor = 1;
    _content->setAnchorPoint({0, 0});
    _bottomDots = anchoredSprite(BottomDots, {0, 0}, {0, 0});
    _topDots = anchoredSprite(TopDots, {0, 1}, {0, h});
    // The dots are children of the pattern, so the stencil cuts them along with it.
    for (eng::Sprite* dots : {_bottomDots, _topDots}) {
        if (dots) {
            _content->addChild(dots);
        }
    }
    _content->setPosition({0, 0});
    addChild(_content);
    setAlphaThreshold(0);
    // Inverted, the stencil hides the content where the tears are drawn and shows the rest, which
    // leaves the ragged edges.
    setInverted(true);
    return true;
}

void ScrollableTearSprite::setSpriteSize(eng::Size size)
{
    _stripSize = size;
    _content->setSpriteSize(size);
    // The upper pieces follow the new height; the bottom ones sit at 0 and need no move.
    for (eng::Sprite* top : {_topTear, _topDots}) {
        if (top) {
            top->setPosition({0, size.height});
        }
    }
}

// Components must lie between 0 and 1, as a product outside the byte range has no defined
// conversion. Fractions are cut off: 0.5 gives 127.
void ScrollableTearSprite::setBackgroundColor(eng::Color4F color)
{
    _content->setColor({static_cast<std::uint8_t>(color.r * ByteScale),
        static_cast<std::uint8_t>(color.g * ByteScale), static_cast<std::uint8_t>(color.b * ByteScale)});
    _content->setOpacity(static_cast<std::uint8_t>(color.a * ByteScale));
}

// Moves the strip and tells whether it is still in view. With a factor of 0.5 an offset of -4
// moves the strip by -2 and the pattern by 2. For a strip 100 high the result is still true at y
// -110 and turns false below that.
bool ScrollableTearSprite::scrollBy(float offset)
{
    float move = offset < 0 ? offset * scrollDownFactor : offset;
    // The pattern moves against the strip, so it stays still on screen.
    _content->scrollWindowBy(-move * (move > 0 ? _content->scrollDownFactor : 1));
    float y = getPosition().y + move;
    setPosition({getPosition().x, y});
    return y + _stripSize.height >= TearGoneBelow;
}

ScrollableBackgroundNode* ScrollableBackgroundNode::create(eng::Node* source, float scale)
{
    return eng::createWith<ScrollableBackgroundNode>(
        [&](ScrollableBackgroundNode& node) { return node.initWithSource(source, scale); });
}

bool ScrollableBackgroundNode::initWithSource(eng::Node* source, float scale)
{
    if (!Node::init()) {
        return false;
    }
    if (source) {
        // Removing a child changes the source's list, so the loop runs over a copy. Its references
        // also keep a child alive between leaving one parent and joining the next.
        std::vector<eng::RefPtr<eng::Node>> children(
            source->getChildren().begin(), source->getChildren().end());
        for (auto& child : children) {
            // Passing false leaves the child's running actions in place. The source loses its
            // children to this node.
            child->removeFromParentAndCleanup(false);
            addChild(child, 0);
            child->setScale(scale);
        }
    }
    setContentSize(visibleSize());
    return true;
}

// Wraps each child by its own position: at height 480 and factor 1, a child at 5 moved by -10
// lands on -5 and reappears at 475. One height is added or taken per call, so a step must stay
// smaller than the height.
void ScrollableBackgroundNode::scrollBy(float offset)
{
    float height = getContentSize().height;
    for (eng::Node* child : getChildren()) {
        eng::Vec2 p = child->getPosition();
        if (offset < 0) {
            p.y += offset * scrollDownFactor;
            if (p.y < 0) {
                p.y += height;
            }
        } else {
            p.y += offset;
            if (p.y > height) {
                p.y -= height;
            }
        }
        child->setPosition(p);
    }
}

} // namespace kz2
