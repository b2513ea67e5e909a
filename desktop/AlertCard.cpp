/*
 * Shows alerts as cards inside the game, one at a time, and passes each caller the choice that was
 * made. present queues a request, showNext builds the card for the oldest one, and answer takes
 * the card down, calls the caller back and goes on to the next. While a card is up it holds a
 * touch listener ahead of the others, the keys, and a per-frame update that keeps it on the
 * running scene; leave gives these up before the card fades.
 */
#include "AlertCard.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Report.h"
#include "EngineExt/NodeHelpers.h"
#include "Input/Event.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"
#include "UI/ConsentCardLinks.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"

#include <fmt/format.h>

#include <limits>

namespace kz2::desktop {
namespace {

constexpr float MessageFontSize = 30.0f;
constexpr float ButtonsY = 74.0f; // points above the card's foot
// Gaps between the centres of the buttons and their scale, by how many show.
constexpr std::array<float, 3> ButtonGaps {0.0f, 240.0f, 180.0f}; // points
constexpr std::array<float, 3> ButtonScales {1.0f, 1.0f, 0.8f};
// Ahead of every other touch listener, the game's own included.
constexpr int TouchPriority = std::numeric_limits<int>::min();
constexpr float OutSeconds = 0.2f;

eng::EventDispatcher* dispatcher()
{
    return eng::Director::getInstance()->getEventDispatcher();
}

// None has no text of its own and falls to the positive one with the default case.
const std::string& textOf(const AlertRequest& request, AlertChoice choice)
{
    switch (choice) {
    case AlertChoice::Negative:
        return request.negative;
    case AlertChoice::Neutral:
        return request.neutral;
    default:
        return request.positive;
    }
}

} // namespace

AlertCards::AlertCards() = default;

// The listener and the scheduled update both call back into this object, so they are withdrawn
// before it goes. Answers still waiting are dropped without being called.
AlertCards::~AlertCards()
{
    if (_touches) {
        dispatcher()->removeEventListener(_touches.get());
    }
    eng::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

// With no card up the request is shown at once. If it cannot be shown, the caller's answer arrives
// as None before this returns.
void AlertCards::present(const AlertRequest& request, AlertAnswer answer)
{
    _waiting.push_back({request, std::move(answer)});
    if (!isShowing()) {
        showNext();
    }
}

// Gives null for a choice that the current alert does not offer, whether its button is hidden or
// absent from the scene.
eng::ui::Widget* AlertCards::button(AlertChoice choice) const
{
    for (const auto& [which, widget] : _buttons) {
        if (which == choice && widget != nullptr && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

void AlertCards::showNext()
{
    // answer calls showNext again, so by the time a failed build returns here the queue may be
    // empty or another card may be up. Both conditions are therefore checked on each turn.
    while (!_waiting.empty() && !isShowing()) {
        // Taken off the queue before building, so that a nested call starts with the request after
        // it.
        Waiting next = std::move(_waiting.front());
        _waiting.pop_front();
        _answer = std::move(next.answer);
        if (!build(next.request)) {
            // The game goes on unanswered rather than wait for an alert that cannot show.
            answer(AlertChoice::None);
        }
    }
}

bool AlertCards::build(const AlertRequest& request)
{
    eng::Node* scene = eng::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return false;
    }
    eng::Node* card = SceneFileCache::getInstance().createNode(SceneName);
    eng::Node* cover = card != nullptr ? findFirstNodeWithName("Cover", card) : nullptr;
    // The order matters: buttons are laid out from left to right in it, and index 2 is used
    // elsewhere as the positive button.
    _buttons = {{{AlertChoice::Negative, nullptr}, {AlertChoice::Neutral, nullptr},
        {AlertChoice::Positive, nullptr}}};
    for (auto& [choice, widget] : _buttons) {
        const char* name = choice == AlertChoice::Negative ? "NegativeButton"
            : choice == AlertChoice::Neutral               ? "NeutralButton"
                                                           : "PositiveButton";
        widget
            = cover != nullptr ? dynamic_cast<eng::ui::Button*>(findFirstNodeWithName(name, cover)) : nullptr;
    }
    // Only the positive button is required; a missing negative or neutral one is skipped in the
    // later loops.
    if (cover == nullptr || _buttons[2].second == nullptr) {
        // Reported once, not for each alert that fails.
        if (!_toldMissing) {
            _toldMissing = true;
            eng::report(fmt::format(
                "skeno/{}.scene: no alert card with a positive button; alerts go unanswered", SceneName));
        }
        return false;
    }
    // Set only after the checks that can fail, so a failed build has no new card to take down.
    _card = card;
    if (auto* title = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("TitleText", cover))) {
        title->setString(request.title);
    }
    cards::addText(findFirstNodeWithName("TextNodeMessage", cover), request.message, MessageFontSize);
    layOutButtons(request);
    // The card needs its parent before the next line raises it; follow and leave work on that same
    // parent.
    cards::popIn(card, scene);
    card->getParent()->setLocalZOrder(ZOrder);
    takeTouches();
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, [this](float) { follow(); });
    std::vector<CardKeys::Button> keyed;
    // Ends as the index of the last visible button: with negative and positive showing, keyed
    // holds two and the focus is 1.
    std::size_t focused = 0;
    for (const auto& [choice, widget] : _buttons) {
        if (widget != nullptr && widget->isVisible()) {
            // Copied to a plain local because a structured binding cannot be captured by a lambda
            // before C++20.
            const AlertChoice chosen = choice;
            keyed.push_back({widget, [this, chosen] { answer(chosen); }});
            // The positive answer is the one that a phone's dialog offers first.
            focused = keyed.size() - 1;
        }
    }
    _keys.onBack = [this] { answer(AlertChoice::None); };
    _keys.listen(card, std::move(keyed), focused);
    return true;
}

void AlertCards::layOutButtons(const AlertRequest& request)
{
    std::vector<eng::ui::Button*> shown;
    for (const auto& [choice, widget] : _buttons) {
        if (widget == nullptr) {
            continue;
        }
        const std::string& text = textOf(request, choice);
        // An empty text means that the alert does not offer this choice.
        widget->setVisible(!text.empty());
        widget->setTouchEnabled(false); // the card's own listener hands it its touches
        if (!text.empty()) {
            widget->setTitleText(text);
            shown.push_back(widget);
        }
    }
    if (shown.empty()) {
        // A dialog with no button at all still needs a way out.
        _buttons[2].second->setVisible(true);
        shown.push_back(_buttons[2].second);
    }
    const std::size_t count = shown.size();
    const float middle = _card->getContentSize().width / 2.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // Spreads the buttons evenly about the card's middle: two stand at -120 and 120, three at
        // -180, 0 and 180, and a single one at 0.
        const float offset
            = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * ButtonGaps[count - 1];
        shown[i]->setPosition({middle + offset, ButtonsY});
        shown[i]->setScale(ButtonScales[count - 1]);
    }
}

void AlertCards::takeTouches()
{
    _touches = eng::EventListenerTouchOneByOne::create();
    _touches->setSwallowTouches(true);
    // Every touch is the card's: one on a button goes to that button, any other ends there.
    _touches->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        // Forgets any earlier press, then offers the touch to the visible buttons in turn; the
        // first to accept it receives the rest of that touch.
        _pressed = nullptr;
        for (const auto& [choice, widget] : _buttons) {
            if (widget != nullptr && widget->isVisible() && widget->onTouchBegan(touch, event)) {
                _pressed = widget;
                break;
            }
        }
        return true;
    };
    _touches->onTouchMoved = [this](eng::Touch* touch, eng::Event* event) {
        if (_pressed) {
            _pressed->onTouchMoved(touch, event);
        }
    };
    _touches->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) {
        // Ending a touch can click the button, which runs answer and takes the card down. The
        // press is moved into a local first, which keeps the widget alive until the call returns
        // and leaves the member free for the next card.
        if (eng::RefPtr<eng::ui::Widget> pressed = std::move(_pressed)) {
            pressed->onTouchEnded(touch, event);
        }
    };
    _touches->onTouchCancelled = [this](eng::Touch* touch, eng::Event* event) {
        if (eng::RefPtr<eng::ui::Widget> pressed = std::move(_pressed)) {
            pressed->onTouchCancelled(touch, event);
        }
    };
    // A fixed priority ties the listener to no node, so removing the card does not remove it;
    // leave and the destructor do so by hand.
    dispatcher()->addEventListenerWithFixedPriority(_touches.get(), TouchPriority);
    for (const auto& [choice, widget] : _buttons) {
        if (widget != nullptr) {
            const AlertChoice chosen = choice;
            widget->addClickEventListener([this, chosen](eng::Ref*) { answer(chosen); });
        }
    }
}

void AlertCards::follow()
{
    // A scene that takes over while the alert is up would hide it and leave its listeners holding
    // every touch and key: the alert moves onto the new scene.
    eng::Node* scene = eng::Director::getInstance()->getRunningScene();
    eng::RefPtr<eng::Node> dim = _card ? _card->getParent() : nullptr;
    if (scene == nullptr || dim == nullptr || dim->getParent() == scene) {
        return;
    }
    // The local reference keeps the parent alive between its two scenes, and passing false leaves
    // its running actions in place.
    dim->removeFromParentAndCleanup(false);
    addNodeToLayerWithCameraMask(dim.get(), scene, ZOrder);
}

// The order lets the callback present another alert. The stored answer is cleared first, so it
// cannot be called twice, and the card is taken down before the call, so a new alert can show at
// once. The final showNext then picks up what was already waiting.
void AlertCards::answer(AlertChoice choice)
{
    AlertAnswer answered = std::move(_answer);
    _answer = nullptr;
    if (isShowing()) {
        leave();
    }
    if (answered) {
        answered(choice);
    }
    showNext();
}

void AlertCards::leave()
{
    _keys.stop();
    eng::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    if (_touches) {
        dispatcher()->removeEventListener(_touches.get());
        _touches = nullptr;
    }
    for (const auto& [choice, widget] : _buttons) {
        if (widget != nullptr) {
            // The buttons stay on screen while the card fades, and a late click must not answer
            // the next alert.
            widget->addClickEventListener(nullptr);
        }
    }
    _buttons = {};
    // Moving the card out frees the member for the next alert while this one is still fading.
    eng::RefPtr<eng::Node> card = std::move(_card);
    eng::RefPtr<eng::Node> dim = card->getParent();
    if (dim == nullptr) {
        return;
    }
    // What the card leaves behind fades on its own; the next alert does not wait for it.
    dim->runAction(eng::Sequence::create(
        {eng::FadeTo::create(OutSeconds, 0), eng::CallFunc::create([dim] { dim->removeFromParent(); })}));
    // Fades over the same time as its parent, which removes itself, and the card with it, at the
    // end.
    card->runAction(eng::FadeTo::create(OutSeconds, 0));
}

} // namespace kz2::desktop
