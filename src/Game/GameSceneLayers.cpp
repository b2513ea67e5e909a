/*
 * Builds the fixed tree of nodes and cameras under the scene's engine node, then tells which of
 * those nodes an index or an entity's layer property stands for. The lookups hand out whatever the
 * members hold, so build has to run before them. Both ways of moving an entity, detachEntity and
 * rebaseChildren, work in the same order: note the node's position in world space, take it off its
 * old parent, write the position back, then let addEntityNode find the new layer.
 */
#include "Game/GameSceneLayers.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/TextureBlur.h"
#include "Scene/Scene.h"
#include "Utils/NodeFunctions.h"

namespace kz2 {
namespace {

constexpr float FadeLayerSeconds = 0.05f;

// The new node is held twice, by its parent and by the returned reference. The order of the calls
// in build gives the back to front order among siblings.
eng::RefPtr<eng::Node> plainLayer(eng::Node* parent)
{
    eng::Node* layer = eng::Node::create();
    parent->addChild(layer);
    return eng::RefPtr<eng::Node>(layer);
}

// Adds the component only where there is none, so that detaching or rebasing the same entity again
// does not stack a second one. A newly created component is woken here by hand.
void makeScrollable(EntityId id)
{
    if (Entity::getComponent<ScrollableComponent>(id) == nullptr) {
        if (auto* scrollable = createComponent<ScrollableComponent>(id)) {
            scrollable->awake();
        }
    }
}

} // namespace

void GameSceneLayers::build(eng::Scene* node)
{
    _defaultCamera = node->getDefaultCamera();
    _backgroundNode = plainLayer(node);
    _backOverlayLayer = plainLayer(node);
    _worldLayer = plainLayer(node);
    _fadeLayer = FadeLayer::create(FadeLayerSeconds);
    node->addChild(_fadeLayer.get());
    _overFadeLayer = plainLayer(node);
    _topmostLayer = plainLayer(node);
    // This camera is kept in no member because nothing here needs it later, while the next two are
    // handed out by shakeNode.
    node->addChild(eng::Camera::create(eng::CameraFlag::User1));
    _worldCamera = eng::Camera::create(eng::CameraFlag::User2);
    node->addChild(_worldCamera.get());
    _interfaceCamera = eng::Camera::create(eng::CameraFlag::User3);
    node->addChild(_interfaceCamera.get());

    // These six hang under the world layer and not under the scene, so one camera mask set on the
    // world layer reaches all of them.
    eng::Node* world = _worldLayer.get();
    _platformsLayer = plainLayer(world);
    _monstersLayer = plainLayer(world);
    _projectilesLayer = plainLayer(world);
    _itemsLayer = plainLayer(world);
    _playerLayer = plainLayer(world);
    _worldFrontLayer = plainLayer(world);
}

// The platforms, projectiles and player layers have no case here; entities reach them through
// forEntityLayer.
eng::Node* GameSceneLayers::node(SceneLayerIndex index) const
{
    switch (index) {
    case SceneLayerIndex::Background:
        return _backgroundNode.get();
    case SceneLayerIndex::BackOverlay:
        return _backOverlayLayer.get();
    case SceneLayerIndex::Monsters:
        return _monstersLayer.get();
    case SceneLayerIndex::WorldFront:
        return _worldFrontLayer.get();
    case SceneLayerIndex::OverFade:
        return _overFadeLayer.get();
    case SceneLayerIndex::World:
        return _worldLayer.get();
    case SceneLayerIndex::Items:
        return _itemsLayer.get();
    case SceneLayerIndex::Fade:
        return _fadeLayer.get();
    case SceneLayerIndex::Topmost:
        return _topmostLayer.get();
    }
    // Reached for a value that matches no case, which a cast from a plain integer can produce.
    return nullptr;
}

eng::Node* GameSceneLayers::forEntityLayer(std::int32_t layer) const
{
    switch (layer) {
    case EntityLayer::None:
    case EntityLayer::Detached:
        return nullptr;
    case EntityLayer::Items:
        return _itemsLayer.get();
    case EntityLayer::Background:
        return _backgroundNode.get();
    case EntityLayer::BackOverlay:
        return _backOverlayLayer.get();
    case EntityLayer::Monsters:
        return _monstersLayer.get();
    case EntityLayer::WorldFront:
        return _worldFrontLayer.get();
    case EntityLayer::OverFade:
        return _overFadeLayer.get();
    case EntityLayer::Player:
        return _playerLayer.get();
    case EntityLayer::Projectiles:
        return _projectilesLayer.get();
    case EntityLayer::Fade:
        return _fadeLayer.get();
    case EntityLayer::Topmost:
        return _topmostLayer.get();
    // A number without a case of its own lands among the platforms, so an entity with an unlisted
    // layer is still attached to the scene.
    default:
        return _platformsLayer.get();
    }
}

// Moving a camera shifts everything it draws at once, so once the interactive masks are set index
// 0 shakes the world layer while the overlays stay still.
eng::Node* GameSceneLayers::shakeNode(std::int32_t index) const
{
    if (index == 0) {
        return _worldCamera.get();
    }
    if (index == 1) {
        return _interfaceCamera.get();
    }
    return nullptr;
}

void GameSceneLayers::setInteractiveCameraMasks()
{
    const auto mask = [](eng::Node* node, eng::CameraFlag flag) {
        // The true carries the mask down to the children the node has at this moment; a node
        // attached later is not reached by this call.
        node->setCameraMask(static_cast<std::uint16_t>(flag), true);
    };
    mask(_backgroundNode.get(), eng::CameraFlag::User1);
    mask(_backOverlayLayer.get(), eng::CameraFlag::User1);
    mask(_worldLayer.get(), eng::CameraFlag::User2);
    mask(_overFadeLayer.get(), eng::CameraFlag::User3);
    mask(_fadeLayer.get(), eng::CameraFlag::User3);
    mask(_topmostLayer.get(), eng::CameraFlag::User3);
}

// An entity without a node, or one whose layer is None or Detached, is left unattached without any
// report.
void GameSceneLayers::addEntityNode(EntityId id) const
{
    const auto* mono = Entity::getComponent<MonoNodeComponent>(id);
    if (mono == nullptr || mono->getNode() == nullptr) {
        return;
    }
    if (eng::Node* layer = forEntityLayer(Entity::getIntegerProperty(id, Key::Layer))) {
        addNodeToLayerWithCameraMask(mono->getNode(), layer, 0);
    }
}

void GameSceneLayers::detachEntity(EntityId id) const
{
    Entity::removeFromParent(id);
    if (auto* mono = Entity::getComponent<MonoNodeComponent>(id); mono && mono->getNode()) {
        eng::Node* node = mono->getNode();
        // Has to be read before the node is taken off, since a world position depends on the chain
        // of parents.
        const eng::Vec2 world = Entity::getTransform(id)->getWorldPosition();
        // The false keeps the node's running actions alive, as it is only changing its parent.
        node->removeFromParentAndCleanup(false);
        node->setPosition(world);
    }
    // Stands outside the block above, so an entity without a node becomes scrollable too.
    makeScrollable(id);
    addEntityNode(id);
}

void GameSceneLayers::rebaseChildren(EntityId id, bool scrollOnTheirOwn) const
{
    // Goes through the direct children only; a child without a node, or whose node has no parent,
    // is skipped and does not become scrollable.
    for (const EntityId child : Entity::getChildren(id)) {
        auto* mono = Entity::getComponent<MonoNodeComponent>(child);
        eng::Node* node = mono ? mono->getNode() : nullptr;
        eng::Node* parent = node ? node->getParent() : nullptr;
        if (parent == nullptr) {
            continue;
        }
        // The node's position is relative to its parent and must be converted while that parent is
        // still known. Under an unrotated, unscaled parent with its origin at (100, 200), a child
        // at (10, 5) comes out at (110, 205).
        const eng::Vec2 world = parent->convertToWorldSpace(node->getPosition());
        const float rotation = parent->getRotation();
        node->removeFromParentAndCleanup(false);
        node->setPosition(world);
        node->setRotation(rotation);
        if (scrollOnTheirOwn) {
            makeScrollable(child);
        }
        addEntityNode(child);
    }
}

} // namespace kz2
