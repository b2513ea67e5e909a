#pragma once

#include "Base/Ref.h"
#include "Core/SceneMessages.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {
class Layer;
class LayerColor;
class Node;
class RenderTexture;
class Sprite;
namespace ui {
class Button;
}
} // namespace eng

namespace kz2 {

class ClassicBackgroundNode;

// The overlay tint and paper opacity of the pause screen for a theme.
struct PauseTint {
    eng::Color3B overlay;
    std::uint8_t backgroundOpacity;
};
PauseTint pauseTintForTheme(std::string_view theme, std::uint8_t defaultBackgroundOpacity);

// Draws one of the game scene's layers into the capture through the pause screen's camera, leaving
// the layer's own camera as it was. Nothing happens without a game scene or such a layer.
void visitLayer(eng::RenderTexture* capture, SceneLayerIndex index);

// The overlay over a paused run: a blurred picture of the game, tinted for the theme, with the logo
// and a resume button. Built once and reused; each pause takes a fresh picture.
class PauseScreen {
public:
    static constexpr std::uint16_t CaptureCameraMask = 8;

    PauseScreen();
    ~PauseScreen();
    PauseScreen(const PauseScreen&) = delete;
    PauseScreen& operator=(const PauseScreen&) = delete;

    void load();
    void addToScene(eng::Node* parent, std::uint16_t cameraMask);
    // The game's layers drawn into a texture, as an upright sprite; null without a game scene.
    static eng::Sprite* getScreenAsSprite();
    void colorifyUIComponentsForTheme(std::string_view theme);
    void onResumeButtonClicked();
    // Takes the overlay and this pause's picture away.
    void removeFromParent();
    bool isEnabled() const;
    void update(float /*deltaTime*/) { }

    eng::Layer* getRootLayer() const { return _rootLayer.get(); }
    eng::Sprite* getBlurNode() const { return _blurNode.get(); }
    eng::ui::Button* getResumeButton() const { return _resumeButton.get(); }
    eng::LayerColor* getOverlay() const { return _overlay.get(); }
    eng::Node* getBackground() const;

private:
    void dropBlurNode();
    // Hides the game's layers that the picture shows, and shows again those it hid.
    void coverLayers();
    void uncoverLayers();

    eng::RefPtr<eng::ui::Button> _resumeButton;
    eng::RefPtr<eng::Sprite> _blurNode;
    eng::RefPtr<eng::LayerColor> _overlay;
    eng::RefPtr<eng::Layer> _rootLayer;
    eng::RefPtr<eng::Node> _background;
    // Held so that a pause that outlives its scene still shows that scene's layers again.
    std::vector<eng::RefPtr<eng::Node>> _coveredLayers;
};

} // namespace kz2
