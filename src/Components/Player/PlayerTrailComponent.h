#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "EngineExt/StreakAndParallax.h"
#include "Math/Geometry.h"
#include "Render/Texture2D.h"
#include "Scene/Node.h"

#include <cstdint>
#include <vector>

namespace kz2 {

// The glowing ribbon behind the hero during spring and trampoline jumps: it follows the hero's body,
// stays on the side that the hero left when it wraps across the screen, and is switched on and
// faded by the hero's sprites.
class PlayerTrailComponent : public ComponentType<PlayerTrailComponent, "PlayerTrailComponent"> {
public:
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void setActive(bool on);
    void updateOpacity(float opacity);
    // The scroll pass: the ribbon's points move with the world, its head with the hero.
    void moveWithOffset(float offset);

    // Nothing in play calls these: they repeat the suit handling for a name hash, scale the
    // ribbon's fade, and step the ribbon through its textures (the automatic switch keeps stepping
    // every `TextureSwitchSeconds` while the trail is active).
    static constexpr float TextureSwitchSeconds = 0.01f;
    void assignColors(unsigned long themeHash);
    void assignParams(unsigned long creatureHash);
    void updateFade(float factor);
    void switchTrailTexture();
    void autoSwitchTrailTexture();
    std::int32_t getTextureIndex() const { return _textureIndex; }

    bool isTrailActive() const { return _trailActive; }
    MotionStreakCustom* getStreak() const { return _streak.get(); }
    std::int32_t getSideOffsetX() const { return _sideOffsetX; }
    float getOffsetY() const { return _offsetY; }

    std::int32_t emitterOffsetY = 0; // points, set when a spring or trampoline effect starts

private:
    bool _trailActive = false;
    eng::RefPtr<MotionStreakCustom> _streak;
    std::vector<eng::RefPtr<eng::Texture2D>> _textures;
    eng::RefPtr<eng::Node> _bodyRootNode;
    eng::RefPtr<eng::Node> _leftNode;
    std::int32_t _textureIndex = 0;
    std::int32_t _sideOffsetX = 0;
    float _offsetY = 0.0f;
    eng::Vec2 _targetAnchor {0.5f, 0.5f};
    eng::Vec2 _currentAnchor {0.5f, 0.5f};
};

} // namespace kz2
