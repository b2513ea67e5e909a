/*
 * Simulates the loose piece of rope each frame, scrolls its free end with the world and asks once
 * for the entity's removal when the piece is out of sight or its object's body is gone. The rope
 * and bodies must be handed over before awake, which gives the rope its sprites. This component
 * owns the tip body and destroys it, but only watches the object's body.
 */
#include "Components/Platforms/RopeCut.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/MessageIds.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/SpriteBatchNode.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <box2d/box2d.h>

namespace kz2 {

void RopeCutComponent::assignBodies(eng::Node* node, b2Body* tip, b2Body* object, eng::Vec2 anchor)
{
    _objectNode = node;
    _tipBody = tip;
    _objectBody = HeldBody(object);
    _objectAnchor = anchor;
}

void RopeCutComponent::awake()
{
    _world = getActivePhysicsWorld();
    if (!_ropeBatch) {
        _ropeBatch = addRopeBatch(_owner);
    }
    if (_rope) {
        // A rope assigned later gets no sprites, because assignRope merely stores it.
        _rope->createSprites(_ropeBatch.get());
    }
}

void RopeCutComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Fall_To_Menu_Started) {
        return;
    }
    if (b2Body* object = _objectBody.live()) {
        object->SetGravityScale(MenuGravityScale);
    }
}

void RopeCutComponent::moveWithOffset(float offset)
{
    if (!_rope) {
        return;
    }
    if (_objectBody && !_objectBody.live()) {
        // The object's body went, and the piece's joint with it.
        _rope = nullptr;
        askForRemoval();
        return;
    }
    const eng::Node* node = getEntityRootNode(_owner);
    const eng::Vec2 n = node ? node->getPosition() : eng::Vec2 {};
    // Subtracting the node's position keeps the rope's points relative to the entity as it falls.
    _rope->updateWithPreIntegratedGravity(CoreTime::deltaTime, {0.0f - n.x, offset - n.y});
    _rope->updateSprites();
    bool tipGone = false;
    if (_tipBody) {
        const b2Vec2 tip = _tipBody->GetPosition();
        _tipBody->SetTransform({tip.x, tip.y + offset / PointsPerMetre}, _tipBody->GetAngle());
        // The tip was copied before the move, so the offset is added again here: a tip at -12
        // points with an offset of -10 counts as -22 and is gone.
        tipGone = tip.y * PointsPerMetre + offset < TipGoneBelow;
    }
    if (tipGone || n.y > eng::Director::getInstance()->getVisibleSize().height + GoneAbove) {
        askForRemoval();
    }
}

void RopeCutComponent::askForRemoval()
{
    if (_removalAsked) {
        return;
    }
    // The conditions stay true on the following frames, so without this flag the request would be
    // sent on each of them.
    _removalAsked = true;
    MsgWithEntity removal(Msg_Remove_Entity_From_Scene, _owner);
    sendMessage(removal);
}

void RopeCutComponent::destruct()
{
    _rope = nullptr;
    // The loose end takes the piece's joint with it.
    destroyOwnBody(_world, _tipBody);
    _objectNode = nullptr;
    _ropeBatch = nullptr;
}

} // namespace kz2
