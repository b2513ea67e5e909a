#include "UI/BottomBand.h"

#include "Actions/IntervalActions.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>
#include <cstdint>

namespace kz2 {
namespace {

constexpr const char* BandFrame = "ui/scorecard/band.png";
// Under the layer's end-of-run cards, which come up while the band fades.
constexpr int BandZ = -1;
constexpr std::uint8_t FullOpacity = 255;

} // namespace

float bandScaleForWidth(float screenWidth, float frameWidth)
{
    if (frameWidth <= 0.0f) {
        return 1.0f;
    }
    return std::max(1.0f, screenWidth / frameWidth);
}

bool BottomBand::loadAssets()
{
    eng::Sprite* band = eng::Sprite::createWithSpriteFrameName(BandFrame);
    if (band == nullptr) {
        return false;
    }
    _band = eng::RefPtr<eng::Sprite>(band);
    // The top strip tears along its lower edge; turned over, this one tears along its upper edge.
    _band->setFlippedY(true);
    _band->setAnchorPoint({0.5f, 0.0f});
    _band->setCascadeOpacityEnabled(true);
    return true;
}

void BottomBand::prepare(eng::Node* layer)
{
    if (!_band) {
        return;
    }
    if (_band->getParent() != nullptr) {
        _band->removeFromParent();
    }
    if (layer != nullptr) {
        addNodeToLayerWithCameraMask(_band.get(), layer, BandZ);
    }
    const eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 origin = director->getVisibleOrigin();
    const eng::Size visible = director->getVisibleSize();
    _band->setPosition({origin.x + visible.width / 2.0f, origin.y});
    _band->setScaleX(bandScaleForWidth(visible.width, _band->getContentSize().width));
    // A run opens its own scene after the tap that started it: the band comes along as it was.
    _band->stopAllActions();
    _band->setOpacity(_shown ? FullOpacity : 0);
    _band->setVisible(_shown);
}

void BottomBand::show(float seconds)
{
    if (!_band) {
        return;
    }
    _shown = true;
    _band->stopAllActions();
    _band->setVisible(true);
    _band->runAction(eng::FadeTo::create(seconds, FullOpacity));
}

void BottomBand::hide(float seconds)
{
    _shown = false;
    if (!_band || !_band->isVisible()) {
        return;
    }
    _band->stopAllActions();
    _band->runAction(eng::FadeTo::create(seconds, 0));
}

} // namespace kz2
