#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "EngineExt/VerletRope.h"
#include "Math/Geometry.h"
#include "Platform/AudioManager.h"
#include "Render/Sprite.h"
#include "Render/SpriteBatchNode.h"
#include "Scene/Node.h"

#include <cstdint>

class b2Body;
class b2DistanceJoint;
class b2World;

namespace kz2 {

// A body as its physics component owns it: the body goes when the component does, and takes its
// joints with it, so a rope asks this before it touches the joint it follows.
class HeldBody {
public:
    HeldBody() = default;
    explicit HeldBody(b2Body* body);

    b2Body* get() const { return _body; }
    // The body while its owner still holds it; a body that no component owns is held until forgotten.
    b2Body* live() const;
    explicit operator bool() const { return _body != nullptr; }

private:
    b2Body* _body = nullptr;
    ComponentId _owner;
};

// A body made and owned by a rope itself (the loose ends of a cut), destroyed with its owner while
// the world that holds it is still the one in play.
void destroyOwnBody(b2World* world, b2Body*& body);

// A steel rope from a pulley wheel down to a hanging object, with the rope joint under it: the lift
// cycle, the chain sounds, the lift messages and the cut of a rope that nobody rode. Only its
// subclasses are made; all of them answer this type id.
class RopePulleyComponent : public ComponentType<RopePulleyComponent, "RopePulleyComponent"> {
public:
    enum LiftState : std::int32_t {
        Idle = 0,
        Lifting = 1,
        Arriving = 2,
        Stopped = 3,
        Cut = 4,
    };

    static constexpr const char* RopeTexture = "res/Images/rope-steel.png";
    static constexpr const char* LiftStartSound = "audio-ogg/powerup/po_lift_start.ogg";
    static constexpr const char* ChainLoopSound = "audio-ogg/powerup/po_lift_chain_loop.ogg";
    static constexpr const char* LiftEndSound = "audio-ogg/powerup/po_lift_end.ogg";
    static constexpr const char* ChainBreakSound = "audio-ogg/object/ot_chain_break.ogg";
    static constexpr std::size_t RopeSprites = 29; // segment sprites a rope batch holds at once
    static constexpr int RopeZOrder = -10;
    static constexpr float IdleSpeed = 0.005f; // points a frame: an idle rope only creeps
    static constexpr float DoubleStepSpeed = 8.0f; // points a frame above which the world steps twice
    static constexpr int SpeedRampTag = 100010;

    void handleMessage(Message& message) override;
    void awake() override;
    void destruct() override;

    virtual void moveWithOffset(float offset);
    virtual void updatePulleyDirection();
    // The scene's rope length, in scene points: the pulley moves up to it and the rope is rebuilt.
    virtual void setRopeLength(float length);

    void assignObject(eng::Node* node, b2Body* body, eng::Vec2 anchor);
    void assignPulley(eng::Sprite* sprite, eng::Node* node, b2Body* body, eng::Vec2 anchor);

    LiftState getLiftState() const { return _liftState; }
    float getSpeed() const { return _speed; }
    float getMaxSpeed() const { return _maxSpeed; }
    float getRestSpeed() const { return _restSpeed; }
    float getDirection() const { return _direction; }
    float getRopeLengthLimit() const { return _ropeLength; }
    EntityId getLiftedEntity() const { return _liftedEntity; }
    VerletRope* getRope() const { return _rope.get(); }
    eng::Node* getPulleyNode() const { return _pulleyNode.get(); }
    eng::Node* getObjectNode() const { return _objectNode.get(); }
    eng::Vec2 getPulleyAnchor() const { return _pulleyAnchor; }

    // Longest rope in points; the recipes write it.
    float _ropeLength = 0;

protected:
    void createRopeDynamics();
    // False, with the rope let go and any rider handed back, once a body that the rope's joint
    // holds has gone: its joint went with it.
    bool ropeStillHeld();
    void updateAudio();
    void updatePhysicsStepCount() const;
    void cutRope();
    // Frees the rider, if any: every way a lift ends gives the hero back its own jump.
    void handOverRider();
    // Lets the rider go before the lift's top: the run ended or the rope is gone.
    void endRideEarly();
    // The shared steps of a lift in states 1 and 2 for a rope of length L points.
    void easeLift(float ropeLength);
    // Winds the rope by this frame's speed; on reaching a limit the lift stops.
    void windRope(float longest);
    void stop();
    void sendLiftToOwner();
    void broadcastRemoval(EntityId id) const;
    eng::Vec2 entityNodePosition() const;
    // The shift that takes world points into the entity node's space, with this frame's scroll.
    eng::Vec2 frameShift(float offset) const;
    b2World* world() const { return _world; }

    LiftState _liftState = Idle;
    float _speed = 0; // points a frame; positive winds the rope in
    float _maxSpeed = 20;
    float _restSpeed = 0;
    bool _audioMuted = false;
    eng::RefPtr<VerletRope> _rope;
    eng::Vec2 _pulleyAnchor; // metres, in the pulley body's frame
    eng::Vec2 _objectAnchor; // metres, in the object body's frame
    HeldBody _pulleyBody;
    HeldBody _objectBody;
    b2World* _world = nullptr;
    eng::RefPtr<eng::SpriteBatchNode> _ropeBatch;
    eng::RefPtr<eng::Sprite> _pulleySprite;
    eng::RefPtr<eng::Node> _pulleyNode;
    eng::RefPtr<eng::Node> _objectNode;
    EntityId _liftedEntity;
    float _direction = 0;
    AudioManager::SoundId _loopSound = AudioManager::INVALID_SOUND_ID;
    b2Body* _cutTip = nullptr; // the upper rope's loose end after a cut

private:
    void startLift();
    void fadeChainLoop();
    void onLiftMessage();
    void onLeavingScene() const;
    void onPlayerLost() const;
    void handOverCutPiece(VerletRope* lower, b2Body* tip) const;
};

// Destroys the joint of a rope between the two bodies while both are held, then lets the rope go.
void releaseRope(eng::RefPtr<VerletRope>& rope, const HeldBody& a, const HeldBody& b);
// A rope joint between two bodies, anchors in metres in each body's frame: slack up to its length.
b2DistanceJoint* makeRopeJoint(
    b2World* world, b2Body* a, eng::Vec2 anchorA, b2Body* b, eng::Vec2 anchorB, float maxLength);
// The height of a normal jump over that of the jump the scenes were designed for.
float designSceneScale();
// A rope sprite batch on the entity's root node, drawn behind it.
eng::SpriteBatchNode* addRopeBatch(EntityId owner);
// Any node's anchor point in world points.
eng::Vec2 worldAnchor(const eng::Node* node);

} // namespace kz2
