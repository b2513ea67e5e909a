/*
 * Sizes the node once, at init, to the visible design area, pivoting about its centre.
 */
#include "Scene/Layer.h"

#include "Scene/Director.h"

namespace eng {

Layer* Layer::create()
{
    return createAutoreleased<Layer>();
}

bool Layer::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace eng
