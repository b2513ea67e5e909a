#pragma once

#include "Actions/Action.h"
#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"
#include "Scene/Node.h"

#include <string>
#include <vector>

namespace kz2 {

class Transform;

// The hero's named nodes: the side view ("left-root"), the shooting pose ("puca-root") and what
// boosters and add-ons hang into them.
namespace heroNodes {
inline constexpr const char* Root = "root";
inline constexpr const char* BodyRoot = "body-root";
inline constexpr const char* LeftRoot = "left-root";
inline constexpr const char* Left = "left";
inline constexpr const char* LeftBounce = "left-odskok";
inline constexpr const char* LeftAttachments = "left-attachments";
inline constexpr const char* PucaRoot = "puca-root";
inline constexpr const char* Puca = "puca";
inline constexpr const char* PucaBounce = "puca-odskok";
inline constexpr const char* Nose = "nose";
inline constexpr const char* PucaAttachments = "puca-attachments";
inline constexpr const char* BodyAttachments = "body-attachments";
} // namespace heroNodes

// Which sprites a frame shows: 1 the bounce sprites while the hero still rises fast, else 0.
int playerActionForSpeed(float jumpOffset);
// The stretch the body eases toward: squeezed thin while falling fast.
eng::Vec2 stretchTargetForSpeed(float jumpOffset);
// The trail's opacity (0 to 255) while a bounce's speed drops below the fade threshold; negative
// once the trail should be switched off.
float trailOpacityForSpeed(float jumpOffset, float threshold);
// How many frames of a numbered falling series play in which order: each found frame once, the
// hold frame `holdCopies` more times, then frames from `loopStart` to the last found one again
// `loopRepeats` times. Numbers from 1.
std::vector<int> fallingFrameOrder(
    int foundFrames, int holdFrame, int holdCopies, int loopStart, int loopRepeats);
// The folder of a suit's falling series: its own when the theme has the suit's frames.
std::string suitFallingFolder(const std::string& suit);
// The falling animation of the frames "<folder>fall_0001.png" on, in the suit's timing or the
// spell's, and its first frame; null (and no frame) when the folder holds none.
eng::Animate* createFallingAnimation(
    const std::string& folder, bool spell, eng::SpriteFrame** firstFrame = nullptr);

// Gives the hero its look every frame: the side view or the shooting pose, the bounce sprites, the
// mirror, the nose's angle and the body's stretch; loads the suit's frames, plays the suit change and
// the falling animation, and fades the trail of a spring or trampoline bounce.
class ZibbetJumpAnimationComponent
    : public ComponentType<ZibbetJumpAnimationComponent, "ZibbetJumpAnimationComponent"> {
public:
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void setInitialSuit(const std::string& suit) { _initialSuit = suit; }
    void setTransitionEnabled(bool enabled) { _transitionEnabled = enabled; }

    // The per-frame behaviour.
    void assignSpritesBasedOnJumpBehavior();
    void moveWithOffset(float) { }
    void applySpritesBasedOnProperties();
    void selectBodySprite(bool shootingPose, int action);
    void loadSpriteFrames(const std::string& suit);
    void loadSpriteFramesForCharacter(const std::string& suit);
    void loadFallingAnimationForCharacter(const std::string& suit);
    void playTransitionAnimation();

    // Landing hooks of the landing rules; the look does not change on them.
    void doJumpAnimation(Transform*) { }
    void doSqueezeAnimation(Transform*) { }
    void doSpringJumpEffect(Transform* spring);
    void doTrampolineJumpEffect(Transform* trampoline);

    bool isTrailEffectRunning() const { return _trailEffectRunning; }
    bool hasFallingStarted() const { return _fallingStarted; }
    eng::Action* getFallingAction() const { return _fallingAction.get(); }
    eng::Sprite* getTransitionSprite() const { return _transitionSprite.get(); }

private:
    bool findNodes();
    void startTrailEffect(int emitterOffsetY, float fadeThreshold);
    void fadeTrail(float jumpOffset);
    void endTrailOnPickUp();
    void changeToCreature(Message& message);
    void attachNode(eng::Node* node, eng::Node* parent);

    bool _transitionEnabled = true;
    bool _trailEffectRunning = false;
    bool _fallingStarted = false;
    std::string _initialSuit;
    float _trailFadeThreshold = 0.0f; // points per frame
    eng::Vec2 _targetAnchor {0.5f, 0.5f};

    eng::RefPtr<eng::Node> _root;
    eng::RefPtr<eng::Node> _nose;
    eng::RefPtr<eng::Node> _bodyRoot;
    eng::RefPtr<eng::Node> _leftRoot;
    eng::RefPtr<eng::Node> _pucaRoot;
    eng::RefPtr<eng::Node> _left;
    eng::RefPtr<eng::Node> _leftBounce;
    eng::RefPtr<eng::Node> _puca;
    eng::RefPtr<eng::Node> _pucaBounce;
    eng::RefPtr<eng::Node> _bodyAttachments;
    eng::RefPtr<eng::Node> _leftAttachments;
    eng::RefPtr<eng::Node> _pucaAttachments;

    eng::RefPtr<eng::Sprite> _transitionSprite;
    eng::RefPtr<eng::Action> _transitionAction;
    eng::RefPtr<eng::Action> _fallingAction;
};

} // namespace kz2
