#pragma once

#include "Core/Message.h"

#include <memory>
#include <optional>
#include <string>

namespace eng::ui {
class Button;
}

namespace kz2 {

class ResourcePackage;

// Makes one button card from the news panels: a picture chosen at random, loaded ahead, that opens its
// link when tapped.
class NewsCardProvider {
public:
    NewsCardProvider();
    ~NewsCardProvider();

    void prepare();
    // Chooses a panel and starts loading its picture, unless one is chosen already.
    void selectNextCard();
    void handleMessage(Message& message);
    // The card of the chosen panel once its picture has loaded, which ends the choice; null before.
    eng::ui::Button* getNextCard();

    const std::optional<std::string>& selectedIdent() const { return _ident; }

private:
    std::optional<std::string> _ident;
    std::string _picturePath;
    std::string _link;
    std::shared_ptr<ResourcePackage> _package;
};

} // namespace kz2
