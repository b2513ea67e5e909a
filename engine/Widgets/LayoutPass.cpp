#include "Widgets/LayoutPass.h"

#include "Widgets/Layout.h"

namespace eng::ui {

void layOutTree(Node* root)
{
    if (!root) {
        return;
    }
    if (auto* layout = dynamic_cast<LayoutProtocol*>(root)) {
        layout->doLayout();
    }
    for (const auto* list : {&root->getProtectedChildren(), &root->getChildren()}) {
        // A copy: a layout pass may not add children, but a list refresh may drop forgotten ones.
        auto children = *list;
        for (Node* child : children) {
            layOutTree(child);
        }
    }
}

} // namespace eng::ui
