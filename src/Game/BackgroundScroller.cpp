/*
 * Scrolls a repeating grid with the world and fades four layers between a fixed set of looks.
 * Waking up finds the layers by name under the entity's root, and transitions need all four. A
 * transition runs its actions under one shared tag, so that the next one can cut them off
 * together. One leading layer, the paper or the grid depending on the target state, also carries
 * the closing step, which hides the layers that have faded out and calls the caller back.
 */
#include "Game/BackgroundScroller.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollingBackgrounds.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr std::uint8_t Opaque = 255;
constexpr float ThresholdScale = 255.0f; // gridThreshold runs from 0 to this
constexpr float Half = 0.5f;

eng::Color3B tintOf(eng::Color4B colour)
{
    return {colour.r, colour.g, colour.b};
}

// A layer that is already visible keeps its present opacity, so a transition that interrupts
// another goes on from there instead of flashing to zero.
void showTransparent(eng::Node* node)
{
    if (!node->isVisible()) {
        node->setVisible(true);
        node->setOpacity(0);
    }
}

// The fade ends at opacity 0 but leaves the node visible; hideStep switches it off at the end of
// the transition. Hidden layers need no fade and are skipped.
void fadeAway(eng::Node* node, float seconds)
{
    if (node->isVisible()) {
        eng::Action* fade = eng::FadeTo::create(seconds, 0);
        fade->setTag(backgroundTransitionActionTag);
        node->runAction(fade);
    }
}

void runTagged(eng::Node* node, eng::Action* action)
{
    action->setTag(backgroundTransitionActionTag);
    node->runAction(action);
}

} // namespace

// With a visible height of 960, an offset of 950 moved by 20 gives 970, which wraps to 10; -950
// moved by -20 gives -10. A height of zero returns 0, because fmod by zero would give NaN and
// spoil each later sum.
float wrappedScrollOffset(float scrollOffset, float offset, float visibleHeight)
{
    return visibleHeight > 0.0f ? std::fmod(scrollOffset + offset, visibleHeight) : 0.0f;
}

// With alpha 200 and gridThreshold 51 the threshold is 51 / 255 * 200 = 40: v = 40 gives 0, v =
// 120 gives 80 / 160 * 200 = 100, and v = 200 gives 200. A gridThreshold of 255 makes the
// threshold equal to alpha, so values up to alpha return 0 before the division by zero.
std::uint8_t gridRiseOpacity(float v, std::uint8_t alpha, float gridThreshold)
{
    const float threshold = gridThreshold / ThresholdScale * static_cast<float>(alpha);
    if (v <= threshold) {
        return 0;
    }
    const float opacity
        = (v - threshold) / (static_cast<float>(alpha) - threshold) * static_cast<float>(alpha);
    return static_cast<std::uint8_t>(std::min(opacity, static_cast<float>(alpha)));
}

void BackgroundScrollerComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    if (root == nullptr || _nodesFound) {
        return;
    }
    // Keeps a field that is already filled, so waking again after an incomplete search looks only
    // for the missing nodes.
    const auto bind = [root](eng::RefPtr<eng::Node>& field, const char* name) {
        if (field == nullptr) {
            field = findFirstNodeWithName(name, root);
        }
    };
    bind(_gridNode, "gridNode");
    bind(_classicNode, "classicNode");
    bind(_detailsNode, "detailsNode");
    bind(_layerColorNode, "layerColorNode");
    // The recipe makes all four; an entity without them stays as it is and never scrolls.
    if (!_gridNode || !_classicNode || !_detailsNode || !_layerColorNode) {
        return;
    }
    // The starting look matches BackgroundState::Classic: the paper alone is visible.
    _classicNode->setVisible(true);
    _layerColorNode->setVisible(false);
    _detailsNode->setVisible(false);
    _gridNode->setVisible(false);
    _nodesFound = true;
}

void BackgroundScrollerComponent::destruct()
{
    _gridNode = nullptr;
    _classicNode = nullptr;
    _detailsNode = nullptr;
    _layerColorNode = nullptr;
}

void BackgroundScrollerComponent::moveWithOffset(float offset)
{
    if (_gridNode == nullptr) {
        return;
    }
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // Wrapping keeps the running sum within one visible height, so it does not lose float
    // precision over a long run.
    _scrollOffset = wrappedScrollOffset(_scrollOffset, offset, visible.height);
    // The grid's texture repeats, so moving its window shifts the pattern with the world. A grid
    // whose picture is missing is a plain node and stays as it is.
    if (auto* grid = dynamic_cast<ScrollableTextureSprite*>(_gridNode.get())) {
        grid->moveOrigin({0.0f, _scrollOffset});
    }
}

// Builds the closing step of a transition. The first four flags choose the layers to hide;
// showDetails makes the details opaque.
eng::FiniteTimeAction* BackgroundScrollerComponent::hideStep(
    bool details, bool colour, bool grid, bool classic, bool showDetails) const
{
    // The step runs frames later; the component may be gone by then.
    const ComponentId id = _id;
    return eng::CallFunc::create([id, details, colour, grid, classic, showDetails] {
        auto* self = static_cast<BackgroundScrollerComponent*>(id.resolve());
        if (self == nullptr || !self->_nodesFound) {
            return;
        }
        const auto hide = [](bool flag, eng::Node* node) {
            if (flag) {
                node->setVisible(false);
            }
        };
        hide(details, self->_detailsNode.get());
        hide(colour, self->_layerColorNode.get());
        hide(grid, self->_gridNode.get());
        hide(classic, self->_classicNode.get());
        // The details layer gets no fade-in: showTransparent leaves it at opacity 0 if it was
        // hidden, and it appears in one go here.
        if (showDetails) {
            self->_detailsNode->setOpacity(Opaque);
        }
    });
}

// In gameplay the grid takes its colour and opacity at once, and only the closing step waits for
// the time to pass. In other modes the tint runs over the whole time while the opacity drops to 0
// in the first half and rises in the second: for 2 seconds, one second down and one up.
void BackgroundScrollerComponent::runGridFadeIn(
    float seconds, eng::Color4B colour, float gridThreshold, eng::FiniteTimeAction* closing)
{
    eng::Node* grid = _gridNode.get();
    if (getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay)) {
        grid->setColor(tintOf(colour));
        grid->setOpacity(colour.a);
        runTagged(grid, eng::Sequence::create({eng::DelayTime::create(seconds), closing}));
        return;
    }
    const std::uint8_t alpha = colour.a;
    // A plain FadeTo could not hold the grid transparent below the threshold, so the rise animates
    // a number and maps it to an opacity at each step.
    auto* rise = eng::ActionFloat::create(
        seconds * Half, 0.0f, static_cast<float>(alpha), [grid, alpha, gridThreshold](float v) {
            grid->setOpacity(gridRiseOpacity(v, alpha, gridThreshold));
        });
    auto* halves
        = eng::Sequence::create({eng::FadeTo::create(seconds * Half, 0), eng::EaseCubicIn::create(rise)});
    auto* both = eng::Spawn::create({eng::TintTo::create(seconds, tintOf(colour)), halves});
    runTagged(grid, eng::Sequence::create({both, closing}));
}

void BackgroundScrollerComponent::transiteTo(std::int32_t state, float seconds, eng::Color4B colour,
    float gridThreshold, std::function<void()> callback)
{
    // The old transition is stopped before the arguments are checked. Its closing step is part of
    // the stopped sequence, so neither its hiding nor its callback happens any more.
    eng::Node* layers[] = {_layerColorNode.get(), _detailsNode.get(), _gridNode.get(), _classicNode.get()};
    for (eng::Node* node : layers) {
        if (node != nullptr) {
            node->stopAllActionsByTag(backgroundTransitionActionTag);
        }
    }
    // A state such as -1 or 4 ends here: the old transition is already cut off, no new one starts,
    // and the callback is not called.
    if (!_nodesFound || state < 0 || state > static_cast<std::int32_t>(BackgroundState::DetailsAndGrid)) {
        return;
    }
    // The wrapper allows an empty callback, since calling an empty std::function throws.
    auto* callBack = eng::CallFunc::create([callback = std::move(callback)] {
        if (callback) {
            callback();
        }
    });
    // Built on demand, because only the two states that keep the paper use it.
    const auto classicTint = [&] {
        return eng::Spawn::create(
            {eng::TintTo::create(seconds, tintOf(colour)), eng::FadeTo::create(seconds, colour.a)});
    };
    switch (static_cast<BackgroundState>(state)) {
    case BackgroundState::Classic:
        fadeAway(_layerColorNode.get(), seconds);
        fadeAway(_detailsNode.get(), seconds);
        fadeAway(_gridNode.get(), seconds);
        showTransparent(_classicNode.get());
        runTagged(_classicNode.get(),
            eng::Sequence::create({classicTint(), hideStep(true, true, true, false, false), callBack}));
        break;
    case BackgroundState::ColorAndGrid: {
        showTransparent(_layerColorNode.get());
        fadeAway(_detailsNode.get(), seconds);
        showTransparent(_gridNode.get());
        fadeAway(_classicNode.get(), seconds);
        // The colour layer goes to full opacity; the colour's alpha applies to the grid alone
        // here. The closing step sits on the grid, which takes the same time.
        runTagged(_layerColorNode.get(),
            eng::Spawn::create(
                {eng::TintTo::create(seconds, tintOf(colour)), eng::FadeTo::create(seconds, Opaque)}));
        runGridFadeIn(seconds, colour, gridThreshold,
            eng::Sequence::create({hideStep(true, false, false, true, false), callBack}));
        break;
    }
    case BackgroundState::ClassicAndDetails:
        fadeAway(_layerColorNode.get(), seconds);
        showTransparent(_detailsNode.get());
        fadeAway(_gridNode.get(), seconds);
        showTransparent(_classicNode.get());
        // Unlike in the other three states, the callback runs before the hide step, so at that
        // moment the details are not yet made opaque and the old layers are not yet hidden.
        runTagged(_classicNode.get(),
            eng::Sequence::create({classicTint(), callBack, hideStep(false, true, true, false, true)}));
        break;
    case BackgroundState::DetailsAndGrid:
        fadeAway(_layerColorNode.get(), seconds);
        showTransparent(_detailsNode.get());
        showTransparent(_gridNode.get());
        fadeAway(_classicNode.get(), seconds);
        runGridFadeIn(seconds, colour, gridThreshold,
            eng::Sequence::create({hideStep(false, true, false, true, true), callBack}));
        break;
    }
}

} // namespace kz2
