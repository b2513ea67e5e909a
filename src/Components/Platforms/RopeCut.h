#pragma once

#include "Base/Ref.h"
#include "Components/Platforms/RopePulley.h"
#include "Core/Component.h"
#include "EngineExt/VerletRope.h"
#include "Math/Geometry.h"

class b2Body;
class b2World;

namespace kz2 {

// The lower piece of a cut rope: it falls with the object it holds and goes once out of sight. Only
// a pulley's cut makes one, on the hanging object's entity.
class RopeCutComponent : public ComponentType<RopeCutComponent, "RopeCutComponent"> {
public:
    static constexpr float TipGoneBelow = -20.0f; // points below the screen's bottom
    static constexpr float GoneAbove = 50.0f; // points above the screen's top
    static constexpr float MenuGravityScale = 0.5f;

    void handleMessage(Message& message) override;
    void awake() override;
    void destruct() override;
    void moveWithOffset(float offset);

    void assignBodies(eng::Node* node, b2Body* tip, b2Body* object, eng::Vec2 anchor);
    void assignRope(VerletRope* rope) { _rope = rope; }

    VerletRope* getRope() const { return _rope.get(); }
    b2Body* getTipBody() const { return _tipBody; }

private:
    void askForRemoval();

    eng::RefPtr<VerletRope> _rope;
    eng::Vec2 _objectAnchor; // metres
    b2Body* _tipBody = nullptr; // the piece's own loose end
    HeldBody _objectBody;
    b2World* _world = nullptr;
    eng::RefPtr<eng::SpriteBatchNode> _ropeBatch;
    eng::RefPtr<eng::Node> _objectNode;
    bool _removalAsked = false;
};

} // namespace kz2
