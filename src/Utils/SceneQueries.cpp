/*
 * Answers questions about the running game by message, by a scan of the active scene, or from a
 * replaceable clock.
 */
#include "Utils/SceneQueries.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/PropertyKeys.h"

#include <chrono>

namespace kz2 {

namespace {

std::int64_t steadySeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Never null, because setSecondsClock puts the steady clock in place of null; secondsSinceEpoch
// can call it unchecked.
SecondsClock secondsClock = &steadySeconds;

} // namespace

std::int32_t getSceneMode()
{
    // The message starts with mode NoGameScene, which stays if no receiver writes to it.
    MsgGameState message;
    sendMessage(message);
    return message.mode;
}

std::vector<EntityId> findAllEntitiesOfType(std::int32_t type)
{
    std::vector<EntityId> found;
    const Scene* scene = Globals::getActiveScene();
    if (scene == nullptr) {
        return found;
    }
    for (const EntityId id : scene->getActiveEntities()) {
        // Validity is tested first, so the property bag of an invalid id is not read.
        if (Entity::isValid(id) && Entity::readInteger(Entity::getPropertyBag(id), Key::Type) == type) {
            found.push_back(id);
        }
    }
    return found;
}

std::int64_t secondsSinceEpoch()
{
    return secondsClock();
}

void setSecondsClock(SecondsClock clock)
{
    secondsClock = clock != nullptr ? clock : &steadySeconds;
}

} // namespace kz2
