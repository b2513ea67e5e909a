#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <functional>

namespace eng {
class FiniteTimeAction;
class Node;
} // namespace eng

namespace kz2 {

// Which layers of the classic background show at the end of a transition.
enum class BackgroundState : std::int32_t {
    Classic = 0,
    ColorAndGrid = 1,
    ClassicAndDetails = 2,
    DetailsAndGrid = 3,
};

// The grid's scroll after moving by `offset`, wrapped by the visible height with the dividend's sign.
float wrappedScrollOffset(float scrollOffset, float offset, float visibleHeight);
// The grid's opacity while its rise value v climbs to `alpha`: transparent up to the threshold's
// share of alpha (threshold on 0..255), then linear to alpha.
std::uint8_t gridRiseOpacity(float v, std::uint8_t alpha, float gridThreshold);

// The game scene's backdrop: scrolls the grid with the camera and, when a theme asks, fades between
// the paper, the colour layer, the theme's details and the grid.
class BackgroundScrollerComponent
    : public ComponentType<BackgroundScrollerComponent, "BackgroundScrollerComponent"> {
public:
    void awake() override;
    void destruct() override;

    // Every frame, with the offset by which the scene moved the scrolled things.
    void moveWithOffset(float offset);
    // Cuts off a running transition and starts one to `state` over `seconds`; the colour's alpha is
    // the final opacity of the paper and the grid.
    void transiteTo(std::int32_t state, float seconds, eng::Color4B colour, float gridThreshold,
        std::function<void()> callback);

    float getScrollOffset() const { return _scrollOffset; }
    bool areNodesFound() const { return _nodesFound; }

private:
    void runGridFadeIn(
        float seconds, eng::Color4B colour, float gridThreshold, eng::FiniteTimeAction* closing);
    eng::FiniteTimeAction* hideStep(
        bool details, bool colour, bool grid, bool classic, bool showDetails) const;

    float _scrollOffset = 0.0f; // points
    bool _nodesFound = false;
    eng::RefPtr<eng::Node> _gridNode;
    eng::RefPtr<eng::Node> _classicNode;
    eng::RefPtr<eng::Node> _detailsNode;
    eng::RefPtr<eng::Node> _layerColorNode;
};

} // namespace kz2
