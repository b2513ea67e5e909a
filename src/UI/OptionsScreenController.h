#pragma once

#include "Base/Ref.h"
#include "Core/MessageHandler.h"

namespace eng {
class Node;
}

namespace kz2 {

// The options card: a back button, the player's leaderboard name, the advertising id and two
// development buttons that stand disabled and blank.
class OptionsScreenController : public MessageHandler {
public:
    static constexpr const char* CardScene = "options_n";

    ~OptionsScreenController() override;

    void loadAssets();
    // Fills in the player's name and puts the card on `layer`.
    void addToParent(eng::Node* layer);
    // Takes the card off its layer, its actions and handlers kept.
    void removeFromParent();
    void onButtonClickEvent(eng::Ref* sender);
    void handleMessage(Message& message) override;

    eng::Node* getRoot() const { return _root.get(); }

private:
    void listenToWidgets(eng::Node* node);

    eng::RefPtr<eng::Node> _root;
};

} // namespace kz2
