/*
 * Makes a node that holds one texture, either fetched from the texture cache by file name or
 * handed in by the caller.
 */
#include "Render/SpriteBatchNode.h"

#include "Base/Ref.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

namespace eng {

SpriteBatchNode* SpriteBatchNode::create(std::string_view imageFile, std::size_t capacity)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t /*capacity*/)
{
    return createWith<SpriteBatchNode>([&](SpriteBatchNode& node) { return node.initWithTexture(texture); });
}

SpriteBatchNode::~SpriteBatchNode() = default;

bool SpriteBatchNode::initWithTexture(Texture2D* texture)
{
    // The texture is tested first, so a null one fails before the node's own init has run.
    if (!texture || !init()) {
        return false;
    }
    _texture = texture;
    return true;
}

} // namespace eng
