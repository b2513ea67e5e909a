#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"
#include "Scene/Layer.h"

namespace eng {
class Action;
class GLProgramState;
class Sprite;
class Texture2D;
} // namespace eng

namespace kz2 {

// A two-pass Gaussian blur of a texture into a render texture.
class TextureBlur {
public:
    // Entry 0 is the centre weight, entry i the weight of the samples i steps away on either side.
    static constexpr int MaxWeights = 64;
    // The flag of the camera that render-texture passes draw under.
    static constexpr unsigned short RenderTextureCameraMask = 8;

    // The blurred image, as the sprite of an autoreleased render texture: keep the sprite or its
    // texture before the frame ends. Radius and step in pixels; radius / step samples a side, at
    // most MaxWeights.
    static eng::Sprite* create(eng::Texture2D* texture, int radius, int step);

    // Fills count weights (clamped to MaxWeights) whose centre plus both sides sum to 1.
    static void calculateGaussianWeights(int count, float* weights);
    // The blur program with its uniforms for one pass; null when it does not build.
    static eng::GLProgramState* getBlurShader(
        eng::Vec2 pixelSize, eng::Vec2 direction, int count, const float* weights);
    // Samples per side that a radius and step give, within what the weights table holds.
    static int sampleCount(int radius, int step);
};

// A layer whose children fade in and out together.
class FadeLayer : public eng::Layer {
public:
    static FadeLayer* create(float duration);
    bool initWithDuration(float duration);

    void show();
    void hide();
    bool isHidden() const { return _hidden; }

private:
    void runFade(eng::Action* fade);

    float _duration = 0; // seconds
    bool _hidden = false;
    eng::RefPtr<eng::Action> _fade;
};

} // namespace kz2
