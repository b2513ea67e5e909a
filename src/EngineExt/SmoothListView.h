#pragma once

#include "Widgets/ListView.h"

#include <cstdint>

namespace kz2 {

// The opacity of a row part `height` points tall view shows at `y` points above its bottom: rows
// fade out over the 40 points next to either edge, the top fade ending 10 points short of the top.
std::uint8_t edgeFadeOpacity(float y, float height);

// A list view whose rows fade out at its top and bottom edges, that does not keep bouncing by
// amounts too small to see, and whose owner can show the scroll bars for a while or hide them.
class SmoothListView : public eng::ui::ListView {
public:
    static SmoothListView* create();

    // The bars turn clear, fade in to `opacity` after `delaySeconds`, and a second later hide
    // themselves again as bars do when a list rests.
    void presentScrollBar(float delaySeconds, std::uint8_t opacity);
    // The bars turn clear at once and the presentation stops.
    void hideScrollBar();

    void visit(eng::Renderer& renderer) override;

protected:
    eng::Vec2 getHowMuchOutOfBoundary(eng::Vec2 addition = {}) override;
};

} // namespace kz2
