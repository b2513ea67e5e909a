#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "Core/SceneMessages.h"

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

    eng::RefPtr<eng::Node> _backgroundNode;
    eng::RefPtr<eng::Node> _backOverlayLayer;
    eng::RefPtr<eng::Node> _worldLayer;
    eng::RefPtr<eng::Node> _fadeLayer;
    eng::RefPtr<eng::Node> _overFadeLayer;
    eng::RefPtr<eng::Node> _topmostLayer;
    eng::RefPtr<eng::Node> _platformsLayer;
    eng::RefPtr<eng::Node> _monstersLayer;
    eng::RefPtr<eng::Node> _projectilesLayer;
    eng::RefPtr<eng::Node> _itemsLayer;
    eng::RefPtr<eng::Node> _playerLayer;
    eng::RefPtr<eng::Node> _worldFrontLayer;
    eng::RefPtr<eng::Camera> _defaultCamera;
    eng::RefPtr<eng::Camera> _worldCamera;
    eng::RefPtr<eng::Camera> _interfaceCamera;
};

} // namespace kz2
