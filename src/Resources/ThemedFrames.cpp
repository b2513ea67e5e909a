/*
 * Builds theme-dependent frame lists and plays them on a node as a repeated animation.
 */
#include "Resources/ThemedFrames.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Node.h"

#include <fmt/format.h>

#include <string>

namespace kz2 {

std::vector<eng::SpriteFrame*> themedFrameSeries(std::string_view pattern, std::initializer_list<int> indices)
{
    std::vector<eng::SpriteFrame*> frames;
    for (const int index : indices) {
        // With pattern "a_{}" and indices 3 and 5, where only a_5 is found, the result holds one
        // frame, so a position in it need not match a position in the indices. The pattern is
        // known only at run time, hence fmt::runtime.
        const std::string name = fmt::format(fmt::runtime(pattern), index);
        if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(name.c_str())) {
            frames.push_back(frame);
        }
    }
    return frames;
}

void runFrameLoop(
    eng::Node* sprite, const std::vector<eng::SpriteFrame*>& frames, float seconds, unsigned loops)
{
    if (!sprite || frames.empty()) {
        return;
    }
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, seconds);
    sprite->runAction(eng::Repeat::create(eng::Animate::create(animation), loops));
}

} // namespace kz2
