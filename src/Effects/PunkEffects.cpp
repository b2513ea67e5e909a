#include "Effects/PunkEffects.h"

#include "Base/Random.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float WallSpeed = 0.5f; // of the world's
constexpr float FirstRowAbove = 20; // points between the screen's top and the lowest sprite's bottom

float bottomOf(const eng::Sprite& sprite)
{
    return sprite.getPositionY() - sprite.getContentSize().height * 0.5f;
}

float topOf(const eng::Sprite& sprite)
{
    return sprite.getPositionY() + sprite.getContentSize().height * 0.5f;
}

} // namespace

void PunkEffects::awake()
{
    buildWall(SceneFileCache::getInstance().createNode(WallScene));
}

void PunkEffects::buildWall(eng::Node* wall)
{
    eng::RefPtr<eng::Node> instance(wall);
    _backLayer = fetchLayer(SceneLayerIndex::Background);
    _graffitiRoot = eng::Node::create();
    _visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    _blockHeight = static_cast<int>(instance->getCascadeBoundingBox().size.height);
    processGraffitiChildNodes(instance.get());
    std::stable_sort(_graffitiSprites.begin(), _graffitiSprites.end(),
        [](const auto& a, const auto& b) { return a->getPositionY() < b->getPositionY(); });
    for (const eng::RefPtr<eng::Sprite>& sprite : _graffitiSprites) {
        shuffleGraffitiGroup(sprite.get());
    }
}

void PunkEffects::destruct()
{
    _graffitiSprites.clear();
    for (auto* frames : {&_bigGroupFrames, &_mediumGroupFrames, &_horizontalGroupFrames,
             &_verticalGroupFrames, &_rectGroupFrames, &_squareGroupFrames}) {
        frames->clear();
    }
    if (_graffitiRoot) {
        _graffitiRoot->removeFromParent();
        _graffitiRoot = nullptr;
    }
    _backLayer = nullptr;
}

std::vector<eng::RefPtr<eng::SpriteFrame>>* PunkEffects::framesOf(const std::string& group)
{
    if (group == "big-group") {
        return &_bigGroupFrames;
    }
    if (group == "medium_group") {
        return &_mediumGroupFrames;
    }
    if (group == "horizontal-group") {
        return &_horizontalGroupFrames;
    }
    if (group == "vertical-group") {
        return &_verticalGroupFrames;
    }
    if (group == "rect-group") {
        return &_rectGroupFrames;
    }
    if (group == "square-group") {
        return &_squareGroupFrames;
    }
    return nullptr;
}

const std::vector<eng::RefPtr<eng::SpriteFrame>>& PunkEffects::groupFrames(const std::string& group) const
{
    static const std::vector<eng::RefPtr<eng::SpriteFrame>> none;
    const auto* frames = const_cast<PunkEffects*>(this)->framesOf(group);
    return frames ? *frames : none;
}

// The deepest sprites are taken first; a sprite outside the six groups keeps its picture for good.
void PunkEffects::processGraffitiChildNodes(eng::Node* node)
{
    // A copy, since the loop takes the sprites out of the node.
    std::vector<eng::Node*> children = node->getChildren();
    for (eng::Node* child : children) {
        processGraffitiChildNodes(child);
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (!sprite) {
            continue;
        }
        eng::RefPtr<eng::Sprite> kept(sprite);
        sprite->removeFromParent();
        _graffitiSprites.push_back(kept);
        auto* frames = framesOf(sprite->getCustomProperty());
        if (frames && sprite->getSpriteFrame()) {
            frames->emplace_back(sprite->getSpriteFrame());
        }
    }
}

void PunkEffects::shuffleGraffitiGroup(eng::Sprite* sprite)
{
    const auto* frames = framesOf(sprite->getCustomProperty());
    if (!frames || frames->empty()) {
        return;
    }
    const int pick = eng::randomInt(0, static_cast<int>(frames->size()) - 1);
    sprite->setSpriteFrame((*frames)[static_cast<std::size_t>(pick)].get());
}

void PunkEffects::handleMessage(Message& message)
{
    const SuitCall call = readSuitCall(message, ThemeKey);
    if (call == SuitCall::NotASuitChange) {
        return;
    }
    // Its own key brings the wall back also while it leaves; once in, any suit message sends it away.
    if (call == SuitCall::OwnKey && (_state == ThemeState::Idle || _state == ThemeState::Leaving)) {
        enter();
    } else if (_state == ThemeState::Active) {
        leave();
    }
}

// The lowest sprite's bottom edge goes 20 points above the screen, and the wall keeps its layout above.
// A wall that was leaving is still in its layout: what it had taken down goes back where it is.
void PunkEffects::enter()
{
    const bool wasLeaving = _state == ThemeState::Leaving;
    _state = ThemeState::Entering;
    if (_backLayer && !_graffitiRoot->getParent()) {
        addNodeToLayerWithCameraMask(_graffitiRoot.get(), _backLayer.get(), 0);
    }
    float shift = 0;
    if (!wasLeaving && !_graffitiSprites.empty()) {
        const eng::Sprite& lowest = *_graffitiSprites.front();
        shift
            = _visibleHeight - lowest.getPositionY() + lowest.getContentSize().height * 0.5f + FirstRowAbove;
    }
    for (const eng::RefPtr<eng::Sprite>& sprite : _graffitiSprites) {
        sprite->setPositionY(sprite->getPositionY() + shift);
        sprite->setOpacity(SpriteOpacity);
        if (!sprite->getParent()) {
            addNodeToLayerWithCameraMask(sprite.get(), _graffitiRoot.get(), 0);
        }
    }
    _state = ThemeState::Active;
}

// Sprites wholly above the screen go at once; those on it scroll away and leave one by one below.
void PunkEffects::leave()
{
    _state = ThemeState::Leaving;
    for (const eng::RefPtr<eng::Sprite>& sprite : _graffitiSprites) {
        if (bottomOf(*sprite) >= _visibleHeight) {
            sprite->removeFromParent();
        }
    }
    // A wall with nothing left to scroll away is gone already.
    if (_graffitiRoot->getChildrenCount() == 0) {
        _graffitiRoot->removeFromParent();
        _state = ThemeState::Idle;
    }
}

void PunkEffects::moveWithOffset(float offset)
{
    if (_graffitiSprites.empty()) {
        return;
    }
    for (const eng::RefPtr<eng::Sprite>& sprite : _graffitiSprites) {
        sprite->setPositionY(sprite->getPositionY() - offset * WallSpeed);
    }
    eng::RefPtr<eng::Sprite> first = _graffitiSprites.front();
    if (topOf(*first) < -_visibleHeight) {
        if (_state == ThemeState::Leaving && first->getParent()) {
            first->removeFromParent();
        }
        first->setPositionY(first->getPositionY() + static_cast<float>(_blockHeight));
        shuffleGraffitiGroup(first.get());
        _graffitiSprites.erase(_graffitiSprites.begin());
        _graffitiSprites.push_back(first);
    }
    if (_state == ThemeState::Leaving && _graffitiRoot->getChildrenCount() == 0) {
        _graffitiRoot->removeFromParent();
        _state = ThemeState::Idle;
    }
}

} // namespace kz2
