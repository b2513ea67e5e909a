#pragma once

#include "Scene/Node.h"

#include <cstddef>
#include <string_view>

namespace eng {

class Texture2D;

// A plain parent for sprites of one texture. The renderer merges consecutive quads of one texture
// anyway, so this only holds the texture that its children are made from.
class SpriteBatchNode : public Node {
public:
    // Null (with a report) when the image does not load. The capacity is accepted for callers that
    // size their batches; plain children need none.
    static SpriteBatchNode* create(std::string_view imageFile, std::size_t capacity = 0);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = 0);
    bool initWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return _texture.get(); }

protected:
    ~SpriteBatchNode() override;

private:
    RefPtr<Texture2D> _texture;
};

} // namespace eng
