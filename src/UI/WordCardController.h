#pragma once

#include "Base/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace kz2 {

struct Letter;

// The word card: the letters of the word being collected in a row, the collected ones lit, and the
// character that the word opens once it is complete. It slides in from the left over the run and out
// to the right.
class WordCardController : public eng::Ref {
public:
    static constexpr float LetterSpacing = 64.0f; // points between letter centres
    static constexpr float LetterRowY = 64.0f; // points up in the letters' holder

    static WordCardController* create();
    // False when the card's editor scene is missing.
    bool init();

    void setInfo(const std::vector<Letter>& letters);
    void setUnlockedItem(const std::string& sku);
    // In, a rest of `hold` seconds, out and gone, on the front-most layer.
    void animateCardIntoViewWithParams(float delay, float hold);
    // In to stay, above the fade.
    void animateCardIntoView();
    void animateCardOutView();

    eng::Node* getCardNode() const { return _card.get(); }

private:
    eng::RefPtr<eng::Node> _card;
};

} // namespace kz2
