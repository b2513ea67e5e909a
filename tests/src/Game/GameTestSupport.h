#pragma once

#include "../BuiltContent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Files/FileUtils.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "UI/GameOverMenuController.h"
#include "UI/UserInterfaceManager.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace kz2::test {

// An entity with a plain node and the kind properties that the game scene sorts it by.
inline EntityId nodeEntity(std::int32_t type, std::int32_t entityClass, std::int32_t layer)
{
    const EntityId id = Entity::create();
    createComponent<MonoNodeComponent>(id)->setNode(eng::Node::create(), false);
    Entity::setIntegerProperty(id, Key::Type, type);
    Entity::setIntegerProperty(id, Key::Class, entityClass);
    Entity::setIntegerProperty(id, Key::Layer, layer);
    return id;
}

// Without the content, only missing files (art, particles, sounds, packages) may be reported.
inline bool namesAMissingFile(const std::string& report)
{
    return report.find('/') != std::string::npos || report.find("package") != std::string::npos;
}

// The game-over menu has come in: its scores button stands whole on the screen.
inline bool gameOverMenuOnScreen()
{
    const GameOverMenuController* menu = UserInterfaceManager::getInstance().getGameOverMenu();
    const auto* scores = menu->getButton(GameOverMenuController::ScoresIndex);
    if (scores == nullptr || scores->buttonNode == nullptr || !scores->buttonNode->isVisible()) {
        return false;
    }
    const eng::Rect box = scores->buttonNode->getCascadeBoundingBox();
    const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    return box.minX() >= 0.0f && box.maxX() <= screen.width && box.minY() >= 0.0f
        && box.maxY() <= screen.height;
}

} // namespace kz2::test
