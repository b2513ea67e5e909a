#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "Game/SceneMessages.h"

#include <cstdint>

namespace eng {
class Camera;
class Node;
class Scene;
} // namespace eng

namespace kz2 {

// The game scene's layers and cameras, and how entities' nodes find their layer. Back to front:
// background, back overlay, the world (platforms, monsters, projectiles, items, player, world front),
// fade, over-fade and topmost; then the cameras.
class GameSceneLayers {
public:
    // Fills the scene's engine node.
    void build(eng::Scene* node);

    // Null for an index the scene does not know.
    eng::Node* node(SceneLayerIndex index) const;
    // The node that a screen shake moves: 0 the world's camera, 1 the interface's; null otherwise.
    eng::Node* shakeNode(std::int32_t index) const;
    // The interactive scene draws the backdrop, the world and the overlays through their own cameras.
    void setInteractiveCameraMasks();

    // Puts the entity's node into the layer that its "layer" property names.
    void addEntityNode(EntityId id) const;
    // Takes the entity from its parent into its own layer, where it scrolls on its own.
    void detachEntity(EntityId id) const;
    // Takes the entity's children out of its node into their layers, where they keep their place and
    // turn; with `scrollOnTheirOwn` they then scroll by themselves.
    void rebaseChildren(EntityId id, bool scrollOnTheirOwn) const;

private:
    // Null for none and for detached entities.
    eng::Node* forEntityLayer(std::int32_t layer) const;

    eng::RefPtr<eng::Node> _background;
    eng::RefPtr<eng::Node> _backOverlay;
    eng::RefPtr<eng::Node> _world;
    eng::RefPtr<eng::Node> _fade;
    eng::RefPtr<eng::Node> _overFade;
    eng::RefPtr<eng::Node> _topmost;
    eng::RefPtr<eng::Node> _platforms;
    eng::RefPtr<eng::Node> _monsters;
    eng::RefPtr<eng::Node> _projectiles;
    eng::RefPtr<eng::Node> _items;
    eng::RefPtr<eng::Node> _player;
    eng::RefPtr<eng::Node> _worldFront;
    eng::RefPtr<eng::Camera> _defaultCamera;
    eng::RefPtr<eng::Camera> _worldCamera;
    eng::RefPtr<eng::Camera> _interfaceCamera;
};

} // namespace kz2
