/*
 * Lays a dim, screen-sized picture over the world's front layer and tells the overlay lighting
 * when to start and stop using it. The first show builds the picture and its veil, and later ones
 * reuse them; hide fades the veil and withdraws the picture at the fade's end. The texture pointer
 * doubles as the sign that a veil exists, so hide does nothing before a show, and a show after
 * release builds afresh.
 */
#include "Effects/MinerCaveDarkness.h"

#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/MessageIds.h"
#include "EngineExt/OverlayLighting.h"
#include "Render/RenderTexture.h"
#include "Render/Renderer.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Scene/Director.h"

#include <cmath>

namespace kz2 {
namespace {

// The world under the veil is multiplied by it, as far as the veil is shown: white leaves it be,
// the dim grey darkens it.
constexpr eng::BlendFunc Multiply {eng::blend::DstColor, eng::blend::OneMinusSrcAlpha};

void tellLighting(std::int32_t id, eng::RenderTexture* texture)
{
    MsgOverlayLight message(id, texture);
    sendMessage(message);
}

} // namespace

MinerCaveDarkness::~MinerCaveDarkness()
{
    release();
}

void MinerCaveDarkness::show(float seconds)
{
    if (!_texture) {
        eng::Node* front = getSceneLayerNode(SceneLayerIndex::WorldFront);
        const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
        eng::RenderTexture* texture = front
            ? eng::RenderTexture::create(
                static_cast<int>(std::ceil(visible.width)), static_cast<int>(std::ceil(visible.height)))
            : nullptr;
        // Nothing is stored yet at this point, so a show without a front layer leaves no half-made
        // veil behind and the next call tries again.
        if (texture == nullptr) {
            return;
        }
        texture->setClearColor(Dim);
        texture->clear(Dim.r, Dim.g, Dim.b, Dim.a);
        eng::Texture2D* picture = texture->getTexture();
        const eng::Size size = picture->getContentSize();
        eng::Sprite* veil = eng::Sprite::createWithTexture(picture, {0.0f, 0.0f, size.width, size.height});
        veil->setAnchorPoint({0.0f, 0.0f});
        veil->setPosition({0.0f, 0.0f});
        // A render texture comes out upside down when drawn as a sprite, so it is turned back.
        veil->setFlippedY(true);
        veil->setBlendFunc(Multiply);
        _texture = texture;
        _veil = veil;
        _overlay.add(veil, front, ZOrder);
    }
    tellLighting(Msg_Set_Overlay_Light, _texture.get());
    _overlay.fadeIn(seconds, {});
}

void MinerCaveDarkness::hide(float seconds)
{
    if (!_texture) {
        return;
    }
    _overlay.fadeOut(seconds, _callbacks.guard([this] { withdraw(); }));
}

void MinerCaveDarkness::withdraw()
{
    if (_texture) {
        tellLighting(Msg_Remove_Overlay_Light, _texture.get());
    }
}

void MinerCaveDarkness::release()
{
    // A fade-out still running must not call withdraw on a released veil. The lighting is told
    // next, while the texture it has to let go of still exists.
    _callbacks.revoke();
    withdraw();
    _overlay.release();
    _veil = nullptr;
    _texture = nullptr;
}

} // namespace kz2
