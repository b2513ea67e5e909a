/*
 * Runs the birth-year card from building it to its removal. The init path loads the scene, fills a
 * looping wheel with year cells, wires the buttons and lays out the links. Arrow touches and keys
 * move the wheel, its scroll callback restyles the years, and convertOffsetToAge turns the page in
 * the middle into _selectedAge, which decides whether OK shows. OK passes on the age, stores the
 * birth year and starts the fade, whose end calls finish. The _cells records tie each wheel
 * position to its text and age, and _leaving lets the way out start only once.
 */
#include "UI/AgeGateCardController.h"

#include "Base/Random.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "EngineExt/ButtonEnh.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollPageLoopView.h"
#include "EngineExt/SimpleLayout.h"
#include "Managers/AdsManager.h"
#include "Managers/ConfigurationSettings.h"
#include "Render/LayerColor.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/AgeGateWheel.h"
#include "UI/ConsentCardLinks.h"
#include "Utils/Curves.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"

#include <ctime>
#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr const char* BirthYearKey = "KZ2_USR_YEAR";
constexpr const char* YearFont = "fonts/display_extrabold.ttf";
constexpr float YearFontSize = 54.0f;
constexpr const char* EmDash = "\u2014";
constexpr eng::Size WheelView {531.0f, 200.0f}; // points
constexpr eng::Vec2 WheelAt {11.0f, 115.0f}; // points in the cover
constexpr std::uint8_t WheelRed = 255;
constexpr std::uint8_t WheelBlue = 202;
constexpr int WheelGreenMost = 255;
constexpr float CellShift = 35.0f; // points: the cells' x lies left of their page
constexpr int WheelZOrder = 1;
constexpr eng::Vec2 YearAt {100.0f, 140.0f}; // points in a cell
// At full lift a year stands at y 90, which is 140 less 50.
constexpr float YearRise = 50.0f; // points a year drops as it comes forward
constexpr float FarScale = 0.5f;
constexpr eng::Color4B FarInk {77, 77, 77, 255};
constexpr eng::Color4B NearInk {50, 50, 50, 255};
constexpr float TapSpeed = 1200.0f; // points a second
constexpr float ArrowSpeed = 500.0f; // points a second
constexpr int RampTag = 100013;
constexpr int HoldTag = 100014;
constexpr float RampSeconds = 0.5f;
constexpr float HoldStepSeconds = 1.0f / 60.0f;
constexpr float TopStep = 11.0f; // points a frame while held
constexpr eng::Size ArrowTouchArea {150.0f, 150.0f}; // points
constexpr float LinkFontSize = 28.0f;
constexpr float LinkGap = 10.0f; // points between the words of the links line
constexpr float DimOutSeconds = 0.5f;
constexpr float WheelOutSeconds = 0.1f;
constexpr float CardOutSeconds = 0.25f;
// A zero-based index into the list that animateCardIntoView gives to _keys; it has to change with
// the order of that list.
constexpr std::size_t FocusOnNext = 2; // of Prev, OK and Next

// The year in local time: a tm_year of 130 means 2030. When the time cannot be converted, the
// earliest year the wheel accepts stands in.
std::int32_t clockYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (localtime_r(&now, &local) == nullptr) {
        return agegate::EarliestCurrentYear;
    }
    constexpr std::int32_t TmYearBase = 1900;
    return local.tm_year + TmYearBase;
}

} // namespace

AgeGateCardController* AgeGateCardController::create()
{
    return eng::createAutoreleased<AgeGateCardController>();
}

AgeGateCardController* AgeGateCardController::createForClockYear(std::int32_t clockYearNow)
{
    return eng::createWith<AgeGateCardController>(
        [&](AgeGateCardController& card) { return card.initWithClockYear(clockYearNow); });
}

bool AgeGateCardController::init()
{
    return initWithClockYear(clockYear());
}

bool AgeGateCardController::initWithClockYear(std::int32_t clockYearNow)
{
    _card = SceneFileCache::getInstance().createNode(SceneName);
    eng::Node* cover = _card ? findFirstNodeWithName("Cover", _card.get()) : nullptr;
    // A missing scene and a missing cover both end here, before anything is built on them. Missing
    // buttons or links further down do not fail the card.
    if (cover == nullptr) {
        return false;
    }
    _currentYear = agegate::currentYear(clockYearNow);
    // Comes before the arrows are wired and before convertOffsetToAge, since both work on _wheel.
    buildWheel(cover);
    _okButton = dynamic_cast<eng::ui::Widget*>(findFirstNodeWithName("OkButton", cover));
    if (_okButton != nullptr) {
        _okButton->setVisible(false);
        _okButton->addClickEventListener([this](eng::Ref* button) { onOkButtonTouched(button); });
    }
    // The sign is the way the content moves: Next pushes the offset down, which brings later pages
    // to the middle.
    wireArrow(cover, "NextButton", -1.0f, _nextButton);
    wireArrow(cover, "PrevButton", 1.0f, _prevButton);
    buildLinks(cover);
    // Run once more now that _okButton is set, so that its visibility matches the starting page.
    convertOffsetToAge();
    return true;
}

// Builds one cell for each page plus copies of pages at both ends, so that the years seem to go on
// past the first and the last one. The content size counts the real pages only, without the
// copies.
void AgeGateCardController::buildWheel(eng::Node* cover)
{
    const std::int32_t pages = agegate::pageCount(_currentYear);
    const eng::Size content {static_cast<float>(pages) * agegate::PageWidth, WheelView.height};
    eng::Node* container = eng::Node::create();
    container->setCascadeOpacityEnabled(true);
    _wheel = ScrollPageLoopView::create(WheelView, container);
    _wheel->pagingEnabled = true;
    _wheel->pageSize = {agegate::PageWidth, agegate::PageWidth};
    _wheel->pageCount = pages;
    _wheel->inputEnabled = false;
    _wheel->setDirection(eng::ScrollView::Direction::Horizontal);
    // With touch off, the wheel is moved by the arrow buttons and the keys.
    _wheel->setTouchEnabled(false);
    _wheel->setDelegate(this);
    _wheel->pageDelegate = this;
    _wheel->setPosition(WheelAt);
    // Made nodes pass no opacity on by themselves: the years must fade with the card.
    _wheel->setCascadeOpacityEnabled(true);
    cover->addChild(_wheel, WheelZOrder);
    _wheel->setContentSize(content);
    container->setContentSize(content);

    const std::int32_t cells = pages + agegate::LeadingCells + agegate::TrailingCells;
    for (std::int32_t k = 0; k < cells; ++k) {
        // Copies get the age of the page they repeat: cell 0 shows page pages - LeadingCells.
        const std::int32_t age = agegate::ageOfPage(agegate::pageOfCell(k, pages));
        SimpleLayout* cell = SimpleLayout::create();
        cell->setContentSize({agegate::PageWidth, agegate::PageWidth});
        cell->setCascadeOpacityEnabled(true);
        cell->setTag(age);
        // The record in _cells keeps this unshifted x, which scrollViewDidScroll measures from;
        // only the drawn position moves left by CellShift.
        const float x = static_cast<float>(k - 5) * agegate::PageWidth;
        cell->setPosition({x - CellShift, 0.0f});
        // Age 0 marks the empty page and shows a dash. Otherwise, with a current year of 2030, age
        // 30 shows 2000.
        eng::ui::Text* text = eng::ui::Text::create(
            age == 0 ? std::string(EmDash) : fmt::format("{}", _currentYear - age), YearFont, YearFontSize);
        text->setTextColor({0, 0, 0, 255});
        text->setAnchorPoint({0.5f, 0.5f});
        text->setTextHorizontalAlignment(eng::TextHAlignment::Center);
        text->setPosition(YearAt);
        text->setName("text_age");
        text->setCascadeOpacityEnabled(true);
        cell->addChild(text);
        container->addChild(cell);
        _cells.push_back({cell, text, x, age, k});
    }
    // Starts on the empty page, so no year is chosen beforehand. Set after the loop, so that a
    // scroll callback finds the cells in place.
    _wheel->setContentOffset({-static_cast<float>(agegate::EmptyPage) * agegate::PageWidth, 0.0f});
}

// Wraps the scene's button in a ButtonEnh and stores it in slot. If the scene lacks the button,
// slot keeps its null and the card works without that arrow.
void AgeGateCardController::wireArrow(eng::Node* cover, const char* name, float direction, ButtonEnh*& slot)
{
    auto* source = dynamic_cast<eng::ui::Button*>(findFirstNodeWithName(name, cover));
    if (source == nullptr) {
        return;
    }
    slot = ButtonEnh::createWithButton(source, true, 0);
    if (slot == nullptr) {
        return;
    }
    slot->setPressedActionEnabled(true);
    slot->setClickableAreaSize(ArrowTouchArea);
    // The listener captures this local pointer by value, as slot is a reference parameter.
    ButtonEnh* button = slot;
    slot->addTouchEventListener([this, button, direction](eng::Ref*, eng::ui::TouchEventType type) {
        onArrowTouch(button, direction, static_cast<int>(type));
    });
}

// Tells a tap from a hold by which action is running on the button. A touch starts a ramp of
// growing steps, and only when that has run out does the repeating action tagged HoldTag begin.
// Letting go before then counts as a tap and moves one page; after it, the wheel settles on a page
// from where it was left.
void AgeGateCardController::onArrowTouch(ButtonEnh* button, float direction, int touch)
{
    const auto type = static_cast<eng::ui::TouchEventType>(touch);
    ScrollPageLoopView* wheel = _wheel;
    // Moves the content by step points in the arrow's direction. It captures the wheel and the
    // direction by value, because the actions call it after this method has returned.
    auto nudge = [wheel, direction](float step) {
        eng::Vec2 offset = wheel->getContentOffset();
        offset.x += direction * step;
        wheel->setContentOffset(offset);
    };
    if (type == eng::ui::TouchEventType::Began) {
        auto* hold = eng::CallFunc::create([button, nudge] {
            auto* repeat = eng::RepeatForeverAction::create(
                eng::ActionFloat::create(HoldStepSeconds, 0, TopStep, nudge));
            repeat->setTag(HoldTag);
            button->runAction(repeat);
        });
        // Half a second of steps that ease from 0 up to 11 points, after which the hold takes over
        // at that top step.
        auto* ramp = eng::Sequence::create(
            {eng::EaseCircleIn::create(eng::ActionFloat::create(RampSeconds, 0, TopStep, nudge)), hold});
        ramp->setTag(RampTag);
        button->runAction(ramp);
    } else if (type == eng::ui::TouchEventType::Ended) {
        // Stopped first, or the sequence could go on to start the hold after the finger is gone.
        button->stopActionByTag(RampTag);
        if (button->getActionByTag(HoldTag) != nullptr) {
            button->stopActionByTag(HoldTag);
            _wheel->checkPositionForPage();
        } else if (!_wheel->isAnimatedActionActive()) {
            // Pages count against the offset: direction -1 is one page forward.
            const int step = direction < 0.0f ? 1 : -1;
            _wheel->moveToPageWithSpeed(_wheel->getCurrentPage() + step, TapSpeed);
        }
    } else if (type == eng::ui::TouchEventType::Canceled) {
        // Either action may be running when the touch is cancelled, so both are stopped. No page
        // step follows, only the settling.
        button->stopActionByTag(RampTag);
        button->stopActionByTag(HoldTag);
        _wheel->checkPositionForPage();
    }
}

// Sets the two links and the word between them as one centred line. Without the holder node the
// card simply has no links.
void AgeGateCardController::buildLinks(eng::Node* cover)
{
    eng::Node* holder = findFirstNodeWithName("TextNodeBottom", cover);
    if (holder == nullptr) {
        return;
    }
    const OnlineSettings& settings = onlineSettings();
    // Laid out by their drawn widths, so that no font can make them overlap.
    eng::ui::Text* privacy = cards::makeLink("privacy policy", settings.privacyPageUrl, LinkFontSize);
    eng::ui::Text* plain = eng::ui::Text::create("and", cards::Font, LinkFontSize);
    plain->setTextColor({0, 0, 0, 255});
    plain->setAnchorPoint({0.5f, 0.5f});
    plain->setCascadeOpacityEnabled(true);
    eng::ui::Text* terms = cards::makeLink("terms of use", settings.termsPageUrl, LinkFontSize);
    const float left = privacy->getContentSize().width;
    const float middle = plain->getContentSize().width;
    const float right = terms->getContentSize().width;
    const float total = left + middle + right + 2.0f * LinkGap;
    const eng::Size area = holder->getContentSize();
    // Widths 200, 50 and 150 with two gaps of 10 make 420, so in an area of 600 the line starts at
    // 90. The centres then fall at 190, 325 and 435.
    const float start = area.width / 2.0f - total / 2.0f;
    const float y = area.height / 2.0f;
    privacy->setPosition({start + left / 2.0f, y});
    plain->setPosition({start + left + LinkGap + middle / 2.0f, y});
    terms->setPosition({start + left + middle + 2.0f * LinkGap + right / 2.0f, y});
    holder->addChild(privacy);
    holder->addChild(plain);
    holder->addChild(terms);
}

// Restyles every year by its distance from the middle: at lift 0 it is half size, high and
// lighter, at lift 1 full size, 50 points lower and darker.
void AgeGateCardController::scrollViewDidScroll(eng::ScrollView* /*view*/)
{
    const float offset = _wheel->getContentOffset().x;
    for (const Cell& cell : _cells) {
        const float lift = agegate::cellLift(cell.x - agegate::PageWidth + offset);
        cell.yearText->setScale(FarScale + (1.0f - FarScale) * lift);
        cell.yearText->setPosition({YearAt.x, YearAt.y - YearRise * lift});
        cell.yearText->setTextColor(lerpColor4B(FarInk, NearInk, lift));
    }
    // Keeps the chosen age and the OK button in step with each scroll, whichever control caused
    // it.
    convertOffsetToAge();
}

void AgeGateCardController::assignWheelColor()
{
    for (const Cell& cell : _cells) {
        if (auto* layout = dynamic_cast<SimpleLayout*>(cell.cell)) {
            layout->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
            const auto green = static_cast<std::uint8_t>(eng::randomInt(0, WheelGreenMost));
            layout->setBackGroundColor({WheelRed, green, WheelBlue});
        }
    }
}

// Looks the cell up by its index and not by its age, because the copies at the ends repeat ages.
// The age is reset first, so a page without a cell counts as nothing chosen.
void AgeGateCardController::convertOffsetToAge()
{
    _selectedAge = 0;
    const std::int32_t wanted = _wheel->getCurrentPage() + agegate::LeadingCells;
    for (const Cell& cell : _cells) {
        if (cell.index == wanted) {
            _selectedAge = cell.age;
        }
    }
    if (_okButton != nullptr) {
        _okButton->setVisible(_selectedAge != 0);
    }
}

// Gives the dash while the empty page is in the middle, and an empty string when no cell matches.
std::string AgeGateCardController::getShownYear() const
{
    const std::int32_t wanted = _wheel->getCurrentPage() + agegate::LeadingCells;
    for (const Cell& cell : _cells) {
        if (cell.index == wanted) {
            return cell.yearText->getString();
        }
    }
    return {};
}

// Reached through the keys; a tap on the arrow goes through onArrowTouch and moves faster.
void AgeGateCardController::onNextButtonTouched(eng::Ref* /*button*/)
{
    _wheel->moveToPageWithSpeed(_wheel->getCurrentPage() + 1, ArrowSpeed);
}

void AgeGateCardController::onPrevButtonTouched(eng::Ref* /*button*/)
{
    _wheel->moveToPageWithSpeed(_wheel->getCurrentPage() - 1, ArrowSpeed);
}

void AgeGateCardController::onOkButtonTouched(eng::Ref* /*button*/)
{
    // The keys can call this while the button is hidden, so the age is checked again here.
    // _leaving drops a second press during the fade.
    if (_selectedAge <= 0 || _currentYear <= agegate::FirstYear || _leaving) {
        return;
    }
    AdsManager::getInstance().setAge(_selectedAge);
    UserSettings& settings = UserSettings::getInstance();
    // Stores the year and not the age: 2030 less 30 gives 2000, which stays true in later years.
    settings.setIntegerForKey(BirthYearKey, _currentYear - _selectedAge);
    settings.synchronize();
    animateCardOutView();
}

// The keys are bound after the card has been put into the parent. Their callbacks call the same
// methods as the buttons' own handlers or their one-page counterparts.
void AgeGateCardController::animateCardIntoView(eng::Node* parent)
{
    cards::popIn(_card.get(), parent);
    // The focus starts on Next: OK shows only once a year is chosen.
    _keys.listen(_card.get(),
        {{_prevButton, [this] { onPrevButtonTouched(_prevButton); }},
            {_okButton, [this] { onOkButtonTouched(_okButton); }},
            {_nextButton, [this] { onNextButtonTouched(_nextButton); }}},
        FocusOnNext);
}

void AgeGateCardController::animateCardOutView()
{
    eng::Node* dim = _card->getParent();
    // Without a parent there is nothing to fade, and _leaving stays false, so a later call can
    // still succeed.
    if (_leaving || dim == nullptr) {
        return;
    }
    _leaving = true;
    _keys.stop();
    // The callback holds this reference, so the controller lives until finish has run even if its
    // owner lets go during the fade.
    eng::RefPtr<AgeGateCardController> keep(this);
    dim->runAction(eng::Sequence::create(
        {eng::FadeTo::create(DimOutSeconds, 0), eng::CallFunc::create([keep] { keep->finish(); })}));
    // The wheel fades in 0.1 and the card in 0.25 seconds, both within the 0.5 of the dim layer,
    // whose end triggers finish.
    _wheel->getContainer()->runAction(eng::FadeTo::create(WheelOutSeconds, 0));
    _card->runAction(eng::FadeTo::create(CardOutSeconds, 0));
}

void AgeGateCardController::finish()
{
    // The RefPtr keeps the dim layer alive after it leaves its own parent, so the card can still
    // be detached from it.
    if (eng::RefPtr<eng::Node> dim = _card->getParent()) {
        dim->removeFromParent();
        _card->removeFromParent();
    }
    // Told last, once the card is off the screen.
    AdsManager::getInstance().ageGateCompleted();
}

} // namespace kz2
