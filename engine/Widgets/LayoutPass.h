#pragma once

namespace eng {
class Node;
} // namespace eng

namespace eng::ui {

// The layout pass over a tree (an editor scene just sized to the screen, say): every layout and
// list below `root`, `root` included, arranges its children now rather than when next drawn.
// Parents go first, so a list sees the sizes its parent gave it.
void layOutTree(Node* root);

} // namespace eng::ui
