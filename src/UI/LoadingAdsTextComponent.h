#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Widgets/Text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kz2 {

// The text with its first "%d" (or "%i") replaced by the number and "%%" read as "%"; every other
// character, another conversion included, stays as written. The text is never used as a format.
std::string substituteOneNumber(std::string_view text, std::int32_t number);

// Counts down the seconds to an ad on a text entity: fades in, shows the text with the seconds left
// once a second, and fades out when the ad has loaded or the game returns to the menu.
class LoadingAdsTextComponent : public Component {
public:
    void awake() override;
    void handleMessage(Message& message) override;
    void destruct() override;
    void updateText();
    static void removeEntityFromScene(EntityId entity);

    std::string format; // with one "%d" for the seconds
    std::int32_t seconds = 0; // shown next

    eng::ui::Text* getText() const { return _text.get(); }

private:
    void show();
    void scheduleNextUpdate();

    eng::RefPtr<eng::ui::Text> _text;
};

} // namespace kz2
