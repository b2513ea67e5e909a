/*
 * Blurs a texture off screen, and fades a layer in and out. The blur computes one set of Gaussian
 * weights and uses it in two render-texture passes, the first sampling along x and the second
 * sampling that result along y, which costs fewer reads than a full square of samples. The shader
 * program is shared through the program cache, while the uniforms live in a state made for each
 * pass. The fading layer keeps a hidden flag and its latest fade action, so a repeated call does
 * nothing and a reversal replaces the running fade.
 */
#include "EngineExt/TextureBlur.h"

#include "Actions/ActionManager.h"
#include "Actions/IntervalActions.h"
#include "Render/GLProgram.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace kz2 {
namespace {

constexpr const char* BlurProgramName = "textureBlur";
// sqrt(2 pi) / 3 and 1 / (2 (1/3)^2): a Gaussian whose standard deviation is a third of the radius.
constexpr float GaussianNorm = 0.8355428f;
constexpr float GaussianExponent = 4.4999995f;

// The loop bound of GLSL ES 1.00 must be a constant, so it runs to the table's size and stops at
// the radius.
constexpr const char* BlurFragmentSource = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 pixelSize;
uniform vec2 direction;
uniform int radius;
uniform float weights[64];
void main()
{
    vec4 sum = texture2D(u_texture, v_texCoord) * weights[0];
    for (int i = 1; i < 64; ++i) {
        if (i >= radius) {
            break;
        }
        vec2 offset = float(i) * pixelSize * direction;
        sum += (texture2D(u_texture, v_texCoord + offset) + texture2D(u_texture, v_texCoord - offset)) * weights[i];
    }
    gl_FragColor = sum * v_color;
}
)";

eng::GLProgram* blurProgram()
{
    auto* cache = eng::GLProgramCache::getInstance();
    if (auto* program = cache->getGLProgram(BlurProgramName)) {
        return program;
    }
    auto* program = eng::GLProgram::createWithByteArrays(
        eng::GLProgram::positionTextureColorVertexSource(), BlurFragmentSource, "the blur program");
    // A failed build is not cached, so the next call tries again.
    if (program) {
        cache->addGLProgram(program, BlurProgramName);
    }
    return program;
}

eng::RenderTexture* blurPass(eng::Texture2D* texture, eng::Size size, eng::Vec2 pixelSize,
    eng::Vec2 direction, int count, const float* weights)
{
    auto* sprite = eng::Sprite::createWithTexture(texture);
    sprite->setPosition({size.width / 2, size.height / 2});
    sprite->setFlippedY(true);
    sprite->setCameraMask(TextureBlur::RenderTextureCameraMask, true);
    // Without a blur state the sprite keeps the program it was created with, so the pass still
    // draws the image, unblurred.
    if (auto* state = TextureBlur::getBlurShader(pixelSize, direction, count, weights)) {
        sprite->setGLProgramState(state);
    }
    auto* target = eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target) {
        return nullptr;
    }
    target->setCameraMask(TextureBlur::RenderTextureCameraMask, true);
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(sprite);
    target->end();
    return target;
}

} // namespace

int TextureBlur::sampleCount(int radius, int step)
{
    if (step <= 0) {
        return 0;
    }
    return std::clamp(radius / step, 0, MaxWeights);
}

void TextureBlur::calculateGaussianWeights(int count, float* weights)
{
    // Written before the count is checked, so a count of 0 or 1 leaves the centre with weight 1
    // and the pass copies the image. The buffer therefore needs room for at least one entry.
    weights[0] = 1;
    count = std::min(count, MaxWeights);
    if (count < 2) {
        return;
    }
    float a = 1.0f / static_cast<float>(count - 1);
    float b = 1.0f / (static_cast<float>(count) * GaussianNorm);
    float sides = 0;
    for (int i = 1; i < count; ++i) {
        float x = a * static_cast<float>(i);
        weights[i] = b * std::exp(-x * x * GaussianExponent);
        sides += weights[i];
    }
    // The centre takes what the sides leave, which keeps the overall brightness. For a count of 3
    // the side weights are about 0.130 and 0.004, so the centre is 1 - 2 x 0.134 = 0.732.
    weights[0] = 1 - 2 * sides;
}

eng::GLProgramState* TextureBlur::getBlurShader(
    eng::Vec2 pixelSize, eng::Vec2 direction, int count, const float* weights)
{
    eng::GLProgram* program = blurProgram();
    if (!program) {
        return nullptr;
    }
    count = std::clamp(count, 0, MaxWeights);
    auto* state = eng::GLProgramState::create(program);
    state->setUniformVec2("pixelSize", {pixelSize.x, pixelSize.y});
    state->setUniformVec2("direction", {direction.x, direction.y});
    state->setUniformInt("radius", count);
    // The shader reads weights[0] even at a count of 0, so at least one entry is sent.
    state->setUniformFloatv("weights", weights, static_cast<std::size_t>(std::max(count, 1)));
    return state;
}

eng::Sprite* TextureBlur::create(eng::Texture2D* texture, int radius, int step)
{
    if (!texture) {
        return nullptr;
    }
    int count = sampleCount(radius, step);
    std::array<float, MaxWeights> weights {};
    calculateGaussianWeights(count, weights.data());
    eng::Size size = texture->getContentSize();
    // One step in texture coordinates: step 2 on a texture 100 wide is 0.02, and sample i reads i
    // x 0.02 to either side.
    eng::Vec2 pixelSize {static_cast<float>(step) / size.width, static_cast<float>(step) / size.height};
    auto* first = blurPass(texture, size, pixelSize, {1, 0}, count, weights.data());
    if (!first) {
        return nullptr;
    }
    auto* second = blurPass(first->getTexture(), size, pixelSize, {0, 1}, count, weights.data());
    return second ? second->getSprite() : nullptr;
}

FadeLayer* FadeLayer::create(float duration)
{
    return eng::createWith<FadeLayer>([&](FadeLayer& layer) { return layer.initWithDuration(duration); });
}

bool FadeLayer::initWithDuration(float duration)
{
    _duration = duration;
    if (!Layer::init()) {
        return false;
    }
    // Makes the children follow the layer's opacity, which is what the fades change.
    setCascadeOpacityEnabled(true);
    return true;
}

void FadeLayer::runFade(eng::Action* fade)
{
    // Two fades running together would both set the opacity. The held reference keeps the action
    // valid for isDone after it has ended.
    if (_fade && !_fade->isDone()) {
        stopAction(_fade);
    }
    _fade = fade;
    runAction(fade);
}

void FadeLayer::show()
{
    if (!_hidden) {
        return;
    }
    _hidden = false;
    runFade(eng::FadeIn::create(_duration));
}

void FadeLayer::hide()
{
    if (_hidden) {
        return;
    }
    _hidden = true;
    runFade(eng::FadeOut::create(_duration));
}

} // namespace kz2
