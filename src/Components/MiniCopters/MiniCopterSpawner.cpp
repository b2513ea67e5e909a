/*
 * Turns a marker into one flying formation. spawnMiniCopter waits for the hero to come near, lets
 * the manager build the root, then creates the copters and attaches them by message. The spawned
 * flag ends its work, whether set by a spawn or by a lost probability draw.
 */
#include "Components/MiniCopters/MiniCopterSpawner.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Factory/MiniCopterRecipes.h"
#include "Managers/MiniCoptersManager.h"
#include "Scene/Director.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr int MostPercent = 100;
constexpr int FirstKind = 1, LastKind = 2;

void broadcastAddition(EntityId entity)
{
    MsgWithEntity add(Msg_Add_Entity_To_Scene, entity);
    sendMessage(add);
}

} // namespace

void MiniCopterSpawnerComponent::setProbabilityToBeSpawned(std::int32_t percent)
{
    // A lost draw sets the same flag as a real spawn. With 50, draws 0 to 49 keep the marker; a
    // kept draw never clears the flag.
    if (eng::randomInt(0, MostPercent) >= percent) {
        spawned = true;
    }
}

void MiniCopterSpawnerComponent::setPathIndex(std::int32_t index)
{
    pathIndex = index;
    snapToSide = index > 0;
}

void MiniCopterSpawnerComponent::spawnMiniCopter()
{
    const eng::Node* own = entityNode(_owner);
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    // Leaves spawned unset, so a later call can try again.
    if (spawned || own == nullptr || hero == nullptr) {
        return;
    }
    eng::Vec2 at = own->getPosition();
    // Only height counts: with a trigger of 400 and the hero at 1000, a marker below 1400 fires.
    if (at.y - hero->getPosition().y >= triggerDistance || isEditorScene()) {
        return;
    }
    if (snapToSide) {
        const float width = eng::Director::getInstance()->getVisibleSize().width;
        // At a width of 640, x 300 goes to 0 and x 320 to 640.
        at.x = at.x < width / 2 ? 0.0f : width;
    }
    // The copters of one formation share their kind.
    const int kind = eng::randomInt(FirstKind, LastKind);
    MiniCoptersManager& manager = MiniCoptersManager::getInstance();
    const MiniCopterDef* formation = mode == Zigzag
        ? manager.generateMiniCopter(at)
        : manager.generateSimpleMiniCopters(at, pathIndex, flightSpeed, copterCount);
    // Set before the null check, so a failed request is not repeated.
    spawned = true;
    if (formation == nullptr) {
        return;
    }
    // The manager's record lasts only until the next formation: read what is needed now.
    const EntityId root = formation->root;
    // The record's count is used because a zigzag request is not given copterCount.
    const std::int32_t count = formation->copterCount;
    broadcastAddition(root);
    for (std::int32_t i = 0; i < count; ++i) {
        const EntityId copter = createMiniCopter(kind);
        MsgWithEntity attach(Msg_Attach_Mini_Copter, copter);
        sendMessage(root, attach);
        broadcastAddition(copter);
    }
}

} // namespace kz2
