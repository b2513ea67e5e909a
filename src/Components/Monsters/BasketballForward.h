#pragma once

#include "Base/Ref.h"
#include "Components/Monsters/CourtRivalPlay.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <string>

namespace kz2 {

class PhysicsComponent;

// The court forward: it stands on its platform, idles and hops, throws a ball into the scene and
// plays every ball that reaches its head: a pass to a forward of its own scene, a shot at a rim, a
// throw off the screen or a bounce off its head. Its cycle runs on the end of each timeline clip;
// stomping sinks it for a while.
class BasketballForwardAIBehaviorComponent
    : public ComponentType<BasketballForwardAIBehaviorComponent, "BasketballForwardAIBehaviorComponent"> {
public:
    enum class Postponed { None = 0, Waiting = 1, HeadBounce = 2 };

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();

    void setAnimName(const std::string& sceneName);
    // Above the visible height less `height` the forward only bounces balls; 0 or less: three screens.
    void setWaitForPlayerHeight(float height);

    void playWaiting();
    void playHeadBounce();
    void playJumpAnimation();
    void playIdleAnimation();
    void launchBall();
    void setPassedBallEntity(EntityId ball, EntityId passer);
    void headBounce(eng::Vec2 ball, PhysicsComponent* ballPhysics);
    void evaluateNextAction();

    // Shows under `node` the frames of the same names in `folder` ("/NN/") when renaming, and puts
    // back the frames they replaced otherwise.
    static void reloadSpriteFramesOnNode(eng::Node* node, bool rename, const std::string& folder);

    // From the designed scene.
    bool passBack = false;
    bool launchesBall = false;
    bool relaunchesBall = false;
    float ballGravityFactor = 5.0f;
    // Where its random choices come from; tests script them.
    CourtDraws* draws = &CourtDraws::engine();
    // Makes the balls it launches; given by its recipe.
    EntityId (*ballRecipe)() = nullptr;

    PassMode getPassMode() const { return _passMode; }
    EntityId getExpectedBall() const { return _expectedBall; }
    EntityId getBallPasser() const { return _ballPasser; }
    bool isReceivingPass() const { return _receivingPass; }
    bool isHeadBouncePending() const { return _headBouncePending; }
    bool isCoolingDown() const { return _collisionCoolDown; }
    bool isLaunchPending() const { return _launchPending; }
    float getWaitHeight() const { return _waitHeight; }
    float getStompTimer() const { return _stompTimer; }
    Postponed getPostponed() const { return _postponed; }

private:
    void onBallContact(EntityId ball, eng::Vec2 at);
    PassSituation describe(eng::Vec2 ball, float ownY, std::vector<EntityId>& forwards) const;
    void startCoolDown();
    void scheduleLaunch(float delay);
    void endOfWaiting();
    void endOfJump();
    bool hopRunning() const;
    void hop(float offset);
    float facing() const;
    float worldX() const;
    float worldY() const;
    eng::Node* platformNode() const;
    void stompSink();

    Postponed _postponed = Postponed::None;
    float _waitHeight = -1.0f;
    float _hopOffset = 0.0f;
    float _hopCoolDown = 0.0f;
    bool _headBouncePending = false;
    bool _receivingPass = false;
    bool _collisionCoolDown = false;
    bool _launchPending = false;
    float _stompTimer = 0.0f;
    PassMode _passMode = PassMode::None;
    eng::Vec2 _home;
    EntityId _expectedBall;
    EntityId _ballPasser;
    EntityId _platform;
    eng::RefPtr<eng::Node> _rootNode;
    eng::RefPtr<eng::Timeline> _timeline;
    std::string _animName;
};

} // namespace kz2
