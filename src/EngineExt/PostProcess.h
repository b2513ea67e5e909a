#pragma once

#include "Base/Ref.h"
#include "Core/Message.h"
#include "Math/Geometry.h"
#include "Scene/Layer.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <string_view>

namespace eng {
class GLProgram;
class GLProgramState;
class RenderTexture;
class Sprite;
} // namespace eng

namespace kz2 {

// Renders the game scene's layers, or any one node, into a render texture the size of the visible
// area and shows it through a program of the caller's choice.
class PostProcess : public eng::Layer {
public:
    // The game scene's layers in the order they are drawn into the texture.
    static constexpr std::int32_t SceneLayers[] = {0, 1, 5, 7, 4, 8};

    static PostProcess* create(std::string_view vertexFile, std::string_view fragmentFile);
    using eng::Layer::init;
    bool init(std::string_view vertexFile, std::string_view fragmentFile);

    using eng::Layer::draw;
    // Draws the layer alone into the texture.
    void draw(eng::Node* layer);
    // Draws the game scene's layers into the texture; a layer that the scene does not give is skipped.
    void drawScene();

    eng::RenderTexture* getRenderTexture() const { return _target.get(); }
    eng::Sprite* getSprite() const { return _sprite; }
    eng::GLProgramState* getProgramState() const { return _state.get(); }

private:
    eng::RefPtr<eng::GLProgram> _program;
    eng::RefPtr<eng::GLProgramState> _state;
    eng::RefPtr<eng::RenderTexture> _target;
    eng::Sprite* _sprite = nullptr; // a child of the layer
};

// Asks the game scene for its layer of that index and draws it into the target, under the render
// textures' camera; false when the scene gives no layer. Every node's own camera mask comes back.
bool visitSceneLayer(eng::RenderTexture* target, std::int32_t layerIndex);

// `Msg_Debug_Draw`: where in the pass a debug drawer draws, the layer's transform to draw in and the
// pass's world-to-clip matrix.
struct MsgDebugDraw : Payload<MsgDebugDraw, "MsgDebugDraw"> {
    eng::AffineTransform modelView;
    glm::mat4 viewProjection;

    MsgDebugDraw(const eng::AffineTransform& transform, const glm::mat4& projection);
};

// A layer that, at its place in the drawing, broadcasts `Msg_Debug_Draw` with its transform.
class DebugLayer : public eng::Layer {
public:
    static DebugLayer* create();
    bool init() override;
    void draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform) override;

    // The most recently made debug layer; null once it is gone.
    static DebugLayer* getInstance() { return _instance; }

protected:
    ~DebugLayer() override;

private:
    static inline DebugLayer* _instance = nullptr;
};

} // namespace kz2
