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
constexpr float BottomFontSize = 23.0f;
constexpr int CoverZOrder = 2;
constexpr float CardX = 0.5f; // of the visible width
constexpr float CardY = 0.53f; // of the visible height
constexpr float StartScale = 0.75f;
constexpr std::uint8_t StartOpacity = 125;
constexpr std::uint8_t DimOpacity = 75;
constexpr float DimInSeconds = 0.75f;
constexpr float CardFadeInSeconds = 0.2625f;
constexpr float PopEaseRate = 2.0f;
constexpr float PopSeconds[] = {0.3f, 0.225f, 0.225f};
constexpr float PopScales[] = {1.1f, 0.95f, 1.0f};
constexpr float DimOutSeconds = 0.5f;
constexpr float CardOutSeconds = 0.25f;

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
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    _card->setPosition({visible.width * CardX, visible.height * CardY});
    _card->setScale(StartScale);
    _card->setOpacity(StartOpacity);
    eng::LayerColor* dim = eng::LayerColor::create({0, 0, 0, 255});
    dim->setOpacity(0);
    dim->addChild(_card.get());
    addNodeToLayerWithCameraMask(dim, parent, 0);
    dim->runAction(eng::FadeTo::create(DimInSeconds, DimOpacity));
    auto* pop
        = eng::EaseInOut::create(eng::Sequence::create({eng::ScaleTo::create(PopSeconds[0], PopScales[0]),
                                     eng::ScaleTo::create(PopSeconds[1], PopScales[1]),
                                     eng::ScaleTo::create(PopSeconds[2], PopScales[2])}),
            PopEaseRate);
    _card->runAction(eng::Spawn::create({pop, eng::FadeTo::create(CardFadeInSeconds, 255)}));
}

bool ConsentCardController::isOnScreen() const
{
    return _card && _card->getParent() != nullptr && !_answered;
}

void ConsentCardController::animateCardOutView(bool agreed)
{
    eng::Node* dim = _card ? _card->getParent() : nullptr;
    if (_answered || dim == nullptr) {
        return;
    }
    _answered = true;
    _answer = agreed;
    eng::RefPtr<ConsentCardController> keep(this);
    dim->runAction(eng::Sequence::create(
        {eng::FadeTo::create(DimOutSeconds, 0), eng::CallFunc::create([keep] { keep->finish(); })}));
    _card->runAction(eng::FadeTo::create(CardOutSeconds, 0));
}

void ConsentCardController::finish()
{
    if (eng::RefPtr<eng::Node> dim = _card->getParent()) {
        dim->removeFromParent();
        _card->removeFromParent();
    }
    if (onAnswer) {
        onAnswer(_answer);
    }
}

} // namespace kz2
