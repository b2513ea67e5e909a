#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/Message.h"
#include "Render/GLProgram.h"
#include "Scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class Timeline;
}

namespace kz2 {

// `Msg_Change_Health`: the change of a monster's health points; damage is negative.
struct MsgChangeHealth : Payload<MsgChangeHealth, "MsgChangeHealth"> {
    std::int32_t delta;

    explicit MsgChangeHealth(std::int32_t change)
        : Payload(Msg_Change_Health)
        , delta(change)
    {
    }
};

// A monster's health points. Hits that leave it alive flash it (or tint named parts red); at zero
// or less it is neutralised, runs its recipe's zero-health action and, when asked, fades out and
// leaves the scene.
class HealthComponent : public ComponentType<HealthComponent, "HealthComponent"> {
public:
    static constexpr const char* HitProgramName = "highlightsprite";
    static constexpr const char* HitVertexShader = "res/shaders/colorize.vsh";
    static constexpr const char* HitFragmentShader = "res/shaders/colorize.fsh";

    void setHealthPoints(std::int32_t points);
    std::int32_t getHealthPoints() const { return healthPoints; }
    void setDestroySelfOnZeroHealth(bool destroy) { destroySelfOnZeroHealth = destroy; }
    void setActionOnZeroHealth(std::function<void()> action) { actionOnZeroHealth = std::move(action); }
    void setActionOnHealthModify(std::function<void()> action) { actionOnHealthModify = std::move(action); }
    void setReferenceNode(eng::Node* node);
    // Shows the "/hit/" variants of the subtree's frames, or with `useHitFrames` cleared the normal ones.
    static void reloadSpriteFramesOnNode(eng::Node* node, bool useHitFrames);
    // The same for the frames that an editor timeline shows.
    static void reloadAnimationsSpriteFrames(eng::Timeline* timeline, bool useHitFrames);

    void handleMessage(Message& message) override;
    void awake() override;
    void destruct() override;

    bool isShowingHit = false;
    bool useHitShader = false; // written by the recipes that tint named parts instead of flashing
    float fadeOutDelay = 0.05f; // seconds
    float fadeOutDuration = 0.1f; // seconds

private:
    void showHit();
    void showHitShader();
    void endHitShader();
    void zeroHealth();
    void requestRemoval();
    bool makeHitStates();

    bool destroySelfOnZeroHealth = false;
    std::int32_t healthPoints = 0;
    eng::RefPtr<eng::Node> referenceNode;
    eng::RefPtr<eng::Node> skinNode; // the tinted skin shown during a shader hit
    eng::RefPtr<eng::GLProgramState> hitColorState;
    eng::RefPtr<eng::GLProgramState> hitSkinState;
    eng::RefPtr<eng::GLProgramState> savedProgramState;
    bool programStateSaved = false; // a hit tinted sprites, so their first state is worth restoring
    std::function<void()> actionOnZeroHealth;
    std::function<void()> actionOnHealthModify;
};

// Turns a projectile's contact into damage, or lets some projectiles rebound.
class ProjectileDamageComponent
    : public ComponentType<ProjectileDamageComponent, "ProjectileDamageComponent"> {
public:
    void setDamageAudioFilename(std::string name) { damageAudioFilename = std::move(name); }
    void setReboundAudioFilename(std::string name) { reboundAudioFilename = std::move(name); }
    void setReduceHealthOnContactBy(std::int32_t damage);

    void handleMessage(Message& message) override;

    // Written directly by the one recipe that lets projectiles rebound.
    std::int32_t reboundProjectileType = -1; // matches no projectile
    std::int32_t reboundChance = 0; // draws in [0, 100] below it rebound

private:
    void takeShot(EntityId projectile);

    std::int32_t reduceHealthOnContactBy = 1;
    std::string damageAudioFilename; // sound names; empty plays nothing
    std::string reboundAudioFilename;
};

} // namespace kz2
