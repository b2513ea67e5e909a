/*
 * Builds the consent card from its editor scene, shows it over a dimmed layer and hands one answer
 * to `onAnswer`. `init` must succeed before `animateCardIntoView`, which gives the card its
 * dimming layer as parent; through that parent `animateCardOutView` later fades the dimming and
 * `finish` removes it. `_answered` is set by the first answer and not set back here, so one
 * controller serves one answer.
 */
#include "UI/ConsentCardController.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "EngineExt/NodeHelpers.h"
#include "Managers/ConfigurationSettings.h"
#include "Render/LayerColor.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Text/Label.h"
#include "UI/ConsentCardLinks.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/Text.h"
#include "Widgets/Widget.h"

namespace kz2 {
namespace {

constexpr float TopFontSize = 30.0f;
constexpr float TopKerning = 0.79f; // points between letters
constexpr float LinkFontSize = 28.0f;
// The smallest that keeps its lowercase letters 8 pixels high in the smallest window.
constexpr float BottomFontSize = 24.0f;
constexpr int CoverZOrder = 2;
constexpr float DimOutSeconds = 0.5f;
constexpr float CardOutSeconds = 0.25f;

// Centres a link in the holder of that name, so a 400 by 60 holder puts it at (200, 30). When the
// cover has no such holder the link is left out and the card still loads.
void addLink(eng::Node* cover, const char* holderName, const char* text, const std::string& url)
{
    eng::Node* holder = findFirstNodeWithName(holderName, cover);
    if (holder == nullptr) {
        return;
    }
    eng::ui::Text* link = cards::makeLink(text, url, LinkFontSize);
    const eng::Size area = holder->getContentSize();
    link->setPosition({area.width / 2.0f, area.height / 2.0f});
    holder->addChild(link);
}

} // namespace

ConsentCardController* ConsentCardController::create()
{
    return eng::createAutoreleased<ConsentCardController>();
}

bool ConsentCardController::init()
{
    _card = SceneFileCache::getInstance().createNode(SceneName);
    if (_card == nullptr) {
        return false;
    }
    // A card without its cover and button could never be answered, and the start would wait for
    // ever; the cache gives an empty node for a missing file.
    eng::Node* cover = findFirstNodeWithName("Cover", _card.get());
    _agreeButton = dynamic_cast<eng::ui::Widget*>(findFirstNodeWithName("AgreeButton", cover));
    if (cover == nullptr || _agreeButton == nullptr) {
        return false;
    }
    cover->setLocalZOrder(CoverZOrder);
    // The button lives inside the card, which the creator keeps alive while it is shown.
    _agreeButton->addClickEventListener([this](eng::Ref* button) { onAgreeButtonTouched(button); });
    if (eng::ui::Text* top = cards::addText(findFirstNodeWithName("TextNodeTop", cover),
            "before you start jumping you must accept our:", TopFontSize)) {
        top->getVirtualRenderer()->setAdditionalKerning(TopKerning);
    }
    const OnlineSettings& settings = onlineSettings();
    addLink(cover, "TextNodeLink1", "terms of use", settings.termsPageUrl);
    addLink(cover, "TextNodeLink2", "privacy policy", settings.privacyPageUrl);
    cards::addText(findFirstNodeWithName("TextNodeBottom", cover),
        "by tapping accept you confirm that you accept and will comply with\nthe privacy policy and terms of "
        "use",
        BottomFontSize);
    return true;
}

void ConsentCardController::onAgreeButtonTouched(eng::Ref* /*button*/)
{
    animateCardOutView(true);
}

void ConsentCardController::onDisagreeButtonTouched(eng::Ref* /*button*/)
{
    animateCardOutView(false);
}

void ConsentCardController::animateCardIntoView(eng::Node* parent)
{
    cards::popIn(_card.get(), parent);
    _keys.listen(_card.get(), {{_agreeButton, [this] { onAgreeButtonTouched(_agreeButton); }}}, 0);
}

bool ConsentCardController::isOnScreen() const
{
    return _card && _card->getParent() != nullptr && !_answered;
}

void ConsentCardController::animateCardOutView(bool agreed)
{
    // The card's parent is the dimming layer from `popIn`; without one the card is not in view and
    // there is nothing to fade or answer.
    eng::Node* dim = _card ? _card->getParent() : nullptr;
    if (_answered || dim == nullptr) {
        return;
    }
    _answered = true;
    _answer = agreed;
    _keys.stop();
    // The closure holds a reference, so the controller lives until `finish` has run even if its
    // owner lets go during the fade.
    eng::RefPtr<ConsentCardController> keep(this);
    // The dimming takes 0.5 s and the card 0.25 s, so the card has already faded out when `finish`
    // runs.
    dim->runAction(eng::Sequence::create(
        {eng::FadeTo::create(DimOutSeconds, 0), eng::CallFunc::create([keep] { keep->finish(); })}));
    _card->runAction(eng::FadeTo::create(CardOutSeconds, 0));
}

void ConsentCardController::finish()
{
    // The local reference keeps the dimming layer alive after it leaves its own parent, so the
    // card can still be taken out of it. `onAnswer` comes last, when both are out of the scene.
    if (eng::RefPtr<eng::Node> dim = _card->getParent()) {
        dim->removeFromParent();
        _card->removeFromParent();
    }
    if (onAnswer) {
        onAnswer(_answer);
    }
}

} // namespace kz2
