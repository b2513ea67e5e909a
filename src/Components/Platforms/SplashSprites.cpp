/*
 * Builds one-shot animations from numbered theme frames and shows them on short-lived sprites. The
 * frame series feeds the animation, and the caller passes that animation to the splash function,
 * which plays a copy and then removes the sprite.
 */
#include "Components/Platforms/SplashSprites.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Utils/NodeFunctions.h"

#include <fmt/format.h>

namespace kz2 {

std::vector<eng::SpriteFrame*> themedFrameSeries(std::string_view pattern, int first, int last)
{
    std::vector<eng::SpriteFrame*> frames;
    // Both ends count: 1 to 3 tries three names, while a first above last gives an empty list.
    for (int n = first; n <= last; ++n) {
        const std::string name = fmt::format(fmt::runtime(pattern), n);
        if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(name.c_str())) {
            frames.push_back(frame);
        }
    }
    return frames;
}

eng::Animate* themedAnimationOnce(std::string_view pattern, int first, int last, float secondsPerFrame)
{
    return eng::Animate::create(
        eng::Animation::createWithSpriteFrames(themedFrameSeries(pattern, first, last), secondsPerFrame));
}

bool playSplashOnce(eng::Node* parent, const char* firstFrame, const eng::Animate& animation,
    eng::Vec2 position, int zOrder, eng::Vec2 anchor, float scale)
{
    // A null parent skips the frame lookup and ends in the same early return as a missing frame.
    eng::Sprite* splash = parent ? resourceHelper::getSpriteForTheme(firstFrame) : nullptr;
    if (!splash) {
        return false;
    }
    splash->setAnchorPoint(anchor);
    splash->setScale(scale);
    splash->setPosition(position);
    addNodeToLayerWithCameraMask(splash, parent, zOrder);
    // Running a clone leaves the caller's animation free for further splashes.
    splash->runAction(eng::Sequence::create({animation.clone(), eng::RemoveSelf::create()}));
    return true;
}

} // namespace kz2
