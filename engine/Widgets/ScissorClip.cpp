/*
 * Clips queued drawing by placing one command before the content that narrows the scissor and one
 * after it that puts the earlier state back. The commands run after this function has returned, so
 * they share the saved state by pointer and copy the box, while the renderer is held by reference
 * and must still exist then.
 */
#include "Widgets/ScissorClip.h"

#include "Render/Renderer.h"
#include "Widgets/ScrollMath.h"

#include <memory>

namespace eng {

void drawClippedToBox(
    Renderer& renderer, const Rect& worldBox, float globalZ, const std::function<void()>& drawContent)
{
    // The clip in force is read when the commands run, so the saved state is shared between them.
    struct Saved {
        bool enabled = false;
        Rect box;
    };
    auto saved = std::make_shared<Saved>();
    renderer.addCustomCommand({globalZ,
        [&renderer, saved, worldBox] {
            saved->enabled = renderer.isScissorEnabled();
            saved->box = renderer.scissorRect();
            renderer.setScissorEnabled(true);
            // Inside an outer clip only the overlap may show, so nested content cannot draw past
            // the outer box.
            renderer.setScissorRect(saved->enabled ? scroll::intersectRects(worldBox, saved->box) : worldBox);
        }});
    drawContent();
    renderer.addCustomCommand({globalZ, [&renderer, saved] {
                                   if (saved->enabled) {
                                       renderer.setScissorRect(saved->box);
                                   } else {
                                       renderer.setScissorEnabled(false);
                                   }
                               }});
}

} // namespace eng
