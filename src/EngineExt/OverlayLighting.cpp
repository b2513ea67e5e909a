/*
 * Renders light nodes into a texture that arrives and leaves by message. Components supply the
 * nodes and their places; the system walks the component pool, moves a node when needed, draws it
 * and puts it back. Without a texture the pass ends before any light is touched.
 */
#include "EngineExt/OverlayLighting.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Render/RenderTexture.h"

namespace kz2 {
namespace {

// Only strict ancestors count: the climb starts at the light's parent, so a light that is itself
// the entity's node answers false, as does an entity without a node.
bool insideEntityTree(const eng::Node* node, OverlayLightSourceComponent& light)
{
    const Transform* transform = Entity::getTransform(light.getEntityId());
    const eng::Node* entityNode = transform ? transform->getNode() : nullptr;
    for (const eng::Node* up = node->getParent(); up != nullptr && entityNode != nullptr;
         up = up->getParent()) {
        if (up == entityNode) {
            return true;
        }
    }
    return false;
}

} // namespace

void OverlayLightSourceComponent::setNode(eng::Node* node)
{
    _node = node;
}

eng::Vec2 OverlayLightSourceComponent::getWorldPosition()
{
    eng::Vec2 p = _node ? _node->getPosition() : eng::Vec2 {};
    // The negated test counts a zero scale as mirrored too. An offset of (30, 10) under a parent
    // scaled -1, with the entity at (200, 100), gives (170, 110).
    if (_node && _node->getParent() && !(_node->getParent()->getScaleX() > 0)) {
        p.x = -p.x;
    }
    Transform* transform = _transform.get();
    eng::Node* entityNode = transform ? transform->getNode() : nullptr;
    return entityNode ? p + entityNode->getPosition() : p;
}

void OverlayLightSourceComponent::destruct()
{
    _node = nullptr;
}

void OverlayLightingSystem::handleMessage(Message& message)
{
    const auto* light = message.as<MsgOverlayLight>();
    if (!light) {
        return;
    }
    if (message.id == Msg_Set_Overlay_Light) {
        _texture = light->texture;
    } else if (message.id == Msg_Remove_Overlay_Light && light->texture == _texture.get()) {
        // A removal counts only for the texture now held, so a late one for an earlier texture
        // leaves its successor in place.
        _texture = nullptr;
    }
}

void OverlayLightingSystem::applyLights()
{
    if (!_texture) {
        return;
    }
    _clearColor = _texture->getClearColor();
    _texture->beginWithClear(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    ComponentAllocator<OverlayLightSourceComponent>::getInstances().forEach(
        [this](OverlayLightSourceComponent& light) {
            eng::Node* node = light.getNode();
            if (!node) {
                return;
            }
            // A light hung inside its entity's own tree (a head-lamp on the hero) is drawn through its
            // parents, so it lights where it shows; any other goes to its entity's place.
            const eng::Vec2 rest = node->getPosition();
            if (!insideEntityTree(node, light)) {
                const eng::Vec2 at = light.getWorldPosition();
                const eng::Node* parent = node->getParent();
                node->setPosition(parent ? parent->convertToNodeSpace(at) : at);
            }
            _texture->visitNode(node);
            // The node's position doubles as its stored offset. Left at the drawn place, it would
            // be added to the entity's position again on the next pass.
            node->setPosition(rest);
        });
    _texture->end();
}

} // namespace kz2
