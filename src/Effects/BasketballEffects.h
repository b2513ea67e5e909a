#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"
#include "EngineExt/ScrollingBackgrounds.h"
#include "Render/GLProgram.h"
#include "Scene/Node.h"

#include <limits>
#include <string>
#include <vector>

namespace kz2 {

// The court: a court floor with side lines scrolls behind the world, hoops get their three-point
// lines, platforms take court colours and broken ones tear like nets, the monster puff turns warm,
// and the hero wears a helmet and a jersey number and throws basketballs. Propeller hats, jetpacks
// and shields stay away while it is on.
class BasketballEffects : public EffectsType<BasketballEffects, "BasketballEffect"> {
public:
    static constexpr const char* ThemeKey = "basketball";
    static constexpr const char* Whistle = "audio-ogg/whistle.ogg";
    static constexpr const char* CourtTexture = "res/background/basketball-bck.png";
    static constexpr const char* FieldCircleNode = "basketball_hoop_field_circle_2";
    static constexpr eng::Vec2 NumberOffset {-19.0f, -29.0f}; // points on the hero's body

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;
    EntityId createObject(std::uint64_t nameHash) override;

    // The court-field step of "static" and "moving" during play; invalid while no field is laid.
    EntityId generateField();
    void addHelmet();
    // Takes the given helmet off the hero, when there is one.
    static void removeHelmet(EntityId helmet);

    ThemeState state() const { return _state; }
    EntityId helmetId() const { return _helmetId; }
    float hoopX() const { return _hoopX; }
    ScrollableTextureSprite* background() const { return _background.get(); }
    eng::Node* fieldLinesNode() const { return _fieldLinesNode.get(); }
    const std::vector<std::string>& netBreakSounds() const { return _netBreakSounds; }

private:
    enum class FieldPhase { Idle = 0, Approaching = 1, Clearing = 2, Hoop = 3 };

    void enter(float seconds);
    void leave();
    void attachNumber(EntityId hero);
    void warmPuffs();
    void restorePuffs();
    void decorateHoop(EntityId hoop);
    void centreFieldCircle(EntityId field) const;

    std::vector<std::string> _netBreakSounds;
    EntityId _helmetId = EntityId::invalid();
    eng::RefPtr<eng::Node> _fieldLinesNode;
    ThemeState _state = ThemeState::Idle;
    FieldPhase _fieldPhase = FieldPhase::Idle;
    bool _sceneEmitting = false;
    eng::RefPtr<ScrollableTextureSprite> _background;
    float _visibleWidth = 0.0f;
    float _visibleHeight = 0.0f;
    float _fieldDistance = std::numeric_limits<float>::max();
    float _nextLinesY = std::numeric_limits<float>::max();
    float _hoopX = 320.0f;
    eng::RefPtr<eng::GLProgramState> _savedPuffProgramState;
    bool _puffStateSaved = false;
    ThemeOverlay _overlay;
    ThemeCallbacks _callbacks;
};

static_assert(BasketballEffects::TypeId == 0x2004172au);

} // namespace kz2
