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

eng::RefPtr<eng::Node> plainLayer(eng::Node* parent)
{
    eng::Node* layer = eng::Node::create();
    parent->addChild(layer);
    return eng::RefPtr<eng::Node>(layer);
}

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
    _background = plainLayer(node);
    _backOverlay = plainLayer(node);
    _world = plainLayer(node);
    _fade = FadeLayer::create(FadeLayerSeconds);
    node->addChild(_fade.get());
    _overFade = plainLayer(node);
    _topmost = plainLayer(node);
    node->addChild(eng::Camera::create(eng::CameraFlag::User1));
    _worldCamera = eng::Camera::create(eng::CameraFlag::User2);
    node->addChild(_worldCamera.get());
    _interfaceCamera = eng::Camera::create(eng::CameraFlag::User3);
    node->addChild(_interfaceCamera.get());

    eng::Node* world = _world.get();
    _platforms = plainLayer(world);
    _monsters = plainLayer(world);
    _projectiles = plainLayer(world);
    _items = plainLayer(world);
    _player = plainLayer(world);
    _worldFront = plainLayer(world);
}

eng::Node* GameSceneLayers::node(SceneLayerIndex index) const
{
    switch (index) {
    case SceneLayerIndex::Background:
        return _background.get();
    case SceneLayerIndex::BackOverlay:
        return _backOverlay.get();
    case SceneLayerIndex::Monsters:
        return _monsters.get();
    case SceneLayerIndex::WorldFront:
        return _worldFront.get();
    case SceneLayerIndex::OverFade:
        return _overFade.get();
    case SceneLayerIndex::World:
        return _world.get();
    case SceneLayerIndex::Items:
        return _items.get();
    case SceneLayerIndex::Fade:
        return _fade.get();
    case SceneLayerIndex::Topmost:
        return _topmost.get();
    }
    return nullptr;
}

eng::Node* GameSceneLayers::forEntityLayer(std::int32_t layer) const
{
    switch (layer) {
    case EntityLayer::None:
    case EntityLayer::Detached:
        return nullptr;
    case EntityLayer::Items:
        return _items.get();
    case EntityLayer::Background:
        return _background.get();
    case EntityLayer::BackOverlay:
        return _backOverlay.get();
    case EntityLayer::Monsters:
        return _monsters.get();
    case EntityLayer::WorldFront:
        return _worldFront.get();
    case EntityLayer::OverFade:
        return _overFade.get();
    case EntityLayer::Player:
        return _player.get();
    case EntityLayer::Projectiles:
        return _projectiles.get();
    case EntityLayer::Fade:
        return _fade.get();
    case EntityLayer::Topmost:
        return _topmost.get();
    default:
        return _platforms.get();
    }
}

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
        node->setCameraMask(static_cast<std::uint16_t>(flag), true);
    };
    mask(_background.get(), eng::CameraFlag::User1);
    mask(_backOverlay.get(), eng::CameraFlag::User1);
    mask(_world.get(), eng::CameraFlag::User2);
    mask(_overFade.get(), eng::CameraFlag::User3);
    mask(_fade.get(), eng::CameraFlag::User3);
    mask(_topmost.get(), eng::CameraFlag::User3);
}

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
        const eng::Vec2 world = Entity::getTransform(id)->getWorldPosition();
        node->removeFromParentAndCleanup(false);
        node->setPosition(world);
    }
    makeScrollable(id);
    addEntityNode(id);
}

void GameSceneLayers::rebaseChildren(EntityId id, bool scrollOnTheirOwn) const
{
    for (const EntityId child : Entity::getChildren(id)) {
        auto* mono = Entity::getComponent<MonoNodeComponent>(child);
        eng::Node* node = mono ? mono->getNode() : nullptr;
        eng::Node* parent = node ? node->getParent() : nullptr;
        if (parent == nullptr) {
            continue;
        }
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
