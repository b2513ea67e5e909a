#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"
#include "EngineExt/SpriteParticles.h"

#include <vector>

namespace eng {
class Layer;
class Node;
} // namespace eng

namespace kz2 {

// Under water: a blue layer with a surface strip rises over the screen as the diver comes and sinks
// as it goes, bubbles rise from the hero with their sounds, and groups of fish swim slowly across the
// background, one after another on alternating sides. It re-skins and substitutes nothing.
// A change of suit while the water rises sends it down at once, and the diver's key while it sinks
// brings it back once it is down, so that the water never stays under another world nor leaves the
// diver's world dry.
class DiverEffects : public EffectsType<DiverEffects, "DiverEffects"> {
public:
    static constexpr const char* ThemeKey = "diver";
    static constexpr int BubbleCapacity = 70;
    static constexpr float FishSwimSeconds = 27;

    enum class WaterState { None = 0, Rising = 1, On = 2, Sinking = 3 };

    // Out of line, where the bubbles' pieces are complete types.
    DiverEffects();
    ~DiverEffects() override;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;

    WaterState waterState() const { return _waterState; }
    bool selected() const { return _selected; }
    eng::Layer* waterLayer() const { return _waterLayer.get(); }
    const BubbleParticleSystem& bubbles() const { return _bubbles; }
    const std::vector<eng::RefPtr<eng::Node>>& swimmingFish() const { return _swimmingFish; }
    const std::vector<eng::RefPtr<eng::Node>>& spareFish() const { return _spareFish; }
    float fishGap() const { return _fishGap; }

private:
    void waterComes();
    void waterGoes();
    void onWaterDown();
    void fishLeave();
    void addFishesIfAvailable();
    void onFishOut(eng::Node* group);
    void backToSpare(std::size_t swimmingIndex);

    EntityId _heroId;
    WaterState _waterState = WaterState::None;
    eng::RefPtr<eng::Layer> _waterLayer;
    eng::RefPtr<eng::Node> _frontLayer;
    eng::RefPtr<eng::Node> _backLayer;
    BubbleParticleSystem _bubbles;
    float _fishGap = 150;
    bool _selected = false;
    std::vector<eng::RefPtr<eng::Node>> _swimmingFish; // lowest first
    std::vector<eng::RefPtr<eng::Node>> _spareFish;
    ThemeCallbacks _callbacks;
};

static_assert(DiverEffects::TypeId == 0x5b6a17dcu);

} // namespace kz2
