#pragma once

#include "Core/Component.h"
#include "Core/Message.h"

#include "Base/Ref.h"
#include "Math/Geometry.h"

namespace eng {
class Node;
class RenderTexture;
} // namespace eng

namespace kz2 {

// Supplies or withdraws the render texture that the overlay lights draw into.
struct MsgOverlayLight : Payload<MsgOverlayLight, "MsgOverlayLight"> {
    eng::RenderTexture* texture = nullptr;

    MsgOverlayLight(std::int32_t messageId, eng::RenderTexture* target)
        : Payload(messageId)
        , texture(target)
    {
    }
};

// A light shape drawn at its entity's place into the overlay.
class OverlayLightSourceComponent
    : public ComponentType<OverlayLightSourceComponent, "OverlayLightSourceComponent"> {
public:
    void setNode(eng::Node* node);
    eng::Node* getNode() const { return _node.get(); }
    // The light node's offset, mirrored with a mirrored parent, added to the entity's position.
    eng::Vec2 getWorldPosition();
    void destruct() override;

private:
    eng::RefPtr<eng::Node> _node;
};

// Draws every light source into the render texture that it has been handed, once a frame; idle
// while it holds none.
class OverlayLightingSystem : public MessageHandler {
public:
    void handleMessage(Message& message) override;
    void applyLights();
    eng::RenderTexture* getRenderTexture() const { return _texture.get(); }

private:
    eng::RefPtr<eng::RenderTexture> _texture;
    eng::Color4F _clearColor;
};

} // namespace kz2
