#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace eng {
class Node;
class SpriteFrame;
} // namespace eng

namespace kz2 {

// The frames that `pattern` names through the theme folders, its "{}" replaced by each index in
// turn; frames that no folder holds are left out.
std::vector<eng::SpriteFrame*> themedFrameSeries(
    std::string_view pattern, std::initializer_list<int> indices);

// Plays the frames on the sprite node `loops` times over, `seconds` a frame; nothing without a node
// or frames.
void runFrameLoop(
    eng::Node* sprite, const std::vector<eng::SpriteFrame*>& frames, float seconds, unsigned loops);

} // namespace kz2
