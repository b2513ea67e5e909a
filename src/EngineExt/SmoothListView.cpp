/*
 * Fades the parts of list rows near the view's top and bottom, treats overscroll too small to see
 * as none, and times the showing of the scroll bars. The fade is worked out afresh in visit, just
 * before the base class draws, from where the rows stand in that frame. Both scroll bar methods
 * stop a bar's running actions, so a new call replaces an earlier presentation.
 */
#include "EngineExt/SmoothListView.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float FadeBand = 40.0f; // points over which a row fades at an edge
constexpr float TopGap = 10.0f; // points below the top where the fade reaches nothing
constexpr float Opaque = 255.0f;
constexpr float RestingAmount = 0.00025f; // points: a list this close to its limits is at rest
constexpr float BarFadeInSeconds = 0.4f;
constexpr float BarHoldSeconds = 1.0f;

} // namespace

// At a height of 200 the top fade ends at 190: y = 170 gives 255 - 255 * 20 / 40 = 127.5, cut to
// 127. In the bottom band y = 10 gives 63. The clamp holds rows between the bands at 255 and rows
// below the view at 0.
std::uint8_t edgeFadeOpacity(float y, float height)
{
    float top = height - TopGap;
    if (y >= top) {
        return 0;
    }
    // The top band wins where a short view's two bands overlap.
    float faded = y > top - FadeBand ? Opaque - Opaque * (y - (top - FadeBand)) / FadeBand
                                     : Opaque * std::clamp(y / FadeBand, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::trunc(faded));
}

SmoothListView* SmoothListView::create()
{
    return eng::createAutoreleased<SmoothListView>();
}

void SmoothListView::visit(eng::Renderer& renderer)
{
    if (isVisible()) {
        float height = getContentSize().height;
        float inner = getInnerContainer()->getPosition().y;
        for (eng::ui::Widget* item : getItems()) {
            float itemY = inner + item->getPosition().y;
            for (eng::Node* part : item->getChildren()) {
                // Overwrites, on each visible frame, whatever opacity a row's direct child was
                // given elsewhere.
                part->setOpacity(edgeFadeOpacity(itemY + part->getPosition().y, height));
            }
        }
    }
    ListView::visit(renderer);
}

eng::Vec2 SmoothListView::getHowMuchOutOfBoundary(eng::Vec2 addition)
{
    // Only the stored amount is filtered, and only when both axes are tiny: (0.0001, 3) comes back
    // whole.
    if (addition == eng::Vec2 {} && !_outOfBoundaryAmountDirty) {
        eng::Vec2 amount = _outOfBoundaryAmount;
        if (std::abs(amount.x) <= RestingAmount && std::abs(amount.y) <= RestingAmount) {
            return {};
        }
        return amount;
    }
    return ListView::getHowMuchOutOfBoundary(addition);
}

void SmoothListView::presentScrollBar(float delaySeconds, std::uint8_t opacity)
{
    for (eng::ui::ScrollViewBar* bar : {getVerticalScrollBar(), getHorizontalScrollBar()}) {
        if (bar == nullptr) {
            continue;
        }
        bar->stopAllActions();
        bar->setAutoHideEnabled(false);
        bar->setDrawnOpacity(0);
        auto fade = [bar, opacity](float value) {
            bar->setOpacity(opacity);
            bar->setDrawnOpacity(static_cast<std::uint8_t>(value));
        };
        // With a delay of 0.5 s the fade runs from 0.5 to 0.9 s and the bar holds until 1.9 s.
        // Auto-hide stays off until the last step, so it cannot cut the sequence short.
        bar->runAction(eng::Sequence::create({eng::DelayTime::create(delaySeconds),
            eng::ActionFloat::create(BarFadeInSeconds, 0, static_cast<float>(opacity), fade),
            eng::DelayTime::create(BarHoldSeconds),
            eng::CallFunc::create([bar] { bar->setAutoHideEnabled(true); })}));
    }
}

void SmoothListView::hideScrollBar()
{
    for (eng::ui::ScrollViewBar* bar : {getVerticalScrollBar(), getHorizontalScrollBar()}) {
        if (bar != nullptr) {
            bar->setDrawnOpacity(0);
            bar->stopAllActions();
        }
    }
}

} // namespace kz2
