#include "Effects/DesertSandstorm.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/Globals.h"
#include "Effects/ThemeSteps.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Scene/Director.h"
#include "Scene/Layer.h"
#include "Scene/Node.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float ThicknessUnit = 256.0f; // points of band per unit of thickness
constexpr float FirstStormMargin = 768.0f; // points above the band's half before the first storm
constexpr float FirstStormLeast = 1000.0f; // points
constexpr float FirstStormSpread = 3000.0f; // points
constexpr float PassedMargin = 1024.0f; // points below the band before the storm comes round
constexpr float FullClimb = 200000.0f; // points of climb at which storms stop growing
constexpr float NearestGapLeast = 1000.0f; // points, growing by the same with the climb
constexpr float FarthestGapLeast = 4000.0f; // points, growing by twice that with the climb
constexpr int ThicknessGrowth = 2; // units more at the full climb
constexpr float FogOpacityGrowth = 18.0f;
constexpr float BlurOpacityGrowth = 10.0f;
constexpr float FogOpacity = 70.0f;
constexpr float BlurOpacity = 40.0f;
constexpr float DesignWidth = 640.0f; // points
constexpr float HalfDesignWidth = 320.0f; // points
constexpr int FadeTag = ThemeOverlay::FadeActionTag;

// The sand: small, sparse pieces blown by a strong wind.
constexpr float SandSize = 0.9f;
constexpr float SandWind = 20.0f;
constexpr float SandAlpha = 0.0863f;
constexpr float SandAloneAlpha = 0.9f;

struct Tile {
    const char* file;
    float width; // texture points
    float height; // texture points; the middle tile's per unit of thickness
    bool middle;
};

// One strip: a top, a middle and a bottom tile, placed about the band's centre, and how it is shown.
struct StripRow {
    Tile top, middle, bottom;
    float edgeOffset; // points beyond the middle's half to the top and bottom tiles' centres
    float middleUnit; // texture points of middle per unit of thickness
    eng::Color3B colour;
    float scale;
    std::uint8_t opacity;
    float wrapAt; // points: a strip past this jumps back by its wrap distance
    float wrapBy;
};

constexpr StripRow Strips[DesertSandstorm::StripCount] = {
    {{"res/sandstorm/sand-fog-tile-top.png", 1024, 256, false},
        {"res/sandstorm/sand-fog-tile.png", 1024, 256, true},
        {"res/sandstorm/sand-fog-tile-bottom.png", 1024, 256, false}, 128, 256, {241, 230, 212}, 3, 70, 1600,
        1536},
    {{"res/sandstorm/sand-fog-tile-e-top.png", 1024, 256, false},
        {"res/sandstorm/sand-fog-tile-e.png", 1024, 256, true},
        {"res/sandstorm/sand-fog-tile-e-bottom.png", 1024, 256, false}, 128, 256, {241, 223, 196}, 4, 70,
        1280, 1024},
    {{"res/sandstorm/sand-blur-top.png", 2048, 128, false},
        {"res/sandstorm/sand-blur-middle.png", 2048, 512, true},
        {"res/sandstorm/sand-blur-bottom.png", 2048, 128, false}, 64, 512, {189, 162, 94}, 1, 40, 1280, 1024},
};
// The strips go onto the layer in this order: the blur strip between the two fog strips.
constexpr int LayerOrder[DesertSandstorm::StripCount]
    = {DesertSandstorm::FogStrip, DesertSandstorm::BlurStrip, DesertSandstorm::FogStripE};
constexpr float TileX = -320.0f; // points, within the strip

float windowHeight()
{
    return eng::Director::getInstance()->getWinSize().height;
}

// Edges repeat sideways and stop at the top and bottom; the middle repeats both ways.
void setTiling(eng::Texture2D* texture, bool middle)
{
    if (texture == nullptr) {
        return;
    }
    eng::Texture2D::TexParams params;
    params.minFilter = eng::Texture2D::Filter::Linear;
    params.magFilter = middle ? eng::Texture2D::Filter::Linear : eng::Texture2D::Filter::Nearest;
    params.wrapS = eng::Texture2D::Wrap::Repeat;
    params.wrapT = middle ? eng::Texture2D::Wrap::Repeat : eng::Texture2D::Wrap::ClampToEdge;
    texture->setTexParameters(params);
}

// A missing tile leaves a gap in its strip; the storm goes on.
void addTile(eng::Node* strip, const Tile& tile, float height, float y)
{
    eng::Sprite* sprite = eng::Sprite::create(tile.file);
    if (sprite == nullptr) {
        return;
    }
    setTiling(sprite->getTexture(), tile.middle);
    sprite->setTextureRect({0.0f, 0.0f, tile.width, height});
    sprite->setPosition({TileX, y});
    strip->addChild(sprite);
}

eng::Node* makeStrip(const StripRow& row, int thickness)
{
    eng::Node* strip = eng::Node::create();
    const float middle = row.middleUnit * static_cast<float>(thickness);
    const float edge = middle * 0.5f + row.edgeOffset;
    addTile(strip, row.top, row.top.height, edge);
    addTile(strip, row.middle, middle, 0.0f);
    addTile(strip, row.bottom, row.bottom.height, -edge);
    strip->setCascadeColorEnabled(true);
    strip->setCascadeOpacityEnabled(true);
    return strip;
}

// Each tile has a texture of its own, so one drawn off the screen still costs a draw call: the storm
// is far above the screen most of the time, and its edges are off it while it passes.
void showTilesOnScreen(eng::Node* strip, float screenHeight)
{
    const float scale = strip->getScaleY();
    for (eng::Node* tile : strip->getChildren()) {
        const float centre = strip->getPositionY() + tile->getPositionY() * scale;
        const float half = tile->getContentSize().height * 0.5f * scale;
        tile->setVisible(centre + half > 0.0f && centre - half < screenHeight);
    }
}

} // namespace

DesertSandstorm::DesertSandstorm()
    : _sandstormLayer(eng::Layer::create())
{
    // The theme's fades set the layer's opacity for everything on it.
    _sandstormLayer->setCascadeOpacityEnabled(true);
}

DesertSandstorm::~DesertSandstorm()
{
    release();
}

float DesertSandstorm::regenerationThreshold() const
{
    return -(ThicknessUnit * static_cast<float>(_stormThickness)) - PassedMargin;
}

void DesertSandstorm::generateSandstorm(bool particlesOnly)
{
    _stormThickness = FirstThickness;
    _stormY = windowHeight() + (ThicknessUnit * static_cast<float>(_stormThickness) + FirstStormMargin)
        + FirstStormLeast + eng::randomReal(0.0f, 1.0f) * FirstStormSpread;
    if (!particlesOnly) {
        buildFogStrips();
    }
    prepareSand(particlesOnly);
}

void DesertSandstorm::buildFogStrips()
{
    _fogDriftSpeeds = {3.0f, 6.0f, 10.5f};
    const float x0
        = (eng::Director::getInstance()->getVisibleSize().width - DesignWidth) * 0.5f + HalfDesignWidth;
    for (const int index : LayerOrder) {
        const StripRow& row = Strips[index];
        eng::Node* strip = makeStrip(row, _stormThickness);
        strip->setPosition({x0, _stormY});
        strip->setColor(row.colour);
        strip->setScale(row.scale);
        strip->setOpacity(row.opacity);
        showTilesOnScreen(strip, eng::Director::getInstance()->getVisibleSize().height);
        _sandstormLayer->addChild(strip);
        _fogStrips[static_cast<std::size_t>(index)] = strip;
    }
    _fogStripsBuilt = true;
}

void DesertSandstorm::prepareSand(bool particlesOnly)
{
    auto sand = std::make_unique<SandStormParticles>();
    if (!sand->prepare(SandTexture, particlesOnly ? SandParticlesAlone : SandParticles)) {
        return;
    }
    sand->baseScale = SandSize;
    sand->swayStrength = SandWind;
    sand->anchorY = _stormY;
    sand->alpha = particlesOnly ? SandAloneAlpha : SandAlpha;
    sand->scheduleMode = WeatherSchedule::Strong;
    addNodeToLayerWithCameraMask(sand->getLayer(), _sandstormLayer.get(), 0);
    _sandstormParticles = std::move(sand);
}

void DesertSandstorm::regenerateSandstorm()
{
    const float p = std::clamp(Globals::MainScreenUpOffset / FullClimb, 0.0f, 1.0f);
    if (_fogStripsBuilt) {
        const auto fog = static_cast<std::uint8_t>(static_cast<int>(FogOpacityGrowth * p + FogOpacity));
        _fogStrips[FogStrip]->setOpacity(fog);
        _fogStrips[FogStripE]->setOpacity(fog);
        _fogStrips[BlurStrip]->setOpacity(
            static_cast<std::uint8_t>(static_cast<int>(BlurOpacityGrowth * p + BlurOpacity)));
    }
    _stormThickness = static_cast<std::int32_t>(static_cast<float>(ThicknessGrowth) * p + FirstThickness);
    const float nearest = NearestGapLeast * p + NearestGapLeast;
    const float r = eng::randomReal(0.0f, 1.0f);
    _stormY = windowHeight() + (ThicknessUnit * static_cast<float>(_stormThickness) + PassedMargin) + nearest
        + r * ((2.0f * FarthestGapLeast * p + FarthestGapLeast) - nearest);
    if (_sandstormParticles) {
        _sandstormParticles->anchorY = _stormY;
    }
}

void DesertSandstorm::moveWithOffset(float offset)
{
    _stormY -= offset;
    if (_stormY < regenerationThreshold()) {
        regenerateSandstorm();
    }
    if (_fogStripsBuilt) {
        driftStrips();
    }
    if (_sandstormParticles) {
        _sandstormParticles->moveWithOffset(offset);
    }
}

// The drift is per frame, as the strips' wrap distances are.
void DesertSandstorm::driftStrips()
{
    const float screenHeight = eng::Director::getInstance()->getVisibleSize().height;
    for (int index = 0; index < StripCount; ++index) {
        eng::Node* strip = _fogStrips[static_cast<std::size_t>(index)].get();
        float x = strip->getPositionX() + _fogDriftSpeeds[static_cast<std::size_t>(index)];
        if (x > Strips[index].wrapAt) {
            x -= Strips[index].wrapBy;
        }
        strip->setPosition({x, _stormY});
        showTilesOnScreen(strip, screenHeight);
    }
}

void DesertSandstorm::enter(eng::Node* frontLayer)
{
    if (_sandstormParticles) {
        _sandstormParticles->reset();
    }
    if (!_sandstormLayer || frontLayer == nullptr || _sandstormLayer->getParent() == frontLayer) {
        return;
    }
    _sandstormLayer->removeFromParent();
    addNodeToLayerWithCameraMask(_sandstormLayer.get(), frontLayer, 0);
}

void DesertSandstorm::fadeAway()
{
    eng::Layer* layer = _sandstormLayer.get();
    if (layer == nullptr) {
        return;
    }
    layer->stopActionByTag(FadeTag);
    layer
        ->runAction(eng::Sequence::create({eng::FadeOut::create(EndOfRunFadeSeconds),
            eng::CallFunc::create([layer] { layer->removeFromParent(); })}))
        ->setTag(FadeTag);
}

void DesertSandstorm::release()
{
    if (_sandstormLayer) {
        _sandstormLayer->stopAllActions();
        _sandstormLayer->removeFromParent();
        _sandstormLayer = nullptr;
    }
    _sandstormParticles.reset();
    for (eng::RefPtr<eng::Node>& strip : _fogStrips) {
        strip = nullptr;
    }
    _fogStripsBuilt = false;
}

} // namespace kz2
