/*
 * Creates an engine sprite as the component's node and puts frames on it. The loaders that take a
 * name look the frame up first, by exact name or through the theme, then pass it to the overload
 * taking a frame, where a failed lookup ends without effect.
 */
#include "Resources/SpriteComponent.h"

#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"

namespace kz2 {

void SpriteComponent::init()
{
    setNode(eng::Sprite::create(), false);
}

eng::Sprite* SpriteComponent::getSprite() const
{
    // Anyone may hand the base another node; frames go only to a sprite.
    return dynamic_cast<eng::Sprite*>(getNode());
}

void SpriteComponent::loadWithSpriteFrame(const char* frameName)
{
    if (!frameName) {
        return;
    }
    loadWithSpriteFrame(eng::SpriteFrameCache::getInstance()->findSpriteFrame(frameName));
}

void SpriteComponent::loadWithSpriteFrame(eng::SpriteFrame* frame)
{
    // The node's type is checked at each load, since the node may have been replaced after init().
    if (frame && getSprite()) {
        getSprite()->setSpriteFrame(frame);
    }
}

void SpriteComponent::loadWithSpriteFrameForTheme(const char* frameName)
{
    if (!frameName) {
        return;
    }
    loadWithSpriteFrame(resourceHelper::getSpriteFrameForTheme(frameName));
}

void updateSpriteWithFrameForTheme(eng::Sprite* sprite, const char* frameName)
{
    if (!sprite || !frameName) {
        return;
    }
    if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(frameName)) {
        sprite->setSpriteFrame(frame);
    }
}

} // namespace kz2
