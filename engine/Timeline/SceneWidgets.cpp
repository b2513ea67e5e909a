/*
 * Builds the interface widgets of a scene. `makeWidget` picks a maker by the type word; the maker
 * creates the widget, applies the keys special to it and returns it to the scene reader, which
 * sets common properties such as size and position afterwards. Because the size comes later,
 * makers of widgets that would otherwise fit their content only note that one is given. Scroll
 * views and lists share one step for scrolling, which in turn uses the container step that plain
 * layouts use.
 */
#include "Timeline/SceneWidgets.h"

#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Widgets/Button.h"
#include "Widgets/EditBox.h"
#include "Widgets/ImageView.h"
#include "Widgets/Layout.h"
#include "Widgets/ListView.h"
#include "Widgets/LoadingBar.h"
#include "Widgets/Text.h"
#include "Widgets/WidgetScrollView.h"

#include <array>
#include <optional>

namespace eng::scenejson {
namespace {

using namespace eng::ui;

// Widget images are sprite frames of the scene's sheets.
constexpr TextureResType FrameImages = TextureResType::Plist;

// Checks all four numbers but returns only left and top, with a size of zero. Right and bottom
// stay in the description, where `centreOf` reads them once the widget can tell its image's size.
std::optional<Rect> insets(const Json& d, const Reading& reading)
{
    auto found = d.FindMember("insets");
    if (found == d.MemberEnd()) {
        return std::nullopt;
    }
    const Json& v = found->value;
    if (!v.IsArray() || v.Size() != 4 || !v[0].IsNumber() || !v[1].IsNumber() || !v[2].IsNumber()
        || !v[3].IsNumber()) {
        reportf("{}: \"insets\" must be four numbers", reading.source);
        return std::nullopt;
    }
    // Widgets take the centre's corner and a size that is resolved against the image they draw.
    return Rect {v[0].GetFloat(), v[1].GetFloat(), 0, 0};
}

// A choice among named values; the first is the default, and an unknown one is reported.
template<typename E, std::size_t N>
E choice(const Json& d, const char* key, const std::array<std::pair<std::string_view, E>, N>& names,
    const Reading& reading)
{
    // A value of the wrong kind is reported by `text` and then counts as missing, so it gives the
    // default as well. Moving another entry to the front of a table changes what scenes without
    // the key get.
    std::optional<std::string> given = text(d, key, reading);
    if (!given) {
        return names[0].second;
    }
    for (const auto& [name, value] : names) {
        if (*given == name) {
            return value;
        }
    }
    reportf("{}: unknown {} \"{}\"", reading.source, key, *given);
    return names[0].second;
}

// A widget given a size keeps it rather than taking its image's.
void keepGivenSize(Widget* widget, const Json& d)
{
    // Only the presence of the key is tested; the size itself is set later by `applyProperties`.
    // The widget has to stop adapting before that, or its content's size could win over the given
    // one.
    if (d.HasMember("size")) {
        widget->ignoreContentAdaptWithSize(false);
    }
}

// Call this only after `insets` has returned a value for the same description: "insets" is indexed
// here without a check. With an image of 90 by 30 and insets [12, 10, 12, 10] the centre starts at
// (12, 10) and is 66 by 10.
Rect centreOf(const Rect& corner, Size image, const Json& d)
{
    const Json& v = d["insets"];
    return {corner.origin.x, corner.origin.y, image.width - corner.origin.x - v[2].GetFloat(),
        image.height - corner.origin.y - v[3].GetFloat()};
}

Node* makeButton(const Json& d, const Reading& reading)
{
    // A missing image name is passed on as an empty string, so a button may name just its normal
    // image.
    Button* button = Button::create(text(d, "normal", reading).value_or(""),
        text(d, "pressed", reading).value_or(""), text(d, "disabled", reading).value_or(""), FrameImages);
    // The button already has its images here, which is what lets it be asked for the size the
    // insets are taken from.
    if (auto corner = insets(d, reading)) {
        button->setScale9Enabled(true);
        button->setCapInsets(centreOf(*corner, button->getVirtualRendererSize(), d));
    }
    keepGivenSize(button, d);
    if (auto title = text(d, "title", reading)) {
        button->setTitleText(*title);
    }
    if (auto font = text(d, "font", reading)) {
        button->setTitleFontName(*font);
    }
    // Title settings are made only for keys that are present; the rest stay as the button was
    // created.
    if (auto size = number(d, "fontSize", reading)) {
        button->setTitleFontSize(*size);
    }
    return button;
}

Node* makeTextWidget(const Json& d, const Reading& reading)
{
    Text* label = Text::create(text(d, "text", reading).value_or(""), text(d, "font", reading).value_or(""),
        number(d, "fontSize", reading).value_or(0));
    constexpr std::array<std::pair<std::string_view, TextHAlignment>, 3> Alignments {
        {{"left", TextHAlignment::Left}, {"center", TextHAlignment::Center},
            {"right", TextHAlignment::Right}}};
    // Text without "align", or with an unknown one, is set to the left, the first entry of the
    // table.
    label->setTextHorizontalAlignment(choice(d, "align", Alignments, reading));
    keepGivenSize(label, d);
    return label;
}

Node* makeImageView(const Json& d, const Reading& reading)
{
    ImageView* image = ImageView::create(text(d, "frame", reading).value_or(""), FrameImages);
    // As for a button: the image is given at creation, then its size turns the insets into a
    // centre, and the given size is noted last.
    if (auto corner = insets(d, reading)) {
        image->setScale9Enabled(true);
        image->setCapInsets(centreOf(*corner, image->getVirtualRendererSize(), d));
    }
    keepGivenSize(image, d);
    return image;
}

Node* makeLoadingBar(const Json& d, const Reading& reading)
{
    // Without "percent" the bar starts at 0.
    LoadingBar* bar = LoadingBar::create(
        text(d, "frame", reading).value_or(""), FrameImages, number(d, "percent", reading).value_or(0));
    constexpr std::array<std::pair<std::string_view, LoadingBar::Direction>, 2> Ends {
        {{"left", LoadingBar::Direction::Left}, {"right", LoadingBar::Direction::Right}}};
    // "left" is the default direction, being first in the table.
    bar->setDirection(choice(d, "direction", Ends, reading));
    if (auto corner = insets(d, reading)) {
        bar->setScale9Enabled(true);
        bar->setCapInsets(centreOf(*corner, bar->getVirtualRendererSize(), d));
    }
    keepGivenSize(bar, d);
    return bar;
}

// A text field: without a size it takes its background image's, so that a box drawn to fit its frame
// needs no numbers twice.
Node* makeEditBox(const Json& d, const Reading& reading)
{
    const std::string background = text(d, "frame", reading).value_or("");
    Size size;
    // The size is needed already at creation, so it is read here as well as in `applyProperties`.
    // A given size wins over the frame's; with neither, `size` goes on as constructed.
    if (auto given = pair(d, "size", reading)) {
        size = {given->x, given->y};
    } else if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(background)) {
        size = frame->getOriginalSize();
    }
    EditBox* box = EditBox::create(size, background, FrameImages);
    if (auto font = text(d, "font", reading)) {
        box->setFontName(*font);
    }
    if (auto fontSize = number(d, "fontSize", reading)) {
        box->setFontSize(*fontSize);
    }
    if (auto placeholder = text(d, "placeholder", reading)) {
        box->setPlaceHolder(*placeholder);
    }
    // The keys from here back to "font" are each applied only if present, so the box otherwise
    // keeps its own settings.
    if (auto length = integer(d, "maxLength", reading)) {
        box->setMaxLength(*length);
    }
    if (auto shown = text(d, "text", reading)) {
        box->setText(*shown);
    }
    return box;
}

// Keys that every container shares: clipping and a plain background.
void applyContainer(Layout* layout, const Json& d, const Reading& reading)
{
    // Without "clip" the container keeps the setting it was created with.
    if (auto clip = flag(d, "clip", reading)) {
        layout->setClippingEnabled(*clip);
    }
    if (auto found = d.FindMember("background"); found != d.MemberEnd()) {
        const Json& v = found->value;
        auto channel = [](const Json& c) { return c.IsInt() && c.GetInt() >= 0 && c.GetInt() <= 255; };
        if (v.IsArray() && v.Size() == 3 && channel(v[0]) && channel(v[1]) && channel(v[2])) {
            auto byte = [](const Json& c) { return static_cast<std::uint8_t>(c.GetInt()); };
            // The fill type is set together with the colour, so a container without a usable
            // "background" keeps the type it was created with.
            layout->setBackGroundColorType(Layout::BackGroundColorType::Solid);
            layout->setBackGroundColor(Color3B {byte(v[0]), byte(v[1]), byte(v[2])});
        } else {
            reportf("{}: \"background\" must be three integers from 0 to 255", reading.source);
        }
    }
    // Read apart from "background", so it is applied even when no colour is given. It is clamped
    // before narrowing: 400 becomes 255, where the bare cast would give 144.
    if (auto opacity = integer(d, "backgroundOpacity", reading)) {
        layout->setBackGroundColorOpacity(static_cast<std::uint8_t>(std::clamp(*opacity, 0, 255)));
    }
}

Node* makeLayout(const Json& d, const Reading& reading)
{
    Layout* layout = Layout::create();
    constexpr std::array<std::pair<std::string_view, Layout::Type>, 3> Types {
        {{"absolute", Layout::Type::Absolute}, {"vertical", Layout::Type::Vertical},
            {"horizontal", Layout::Type::Horizontal}}};
    // Children are placed absolutely unless the file asks for a row or a column.
    layout->setLayoutType(choice(d, "layout", Types, reading));
    applyContainer(layout, d, reading);
    return layout;
}

// Takes the base type so that lists can use it too; a scroll view is itself a `Layout`, which lets
// the container keys apply to it.
void applyScrolling(ScrollView* view, const Json& d, const Reading& reading)
{
    if (auto bounce = flag(d, "bounce", reading)) {
        view->setBounceEnabled(*bounce);
    }
    applyContainer(view, d, reading);
}

Node* makeScrollView(const Json& d, const Reading& reading)
{
    ScrollView* view = ScrollView::create();
    constexpr std::array<std::pair<std::string_view, ScrollView::Direction>, 3> Directions {
        {{"vertical", ScrollView::Direction::Vertical}, {"horizontal", ScrollView::Direction::Horizontal},
            {"both", ScrollView::Direction::Both}}};
    view->setDirection(choice(d, "direction", Directions, reading));
    // Only this maker reads "innerSize"; the key has no effect on a list.
    if (auto inner = pair(d, "innerSize", reading)) {
        view->setInnerContainerSize({inner->x, inner->y});
    }
    applyScrolling(view, d, reading);
    return view;
}

Node* makeListView(const Json& d, const Reading& reading)
{
    ListView* list = ListView::create();
    // A list runs one way only, so "both" is not in its table: it is reported and becomes
    // vertical.
    constexpr std::array<std::pair<std::string_view, ScrollView::Direction>, 2> Directions {
        {{"vertical", ScrollView::Direction::Vertical}, {"horizontal", ScrollView::Direction::Horizontal}}};
    list->setDirection(choice(d, "direction", Directions, reading));
    if (auto margin = number(d, "margin", reading)) {
        list->setItemsMargin(*margin);
    }
    applyScrolling(list, d, reading);
    return list;
}

} // namespace

// Null for a word that is not in the table, without a report: `makeNode` makes the report when it
// gets null back.
Node* makeWidget(std::string_view type, const Json& description, const Reading& reading)
{
    using Maker = Node* (*)(const Json&, const Reading&);
    // A new widget needs an entry here and a matching count. More entries than the count do not
    // compile; fewer leave trailing ones with an empty name and a null maker.
    constexpr std::array<std::pair<std::string_view, Maker>, 8> Makers {
        {{"button", makeButton}, {"textWidget", makeTextWidget}, {"editBox", makeEditBox},
            {"imageView", makeImageView}, {"loadingBar", makeLoadingBar}, {"layout", makeLayout},
            {"scrollView", makeScrollView}, {"listView", makeListView}}};
    for (const auto& [name, make] : Makers) {
        if (type == name) {
            return make(description, reading);
        }
    }
    return nullptr;
}

} // namespace eng::scenejson
