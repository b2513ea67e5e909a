/*
 * Shows a yes or no question over a dimmed screen and reports the answer once. The card hangs
 * under a dim layer that is made anew for each showing, and the layer below has its event
 * listeners paused until the card has slid out. A tap goes through answer, which starts the way
 * out and then calls the opener's callback. The card itself is kept between showings, so it can be
 * brought in again.
 */
#include "UI/PurchaseCardController.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/SceneMessages.h"
#include "EngineExt/NodeHelpers.h"
#include "Input/EventDispatcher.h"
#include "Render/LayerColor.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/Text.h"
#include "Widgets/Widget.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr int CoverZOrder = 2;
constexpr float CardHeight = 0.53f; // of the visible height
constexpr float OffScreen = 640.0f; // points left and right of the card's place
constexpr float SlideSeconds = 0.5f;
constexpr std::uint8_t DimOpacity = 125;
constexpr eng::Color4B Black {0, 0, 0, 255};

float cardY()
{
    return CardHeight * eng::Director::getInstance()->getVisibleSize().height;
}

eng::EventDispatcher* dispatcher()
{
    return eng::Director::getInstance()->getEventDispatcher();
}

} // namespace

PurchaseCardController* PurchaseCardController::create()
{
    return eng::createAutoreleased<PurchaseCardController>();
}

PurchaseCardController::~PurchaseCardController()
{
    // The card may outlive its controller on screen; its buttons then answer no one.
    for (const eng::RefPtr<eng::ui::Widget>& button : {_yesButton, _noButton}) {
        // The listeners hold a plain pointer to this controller, so they are cleared before it
        // goes. A scene without one of the buttons leaves that pointer null.
        if (button) {
            button->addClickEventListener(nullptr);
        }
    }
}

bool PurchaseCardController::init()
{
    _card = SceneFileCache::getInstance().createNode(CardScene);
    if (!_card) {
        return false;
    }
    eng::Node* cover = findFirstNodeWithName("Cover", _card.get());
    if (cover != nullptr) {
        cover->setLocalZOrder(CoverZOrder);
        _yesButton = dynamic_cast<eng::ui::Widget*>(findFirstNodeWithName("YesButton", cover));
        _noButton = dynamic_cast<eng::ui::Widget*>(findFirstNodeWithName("NoButton", cover));
    }
    // The buttons belong to the card, which keeps this controller alive while it is up.
    if (_yesButton) {
        _yesButton->addClickEventListener([this](eng::Ref* sender) { onYesButtonTouched(sender); });
    }
    if (_noButton) {
        _noButton->addClickEventListener([this](eng::Ref* sender) { onNoButtonTouched(sender); });
    }
    return true;
}

void PurchaseCardController::setInfo(const eng::ValueMap& info)
{
    const auto price = info.find("price");
    if (price == info.end() || !_card) {
        return;
    }
    eng::Node* cover = findFirstNodeWithName("Cover", _card.get());
    if (auto* text = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("DescLabel", cover))) {
        // A price of 250 reads "the item for 250 coins?".
        text->setString(fmt::format("the item for {} coins?", price->second.asInt()));
    }
}

void PurchaseCardController::animateCardIntoView()
{
    const float y = cardY();
    // Opens the card for one new answer; without this a card shown again would ignore its buttons.
    _answered = false;
    _card->stopAllActions();
    _card->setPosition({-OffScreen, y});
    _dim = eng::LayerColor::create(Black);
    _dim->setOpacity(0);
    // A node can have only one parent, so the card leaves any former one before it joins the new
    // dim layer.
    _card->removeFromParent();
    _dim->addChild(_card.get());
    _heldLayer = getSceneLayerNode(SceneLayerIndex::OverFade);
    if (_heldLayer) {
        // The pause takes in the layer's present children, so it must come before the dim layer is
        // added. The other order would pause the Yes and No buttons along with everything below.
        dispatcher()->pauseEventListenersForTarget(_heldLayer.get(), true);
        addNodeToLayerWithCameraMask(_dim.get(), _heldLayer.get(), 0);
    }
    _dim->runAction(eng::FadeTo::create(SlideSeconds, DimOpacity));
    _card->runAction(eng::EaseBackOut::create(eng::MoveTo::create(SlideSeconds, {0.0f, y})));
}

void PurchaseCardController::animateCardOutView()
{
    // Without a dim layer the card is not up, so there is nothing to slide out and no listeners to
    // resume.
    if (!_dim) {
        return;
    }
    // The final callback holds this reference, so the controller lives until the slide ends even
    // if its opener lets go of it at once. The reference goes when the action is released.
    eng::RefPtr<PurchaseCardController> keep(this);
    _dim->runAction(eng::FadeTo::create(SlideSeconds, 0));
    _card->stopAllActions();
    _card->runAction(eng::Sequence::create({
        eng::EaseBackIn::create(eng::MoveTo::create(SlideSeconds, {OffScreen, cardY()})),
        eng::CallFunc::create([keep] {
            if (keep->_heldLayer) {
                // Touches below come back only here, at the end of the slide, and the held layer
                // is dropped so that they are resumed once.
                dispatcher()->resumeEventListenersForTarget(keep->_heldLayer.get(), true);
                keep->_heldLayer = nullptr;
            }
            // Moving the pointer out leaves _dim empty, which marks the card as down, while the
            // local reference keeps the layer alive through its removal.
            eng::RefPtr<eng::LayerColor> dim = std::move(keep->_dim);
            dim->removeFromParent();
            keep->_card->removeFromParent();
        }),
    }));
}

void PurchaseCardController::answer(bool yes)
{
    // A second tap while the card leaves would buy the item twice.
    if (_answered) {
        return;
    }
    // Set before the callback runs, so a callback that leads back here finds the question already
    // answered. The callback itself runs at the start of the slide, not after it.
    _answered = true;
    animateCardOutView();
    if (_callback) {
        _callback(yes);
    }
}

void PurchaseCardController::onYesButtonTouched(eng::Ref* /*sender*/)
{
    answer(true);
}

void PurchaseCardController::onNoButtonTouched(eng::Ref* /*sender*/)
{
    answer(false);
}

} // namespace kz2
