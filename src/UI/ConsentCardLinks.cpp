#include "UI/ConsentCardLinks.h"

#include "Base/Application.h"
#include "EngineExt/TextWidgets.h"
#include "Widgets/Text.h"

namespace kz2::cards {
namespace {

constexpr eng::Color4B Ink {0, 0, 0, 255};
constexpr eng::Color3B UnderlineGrey {100, 100, 100};
constexpr float LinkSelectScale = 0.04f; // grows by 4% while pressed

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
    const eng::Size area = holder->getContentSize();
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
    link->addClickEventListener([address = std::move(url)](eng::Ref*) {
        if (!address.empty()) {
            eng::Application::openURL(address);
        }
    });
    return link;
}

} // namespace kz2::cards
