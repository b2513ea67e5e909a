#pragma once

#include "EngineExt/ScrollingBackgrounds.h"
#include "Render/Sprite.h"
#include "Scene/Node.h"

namespace kz2::test {

// The named layers of the game scene's background, which its scroller moves and the themes tint,
// swap and hide; null without the built content, which draws the grid.
inline eng::Node* makeBackgroundLayers()
{
    eng::Node* root = eng::Node::create();
    for (const char* name : {"classicNode", "layerColorNode", "detailsNode"}) {
        eng::Node* layer = eng::Sprite::create();
        layer->setName(name);
        root->addChild(layer);
    }
    ScrollableTextureSprite* grid = ScrollableTextureSprite::create("res/bck.png");
    if (grid == nullptr) {
        return nullptr;
    }
    grid->setName("gridNode");
    root->addChild(grid);
    return root;
}

} // namespace kz2::test
