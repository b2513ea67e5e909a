#pragma once

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Game/BackgroundScroller.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Node.h"

#include "../Game/BackgroundLayers.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2::test {

// The message of a suit change whose three parts all name `theme`, as the carousel sends it.
inline MsgTranstionSuit suitChange(const std::string& theme)
{
    MsgTranstionSuit message;
    message.suit = {theme, theme, theme};
    return message;
}

// The game scene's background on `stage` with its scroller; the scroller's id, or an unset id
// without the built content.
inline ComponentId makeScrollerBackground(eng::Node* stage)
{
    eng::Node* root = makeBackgroundLayers();
    if (root == nullptr) {
        ADD_FAILURE() << "the tests read the built content";
        return {};
    }
    const EntityId background = Entity::create();
    createComponent<MonoNodeComponent>(background)->setNode(root, false);
    stage->addChild(root);
    auto* component = createComponent<BackgroundScrollerComponent>(background);
    component->awake();
    return component->getComponentId();
}

} // namespace kz2::test
