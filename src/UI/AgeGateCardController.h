#pragma once

#include "Base/Ref.h"
#include "EngineExt/ScrollPageViewDelegate.h"
#include "UI/CardKeys.h"
#include "Widgets/ScrollView.h"

#include <cstdint>
#include <vector>

namespace eng {
class Node;
namespace ui {
class Button;
class Text;
class Widget;
} // namespace ui
} // namespace eng

namespace kz2 {

class ButtonEnh;
class ScrollPageLoopView;

// The card that asks for the year of birth before ads are set up: a wheel of years moved by Next
// and Prev, an OK button once a year is chosen, and the links to the terms and privacy pages. On
// OK it hands the age to the ads bookkeeping, stores the birth year and leaves.
class AgeGateCardController : public eng::Ref, public eng::ScrollViewDelegate, public ScrollPageViewDelegate {
public:
    static constexpr const char* SceneName = "agegatecard_horz";

    static AgeGateCardController* create();
    // False when the card's editor scene or its cover is missing.
    bool init();
    // The wheel built for another clock year, as checks need.
    static AgeGateCardController* createForClockYear(std::int32_t clockYear);
    bool initWithClockYear(std::int32_t clockYear);

    void animateCardIntoView(eng::Node* parent);
    void animateCardOutView();
    void onOkButtonTouched(eng::Ref* button);
    void onNextButtonTouched(eng::Ref* button);
    void onPrevButtonTouched(eng::Ref* button);
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void convertOffsetToAge();
    // Gives every cell of the wheel a solid background of a random pink; nothing calls it.
    void assignWheelColor();

    std::int32_t getSelectedAge() const { return _selectedAge; }
    std::int32_t getCurrentYear() const { return _currentYear; }
    ScrollPageLoopView* getWheel() const { return _wheel; }
    eng::ui::Widget* getOkButton() const { return _okButton; }
    eng::Node* getCardNode() const { return _card.get(); }
    // The keys that move the focus along Prev, OK and Next and press the focused one.
    CardKeys& keys() { return _keys; }
    // The year text shown in the middle of the wheel.
    std::string getShownYear() const;
    std::size_t getCellCount() const { return _cells.size(); }

private:
    struct Cell {
        eng::ui::Widget* cell = nullptr;
        eng::ui::Text* yearText = nullptr;
        float x = 0.0f;
        std::int32_t age = 0;
        std::int32_t index = 0;
    };

    void buildWheel(eng::Node* cover);
    void wireArrow(eng::Node* cover, const char* name, float direction, ButtonEnh*& slot);
    void onArrowTouch(ButtonEnh* button, float direction, int touch);
    void buildLinks(eng::Node* cover);
    void finish();

    std::int32_t _selectedAge = 0;
    std::int32_t _currentYear = 1900;
    eng::RefPtr<eng::Node> _card;
    ScrollPageLoopView* _wheel = nullptr; // a child of the card
    eng::ui::Widget* _okButton = nullptr;
    ButtonEnh* _nextButton = nullptr;
    ButtonEnh* _prevButton = nullptr;
    std::vector<Cell> _cells;
    CardKeys _keys;
    bool _leaving = false;
};

} // namespace kz2
