/*
 * Makes the texts and links of a card and brings the card in. `addText` attaches its text to the
 * holder, while `makeLink` returns a link without a parent, which the caller has to place and add.
 * `popIn` puts the card in a dimming layer and that layer on the parent, the chain that a later
 * fade-out relies on.
 */
#include "UI/ConsentCardLinks.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Application.h"
#include "EngineExt/TextWidgets.h"
#include "Render/LayerColor.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/Text.h"

namespace kz2::cards {
namespace {

constexpr eng::Color4B Ink {0, 0, 0, 255};
constexpr eng::Color3B UnderlineGrey {100, 100, 100};
constexpr float LinkSelectScale = 0.04f; // grows by 4% while pressed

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

} // namespace

eng::ui::Text* addText(eng::Node* holder, std::string_view text, float fontSize)
{
    if (holder == nullptr) {
        return nullptr;
    }
    eng::ui::Text* label = eng::ui::Text::create(text, Font, fontSize);
    label->setTextColor(Ink);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextHorizontalAlignment(eng::TextHAlignment::Center);
    label->setTextVerticalAlignment(eng::TextVAlignment::Center);
    // A made text draws through an inner label, which fades with the card only when passed on.
    label->setCascadeOpacityEnabled(true);
    const eng::Size area = holder->getContentSize();
    // A holder of size 0 by 0 gives no area to wrap in, and the position below becomes (0, 0), its
    // origin.
    if (area.width > 0.0f && area.height > 0.0f) {
        label->setTextAreaSize(area);
    }
    label->setPosition({area.width / 2.0f, area.height / 2.0f});
    holder->addChild(label);
    return label;
}

eng::ui::Text* makeLink(std::string_view text, std::string url, float fontSize)
{
    TextEnh* link = TextEnh::create();
    link->setFontName(Font);
    link->setFontSize(fontSize);
    link->setString(text);
    link->setTextColor(Ink);
    link->setAnchorPoint({0.5f, 0.5f});
    link->setTextHorizontalAlignment(eng::TextHAlignment::Center);
    link->setTextVerticalAlignment(eng::TextVAlignment::Center);
    if (LabelEnh* label = link->getLabelEnh()) {
        label->underlineColor = UnderlineGrey;
        label->enableUnderline();
        label->setCascadeOpacityEnabled(true);
    }
    link->setCascadeOpacityEnabled(true);
    link->setTouchEnabled(true);
    link->setTouchScaleChangeEnabled(true);
    link->setOnSelectScale(LinkSelectScale);
    // The listener owns its copy of the address, so the caller's string may go once the link is
    // made.
    link->addClickEventListener([address = std::move(url)](eng::Ref*) {
        if (!address.empty()) {
            eng::Application::openURL(address);
        }
    });
    return link;
}

void popIn(eng::Node* card, eng::Node* parent)
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // A view of 640 by 1136 puts the card at (320, 602), slightly above the middle.
    card->setPosition({visible.width * CardX, visible.height * CardY});
    card->setScale(StartScale);
    card->setOpacity(StartOpacity);
    // The layer's colour is full black but its opacity starts at 0, and the fade stops at 75 of
    // 255, about 29%.
    eng::LayerColor* dim = eng::LayerColor::create({0, 0, 0, 255});
    dim->setOpacity(0);
    dim->addChild(card);
    addNodeToLayerWithCameraMask(dim, parent, 0);
    dim->runAction(eng::FadeTo::create(DimInSeconds, DimOpacity));
    // The scale runs from 0.75 to 1.1, 0.95 and 1.0 in 0.3 + 0.225 + 0.225 = 0.75 s, as long as
    // the dimming takes. The easing wraps the whole sequence, so it bends time across all three
    // steps together and not within each one.
    auto* pop
        = eng::EaseInOut::create(eng::Sequence::create({eng::ScaleTo::create(PopSeconds[0], PopScales[0]),
                                     eng::ScaleTo::create(PopSeconds[1], PopScales[1]),
                                     eng::ScaleTo::create(PopSeconds[2], PopScales[2])}),
            PopEaseRate);
    card->runAction(eng::Spawn::create({pop, eng::FadeTo::create(CardFadeInSeconds, 255)}));
}

} // namespace kz2::cards
